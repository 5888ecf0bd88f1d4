// The HQ overview and its tabs, the buildings dialog and the corruption meter, driven by
// their named buttons on the fixture world.
#include "../operations/CovertFixture.h"
#include "core/GUIService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/StatusService.h"
#include "narration/BountyService.h"
#include "screens/BuildingsDialog.h"
#include "screens/CorruptionMeter.h"
#include "screens/CountryModal.h"
#include "screens/HQCountriesDialog.h"
#include "screens/HQModal.h"

namespace graft::testing {
namespace {

namespace ui = engine::ui;
using PS = PoliticalState;
using U = UpgradeNames;

// Opens the HQ modal and its neighbours on the covert operations world and drives them through
// scene paths. SetUp keeps the modal in modal_, and the path helpers fetch everything else on each
// call, because lists are rebuilt while a test runs. A test therefore has to look its rows up
// again after a rebuild.
class HQScreensTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    // Takes the game menu down so that the HQ modal is opened over the running game. The test that
    // opens it twice expects a blocking count of 0 after closing.
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    modal_ = engine::Scene::Find("GameGUI/GameModals/HQModal")->GetComponent<HQModal>();
  }
  static engine::GameObject* At(const std::string& path) { return engine::Scene::Find(path); }
  // A missing object or text gives a string with the path in it instead of a null access, so a
  // failed comparison names the path that did not resolve.
  static std::string TextAt(const std::string& path) {
    auto* go = At(path);
    auto* t = go ? go->GetComponentInChildren<ui::Text>(true) : nullptr;
    return t ? t->text() : "<missing " + path + ">";
  }
  // There is no fallback here: the path must lead to an existing object.
  static ui::Button* ButtonAt(const std::string& path) { return At(path)->GetComponent<ui::Button>(); }
  static constexpr const char* kModal = "GameGUI/GameModals/HQModal/Holder/";
  static std::vector<engine::GameObject*> Rows(const std::string& contentPath) {
    std::vector<engine::GameObject*> rows;
    // Skips children already marked for destruction. They stay in the hierarchy until the frame
    // ends and would otherwise be counted next to their replacements.
    for (auto* child : At(contentPath)->children())
      if (child->activeSelf() && !child->IsDestroyRequested()) rows.push_back(child);
    return rows;
  }
  HQModal* modal_ = nullptr;
};

TEST_F(HQScreensTest, TheMainTabAndTheTabButtons) {
  struct Row {
    int d;
    const char* start;
  };
  // The values sit on the edges of the bands: 5 is the last calm one, 6 to 20 are pressure, and 21
  // is the first warning.
  for (Row r : {Row{5, " The situation"}, Row{6, " Pressure"}, Row{20, " Pressure"}, Row{21, " Warning"}})
    EXPECT_EQ(std::string(HQModal::AggressionSentence(r.d)).rfind(r.start, 0), 0u) << r.d;

  // Seven upgrades are unlocked and three of them bought, which is where the 3/7 on the tab comes
  // from.
  PlayerService::GetPlayerData()->upgradesUnlocked = {U::LEADER_ACADEMY, U::HQ_PIPES_MK1, U::AUTO_MOVE, U::ARROW_BRIBE,
                                                      U::TROLL_FACTORY, U::HQ_PIPES_MK2, U::AUTO_PROPAGANDA};
  HQService::GetHQ()->data->upgradesBought = {U::LEADER_ACADEMY, U::HQ_PIPES_MK1, U::AUTO_MOVE};
  modal_->Show();
  EXPECT_EQ(TextAt(std::string(kModal) + "Tabs/ShopButton"), "Upgrades (<color=#FFD15C><b>3/7</b></color>)");
  EXPECT_EQ(TextAt(std::string(kModal) + "Content/MainDialog/TitleText"), "Headquarters - Delta");
  EXPECT_EQ(TextAt(std::string(kModal) + "Content/MainDialog/BossText").rfind("\"Welcome to our crib!", 0), 0u);
  // No bounties: the Bounties tab is locked and dimmed.
  auto* bounties = ButtonAt(std::string(kModal) + "Tabs/BountiesButton");
  EXPECT_FALSE(bounties->interactable());
  EXPECT_TRUE(At(std::string(kModal) + "Tabs/BountiesButton/LockImage")->activeSelf());
  // The button of the open tab is disabled, so the current tab cannot be opened again.
  EXPECT_FALSE(ButtonAt(std::string(kModal) + "Tabs/MainButton")->interactable());  // the open tab
  modal_->Close();

  // Two bounties: the dearer first; the second visit has the employer's remark.
  BountyService::GetAllBounties() = {{"ALPHA", 200000}, {"BRAVO", 500000}};
  modal_->Show();
  EXPECT_EQ(TextAt(std::string(kModal) + "Content/MainDialog/BossText").find("Welcome"), std::string::npos);
  ButtonAt(std::string(kModal) + "Tabs/BountiesButton")->onClick.Invoke();
  EXPECT_EQ(TextAt(std::string(kModal) + "Top/NavText"), "Bounties");
  const auto rows = Rows("GameGUI/GameModals/HQModal/Holder/Content/BountiesDialog/Scroll View/Viewport/Content");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Find("Text/Name")->GetComponent<ui::Text>()->text().rfind("1. Bravo - ", 0), 0u);
  EXPECT_NE(rows[0]->Find("Price/Text")->GetComponent<ui::Text>()->text().find("500,000"), std::string::npos);
  modal_->Close();
}

