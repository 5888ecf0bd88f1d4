#pragma once
// The fixture world for the covert operations and the HQ: eight countries on two
// continents (Africa easy, Europe not), land neighbours as slabs that touch, two pairs of
// neighbours across the sea joined by sea links, and the navigation grid built over them
// as the world build does. A new game with a homeland, money in hand and the log captured.
#include <functional>
#include <string>
#include <vector>

#include "../world/RulesFixture.h"
#include "core/EconomyService.h"
#include "core/Player.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "leaders/WorldLeaderStatuses.h"
#include "world/WorldNavigation.h"

namespace graft::testing {

inline std::vector<FixtureCountry> CovertCountries() {
  using C = ContinentNames;
  return {
      {"ALPHA", "Alpha", C::EUROPE, {-9, 6}, {6, 4}, 8, 6, 5, {"BRAVO", "ECHO"}},
      {"BRAVO", "Bravo", C::EUROPE, {-4, 6}, {4, 3}, 6, 5, 4, {"ALPHA", "CHARLIE"}},
      {"CHARLIE", "Charlie", C::EUROPE, {-0.5f, 6}, {3, 3}, 4, 4, 6, {"BRAVO", "DELTA"}},
      {"DELTA", "Delta", C::EUROPE, {2, 6}, {2, 2}, 2, 3, 3, {"CHARLIE"}},
      {"ECHO", "Echo", C::AFRICA, {-9, -6}, {6, 4}, 9, 9, 7, {"ALPHA", "FOXTROT"}},
      {"FOXTROT", "Foxtrot", C::AFRICA, {-4, -6}, {4, 3}, 3, 2, 2, {"ECHO", "GOLF"}},
      {"GOLF", "Golf", C::AFRICA, {-0.5f, -6}, {3, 3}, 1, 1, 1, {"FOXTROT", "HOTEL"}},
      {"HOTEL", "Hotel", C::AFRICA, {6, -6}, {2, 2}, 5, 5, 5, {"GOLF"}},
  };
}

class CovertFixture : public RulesFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    WorldNavigation::UseSeaLinks({{"ALPHA", "ECHO"}, {"GOLF", "HOTEL"}});
    BuildWorld(Countries());
    NewGame(Seed());
    SetHomeland(Homeland());
    PlayerService::GetPlayerData()->money = 10'000'000;
  }
  std::vector<FixtureCountry> Countries() override { return CovertCountries(); }
  virtual std::string Homeland() { return "DELTA"; }

  static long long Money() { return PlayerService::GetPlayerData()->money; }
  static int Aggression(const std::string& f) { return C(f)->data->aggression; }
  static int WorldAggression() { return WorldService::GetWorldAggression(); }

  engine::LogCapture log_;
};

}  // namespace graft::testing
