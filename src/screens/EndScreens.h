#pragma once
// The victory screen on "GameGUI/GameModals/Win" and the game-over screen on
// "GameGUI/GameModals/GameOver": blocking screens that end a run. Each fades its text in on
// real time (the game stays paused behind it) with the menu button inert until the fade
// ends. The menu button closes the screen once: it stops the run, deletes its saves, resets
// the game and returns to the main menu; a second press while closing does nothing.
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace graft {

class WorldLeader;

class Win : public engine::Component {
 public:
  static constexpr const char* Congratulations =
      "\n\n Congratulations, you have corrupted the entire world. Whilst you have puppets all over the place, you are "
      "still our puppet..";
  static constexpr const char* NGPlusNote =
      "\n\n <b>New Game Plus unlocked!</b> You can now choose a harder difficulty with stronger resistance for global "
      "domination.";
  float middleFadeDuration = 0.8f;
  float middleFadeDelay = 0.15f;

  // Opens and fills the screen, once until it is closed; completes when the portraits
  // stand. The first win ever unlocks the second game mode.
  engine::Task<void> Show();
  engine::Task<void> Close();
  void OnMenuButtonClicked();
  void StartMiddleFadeIn();
  void StopMiddleFadeIn();
  bool IsShown() const { return shown_; }
  bool IsFading() const { return fading_; }
  // The registered leaders, longest in power first; equal months keep registry order.
  static std::vector<WorldLeader*> GetWorldLeadersSortedByMonthsInPower(bool descending);
  engine::Task<void> PopulateTopLeaderPortraits();

  std::string title;            // the header shown
  bool unlockedNGPlus = false;  // this win unlocked the second mode

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<void> PopulateSide(engine::GameObject* container, std::vector<engine::Handle<WorldLeader>> leaders,
                                  engine::GameObject* templ);
  void ClearPortraitContainer(engine::GameObject* container, engine::GameObject* templ);
  engine::Routine FadeRoutine();
  engine::Handle<engine::GameObject> _middle;
  engine::Handle<engine::ui::CanvasGroup> _middleCanvasGroup;
  engine::Handle<engine::ui::Button> _menuButton;
  engine::Handle<engine::ui::Text> _winHeaderText, _titleText, _resultText;
  engine::RoutineId _middleFadeRoutine{};
  engine::ui::ListenerToken menuListener_;
  bool shown_ = false, closing_ = false, fading_ = false;
};

class GameOver : public engine::Component {
 public:
  static constexpr const char* WorldPoliceSentences[] = {
      "The world police found your headquarter, exposing all operations known and ending your regime.",
      "Tactical units breached your command center at dawn. Everything was exposed, us re-packaging old food, The "
      "Vandrel files, my illegal gambling ring, the countries giving us money..",
      "An unredacted intelligence leak completely exposed your high-command network. The 'freedom warriors' have "
      "frozen your assets and seized control.",
      "We got SWATted like no streamer has ever been SWATted, though this time they might have had a real reason. Me "
      "selling used underpants for instance.",
      "The police were extremely tired of your antics and wiped our entire base, naturaly you are the head of this "
      "and I am just an innocent, manipulated old man.",
  };
  float textFadeDuration = 0.8f;
  float textFadeDelay = 0.15f;
  float resultTextFadeOffset = 18;

  void GameOverAge();
  void GameOverWorldPolice();
  void Show();
  engine::Task<void> Close();
  void OnMenuButtonClicked();
  void StartTextFadeIn();
  void StopTextFadeIn();
  void SetResultTextAnimationState(float t);
  bool IsActive() const;
  bool IsShown() const { return shown_; }
  bool IsFading() const { return fading_; }
  static std::string GetWorldPoliceVariantSentence();
  // The alliance sentence and its blank line, or nothing.
  static std::string AllianceParagraph();

  std::string ending;  // "GameOverWorldPolice" or "GameOverAge": which ending is shown

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeRoutine();
  engine::Handle<engine::ui::Button> _menuButton;
  engine::Handle<engine::ui::Text> _resultText;
  engine::Handle<engine::ui::RectTransform> _resultTextRect;
  engine::Handle<engine::ui::CanvasGroup> _textHolderCanvasGroup;
  engine::RoutineId _fadeRoutine{};
  glm::vec2 _resultTextStartPosition{0, 0};
  engine::ui::ListenerToken menuListener_;
  bool shown_ = false, closing_ = false, fading_ = false;
};

}  // namespace graft
