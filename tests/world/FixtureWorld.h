#pragma once
// A small world for the tests that need some world but not the built-in one: eight countries
// on two continents, each a flat slab (some with islands), with border strips and pipes
// between neighbours, placed by the same map builder as the built-in map. Placing it before
// the first frame spares the world build the built-in map, which is most of a test's time.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/records/ContinentNames.h"
#include "core/records/CountrySpecification.h"
#include "engine/scene/Scene.h"
#include "session/GameScene.h"
#include "world/CountryDefinitions.h"
#include "world/MapBuilder.h"

namespace graft::testing {

// One country of a fixture: a slab of `size` at `at` (x, z), optional islands beside it.
struct FixtureCountry {
  std::string formatName;
  std::string name;
  ContinentNames continent;
  glm::vec2 at;
  glm::vec2 size;
  int development = 5, economy = 5, military = 5;
  std::vector<std::string> neighbours;
  int islands = 0;
};

inline std::vector<FixtureCountry> EightCountries() {
  using C = ContinentNames;
  return {
      {"ALPHA", "Alpha", C::EUROPE, {-12, 6}, {6, 4}, 8, 6, 5, {"BRAVO", "ECHO"}},
      {"BRAVO", "Bravo", C::EUROPE, {-4, 6}, {4, 3}, 6, 5, 4, {"ALPHA", "CHARLIE"}},
      {"CHARLIE", "Charlie", C::EUROPE, {2, 6}, {3, 3}, 4, 4, 6, {"BRAVO", "DELTA"}},
      {"DELTA", "Delta", C::EUROPE, {8, 6}, {2, 2}, 2, 3, 3, {"CHARLIE"}, 1},
      {"ECHO", "Echo", C::AFRICA, {-12, -6}, {5, 5}, 9, 9, 7, {"ALPHA", "FOXTROT"}},
      {"FOXTROT", "Foxtrot", C::AFRICA, {-4, -6}, {3, 2}, 3, 2, 2, {"ECHO", "GOLF"}},
      {"GOLF", "Golf", C::AFRICA, {2, -6}, {2, 2}, 1, 1, 1, {"FOXTROT", "HOTEL"}},
      {"HOTEL", "Hotel", C::AFRICA, {8, -6}, {1, 1}, 5, 5, 5, {"GOLF"}, 2},
  };
}

inline CountrySpecification SpecificationOf(const FixtureCountry& c) {
  CountrySpecification spec;
  spec.name = c.name;
  spec.description = c.name + " is a fixture.";
  spec.formatName = c.formatName;
  spec.developmentLevel = c.development;
  spec.economyLevel = c.economy;
  spec.militaryLevel = c.military;
  spec.continent = c.continent;
  spec.neighbours = c.neighbours;
  spec.firstnameMale = {c.name + "o", "Marco"};
  spec.firstnameFemale = {c.name + "a", "Maria"};
  spec.firstnameMaleEvil = {"Vlad"};
  spec.firstnameFemaleEvil = {"Morga"};
  spec.lastname = {"Smith", "Jones"};
  spec.lastnameEvil = {"Grimm"};
  return spec;
}

// The map objects of the countries: "F", "F-1".., "F-BORDER", "F-BORDER-G" once per pair
// (under the first of the pair), "F-CONNECTION-G" likewise.
inline MapDescription MapOf(const std::vector<FixtureCountry>& countries) {
  using K = MapObjectDescription::Kind;
  MapDescription map;
  for (const auto& c : countries) {
    const glm::vec3 at(c.at.x, 0, c.at.y);
    map.objects.push_back({c.formatName, K::Piece, at, {1, 0, 0, 0}, {1, 1, 1}, MapBuilder::Slab(c.size), {}});
    for (int i = 1; i <= c.islands; ++i)
      map.objects.push_back({c.formatName + "-" + std::to_string(i), K::Piece,
                             at + glm::vec3(c.size.x * 0.5f + 0.8f * static_cast<float>(i), 0, 0),
                             {1, 0, 0, 0}, {1, 1, 1}, MapBuilder::Slab({0.5f, 0.5f}), {}});
    const auto strip = MapBuilder::Slab({0.1f, 0.1f}, 0.01f);
    map.objects.push_back({c.formatName + "-BORDER", K::Border, at, {1, 0, 0, 0}, {1, 1, 1}, strip, {}});
    for (const auto& g : c.neighbours) {
      if (g < c.formatName) continue;  // once per pair, under the first by name
      map.objects.push_back({c.formatName + "-BORDER-" + g, K::Border, at, {1, 0, 0, 0}, {1, 1, 1}, strip, {}});
      map.objects.push_back({c.formatName + "-CONNECTION-" + g, K::Connection, at, {1, 0, 0, 0}, {2, 0.2f, 0.2f},
                             strip, {}});
    }
  }
  return map;
}

// The game scene with these definitions in place of the built-in ones and this map under
// "World/Countries"; the world is built by the first frames that follow.
inline void BuildGameSceneOver(const std::vector<CountrySpecification>& definitions, const MapDescription& map) {
  CountryDefinitions::Use(definitions);
  BuildGameScene();
  MapBuilder::Build(map, engine::Scene::Find("World/Countries"));
}
inline void BuildGameSceneOver(const std::vector<FixtureCountry>& countries = EightCountries()) {
  std::vector<CountrySpecification> definitions;
  for (const auto& c : countries) definitions.push_back(SpecificationOf(c));
  BuildGameSceneOver(definitions, MapOf(countries));
}

}  // namespace graft::testing
