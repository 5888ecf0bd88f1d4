// The main menu's pages and the guide, headless: the saved games list, settings that open
// without writing, the high-score tables and the guide's sections.
#include <gtest/gtest.h>

#include "../core/SessionSupport.h"
#include "ScreenFixture.h"
#include "core/GUIService.h"
#include "core/Player.h"
#include "engine/data/Record.h"
#include "screens/GameGUI.h"
#include "screens/MenuScreens.h"
#include "screens/ScreenPaths.h"
#include "screens/TutorialModal.h"

namespace graft::testing {
namespace {
namespace ui = engine::ui;
namespace fs = std::filesystem;

// Builds the small world and runs one frame before each test. The tests open a page through the
// GUI's toggle, read the page component's own widgets and fields, and compare them with what is on
// disk or in the player's preferences. The static helpers keep no state, so a value read through
// them is as fresh as the call.
class MenuScreensTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    BuildWorld();
    Frames(1);
  }
  template <class T>
  static T* Screen(std::string_view path) {
    // The found object is dereferenced at once, so the path has to exist in the built scene; a
    // wrong path crashes the test instead of giving null.
    return engine::Scene::Find(path)->GetComponent<T>();
  }
  static std::string Prefs() {
    // Gives the raw text of the preferences file, or an empty string while there is no file. A
    // before-and-after comparison therefore also notices a file that was created in between.
    const fs::path p = engine::Files::DataDir() / DataManagerService::PreferencesFileName;
    return fs::exists(p) ? ReadFile(p) : std::string();
  }
  static std::vector<std::string> Options(const ui::Dropdown* d) {
    std::vector<std::string> out;
    for (const auto& o : d->options()) out.push_back(o.text);
    return out;
  }
  static std::string RowTitle(engine::GameObject* row) {
    return row->FindChild("Title")->GetComponent<ui::Text>()->text();
  }
  static ui::Button* ButtonIn(engine::GameObject* row, const char* name) {
    return row->FindDescendant(name)->GetComponent<ui::Button>();
  }
};

// Nine saves are written and seven are listed, so the test covers both the cut-off and the refill:
// after one deletion eight files remain and the list is still full.
TEST_F(MenuScreensTest, SavedGamesShowTheNewestSevenAndDeleteOneAtATime) {
  for (int i = 0; i < 9; ++i) {
    // The year and the corruption both grow with i, so a row's title tells which save it came
    // from: i = 8 gives 1968 and 18%, i = 7 gives 1967 and 17%.
    auto state = SavedPlayableState(kSessionA, 1960 + i);
    state->month = 3;
    state->corruptionPercentage = 10 + i;
    state->hqData->homelandFormatName = "ALPHA";
    // The last digit of the stamp is i, so the name of the ninth save sorts last and counts as the
    // newest. All nine belong to one session, which must not fold them into one entry.
    WriteSave(kSessionA, "2020010100000" + std::to_string(i), engine::ToJsonText(*state));
  }
  Gui()->ToggleLoadGamePicker(true);
  auto* picker = Screen<LoadGamePicker>(paths::LoadGamePicker);
  ASSERT_EQ(picker->spawnedEntries.size(), 7u);
  // The first number counts the entries listed, not the files: nine saves exist here and the title
  // still says 7.
  EXPECT_EQ(picker->titleText->text(), "Load Game (7/7)");
  // Newest first.
  const std::string alpha = DataManagerService::GetCountryDisplayName("ALPHA", nullptr);
  EXPECT_EQ(RowTitle(picker->spawnedEntries[0].get()), "HQ: " + alpha + " (1968, Month 3 18% Corrupted)");
  EXPECT_EQ(RowTitle(picker->spawnedEntries[1].get()), "HQ: " + alpha + " (1967, Month 3 17% Corrupted)");
  EXPECT_EQ(Gui()->OpenCount("LoadGamePicker"), 1);

  engine::GameObject* first = picker->spawnedEntries[0].get();
  engine::GameObject* second = picker->spawnedEntries[1].get();
  // Delete only asks. In the clicked row the question takes the place of the load button, while
  // the second row keeps its own, so the confirmation belongs to a single row.
  ButtonIn(first, "DeleteButton")->Click();
  EXPECT_TRUE(first->FindDescendant("AreYouSureHolder")->activeSelf());
  EXPECT_FALSE(first->FindChild("LoadButton")->activeSelf());
  EXPECT_FALSE(second->FindDescendant("AreYouSureHolder")->activeSelf());
  EXPECT_TRUE(second->FindChild("LoadButton")->activeSelf());
  ButtonIn(first, "NoSure")->Click();
  EXPECT_TRUE(first->FindChild("LoadButton")->activeSelf());
  ButtonIn(first, "DeleteButton")->Click();
  ButtonIn(first, "YesSure")->Click();
  // The row pointers taken above are not used after this point. Deleting changes the list, so the
  // entries are read again from the picker.
  Frames(1);
  EXPECT_EQ(SaveNames().size(), 8u);
  ASSERT_EQ(picker->spawnedEntries.size(), 7u);
  // The deleted save was the newest, so 1967 moves up to the first place.
  EXPECT_EQ(RowTitle(picker->spawnedEntries[0].get()), "HQ: " + alpha + " (1967, Month 3 17% Corrupted)");

  Gui()->ToggleLoadGamePicker(false);
  // Closing drops the spawned rows, and the next opening builds them from the folder as it is
  // then. That is how the picker notices the files removed below.
  EXPECT_TRUE(picker->spawnedEntries.empty());
  EXPECT_EQ(Gui()->OpenCount("LoadGamePicker"), 0);
  for (const auto& name : SaveNames()) fs::remove(DataManagerService::SavesFolder() / name);
  Gui()->ToggleLoadGamePicker(true);
  EXPECT_EQ(picker->titleText->text(), "Load Game (0/7)");
  EXPECT_TRUE(picker->spawnedEntries.empty());
}

