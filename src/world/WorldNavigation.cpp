#include "world/WorldNavigation.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Layers.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct NavigationState {
  bool read = false;
  std::vector<WorldNavigation::SeaLink> links;
};
engine::StaticState<NavigationState> g_navigation;

std::vector<WorldNavigation::SeaLink> ReadBuiltInSeaLinks() {
  std::vector<WorldNavigation::SeaLink> links;
  auto text = engine::Assets::LoadText("map/neighbours.json");
  if (!text) {
    engine::Log::Error("WorldNavigation: 'map/neighbours.json' is missing; no sea links.");
    return links;
  }
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  const auto it = json.is_object() ? json.find("seaLinks") : json.end();
  if (it == json.end() || !it->is_array()) {
    engine::Log::Error("WorldNavigation: 'map/neighbours.json' has no list of sea links.");
    return links;
  }
  for (const auto& pair : *it)
    if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
      links.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  return links;
}
}  // namespace

const std::vector<WorldNavigation::SeaLink>& WorldNavigation::SeaLinks() {
  if (!g_navigation->read) {
    g_navigation->read = true;
    g_navigation->links = ReadBuiltInSeaLinks();
  }
  return g_navigation->links;
}

void WorldNavigation::UseSeaLinks(std::vector<SeaLink> links) {
  g_navigation->read = true;
  g_navigation->links = std::move(links);
}

void WorldNavigation::Build() {
  engine::NavMesh::Build(engine::Layers::GetMask({"NavMeshTerrain"}), kCellSize);
  for (const auto& [a, b] : SeaLinks()) {
    Country* from = WorldService::GetCountry(a);
    Country* to = WorldService::GetCountry(b);
    if (!from || !to) {
      engine::Log::Warning("WorldNavigation: sea link " + a + " - " + b + " names a country that is not on the map.");
      continue;
    }
    engine::NavMesh::AddLink(from->transform().position(), to->transform().position(), kLinkWidth);
  }
}

}  // namespace graft
