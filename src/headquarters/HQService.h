#pragma once
// What the core needs of the headquarters. (Stand-in until the HQ lands: the homeland lives
// here and nowhere else.)
#include <string>

namespace graft {

struct GameState;

class HQService {
 public:
  static std::string GetHomelandFormatName();
  static void SetHomelandFormatName(const std::string& formatName);
  static void ResetHQ();
};

}  // namespace graft
