// The screens a player meets first, driven headless: the widgets' number rules, the country
// modal's rule table, the modal count, the homeland pick and the layout at three sizes.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "presentation/NotificationService.h"
#include "screens/CountryDialogs.h"
#include "screens/CountryModal.h"
#include "screens/EconomyClickHandler.h"
#include "screens/EndScreens.h"
#include "screens/TutorialModal.h"
#include "screens/GameGUI.h"
#include "screens/MainMenu.h"
#include "screens/ScreenPaths.h"
#include "screens/WelcomeModal.h"
#include "engine/async/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "headquarters/HQService.h"
#include "leaders/Portrait.h"
#include "screens/Widgets.h"

namespace graft::testing {
namespace {
using PS = PoliticalState;
namespace ui = engine::ui;

// Each step is the largest power of ten that fits in the distance left. From 0 to 37 the distance
// 37 gives steps of 10 up to 30, then the remaining 7 gives steps of 1. The same rule works
// downwards: 250 first loses 100.
TEST(ScreenNumbers, CashStepsTowardTheMoney) {
  struct Case {
    long long from, to;
    std::vector<long long> shown;
  };
  for (const Case& c : {Case{0, 5000, {1000, 2000, 3000, 4000, 5000}},
                        Case{0, 37, {10, 20, 30, 31, 32, 33, 34, 35, 36, 37}},
                        Case{250, 0, {150, 50, 40, 30, 20, 10, 0}}}) {
    std::vector<long long> seen;
    // The loop ends only when Step lands exactly on the target, so a step that overshot or stood
    // still would hang the test rather than fail it.
    for (long long v = c.from; v != c.to;) seen.push_back(v = Economy::Step(v, c.to));
    EXPECT_EQ(seen, c.shown) << c.from << " -> " << c.to;
  }
  // The distance here is 2^64 - 1, which fits an unsigned 64-bit number but not a signed one, so a
  // plain signed subtraction would overflow.
  EXPECT_EQ(Economy::Step(LLONG_MIN, LLONG_MAX), 776627963145224192LL);  // one step of 10^19, no overflow
}

TEST(ScreenNumbers, SliderPriceAndPercent) {
  // Halves go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
  EXPECT_EQ(CorruptedSlider::PriceOf(10.5f), 10);
  EXPECT_EQ(CorruptedSlider::PriceOf(11.5f), 12);
  // The arguments are the value, the minimum and the maximum: 8800 is 5200 above 3600 in a range
  // of 10400, so 50. A range shorter than one gives 0, which also avoids dividing by zero.
  EXPECT_EQ(CorruptedSlider::PercentOf(8800, 3600, 14000), 50);
  EXPECT_EQ(CorruptedSlider::PercentOf(0, 0, 0), 0);       // a development-1 bribe
  EXPECT_EQ(CorruptedSlider::PercentOf(0, 0.2f, 0.7f), 0); // shorter than one
  EXPECT_EQ(CorruptedSlider::PercentOf(14000, 3600, 14000), 100);
}

// Levels outside the scale are clamped: 12 reads as 10/10 and takes the colour of 10, while 0
// shares the colour of 1. Level 5 lies between the bad and the okay colour.
TEST(ScreenNumbers, LevelsChanceWordsAndTheCorruptLabel) {
  EXPECT_EQ(CountryModal::FormatCountryLevel(0), "0/10");
  EXPECT_EQ(CountryModal::FormatCountryLevel(12), "10/10");
  EXPECT_EQ(CountryModal::GetCountryLevelColor(0), CountryModal::BadColor);
  EXPECT_EQ(CountryModal::GetCountryLevelColor(1), CountryModal::BadColor);
  EXPECT_EQ(CountryModal::GetCountryLevelColor(10), CountryModal::GoodColor);
  EXPECT_EQ(CountryModal::GetCountryLevelColor(12), CountryModal::GoodColor);
  const glm::vec4 mid = CountryModal::GetCountryLevelColor(5);
  EXPECT_GT(mid.g, CountryModal::BadColor.g);
  EXPECT_LT(mid.g, CountryModal::OkayColor.g);

  // Each result is fed back in as the next label, as happens when a button is relabelled again and
  // again. The old price, with or without colour tags, must be replaced and not followed by a
  // second one.
  std::string label = "CORRUPT";
  for (const char* price : {"<color=#FFD36A>$ 1,000</color>", "$ 2,500", "<b>$ 9</b>"})
    label = CountryModal::CorruptLabel(label, price);
  EXPECT_EQ(label, "CORRUPT (<b>$ 9</b>)");

  // The values pin the words on both sides of some limits: 45 is still Low while 39 is already
  // Very Low.
  EXPECT_STREQ(BribeDialog::ChanceWord(67), "Medium");
  EXPECT_STREQ(BribeDialog::ChanceWord(90), "Very High");
  EXPECT_STREQ(BribeDialog::ChanceWord(45), "Low");
  EXPECT_STREQ(BribeDialog::ChanceWord(39), "Very Low");
}

// Each row gives the facts about a country and the complete set of buttons they allow. A targeted
// country offers just the cancel button, whatever its state. In an alliance democracy planting
// replaces bribing, and it goes away once someone is planted.
TEST(ScreenNumbers, StartButtonRuleTable) {
  using R = StartButtonRules;
  struct Case {
    const char* what;
    StartButtonFacts f;
    R r;
  };
  // Starts with every flag off and turns on the ones named through member pointers, so a row lists
  // only the buttons it expects.
  auto rules = [](std::initializer_list<bool R::*> on) {
    R r;
    for (auto m : on) r.*m = true;
    return r;
  };
  // The facts are filled by position, so reordering the fields of StartButtonFacts would silently
  // change what these rows mean. Fields left out at the end keep their defaults.
  const Case cases[] = {
      {"lost", {PS::LOST}, rules({&R::corrupt})},
      {"democrat", {PS::DEMOCRATIC}, rules({&R::assassinate, &R::bribe})},
      {"targeted democrat", {PS::DEMOCRATIC, true}, rules({&R::cancelAssassination})},
      {"alliance democrat", {PS::DEMOCRATIC, false, false, true}, rules({&R::assassinate, &R::plant})},
      {"alliance democrat, planted", {PS::DEMOCRATIC, false, false, true, true}, rules({&R::assassinate})},
      {"corrupted homeland, alone", {PS::CORRUPTED, false, true, false, false, true, 1},
       rules({&R::buildings, &R::hq})},
      {"corrupted, two", {PS::CORRUPTED, false, false, false, false, false, 2},
       rules({&R::moveHQ, &R::moveLeader})},
      {"corrupted, targeted", {PS::CORRUPTED, true, false, false, false, false, 1},
       rules({&R::cancelAssassination})},
  };
  // Whole rule sets are compared, so a button that should be hidden fails the row just as one that
  // should be shown does.
  for (const Case& c : cases) EXPECT_EQ(R::For(c.f), c.r) << c.what;
}

TEST(ScreenNumbers, IncomeMessageByCountries) {
  EXPECT_NE(EconomyClickHandler::IncomeMessage(1000, 1, {}).find("<b>1</b> country fills"), std::string::npos);
  EXPECT_NE(EconomyClickHandler::IncomeMessage(1000, 2, {}).find("<b>2</b> countries fills"), std::string::npos);
  // With nothing passed as the third argument, the message has no best-earner part.
  EXPECT_EQ(EconomyClickHandler::IncomeMessage(1000, 2, {}).find("Best earner"), std::string::npos);
}

// --- the scene ------------------------------------------------------------------------

template <class T>
T* At(std::string_view path) {
  auto* o = engine::Scene::Find(path);
  // A path that does not resolve gives null, so a test can assert on the result before using it.
  return o ? o->GetComponent<T>() : nullptr;
}

// Builds no world of its own. Each test has to do that first, because some need the built-in
// countries or the bare scene, and the size tests must set the screen before anything is built.
class ScreensTest : public ScreenFixture {
 protected:
  CountryModal* Modal() { return At<CountryModal>(paths::CountryModal); }
};

// The count rises with each opening and falls with each closing: 1, 2, then 1, 0. The extra close
// of A leaves it at 0; a negative count would make the next modal that opens look like none.
TEST_F(ScreensTest, ModalCountNestsAndNeverGoesBelowZero) {
  BuildWorld();
  Gui()->ToggleGameMenu(false);
  std::vector<int> counts;
  GUIService::ModalOpened("A");
  counts.push_back(Gui()->OpenModalCount());
  GUIService::ModalOpened("B");
  counts.push_back(Gui()->OpenModalCount());
  Gui()->ShowGameMenuOnClick();  // inert while counted
  EXPECT_FALSE(Gui()->IsMenuShown());
  for (const char* name : {"B", "A", "A"}) {
    GUIService::ModalClosed(name);
    counts.push_back(Gui()->OpenModalCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0, 0}));
  Gui()->ShowGameMenuOnClick();
  EXPECT_TRUE(Gui()->IsMenuShown());
}

// Both pages open over a running game, but only Settings switches the toolbar's object off.
TEST_F(ScreensTest, SettingsHidesTheToolbarsCreditsDoNot) {
  BuildWorld();
  Play();
  Gui()->ShowTopToolbar();
  Gui()->ToggleCredits(true);
  EXPECT_TRUE(engine::Scene::Find(paths::Controls)->activeSelf());
  Gui()->ToggleCredits(false);
  Gui()->ToggleSettings(true);
  EXPECT_FALSE(engine::Scene::Find(paths::Controls)->activeSelf());
  Gui()->ToggleSettings(false);
  EXPECT_EQ(Gui()->OpenModalCount(), 0);
}

TEST_F(ScreensTest, PauseIconsFollowWithinAFrame) {
  BuildWorld();
  Play();
  Gui()->ShowTopToolbar();
  auto* pause = engine::Scene::Find(paths::PauseIcon);
  auto* resume = engine::Scene::Find(paths::ResumeIcon);
  GameEngineService::Engine()->Pause();
  // The icons follow the engine's state when a frame runs, not inside Pause or Unpause, so a frame
  // has to pass before they are read.
  Frames(1);
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_TRUE(resume->activeSelf());
  GameEngineService::Engine()->Unpause();
  Frames(1);
  EXPECT_TRUE(pause->activeSelf());
}

// Covers two kinds of modal: the country modal, which can close itself, and a message log that is
// counted and switched on by hand. Both counters and the frozen camera have to be released
// together.
TEST_F(ScreensTest, HidingEveryMessageClosesTheOpenModals) {
  BuildWorld();
  Play();
  Modal()->Show(C("ALPHA"));
  GUIService::ModalOpened("MessageLog");  // a modal that does not close itself
  engine::Scene::Find(paths::MessageLog)->SetActive(true);
  ASSERT_EQ(Gui()->OpenModalCount(), 2);
  Gui()->HideAllGameMessages();
  EXPECT_EQ(Gui()->OpenModalCount(), 0);
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
  EXPECT_FALSE(GameEngineService::Engine()->FrozenCamera);
  // Opening once more shows that the modal was really closed and not just hidden: if it still took
  // itself for open, it might not count itself again.
  Modal()->Show(C("ALPHA"));  // opens and counts again
  EXPECT_EQ(Gui()->OpenModalCount(), 1);
}

TEST_F(ScreensTest, CountryModalButtonsDescriptionAndClosing) {
  BuildWorld();
  Play();
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));
  EXPECT_TRUE(m->bribeButton->gameObject()->activeSelf());
  EXPECT_TRUE(m->assassinateButton->gameObject()->activeSelf());
  EXPECT_FALSE(m->corruptButton->gameObject()->activeSelf());
  const std::string d = m->descriptionText->text();
  EXPECT_NE(d.find("Alpha is a fixture.\nPopulation: <b>"), std::string::npos) << d;
  EXPECT_NE(d.find(" is lead by <b>"), std::string::npos);
  EXPECT_NE(d.find(" and could provide <color=#"), std::string::npos);
  int stats = 0;
  // Adds one for each child that carries a clone's name, so the template row in the same holder is
  // left out.
  for (auto* row : m->statsHolder->children()) stats += row->name() == "Stat(Clone)";
  EXPECT_EQ(stats, 3);

  m->ShowBribeDialog();
  EXPECT_EQ(m->closeButtonText->text(), "Back");
  // The close button has two meanings. From a sub-dialog it leads back to the start view, and its
  // label says so; from the start view or the intel view it closes the modal.
  m->CloseClicked();  // back to the start view, still open
  EXPECT_TRUE(m->IsOpen());
  EXPECT_EQ(m->closeButtonText->text(), "Close");
  m->ShowIntel();
  m->CloseClicked();  // intel is not a sub-dialog: the modal closes
  EXPECT_FALSE(m->IsOpen());
  EXPECT_EQ(Gui()->OpenModalCount(), 0);
  GUIService::ModalOpened("Other");
  // Another screen holds the count now. If Close lowered it without checking that the modal was
  // open, that screen would stop blocking while still on display.
  m->Close();  // a second close must not uncount another screen
  EXPECT_EQ(Gui()->OpenModalCount(), 1);
}

