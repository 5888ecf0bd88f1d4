#pragma once
// Whether a saved game may be played and saved, the identity and seed of a session, the
// snapshot of the live records into the saved game before each save, and the set-up that
// hands a saved game to its owners when a session starts, loads or resumes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"

namespace graft {

struct GameState;

class GameStateService {
 public:
  static bool IsPlayable(const GameState* state);
  // What makes a saved game that IsPlayable accepts unplayable all the same, or empty: a
  // save that lists no countries (it would silently start a fresh world), or one whose
  // homeland is not a country of the loaded definitions (checked once they are loaded).
  // Such a save is refused with this reason and its file kept.
  static std::string SavedGameProblem(const GameState* state);
  static bool IsSavable(const GameState* state);
  static bool IsTerminalSession(const std::string& sessionId);
  static void MarkSessionTerminal(const std::string& sessionId);
  static void ClearTerminalSession(const std::string& sessionId);

  // "yyyyMMddHHmmssfff" of the UTC clock, "_" and 6 lower-case hexadecimal digits of a new
  // random identifier: 24 characters.
  static std::string GenerateSessionId();
  // Developer tooling: the id the next new game without one takes, once (a scripted run
  // from the menu made reproducible). Only ids of the game's own form are kept.
  static void PinNextSessionId(const std::string& sessionId);
  static std::string TakeNewSessionId();
  // Exactly the form GenerateSessionId makes. A session id becomes part of save file
  // names, so one read from a file is used only when this holds.
  static bool IsValidSessionId(std::string_view sessionId);
  // FNV-1a of the id's UTF-16 units as a signed 32-bit value; a hash of 0 or 1 gives 1, so
  // a seed is never 0 (0 means "not chosen yet"). A blank id hashes a fresh one.
  static int GenerateSeed(const std::string& sessionId);
  static int SeedFromHash(std::uint32_t hash);

  static void SaveWorldTimer(GameState& state);
  // Puts the live records of the player, HQ, employer, world and music, the calendar date,
  // the corruption share and the country, leader, assassin and police lists into `state`
  // (the records themselves, shared, not copies). The id, seed and pending event stay.
  static GameState& SnapState(GameState& state);
  // Hands `state` to its owners in the fixed order of SetupStepNames(); each step
  // finishes before the next starts. A missing owner or a failing step fails the set-up.
  static engine::Task<void> Setup(std::shared_ptr<GameState> state);
  static const std::vector<std::string_view>& SetupStepNames();
  // Told the name of each set-up step as it begins (tests pin the order with it).
  static void SetSetupObserver(std::function<void(std::string_view)> observer);
};

}  // namespace graft
