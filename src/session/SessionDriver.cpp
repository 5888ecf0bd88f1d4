#include "session/SessionDriver.h"

#include "core/GameStateService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Application.h"
#include "core/DataManagerService.h"
#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/records/RecordChecks.h"
#include "core/WorldTimer.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "presentation/AudioService.h"
#include "narration/WorldEventModal.h"
#include "presentation/NotificationPanels.h"
#include "screens/EndScreens.h"
#include "screens/GameGUI.h"
#include "screens/WelcomeModal.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// The interface the autopilot presses on, searched again only when panels or homeland picks
// were made: walking the whole interface every frame, or each time anything was added
// anywhere (leaders come and go all month), was most of a headless month.
struct AutopilotTargets {
  std::uint64_t stamp = ~std::uint64_t{0};
  engine::Handle<engine::GameObject> gui;
  engine::Handle<WelcomeModal> welcome;
  std::vector<engine::Handle<NotificationBase>> panels;
  // The end screens and the world event modal by their paths, looked up again only while
  // missing: a path search every frame was a tenth of a long headless run.
  engine::Handle<Win> win;
  engine::Handle<GameOver> gameOver;
  engine::Handle<WorldEventModal> worldEvent;
};
engine::StaticState<AutopilotTargets> g_targets;

AutopilotTargets& Targets() {
  auto& t = *g_targets;
  const std::uint64_t stamp = NotificationBase::Made() + WelcomeModal::Made();
  if (t.stamp == stamp && t.gui) return t;
  t = {};
  t.stamp = stamp;
  auto* gui = engine::Scene::Find("GameGUI");
  if (!gui) return t;
  t.gui = gui;
  t.welcome = gui->GetComponentInChildren<WelcomeModal>(true);
  for (auto* panel : gui->GetComponentsInChildren<NotificationBase>(true)) t.panels.emplace_back(panel);
  return t;
}

// The homeland pick offers the countries of the world; before the world exists, the loaded
// country definitions; before those exist, any name of a format name's form.
std::optional<std::string> HomelandDisplayName(const std::string& formatName) {
  if (!checks::IsFormatName(formatName)) return std::nullopt;
  const auto countries = WorldService::GetCountryDataList();
  if (!countries.empty()) {
    for (const auto& c : countries)
      if (c && c->formatName == formatName) return c->name;
    return std::nullopt;
  }
  if (auto definitions = DataManagerService::CachedGameInitData();
      definitions && !definitions->countrySpecifications.empty()) {
    for (const auto& spec : definitions->countrySpecifications)
      if (spec.formatName == formatName) return spec.name;
    return std::nullopt;
  }
  return DataManagerService::GetCountryDisplayName(formatName, nullptr);
}

template <class T>
T* ComponentAt(engine::Handle<T>& cached, const char* path) {
  if (T* known = cached.get()) return known;
  auto* go = engine::Scene::Find(path);
  cached = go ? go->GetComponent<T>() : nullptr;
  return cached.get();
}
}  // namespace

void SessionDriver::Start() {
  onMonthChange_ = EventManager::StartListening(GameEvents::MonthChange, this, &SessionDriver::OnMonthChange);
}

void SessionDriver::OnMonthChange(TimeChangedEvent) {
  if (phase_ == Phase::Playing) ++monthsPlayed_;
}

void SessionDriver::EndAsPlanned() {
  if (!plan.end) return;
  if (*plan.end == "win") {
    engine::Forget(GameEngineService::WinGame());
  } else if (*plan.end == "age") {
    GameEngineService::GameOverAge();
  } else if (*plan.end == "police") {
    GameEngineService::GameOverWorldPolice();
  }
}

void SessionDriver::Settle() {
  if (phase_ != Phase::Quitting) return;
  if (quit_.IsFaulted()) return Fail("the quit flow failed");
  if (!Application::IsQuitRequested()) return;
  if (GameEngineService::QuitSaveFailed()) return Fail("the final save did not happen; the run is lost");
  phase_ = Phase::Done;
}