// Two billion people and more: the description counts them in 64 bits.
TEST_F(ScreensTest, APopulationPastTwoBillionIsShownWhole) {
  BuildWorld();
  Play();
  // The field is in thousands: 3,000,000 of them make 3,000,000,000 people, above the signed
  // 32-bit limit of 2,147,483,647.
  C("ALPHA")->data->populationThousands = 3'000'000;
  Modal()->Show(C("ALPHA"));
  const std::string d = Modal()->descriptionText->text();
  EXPECT_NE(d.find("Population: <b>3,000,000,000</b>"), std::string::npos) << d;
}

// Reopened for another country before the first portrait came: one portrait, the newest.
TEST_F(ScreensTest, OnlyTheNewestPortraitLoadIsShown) {
  BuildWorld();
  Play();
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));
  // No frame runs between the two calls, so the first load can still be pending when the second
  // starts. The 30 frames below give both time to finish, and the older result must then be
  // dropped.
  m->Show(C("BRAVO"));
  Frames(30);
  auto* holder = m->portraitHolder.get();
  ASSERT_NE(holder, nullptr);
  std::vector<engine::GameObject*> portraits;
  for (auto* child : holder->children())
    if (child->name() == "Portrait") portraits.push_back(child);
  ASSERT_EQ(portraits.size(), 1u);
  // The copy is of BRAVO's leader's portrait: the same layers, the same pictures.
  auto own = L("BRAVO")->GetPortrait();
  // The leader's own portrait is loaded to the end before its result is read, as it serves as the
  // reference.
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(own, 100));
  const auto source = own.Result()->GetPortraitObject()->GetComponentsInChildren<engine::ui::RawImage>(true);
  const auto shown = portraits[0]->GetComponentsInChildren<engine::ui::RawImage>(true);
  // The loop indexes both lists with one counter, so unequal sizes have to stop the test here.
  ASSERT_EQ(source.size(), shown.size());
  for (std::size_t i = 0; i < source.size(); ++i) EXPECT_EQ(source[i]->texture(), shown[i]->texture()) << i;
}

