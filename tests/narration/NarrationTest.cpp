// The rest of the narration over the fixture world: the tutorial memos and their input
// block, the yearly report, the end-game cycle, the story of a run and its titles, the
// memo panel and the employer's portrait.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "../operations/CovertFixture.h"
#include "core/Phases.h"
#include "core/records/PlayerPreferences.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "headquarters/HQUpgradesService.h"
#include "narration/BossPortrait.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "narration/EndGameService.h"
#include "narration/GameOverService.h"
#include "narration/TutorialService.h"
#include "narration/YearlySummaryService.h"
#include "presentation/BossBossNotification.h"
#include "presentation/ColorService.h"
#include "presentation/ControlService.h"
#include "world/World.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Checks the rest of the narration: tutorial memos, the yearly report, the end game, the story and
// titles of a run, the memo panel and the employer's portrait. Most tests set the date, leaders or
// statistics, call a service, and look for the message by its key; the panel and portrait tests
// work on objects in the scene. Frames moves time on for whatever waits on the frame loop. Steps
// and messages stay in the player's data for the whole test, so the order of calls matters. Two
// further groups check the portrait's image files and the choppers sent by an end-game wave.
class NarrationTest : public CovertFixture {
 protected:
  // Writes the preference straight into the map as text, past the panel's button, which is tested
  // on its own.
  static void Tutorial(bool on) {
    PlayerService::GetPlayer()->preferences->general["tutorial"] = on ? "yes" : "no";
  }
  static bool Begun(TutorialSteps s) {
    const auto& steps = PlayerService::GetPlayerData()->tutorialSteps;
    return std::find(steps.begin(), steps.end(), s) != steps.end();
  }
  // Runs the loop in steps of a tenth of a second. Rounding may add one step, so callers keep well
  // away from an exact limit.
  static void Frames(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) engine::FrameLoop::RunFrame(0.1);
  }
  // Stored or waiting in the deferred list of low-priority messages.
  static NotificationPtr Sent(const std::string& key) {
    // Looks in the history first, then among the messages held back. An entry there may have no
    // notification, hence the check before its key is read.
    if (auto m = Message(key)) return m;
    for (const auto& e : PlayerService::GetPlayerData()->lowPriorityMessages)
      if (e.notification && e.notification->NotificationGUID == key) return e.notification;
    return nullptr;
  }
  static void GameRuns() {
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    GameEngine::Instance()->GameIsRunning = true;
  }
  static BossBossNotification* Panel() {
    auto* go = engine::Scene::Find("GameGUI/GameModals/Notifications/BossMessage");
    return go ? go->GetComponent<BossBossNotification>() : nullptr;
  }
};

TEST_F(NarrationTest, TheWelcomeSequenceBlocksInputForSixRealSecondsEvenWhilePaused) {
  Tutorial(true);
  GameRuns();
  TutorialService::BeginTutorialPhase();
  ASSERT_TRUE(NotificationService::DisplayedNotification());
  EXPECT_EQ(NotificationService::DisplayedNotification()->NotificationGUID, "boss_boss_welcome_introduction");
  // The block does not begin while the welcome memo is still open; closing it is what starts the
  // wait.
  EXPECT_FALSE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
  NotificationService::OnNotificationHidden();  // closed: the hidden-callback runs
  EXPECT_TRUE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
  // At time scale zero game time stands still, so the block can end only if it counts real time.
  engine::Time::SetTimeScale(0);
  // The checks stand on both sides of the six seconds: still blocked after about 5.5, released
  // after about 6.5.
  Frames(5.5);
  EXPECT_TRUE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
  EXPECT_FALSE(Message("boss_boss_world_colors_introduction"));
  Frames(1.0);
  EXPECT_FALSE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
  // The memo on the colours comes when the block ends, not before.
  EXPECT_TRUE(Message("boss_boss_world_colors_introduction"));

  // A second start of the phase in the same run: nothing more.
  TutorialService::BeginTutorialPhase();
  // The step is already recorded as begun, so the memo is not stored twice and no new block
  // starts.
  EXPECT_EQ(Count("boss_boss_welcome_introduction"), 1);
  EXPECT_FALSE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
}

