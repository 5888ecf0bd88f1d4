/*
 * Runs the two screens that end a run, from opening through a timed fade to the return to the main
 * menu. Opening sets shown_ and registers a modal; the menu button leads to Close, which sets
 * closing_, stops the fade, awaits EndRun and then clears both flags. Those flags decide whether a
 * press counts and whether portraits are still being added. Code that waits holds engine handles
 * and tests them again afterwards, because objects can be destroyed in the meantime.
 */
#include "screens/EndScreens.h"

#include <algorithm>
#include <memory>

#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Layout.h"
#include "leaders/Portrait.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/GameOverService.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"
#include "screens/GameGUI.h"
#include "screens/UiRandom.h"
#include "world/Country.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
void HideMessagesAndToolbars() {
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->HideAllGameMessages();
    gui->HideTopToolbar();
    gui->HideBottomToolbar();
  }
}

void ShowMainMenu() {
  AudioService::PlayMusicTheme("music_main");
  if (auto* gui = GameEngineService::GetGameGUI()) gui->ToggleGameMenu(true);
}

// A null root, a path that is not found and a missing component all come back as nullptr, so
// callers need a single check.
template <class T>
T* Part(GameObject* root, const char* path) {
  GameObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<T>() : nullptr;
}

// Smoothstep easing, which starts and ends gently: 0.25 gives 0.0625 * 2.5, about 0.16, while 0,
// 0.5 and 1 map to themselves. It expects s within 0 to 1, so both fades clamp first.
float Smooth(float s) { return s * s * (3 - 2 * s); }

// Visibility and input change in one step, so a group hidden at alpha 0 neither takes presses nor
// blocks them. The caller must have checked g.
void SetGroup(ui::CanvasGroup* g, float alpha, bool live) {
  g->SetAlpha(alpha);
  g->SetInteractable(live);
  g->SetBlocksRaycasts(live);
}

// Ends a run from its end screen: the run stops, its saves go, the game resets.
engine::Task<void> EndRun() {
  GameEngineService::SetIsRunning(false);
  // The saves are found by the current session id, which is read while the finished run is still
  // in place, ahead of the reset.
  DataManagerService::DeleteAllGameStates(GameEngineService::GetGameSessionsId());
  co_await GameEngineService::ResetGame();
}
}  // namespace

// --- victory -------------------------------------------------------------------------------

void Win::Awake() {
  // The paths below must match the names given by BuildWinScreen. Without Middle no handle is
  // filled; with it, a missing part logs a warning and leaves its own handle empty, which Show,
  // the fade and the listener code test before use.
  GameObject* middle = gameObject()->FindChild("Middle");
  if (!middle) {
    engine::Log::Warning("Win: Could not find Middle.");
    return;
  }
  _middle = middle;
  if (auto* t = Part<ui::Text>(middle, "WinHeader"))
    _winHeaderText = t;
  else
    engine::Log::Warning("Win: Could not find Middle/WinHeader.");
  if (auto* g = middle->GetComponent<ui::CanvasGroup>())
    _middleCanvasGroup = g;
  else
    engine::Log::Warning("Win: Could not find CanvasGroup on Middle.");
  if (auto* b = Part<ui::Button>(middle, "MenuButton"))
    _menuButton = b;
  else
    engine::Log::Warning("Win: Could not find Middle/MenuButton.");
  if (auto* t = Part<ui::Text>(middle, "SummaryText/YourTitle"))
    _titleText = t;
  else
    engine::Log::Warning("Win: Could not find Middle/SummaryText/YourTitle.");
  if (auto* t = Part<ui::Text>(middle, "SummaryText/ResultText"))
    _resultText = t;
  else
    engine::Log::Warning("Win: Could not find Middle/SummaryText/ResultText.");
  ColorService::ColorTextOnlyButton(_menuButton.get());
}

// The listener captures a raw this, so it must not outlive the component. The token is kept for
// OnDestroy to remove exactly this listener.
void Win::Start() {
  if (auto* b = _menuButton.get()) menuListener_ = b->onClick.AddListener([this] { OnMenuButtonClicked(); });
}

void Win::OnDestroy() {
  if (auto* b = _menuButton.get()) b->onClick.RemoveListener(menuListener_);
}