TEST_F(MenuScreensTest, SettingsOpenWithoutWritingAndStoreEachChange) {
  Player* player = PlayerService::GetPlayer();
  // Three stored values the page cannot show: a speed and a scenario that are not among the
  // options, and a volume that is not a number. Each has to fall back in the display alone.
  player->preferences->general["gamespeed"] = "Warp";
  player->preferences->general["scenario"] = "../../etc";
  player->preferences->general["musicVolume"] = "loud";
  const std::string before = Prefs();
  Gui()->ToggleSettings(true);
  Frames(1);
  auto* s = Screen<SettingsGUI>(paths::SettingsGUI);
  // Filling the widgets must not pass for a change by the player. If it did, merely opening the
  // page would replace the stored values with the fallbacks.
  EXPECT_EQ(Prefs(), before);
  EXPECT_EQ(s->speedDropdown->captionText()->text(), "Normal");
  EXPECT_EQ(s->scenarioDropdown->captionText()->text(), "None");
  std::vector<std::string> scenarios{"None"};
  for (const auto& n : DataManagerService::BuiltInScenarioNames()) scenarios.push_back(n);
  EXPECT_EQ(Options(s->scenarioDropdown.get()), scenarios);
  EXPECT_EQ(Options(s->speedDropdown.get()),
            (std::vector<std::string>{"Slower", "Normal", "Fast", "Faster", "Fastestest"}));
  EXPECT_EQ(s->musicText->text(), "Music (100%)");
  EXPECT_EQ(player->preferences->general["gamespeed"], "Warp");  // kept as stored

  // 0.125 and 0.25 are exact in binary, so the stored text has no rounding tail. The label shows
  // whole percents: 12.5 becomes 12.
  s->musicSlider->SetValue(0.125f);
  EXPECT_EQ(player->preferences->general["musicVolume"], "0.125");
  EXPECT_EQ(s->musicText->text(), "Music (12%)");
  s->soundSlider->SetValue(0.25f);
  EXPECT_EQ(player->preferences->general["soundVolume"], "0.25");
  EXPECT_EQ(s->soundText->text(), "Sound (25%)");
  // Options count from zero, so 4 is the fifth speed. The file is read while the page is still
  // open, which shows that the change was saved without waiting for it to close.
  s->speedDropdown->SetValue(4);
  EXPECT_EQ(player->preferences->general["gamespeed"], "Fastestest");
  EXPECT_NE(Prefs().find("Fastestest"), std::string::npos);
  Gui()->ToggleSettings(false);
  EXPECT_EQ(Gui()->OpenCount("SettingsGUI"), 0);
}

