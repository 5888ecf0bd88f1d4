#pragma once
// The employer's part in the leaders' succession. (Stand-in until the narration lands: no
// planted successor yet; a VIP leader when the chance passes, else an ordinary one.)
#include "engine/async/Task.h"

namespace graft {

class Country;
class Police;

class BossBossService {
 public:
  // Installs the corrupted successor of the country's leader: the planted leader when the
  // country holds one, else a VIP leader when the chance passes, else an ordinary new one.
  static engine::Task<void> CreateWorldLeaderReplacement(Country* country);
  // The advice to move the HQ when a chopper heads for it. (Stand-in: no advice yet.)
  static void WarnIfHQMoveRecommended(Police* police);
};

}  // namespace graft
