/*
 * Drives the main menu by polling: each Update derives the buttons and the loading word from the
 * engine's state and the existence of a save, and the first finished load starts a one-time
 * fade-in. Start wires the clicks, and a new game may pass through a confirmation and a mode
 * choice before it begins. SetActive opens and closes the menu and reports both to GUIService.
 * BuildMainMenu creates the hierarchy inactive and fills the component's handles, which the other
 * methods skip when empty in nearly all places.
 */
#include "screens/MainMenu.h"

#include <algorithm>

#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/ColorService.h"
#include "screens/ScreenKit.h"
#include "screens/UiRandom.h"
#include "screens/Widgets.h"

namespace graft {
namespace ui = engine::ui;
using engine::GameObject;

namespace {
bool ActiveSelf(const engine::Handle<GameObject>& o) { return o && o->activeSelf(); }
void SetActiveIf(const engine::Handle<GameObject>& o, bool on) {
  if (auto* go = o.get()) go->SetActive(on);
}
void Interactable(const engine::Handle<ui::Button>& b, bool on) {
  if (auto* button = b.get()) button->SetInteractable(on);
}
// Needs both the engine's running flag and a playable state. It decides whether New Game asks for
// confirmation and whether Resume is offered without a save.
bool PlayableGameRuns(const GameEngine* e) {
  return e && e->GameIsRunning && GameStateService::IsPlayable(e->CurrentGameState.get());
}
}  // namespace

// Awake styles exactly the buttons listed here, so a new button must be added and the array size
// raised with it; too small a size does not compile, too large a one leaves null entries.
std::array<ui::Button*, 11> MainMenu::Buttons() const {
  return {newGameButton.get(), resumeButton.get(),  loadButton.get(),    quitButton.get(),
          settingsButton.get(), creditsButton.get(), highscoreButton.get(), yesSureButton.get(),
          noSureButton.get(),  normalButton.get(),  hardButton.get()};
}

void MainMenu::Awake() {
  MakeVersionLabel();
  for (ui::Button* b : Buttons()) ColorService::ColorTextOnlyButton(b);
}

void MainMenu::MakeVersionLabel() {
  GameObject* logo = nullptr;
  // A depth-first search in which each child is tested before its own children. It is a
  // std::function because the lambda has to call itself by name.
  std::function<GameObject*(GameObject*)> find = [&](GameObject* o) -> GameObject* {
    for (GameObject* c : o->children()) {
      if (c->name() == "Logo" && c->GetComponent<ui::RectTransform>()) return c;
      if (GameObject* d = find(c)) return d;
    }
    return nullptr;
  };
  logo = find(gameObject());
  // An existing label ends the call, so running this again cannot add a second one.
  if (!logo || logo->FindChild(VersionTextObjectName)) return;
  // Looked up before the version text is created, so the search cannot return the new label
  // itself; its font is borrowed at the end.
  ui::Text* firstText = gameObject()->GetComponentInChildren<ui::Text>(true);
  auto* text = ui::CreateText(logo, VersionTextObjectName, std::string("v") + GRAFT_VERSION, 26,
                              ColorService::BrightFontColor);
  text->gameObject()->AddComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
  // Anchored to the logo's bottom right corner with the pivot at its own top right, so the text
  // hangs just below the logo, in the room that BuildMainMenu reserves as VersionSpace. Ignoring
  // layout keeps a layout group from moving it.
  text->rectTransform()->Set({1, 0}, {1, 0}, {1, 1}, {-8, -2}, {180, 30});
  text->SetAlignment(ui::TextAnchor::UpperRight);
  text->SetBold(true);
  text->SetRaycastTarget(false);
  if (firstText && firstText->font()) text->SetFont(firstText->font());
}

void MainMenu::Start() {
  auto bind = [](const engine::Handle<ui::Button>& b, std::function<void()> fn) {
    // A handle without a button is skipped, so a menu with fewer buttons still starts.
    if (auto* button = b.get()) button->onClick.AddListener(std::move(fn));
  };
  bind(newGameButton, [this] { OnNewGameClicked(); });
  bind(yesSureButton, [this] { OnConfirmedNewGame(); });
  bind(noSureButton, [this] { HideNewGameDialogs(); });
  bind(normalButton, [this] { StartNormalGame(); });
  bind(hardButton, [this] { StartHardGame(); });
  bind(resumeButton, [] { engine::Forget(GameEngineService::ResumeGame()); });
  bind(loadButton, [] { GameEngineService::ShowLoadGamePicker(); });
  bind(creditsButton, [] { GameEngineService::ShowCredits(); });
  bind(highscoreButton, [] { GameEngineService::ShowHighscore(); });
  bind(quitButton, [] { engine::Forget(GameEngineService::QuitGame()); });
  bind(settingsButton, [] { GameEngineService::ShowSettings(); });
  HideNewGameDialogs();
  if (auto* word = loadingText.get()) word->SetVisible(false);
  // Invisible and closed to input until StartFade has run. This precedes UpdateMenuStates because
  // that call may already start the fade.
  if (auto* group = menuCanvasGroup.get()) {
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
  }
  UpdateMenuStates();
}

void MainMenu::Update() { UpdateMenuStates(); }

void MainMenu::UpdateMenuStates() {
  GameEngine* e = GameEngineService::Engine();
  const bool S = GameEngineService::IsGameSetup();
  const bool L = e && e->IsLoading;
  const bool Q = e && e->IsQuitting();
  const bool E = DataManagerService::SaveGameExists();  // cached: the disk is read once
  const bool P = PlayableGameRuns(e);

  // A latch: once a set-up game has stopped loading, the flag stays set and the button rules below
  // apply during later loads too. The fade has its own flag because ShowBuildFailure may have
  // played it already.
  if (!initialLoadCompleted && !L && S) {
    initialLoadCompleted = true;
    if (!hasPlayedInitialFade) {
      hasPlayedInitialFade = true;
      StartFade();
    }
  }
  // A world that could not be built leaves nothing to play: the menu still shows, says
  // why, and offers only what works without a world.
  if (!initialLoadCompleted && e && !S && !L && !e->WorldBuildFailure.empty()) {
    ShowBuildFailure(e->WorldBuildFailure);
    // Leaving here keeps the button rules and the loading word from overwriting what
    // ShowBuildFailure has set.
    return;
  }
  if (initialLoadCompleted) {
    // Loading or quitting locks all these buttons. Settings is the one that does not also need a
    // finished game setup.
    const bool F = !L && !Q;
    for (auto* b : {&newGameButton, &quitButton, &highscoreButton, &creditsButton, &resumeButton})
      Interactable(*b, S && F);
    Interactable(settingsButton, F);
    // Visibility and interactability are separate: with a playable game running but no save,
    // Resume is shown and Load Game is visible but disabled.
    if (auto* resume = resumeButton.get()) resume->gameObject()->SetActive(E || P);
    Interactable(loadButton, S && E && F);
  }
  // Quitting counts as loading as well as saving, so the word shows at once and with the saving
  // text.
  UpdateLoadingText(L || Q, Q);
}

void MainMenu::ShowBuildFailure(const std::string& why) {
  // UpdateMenuStates calls this on every frame while the failure lasts; the flag limits the work
  // to the first call.
  if (failureShown_) return;
  failureShown_ = true;
  for (auto* b : {&newGameButton, &resumeButton, &loadButton, &highscoreButton}) Interactable(*b, false);
  for (auto* b : {&quitButton, &settingsButton, &creditsButton}) Interactable(*b, true);
  if (auto* t = failureText.get()) {
    t->SetText("The world could not be built: " + why);
    t->gameObject()->SetActive(true);
  }
  // The menu group starts invisible, so without this fade the failure text could not be seen or
  // Quit clicked.
  if (!hasPlayedInitialFade) {
    hasPlayedInitialFade = true;
    StartFade();
  }
}

// Debounces the loading word. The timer runs only while the wanted state differs from the shown
// one, and the change is made once the matching delay has passed. With a showDelay of 0.5, a load
// lasting 0.3 seconds never shows the word. Saving skips the delay.
void MainMenu::UpdateLoadingText(bool loading, bool saving) {
  LoadingText* word = loadingText.get();
  if (!word) return;
  auto setWord = [word](const std::string& text) {
    if (auto* t = word->loadingText.get()) t->SetText(text);
  };
  if (saving) {
    loadingStateTimer = 0;
    isLoadingVisualActive = true;
    setWord(SavingText);
    word->SetVisible(true);
    return;
  }
  // Wanted and shown states agree again, so the time gathered so far is dropped; only an unbroken
  // difference counts towards the delay.
  if (loading == isLoadingVisualActive) {
    loadingStateTimer = 0;
    return;
  }
  // Unscaled time lets the delay pass even when the game's time scale is zero.
  loadingStateTimer += static_cast<float>(engine::Time::unscaledDeltaTime());
  if (loadingStateTimer < (loading ? showDelay : hideDelay)) return;
  isLoadingVisualActive = loading;
  // The word is picked once, at the moment of showing, so it does not change from frame to frame
  // during a load.
  if (loading) setWord(loadingWords[static_cast<std::size_t>(UiRandom::Range(0, int(loadingWords.size())))]);
  word->SetVisible(loading);
  loadingStateTimer = 0;
}

// Resets timer, flag and visibility together; if the flag alone stayed set, the next opening would
// believe that the word was still on screen.
void MainMenu::ResetLoadingText() {
  loadingStateTimer = 0;
  isLoadingVisualActive = false;
  if (auto* word = loadingText.get()) word->SetVisible(false);
}

void MainMenu::StartFade() {
  auto* group = menuCanvasGroup.get();
  if (!group) return;
  // Two fades at once would both write the alpha, so an earlier one is stopped first.
  StopRoutine(fadeRoutine_);
  group->SetAlpha(0);
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  fadeRoutine_ = StartRoutine([](MainMenu* self) -> engine::Routine {
    float elapsed = 0;
    while (elapsed < self->firstFadeDuration) {
      // Alpha is the share of the duration that has passed: 0.5 of 2 seconds gives 0.25. A
      // duration of zero skips the loop, so there is no division by zero. The handle is read anew
      // on each pass because the group may go away between frames.
      if (auto* g = self->menuCanvasGroup.get()) g->SetAlpha(std::min(1.0f, elapsed / self->firstFadeDuration));
      co_await engine::wait::NextFrame{};
      elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    }
    // The loop ends without having written 1, so full alpha is set here, and only now does the
    // menu accept input.
    if (auto* g = self->menuCanvasGroup.get()) {
      g->SetAlpha(1);
      g->SetInteractable(true);
      g->SetBlocksRaycasts(true);
    }
  }(this));
}

void MainMenu::SetActive(bool active) {
  if (active) {
    // Closing the menu does not release the camera here; that is left to the code that takes over.
    if (auto* e = GameEngineService::Engine()) e->FreezeCamera();
    HideNewGameDialogs();
    // The same test that UpdateMenuStates uses for showing Resume, applied now so the button's
    // look is right before the next poll.
    if (DataManagerService::SaveGameExists() || PlayableGameRuns(GameEngineService::Engine()))
      EnableResumeButton();
    else
      DisableResumeButton();
    gameObject()->SetActive(true);
    GUIService::OverscanFullscreenRect(gameObject());
    // The name must match the one passed to ModalClosed below, so that opening and closing refer
    // to the same modal.
    GUIService::ModalOpened("MainMenu");
  } else {
    // Update will not run on an inactive menu, so the loading word has to be put away before
    // closing.
    ResetLoadingText();
    gameObject()->SetActive(false);
    GUIService::ModalClosed("MainMenu");
  }
}

bool MainMenu::IsActive() const { return gameObject()->activeSelf(); }

void MainMenu::EnableResumeButton() {
  auto* b = resumeButton.get();
  if (!b) return;
  b->SetInteractable(true);
  if (auto* t = b->gameObject()->GetComponentInChildren<ui::Text>(true)) {
    // Only the alpha changes here and in DisableResumeButton, so the text keeps the colour it was
    // given; 1 is the enabled look and 0.3 the dimmed one.
    auto c = t->color();
    t->SetColor({c.r, c.g, c.b, 1});
  }
}

void MainMenu::DisableResumeButton() {
  auto* b = resumeButton.get();
  if (!b) return;
  b->SetInteractable(false);
  if (auto* t = b->gameObject()->GetComponentInChildren<ui::Text>(true)) {
    auto c = t->color();
    t->SetColor({c.r, c.g, c.b, 0.3f});
  }
}

// Reads the active flags of both dialogs, so it must be called after they have been switched; New
// Game is visible only when neither is open.
void MainMenu::RefreshNewGameButton() {
  if (auto* b = newGameButton.get())
    b->gameObject()->SetActive(!ActiveSelf(areYouSureHolder) && !ActiveSelf(difficultyHolder));
}

void MainMenu::ShowAreYouSure() {
  SetActiveIf(areYouSureHolder, true);
  SetActiveIf(difficultyHolder, false);
  RefreshNewGameButton();
}

void MainMenu::HideNewGameDialogs() {
  SetActiveIf(areYouSureHolder, false);
  SetActiveIf(difficultyHolder, false);
  RefreshNewGameButton();
}

void MainMenu::OnNewGameClicked() {
  // Only a running playable game asks for confirmation; a save on disk alone does not.
  if (PlayableGameRuns(GameEngineService::Engine()))
    ShowAreYouSure();
  else
    OnConfirmedNewGame();
}

void MainMenu::OnConfirmedNewGame() {
  SetActiveIf(areYouSureHolder, false);
  auto* player = PlayerService::GetPlayer();
  // With NG+ unlocked the game is not started yet: the mode dialog opens and its two buttons do
  // that. A missing player or missing preferences counts as not unlocked and leads straight to a
  // normal game.
  if (player && player->preferences && player->preferences->HasUnlockedNGPlus()) {
    SetActiveIf(difficultyHolder, true);
    RefreshNewGameButton();
    return;
  }
  HideNewGameDialogs();
  engine::Forget(GameEngineService::StartNewGame(GameMode::Normal));
}

void MainMenu::StartNormalGame() {
  HideNewGameDialogs();
  engine::Forget(GameEngineService::StartNewGame(GameMode::Normal));
}

void MainMenu::StartHardGame() {
  HideNewGameDialogs();
  engine::Forget(GameEngineService::StartNewGame(GameMode::NGPlus));
}

// --- the scene ----------------------------------------------------------------------------

GameObject* BuildMainMenu(GameObject* gui) {
  engine::Scene::BuildBatch batch;  // the menu's Awake sees the whole hierarchy and its fields
  auto* rootRect = ui::CreateRect(gui, "MainMenu");
  GameObject* root = rootRect->gameObject();
  // The root stays inactive until MainMenu::SetActive(true) opens it, so nothing is shown while it
  // is being built.
  root->SetActive(false);
  rootRect->Stretch(-2);
  auto* backdrop = ui::CreateImage(root, "Backdrop", {0.06f, 0.04f, 0.05f, 0.92f});
  backdrop->rectTransform()->Stretch(0);
  // On the root, the group's alpha and input flags cover the backdrop, the buttons and the dialogs
  // together.
  auto* group = root->AddComponent<ui::CanvasGroup>();

  auto* holder = ui::CreateRect(root, "Holder");
  auto* fit = holder->gameObject()->AddComponent<kit::FitInParent>();
  fit->maxSize = {760, 1060};
  fit->margin = {24, 24};
  kit::Column(holder->gameObject(), 14, {0, 0, 10, 10})->SetChildAlignment(ui::TextAnchor::MiddleCenter);

  auto* logo = ui::CreateRect(holder->gameObject(), "Logo");
  kit::Fix(logo->gameObject(), 150);
  auto* title = kit::Label(logo->gameObject(), "Title", "GRAFT", 110, ui::TextAnchor::MiddleCenter);
  title->SetBold(true);
  title->SetColor(ColorService::CorruptedColor);
  title->rectTransform()->Stretch(0);
  title->SetBestFit(true, 40, 110);

  kit::Fix(ui::CreateRect(holder->gameObject(), "VersionSpace")->gameObject(), 24);  // the version hangs below the logo
  auto* buttons = ui::CreateRect(holder->gameObject(), "Buttons");
  kit::Column(buttons->gameObject(), 10);
  auto* buttonsFit = buttons->gameObject()->AddComponent<ui::ContentSizeFitter>();
  buttonsFit->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);

