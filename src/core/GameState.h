/*
 * Declares the saved game's root record and the pending world event it may carry. Each record
 * lists its members in Fields(), pairing a name with a member pointer, so generic code can walk
 * them.
 */
#pragma once
// The saved-game root. (The subsystems' own records join it as they land.)
#include <memory>
#include <optional>
#include <string>

#include "core/PlayerData.h"

namespace graft {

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
  std::optional<std::string> sessionId;
  // GenerateSeed never returns 0, which leaves 0 free to mean that no seed is chosen yet.
  int seed = 0;
  std::optional<PendingWorldEventState> pendingWorldEvent;
  // Starts non-null, but a shared pointer can be reset, so IsPlayable still tests it.
  std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();

  // A new member must be added here as well, or code that walks the list will not see it.
  static constexpr auto Fields() {
    using G = GameState;
    return engine::Fields(engine::Field("day", &G::day), engine::Field("month", &G::month),
                          engine::Field("year", &G::year),
                          engine::Field("corruptionPercentage", &G::corruptionPercentage),
                          engine::Field("sessionId", &G::sessionId), engine::Field("seed", &G::seed),
                          engine::Field("pendingWorldEvent", &G::pendingWorldEvent),
                          engine::Field("playerData", &G::playerData));
  }
};

}  // namespace graft