TEST_F(MenuScreensTest, HighScoresByModeMostSpentFirst) {
  auto* h = Screen<HighscoreGUI>(paths::HighscoreGUI);
  // No high scores have been saved yet, so the page shows its empty notice in place of the tables.
  Gui()->ToggleHighscore(true);
  EXPECT_TRUE(h->noAction->activeSelf());
  EXPECT_FALSE(h->categories->activeSelf());
  Gui()->ToggleHighscore(false);

  HighscoreData data;
  auto entry = [](long long spent, int days, std::int64_t ticks, GameMode mode, std::string start) {
    HighscoreEntry e;
    e.stats["MoneySpentTotal"] = spent;
    e.days = days;
    e.realTimeTicks = ticks;
    e.gameMode = mode;
    e.startCountry = std::move(start);
    return e;
  };
  // These six differ in money alone, with the same 50 days and 1 tick. The 500 among them has the
  // fewest ticks of the three 500s and still ranks last of them, since days are compared before
  // ticks.
  for (long long spent : {100, 700, 300, 500, 200, 600}) data.entries.push_back(entry(spent, 50, 1, GameMode::Normal, "ALPHA"));
  data.entries.push_back(entry(500, 40, 9, GameMode::Normal, ""));     // fewer days first
  data.entries.push_back(entry(500, 40, 3, GameMode::Normal, "BRAVO"));  // then the earlier
  data.entries.push_back(entry(0, 1, 1, GameMode::Normal, "ALPHA"));    // nothing spent: never listed
  ASSERT_TRUE(DataManagerService::SaveHighscore(data));
  // The second round catches tables or rows left over from the first opening: there must again be
  // one table with the same six rows.
  for (int open = 0; open < 2; ++open) {
    Gui()->ToggleHighscore(true);
    ASSERT_EQ(h->spawnedCategories.size(), 1u);
    engine::GameObject* table = h->spawnedCategories[0].get();
    EXPECT_EQ(table->name(), "NormalCategoryHolder");
    EXPECT_EQ(table->Find("Difficulty/text")->GetComponent<ui::Text>()->text(), "Normal");
    std::vector<std::string> spent, starts;
    for (engine::GameObject* row : table->FindChild("List")->children()) {
      // The list may hold inactive children, which the player does not see, so they are not
      // counted as rows.
      if (!row->activeSelf()) continue;
      spent.push_back(row->Find("SpentHolder/Text")->GetComponent<ui::Text>()->text());
      starts.push_back(row->Find("HQStartHolder/Text")->GetComponent<ui::Text>()->text());
    }
    // Eight entries qualify and six are shown, so 200 and 100 fall off the end.
    EXPECT_EQ(spent, (std::vector<std::string>{"$ 700", "$ 600", "$ 500", "$ 500", "$ 500", "$ 300"}));
    const std::string a = DataManagerService::GetCountryDisplayName("ALPHA", nullptr);
    EXPECT_EQ(starts, (std::vector<std::string>{a, a, DataManagerService::GetCountryDisplayName("BRAVO", nullptr),
                                                "Cuba", a, a}));
    EXPECT_EQ(table->Find("Header/HQStartHolder/Text")->GetComponent<ui::Text>()->text(), "Start Country");
    EXPECT_EQ(table->Find("Header/PositionHolder/Text")->GetComponent<ui::Text>()->text(), "Pos.");
    Gui()->ToggleHighscore(false);
    Frames(1);
  }
  EXPECT_EQ(Gui()->OpenCount("HighscoreGUI"), 0);
}

TEST_F(MenuScreensTest, CreditsFadeInWhilePaused) {
  // With the engine paused, the fade has to advance on time that the pause does not stop.
  GameEngineService::Engine()->Pause();
  Gui()->ToggleCredits(true);
  auto* c = Screen<CreditsGUI>(paths::CreditsGUI);
  const std::string text = c->contributorsCanvasGroup->gameObject()->GetComponentInChildren<ui::Text>(true)->text();
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(text.rfind("<b>Brasswick</b>\n", 0), 0u);
  EXPECT_NE(text.find("example.org"), std::string::npos);
  // 27 frames at 60 a second are 0.45 s, about the middle of the fade; the wide bounds leave its
  // exact curve open. After 40 more, 1.12 s in all, it has to be complete.
  Frames(27);
  EXPECT_GT(c->contributorsCanvasGroup->alpha(), 0.3f);
  EXPECT_LT(c->contributorsCanvasGroup->alpha(), 0.7f);
  Frames(40);
  EXPECT_FLOAT_EQ(c->contributorsCanvasGroup->alpha(), 1.0f);
  Gui()->ToggleCredits(false);
}