void SessionDriver::Fail(std::string why, int status) {
  failure_ = std::move(why);
  failureStatus_ = status;
  phase_ = Phase::Failed;
}

void SessionDriver::Begin() {
  switch (plan.start) {
    case SessionPlan::Start::None:
      phase_ = Phase::Done;
      return;
    case SessionPlan::Start::NewGame: {
      auto name = HomelandDisplayName(plan.homeland);
      if (!name) return Fail("--homeland " + plan.homeland + ": no such country in this world", 2);
      homelandName_ = *name;
      flow_ = GameEngineService::StartNewGame(plan.mode, plan.sessionId);
      break;
    }
    case SessionPlan::Start::Resume:
      flow_ = GameEngineService::ResumeGame();
      break;
    case SessionPlan::Start::Load:
      if (const std::string problem = GameStateService::SavedGameProblem(plan.loadState.get()); !problem.empty())
        return Fail("--load " + plan.loadName + ": not a playable save (" + problem + ")", 2);
      flow_ = GameEngineService::LoadGameState(plan.loadState);
      break;
    case SessionPlan::Start::Scenario:
      flow_ = GameEngineService::LoadScenario(plan.scenario);
      break;
  }
  phase_ = Phase::Starting;
}

void SessionDriver::Autopilot() {
  // The homeland is picked as a player would: its option in the list, then the start button.
  if (auto* welcome = Targets().welcome.get()) {
    if (welcome->IsShown() && welcome->IsListReady()) {
      if (!welcome->Pick(plan.homeland))
        return Fail("--homeland " + plan.homeland + ": not a country a game may start in", 2);
      if (auto* start = welcome->startCorruptingButton.get()) start->Click();
    }
  }
  if (closing_.Valid() && !closing_.IsDone()) return;
  // Under a script the player's own taps close the end screens.
  if (plan.scripted) {
  } else if (auto* win = ComponentAt(g_targets->win, "GameGUI/GameModals/Win"); win && win->IsShown()) {
    closing_ = win->Close();
  } else if (auto* over = ComponentAt(g_targets->gameOver, "GameGUI/GameModals/GameOver");
             over && over->IsShown()) {
    closing_ = over->Close();
  }
  CloseShownMessagePanels();
  AnswerShownWorldEvent();
}

namespace {
// A player's press: OK once the dismiss lock has passed (93 frames at 1/60 s).
bool ReadyToClose(const NotificationBase* panel) {
  return panel && panel->gameObject()->activeInHierarchy() && panel->IsRegisteredAsNotification() &&
         !panel->IsHideLocked();
}
}  // namespace

int SessionDriver::CloseShownMessagePanels() {
  int closed = 0;
  const auto& current = Targets().panels;
  if (std::none_of(current.begin(), current.end(), [](const auto& h) { return ReadyToClose(h.get()); })) return 0;
  // A copy: pressing OK may add components, which refreshes the targets.
  const auto panels = current;
  for (const auto& handle : panels) {
    auto* panel = handle.get();
    if (!ReadyToClose(panel)) continue;
    if (auto* ok = panel->OkButton(); ok && ok->gameObject()->activeInHierarchy())
      ok->Click();
    else
      panel->Hide();
    closed += panel->gameObject()->activeSelf() ? 0 : 1;
  }
  return closed;
}

int SessionDriver::AnswerShownWorldEvent() {
  auto* modal = ComponentAt(g_targets->worldEvent, "GameGUI/GameModals/WorldEventModal");
  if (!modal || !modal->gameObject()->activeInHierarchy() || !modal->activeEvent) return 0;
  modal->OnPrimaryClicked();
  return 1;
}

void SessionDriver::KeepSpeed() {
  if (!plan.speed) return;
  auto* timer = TimeService::GetWorldTimer();
  if (!timer || timer->speedModifier == WorldTimer::SpeedOf(*plan.speed)) return;
  timer->ChangeGameSpeed(*plan.speed);
  auto* engine = GameEngine::Instance();
  if (engine && !engine->IsPaused) engine::Time::SetTimeScale(timer->speedModifier);
}

