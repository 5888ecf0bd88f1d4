#pragma once
// A developer's review of the world events: the remaining definitions shown one after
// another in test mode (no trumpet, no pending record, neither choice applied; each is
// recorded as experienced and saved when answered). Nothing in the game starts it; the
// runner's --world-event-test does. While it runs, the monthly tick runs its first
// matching definition without the probability roll.
#include <functional>

#include "core/records/WorldEventSpecification.h"

namespace graft {

class WorldEventTestService {
 public:
  // Told of each definition the sequence shows (the runner prints its title).
  using ShownListener = std::function<void(const WorldEventSpecification&)>;
  static void SetShownListener(ShownListener listener);
  // With respectRules, only the definitions whose rules hold now, against one snapshot.
  static void StartTestSequenceAsync(bool respectRules);
  // Shows the next queued definition, or ends the sequence.
  static void RunNextTestEvent();
  static bool IsRunningTestSequence();
};

}  // namespace graft
