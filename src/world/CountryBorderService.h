#pragma once
// The border strips of the map: one on each border two countries share ("BORDER-" + the
// other's format name, under either of them) and one outer strip per country ("BORDER").
// A strip's look tells the political situation across it; a change of look fades in over
// the palette's fade time on game time, the first look shows at once, and a country's strips
// flash white when the camera shows it.
#include <string>
#include <vector>

#include "presentation/ColorService.h"

namespace engine {
class GameObject;
class Renderer;
}

namespace graft {

class Country;

class CountryBorderService {
 public:
  using BorderVisual = ColorService::BorderVisual;

  // Every object of `all` named format name + "-" + a remainder beginning with "BORDER"
  // takes the remainder as its name and moves under the country object, keeping its world
  // placement. Returns the country object.
  static engine::GameObject* BuildBorders(engine::GameObject* countryGameObject, const std::string& countryFormatname,
                                          const std::vector<engine::GameObject*>& all);
  static engine::GameObject* FindBorderBetween(Country* a, Country* b);
  static engine::GameObject* FindSoloBorder(Country* country);
  // The shared strips in neighbour order, then the outer strip.
  static std::vector<engine::GameObject*> GetBordersBelongingToCountry(Country* country);

  static BorderVisual ResolveBorderVisual(Country* countryA, Country* countryB);
  static BorderVisual ResolveSoloBorderVisual(Country* country);
  static BorderVisual ResolveCorruptedVsOther(Country* corruptedCountry, Country* otherCountry);
  static BorderVisual ResolveCorruptedVisual(int influenceBalance);
  static bool BorderVisualEquals(const BorderVisual& a, const BorderVisual& b);
  static void ApplyVisualToBorder(engine::GameObject* border, const BorderVisual& targetVisual, Country* routineOwner);

  // Recolours every strip of the country; called whenever the country's colour is set.
  static void ColorBorders(Country* country);
  // The country's strips and every neighbour's: the neighbours' looks read this country's
  // pressure and HQ connection, so they change with it.
  static void ColorBordersWithNeighbours(Country* country);
  // White, back, `flashes` times, each half `flashDuration` seconds of game time. Each
  // restore shows the strip's look as it stands then, so a change during the flash stays.
  static void FlashCountryBorders(Country* country, int flashes, float flashDuration);
  // The look last given to a renderer (the target of its latest fade); false when none.
  static bool TryGetStoredVisual(const engine::Renderer* renderer, BorderVisual& out);
  static void ClearCaches();
};

}  // namespace graft