  auto* menu = root->AddComponent<MainMenu>();
  auto add = [&](GameObject* parent, const char* name, const char* label) {
    return engine::Handle<ui::Button>(kit::TextOnlyButton(parent, name, label, 76));
  };
  menu->newGameButton = add(buttons->gameObject(), "NewGameButton", "New Game");
  menu->resumeButton = add(buttons->gameObject(), "ResumeButton", "Resume");
  menu->loadButton = add(buttons->gameObject(), "LoadButton", "Load Game");
  menu->settingsButton = add(buttons->gameObject(), "SettingsButton", "Settings");
  menu->highscoreButton = add(buttons->gameObject(), "HighscoreButton", "High Scores");
  menu->creditsButton = add(buttons->gameObject(), "CreditsButton", "Credits");
  menu->quitButton = add(buttons->gameObject(), "QuitButton", "Quit");

  // Builds a hidden dialog with a question and a row for its buttons. It returns the row, because
  // that is where the buttons go; the callers reach the dialog itself through parent().
  auto panel = [&](const char* name, const char* question) {
    auto* p = kit::Panel(holder->gameObject(), name, kit::PanelColor);
    kit::Column(p->gameObject(), 12, {24, 24, 20, 20});
    auto* fitter = p->gameObject()->AddComponent<ui::ContentSizeFitter>();
    fitter->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
    auto* q = kit::Label(p->gameObject(), "Question", question, 30, ui::TextAnchor::MiddleCenter);
    kit::Fix(q->gameObject(), 90);
    auto* row = ui::CreateRect(p->gameObject(), "Buttons");
    // Forced expansion makes the two answer buttons share the full width of the row.
    kit::Row(row->gameObject(), 16)->SetChildForceExpandWidth(true);
    kit::Fix(row->gameObject(), 76);
    p->gameObject()->SetActive(false);
    return row->gameObject();
  };
  GameObject* sure = panel("AreYouSureHolder", "A game is running. Start a new one?");
  menu->areYouSureHolder = sure->parent();
  menu->yesSureButton = add(sure, "YesSure", "Yes");
  menu->noSureButton = add(sure, "NoSure", "No");
  GameObject* mode = panel("DifficultyHolder", "Choose the game mode");
  menu->difficultyHolder = mode->parent();
  menu->normalButton = add(mode, "NormalButton", "Normal");
  menu->hardButton = add(mode, "HardButton", "NG+");

  auto* failure = kit::Label(holder->gameObject(), "FailureText", "", 24, ui::TextAnchor::MiddleCenter);
  failure->SetColor(ColorService::CashMinusColor);
  kit::Fix(failure->gameObject(), 70);
  // Hidden and empty until ShowBuildFailure supplies the reason and switches it on.
  failure->gameObject()->SetActive(false);
  menu->failureText = failure;

  auto* wordHolder = ui::CreateRect(holder->gameObject(), "LoadingText");
  kit::Fix(wordHolder->gameObject(), 60);
  auto* word = wordHolder->gameObject()->AddComponent<ui::MeshText>();
  word->SetFontSize(40);
  word->SetBold(true);
  word->SetAlignment(ui::TextAnchor::MiddleCenter);
  word->SetRaycastTarget(false);
  word->SetColor(ui::colors::White);
  menu->loadingText = wordHolder->gameObject()->AddComponent<LoadingText>();
  menu->menuCanvasGroup = group;
  return root;
}

}  // namespace graft