TEST_F(NarrationTest, WithTheTutorialOffTheStepsAreUsedUpWithoutAMemoOnScreenOrABlock) {
  Tutorial(false);
  TutorialService::BeginTutorialPhase();
  EXPECT_FALSE(ControlService::IsInputBlocked(TutorialService::WorldColorsTutorialBlockerName));
  EXPECT_TRUE(Begun(TutorialSteps::WELCOME));
  // Both steps are used up within the one call: with no memo to close, there is nothing to wait
  // for.
  EXPECT_TRUE(Begun(TutorialSteps::WORLD_COLORS));
  EXPECT_TRUE(Message("boss_boss_world_colors_introduction"));  // stored all the same
  auto shown = NotificationService::DisplayedNotification();
  // Another message may be on screen, or none; just a tutorial memo would be wrong.
  EXPECT_FALSE(shown && shown->Tutorial);
}

TEST_F(NarrationTest, EachMonthlyCheckComesInItsMonthOnly) {
  struct Case {
    int month;
    const char* key;
    bool expected;
  };
  Tutorial(true);
  PlayerService::GetPlayerData()->buildingsUnlocked = {BuildingNames::PROPAGANDA_TOWER};
  // Most memos are tried in the month before and then in their own. The rows share one player and
  // run in rising months, so a row placed out of order would meet what the others left behind.
  const std::vector<Case> cases{
      {8, "HQPipesInfo", false},           {9, "HQPipesInfo", true},
      {15, "doubleTapCorruptInfo", false}, {16, "doubleTapCorruptInfo", true},
      {23, "noUpgradesBoughtInfo", false}, {24, "noUpgradesBoughtInfo", true},
      {26, "doubleTapAssassinateInfo", true}, {34, "doubleTapBuildInfo", false},
      {35, "doubleTapBuildInfo", true},    {35, "doubleTouchGeneralReminder", false},
      {36, "doubleTouchGeneralReminder", true},
  };
  for (const auto& c : cases) {
    // Taken before the date moves, because a memo once sent is found in later rows too. A row
    // counts as a hit only when the memo is new.
    const bool before = Sent(c.key) != nullptr;
    // Months since start: the start month counts 1.
    SetDate((c.month - 1) % 12 + 1, 1960 + (c.month - 1) / 12);
    // Month 24, for example, gives 23 % 12 + 1 = 12 and 1960 + 23 / 12 = 1961, which is December
    // 1961.
    ASSERT_EQ(TimeService::GetMonthsSinceStart(), c.month);
    TutorialService::RunMonthlyChecks();
    EXPECT_EQ(!before && Sent(c.key) != nullptr, c.expected) << c.key << " in month " << c.month;
  }
  EXPECT_EQ(Sent("HQPipesInfo")->TitleText(), "Consider HQ Pipes");
  EXPECT_NE(Sent("HQPipesInfo")->MessageText().find("<b>HQ Pipes</b>"), std::string::npos);

  // ALLIANCES unlocked without an alliance: the plant memo is used up for the run.
  PhaseService::Unlock(Phases::ALLIANCES);
  TutorialService::CheckPlantLeader();
  // The step is used up although no memo went out, so an alliance made later in the run brings
  // none either.
  EXPECT_TRUE(Begun(TutorialSteps::PLANT_LEADER));
  EXPECT_FALSE(Sent("plantLeaderInfo"));
}

