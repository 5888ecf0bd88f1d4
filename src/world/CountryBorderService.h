#pragma once
// Country border strips. Taking the strips into their countries at the world build is
// final; the looks, fades and flashes are stand-ins until the borders land (strips keep the
// map's colours).
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace graft {

class Country;

class CountryBorderService {
 public:
  // Every object of `all` named format name + "-" + a remainder beginning with "BORDER"
  // takes the remainder as its name and moves under the country object, keeping its world
  // placement. Returns the country object.
  static engine::GameObject* BuildBorders(engine::GameObject* countryGameObject, const std::string& countryFormatname,
                                          const std::vector<engine::GameObject*>& all);
  // Recolours every strip of the country; called whenever the country's colour is set.
  static void ColorBorders(Country* country);
  static void FlashCountryBorders(Country* country, int flashes, float flashDuration);
};

}  // namespace graft