// The texts are written before the first wait, while the fade still holds the middle group at
// alpha 0. Portraits then arrive one by one, and the task completes after the last of them.
engine::Task<void> Win::Show() {
  if (shown_) co_return;  // a second call while shown would register the screen twice
  shown_ = true;
  closing_ = false;
  engine::Handle<Win> self(this);
  GUIService::ModalOpened("Win");
  gameObject()->SetAsLastSibling();  // over the win sequence's big message
  gameObject()->SetActive(true);
  GUIService::OverscanFullscreenRect(gameObject());
  HideMessagesAndToolbars();
  // Close leaves the button disabled, so a reopened screen has to enable it again.
  if (auto* b = _menuButton.get()) b->SetInteractable(true);
  StartMiddleFadeIn();
  title = DifficultyService::IsNGPlus() ? "WORLD CORRUPTED NG+" : "WORLD CORRUPTED";
  if (auto* t = _winHeaderText.get()) t->SetText(title);
  if (auto* t = _titleText.get()) t->SetText("They call you: <b>" + GameOverService::GetPlayerTitle() + "</b>");
  if (auto* t = _resultText.get()) t->SetText(GameOverService::GetWinStatisticsAsAStory() + Congratulations);
  // Cleared first, so that a win without a player does not keep the result of an earlier one.
  unlockedNGPlus = false;
  if (auto* player = PlayerService::GetPlayer()) unlockedNGPlus = player->UnlockNGPlusIfNeeded();
  // Appends to the text already in the label, so it has to follow the statistics written above.
  if (unlockedNGPlus)
    if (auto* t = _resultText.get()) t->SetText(t->text() + NGPlusNote);
  co_await PopulateTopLeaderPortraits();
  (void)self;
}

// Restarts the fade from zero, stopping a running one first so that two routines never drive the
// same group. Without a CanvasGroup nothing is hidden and no fade starts.
void Win::StartMiddleFadeIn() {
  ui::CanvasGroup* g = _middleCanvasGroup.get();
  if (!g) return;
  StopMiddleFadeIn();
  SetGroup(g, 0, false);
  fading_ = true;
  _middleFadeRoutine = StartRoutine(FadeRoutine());
}

// Leaves the group as it is: stopped halfway, it keeps its current alpha and stays closed to
// input. Also called when no fade is running, with an empty id.
void Win::StopMiddleFadeIn() {
  StopRoutine(_middleFadeRoutine);
  _middleFadeRoutine = {};
  fading_ = false;
}

// Waits out the delay, then sets the alpha once a frame from elapsed / middleFadeDuration. With a
// duration of 0.8, the frame at 0.2 seconds has s = 0.25 and an alpha of about 0.16.
engine::Routine Win::FadeRoutine() {
  if (middleFadeDelay > 0) co_await engine::wait::RealSeconds{middleFadeDelay};
  float elapsed = 0;
  while (true) {
    // Scaled time would hold the fade still while the game is paused behind the screen.
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    ui::CanvasGroup* g = _middleCanvasGroup.get();
    if (!g) co_return;
    // Tested before the division below, so a duration of zero ends the fade at once instead of
    // dividing by zero.
    if (elapsed >= middleFadeDuration) {
      SetGroup(g, 1, true);
      break;
    }
    g->SetAlpha(Smooth(std::clamp(elapsed / middleFadeDuration, 0.0f, 1.0f)));
    co_await engine::wait::NextFrame{};
  }
  fading_ = false;
  // The routine finishes by itself here, so its id is dropped and a later stop does not name a
  // finished routine.
  _middleFadeRoutine = {};
}

std::vector<WorldLeader*> Win::GetWorldLeadersSortedByMonthsInPower(bool descending) {
  std::vector<WorldLeader*> leaders;
  // A piece its country has let go (a reset wipes them all) is destroyed at the frame's end:
  // it is no one to line up.
  for (WorldLeader* l : WorldLeaderService::GetAll()) {
    Country* country = l ? l->GetMyCountry() : nullptr;
    // The comparator below reads data unchecked and relies on this filter.
    if (l && l->data && country && country->GetMyWorldLeader() == l) leaders.push_back(l);
  }
  // With descending set, months 12, 40, 12 come out as 40, 12, 12, the two equal leaders still in
  // their first order. Both comparisons are strict, as std::stable_sort requires.
  std::stable_sort(leaders.begin(), leaders.end(), [descending](WorldLeader* a, WorldLeader* b) {
    return descending ? a->data->monthsInPower > b->data->monthsInPower
                      : a->data->monthsInPower < b->data->monthsInPower;
  });
  return leaders;
}

