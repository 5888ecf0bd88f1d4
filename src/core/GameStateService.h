#pragma once
// Whether a saved game may be played and saved. (The session id, seed, snapshot and set-up
// come with saving and sessions.)
#include <string>

namespace graft {

struct GameState;

class GameStateService {
 public:
  static bool IsPlayable(const GameState* state);
  static bool IsSavable(const GameState* state);
  static bool IsTerminalSession(const std::string& sessionId);
  static void MarkSessionTerminal(const std::string& sessionId);
  static void ClearTerminalSession(const std::string& sessionId);
};

}  // namespace graft
