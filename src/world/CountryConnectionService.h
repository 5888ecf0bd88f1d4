#pragma once
// Pipes between countries. Taking the pipes into their countries at the world build, and
// collapsing and hiding them there, is final; which pipes show (the HQ search, flows and
// their growing) is a stand-in until the pipes land: every country counts as not
// connected and every pipe stays hidden.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace graft {

class Country;

class CountryConnectionService {
 public:
  // Every object of `all` named format name + "-" + a remainder beginning with
  // "CONNECTION" takes the remainder as its name, moves under the country object keeping
  // its world placement, has its full scale and position remembered, is collapsed along
  // its most vertical axis and made inactive. Returns the country object.
  static engine::GameObject* BuildConnections(engine::GameObject* countryGameObject,
                                              const std::string& countryFormatName,
                                              const std::vector<engine::GameObject*>& all);
  // The connected-with-HQ flags of all countries, then which pipes show.
  static void RefreshAllConnections(bool animate);
  // The influence pipes of one country toward its democratic neighbours.
  static void RefreshConnections(Country* country, bool animate);
  // The pipe's local axis (0 x, 1 y, 2 z) that points most nearly up; 1 for none.
  static int GetVerticalScaleAxis(engine::GameObject* connection);
  static void ClearCaches();
};

}  // namespace graft