// Puts the first three leaders on the left and the next three on the right, finishing the left
// side before the right one begins.
engine::Task<void> Win::PopulateTopLeaderPortraits() {
  engine::Handle<Win> self(this);
  std::vector<WorldLeader*> leaders = GetWorldLeadersSortedByMonthsInPower(true);
  if (leaders.size() > 6) leaders.resize(6);
  GameObject* left = gameObject()->Find("Left/Portraits");
  GameObject* right = gameObject()->Find("Right/Portraits");
  if (!left || !right) {
    engine::Log::Error("Portrait containers not found!");
    co_return;
  }
  // The one template lives on the left and serves both columns, which is why the right container
  // is cleared without sparing anything.
  GameObject* templ = left->FindChild("PortraitHolder");
  if (!templ) {
    engine::Log::Error("PortraitHolder template not found on left side!");
    co_return;
  }
  // The last run's holders go even when no one is left to line up.
  ClearPortraitContainer(left, templ);
  ClearPortraitContainer(right, nullptr);
  templ->SetActive(false);
  if (leaders.empty()) co_return;
  // Held as handles from here on: a leader whose run was reset may be gone after any wait.
  std::vector<engine::Handle<WorldLeader>> top(leaders.begin(), leaders.end());
  // Six leaders split 3 and 3, four split 3 and 1, two split 2 and 0. The minimum keeps
  // top.begin() + split inside the vector.
  const auto split = static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, top.size()));
  engine::Handle<GameObject> r(right), t(templ);
  co_await PopulateSide(left, {top.begin(), top.begin() + split}, templ);
  // Filling the left side takes several frames, in which this screen, the right container or the
  // template may have been destroyed.
  if (!self || !r || !t) co_return;
  co_await PopulateSide(right, {top.begin() + split, top.end()}, t.get());
}

// Destroys the children except templ. Passing null spares none.
void Win::ClearPortraitContainer(GameObject* container, GameObject* templ) {
  if (!container) return;
  auto children = container->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (*it != templ) engine::Scene::Destroy(*it);
}

// Handles one leader at a time: await the portrait, copy the template, move the picture in, write
// the labels, then yield a frame. The list is taken by value because it is read again after each
// wait, when the caller's temporary could be gone.
engine::Task<void> Win::PopulateSide(GameObject* containerPtr, std::vector<engine::Handle<WorldLeader>> order,
                                     GameObject* templPtr) {
  if (!templPtr) {
    engine::Log::Error("PortraitHolder template not found!");
    co_return;
  }
  engine::Handle<Win> self(this);
  engine::Handle<GameObject> container(containerPtr), templ(templPtr);
  for (std::size_t i = 0; i < order.size(); ++i) {
    engine::Handle<WorldLeader> handle = order[i];
    // A leader that vanished during an earlier wait is skipped, and the ones after it still get
    // their turn.
    if (!handle) continue;
    std::shared_ptr<Portrait> portrait = co_await handle->GetPortrait();
    // Closed meanwhile (the run reset, its leaders gone): nothing more to line up.
    if (!self || !self->shown_ || self->closing_ || !container || !templ) co_return;
    GameObject* picture = portrait ? portrait->GetPortraitObject() : nullptr;
    // The leader is tested again because handle is dereferenced below and the portrait was
    // awaited. Without a picture no holder is made, so no empty frame appears in the column.
    if (picture && handle) {
      GameObject* holder = ui::Instantiate(templ.get(), container.get());
      holder->SetActive(true);
      picture->SetParent(holder, false);
      const ui::Color bright = ColorService::BrightFontColor;
      if (auto* t = Part<ui::Text>(holder, "CountryTitleHolder/CountryTitle")) {
        Country* c = handle->GetMyCountry();
        t->SetText(c && c->data ? c->data->name : "");
        t->SetColor(bright);
      }
      if (auto* t = Part<ui::Text>(holder, "LeaderNameHolder/LeaderName")) {
        t->SetText(handle->data->lastname + " (Rank <b>" + std::to_string(handle->data->rank) + "</b>)");
        t->SetColor(bright);
      }
      GameObject* titleHolder = holder->FindChild("CountryTitleHolder");
      // Takes the title bar's place among the siblings, which puts the picture beneath both label
      // bars. Title 0, name 1 becomes picture 0, title 1, name 2, and later siblings are drawn on
      // top.
      picture->SetSiblingIndex(titleHolder ? titleHolder->siblingIndex() : 0);
      if (auto* rt = picture->GetComponent<ui::RectTransform>()) {
        // The holder's FitPortraitInHolder shrinks the picture through its size, so the scale goes
        // back to 1; otherwise the two reductions would multiply.
        rt->SetLocalScale({1, 1, 1});
        rt->SetAnchoredPosition({0, 0});
      } else {
        picture->transform().SetLocalPosition({0, 0, 0});
        picture->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
      }
      picture->SetActive(true);
      portrait->HideFrame();
      portrait->HideEyesClosed();
      StartRoutine(portrait->BlinkRoutine());
    }
    co_await engine::NextFrame();
    if (!self || !self->shown_ || self->closing_) co_return;
  }
}

