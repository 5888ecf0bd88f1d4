#pragma once
// The player's input to the map, switched off under named keys ("WinTransition") while
// something must not be interrupted. (Stand-in until the player input lands: it keeps the
// keys, nothing reads them yet.)
#include <string>

namespace graft {

class ControlService {
 public:
  static void DisableInput(const std::string& key);
  static void EnableInput(const std::string& key);
  static bool IsInputBlocked(const std::string& key);
  // Any key at all holds the input off.
  static bool IsInputBlocked();
};

}  // namespace graft