TEST(GuideLists, ContinentsByNameAndUpgradesWithTheirFallbacks) {
  EXPECT_EQ(TutorialModal::BuildContinentsList({}), "<i>No continents are currently available.</i>\n\n");
  // The input comes in the opposite order, so the builder has to sort. A multiplier is shown as
  // its gain over 1: 1.25 gives +25%, and 1.125 gives 12.5, shown as 12.
  EXPECT_EQ(TutorialModal::BuildContinentsList({{"europe", 1.125f}, {"Asia", 1.25f}}),
            "• <b>Asia</b> +25% monthly payments\r\n• <b>europe</b> +12% monthly payments\r\n\r\n");
  const std::string none = TutorialModal::BuildHQUpgradesSectionContent({});
  EXPECT_NE(none.find("<i>No HQ upgrades are currently available.</i>"), std::string::npos);
  TutorialModal::GuideUpgrade bare{"AUTO_MOVE", "", "", "", 1500, true, true};
  const std::string one = TutorialModal::BuildHQUpgradesSectionContent({bare});
  EXPECT_NE(one.find("• <b>AUTO_MOVE</b>\r\n<i>No description available.</i>\r\n<i>Price: 1500</i>\r\n"
                     "<i>This upgrade is consumable.</i>\r\n<i>This upgrade can be toggled on or off.</i>"),
            std::string::npos)
      << one;
  EXPECT_EQ(one.find("No HQ upgrades"), std::string::npos);
  // The section must not end in white space. The cast is needed because isspace is undefined for
  // negative values, and a byte of a UTF-8 character can be negative as a plain char.
  EXPECT_FALSE(std::isspace(static_cast<unsigned char>(one.back())));
}

TEST_F(MenuScreensTest, GuideSectionsNavigationAndToggle) {
  NewGame(7);
  Gui()->ToggleGameMenu(false);
  auto* guide = Screen<TutorialModal>(paths::TutorialModal);
  // The guide is opened twice with no close between. The second call must neither add eight more
  // buttons nor count the modal again.
  for (int open = 0; open < 2; ++open) {
    Gui()->ShowGuideOnClick();
    Frames(1);
    ASSERT_EQ(guide->_spawnedNavigationButtons.size(), 8u);
  }
  EXPECT_EQ(Gui()->OpenCount("TutorialModal"), 1);
  auto label = [](ui::Button* b) {
    return b->gameObject()->GetComponentInChildren<ui::Text>(true);
  };
  // The current section is marked with an arrow and bold type; the others get three spaces in the
  // arrow's place.
  EXPECT_EQ(label(guide->_spawnedNavigationButtons[0].get())->text(), "\u25B6 Getting Started");
  EXPECT_TRUE(label(guide->_spawnedNavigationButtons[0].get())->bold());
  EXPECT_EQ(label(guide->_spawnedNavigationButtons[7].get())->text(), "   Tips & Tricks");
  // The object's name is made from the section title with its spaces removed.
  EXPECT_EQ(guide->_spawnedNavigationButtons[7]->gameObject()->name(), "TutorialNav_Tips&Tricks");
  guide->_spawnedNavigationButtons[2]->Click();
  EXPECT_EQ(guide->_currentSectionIndex, 2);
  const std::string continents = guide->tutorialText->text();
  EXPECT_EQ(continents.rfind("<size=120%><b>Continents</b></size>", 0), 0u);
  EXPECT_NE(continents.find("Every country you take over adds its monthly payment to your overall income."),
            std::string::npos);
  EXPECT_NE(continents.find(" monthly payments"), std::string::npos);
  guide->_spawnedNavigationButtons[6]->Click();
  EXPECT_NE(guide->tutorialText->text().find("<b>x3</b> payment bonus"), std::string::npos);

  // The toggle writes the preference at once in both directions and leaves the guide open.
  guide->tutorialToggle->SetIsOn(false);
  EXPECT_FALSE(PlayerPreferencesService::IsTutorialEnabled());
  guide->tutorialToggle->SetIsOn(true);
  EXPECT_TRUE(PlayerPreferencesService::IsTutorialEnabled());
  EXPECT_TRUE(guide->IsActive());
  int closed = 0;
  // The callback belongs to one closing. The second Close finds the guide already closed and must
  // neither run it again nor lower the modal count.
  guide->ShowAfterWelcome([&] { ++closed; });
  guide->Close();
  guide->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Gui()->OpenCount("TutorialModal"), 0);
}

}  // namespace
}  // namespace graft::testing
