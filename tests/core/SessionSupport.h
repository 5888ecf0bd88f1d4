#pragma once
// Helpers for the tests of saving and sessions: playable states, save files with chosen
// stamps, and whole frames run until something holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "CoreFixture.h"
#include "core/DataManagerService.h"
#include "core/GameEngine.h"
#include "core/records/GameState.h"
#include "session/SessionDriver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"

namespace graft::testing {

inline constexpr const char* kSessionA = "20240101120000000_aaaaaa";
inline constexpr const char* kSessionB = "20240101120000000_bbbbbb";

// A state the resume would take: homeland chosen, WELCOME completed.
inline std::shared_ptr<GameState> PlayableState(const std::string& sessionId, int year = 1961) {
  auto state = std::make_shared<GameState>();
  state->sessionId = sessionId;
  state->year = year;
  state->playerData->completedPhases = {Phases::WELCOME};
  state->playerData->startingCountry = "CUBA";
  state->hqData->homelandFormatName = "CUBA";
  return state;
}

// A playable state as a save holds it: with a country list, the homeland's record in it.
inline std::shared_ptr<GameState> SavedPlayableState(const std::string& sessionId, int year = 1961) {
  auto state = PlayableState(sessionId, year);
  auto homeland = std::make_shared<CountryData>();
  homeland->formatName = state->hqData->homelandFormatName;
  homeland->militaryLevel = homeland->developmentLevel = homeland->economyLevel = 1;
  state->countryDataList = {homeland};
  return state;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A save file of `sessionId` stamped `stamp14`, holding `text`.
inline std::filesystem::path WriteSave(const std::string& sessionId, const std::string& stamp14,
                                       const std::string& text) {
  auto path = DataManagerService::SavesFolder() / ("game_" + sessionId + "_" + stamp14 + ".json");
  WriteFile(path, text);
  return path;
}

inline std::vector<std::string> SaveNames() {
  std::vector<std::string> names;
  for (const auto& f : DataManagerService::ListSaveFiles()) names.push_back(f.name);
  return names;
}

// Whole frames (components, routines and tasks) until `done` holds. With `waitForWorker`
// each frame gives the worker thread a moment first.
inline bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 20000, bool waitForWorker = false) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (waitForWorker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::FrameLoop::RunFrame(1.0 / 60.0);
  }
  return done();
}

// A scene with a session driver that plays `plan`.
class SessionFixture : public CoreFixture {
 protected:
  explicit SessionFixture(World world = World::Fixture) : CoreFixture(world) {}
  SessionDriver* Drive(SessionPlan plan) {
    auto* driver = engine::GameObject::Create("SessionDriver")->AddComponent<SessionDriver>();
    driver->plan = std::move(plan);
    return driver;
  }
  // A new game of `sessionId` with CUBA picked (ALPHA on the fixture world), playing.
  void StartNewGame(const std::string& sessionId = kSessionA) {
    SessionPlan plan;
    plan.start = SessionPlan::Start::NewGame;
    plan.sessionId = sessionId;
    plan.homeland = OnBuiltInWorld() ? "CUBA" : "ALPHA";
    driver_ = Drive(plan);
    ASSERT_TRUE(RunFramesUntil([this] { return driver_->phase() != SessionDriver::Phase::WaitingForWorld &&
                                              driver_->phase() != SessionDriver::Phase::Starting; }));
    ASSERT_EQ(driver_->phase(), SessionDriver::Phase::Playing) << driver_->failure();
  }
  GameEngine* Engine() { return GameEngine::Instance(); }
  GameState& State() { return *GameEngine::Instance()->CurrentGameState; }
  SessionDriver* driver_ = nullptr;
};

}  // namespace graft::testing