// A low-priority tutorial memo with the tutorial off: recorded in the history though never
// shown nor held back for later; it names the upgrade as the shop lists it.
TEST_F(NarrationTest, WithTheTutorialOffALowPriorityMemoIsStoredUnseen) {
  Tutorial(false);
  GameRuns();
  ShopUpgrade* pipes = HQUpgradesService::GetUpgrade(UpgradeNames::HQ_PIPES_MK1);
  ASSERT_TRUE(pipes);
  const std::string shopName = pipes->displayName;
  // A name that is in no fixed text: finding it in the memo shows that the memo reads the
  // upgrade's current name.
  pipes->displayName = "Gilded Plumbing";
  SetDate(9, 1960);
  TutorialService::RunMonthlyChecks();
  // Put back at once and before the checks, since the pointer leads to the service's own upgrade
  // and a lasting change would reach other users of it.
  pipes->displayName = shopName;
  EXPECT_TRUE(Begun(TutorialSteps::HQ_PIPES));
  EXPECT_EQ(Count("HQPipesInfo"), 1);
  const auto memo = Message("HQPipesInfo");
  ASSERT_TRUE(memo);
  EXPECT_NE(memo->MessageText().find("<b>Gilded Plumbing</b>"), std::string::npos);
  // The memo went straight to the history, so switching the tutorial on later has nothing waiting
  // to show.
  EXPECT_TRUE(PlayerService::GetPlayerData()->lowPriorityMessages.empty());
  EXPECT_NE(NotificationService::DisplayedNotification(), memo);
}

TEST_F(NarrationTest, TheYearlyReportNamesTheYearsPurchasesOnceAndCountsFromEight) {
  std::vector<std::string> seven, eight;
  // Puts C1 to C7 in the first list and C8 in the second; the next line sets the seven in front of
  // it, which makes eight.
  for (int i = 1; i <= 8; ++i) (i <= 7 ? seven : eight).push_back("C" + std::to_string(i));
  eight.insert(eight.begin(), seven.begin(), seven.end());
  EXPECT_EQ(YearlySummaryService::FormatCorruptedCountrySummary(seven), "C1, C2, C3, C4, C5, C6, and C7");
  // Seven names are still written out, while the eighth turns the list into a coloured number.
  EXPECT_EQ(YearlySummaryService::FormatCorruptedCountrySummary(eight),
            ColorService::StateColoredText("8", PS::CORRUPTED, true) + " countries");
  EXPECT_EQ(YearlySummaryService::FormatCorruptedCountrySummary({}), "");

  // No living corrupted leader and no suspicious democrat: no report.
  for (Country* c : WorldService::GetCountries()) L(c->data->formatName)->ChangePoliticalState(PS::DEMOCRATIC);
  FinishExits();
  YearlySummaryService::CreateYearlySummary(1960);
  EXPECT_FALSE(Message("yearly_summary_corrupted_1960"));
  EXPECT_FALSE(Message("yearly_summary_democratic_1960"));

  // ALPHA is corrupted but gets no log entry, so it is no purchase of the year.
  Make("ALPHA", PS::CORRUPTED);
  Make("BRAVO", PS::CORRUPTED);
  Make("CHARLIE", PS::CORRUPTED);
  FinishExits();
  auto* history = PlayerService::GetPlayerHistoryData();
  // BRAVO is logged twice and must be named once. ECHO is logged but holds no corrupted leader
  // now.
  for (const char* f : {"BRAVO", "BRAVO", "CHARLIE", "ECHO"}) {
    auto e = std::make_shared<CorruptionLogEntry>(f);
    e->year = 1960;
    history->log.push_back(e);
  }
  YearlySummaryService::CreateYearlySummary(1960);
  auto report = Message("yearly_summary_corrupted_1960");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->TitleText(), "Year 1960: Corruption report");
  const std::string bravo = YearlySummaryService::GetColoredCountryName("BRAVO");
  const std::string text = report->MessageText();
  // The pair joined by a bare "and" proves the whole list: a third name, or BRAVO twice, would
  // have put a comma after the first of them.
  EXPECT_NE(text.find(bravo + " and " + YearlySummaryService::GetColoredCountryName("CHARLIE")), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Echo"), std::string::npos);  // bought and lost again
  // The aggression line forms a paragraph of its own, hence the two line breaks.
  EXPECT_NE(text.find("\n\nWorld aggression: <b>"), std::string::npos);
}

