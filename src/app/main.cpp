// graft: the game's executable. Parses the command line, then runs the frame loop
// headless, offscreen or in a window until the run ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "app/DemoScenes.h"
#include "app/Options.h"
#include "app/SaveRecipes.h"
#include "app/ScriptRunner.h"
#include "app/WorldEventTestRunner.h"
#include "core/Application.h"
#include "core/DataManagerService.h"
#include "session/GameScene.h"
#include "session/LoadingScreen.h"
#include "core/GameStateService.h"
#include "session/SessionDriver.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Files.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/FrameStats.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Integration.h"
#include "world/MapBuilder.h"
#if GRAFT_HAS_PLATFORM
#include "engine/platform/Display.h"
#endif

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

int BadValue(const std::string& message) {
  std::fprintf(stderr, "graft: %s\n", message.c_str());
  return 2;
}

// The script of --script, read and checked before anything is built.
bool LoadScript(const std::string& path, std::vector<graft::app::ScriptLine>& lines, int& status) {
  std::ifstream in(path, std::ios::binary);  // relative to the working folder, not the data folder
  if (!in) {
    status = BadValue("--script " + path + ": cannot read the file");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string error;
  if (!graft::app::ParseScript(buffer.str(), lines, error)) {
    status = BadValue("--script " + path + ": " + error);
    return false;
  }
  return true;
}

graft::app::ScriptRunner* StartScript(std::vector<graft::app::ScriptLine> lines, const std::string& sessionId) {
  if (!sessionId.empty()) graft::GameStateService::PinNextSessionId(sessionId);
  auto* runner = engine::GameObject::Create("ScriptRunner")->AddComponent<graft::app::ScriptRunner>();
  runner->lines = std::move(lines);
  return runner;
}

// The script's verdict: 0 when every line held, 1 naming the line that did not.
int ScriptStatus(const graft::app::ScriptRunner* runner) {
  if (!runner) return 0;
  if (runner->Failed()) {
    std::fprintf(stderr, "graft: %s\n", runner->failure().c_str());
    return 1;
  }
  if (!runner->Finished()) {
    std::fprintf(stderr, "graft: the script did not finish\n");
    return 1;
  }
  return 0;
}

// A file made and removed in `folder`: the only test of writability that a read-only
// mount, an ACL and a full quota all answer truthfully.
bool CanWriteIn(const std::filesystem::path& folder) {
  std::string pattern = (folder / ".graft-probe-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(pattern.c_str());
  return true;
}

// Why the data folder cannot hold a session's files, or empty when it can. Checked before
// anything runs: a session that cannot save would otherwise play on and lose the run.
std::string DataFolderProblem() {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Files::DataDir();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "the data folder " + folder.string() + " is not a folder";
  if (!CanWriteIn(folder)) return "the data folder " + folder.string() + " is not writable";
  const fs::path saves = graft::DataManagerService::SavesFolder();
  if (!engine::Files::CreateFolder(saves) || !fs::is_directory(saves, ec))
    return "the saves folder " + saves.string() + " is not a folder";
  if (!CanWriteIn(saves)) return "the saves folder " + saves.string() + " is not writable";
  return {};
}

// The session the options ask for; values the parser could not check alone (files and the
// built-in catalogue) are checked here. Sets `status` to 2 on a bad value.
std::optional<graft::SessionPlan> MakePlan(const graft::app::Options& o, int& status) {
  using Start = graft::SessionPlan::Start;
  graft::SessionPlan plan;
  status = 0;
  plan.start = o.start;
  switch (o.start) {
    case Start::NewGame:
      plan.mode = o.mode;
      if (!o.homeland.empty()) plan.homeland = o.homeland;
      if (!o.sessionId.empty()) plan.sessionId = o.sessionId;
      break;
    case Start::Load: {
      std::error_code ec;
      const auto kind = std::filesystem::status(o.loadFile, ec).type();
      if (kind == std::filesystem::file_type::not_found || (ec && kind == std::filesystem::file_type::none)) {
        status = BadValue("--load " + o.loadFile + ": no such save file");
        return std::nullopt;
      }
      if (kind != std::filesystem::file_type::regular) {
        status = BadValue("--load " + o.loadFile + ": not a regular file");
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
      // The homeland is checked again once the definitions are loaded (by the session).
      if (const std::string problem = graft::GameStateService::SavedGameProblem(plan.loadState.get());
          !problem.empty()) {
        status = BadValue("--load " + o.loadFile + ": not a playable save (" + problem + ")");
        return std::nullopt;
      }
      plan.loadName = o.loadFile;
      break;
    }
    case Start::Scenario:
      if (!graft::DataManagerService::IsBuiltInScenario(o.scenario)) {
        std::string known;
        for (const auto& name : graft::DataManagerService::BuiltInScenarioNames())
          known += (known.empty() ? "" : ", ") + name;
        status = BadValue("--scenario " + o.scenario + ": not a built-in scenario (built in: " +
                          (known.empty() ? std::string("none") : known) + ")");
        return std::nullopt;
      }
      plan.scenario = o.scenario;
      break;
    case Start::Resume:
    case Start::None:
      break;
  }
  if (!o.speed.empty()) plan.speed = o.speed;
  plan.months = o.months;
  if (!o.end.empty()) plan.end = o.end;
  plan.scripted = !o.script.empty();
  return plan;
}

// Fixed 1/60 s frames as fast as they run. A session of the command line is played by the
// session driver and ends when its quit flow ends the application.
int RunHeadless(const graft::app::Options& options) {
  graft::RegisterGameTypes();
  int status = 0;
  auto plan = MakePlan(options, status);
  if (!plan) return status;

  std::vector<graft::app::ScriptLine> script;
  if (!options.script.empty() && !LoadScript(options.script, script, status)) return status;
  // A scenario's save is made from a new game on Cuba with a fixed session id, so that the
  // same build makes the same file.
  if (!options.makeSave.empty()) {
    plan->start = graft::SessionPlan::Start::NewGame;
    plan->homeland = "CUBA";
    plan->sessionId = graft::app::kScenarioSessionId;
  }
  engine::Task<bool> making;

  engine::Input::Install();
  // No pointer headless: nothing hovers, so no frame casts a ray for one at (0, 0).
  engine::Input::SetDevices(engine::Input::touchscreenPresent(), false, engine::Input::keyboardPresent(),
                            engine::Input::isMobilePlatform());
  engine::Audio::Install();
  engine::ui::InstallIntegration();
  graft::SessionDriver* driver = nullptr;
  graft::app::ScriptRunner* runner = nullptr;
  if (options.demo != graft::app::Demo::None) {
    graft::app::BuildDemoScene(options.demo, options.panel);
  } else {
    graft::BuildGameScene();
    if (!options.script.empty()) runner = StartScript(std::move(script), options.sessionId);
    if (options.worldEventTestRules) graft::app::StartWorldEventTestAfterHomelandPick(*options.worldEventTestRules);
    if (plan->start != graft::SessionPlan::Start::None) {
      driver = engine::GameObject::Create("SessionDriver")->AddComponent<graft::SessionDriver>();
      driver->plan = *plan;
    }
  }
  long long frames = options.frames.value_or(-1);
  engine::FrameStatsRecorder stats;
  // Timed only when asked: two clock reads a frame are a few percent of a long headless run,
  // and the samples would grow with it.
  const bool timed = options.stats;
  for (long long i = 0; frames < 0 || i < frames; ++i) {
    const auto start = timed ? stats.Begin() : engine::FrameStatsRecorder::Clock::time_point{};
    engine::FrameLoop::RunFrame(kFixedFrame);
    if (timed) stats.End(start);
    if (graft::Application::IsQuitRequested()) break;
    if (driver && driver->phase() == graft::SessionDriver::Phase::Failed) break;
    if (runner && runner->Finished()) break;
    if (!options.makeSave.empty() && driver && driver->phase() == graft::SessionDriver::Phase::Playing &&
        !making.Valid())
      making = graft::app::MakeScenarioSave(options.makeSave, options.out);
    if (making.Valid() && making.IsDone()) break;
  }
  if (!options.makeSave.empty()) {
    bool made = false;
    if (making.Valid() && making.IsDone() && !making.IsFaulted()) made = making.Result();
    if (!made) {
      std::fprintf(stderr, "graft: --make-save %s: the save was not made\n", options.makeSave.c_str());
      if (status == 0) status = 1;
    } else {
      std::printf("made %s\n", options.out.c_str());
    }
  }
  if (status == 0) status = ScriptStatus(runner);
  if (driver) driver->Settle();
  if (driver && driver->phase() == graft::SessionDriver::Phase::Failed) {
    std::fprintf(stderr, "graft: %s\n", driver->failure().c_str());
    status = driver->failureStatus();
  }
  if (status == 0 && options.summary) std::printf("%s\n", graft::SessionDriver::SummaryJson().c_str());
  if (options.stats) std::printf("%s\n", stats.Json().c_str());
  engine::Scene::SendApplicationQuit();
  engine::Scene::Clear();
  return status;
}

#if GRAFT_HAS_PLATFORM
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Windowed: real frame times, vsync paces the loop. Offscreen: fixed 1/60 s frames, so a
// screenshot after N frames always shows the same moment.
int RunDisplay(const graft::app::Options& options) {
  using namespace engine::platform;
  DisplayOptions d;
  d.width = options.width;
  d.height = options.height;
  d.offscreen = options.offscreen;
  d.audio = !options.offscreen;  // offscreen runs are for machines without a person listening
  // The game shows its loading screen first; the demos play from their first frame.
  d.devicesAfterFirstPicture = options.demo == graft::app::Demo::None;
  std::string error;
  if (!Display::Open(d, error)) {
    std::fprintf(stderr, "graft: %s\n", error.c_str());
    return 1;
  }
  std::vector<graft::app::ScriptLine> script;
  int scriptStatus = 0;
  if (!options.script.empty() && !LoadScript(options.script, script, scriptStatus)) {
    Display::Close();
    return scriptStatus;
  }
  engine::ui::InstallIntegration();
  // An offscreen session is played by the passive player, as headless, so that what it
  // shows can be looked at.
  graft::RegisterGameTypes();
  int status = 0;
  auto plan = MakePlan(options, status);
  if (!plan) {
    Display::Close();
    return status;
  }
  graft::app::ScriptRunner* runner = nullptr;
  engine::FrameStatsRecorder stats;
  // A display shows its first frame (the loading screen) while the map is read on the
  // worker; offscreen frames wait for the worker, so each shows the same on every run.
  graft::MapBuilder::readOnWorker = true;
  if (options.demo != graft::app::Demo::None) {
    graft::app::BuildDemoScene(options.demo, options.panel);
  } else {
    // The first picture, before the scene is built: the loading screen alone.
    graft::BuildLoadingScreen();
    Display::PresentNow();
    stats.Presented();
    graft::BuildGameScene();
    if (plan->start != graft::SessionPlan::Start::None)
      engine::GameObject::Create("SessionDriver")->AddComponent<graft::SessionDriver>()->plan = *plan;
    if (options.worldEventTestRules) graft::app::StartWorldEventTestAfterHomelandPick(*options.worldEventTestRules);
    if (!options.script.empty()) {
      runner = StartScript(std::move(script), options.sessionId);
      // A script's shot is written at once: its frame need not stay after it.
      runner->captureFrames = [](bool on) {
        Display::CaptureFrames(on);
        if (!on) Display::ReleaseCapturedFrame();
      };
      runner->saveScreenshot = [](const std::string& path, std::string& why) {
        Display::ScreenshotInfo shot;
        if (!Display::SaveScreenshot(path, why, &shot)) return false;
        std::printf("screenshot: %s %dx%d, %d distinct colours\n", path.c_str(), shot.width, shot.height,
                    shot.distinctColors);
        return true;
      };
    }
  }
  long long frames = options.frames.value_or(-1);
  // As headless: the statistics' clock reads and samples only when asked for, and the
  // frame times only where the bench prints them, so a long session keeps neither.
  const bool timed = options.stats;
  const bool bench = options.demo == graft::app::Demo::Bench;
  std::vector<double> frameMillis;
  auto last = std::chrono::steady_clock::now();
  // Without a frame count the run may end at any frame: keep every frame then.
  if (!options.screenshot.empty() && frames < 0) Display::CaptureFrames(true);
  for (long long i = 0; (frames < 0 || i < frames) && !Display::quitRequested() && !graft::Application::IsQuitRequested() &&
                       !(runner && runner->Finished());
       ++i) {
    Display::PumpEvents();
    if (options.offscreen) engine::TaskScheduler::WaitForWorker();
    if (!options.screenshot.empty() && i == frames - 1) Display::CaptureFrames(true);
    auto now = timed ? stats.Begin() : std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    engine::FrameLoop::RunFrame(options.offscreen ? kFixedFrame : real);
    if (timed) stats.End(now);
    if (bench)
      frameMillis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - now).count());
  }
  engine::Scene::SendApplicationQuit();
  int rc = ScriptStatus(runner);
  if (!options.screenshot.empty()) {
    Display::ScreenshotInfo shot;
    if (Display::SaveScreenshot(options.screenshot, error, &shot)) {
      std::printf("screenshot: %s %dx%d, %d distinct colours\n", options.screenshot.c_str(), shot.width, shot.height,
                  shot.distinctColors);
    } else {
      std::fprintf(stderr, "graft: screenshot failed: %s\n", error.c_str());
      rc = 1;
    }
  }
  if (bench) {
    // The first frames upload meshes and textures: leave them out.
    if (frameMillis.size() > 10) frameMillis.erase(frameMillis.begin(), frameMillis.begin() + 10);
    auto& st = engine::Graphics::lastFrame;
    std::printf("bench: %zu frames at %dx%d on %s\n", frameMillis.size(), options.width, options.height,
                Display::rendererInfo().c_str());
    std::printf("bench: median frame %.2f ms (render %.2f ms); %d meshes, %d lines, %d particles, %d overlay quads, "
                "%d draw calls\n",
                Median(frameMillis), Display::renderMillisMedian(), st.meshes, st.lines, st.particles, st.overlayQuads,
                st.drawCalls);
  }
  // The first frames upload meshes and textures: leave them out of the times.
  if (options.stats) std::printf("%s\n", stats.Json(std::min<std::size_t>(10, stats.millis().size() / 2)).c_str());
  engine::Scene::Clear();
  Display::Close();
  return rc;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = graft::app::ParseOptions(argc, argv, error);
  if (!options) {
    return BadValue(error + " (graft --help lists the options)");
  }
  if (options->showHelp) {
    std::fputs(graft::app::Usage().c_str(), stdout);
    return 0;
  }
  if (options->showVersion) {
    std::printf("graft %s\n", GRAFT_VERSION);
    return 0;
  }
  if (!options->dataDir.empty()) engine::Files::SetDataDir(options->dataDir);
  if (options->demo == graft::app::Demo::None) {
    if (const std::string problem = DataFolderProblem(); !problem.empty()) {
      std::fprintf(stderr, "graft: %s\n", problem.c_str());
      return 1;
    }
    graft::DataManagerService::RemoveLeftoverTemporaries();
  }
  // Before anything draws: the world build and its reset draw start populations and
  // election periods before a session seeds the generator. From the system, so that two
  // launches do not build one world; from --session-id when given, so that the run repeats.
  const std::string seedId = options->makeSave.empty() ? options->sessionId : graft::app::kScenarioSessionId;
  engine::Random::InitState(seedId.empty() ? engine::Random::SystemSeed()
                                           : static_cast<std::uint32_t>(graft::GameStateService::GenerateSeed(seedId)));
  if (options->headless) return RunHeadless(*options);
#if GRAFT_HAS_PLATFORM
  return RunDisplay(*options);
#else
  std::fprintf(stderr, "graft: this build has no display backends; run with --headless\n");
  return 1;
#endif
}
