#pragma once
// Plays a session without a window, as a passive player would: starts the chosen flow once
// the world is built, picks the homeland when the welcome screen opens, closes every
// message panel and end screen through its own close path once it has shown, answers a
// world event with its primary choice, and quits through the normal quit flow (which
// saves) after the given number of calendar months. The headless runner and the tests
// drive sessions with it, so the calendar never waits for a click that cannot come.
#include <memory>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/Specifications.h"
#include "core/records/GameState.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace graft {

struct SessionPlan {
  enum class Start { None, NewGame, Resume, Load, Scenario };
  Start start = Start::None;
  GameMode mode = GameMode::Normal;          // NewGame
  std::string homeland = "CUBA";             // NewGame: a country format name
  std::optional<std::string> sessionId;      // NewGame: of the game's form
  std::shared_ptr<GameState> loadState;      // Load: a playable state
  std::string loadName;                      // Load: the file it came from, for messages
  std::string scenario;                      // Scenario: a built-in scenario name
  std::optional<std::string> speed;          // a calendar speed name
  std::optional<int> months;                 // quit once this many months have passed
  std::optional<std::string> end;            // "win", "age" or "police": the run's end, once it plays
  bool scripted = false;                     // a script plays the screens: end screens stay up, no quit
};

class SessionDriver : public engine::Component {
 public:
  enum class Phase { WaitingForWorld, Starting, Playing, Quitting, Done, Failed };

  SessionPlan plan;

  Phase phase() const { return phase_; }
  bool Finished() const { return phase_ == Phase::Done || phase_ == Phase::Failed; }
  // Why the run could not go on, and the exit status it asks for: 2 for a value of the
  // plan that the game refuses (a homeland that is not a country), 1 otherwise.
  const std::string& failure() const { return failure_; }
  int failureStatus() const { return failureStatus_; }
  int monthsPlayed() const { return monthsPlayed_; }
  // Ends the quitting phase once the quit flow has asked the application to end: Done, or
  // Failed (status 1) when the flow's last save did not happen. Called every frame; the
  // runner calls it once more after its last frame.
  void Settle();

  // One line of JSON about the session now: date, money, corrupted percentage, countries
  // per state, session id, seed and the number of save files.
  static std::string SummaryJson();
  // The headless player's hands: press OK on every message panel that has shown, once its
  // dismiss lock has passed, and answer a shown world event with its primary choice. Each
  // gives how many it closed.
  static int CloseShownMessagePanels();
  static int AnswerShownWorldEvent();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Begin();
  void Autopilot();
  void KeepSpeed();
  void Fail(std::string why, int status = 1);
  // The run's end that the plan asks for, started once the run plays.
  void EndAsPlanned();
  void OnMonthChange(TimeChangedEvent e);

  Phase phase_ = Phase::WaitingForWorld;
  std::string failure_;
  int failureStatus_ = 0;
  int monthsPlayed_ = 0;
  EventManager::Subscription onMonthChange_;
  std::string homelandName_;  // display name of the resolved homeland
  engine::Task<std::shared_ptr<const GameInitData>> definitions_;
  engine::Task<void> flow_;
  engine::Task<void> closing_;
  engine::Task<void> quit_;
};

}  // namespace graft