TEST_F(NarrationTest, TheEndGameOpensOnItsThresholdsAndClosesWithAPause) {
  World* world = WorldService::GetWorld();
  Make("ALPHA", PS::CORRUPTED);  // 7 democracies
  FinishExits();
  // Twenty exposures are still too few. The next call adds one more, and 21 is the first number
  // that opens the end game.
  PlayerLogService::AddOrModifyStat(StatNames::Exposed, 20);
  EXPECT_FALSE(EndGameService::IsEndGame());
  PlayerLogService::AddOrModifyStat(StatNames::Exposed, 1);
  // Asking does more than answer: once the conditions hold, the phase is unlocked and the
  // emergency message goes out.
  EXPECT_TRUE(EndGameService::IsEndGame());
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::END_GAME));
  auto emergency = Message("endGameGlobalEmergency");
  ASSERT_TRUE(emergency);
  EXPECT_NE(emergency->MessageText().find("Participating countries:\n"), std::string::npos);
  EndGameService::ProgressEndGame();
  // A step that leaves the end game open sets the pause to 4; the closing step below sets it to 7.
  EXPECT_EQ(world->data->pauseEndGameProcess, 4);

  const int recover = EndGameConfig::numberOfDemocraticCountriesToRecover;
  // With the needed number at zero the recovery condition holds at once. The setting is shared by
  // the whole program, so it is put back right after the call, or later tests would see an end
  // game that closes too early.
  EndGameConfig::numberOfDemocraticCountriesToRecover = 0;
  EndGameService::ProgressEndGame();
  EndGameConfig::numberOfDemocraticCountriesToRecover = recover;
  // The step closes the phase although the pause still stood at 4: the pause does not hold back
  // the closing.
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::END_GAME));
  EXPECT_EQ(world->data->pauseEndGameProcess, 7);
  EXPECT_TRUE(Message("successfulCorruptionBroughtDown"));
  // Opened again in the run: no second emergency message.
  EXPECT_TRUE(EndGameService::IsEndGame());
  EXPECT_EQ(Count("endGameGlobalEmergency"), 1);
}

