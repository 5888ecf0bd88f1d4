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
    // A leader stands at each end (its country's pivot): his obstacle must not close the
    // crossing for the walkers passing through his country.
    engine::NavMesh::AddLink(from->transform().position(), to->transform().position(), kLinkWidth, false);
  }
  // A country's nearby islands are joined to its main piece, so its leader can be reached
  // from all of it: a land border may lie on one of them (Northern Ireland). Far pieces get
  // no link: it would cross whole seas and other countries.
  for (Country* country : WorldService::GetCountries()) {
    const glm::vec3 main = country->transform().position();
    for (engine::GameObject* piece : country->GetMyCountryPieces()) {
      const glm::vec3 at = piece->transform().position();
      const float d = glm::length(glm::vec2(at.x - main.x, at.z - main.z));
      if (d > 0.01f && d <= kIslandLinkReach) engine::NavMesh::AddLink(at, main, kLinkWidth, false);
    }
  }
}

}  // namespace graft
