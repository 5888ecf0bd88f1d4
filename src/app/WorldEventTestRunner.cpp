/*
 * Polls each frame until a game is running with a homeland chosen, then once installs a listener
 * that prints shown titles and launches the test sequence as a detached task.
 */
#include "app/WorldEventTestRunner.h"

#include <cstdio>
#include <string>

#include "core/GameEngine.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQService.h"
#include "narration/WorldEventService.h"
#include "narration/WorldEventTestService.h"

namespace graft::app {
namespace {

engine::Task<void> StartSequence(bool respectRules) {
  // The sequence starts only after the event service has finished initializing.
  co_await WorldEventService::EnsureInitializedAsync();
  WorldEventTestService::StartTestSequenceAsync(respectRules);
}

class WorldEventTestStarter : public engine::Component {
 public:
  bool respectRules = false;

 protected:
  void Update() override {
    if (started_) return;
    auto* engine = GameEngine::Instance();
    if (!engine || !engine->GameIsRunning || HQService::GetHomelandFormatName().empty()) return;
    // Set before launching, so later frames return early and no second sequence starts.
    started_ = true;
    WorldEventTestService::SetShownListener([](const WorldEventSpecification& d) {
      std::printf("world event: %s\n", d.title.c_str());
      // Flushed so that titles reach a pipe or log while the game still runs.
      std::fflush(stdout);
    });
    engine::Forget(StartSequence(respectRules));
  }

 private:
  bool started_ = false;
};

}  // namespace

void StartWorldEventTestAfterHomelandPick(bool respectRules) {
  engine::GameObject::Create("WorldEventTestStarter")->AddComponent<WorldEventTestStarter>()->respectRules =
      respectRules;
}

}  // namespace graft::app