TEST_F(NarrationTest, TheStoryCountsInWordsAndTheSpecialTitlesGoInOrder) {
  // One and three are spelled out; zero and four stay digits, in bold like the words.
  EXPECT_EQ(GameOverService::FormatSummaryNumber(1), "<b>one</b>");
  EXPECT_EQ(GameOverService::FormatSummaryNumber(3), "<b>three</b>");
  EXPECT_EQ(GameOverService::FormatSummaryNumber(4), "<b>4</b>");
  EXPECT_EQ(GameOverService::FormatSummaryNumber(0), "<b>0</b>");
  // No statistics at all: the end statistics are empty, so the story holds two blanks.
  EXPECT_EQ(GameOverService::GetEndStatisticsAsAStory(), "");
  // The empty statistics part leaves the spaces before and after it side by side.
  EXPECT_NE(GameOverService::GetWinStatisticsAsAStory().find("  "), std::string::npos);
  // The first word varies between five, while the other two are fixed by a run without statistics.
  const std::string title = GameOverService::GetPlayerTitle();
  EXPECT_TRUE(title == "Invisible Fate Wanderer" || title == "Ghost Fate Wanderer" || title == "Shadow Fate Wanderer" ||
              title == "Subtle Fate Wanderer" || title == "Veiled Fate Wanderer")
      << title;

  PlayerLogService::AddOrModifyStat(StatNames::AssassinateFailed, 1);
  EXPECT_TRUE(GameOverService::GetAssassinateSentence(PlayerService::GetPlayerData()) == "All assassination attempt failed." ||
              GameOverService::GetAssassinateSentence(PlayerService::GetPlayerData()) ==
                  "You tried <b>one</b> times to eliminate leaders but none succeeded." ||
              GameOverService::GetAssassinateSentence(PlayerService::GetPlayerData()) ==
                  "Every assassination plot collapsed.");

  struct Case {
    std::string generated;
    long long bS, bF, aS, aF, e, sp, x;
    std::vector<std::string> expected;  // empty: no special title
  };
  // Rows with a title list three names, each of them accepted. The two "Manic Ruin" rows with a
  // third word of Pariah and Outlaw have equal numbers, so that word alone decides whether
  // Doomsayer is given.
  const std::vector<Case> cases{
      {"A B C", 0, 0, 5, 0, 0, 0, 3, {"Ghostblade", "The Unseen Knife", "Silence"}},
      {"A B C", 5, 0, 0, 0, 0, 0, 5, {"The Invisible Hand", "Goldghost", "The Quiet Deal"}},
      {"A B C", 5, 0, 5, 0, 0, 0, 9, {"Checkmate", "The Final Authority", "Worldbreaker"}},
      {"A B C", 0, 0, 40, 1, 0, 0, 50, {"Death Incarnate", "The Red Ending", "Oblivion"}},
      {"A B C", 30, 1, 0, 0, 5000000, 9000000, 50, {"The Golden Throne", "Sovereign", "The Vault King"}},
      {"A B C", 0, 0, 0, 0, 6, 1, 10, {"The Silent Empire", "Monopoly", "The Hidden Market"}},
      {"A B C", 0, 0, 0, 0, 1, 3, 40, {"Ruinborn", "The Burning Crown", "Collapse"}},
      {"A B C", 0, 0, 10, 1, 1, 1, 40, {"Public Enemy", "The Red Scandal", "The Wanted King"}},
      {"Manic Ruin Pariah", 0, 0, 0, 0, 1, 1, 35, {"Doomsayer"}},
      {"Manic Ruin Outlaw", 0, 0, 0, 0, 1, 1, 35, {}},
      {"Ghost Fate Wanderer", 0, 0, 0, 0, 0, 0, 0, {}},  // 0 < 0 is false: rule 6 does not hold
  };
  for (const auto& c : cases) {
    std::string p, d, r;
    // Splits the generated title at its spaces, because the rules take its three words one by one.
    std::istringstream words(c.generated);
    words >> p >> d >> r;
    const auto special = GameOverService::TryGetSpecialTitle(p, d, r, c.bS, c.bF, c.aS, c.aF, c.e, c.sp, c.x);
    if (c.expected.empty()) {
      // The fallback keeps the failure text valid when there is no title to print.
      EXPECT_FALSE(special) << c.generated << ": " << special.value_or("");
    } else {
      ASSERT_TRUE(special) << c.generated;
      EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), *special), c.expected.end()) << *special;
    }
  }
}

TEST_F(NarrationTest, TheMemoPanelFallsBackOnBlankTitlesAndOffersTheSwitchToTutorialMemosOnly) {
  auto* panel = Panel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->memoTitleText && panel->messageText && panel->closeButton && panel->turnOffTutorialButton);
  // The title is a single space, so a title made of blanks has to count as missing, just like an
  // absent one.
  auto tutorial = std::make_shared<Notification>(" ", "Learn.", Notification::DisplayMode::BossMessage);
  tutorial->Tutorial = true;
  panel->SetMessage(tutorial);
  EXPECT_EQ(panel->memoTitleText.get()->text(), "TIPS FROM BOSS-BOSS");
  EXPECT_EQ(panel->messageText.get()->text(), "Learn.");
  EXPECT_TRUE(panel->turnOffTutorialButton.get()->gameObject()->activeSelf());
  // The same panel is used again, so the button shown for the tutorial memo has to be hidden now
  // and the old text cleared.
  panel->SetMessage(std::make_shared<Notification>(std::nullopt, std::nullopt, Notification::DisplayMode::BossMessage));
  EXPECT_EQ(panel->memoTitleText.get()->text(), "MEMO FROM BOSS-BOSS");
  EXPECT_EQ(panel->messageText.get()->text(), "");
  EXPECT_FALSE(panel->turnOffTutorialButton.get()->gameObject()->activeSelf());

  // Switched on first, so that the click has something to turn off.
  Tutorial(true);
  panel->turnOffTutorialButton.get()->onClick.Invoke();
  EXPECT_FALSE(PlayerPreferencesService::IsTutorialEnabled());
}