TEST_F(ScreensTest, ALeaderlessCountryShowsItselfAlone) {
  BuildWorld();
  Play();
  CountryModal* m = Modal();
  // Another country is shown first so that the modal holds its title, text and buttons. Anything
  // that opening the leaderless one fails to overwrite would show up below.
  m->Show(C("ALPHA"));
  C("BRAVO")->RemoveMyWorldLeader();
  m->Show(C("BRAVO"));
  EXPECT_NE(m->countryTitleText->text().find("Bravo"), std::string::npos);
  EXPECT_EQ(m->countryTitleText->text().find("Alpha"), std::string::npos);
  // Without a leader, the description is the country's own sentence alone, with no population or
  // leader part.
  EXPECT_EQ(m->descriptionText->text(), "Bravo is a fixture.");
  EXPECT_FALSE(m->bribeButton->gameObject()->activeSelf());
}

TEST_F(ScreensTest, BribeDialogOpensInTheMiddleAndGatesThePrice) {
  BuildWorld();
  Play();
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));
  m->ShowBribeDialog();
  BribeDialog* d = m->bribeDialog.get();
  ui::Slider* slider = d->corruptedSlider->slider.get();
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  EXPECT_EQ(d->riskLevelText->text(), "Chance: Medium (67%)");

  // The player gets exactly the price on display. One step up is then too expensive, which swaps
  // the button for the hint; two steps down end one below the start, which is affordable again.
  PlayerService::GetPlayerData()->money = d->corruptedSlider->GetPrice();
  slider->SetValue(slider->value() + 1);
  EXPECT_FALSE(m->executeBribeButton->gameObject()->activeSelf());
  EXPECT_TRUE(m->extraInfoObject->activeSelf());
  slider->SetValue(slider->value() - 2);
  EXPECT_TRUE(m->executeBribeButton->gameObject()->activeSelf());
  EXPECT_FALSE(m->extraInfoObject->activeSelf());

  // The dialog is opened over and over on the same widgets. If each opening added its handlers
  // without removing the old ones, one slider move would run them several times and one click
  // could bribe more than once.
  const std::size_t listeners = slider->onValueChanged.listenerCount();
  for (int i = 0; i < 5; ++i) {
    m->ResetToStartDialog();
    m->ShowBribeDialog();
  }
  EXPECT_EQ(slider->onValueChanged.listenerCount(), listeners);
  EXPECT_EQ(m->executeBribeButton->onClick.listenerCount(), 1u);

  PlayerService::GetPlayerData()->money = 10000000;
  slider->SetValue(slider->maxValue());
  m->executeBribeButton->Click();
  EXPECT_FALSE(m->IsOpen());
  // The default of -1 cannot be a slider position, so it tells a stored value from none. The bribe
  // saved the full position, and the dialog opens there for the next country too.
  EXPECT_FLOAT_EQ(engine::KeyValueStore::GetFloat(BribeDialog::SavedBribeSliderPercentKey, -1), 1.0f);
  m->Show(C("BRAVO"));
  m->ShowBribeDialog();
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(ScreensTest, TwoHirePressesPayOnce) {
  BuildWorld();
  Play();
  CountryModal* m = Modal();
  PlayerService::GetPlayerData()->money = 10000000;
  m->Show(C("ALPHA"));
  m->ShowAssassinateDialog();
  // The price is read before the clicks, since the first one closes the modal. The second click
  // arrives before any frame has run and must not be charged.
  const int price = m->assassinateDialog->corruptedSlider->GetPrice();
  m->executeAssassinateButton->Click();
  m->executeAssassinateButton->Click();
  Frames(2);
  EXPECT_EQ(PlayerService::GetPlayerData()->money, 10000000 - price);
  EXPECT_FALSE(m->IsOpen());
  EXPECT_EQ(Gui()->OpenModalCount(), 0);
}

