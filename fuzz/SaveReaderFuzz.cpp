// Fuzz target: the save-file reader. Any bytes must either be refused with a message or
// give a state the game can migrate, judge and write; what it writes of a state it read
// must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DataManagerService.h"
#include "core/GameStateService.h"
#include "engine/core/Log.h"
#include "engine/data/Record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json json;
  if (!engine::ParseJsonText(text, json) || json.is_null()) return 0;
  graft::GameState state;
  if (!engine::FromJson(json, state)) return 0;
  graft::DataManagerService::MigrateGameState(&state);
  (void)graft::GameStateService::IsPlayable(&state);
  (void)graft::GameStateService::IsSavable(&state);
  const std::string written = engine::ToJsonText(state);
  graft::GameState back;
  if (!engine::FromJsonText(written, back)) __builtin_trap();
  return 0;
}