TEST_F(NarrationTest, ATutorialToggleInTheBottomRowBecomesACopyOfTheCloseButton) {
  // The probe stays inactive while its tree is built, and the wiring is then called by hand when
  // the children are in place.
  auto* root = engine::ui::CreateRect(engine::Scene::Find("GameGUI"), "MemoProbe")->gameObject();
  root->SetActive(false);
  // Built from the inside out, this gives the path BossBackground, MessageColumn, Bottom below the
  // probe.
  auto* bottom = engine::ui::CreateRect(
      engine::ui::CreateRect(engine::ui::CreateRect(root, "BossBackground")->gameObject(), "MessageColumn")->gameObject(),
      "Bottom")->gameObject();
  engine::ui::CreateButton(bottom, "CloseButton", "OK");
  // There is no button named for turning the tutorial off, just this toggle, so the wiring has to
  // make one.
  engine::ui::CreateToggle(bottom, "ToggleTutorial", "Tutorial");
  auto* panel = root->AddComponent<BossBossNotification>();
  panel->AutoWire();
  ASSERT_TRUE(panel->turnOffTutorialButton);
  engine::GameObject* made = panel->turnOffTutorialButton.get()->gameObject();
  EXPECT_EQ(made->name(), "TurnOffTutorialButton");
  // The close button holds place 0, so the new button has moved into the toggle's place behind it.
  EXPECT_EQ(made->siblingIndex(), 1);
  auto* label = made->GetComponentInChildren<engine::ui::Text>(true);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Turn <color=#C96666>Off</color> Tutorial");
  engine::GameObject* toggle = bottom->FindChild("ToggleTutorial");
  // A destroyed object may still be found for a while, so a toggle marked for removal counts as
  // gone.
  EXPECT_TRUE(!toggle || toggle->IsDestroyRequested());
}

TEST_F(NarrationTest, PortraitFlashFramesUnlockByTheCorruptedShare) {
  struct Case {
    int n, k, threshold;
  };
  // Each row gives n before k, while the call takes k first. Four frames, for example, unlock at
  // 30, 50 and 70 percent after the first.
  for (const Case& c : std::vector<Case>{{1, 1, 0}, {2, 1, 50}, {3, 1, 40}, {3, 2, 80}, {4, 1, 30}, {4, 2, 50},
                                         {4, 3, 70}, {5, 2, 40}, {5, 3, 60}, {6, 3, 50}, {6, 5, 70}})
    EXPECT_EQ(BossPortrait::GetUnlockThreshold(c.k, c.n), c.threshold) << c.n << "/" << c.k;

  auto* object = engine::ui::CreateRect(engine::Scene::Find("GameGUI"), "PortraitProbe")->gameObject();
  object->SetActive(false);
  auto* portrait = object->AddComponent<BossPortrait>();
  portrait->flashNames = {"bosswithlight", "b2", "b2", " ", "b3"};
  // The repeated name and the blank one are dropped, and the rest keep their order.
  EXPECT_EQ(portrait->GetFlashTextureNames(), (std::vector<std::string>{"bosswithlight", "b2", "b3"}));
  // Four entries of one tiny texture are enough, since the unlocking looks at their number.
  portrait->flashTextures.assign(4, engine::Texture::Create(1, 1));
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE"}) Make(f, PS::CORRUPTED);  // 37 %
  FinishExits();
  WorldService::GetCorruptedCountriesPercent(false);
  // For four frames the limits are 30, 50 and 70. At 37 percent the first frame, which needs no
  // share, and the one at 30 are unlocked.
  EXPECT_EQ(portrait->GetUnlockedFlashTextureCount(), 2);
  Make("ECHO", PS::CORRUPTED);  // 50 %
  FinishExits();
  WorldService::GetCorruptedCountriesPercent(false);
  // Exactly 50 percent reaches the second limit, so a limit counts as met when it is equalled.
  EXPECT_EQ(portrait->GetUnlockedFlashTextureCount(), 3);
  // The duration varies within a range, so it is drawn many times. The bounds for stage 4 are
  // those for stage 1 divided by four: 1.5 / 4 = 0.375 and 2.0 / 4 = 0.5.
  for (int i = 0; i < 50; ++i) {
    const float four = portrait->GetStageFlashDuration(4);
    EXPECT_GE(four, 0.375f);
    EXPECT_LE(four, 0.5f);
    const float one = portrait->GetStageFlashDuration(1);
    EXPECT_GE(one, 1.5f);
    EXPECT_LE(one, 2.0f);
  }
}

}  // namespace
}  // namespace graft::testing

