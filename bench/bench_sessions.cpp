// Session figures, headless, on a game 20 game-years in (played to 1980 at the fastest
// speed by the session driver, with a full player log): the snapshot plus save, the load
// plus set-up, and one simulated calendar month. The *FullWorld variants add a world-sized
// set of country, leader, assassin and police records to the saved state, so the file has
// the size a finished world gives it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/DataManagerService.h"
#include "core/GameEngine.h"
#include "session/GameScene.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "session/SessionDriver.h"
#include "core/WorldTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"

namespace {
namespace fs = std::filesystem;
using namespace graft;

constexpr double kFrame = 1.0 / 60.0;

class Session {
 public:
  static constexpr const char* kSessionId = "19800101000000000_be9c40";
  Session() {
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    // Seeded as the runner seeds a run with a session id, so every run plays the same world.
    engine::Random::InitState(static_cast<std::uint32_t>(GameStateService::GenerateSeed(kSessionId)));
    dir_ = fs::temp_directory_path() / ("graft-bench-sessions-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    // As the headless runner plays: no pointer, so no frame casts a ray for one.
    engine::Input::SetDevices(engine::Input::touchscreenPresent(), false, engine::Input::keyboardPresent(),
                              engine::Input::isMobilePlatform());
    BuildGameScene();
    SessionPlan plan;
    plan.start = SessionPlan::Start::NewGame;
    plan.sessionId = kSessionId;
    plan.speed = "Fastestest";
    auto* driver = engine::GameObject::Create("SessionDriver")->AddComponent<SessionDriver>();
    driver->plan = plan;
    while (TimeService::GetCurrentYear() < 1980) engine::FrameLoop::RunFrame(kFrame);
    FillPlayerRecord();
  }
  ~Session() {
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    fs::remove_all(dir_);
  }
  GameState& State() { return *GameEngine::Instance()->CurrentGameState; }

  // The records a finished world puts into the saved game.
  void AddWorldRecords(GameState& state) const {
    for (int i = 0; i < 60; ++i) {
      auto country = std::make_shared<CountryData>();
      country->formatName = "COUNTRY_" + std::to_string(i);
      country->name = "Country " + std::to_string(i);
      country->description = "A country of the benchmark world with a description of a sentence or two.";
      country->militaryLevel = country->developmentLevel = country->economyLevel = 1 + i % 5;
      country->neighbours = {"COUNTRY_" + std::to_string((i + 1) % 60), "COUNTRY_" + std::to_string((i + 59) % 60)};
      country->statuses = {CountryStatuses::HAS_MINERALS};
      country->prisoners.resize(2);
      state.countryDataList.push_back(country);
      auto leader = std::make_shared<WorldLeaderData>();
      leader->countryFormatName = country->formatName;
      leader->firstname = "First" + std::to_string(i);
      leader->lastname = "Last" + std::to_string(i);
      leader->state = i % 3 ? PoliticalState::DEMOCRATIC : PoliticalState::CORRUPTED;
      leader->suspectedCountriesHistory = {"COUNTRY_1", "COUNTRY_2"};
      PortraitData& portrait = leader->portraitData.emplace();
      portrait.bg = "bg--a";
      portrait.frame = "frame--a";
      portrait.silhouette = "sil--a";
      portrait.hair = "hair--a";
      portrait.facial = "facial--a";
      portrait.brows = "brows--a";
      portrait.nose = "nose--a";
      portrait.mouth = "mouth--a";
      portrait.eyes = "eyes--a";
      portrait.eyes_closed = "eyes_closed--a";
      portrait.accessories = {{"hat", "hat--a"}};
      portrait.appliedMoodKey = "Neutral";
      portrait.appliedStateKey = "DEMOCRATIC|holy:False";
      state.worldLeaderList[country->formatName] = leader;
    }
    for (int i = 0; i < 5; ++i) state.assassinDataList.push_back(std::make_shared<AssassinData>());
    for (int i = 0; i < 10; ++i) state.worldPoliceDataList.push_back(std::make_shared<PoliceData>());
  }

 private:
  void FillPlayerRecord() {
    auto* data = PlayerService::GetPlayerData();
    // The month benchmark plays on for centuries: keep the player clear of old age.
    data->startAge = -100000;
    for (int i = 0; i < GameConfig::maxLogSize; ++i) {
      std::shared_ptr<LogEntry> entry;
      switch (i % 3) {
        case 0: entry = std::make_shared<BribeLogEntry>("COUNTRY_" + std::to_string(i % 60), "Some Leader", i % 2); break;
        case 1: entry = std::make_shared<AssassinationLogEntry>("COUNTRY_" + std::to_string(i % 60), "Other", true); break;
        default: entry = std::make_shared<CorruptionLogEntry>("COUNTRY_" + std::to_string(i % 60)); break;
      }
      PlayerLogService::LogEvent(entry);
    }
    for (int s = 0; s <= static_cast<int>(StatNames::UpgradesBought); ++s)
      PlayerLogService::AddOrModifyStat(static_cast<StatNames>(s), 1000 + s);
    for (int i = 0; i < PlayerHistoryData::MaxRecentNotifications; ++i)
      data->history.AddRecentNotification(std::make_shared<Notification>(
          "Title " + std::to_string(i), "A message body of about the length the game's news items have.",
          Notification::DisplayMode::News));
    for (int c = 0; c <= static_cast<int>(CostCategories::OTHER); ++c)
      data->AddPayment(static_cast<CostCategories>(c), 5000);
  }
  fs::path dir_;
};

void Run(engine::Task<void> task) {
  engine::TaskScheduler::RunUntilDone(task);
  task.Result();
}

void BM_SnapshotAndSave(benchmark::State& state) {
  Session session;
  for (auto _ : state) GameEngineService::SaveGame();
  state.counters["bytes"] = static_cast<double>(engine::ToJsonText(session.State()).size());
}
BENCHMARK(BM_SnapshotAndSave)->Unit(benchmark::kMillisecond);

void BM_SaveFullWorld(benchmark::State& state) {
  Session session;
  GameStateService::SnapState(session.State());
  session.AddWorldRecords(session.State());
  for (auto _ : state) DataManagerService::SaveGameState(session.State());
  state.counters["bytes"] = static_cast<double>(engine::ToJsonText(session.State()).size());
}
BENCHMARK(BM_SaveFullWorld)->Unit(benchmark::kMillisecond);

void LoadAndSetup(benchmark::State& state, bool fullWorld) {
  Session session;
  GameStateService::SnapState(session.State());
  if (fullWorld) session.AddWorldRecords(session.State());
  DataManagerService::SaveGameState(session.State());
  const auto path = DataManagerService::ListSaveFiles().front().path;
  for (auto _ : state) {
    auto loaded = DataManagerService::Load(path);
    Run(GameEngineService::LoadGameState(loaded));
    // The frame that follows a load in the game, untimed: the objects the load replaced
    // are destroyed at its end, so every iteration measures one load, not a growing pile.
    state.PauseTiming();
    engine::FrameLoop::RunFrame(kFrame);
    state.ResumeTiming();
  }
}
void BM_LoadAndSetup(benchmark::State& state) { LoadAndSetup(state, false); }
void BM_LoadAndSetupFullWorld(benchmark::State& state) { LoadAndSetup(state, true); }
BENCHMARK(BM_LoadAndSetup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSetupFullWorld)->Unit(benchmark::kMillisecond);

// One calendar month of headless frames at the fastest speed (the world as it stands).
// A passive player's run ends some decades in (the world police find the HQ), and the
// calendar then stands still in the menu: the run is played again from the start, untimed,
// and the month retried. The frames spent noticing it (at most kStoodStill) stay timed.
void BM_SimulatedMonth(benchmark::State& state) {
  constexpr int kStoodStill = 3000;  // about twenty months' worth of frames
  auto session = std::make_unique<Session>();
  long long frames = 0;
  int restarts = 0;
  for (auto _ : state) {
    for (;;) {
      const int month = TimeService::GetCurrentMonth();
      int guard = 0;
      while (TimeService::GetCurrentMonth() == month && guard < kStoodStill) {
        engine::FrameLoop::RunFrame(kFrame);
        ++guard;
      }
      if (guard < kStoodStill) {
        frames += guard;
        break;
      }
      state.PauseTiming();
      if (++restarts > 3) {
        const std::string why = "the calendar stopped: " + SessionDriver::SummaryJson();
        state.SkipWithError(why.c_str());
        state.ResumeTiming();
        return;
      }
      session.reset();
      session = std::make_unique<Session>();
      state.ResumeTiming();
    }
  }
  state.counters["framesPerMonth"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["restarts"] = restarts;
}
BENCHMARK(BM_SimulatedMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