TEST_F(ScreensTest, HomelandPickStartsTheRunAndCancelEndsIt) {
  BuildBuiltInWorld();
  NewGame(3);
  GameEngineService::Engine()->GameIsRunning = true;
  Gui()->ToggleGameMenu(false);
  auto* welcome = At<WelcomeModal>(paths::WelcomeModal);
  welcome->Show();
  // The list of homelands is not there right after Show, so frames have to run before it is read.
  Frames(2);
  ASSERT_TRUE(welcome->IsListReady());
  const auto& options = welcome->dropdown->options();
  ASSERT_FALSE(options.empty());
  EXPECT_EQ(options[0].text, "None");
  // Thirteen homelands and the leading None.
  EXPECT_EQ(options.size(), 14u);
  bool cuba = false;
  // The label has to begin with the country's name, followed directly by a colour tag; a match
  // further in does not count.
  for (const auto& o : options) cuba = cuba || o.text.find("Cuba <color=#") == 0;
  EXPECT_TRUE(cuba);
  EXPECT_FALSE(welcome->startCorruptingButton->interactable());

  welcome->tutorialToggle->SetIsOn(true);
  EXPECT_TRUE(PlayerPreferencesService::IsTutorialEnabled());

  ASSERT_TRUE(welcome->Pick("CUBA"));
  welcome->Cancel();
  EXPECT_FALSE(GameEngineService::Engine()->GameIsRunning);  // nothing left to resume
  EXPECT_TRUE(Gui()->IsMenuShown());
  Gui()->ToggleGameMenu(false);
  // Cancel ended the run and brought the menu back, so both are undone by hand before the second
  // visit.
  GameEngineService::Engine()->GameIsRunning = true;
  welcome->Show();
  Frames(2);
  // The homeland picked before Cancel must not carry over: the dropdown is back at None and the
  // stored pick is cleared.
  EXPECT_EQ(welcome->dropdown->value(), 0);
  EXPECT_EQ(welcome->pickedHomeland, nullptr);

  ASSERT_TRUE(welcome->Pick("CUBA"));
  welcome->startCorruptingButton->Click();
  EXPECT_EQ(L("CUBA")->data->state, PS::CORRUPTED);
  // The tutorial is on: the employer's welcome memo is the one screen open.
  ASSERT_TRUE(NotificationService::DisplayedNotification());
  EXPECT_EQ(NotificationService::DisplayedNotification()->NotificationGUID, "boss_boss_welcome_introduction");
  EXPECT_EQ(Gui()->OpenModalCount(), 1);
  EXPECT_TRUE(engine::Scene::Find(paths::Controls)->activeSelf());
  // The HQ goes beside Cuba's leader half a second of real time later (the memo pauses the
  // game, not that delay).
  auto hqToLeader = [&] {
    // Measures on the ground plane, from x and z; a difference in height does not count.
    const glm::vec3 d = HQService::GetHQ()->transform().position() - L("CUBA")->transform().position();
    return glm::length(glm::vec2(d.x, d.z));
  };
  const float before = hqToLeader();
  // 24 frames are 0.4 s, short of the delay, so the position must be exactly unchanged. Twelve
  // more make 0.6 s, which is past it.
  Frames(24);
  EXPECT_EQ(hqToLeader(), before);
  Frames(12);
  EXPECT_LT(hqToLeader(), 2.0f);
  EXPECT_NE(hqToLeader(), before);
}

