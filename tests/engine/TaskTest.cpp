/*
 * Drives coroutine tasks by hand, one simulated frame at a time, and checks when, in what order
 * and on which thread waiting code resumes. Small helper coroutines wait on frames, delays,
 * predicates, semaphores or worker jobs and stamp an event list with the frame number and pump
 * phase, which the tests compare with an expected sequence. Scheduler, clock, phase marker and
 * instance counter are global, so the fixture resets the scheduler and clock before and after a
 * test. Coroutines start running inside the call that creates them, and several expectations
 * depend on that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// "F" while OnFrame runs, "E" while OnEndOfFrame runs, "-" outside the pumps.
const char* g_phase = "-";

// Exactly what the frame loop does, once per frame.
void RunFrames(int n, double dt = 0.25) {
  for (int i = 0; i < n; ++i) {
    // The clock moves first, so both pumps of a frame see the same frame number. After a reset the
    // first pass is therefore frame 1. The default step of 0.25 is exact in binary, so a delay of
    // 0.5 falls due in exactly two frames.
    Time::BeginFrame(dt);
    g_phase = "F";
    TaskScheduler::OnFrame();
    g_phase = "E";
    TaskScheduler::OnEndOfFrame();
    // Code that resumes between frames, for instance during a Reset, is then marked "-" and not
    // with the phase of the last pump.
    g_phase = "-";
  }
}

// Records "<frame><phase>:<what>", e.g. "2F:A" = resumed in frame 2's OnFrame.
struct Events {
  std::vector<std::string> list;
  // Frame and phase are read at the moment of the call, so a mark tells when the code ran, not
  // when its coroutine was started. Before the first frame the result looks like "0-:returned".
  void Mark(const std::string& what) { list.push_back(std::to_string(Time::frameCount()) + g_phase + ":" + what); }
};

// Counts live instances, to see that a frame's locals were destroyed.
struct Guard {
  static inline int alive = 0;
  Guard() { ++alive; }
  // An implicit copy would skip the increment but still run the decrement, and the count would
  // fall below the real number of instances.
  Guard(const Guard&) = delete;
  ~Guard() { --alive; }
};

// The caller creates the wait as an argument, so it is registered before this coroutine begins. If
// the wait throws, for example because it was cancelled, no mark is made; tests use the missing
// mark as evidence.
Task<void> MarkAfter(Events* ev, std::string name, Task<void> wait) {
  co_await wait;
  ev->Mark(name);
}

Task<void> LoopFrames(Events* ev, std::string name, int n) {
  for (int i = 0; i < n; ++i) {
    co_await NextFrame();
    ev->Mark(name + std::to_string(i));
  }
}

Task<int> ValueAfterFrames(int frames, int value) {
  // With zero frames the loop is skipped and the task is already complete when the call returns.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  co_return value;
}

Task<void> ThrowAfterFrames(int frames, std::string message) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  // The exception stays in the task and does not reach the code that started the coroutine, even
  // with zero frames, where it is thrown during the call itself.
  throw std::runtime_error(message);
}

// Unwinds through a wait, recording how it ended.
Task<void> GuardedWait(Events* ev, Task<void> wait) {
  // Lives in the coroutine frame, so Guard::alive equals the number of these coroutines still
  // suspended. It drops when the coroutine finishes or is unwound.
  Guard local;
  try {
    co_await wait;
    ev->Mark("done");
  } catch (const OperationCanceled&) {
    ev->Mark("canceled");
    // Rethrown so that this task ends as cancelled too; swallowing the exception would let it
    // finish normally and break the IsCanceled checks.
    throw;
  }
}

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TaskScheduler::Reset();
    Time::Reset();
    Guard::alive = 0;
    // Taken after the reset, so tasks ended by it are not counted. Leak checks compare with this
    // value instead of assuming zero.
    baseline_ = LiveTaskCount();
  }
  void TearDown() override {
    // Unwinding runs catch blocks that may still write to ev, so this has to happen here, while
    // the fixture's members are alive.
    TaskScheduler::Reset();
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    Time::Reset();
  }
  std::size_t baseline_ = 0;
  // Coroutines keep a bare pointer to this list, so it must outlive all of them.
  Events ev;
};

// --- Task basics --------------------------------------------------------------------

TEST_F(TaskTest, RunsSynchronouslyUpToItsFirstWaitAndOutlivesItsHandle) {
  Task<void> t = LoopFrames(&ev, "A", 2);
  ev.Mark("returned");
  // The loop's first line ran before the call returned: it is already waiting.
  EXPECT_EQ(TaskScheduler::PendingCount(), 1u);
  EXPECT_FALSE(t.IsDone());
  t = Task<void>();  // dropping the only handle does not stop the coroutine
  RunFrames(2);
  EXPECT_THAT(ev.list, ElementsAre("0-:returned", "1F:A0", "2F:A1"));
  // No handle is left, so the coroutine has to free itself when its loop ends; a higher count
  // would be a leak.
  EXPECT_EQ(LiveTaskCount(), baseline_);
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesAtOnce) {
  auto awaitIt = [](Events* e, Task<int> inner) -> Task<int> {
    e->Mark("before");
    int v = co_await inner;
    e->Mark("got " + std::to_string(v));
    co_return v + 1;
  };
  // The inner task is already finished, so the await does not suspend: both marks and the final 41
  // + 1 happen inside this call, without a pump.
  Task<int> t = awaitIt(&ev, Task<int>::FromResult(41));
  EXPECT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 42);
  EXPECT_THAT(ev.list, ElementsAre("0-:before", "0-:got 41"));

  Task<void> done = Task<void>::Completed();
  EXPECT_TRUE(done.IsDone());
  EXPECT_NO_THROW(done.Result());
  EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, ResultOfAnUnfinishedOrEmptyTaskIsACallerError) {
  Task<int> pending = ValueAfterFrames(1, 3);
  EXPECT_THROW(pending.Result(), std::logic_error);
  Task<int> empty;
  EXPECT_FALSE(empty.IsDone());
  EXPECT_THROW(empty.Result(), std::logic_error);
  auto awaitEmpty = [](Task<int> t) -> Task<int> { co_return co_await t; };
  // Awaiting an empty handle throws inside the coroutine, so the error is stored in the outer task
  // and the caller sees a faulted task, not an exception.
  Task<int> faulted = awaitEmpty(Task<int>());
  ASSERT_TRUE(faulted.IsFaulted());
  EXPECT_THROW(faulted.Result(), std::logic_error);
  RunFrames(1);
  // Asking too early did no harm: the pending task still finishes and delivers its value.
  EXPECT_EQ(pending.Result(), 3);
}

// --- Order of resumption ----------------------------------------------------------------

struct OrderCase {
  // Becomes part of the gtest test name, so it may hold only letters, digits and underscores and
  // must be unique within the suite.
  const char* name;
  // Called before the first frame, so the waits it creates directly are registered in frame 0.
  // Then the given number of frames run with step dt, and the whole event list has to equal
  // expected, with no extra marks.
  std::function<void(Events&)> start;
  int frames;
  double dt;
  std::vector<std::string> expected;
};

// Lets gtest print the case by name in failure messages instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class TaskOrder : public TaskTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TaskOrder, RecordsTheExpectedSequence) {
  GetParam().start(ev);
  RunFrames(GetParam().frames, GetParam().dt);
  EXPECT_EQ(ev.list, GetParam().expected);
}

Task<void> AwaitAndMark(Events* ev, std::string name, Task<void> task) {
  co_await task;
  ev->Mark(name);
}

// Kept global so the source is still there in frame 1, when the cancelling coroutine resumes; a
// local of the start function would be gone by then.
std::shared_ptr<CancellationTokenSource> g_source;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TaskOrder,
    ::testing::Values(
        OrderCase{"next_frame_waiters_in_registration_order",
                  [](Events& e) {
                    Forget(LoopFrames(&e, "A", 2));
                    Forget(LoopFrames(&e, "B", 2));
                  },
                  2, 0.25, {"1F:A0", "1F:B0", "2F:A1", "2F:B1"}},
        OrderCase{"awaiters_of_one_task_resume_in_the_order_they_awaited",
                  [](Events& e) {
                    Task<void> inner = MarkAfter(&e, "inner", NextFrame());
                    Forget(AwaitAndMark(&e, "X", inner));
                    Forget(AwaitAndMark(&e, "Y", inner));
                    Forget(AwaitAndMark(&e, "Z", inner));
                  },
                  1, 0.25, {"1F:inner", "1F:X", "1F:Y", "1F:Z"}},
        OrderCase{"a_continuation_runs_inside_the_wait_that_finished_its_task",
                  [](Events& e) {
                    Task<void> inner = MarkAfter(&e, "inner", NextFrame());
                    // Registered before "outer" starts to await, yet it is marked after it.
                    // Finishing "inner" resumes its awaiter on the spot, before the pump moves on
                    // to the next wait.
                    Forget(MarkAfter(&e, "later", NextFrame()));
                    Forget(AwaitAndMark(&e, "outer", inner));
                  },
                  1, 0.25, {"1F:inner", "1F:outer", "1F:later"}},
        OrderCase{"kinds_within_one_frame_next_frame_game_real_until",
                  [](Events& e) {
                    // The four are started in the reverse of the expected order, so the result
                    // shows that the kind of wait decides the order, not the registration. The
                    // predicate is false in frame 0, which keeps it from completing at once.
                    Forget(MarkAfter(&e, "until", WaitUntil([] { return Time::frameCount() >= 1; })));
                    Forget(MarkAfter(&e, "real", DelayReal(0)));
                    Forget(MarkAfter(&e, "game", Delay(0)));
                    Forget(MarkAfter(&e, "next", NextFrame()));
                  },
                  1, 0.25, {"1F:next", "1F:game", "1F:real", "1F:until"}},
        OrderCase{"a_wait_registered_while_pumping_runs_next_frame",
                  [](Events& e) {
                    // A waits again from inside OnFrame: its next step is one frame later,
                    // although a NextFrame registered during the pump is "due" already.
                    Forget(LoopFrames(&e, "A", 3));
                    Forget(MarkAfter(&e, "flag", WaitUntil([] { return Time::frameCount() >= 2; })));
                  },
                  3, 0.25, {"1F:A0", "2F:A1", "2F:flag", "3F:A2"}},
        OrderCase{"end_of_frame_this_frame_unless_already_past",
                  [](Events& e) {
                    // The lambda captures nothing and receives ev as a parameter. Parameters are
                    // copied into the coroutine frame, while captures stay in the lambda object,
                    // which is destroyed when the start function returns, long before the
                    // coroutine resumes.
                    auto flow = [](Events* ev) -> Task<void> {
                      co_await NextFrame();
                      co_await EndOfFrame();  // from OnFrame: this frame's end
                      ev->Mark("eof");
                      co_await EndOfFrame();  // from OnEndOfFrame: the next frame's end
                      ev->Mark("eof2");
                    };
                    Forget(flow(&e));
                  },
                  2, 0.25, {"1E:eof", "2E:eof2"}},
        OrderCase{"game_delays_earliest_deadline_first_ties_in_registration_order",
                  [](Events& e) {
                    // Frame 1 brings game time to 0.25, where only B is due. Frame 2 brings it to
                    // 0.5: D with 0.3 has the earliest deadline and goes first, then A and C,
                    // which tie, in the order they were registered.
                    Forget(MarkAfter(&e, "A", Delay(0.5)));
                    Forget(MarkAfter(&e, "B", Delay(0.25)));
                    Forget(MarkAfter(&e, "C", Delay(0.5)));
                    Forget(MarkAfter(&e, "D", Delay(0.3)));
                  },
                  2, 0.25, {"1F:B", "2F:D", "2F:A", "2F:C"}},
        OrderCase{"a_cancelled_wait_resumes_at_the_next_pump",
                  [](Events& e) {
                    g_source = std::make_shared<CancellationTokenSource>();
                    auto canceller = [](Events* ev) -> Task<void> {
                      co_await NextFrame();
                      ev->Mark("cancel");
                      g_source->Cancel();
                    };
                    // Has to be registered first: both waits are due in frame 1, and the cancel
                    // must come before the pump reaches the second one. That wait is then skipped
                    // by OnFrame and ends in the following OnEndOfFrame, hence "1E".
                    Forget(canceller(&e));
                    Forget(GuardedWait(&e, NextFrame(g_source->Token())));
                  },
                  1, 0.25, {"1F:cancel", "1E:canceled"}}),
    [](const ::testing::TestParamInfo<OrderCase>& c) { return std::string(c.param.name); });

// --- Delays and the clocks -----------------------------------------------------------

TEST_F(TaskTest, GameDelayStandsStillAtTimeScaleZero) {
  Time::SetTimeScale(0.0f);
  Task<void> half = Delay(0.5);
  Task<void> zero = Delay(0);
  RunFrames(50);
  EXPECT_FALSE(half.IsDone());
  // A delay of zero is due from the start, but it stays pending as long as game time does not
  // move.
  EXPECT_FALSE(zero.IsDone());

  Time::SetTimeScale(1.0f);
  RunFrames(1);
  EXPECT_TRUE(zero.IsDone());
  EXPECT_FALSE(half.IsDone());
  // The second moving frame brings game time from 0.25 to 0.5, which is the deadline of the longer
  // delay.
  RunFrames(1);
  EXPECT_TRUE(half.IsDone());
}

TEST_F(TaskTest, DelayZeroYieldsToTheNextFrame) {
  Task<void> game = Delay(0);
  Task<void> real = DelayReal(0);
  // Negative delays act like zero: they still wait for the next frame instead of completing inside
  // the call.
  Task<void> negative = Delay(-3);
  EXPECT_FALSE(game.IsDone() || real.IsDone() || negative.IsDone());
  RunFrames(1);
  EXPECT_TRUE(game.IsDone() && real.IsDone() && negative.IsDone());
}

TEST_F(TaskTest, RealDelayRunsWhilePaused) {
  Time::SetTimeScale(0.0f);
  Task<void> real = DelayReal(0.5);
  RunFrames(1);
  EXPECT_FALSE(real.IsDone());
  RunFrames(1);
  EXPECT_TRUE(real.IsDone());
  // A hitch is clamped to a third of a second of real time.
  Task<void> second = DelayReal(1.0);
  // Each frame of 10 seconds counts as about 0.333, so two frames reach about 0.667 and the third
  // reaches the full second.
  RunFrames(2, 10.0);
  EXPECT_FALSE(second.IsDone());
  RunFrames(1, 10.0);
  EXPECT_TRUE(second.IsDone());
}

TEST_F(TaskTest, ManyDelaysKeepDeadlineOrderWhileMostAreCancelled) {
  CancellationTokenSource cts;
  std::vector<Task<void>> tasks;
  std::vector<std::pair<int, int>> survivors;  // (frame due, id)
  for (int id = 0; id < 200; ++id) {
    // 37 and 50 share no factor, so the deadlines are scattered over frames 1 to 50, four ids on
    // each. For id 2 this is 1 + 74 % 50 = 25, a delay of 6.25 seconds.
    const int frame = 1 + (id * 37) % 50;
    // Two of three ids are cancelled: 0 and 1 are, 2 is not. That leaves 66 survivors and 134
    // cancelled tasks.
    const bool cancelled = id % 3 != 2;
    tasks.push_back(MarkAfter(&ev, std::to_string(id), Delay(frame * 0.25, cancelled ? cts.Token() : CancellationToken{})));
    if (!cancelled) survivors.emplace_back(frame, id);
  }
  cts.Cancel();
  RunFrames(51);
  // Sorting by frame and then id matches the scheduler's order, because ids rise in registration
  // order and so settle ties between equal deadlines.
  std::sort(survivors.begin(), survivors.end());
  std::vector<std::string> expected;
  for (auto [frame, id] : survivors) expected.push_back(std::to_string(frame) + "F:" + std::to_string(id));
  EXPECT_EQ(ev.list, expected);
  int cancelled = 0;
  for (auto& t : tasks) cancelled += t.IsCanceled();
  EXPECT_EQ(cancelled, 200 - static_cast<int>(survivors.size()));
}

TEST_F(TaskTest, WaitUntilCompletesAtOnceWhenAlreadyTrueAndFaultsWhenThePredicateThrows) {
  EXPECT_TRUE(WaitUntil([] { return true; }).IsDone());
  int calls = 0;
  Task<void> throwing = WaitUntil([&calls]() -> bool {
    // The first call happens inside WaitUntil itself and one more follows in each frame, so the
    // third call, the one that throws, falls in frame 2.
    if (++calls == 3) throw std::runtime_error("predicate broke");
    return false;
  });
  RunFrames(1);
  EXPECT_FALSE(throwing.IsDone());
  RunFrames(1);
  ASSERT_TRUE(throwing.IsFaulted());
  EXPECT_THROW(throwing.Result(), std::runtime_error);
  EXPECT_EQ(calls, 3);
}

// --- WhenAll ---------------------------------------------------------------------------

TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFailureInListOrder) {
  LogCapture log;
  {
    // The listed tasks end in frames 3, 2 and 1, the reverse of list order, so choosing the
    // failure by time would pick a different message. The enclosing block makes the handles die
    // before the log is checked.
    Task<void> slowOk = MarkAfter(&ev, "ok", Delay(0.75));
    Task<void> all = WhenAll({slowOk, ThrowAfterFrames(2, "second in time, first in list"),
                              ThrowAfterFrames(1, "first in time")});
    RunFrames(2);
    EXPECT_FALSE(all.IsDone()) << "finished before the slow task";
    RunFrames(1);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THAT(ev.list, ElementsAre("3F:ok"));
    try {
      all.Result();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "second in time, first in list");
    }
  }
  // The other failure was never observed: reported once when its last handle died.
  EXPECT_EQ(log.Count(LogLevel::Error, "Unobserved exception in task: first in time"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(LiveTaskCount(), baseline_);
}

TEST_F(TaskTest, WhenAllOfValuesKeepsListOrder) {
  Task<std::vector<int>> all = WhenAll({ValueAfterFrames(3, 1), ValueAfterFrames(1, 2), Task<int>::FromResult(3)});
  Task<void> none = WhenAll(std::vector<Task<void>>{});
  EXPECT_TRUE(none.IsDone());
  // The 10 is an upper limit on frames, not a fixed number; running stops as soon as the task is
  // done, here after frame 3, when the slowest value arrives.
  ASSERT_TRUE(TaskScheduler::RunUntilDone(all, 10));
  EXPECT_THAT(all.Result(), ElementsAre(1, 2, 3));
  EXPECT_EQ(Time::frameCount(), 3u);
}

// --- Failures nobody awaits ------------------------------------------------------------

TEST_F(TaskTest, ForgottenAndUnobservedFailuresAreLoggedOnce) {
  LogCapture log;
  Forget(ThrowAfterFrames(1, "boom"));
  Forget(ThrowAfterFrames(0, "at once"));  // failed before Forget was even called
  Task<void> dropped = ThrowAfterFrames(1, "nobody looked");
  Task<void> observed = ThrowAfterFrames(1, "seen");
  EXPECT_EQ(log.Count(LogLevel::Error, "Unhandled exception in forgotten task: at once"), 1u);
  RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Unhandled exception in forgotten task: boom"), 1u);
  // Reading the result counts as observing the failure, so dropping this handle later logs
  // nothing.
  EXPECT_THROW(observed.Result(), std::runtime_error);
  EXPECT_EQ(log.Count(LogLevel::Error, "nobody looked"), 0u) << "reported while a handle still lives";
  dropped = Task<void>();
  observed = Task<void>();
  EXPECT_EQ(log.Count(LogLevel::Error, "Unobserved exception in task: nobody looked"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  // Further frames must not repeat a report; the total stays at the three failures that nobody
  // observed.
  RunFrames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(TaskTest, AForgottenCancelledTaskIsNotAnError) {
  LogCapture log;
  CancellationTokenSource cts;
  // Without the cancel this wait would last 20 frames; the mark in frame 1 shows that the
  // cancellation ended it.
  Forget(GuardedWait(&ev, Delay(5, cts.Token())));
  cts.Cancel();
  RunFrames(1);
  EXPECT_THAT(ev.list, ElementsAre("1F:canceled"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// --- Cancellation -------------------------------------------------------------------

struct WaitCase {
  const char* name;
  // The returned task must still be waiting after one frame and must hold exactly one pending
  // wait, since the cancel test checks both.
  std::function<Task<void>(CancellationToken)> start;
};
std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.name; }

class TaskCancel : public TaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TaskCancel, CancelEndsTheWaitAtTheNextPumpAndUnwindsTheFrame) {
  CancellationTokenSource cts;
  Task<void> t = GuardedWait(&ev, GetParam().start(cts.Token()));
  RunFrames(1);  // nothing of these would finish in one frame
  ASSERT_FALSE(t.IsDone());
  EXPECT_EQ(Guard::alive, 1);
  EXPECT_EQ(TaskScheduler::PendingCount(), 1u);

  cts.Cancel();
  EXPECT_TRUE(ev.list.empty()) << "resumed inside Cancel()";
  EXPECT_EQ(TaskScheduler::PendingCount(), 1u);
  // Called directly, without moving the clock. None of the cases would end its wait in this pump
  // by itself, so the cancellation must be what completes the task.
  TaskScheduler::OnEndOfFrame();  // the next pump, whichever it is
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_THROW(t.Result(), OperationCanceled);
  EXPECT_EQ(Guard::alive, 0) << "the frame's locals were not destroyed";
  EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_P(TaskCancel, AnAlreadyCancelledTokenEndsTheWaitAtOnce) {
  CancellationTokenSource cts;
  cts.Cancel();
  // No frame is run afterwards: the wait must fail inside the call and leave nothing registered
  // with the scheduler.
  Task<void> t = GetParam().start(cts.Token());
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, TaskCancel,
    ::testing::Values(WaitCase{"next_frame",
                               [](CancellationToken token) {
                                 // One NextFrame would be over after the test's first frame; with
                                 // two in a row the second one is still pending when the cancel
                                 // arrives.
                                 auto twice = [](CancellationToken tok) -> Task<void> {
                                   co_await NextFrame(tok);
                                   co_await NextFrame(tok);
                                 };
                                 return twice(token);
                               }},
                      WaitCase{"end_of_frame",
                               [](CancellationToken token) {
                                 auto twice = [](CancellationToken tok) -> Task<void> {
                                   co_await EndOfFrame(tok);
                                   co_await NextFrame(tok);
                                 };
                                 return twice(token);
                               }},
                      WaitCase{"delay", [](CancellationToken token) { return Delay(10, token); }},
                      WaitCase{"delay_real", [](CancellationToken token) { return DelayReal(10, token); }},
                      WaitCase{"wait_until", [](CancellationToken token) { return WaitUntil([] { return false; }, token); }}),
    [](const ::testing::TestParamInfo<WaitCase>& c) { return std::string(c.param.name); });

TEST_F(TaskTest, TokensAreCheapCopiesOfOneRequest) {
  CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
  CancellationTokenSource cts;
  CancellationToken a = cts.Token();
  CancellationToken b = a;
  EXPECT_FALSE(b.IsCancellationRequested());
  cts.Cancel();
  // A repeated cancel has no further effect and does not throw.
  cts.Cancel();
  EXPECT_TRUE(a.IsCancellationRequested() && b.IsCancellationRequested());
  EXPECT_THROW(b.ThrowIfCancellationRequested(), OperationCanceled);
}

// --- Semaphore --------------------------------------------------------------------------

struct Occupancy {
  // Plain integers are enough because the coroutines using them all run on the main thread.
  int inside = 0;
  int most = 0;
  std::vector<int> entered;
};

Task<void> HoldSlot(AsyncSemaphore* sem, Occupancy* o, int id, int frames) {
  // The lock is a local of the coroutine frame and gives its slot back when the coroutine ends,
  // normally or by unwinding.
  SemaphoreLock lock = co_await sem->Lock();
  o->entered.push_back(id);
  o->most = std::max(o->most, ++o->inside);
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  // Counted down before the lock is released, so that a waiter taking over the slot cannot push
  // the peak to one more than the number of slots.
  --o->inside;
}

class TaskSemaphore : public TaskTest, public ::testing::WithParamInterface<int> {};

TEST_P(TaskSemaphore, ServesWaitersInArrivalOrderWithAtMostNInside) {
  const int slots = GetParam();
  AsyncSemaphore sem(slots);
  Occupancy o;
  std::vector<Task<void>> all;
  // Different hold times so that slots free up in an order unlike the arrival order.
  for (int id = 0; id < 20; ++id) all.push_back(HoldSlot(&sem, &o, id, 1 + (id * 7) % 3));
  EXPECT_EQ(static_cast<int>(o.entered.size()), slots) << "free slots are taken synchronously";
  EXPECT_EQ(sem.CurrentCount(), 0);
  EXPECT_EQ(sem.WaitingCount(), static_cast<std::size_t>(20 - slots));
  Task<void> done = WhenAll(all);
  ASSERT_TRUE(TaskScheduler::RunUntilDone(done, 200));
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(o.entered, expected);
  EXPECT_EQ(o.most, slots);
  EXPECT_EQ(sem.CurrentCount(), slots);
}

// One slot gives strict mutual exclusion; six let several holders overlap and finish out of order.
INSTANTIATE_TEST_SUITE_P(Slots, TaskSemaphore, ::testing::Values(1, 6));

TEST_F(TaskTest, ACancelledSemaphoreWaiterLeavesTheQueue) {
  AsyncSemaphore sem(1);
  ASSERT_TRUE(sem.TryAcquire());
  CancellationTokenSource cts;
  Task<void> first = GuardedWait(&ev, sem.Acquire(cts.Token()));
  Task<void> second = sem.Acquire();
  EXPECT_EQ(sem.WaitingCount(), 2u);

  cts.Cancel();
  EXPECT_EQ(sem.WaitingCount(), 1u) << "left the queue at once";
  sem.Release();  // goes to the second waiter, not the cancelled one
  // The count stays at zero because the released slot passes straight to the waiting task and is
  // not free in between.
  EXPECT_EQ(sem.CurrentCount(), 0);
  RunFrames(1);
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_TRUE(second.IsDone() && !second.IsFaulted());
  EXPECT_EQ(sem.CurrentCount(), 0);
  sem.Release();
  EXPECT_EQ(sem.CurrentCount(), 1);

  LogCapture log;
  // One release too many: the count stays at its maximum of 1, and the mistake is logged instead
  // of creating a second slot.
  sem.Release();
  EXPECT_EQ(sem.CurrentCount(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "AsyncSemaphore::Release"), 1u);
}

TEST_F(TaskTest, ASemaphoreDestroyedUnderItsWaitersCancelsThem) {
  Task<void> waiter;
  Task<void> holder;
  Occupancy o;
  {
    AsyncSemaphore sem(1);
    // The slot is free, so HoldSlot takes it within this call and does not use its semaphore
    // pointer after that. Its lock, however, stays in the suspended frame and is released after
    // the semaphore is gone.
    holder = HoldSlot(&sem, &o, 0, 1);
    waiter = GuardedWait(&ev, sem.Acquire());
  }
  RunFrames(1);  // the holder releases into the dead semaphore's state: harmless
  EXPECT_TRUE(waiter.IsCanceled());
  EXPECT_TRUE(holder.IsDone() && !holder.IsFaulted());
  EXPECT_EQ(Guard::alive, 0);
}

// --- Worker thread -----------------------------------------------------------------------

TEST_F(TaskTest, AWorkerJobResumesItsAwaiterOnTheMainThread) {
  const auto main = std::this_thread::get_id();
  std::thread::id resumedOn;
  auto flow = [](std::thread::id* resumed) -> Task<std::thread::id> {
    std::thread::id ran = co_await RunOnWorker([] { return std::this_thread::get_id(); });
    *resumed = std::this_thread::get_id();
    co_return ran;
  };
  Task<std::thread::id> t = flow(&resumedOn);
  ASSERT_TRUE(TaskScheduler::RunUntilDone(t, 5));
  // The job must run off the main thread, while the code after the await must be back on it, so
  // that awaiters need no locking of their own.
  EXPECT_NE(t.Result(), main);
  EXPECT_EQ(resumedOn, main);
  EXPECT_EQ(Time::frameCount(), 1u) << "resumes in the first OnFrame after the job finished";
}

TEST_F(TaskTest, AWorkerJobsExceptionIsRethrownToItsAwaiter) {
  auto flow = [](Events* e) -> Task<void> {
    try {
      co_await RunOnWorker([]() -> int { throw std::runtime_error("disk full"); });
    } catch (const std::runtime_error& err) {
      e->Mark(std::string("caught ") + err.what());
    }
  };
  Task<void> t = flow(&ev);
  ASSERT_TRUE(TaskScheduler::RunUntilDone(t, 5));
  // RunUntilDone does not set g_phase, so only the end of the mark is compared and the frame
  // number is checked separately.
  EXPECT_THAT(ev.list, ElementsAre(::testing::EndsWith(":caught disk full")));
  EXPECT_EQ(Time::frameCount(), 1u);
}

TEST_F(TaskTest, WorkerJobsRunOneAtATimeInQueueOrder) {
  auto order = std::make_shared<std::vector<int>>();
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::vector<Task<void>> jobs;
  for (int i = 0; i < 8; ++i) {
    // The order list is shared by value and lives as long as a job holds it; the atomics are
    // locals captured by reference, so the test has to wait for the jobs before it returns.
    jobs.push_back(RunOnWorker([order, i, &running, &overlapped] {
      // fetch_add returns the previous value, so anything but zero means another job is between
      // its add and its subtract. The short sleep makes such an overlap likely to show.
      if (running.fetch_add(1) != 0) overlapped = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      order->push_back(i);  // only the worker touches it until the jobs are done
      running.fetch_sub(1);
    }));
  }
  Task<void> all = WhenAll(jobs);
  ASSERT_TRUE(TaskScheduler::RunUntilDone(all, 100));
  EXPECT_FALSE(overlapped);
  EXPECT_THAT(*order, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

// --- Reset ------------------------------------------------------------------------------

Task<void> RetriesAfterCancel(Events* ev) {
  try {
    // Reset ends this wait with an exception that is swallowed here, unlike in GuardedWait, so the
    // coroutine tries to wait again while the reset is still running.
    co_await NextFrame();
  } catch (const OperationCanceled&) {
    ev->Mark("first wait dropped");
  }
  co_await NextFrame();  // refused while the reset runs: this throws as well
  ev->Mark("must not get here");
}

TEST_F(TaskTest, ResetUnwindsEveryPendingWaitAndLeaksNothing) {
  std::atomic<bool> release{false};
  std::atomic<bool> jobStarted{false};
  std::atomic<bool> jobFinished{false};
  AsyncSemaphore sem(1);
  CancellationTokenSource cts;
  std::vector<Task<void>> flows;
  flows.push_back(GuardedWait(&ev, NextFrame()));
  flows.push_back(GuardedWait(&ev, EndOfFrame(cts.Token())));
  flows.push_back(GuardedWait(&ev, Delay(100)));
  flows.push_back(GuardedWait(&ev, DelayReal(100)));
  flows.push_back(GuardedWait(&ev, WaitUntil([] { return false; })));
  flows.push_back(GuardedWait(&ev, sem.Acquire()));  // slot taken at once
  flows.push_back(GuardedWait(&ev, sem.Acquire()));  // queued
  flows.push_back(GuardedWait(&ev, RunOnWorker([&] {
                                // The test waits for this flag, so that Reset meets one job that
                                // is really running and another that is still queued.
                                jobStarted = true;
                                while (!release) std::this_thread::yield();
                                jobFinished = true;
                              })));
  flows.push_back(GuardedWait(&ev, RunOnWorker([] {})));  // queued behind the running job
  flows.push_back(GuardedWait(&ev, WhenAll({Delay(1), NextFrame()})));
  flows.push_back(RetriesAfterCancel(&ev));
  while (!jobStarted) std::this_thread::yield();
  // Ten guarded flows were started, but the one that got the free slot has already finished, which
  // leaves nine.
  EXPECT_EQ(Guard::alive, 9);
  // Six come from the frame, delay, predicate and queued semaphore waits, two from the worker
  // jobs, two from the WhenAll and one from the retrying flow.
  EXPECT_EQ(TaskScheduler::PendingCount(), 11u);  // the WhenAll holds two waits

  // Reset blocks the main thread until the running job ends, so the release has to come from
  // another thread. The pause makes it likely that Reset is already waiting by then.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  TaskScheduler::Reset();
  releaser.join();
  EXPECT_TRUE(jobFinished) << "Reset returned before the running job finished";
  EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
  EXPECT_EQ(Guard::alive, 0);
  int done = 0;
  for (auto& f : flows) {
    EXPECT_TRUE(f.IsDone());
    // IsFaulted is true for cancelled tasks as well, which is why just one of the eleven flows is
    // counted here.
    done += f.IsDone() && !f.IsFaulted();
  }
  EXPECT_EQ(done, 1) << "only the flow that held the free slot ends normally";
  EXPECT_EQ(std::count(ev.list.begin(), ev.list.end(), "0-:first wait dropped"), 1);
  EXPECT_EQ(std::count(ev.list.begin(), ev.list.end(), "0-:must not get here"), 0);
  // The handles keep finished tasks alive, so they have to go before the leak check.
  flows.clear();
  EXPECT_EQ(LiveTaskCount(), baseline_);

  // Everything works again afterwards, the worker included.
  Task<int> again = RunOnWorker([] { return 5; });
  ASSERT_TRUE(TaskScheduler::RunUntilDone(again, 5));
  EXPECT_EQ(again.Result(), 5);
  EXPECT_TRUE(TaskScheduler::RunUntilDone(Delay(0.5), 5, 0.25));
  cts.Cancel();  // its registration went away with the reset
}

// --- Frames of other coroutine types ----------------------------------------------------

// A minimal lazy coroutine that its owner destroys while suspended, as a host component
// does with its routines when it is destroyed.
struct Routine {
  struct promise_type {
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body starts inside the call, so the task is already being awaited when the caller
    // receives the handle.
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Keeps the frame after the body has ended, so the owner can still destroy it; without this
    // suspension the frame would free itself and a later destroy would hit dead memory.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  // There is no destructor behind this handle, so the holder must call destroy exactly once.
  std::coroutine_handle<promise_type> handle;
};

Routine AwaitFromRoutine(Task<void> task, Events* ev) {
  co_await task;
  ev->Mark("routine resumed");
}

TEST_F(TaskTest, AFrameDestroyedWhileAwaitingIsNeverResumed) {
  Task<void> task = MarkAfter(&ev, "task", NextFrame());
  Routine r = AwaitFromRoutine(task, &ev);
  Routine kept = AwaitFromRoutine(task, &ev);
  // Destroying the frame also destroys its pending await, which has to withdraw from the task.
  // When the task finishes in frame 1, it resumes only the routine that was kept.
  r.handle.destroy();
  RunFrames(1);
  EXPECT_THAT(ev.list, ElementsAre("1F:task", "1F:routine resumed"));
  kept.handle.destroy();
}

}  // namespace
