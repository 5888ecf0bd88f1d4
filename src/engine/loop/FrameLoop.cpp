#include "engine/loop/FrameLoop.h"

#include <exception>
#include <map>
#include <memory>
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
// Hooks are wiring of the engine's own parts and survive ResetStatics. Each is kept at one
// address, so that a run can list the hooks it calls without copying them.
std::vector<std::unique_ptr<Hook>>& Hooks() {
  static std::vector<std::unique_ptr<Hook>>& hooks = *new std::vector<std::unique_ptr<Hook>>;
  return hooks;
}
// Hooks removed while a run is under way: that run still calls them, so they are freed
// only when the outermost run ends.
std::vector<std::unique_ptr<Hook>>& Retired() {
  static std::vector<std::unique_ptr<Hook>>& retired = *new std::vector<std::unique_ptr<Hook>>;
  return retired;
}
int g_nextHook = 1;
int g_runDepth = 0;

void RunHooks(LoopPhase phase) {
  // A run calls the hooks of its phase that were there when it began: a hook may add or
  // remove hooks. The outermost run reuses one list, so that a frame allocates nothing here.
  static std::vector<Hook*> reused;
  std::vector<Hook*> nested;
  std::vector<Hook*>& due = g_runDepth == 0 ? reused : nested;
  ++g_runDepth;
  due.clear();
  for (const auto& h : Hooks())
    if (h->phase == phase) due.push_back(h.get());
  for (Hook* h : due) {
    try {
      h->fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Frame hook failed: ") + e.what());
    } catch (...) {
      Log::Error("Frame hook failed: unknown error");
    }
  }
  due.clear();
  if (--g_runDepth == 0) Retired().clear();
}
}  // namespace

int FrameLoop::AddHook(LoopPhase phase, std::function<void()> hook) {
  int id = g_nextHook++;
  Hooks().push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
  return id;
}

void FrameLoop::RemoveHook(int id) {
  auto& hooks = Hooks();
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if ((*it)->id != id) continue;
    if (g_runDepth > 0) Retired().push_back(std::move(*it));
    hooks.erase(it);
    return;
  }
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
