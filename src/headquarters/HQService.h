#pragma once
// What the rest of the game needs of the headquarters. The homeland is known in one place
// only: the HQ record.
#include <string>

namespace graft {

class HQ;

class HQService {
 public:
  // The registered HQ; none with the log line "HQ script is not registered.".
  static HQ* GetHQ();
  static std::string GetHomelandFormatName();
  static void ResetHQ();
  static void Register(HQ* hq);
  static void Unregister(HQ* hq);
  // Pays the move and moves the HQ there. (Stand-in until the HQ moves land: nothing
  // happens; the modal offers no move yet.)
  static void HireMovingFirm(const std::string& targetFormatName);
};

}  // namespace graft
