/*
 * Steps through the remaining world events from a queue kept in process-wide state. Starting a
 * sequence refills that queue under a fresh session id and shows the first event; each later call
 * of RunNextTestEvent takes one more. The call that finds the queue empty stops the sequence and
 * clears its rule session.
 */
#include "narration/WorldEventTestService.h"

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/core/Random.h"
#include "engine/data/RecordEnum.h"
#include "narration/WorldEventRuleService.h"
#include "narration/WorldEventService.h"

namespace graft {
namespace {
// Process state: a sequence is a developer's session, not part of a run.
struct TestState {
  std::deque<std::shared_ptr<const WorldEventSpecification>> queue;
  bool running = false;
  std::string sessionId;
  WorldEventTestService::ShownListener shown;
};
engine::StaticState<TestState> g_test;

// Does nothing when the id is blank, so ending twice is harmless.
void EndSession() {
  auto& s = *g_test;
  if (!engine::IsBlank(s.sessionId)) WorldEventRuleService::ClearSession(s.sessionId);
  s.sessionId.clear();
}
}  // namespace

void WorldEventTestService::StartTestSequenceAsync(bool respectRules) {
  auto& s = *g_test;
  s.queue.clear();
  // Must be set before RunNextTestEvent, which returns at once when no sequence is running.
  s.running = true;
  s.sessionId = "world-event-test-" + engine::NewGuidHex();
  for (const auto& d : WorldEventService::GetRemainingEvents()) {
    if (!d) {
      engine::Log::Warning("[WorldEventTest] Encountered null specification while building test queue.");
      continue;
    }
    // Without respectRules the rules are not evaluated at all. With it, every check uses the same
    // session id.
    if (!respectRules || WorldEventRuleService::DoRulesMatch(d.get(), s.sessionId)) s.queue.push_back(d);
  }
  if (!s.queue.empty()) {
    engine::Log::Info(engine::Format("[WorldEventTest] Test sequence started. queueCount={0}", s.queue.size()));
    RunNextTestEvent();
    return;
  }
  engine::Log::Warning("[WorldEventTest] No events available for test sequence.");
  s.running = false;
  EndSession();
}

void WorldEventTestService::RunNextTestEvent() {
  auto& s = *g_test;
  engine::Log::Info(engine::Format("[WorldEventTest] RunNextTestEvent called. running={0}, queueCount={1}",
                                   s.running ? "True" : "False", s.queue.size()));
  if (!s.running) return;
  while (!s.queue.empty()) {
    // Copied out of the queue, so the definition stays alive through RunEvent and the listener
    // after its entry is popped.
    auto d = s.queue.front();
    s.queue.pop_front();
    if (!d) {
      engine::Log::Warning(
          engine::Format("[WorldEventTest] Dequeued null specification. Remaining queueCount={0}", s.queue.size()));
      continue;
    }
    const std::string type(engine::EnumName(d->worldEventType));
    engine::Log::Info(engine::Format("[WorldEventTest] Dequeued event. id={0}, type={1}, remainingAfterDequeue={2}",
                                     d->identifier, type, s.queue.size()));
    const bool shown = WorldEventService::RunEvent(d, true, true);
    // The listener hears only of events RunEvent reports as shown. Either way the sequence stays
    // running and waits for another call.
    if (shown && s.shown) s.shown(*d);
    engine::Log::Info(engine::Format("[WorldEventTest] RunEvent invoked. id={0}, type={1}", d->identifier, type));
    return;
  }
  engine::Log::Info("[WorldEventTest] Test sequence finished. Queue is empty.");
  s.running = false;
  if (!engine::IsBlank(s.sessionId)) engine::Log::Info("[WorldEventTest] Clearing test session: " + s.sessionId);
  EndSession();
}

// Replaces any earlier listener; an empty one turns the notices off.
void WorldEventTestService::SetShownListener(ShownListener listener) { g_test->shown = std::move(listener); }

bool WorldEventTestService::IsRunningTestSequence() { return g_test->running; }

}  // namespace graft