void SessionDriver::Update() {
  GameEngine* engine = GameEngine::Instance();
  switch (phase_) {
    case Phase::WaitingForWorld:
      if (!engine) return;
      if (!GameEngineService::IsGameSetup()) {
        if (!engine->IsLoading) Fail("the world could not be built");
        return;
      }
      // The homeland (of a new game, or of the save to load) is checked against the country
      // definitions: load them first (a failed load leaves the check to the name's form,
      // and the world build reports the failure).
      if (((plan.start == SessionPlan::Start::NewGame && WorldService::GetCountryDataList().empty()) ||
           plan.start == SessionPlan::Start::Load) &&
          !DataManagerService::CachedGameInitData()) {
        if (!definitions_.Valid()) definitions_ = DataManagerService::LoadGameInitDataAsync();
        if (!definitions_.IsDone()) return;
        if (definitions_.IsFaulted()) {
          try {
            definitions_.Result();
          } catch (const std::exception&) {
          }
        }
      }
      Begin();
      return;
    case Phase::Starting:
      Autopilot();
      if (flow_.IsFaulted()) {
        try {
          flow_.Result();
        } catch (const std::exception& e) {
          return Fail(std::string("the session did not start: ") + e.what());
        }
      }
      if (!engine) return Fail("the engine is gone");
      // A new game plays once the HQ has come to its homeland (half a second after the
      // pick), so that every save of the session is a playable one.
      if (engine->GameIsRunning && !engine->IsLoading) {
        if (!GameStateService::IsPlayable(engine->CurrentGameState.get())) return;
        phase_ = Phase::Playing;
        monthsPlayed_ = 0;
        KeepSpeed();
        EndAsPlanned();
      } else if (flow_.IsDone() && !engine->IsLoading) {
        // A resume without a playable save, or a load the flow refused, leaves the menu up.
        Fail(plan.start == SessionPlan::Start::Resume ? "no playable save to resume"
                                                      : "the session did not start");
      }
      return;
    case Phase::Playing: {
      Autopilot();
      KeepSpeed();
      const bool monthsDone = plan.months && monthsPlayed_ >= *plan.months;
      // A won or lost run ends on the main menu once its end screen has closed.
      auto* gui = GameEngineService::GetGameGUI();
      const bool sessionOver = engine && !engine->GameIsRunning && !engine->IsLoading && gui && gui->IsMenuShown();
      if (monthsDone || (sessionOver && !plan.scripted)) {
        quit_ = GameEngineService::QuitGame();
        phase_ = Phase::Quitting;
      }
      return;
    }
    case Phase::Quitting:
      return Settle();
    case Phase::Done:
    case Phase::Failed:
      return;
  }
}

std::string SessionDriver::SummaryJson() {
  nlohmann::ordered_json out;
  const int year = TimeService::GetCurrentYear(), month = TimeService::GetCurrentMonth(),
            day = TimeService::GetCurrentDay();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  out["date"] = date;
  const PlayerData* player = PlayerService::GetPlayerData();
  out["money"] = player ? player->money : 0;
  out["corruptedPercent"] = WorldService::GetCorruptedCountriesPercent(false);
  nlohmann::ordered_json states = {{"DEMOCRATIC", 0}, {"CORRUPTED", 0}, {"LOST", 0}};
  for (const auto& [formatName, leader] : WorldService::GetWorldLeaderDataList()) {
    if (!leader) continue;
    const std::string key(engine::EnumName(leader->state));
    if (states.contains(key)) states[key] = states[key].get<int>() + 1;
  }
  out["countries"] = states;
  const GameEngine* engine = GameEngine::Instance();
  const GameState* state = engine ? engine->CurrentGameState.get() : nullptr;
  out["sessionId"] = state && state->sessionId ? nlohmann::ordered_json(*state->sessionId) : nullptr;
  out["seed"] = state ? state->seed : 0;
  out["saveFiles"] = DataManagerService::ListSaveFiles().size();
  out["music"] = AudioService::SelectedMusicTheme();
  return out.dump();
}

}  // namespace graft
