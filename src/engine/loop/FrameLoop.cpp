#include "engine/loop/FrameLoop.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
struct Hook {
  int id;
  LoopPhase phase;
  std::function<void()> fn;
};
// Hooks are wiring of the engine's own parts and survive ResetStatics.
std::vector<Hook>& Hooks() {
  static std::vector<Hook>& hooks = *new std::vector<Hook>;
  return hooks;
}
int g_nextHook = 1;

void RunHooks(LoopPhase phase) {
  // Copy: a hook may add or remove hooks. The outermost run reuses one buffer, so that a
  // frame allocates nothing here.
  static std::vector<Hook> reused;
  static int depth = 0;
  std::vector<Hook> nested;
  std::vector<Hook>& copy = depth == 0 ? reused : nested;
  ++depth;
  copy.clear();
  for (auto& h : Hooks())
    if (h.phase == phase) copy.push_back(h);
  for (auto& h : copy) {
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Frame hook failed: ") + e.what());
    } catch (...) {
      Log::Error("Frame hook failed: unknown error");
    }
  }
  copy.clear();
  --depth;
}
}  // namespace

int FrameLoop::AddHook(LoopPhase phase, std::function<void()> hook) {
  int id = g_nextHook++;
  Hooks().push_back({id, phase, std::move(hook)});
  return id;
}

void FrameLoop::RemoveHook(int id) {
  std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::RunFrame(double realDelta) {
  int fixedSteps = Time::BeginFrame(realDelta);
  RunHooks(LoopPhase::Input);
  Scene::RunStarts();
  for (int i = 0; i < fixedSteps; ++i) {
    Time::AdvanceFixedStep();
    Scene::RunFixedUpdate();
    Physics::StepTriggers();
    RunHooks(LoopPhase::Physics);
  }
  Scene::RunUpdate();
  Scene::RunRoutines();
  TaskScheduler::OnFrame();
  RunHooks(LoopPhase::Async);
  Scene::RunLateUpdate();
  RunHooks(LoopPhase::Render);
  RunHooks(LoopPhase::EndOfFrame);
  TaskScheduler::OnEndOfFrame();
  Scene::RunEndOfFrame();
}

void FrameLoop::RunFrames(int frames, double realDelta) {
  for (int i = 0; i < frames; ++i) RunFrame(realDelta);
}

}  // namespace engine
