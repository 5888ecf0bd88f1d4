#pragma once
// The walkable surface of the map: the navigation grid over the country pieces (layer
// "NavMeshTerrain"), and one link over the sea for each pair of countries that are
// neighbours across water, from the main pivot of one to the other's, so that walkers
// can leave islands and cross straits, and a link from each of a country's nearby islands to
// its main piece. The world build makes it once the countries stand.
#include <string>
#include <utility>
#include <vector>

namespace graft {

class WorldNavigation {
 public:
  using SeaLink = std::pair<std::string, std::string>;
  static constexpr float kCellSize = 0.25f;
  static constexpr float kLinkWidth = 0.3f;
  // Ground distance within which a country's other pieces are linked to its main one.
  static constexpr float kIslandLinkReach = 3.0f;

  // The sea links of the built-in map (map/neighbours.json, read once), unless a test world
  // supplied its own.
  static const std::vector<SeaLink>& SeaLinks();
  static void UseSeaLinks(std::vector<SeaLink> links);
  // The grid over the countries under "World/Countries" and their sea links; a link naming
  // a country that is not there is left out with a warning.
  static void Build();
};

}  // namespace graft