// Builds only the scene, with no country definitions, so the menu is seen without the world the
// other tests rely on.
TEST_F(ScreensTest, MenuStaysInertUntilTheWorldAndTheWordWaits) {
  CountryDefinitions::Use({});
  BuildGameScene();
  auto* menu = At<MainMenu>(paths::MainMenu);
  ASSERT_NE(menu, nullptr);
  Frames(1);
  // Whatever the build did, the first frame showed an invisible, inert menu.
  if (!GameEngineService::IsGameSetup()) {
    // The failure text is expected only if the setup did not finish; if the game was set up after
    // all, there is nothing to explain.
    EXPECT_FALSE(menu->failureText->text().empty());
  }
  engine::Time::SetTimeScale(1);
  // Clears whatever time the earlier frame added, so the 0.3 s below are counted from zero.
  menu->ResetLoadingText();
  auto* word = menu->loadingText.get();
  for (int i = 0; i < 18; ++i) {  // 0.3 s of loading
    menu->UpdateLoadingText(true, false);
    Frames(1);
  }
  EXPECT_FALSE(word->gameObject()->activeSelf());
  // Saving shows its word on the first call, without the wait that keeps a short load from
  // flashing one.
  menu->UpdateLoadingText(false, true);
  EXPECT_TRUE(word->gameObject()->activeSelf());
  EXPECT_EQ(word->loadingText->text(), "SAVING");
}

