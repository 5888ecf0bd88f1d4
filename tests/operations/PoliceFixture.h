#pragma once
// The covert fixture world with choppers: dispatch one through the police service as the
// callers do, run game time in frames, and read the chopper's bubble.
#include <string>

#include "CovertFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "presentation/BubbleService.h"

namespace graft::testing {

class PoliceFixture : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    GameEngine::Instance()->GameIsRunning = true;
    engine::Time::SetTimeScale(1);
  }

  Police* Spawn(const std::string& origin, int tier = 1, int steps = 1, int order = 0, const std::string& target = "",
                PoliceBehaviours behaviour = PoliceBehaviours::GUARDIAN, int military = -1, bool firstFrame = true) {
    const int level = military < 0 ? C(origin)->data->militaryLevel : military;
    auto task = PoliceService::CreateWorldPolice(origin, level, tier, steps, order, target, behaviour);
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    engine::GameObject* made = task.Result();
    if (firstFrame) engine::FrameLoop::RunFrame(1.0 / 50);  // its first frame
    return made ? made->GetComponent<Police>() : nullptr;
  }

  // Game seconds in frames of 1/50 s (one fixed step each).
  static void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
  }
  template <class Done>
  static bool RunUntil(Done done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 50) && !done(); ++i) engine::FrameLoop::RunFrame(1.0 / 50);
    return done();
  }

  // The chopper said this in a speech bubble (the bubbles are logged as they are made).
  bool Said(Police* p, const std::string& text) const {
    return p && log_.Contains("[BubbleService] " + p->gameObject()->name() + ": " + text);
  }
};

}  // namespace graft::testing