namespace graft::testing {
namespace {

// Needs no world, just the asset folder, so it runs without the fixture.
TEST(BossPortraitContent, FiveFramesOfOneSizeUnderTheirLabel) {
  engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  std::vector<std::string> names;
  // Minus one marks that no frame was measured yet; the first sets the size that the others must
  // match.
  int width = -1, height = -1;
  for (const auto& entry : engine::Assets::List("art_evilboss")) {
    names.push_back(entry.name);
    auto texture = engine::Assets::LoadTexture(entry.key);
    ASSERT_TRUE(texture) << entry.key;
    if (width < 0) width = texture->width(), height = texture->height();
    EXPECT_EQ(texture->width(), width) << entry.key;
    EXPECT_EQ(texture->height(), height) << entry.key;
  }
  // Sorted so that the check does not depend on the order in which the files are listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bosswithlight", "bosswithlight_2", "bosswithlight_3",
                                             "bosswithlight_4", "bosswithoutlight"}));
  EXPECT_EQ(width, 256);
}

}  // namespace
}  // namespace graft::testing

namespace graft::testing {
namespace {

class EndGameWaveTest : public CovertFixture {};

TEST_F(EndGameWaveTest, AWaveTopsTheChoppersUpToOnePerDemocracyOverTheShuffledCorrupted) {
  // Five democracies, two corrupted, one lost; no chopper yet.
  MakeAll(PoliticalState::DEMOCRATIC);
  FinishExits();
  // Two targets for five choppers: an uneven split, which shows whether the wave goes round the
  // corrupted countries in turn.
  Make("ALPHA", PoliticalState::CORRUPTED);
  Make("BRAVO", PoliticalState::CORRUPTED);
  Make("HOTEL", PoliticalState::LOST);
  FinishExits();
  // The two checks fix the starting point, five democracies and no chopper, on which the expected
  // number rests.
  ASSERT_EQ(WorldService::GetCountries(PoliticalState::DEMOCRATIC).size(), 5u);
  ASSERT_TRUE(PoliceService::GetPolices().empty());
  auto wave = EndGameService::RunEndGame();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(wave, 600));
  wave.Result();
  const auto choppers = PoliceService::GetPolices();
  // One chopper for each democracy, not for each corrupted country.
  ASSERT_EQ(choppers.size(), 5u);
  std::map<std::string, int> targets;
  for (Police* p : choppers) targets[p->data->countryTargetName] += 1;
  EXPECT_EQ(targets.size(), 2u);
  for (const auto& [name, n] : targets) {
    EXPECT_TRUE(name == "ALPHA" || name == "BRAVO") << name;
    // Five choppers in turn over two countries make three and two. Which country gets the third
    // depends on the shuffle, so the check asks for at least two.
    EXPECT_GE(n, 2);  // alternating over the two
  }
  // As many choppers as democracies: the next wave sends nothing.
  auto again = EndGameService::RunEndGame();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(again, 600));
  // Five choppers already stand against five democracies, so the number to add is 5 - 5 = 0.
  EXPECT_EQ(PoliceService::GetPolices().size(), 5u);
}

}  // namespace
}  // namespace graft::testing
