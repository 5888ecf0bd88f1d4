#pragma once
// The fixture world with a new game, for the country and leader rules: states put on
// countries through their leaders, the calendar driven a number of days or months, and
// the player's messages looked up by key.
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "core/Phases.h"
#include "core/GameEngine.h"
#include "leaders/WorldLeaderStatuses.h"
#include "core/records/Notification.h"
#include "presentation/NotificationService.h"
#include "screens/GameGUI.h"

namespace graft::testing {

// The first seed (from 1) whose first draws satisfy `wanted`.
inline std::uint32_t SeedWhere(const std::function<bool()>& wanted) {
  for (std::uint32_t seed = 1;; ++seed) {
    engine::Random::InitState(seed);
    if (wanted()) return seed;
  }
}

class RulesFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    BuildWorld(Countries());
    NewGame(Seed());
  }
  virtual std::vector<FixtureCountry> Countries() { return EightCountries(); }
  virtual std::uint32_t Seed() { return 7; }

  static void Make(const std::string& f, PoliticalState state) { L(f)->ChangePoliticalState(state); }
  // Every country in that state, then the exits played out.
  static void MakeAll(PoliticalState state) {
    for (Country* c : WorldService::GetCountries())
      if (c->GetMyWorldLeader()) c->GetMyWorldLeader()->ChangePoliticalState(state);
  }
  // Puts the calendar on 1 <month> <year> without raising anything.
  static void SetDate(int month, int year) {
    auto* timer = TimeService::GetWorldTimer();
    timer->month = month;
    timer->year = year;
  }
  // The calendar by whole months of game time; every day crossed is raised once.
  void RunMonths(int months) {
    for (int i = 0; i < months * 36; ++i) TimeService::GetWorldTimer()->Advance(0.25);
  }
  // Until the calendar shows that day of the current month (or of the next, when it is past).
  void RunToDay(int day) {
    for (int i = 0; i < 40 * 36 && TimeService::GetCurrentDay() != day; ++i)
      TimeService::GetWorldTimer()->Advance(0.25);
  }

  static const std::vector<NotificationPtr>& History() {
    return PlayerService::GetPlayerHistoryData()->recentNotifications;
  }
  // The newest stored message with that key; null when none.
  static NotificationPtr Message(const std::string& key) {
    const auto& all = History();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->NotificationGUID == key) return *it;
    return nullptr;
  }
  static NotificationPtr MessageTitled(const std::string& title) {
    const auto& all = History();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->TitleText() == title) return *it;
    return nullptr;
  }
  // The run shows its queued messages: frames with every message that shows closed at
  // once, until `done` (or a few seconds).
  static void CloseMessagesUntil(const std::function<bool()>& done) {
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    GameEngine::Instance()->GameIsRunning = true;
    NotificationService::DisplayNextIfNotBusy();
    for (int i = 0; i < 600 && !done(); ++i) {
      if (NotificationService::DisplayedNotification()) NotificationService::OnNotificationHidden();
      engine::FrameLoop::RunFrame(1.0 / 30);
    }
  }
  static int Count(const std::string& key) {
    int n = 0;
    for (const auto& m : History()) n += m->NotificationGUID == key;
    return n;
  }
};

}  // namespace graft::testing
