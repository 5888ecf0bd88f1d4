// graft: the game's executable. Parses the command line, then runs the frame loop
// headless or in a window until the run ends.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "core/Application.h"
#include "core/DataManagerService.h"
#include "core/GameScene.h"
#include "core/GameStateService.h"
#include "core/SessionDriver.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

int BadValue(const std::string& message) {
  std::fprintf(stderr, "graft: %s\n", message.c_str());
  return 2;
}

// The session the options ask for; values the parser could not check alone (files and the
// built-in catalogue) are checked here. Sets `status` to 2 on a bad value.
std::optional<graft::SessionPlan> MakePlan(const graft::app::Options& o, int& status) {
  using Start = graft::SessionPlan::Start;
  graft::SessionPlan plan;
  status = 0;
  if (o.newGame) {
    plan.start = Start::NewGame;
    plan.mode = o.mode == "NGPlus" ? graft::GameMode::NGPlus : graft::GameMode::Normal;
    if (!o.homeland.empty()) plan.homeland = o.homeland;
    if (!o.sessionId.empty()) plan.sessionId = o.sessionId;
  } else if (o.resume) {
    plan.start = Start::Resume;
  } else if (!o.loadFile.empty()) {
    plan.start = Start::Load;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.loadFile, ec)) {
      status = BadValue("--load " + o.loadFile + ": no such save file");
      return std::nullopt;
    }
    std::string error;
    plan.loadState = graft::DataManagerService::Load(o.loadFile, &error);
    if (!plan.loadState) {
      status = BadValue("--load " + o.loadFile + ": " + error);
      return std::nullopt;
    }
    if (!graft::GameStateService::IsPlayable(plan.loadState.get())) {
      status = BadValue("--load " + o.loadFile + ": not a playable save (no homeland chosen yet)");
      return std::nullopt;
    }
  } else if (!o.scenario.empty()) {
    plan.start = Start::Scenario;
    if (!graft::DataManagerService::IsBuiltInScenario(o.scenario)) {
      std::string known;
      for (const auto& name : graft::DataManagerService::BuiltInScenarioNames()) known += (known.empty() ? "" : ", ") + name;
      status = BadValue("--scenario " + o.scenario + ": not a built-in scenario (built in: " +
                        (known.empty() ? std::string("none") : known) + ")");
      return std::nullopt;
    }
    plan.scenario = o.scenario;
  }
  if (!o.speed.empty()) plan.speed = o.speed;
  plan.months = o.months;
  return plan;
}

int RunHeadless(const graft::app::Options& options) {
  const double kFrame = 1.0 / 60.0;
  graft::RegisterGameTypes();
  int status = 0;
  auto plan = MakePlan(options, status);
  if (!plan) return status;

  graft::BuildGameScene();
  graft::SessionDriver* driver = nullptr;
  if (plan->start != graft::SessionPlan::Start::None) {
    driver = engine::GameObject::Create("SessionDriver")->AddComponent<graft::SessionDriver>();
    driver->plan = *plan;
  }
  long long frames = options.frames.value_or(-1);
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    engine::FrameLoop::RunFrame(kFrame);
    if (graft::Application::IsQuitRequested()) break;
    if (driver && driver->phase() == graft::SessionDriver::Phase::Failed) break;
  }
  if (driver && driver->phase() == graft::SessionDriver::Phase::Failed) {
    std::fprintf(stderr, "graft: %s\n", driver->failure().c_str());
    status = driver->failureStatus();
  }
  if (status == 0 && options.summary) std::printf("%s\n", graft::SessionDriver::SummaryJson().c_str());
  engine::Scene::SendApplicationQuit();
  engine::Scene::Clear();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = graft::app::ParseOptions(argc, argv, error);
  if (!options) {
    return BadValue(error + " (graft --help lists the options)");
  }
  if (options->showHelp) {
    std::fputs(graft::app::Usage(), stdout);
    return 0;
  }
  if (options->showVersion) {
    std::printf("graft %s\n", GRAFT_VERSION);
    return 0;
  }
  if (!options->dataDir.empty()) engine::Files::SetDataDir(options->dataDir);
  if (options->headless) return RunHeadless(*options);
  std::fprintf(stderr, "graft: this build has no window yet; run with --headless\n");
  return 1;
}