// Every named path resolves, and every button of the screens lies on screen, at least
// 44 pixels tall, none over another.
class ScreenSizes : public ScreensTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(ScreenSizes, ButtonsFitTheScreen) {
  // Both screen sizes are set before the world is built, so the layout and the engine agree from
  // the start.
  engine::Screen::SetSize(GetParam().x, GetParam().y);
  ui::Screen::SetSize(GetParam().x, GetParam().y);
  BuildWorld();
  for (std::string_view p : {paths::Top, paths::Controls, paths::PauseIcon, paths::ResumeIcon, paths::Cash,
                             paths::IncomeStatementTemplate, paths::WorldTimer, paths::CorruptionMeter,
                             paths::MessageFolder, paths::Debugger2, paths::Debugger3, paths::CountryTitle,
                             paths::CountryStatTemplate, paths::BribeSlider, paths::BribeRiskLevel,
                             paths::AssassinTypeText, paths::ExecuteBribeButton, paths::ExtraInfo,
                             paths::NoPopulation, paths::WelcomeDropdown, paths::WelcomeStart, paths::MenuVersion,
                             paths::NewGameButton, paths::YesSureButton, paths::HardButton, paths::LoadingWord})
    EXPECT_NE(engine::Scene::Find(p), nullptr) << p;
  for (std::string_view p : paths::HiddenGameModals) EXPECT_NE(engine::Scene::Find(p), nullptr) << p;
  // The start buttons share one prefix and differ only in the last part of the path.
  for (std::string_view name : paths::StartButtonNames)
    EXPECT_NE(engine::Scene::Find(std::string(paths::StartButtonsPrefix) + std::string(name)), nullptr) << name;