void Win::OnMenuButtonClicked() {
  if (closing_ || !shown_) return;  // the first press closes; a second one is inert
  engine::Forget(Close());
}

// Repeats the button handler's test because Close is public and can be called without a press.
// Setting closing_ also makes a PopulateSide that is still waiting stop at its next check.
engine::Task<void> Win::Close() {
  if (!shown_ || closing_) co_return;
  closing_ = true;
  if (auto* b = _menuButton.get()) b->SetInteractable(false);
  engine::Handle<Win> self(this);
  StopMiddleFadeIn();
  GUIService::ModalClosed("Win");
  co_await EndRun();
  // The component may be destroyed while the reset is awaited, so its members are reached only
  // through the handle. shown_ stays true until now, which turns away a Show made during the
  // reset. The two calls after this block need no component and run either way.
  if (self) {
    self->gameObject()->SetActive(false);
    self->shown_ = false;
    self->closing_ = false;
  }
  // Lifted before the menu theme starts, so the theme is not left ducked.
  AudioService::SetMusicDuckedForFocusedSfx(false);
  ShowMainMenu();
}

// --- game over -----------------------------------------------------------------------------

void GameOver::Awake() {
  if (auto* g = Part<ui::CanvasGroup>(gameObject(), "TextHolder"))
    _textHolderCanvasGroup = g;
  else
    engine::Log::Warning("GameOver: Could not find CanvasGroup on TextHolder.");
  if (auto* b = Part<ui::Button>(gameObject(), "TextHolder/MenuButton")) {
    _menuButton = b;
    ColorService::ColorTextOnlyButton(b);
  } else {
    engine::Log::Warning("GameOver: Could not find MenuButton.");
  }
  if (auto* t = Part<ui::Text>(gameObject(), "TextHolder/Summery/ResultText")) {
    _resultText = t;
    _resultTextRect = t->rectTransform();
    // A first value for the place where the text slide ends. StartTextFadeIn replaces it once the
    // layout is settled.
    _resultTextStartPosition = t->rectTransform()->anchoredPosition();
  } else {
    engine::Log::Warning("GameOver: Could not find TextHolder/Summery/ResultText.");
  }
}

// Same pairing as in Win: the token saved here is what OnDestroy uses to take the raw this out of
// the button.
void GameOver::Start() {
  if (auto* b = _menuButton.get()) menuListener_ = b->onClick.AddListener([this] { OnMenuButtonClicked(); });
}

void GameOver::OnDestroy() {
  if (auto* b = _menuButton.get()) b->onClick.RemoveListener(menuListener_);
}

bool GameOver::IsActive() const { return gameObject()->activeSelf(); }

// The opening step shared by both endings. Called again while the screen is open, it does not
// register the modal a second time but raises and prepares the screen once more.
void GameOver::Show() {
  if (!shown_) {
    shown_ = true;
    GUIService::ModalOpened("GameOver");
  }
  closing_ = false;
  gameObject()->SetAsLastSibling();  // over the game-over sequence's big message
  gameObject()->SetActive(true);
  GUIService::OverscanFullscreenRect(gameObject());
  HideMessagesAndToolbars();
  if (auto* b = _menuButton.get()) b->SetInteractable(true);
}

// The 5 is the number of entries in WorldPoliceSentences, with indexes 0 to 4. Adding or removing
// a sentence means changing it here too.
std::string GameOver::GetWorldPoliceVariantSentence() { return WorldPoliceSentences[UiRandom::Range(0, 5)]; }

// A sentence of nothing but blanks counts as none, so the ending gets no empty paragraph. Any
// other text is returned with its own spacing plus a blank line, and the statistics follow as a
// new paragraph.
std::string GameOver::AllianceParagraph() {
  const std::string s = GameOverService::GetWinningAllianceSentence();
  return s.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : s + "\n\n";
}

