/*
 * Gathers the date, the seed and the records of a run under one object, and Fields() ties each
 * member to its saved key. Because the records are shared, copying a GameState copies pointers
 * only, and a change made through either copy reaches the same object.
 */
#pragma once
// The saved-game root: everything a run needs to continue. The snapshot puts the live
// records themselves in (shared pointers), not copies.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/PlayerData.h"
#include "core/records/HQData.h"
#include "core/records/WorldLeaderData.h"
#include "core/records/BossBossData.h"
#include "core/records/AssassinData.h"
#include "core/records/PoliceData.h"
#include "core/records/MusicData.h"
#include "core/records/CountryData.h"
#include "core/records/WorldData.h"

namespace graft {

// An all-zero date is only the unfilled default; that nothing is pending is told by the empty
// optional in GameState.
struct PendingWorldEventState {
  std::string eventId;
  int day = 0, month = 0, year = 0;
  static constexpr auto Fields() {
    using P = PendingWorldEventState;
    return engine::Fields(engine::Field("eventId", &P::eventId), engine::Field("day", &P::day),
                          engine::Field("month", &P::month), engine::Field("year", &P::year));
  }
};

struct GameState {
  int day = 1;
  int month = 1;
  int year = 1960;
  int corruptionPercentage = 0;
  // Empty means no session id, which stays distinct from an id that is an empty string.
  std::optional<std::string> sessionId;
  int seed = 0;
  std::optional<PendingWorldEventState> pendingWorldEvent;
  // The five single records start as default objects, so a fresh state has no null among them,
  // while the lists below start empty.
  std::shared_ptr<BossBossData> bossBossData = std::make_shared<BossBossData>();
  std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();
  std::shared_ptr<HQData> hqData = std::make_shared<HQData>();
  std::shared_ptr<WorldData> worldData = std::make_shared<WorldData>();
  std::shared_ptr<MusicData> musicData = std::make_shared<MusicData>();
  std::vector<std::shared_ptr<AssassinData>> assassinDataList;
  std::vector<std::shared_ptr<PoliceData>> worldPoliceDataList;
  std::vector<std::shared_ptr<CountryData>> countryDataList;
  // Keys are unique and kept sorted, so walking the map follows key order, not the order of
  // insertion.
  std::map<std::string, std::shared_ptr<WorldLeaderData>> worldLeaderList;

  // A member added above also needs an entry here, or it is left out of the saved fields.
  static constexpr auto Fields() {
    using G = GameState;
    return engine::Fields(
        engine::Field("day", &G::day), engine::Field("month", &G::month), engine::Field("year", &G::year),
        engine::Field("corruptionPercentage", &G::corruptionPercentage), engine::Field("sessionId", &G::sessionId),
        engine::Field("seed", &G::seed), engine::Field("pendingWorldEvent", &G::pendingWorldEvent),
        engine::Field("bossBossData", &G::bossBossData), engine::Field("playerData", &G::playerData),
        engine::Field("hqData", &G::hqData), engine::Field("worldData", &G::worldData),
        engine::Field("musicData", &G::musicData), engine::Field("assassinDataList", &G::assassinDataList),
        engine::Field("worldPoliceDataList", &G::worldPoliceDataList),
        engine::Field("countryDataList", &G::countryDataList),
        engine::Field("worldLeaderList", &G::worldLeaderList));
  }
};

}  // namespace graft
