/*
 * Decides whether a saved game can be played or saved, and makes session ids and the seeds derived
 * from them. The set of terminal ids and the pinned id live in one shared static state. Marking a
 * session terminal makes IsSavable refuse it until the mark is cleared, while a pinned id waits
 * for the next TakeNewSessionId.
 */
#include "core/GameStateService.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/records/GameState.h"
#include "core/DataManagerService.h"
#include "core/Specifications.h"
#include "core/WorldTimer.h"
#include "engine/core/DateTime.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/data/RecordContext.h"

namespace graft {
namespace {
struct GameStateServiceState {
  std::set<std::string> terminalIds;
  std::string pinnedSessionId;
};
engine::StaticState<GameStateServiceState> g_state;

}  // namespace

// Playable means that the welcome phase is completed and a homeland is set; a null state, player
// record or HQ record gives false.
bool GameStateService::IsPlayable(const GameState* state) {
  if (!state || !state->playerData) return false;
  auto& done = state->playerData->completedPhases;
  if (std::find(done.begin(), done.end(), Phases::WELCOME) == done.end()) return false;
  return state->hqData && !engine::IsBlank(state->hqData->homelandFormatName);
}

std::string GameStateService::SavedGameProblem(const GameState* state) {
  if (!state) return "there is no saved game";
  // A list holding only null entries counts as empty too.
  if (std::none_of(state->countryDataList.begin(), state->countryDataList.end(), [](const auto& c) { return c != nullptr; }))
    return "it lists no countries";
  const std::string homeland = state->hqData ? state->hqData->homelandFormatName : std::string();
  // Without cached definitions the homeland can't be judged, so this check is skipped and the
  // result may be empty for now.
  if (auto definitions = DataManagerService::CachedGameInitData()) {
    const auto& specs = definitions->countrySpecifications;
    if (std::none_of(specs.begin(), specs.end(), [&](const auto& spec) { return spec.formatName == homeland; }))
      return "its homeland " + engine::record_detail::QuoteForMessage(homeland) + " is not a country of this game";
  }
  return {};
}

// A state without an id passes the terminal test, because blank ids are never terminal.
bool GameStateService::IsSavable(const GameState* state) {
  return IsPlayable(state) && !IsTerminalSession(state->sessionId.value_or(""));
}

bool GameStateService::IsTerminalSession(const std::string& id) {
  return !engine::IsBlank(id) && g_state->terminalIds.count(id) > 0;
}

void GameStateService::MarkSessionTerminal(const std::string& id) {
  if (!engine::IsBlank(id)) g_state->terminalIds.insert(id);
}

void GameStateService::ClearTerminalSession(const std::string& id) {
  if (!engine::IsBlank(id)) g_state->terminalIds.erase(id);
}

std::string GameStateService::GenerateSessionId() {
  return engine::UtcStamp17(engine::UtcNow()) + "_" + engine::NewGuidHex().substr(0, 6);
}

// An id of the wrong form also drops an earlier pin, so the next session gets a generated id.
void GameStateService::PinNextSessionId(const std::string& sessionId) {
  g_state->pinnedSessionId = IsValidSessionId(sessionId) ? sessionId : std::string();
}

std::string GameStateService::TakeNewSessionId() {
  std::string id = std::move(g_state->pinnedSessionId);
  // A moved-from string has unspecified contents; clearing it makes sure the pin is used only
  // once.
  g_state->pinnedSessionId.clear();
  return id.empty() ? GenerateSessionId() : id;
}

// Checks the form only: 17 digits, "_" at index 17, then 6 lower-case hexadecimal digits, 17 + 1 +
// 6 = 24. The digits need not make a real date, and upper-case A to F is refused.
bool GameStateService::IsValidSessionId(std::string_view id) {
  if (id.size() != 24 || id[17] != '_') return false;
  for (std::size_t i = 0; i < 17; ++i)
    if (id[i] < '0' || id[i] > '9') return false;
  for (std::size_t i = 18; i < 24; ++i) {
    const char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Large hashes wrap to negative seeds: 4294967295 becomes -1.
int GameStateService::SeedFromHash(std::uint32_t hash) {
  if (hash == 0 || hash == 1) return 1;
  return static_cast<int>(static_cast<std::int32_t>(hash));
}

// The same non-blank id gives the same seed each time; a blank one gives a new seed per call, and
// the id made for it is not returned.
int GameStateService::GenerateSeed(const std::string& sessionId) {
  const std::string id = engine::IsBlank(sessionId) ? GenerateSessionId() : sessionId;
  return SeedFromHash(engine::Fnv1a32Utf8(id));
}

void GameStateService::SaveWorldTimer(GameState& state) {
  state.day = TimeService::GetCurrentDay();
  state.month = TimeService::GetCurrentMonth();
  state.year = TimeService::GetCurrentYear();
}

}  // namespace graft