// Records the ending before looking for the text, so it is right even when the label is missing;
// in that case no fade starts.
void GameOver::GameOverAge() {
  Show();
  ending = "GameOverAge";
  ui::Text* t = _resultText.get();
  if (!t) {
    engine::Log::Warning("GameOverAge could not set text because ResultText is missing.");
    return;
  }
  Player* player = nullptr;
  // The player is looked up on the scene object HQ. If either is absent the age is given as 0 and
  // the story is still shown.
  if (GameObject* hq = engine::Scene::FindByName("HQ")) player = hq->GetComponent<Player>();
  const int age = player ? player->GetMyAge() : 0;
  t->SetText("The years passed and so did you (at the age of " + GameOverService::FormatSummaryNumber(age) +
             " to be precise). The Grim Reaper always wins.\n\n" + AllianceParagraph() +
             GameOverService::GetEndStatisticsAsAStory());
  StartTextFadeIn();
}

void GameOver::GameOverWorldPolice() {
  Show();
  ending = "GameOverWorldPolice";
  ui::Text* t = _resultText.get();
  if (!t) {
    engine::Log::Warning("GameOverWorldPolice could not set text because ResultText is missing.");
    return;
  }
  t->SetText(GetWorldPoliceVariantSentence() + "\n\n" + AllianceParagraph() +
             GameOverService::GetEndStatisticsAsAStory());
  StartTextFadeIn();
}

void GameOver::StartTextFadeIn() {
  ui::CanvasGroup* g = _textHolderCanvasGroup.get();
  if (!g) return;
  StopTextFadeIn();
  // The text has just changed and the screen was just activated, so the layout is brought up to
  // date before a position is read from it.
  ui::Canvas::ForceUpdateCanvases();
  if (auto* holder = g->gameObject()->GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(holder);
  // Must be read before SetResultTextAnimationState(0) shifts the text, or the slide would end at
  // the shifted place.
  if (auto* rt = _resultTextRect.get()) _resultTextStartPosition = rt->anchoredPosition();
  SetGroup(g, 0, false);
  SetResultTextAnimationState(0);
  fading_ = true;
  _fadeRoutine = StartRoutine(FadeRoutine());
}

void GameOver::StopTextFadeIn() {
  StopRoutine(_fadeRoutine);
  _fadeRoutine = {};
  fading_ = false;
}

// Follows the same course as the fade in Win, with the eased value also driving the colour and
// position of the result text.
engine::Routine GameOver::FadeRoutine() {
  if (textFadeDelay > 0) co_await engine::wait::RealSeconds{textFadeDelay};
  float elapsed = 0;
  while (true) {
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    ui::CanvasGroup* g = _textHolderCanvasGroup.get();
    if (!g) co_return;
    if (elapsed >= textFadeDuration) {
      // Sets the exact end values, since the last eased step normally falls short of 1. The menu
      // button can be pressed from here on.
      SetGroup(g, 1, true);
      SetResultTextAnimationState(1);
      break;
    }
    const float e = Smooth(std::clamp(elapsed / textFadeDuration, 0.0f, 1.0f));
    g->SetAlpha(e);
    SetResultTextAnimationState(e);
    co_await engine::wait::NextFrame{};
  }
  fading_ = false;
  _fadeRoutine = {};
}

// Takes t from 0 (transparent, lowered) to 1 (opaque, at rest). With an offset of 18 the text sits
// 18 units low at 0, 9 at 0.5 and 0 at 1. Each step is computed from the stored rest position, not
// the current one, so the steps do not add up.
void GameOver::SetResultTextAnimationState(float t) {
  if (ui::Text* text = _resultText.get()) {
    ui::Color c = text->color();
    c.a = t;
    text->SetColor(c);
  }
  if (auto* rt = _resultTextRect.get())
    rt->SetAnchoredPosition(_resultTextStartPosition + glm::vec2(0, -1) * resultTextFadeOffset * (1 - t));
}

void GameOver::OnMenuButtonClicked() {
  if (closing_ || !shown_) return;
  engine::Forget(Close());
}

// Differs from Win in its order: the modal stays registered until the reset has finished, and the
// engine is unpaused before the menu opens.
engine::Task<void> GameOver::Close() {
  if (!shown_ || closing_) co_return;
  closing_ = true;
  if (auto* b = _menuButton.get()) b->SetInteractable(false);
  engine::Handle<GameOver> self(this);
  StopTextFadeIn();
  co_await EndRun();
  if (auto* e = GameEngine::Instance()) e->Unpause();
  if (self) {
    self->gameObject()->SetActive(false);
    self->shown_ = false;
    self->closing_ = false;
  }
  GUIService::ModalClosed("GameOver");
  ShowMainMenu();
}

}  // namespace graft
