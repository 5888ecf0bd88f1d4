#pragma once
// The employer's part in the leaders' succession. (Stand-in until the narration lands: no
// planted successor yet; a VIP leader when the chance passes, else an ordinary one.)
#include <string>

#include "engine/async/Task.h"

namespace graft {

class Country;
class Police;

class BossBossService {
 public:
  // Installs the corrupted successor of the country's leader: the planted leader when the
  // country holds one, else a VIP leader when the chance passes, else an ordinary new one.
  static engine::Task<void> CreateWorldLeaderReplacement(Country* country);
  // The employer's remark on the current year for the HQ overview. (Stand-in: a line of the
  // pool for a year without a record, drawn by the global generator.)
  static std::string CreateComment();
  // The advice to move the HQ when a chopper heads for it. (Stand-in: no advice yet.)
  static void WarnIfHQMoveRecommended(Police* police);
};

}  // namespace graft