TEST_F(HQScreensTest, OpenedTwiceCountsOnceAndClosesOnce) {
  auto* meter = engine::Scene::Find("GameGUI/Bottom/CorruptionMeter")->GetComponent<CorruptionMeter>();
  // Starts an opening that waits for the camera and, before that wait is over, opens the modal
  // directly. When the awaited opening arrives, it must find the modal open and not count it
  // again.
  auto opening = meter->OpenHQModalAsync(true);  // the camera focus is awaited
  modal_->Show();                                // an HQ tap meanwhile
  // 240 frames of 1/60 s are 4 s, which leaves the camera focus time to finish.
  for (int i = 0; i < 240; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(modal_->IsOpen());
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  modal_->Close();
  // The second Close must change nothing; otherwise the blocking count would no longer match the
  // open modals.
  modal_->Close();
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
  EXPECT_FALSE(modal_->IsOpen());
}

TEST_F(HQScreensTest, UpgradeRowsFollowTheChainAndTheMoney) {
  // Of the pipes only MK1 is bought, so MK2 can be bought while MK3 is locked behind it. The money
  // covers MK2 and AUTO_MOVE but not LEADER_ACADEMY, which gives every button label a row.
  PlayerService::GetPlayerData()->upgradesUnlocked = {U::HQ_PIPES_MK1, U::HQ_PIPES_MK2, U::HQ_PIPES_MK3, U::AUTO_MOVE,
                                                      U::LEADER_ACADEMY};
  HQService::GetHQ()->data->upgradesBought = {U::HQ_PIPES_MK1};
  PlayerService::GetPlayerData()->money = 1'000'000;
  modal_->Show();
  ButtonAt(std::string(kModal) + "Tabs/ShopButton")->onClick.Invoke();
  const std::string content = "GameGUI/GameModals/HQModal/Holder/Content/ShopDialog/Scroll View/Viewport/Content/";
  auto row = [&](const char* kind) { return content + "ShopItem_" + kind + "/"; };
  EXPECT_EQ(Rows(content).size(), 5u);
  EXPECT_EQ(TextAt(row("HQ_PIPES_MK1") + "BuyButton"), "Bought");
  EXPECT_EQ(TextAt(row("HQ_PIPES_MK3") + "BuyButton"), "Locked");
  EXPECT_NE(TextAt(row("HQ_PIPES_MK3") + "Price/Text").find("Requires previous"), std::string::npos);
  EXPECT_EQ(TextAt(row("LEADER_ACADEMY") + "BuyButton"), "Can't Afford");
  EXPECT_FALSE(ButtonAt(row("LEADER_ACADEMY") + "BuyButton")->interactable());
  ButtonAt(row("HQ_PIPES_MK2") + "BuyButton")->onClick.Invoke();
  // The rows and the tab's counter are read after a frame, once the list has taken in the
  // purchase. The counter goes from 1/5 to 2/5, and MK3 turns from Locked to Buy.
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(TextAt(row("HQ_PIPES_MK3") + "BuyButton"), "Buy");
  EXPECT_EQ(TextAt(std::string(kModal) + "Tabs/ShopButton"), "Upgrades (<color=#FFD15C><b>2/5</b></color>)");
  // The relocator bought: its switch instead of the buy button.
  ButtonAt(row("AUTO_MOVE") + "BuyButton")->onClick.Invoke();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_TRUE(At(row("AUTO_MOVE") + "ActivateButton")->activeSelf());
  EXPECT_FALSE(At(row("AUTO_MOVE") + "BuyButton")->activeSelf());
  // The label names what a press will do, not the current state: a freshly bought upgrade is on
  // and so offers Deactivate.
  EXPECT_EQ(TextAt(row("AUTO_MOVE") + "ActivateButton"), "Deactivate");
  ButtonAt(row("AUTO_MOVE") + "ActivateButton")->onClick.Invoke();
  EXPECT_EQ(TextAt(row("AUTO_MOVE") + "ActivateButton"), "Activate");
  EXPECT_FALSE(HQUpgradesService::GetUpgrade(U::AUTO_MOVE)->isToggledOn());
  // After a move every mark above MK1 waits again.
  HQUpgradesService::RemoveAllUpgradesFromHQ();
  ButtonAt(std::string(kModal) + "Tabs/MainButton")->onClick.Invoke();
  ButtonAt(std::string(kModal) + "Tabs/ShopButton")->onClick.Invoke();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(TextAt(row("HQ_PIPES_MK2") + "BuyButton"), "Locked");
  EXPECT_EQ(TextAt(row("HQ_PIPES_MK1") + "BuyButton"), "Buy");
  modal_->Close();
}

TEST_F(HQScreensTest, CountryCardsSortAndFilter) {
  // Columns are the cells that fit when each takes its width plus the spacing: (700 + 8) / (200 +
  // 8) is 3.4, so 3. Seven cards in three columns need 3 rows, and 3 * 100 + 2 * 8 is 316. A view
  // narrower than one cell, or a cell of width 0, still gives one column.
  EXPECT_EQ(HQCountriesDialog::ColumnCount(700, 0, 200, 8), 3);
  EXPECT_FLOAT_EQ(HQCountriesDialog::ContentHeight(7, 3, 100, 0, 8), 316);
  EXPECT_EQ(HQCountriesDialog::ColumnCount(100, 0, 200, 8), 1);
  EXPECT_EQ(HQCountriesDialog::ColumnCount(100, 0, 0, 0), 1);

  for (const char* f : {"ALPHA", "BRAVO", "ECHO"}) Make(f, PS::CORRUPTED);
  // ALPHA and BRAVO are tied on purpose, to show how equal values are ordered in both directions.
  C("ALPHA")->data->discipline = 50;
  C("BRAVO")->data->discipline = 50;
  C("ECHO")->data->discipline = 70;
  modal_->ShowCountriesDialog();
  auto* tab = modal_->countriesDialogScript.get();
  const std::string base = std::string(kModal) + "Content/CountriesDialog/";
  auto names = [&] {
    std::vector<std::string> r;
    for (Country* c : tab->SortedCountries()) r.push_back(c->data->formatName);
    return r;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BRAVO", "ECHO"}));
  ButtonAt(base + "Top/DisciplineSortButton")->onClick.Invoke();
  EXPECT_EQ(TextAt(base + "Top/DisciplineSortButton"), "Discipline \u2193");
  EXPECT_EQ(names(), (std::vector<std::string>{"ECHO", "ALPHA", "BRAVO"}));  // equal discipline: by name
  // The second press reverses the sort. The tied pair still reads ALPHA before BRAVO, so the names
  // are not reversed along with the discipline. This order equals the alphabetical one, and the
  // arrow in the label tells them apart.
  ButtonAt(base + "Top/DisciplineSortButton")->onClick.Invoke();
  EXPECT_EQ(TextAt(base + "Top/DisciplineSortButton"), "Discipline \u2191");
  EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA", "BRAVO", "ECHO"}));
  // The other countries: discipline is not offered, the sort falls back to names. Cards
  // taller than the view, so that the list scrolls.
  auto* grid = tab->countryParent->GetComponent<ui::GridLayoutGroup>();
  // The cell size is kept so that it can be put back once the scroll check is done.
  const glm::vec2 cell = grid->cellSize();
  grid->SetCellSize({cell.x, 2000});
  ButtonAt(base + "Top/CorruptedButton")->onClick.Invoke();
  EXPECT_EQ(tab->currentSortMode(), HQCountriesDialog::SortMode::Alphabetical);
  EXPECT_FALSE(At(base + "Top/DisciplineSortButton")->activeSelf());
  EXPECT_TRUE(At(base + "Top/PrisonersSortButton")->activeSelf());
  EXPECT_EQ(TextAt(base + "Top/CorruptedButton"), "Show Corrupted");
  // The next frame lays the new grid out and puts the list back at its top, even when it
  // was scrolled in between.
  tab->scrollbar->SetValue(0);
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(tab->scrollbar->value(), 1);
  grid->SetCellSize(cell);
  const auto cards = Rows(base + "GridPanel/Scroll View/Viewport/Content");
  // These are the countries left over besides the three made corrupted above.
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_EQ(cards[0]->FindDescendant("SecondRow")->GetComponent<ui::Text>()->text(), "Prisoners: 0");
  EXPECT_EQ(cards[0]->FindDescendant("ThirdRow")->GetComponent<ui::Text>()->text().rfind("Suspicion: ", 0), 0u);
  ButtonAt(base + "Top/PaySortButton")->onClick.Invoke();
  EXPECT_EQ(TextAt(base + "Top/PaySortButton"), "Income \u2193");
  const auto byPay = tab->SortedCountries();
  // Payments may be equal, so neighbours are compared with "not less" instead of expecting a fixed
  // list.
  for (std::size_t i = 1; i < byPay.size(); ++i) EXPECT_GE(byPay[i - 1]->GetPayment(), byPay[i]->GetPayment());
  modal_->Close();
}

TEST_F(HQScreensTest, TheBuildingsDialogRows) {
  // The tower is unlocked before the mine, yet the mine is expected in the first row, so the rows
  // do not simply follow the order of unlocking.
  PlayerService::GetPlayerData()->buildingsUnlocked = {BuildingNames::PROPAGANDA_TOWER, BuildingNames::MINERAL_MINE};
  Make("ALPHA", PS::CORRUPTED);
  StatusService::AddStatus(C("ALPHA"), CountryStatuses::HAS_MINERALS);
  auto* dialog = engine::Scene::Find("GameGUI")->GetComponentInChildren<BuildingsDialog>(true);
  ASSERT_TRUE(dialog);
  dialog->SetupBuildingsList(C("ALPHA"));
  dialog->SetupBuildingsList(C("ALPHA"));  // reopened: no duplicates
  engine::FrameLoop::RunFrame(1.0 / 60);
  // Reads the dialog's row handles anew on each call and drops those whose object is gone, because
  // every set-up replaces the rows.
  auto rows = [&] {
    std::vector<engine::GameObject*> r;
    for (auto& h : dialog->rows())
      if (h) r.push_back(h.get());
    return r;
  };
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0]->Find("Name/Text")->GetComponent<ui::Text>()->text(), "Mineral Mine");
  EXPECT_EQ(rows()[1]->Find("Name/Text")->GetComponent<ui::Text>()->text(), "Propaganda Tower");
  ASSERT_TRUE(dialog->descriptionText);  // the set-up keeps its own description
  EXPECT_EQ(dialog->descriptionText->text(), BuildingsDialog::Prompt);
  rows()[0]->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(dialog->descriptionText->text(), "Pump the country of its resources, get $$$.");
  rows()[1]->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(dialog->descriptionText->text().rfind("Reduces democratic influence", 0), 0u);

  // Buy: paid once the tower stands; then the row reads Bought.
  const long long money = Money();
  const int price = BuildingService::GetShopBuilding(BuildingNames::PROPAGANDA_TOWER)->GetPrice(C("ALPHA"));
  rows()[1]->FindChild("BuyButton")->GetComponent<ui::Button>()->onClick.Invoke();
  for (int i = 0; i < 5; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(Money(), money - price);
  dialog->SetupBuildingsList(C("ALPHA"));
  EXPECT_EQ(rows()[1]->Find("BuyButton/Text")->GetComponent<ui::Text>()->text(), "Bought");
  PlayerService::GetPlayerData()->money = 10;
  // Sets the list up again so that the rows see the 10 left in money. The mine can no longer be
  // bought, but its price is still shown.
  dialog->SetupBuildingsList(C("ALPHA"));
  EXPECT_EQ(rows()[0]->Find("BuyButton/Text")->GetComponent<ui::Text>()->text(), "Can't Afford");
  EXPECT_NE(rows()[0]->Find("Price/Text")->GetComponent<ui::Text>()->text().find("$"), std::string::npos);
}

TEST_F(HQScreensTest, TheMeter) {
  struct Row {
    int percent, count, index;
  };
  // The index is percent * count / 100 rounded down and kept within the houses: 79 * 5 / 100 gives
  // 3, 80 gives 4, and 100 would give 5 but stays at 4. Negative percentages and a count of 0 end
  // at 0.
  for (Row r : {Row{0, 5, 0}, Row{19, 5, 0}, Row{20, 5, 1}, Row{79, 5, 3}, Row{80, 5, 4}, Row{100, 5, 4},
                Row{150, 5, 4}, Row{-5, 5, 0}, Row{60, 1, 0}, Row{60, 0, 0}})
    EXPECT_EQ(CorruptionMeter::HouseIndex(r.percent, r.count), r.index) << r.percent << " " << r.count;
  // Spaces around the value and a missing # are accepted, and text that is no colour returns the
  // fallback passed in.
  EXPECT_EQ(CorruptionMeter::ParseColor(" 7A2E2E ", {}), CorruptionMeter::ParseColor("#7A2E2E", {}));
  EXPECT_EQ(CorruptionMeter::ParseColor("nonsense", {0.1f, 0.2f, 0.3f, 1}), ui::Color(0.1f, 0.2f, 0.3f, 1));

  engine::GameObject* go = At("GameGUI/Bottom/CorruptionMeter");
  go->SetActive(true);
  auto* meter = go->GetComponent<CorruptionMeter>();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(meter->popupCount(), 0u);  // the first reading pops nothing
  EXPECT_EQ(TextAt("GameGUI/Bottom/CorruptionMeter/Percent"), std::to_string(meter->lastPercent()) + "%");
  // The badge counts the upgrades bought.
  HQService::GetHQ()->data->upgradesBought = {U::HQ_PIPES_MK1, U::AUTO_MOVE};
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(meter->upgradeCountText()->text(), "2");
  // Aggression 0 -> 3 shakes 1.26 s.
  WorldService::IncreaseWorldAggression(3 - WorldService::GetWorldAggression());
  // Called directly, with no frame in between, so that nearly the whole shake time is still left
  // when it is read.
  meter->UpdateAggressionDisplay();
  EXPECT_NEAR(meter->shakeTimeRemaining(), 1.26f, 0.05f);
  MakeAll(PS::CORRUPTED);  // every country: a rise to 100 %, the pulse
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(meter->lastPercent(), 100);
  EXPECT_TRUE(meter->pulseRunning());
  // Stops here if there is no popup, because back() on an empty list is undefined.
  ASSERT_GE(meter->popupCount(), 1u);
  EXPECT_EQ(meter->popups().back()->GetComponentInChildren<ui::Text>(true)->text().front(), '+');
  // 90 frames of 1/60 s are 1.5 s, longer than the 1.2 s a popup lasts.
  for (int i = 0; i < 90; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(meter->popupCount(), 0u);  // 1.2 s later
}

}  // namespace
}  // namespace graft::testing