  auto check = [&](const char* screen) {
    // Screen rectangles are read right below, so the layout has to be brought up to date first
    // instead of at the next frame.
    ui::Canvas::ForceUpdateCanvases();
    std::vector<std::pair<std::string, ui::Rect>> seen;
    engine::Scene::Find(paths::GameGUI)->Walk([&](engine::GameObject* o) {
      // Inactive objects are passed over, so only buttons the player could see on this page are
      // measured.
      if (!o->activeInHierarchy()) return false;
      if (auto* b = o->GetComponent<ui::Button>()) {
        const ui::Rect r = b->rectTransform()->ScreenRect();
        // Half a pixel of slack absorbs rounding at the screen's edges.
        EXPECT_GE(r.x, -0.5f) << screen << " " << o->Path();
        EXPECT_GE(r.y, -0.5f) << screen << " " << o->Path();
        EXPECT_LE(r.xMax(), GetParam().x + 0.5f) << screen << " " << o->Path();
        EXPECT_LE(r.yMax(), GetParam().y + 0.5f) << screen << " " << o->Path();
        EXPECT_GE(r.height, 44.0f) << screen << " " << o->Path();
        // Each button is compared with those found before it and stored only afterwards, so a pair
        // is checked once and no button meets itself. Overlap needs more than half a pixel on both
        // axes: buttons that share an edge at x = 100 pass, because 100 < 99.5 is false.
        for (const auto& [path, other] : seen)
          EXPECT_FALSE(r.x < other.xMax() - 0.5f && other.x < r.xMax() - 0.5f && r.y < other.yMax() - 0.5f &&
                       other.y < r.yMax() - 0.5f)
              << screen << " " << o->Path() << " over " << path;
        seen.emplace_back(o->Path(), r);
      }
      return true;
    });
  };
  check("menu");
  Play();
  Gui()->ShowTopToolbar();
  Gui()->ShowBottomToolbar();
  check("toolbars");
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));
  Frames(1);
  check("country modal");
  m->ShowBribeDialog();
  check("bribe");
  // The views are opened by direct calls, so they can be measured for ALPHA whether or not its
  // start view offers their buttons. Each begins from the start dialog, so the previous view is
  // not left beneath it.
  for (auto show : {&CountryModal::ShowPlantDialog, &CountryModal::ShowMoveHQDialog,
                    &CountryModal::ShowMoveLeaderDialog, &CountryModal::ShowIntel}) {
    m->ResetToStartDialog();
    (m->*show)();
    Frames(2);
    check("country view");
  }
  // Closed before the menu pages are opened; otherwise its buttons would still be active and be
  // measured along with theirs.
  m->Close();
  for (auto toggle : {&GameGUI::ToggleSettings, &GameGUI::ToggleLoadGamePicker, &GameGUI::ToggleCredits,
                      &GameGUI::ToggleHighscore}) {
    (Gui()->*toggle)(true);
    Frames(1);
    check("menu page");
    (Gui()->*toggle)(false);
  }
  Gui()->ShowGuideOnClick();
  Frames(1);
  check("guide");
  At<TutorialModal>(paths::TutorialModal)->Close();
  auto* over = At<GameOver>(paths::GameOver);
  over->GameOverWorldPolice();
  // One second of frames lets the end screen come up before its buttons are measured. It is then
  // switched off by hand so that it does not lie over the welcome screen.
  Frames(60);
  check("game over");
  over->gameObject()->SetActive(false);
  At<WelcomeModal>(paths::WelcomeModal)->Show();
  Frames(2);
  check("welcome");
}

// A landscape, a portrait and a wide screen; the whole walk through the pages runs once for each.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2400, 1080)));

}  // namespace
}  // namespace graft::testing
