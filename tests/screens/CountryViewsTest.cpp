// The country modal's planting, swap, intel and HQ move views, driven headless through the
// modal's buttons.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "core/EconomyService.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "headquarters/HQService.h"
#include "leaders/Portrait.h"
#include "leaders/StatusService.h"
#include "operations/MoveLeaderService.h"
#include "operations/PlantLeaderService.h"
#include "screens/CountryDialogs.h"
#include "screens/CountryModal.h"
#include "screens/GameGUI.h"
#include "screens/ScreenPaths.h"
#include "world/Country.h"
#include "world/ElectionService.h"

namespace graft::testing {
namespace {
using PS = PoliticalState;

// Puts a game in a fixed political state for each test: FOXTROT, ALPHA and ECHO corrupted, the
// other countries democratic, and 10,000,000 in money. The tests then open the country modal on
// one country, switch it to a view and compare labels, button states and the player's data. The
// static helpers look up the modal and the money on each call, so they hold no pointer across
// tests.
class CountryViewsTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    BuildWorld();
    NewGameAt("FOXTROT");
    // Every leader is made democratic first, so that the corrupted set is exactly the three named
    // below. The option lists expected by the planting and swap tests depend on that set.
    for (Country* c : WorldService::GetCountries()) c->GetMyWorldLeader()->ChangePoliticalState(PS::DEMOCRATIC);
    FinishExits();
    for (const char* f : {"FOXTROT", "ALPHA", "ECHO"}) L(f)->ChangePoliticalState(PS::CORRUPTED);
    FinishExits();
    Money() = 10'000'000;
    Run();
  }
  static CountryModal* Modal() { return engine::Scene::Find(paths::CountryModal)->GetComponent<CountryModal>(); }
  static long long& Money() { return PlayerService::GetPlayerData()->money; }
  // Returns the option texts in display order, so comparing the whole vector checks the sorting as
  // well as the content.
  static std::vector<std::string> Options(const engine::ui::Dropdown* d) {
    std::vector<std::string> out;
    for (const auto& o : d->options()) out.push_back(o.text);
    return out;
  }
  static std::string ExtraInfoText() {
    return Modal()->extraInfoObject->GetComponentInChildren<engine::ui::Text>(true)->text();
  }
  static std::string Label(engine::ui::Button* b) {
    return b->gameObject()->GetComponentInChildren<engine::ui::Text>(true)->text();
  }
};

// The rows pin the ends of the price range. Ranks and levels of 0/0 and 1/1 both cost 13750 for a
// base of 10000, so low values share a minimum. With a base of 10 that same ratio of 1.375 gives
// about 14, which is raised to 1000. The last row would be 24 times 2,000,000,000, far beyond an
// int, and is expected to end at 1000 too.
TEST(PlantCost, SinglePrecisionHalfEvenWithAFloor) {
  struct Row {
    int rank, levels, base, cost;
  };
  for (const Row& r : {Row{5, 10, 10000, 45000}, Row{0, 0, 10000, 13750}, Row{1, 1, 10000, 13750},
                       Row{0, 0, 10, 1000}, Row{20, 30, 10000, 240000}, Row{20, 30, 2000000000, 1000}})
    EXPECT_EQ(PlantDialog::PlantCost(r.rank, r.levels, r.base), r.cost) << r.rank << " " << r.levels << " " << r.base;
}

// Follows one planting from list to payment. ALPHA and FOXTROT share rank 9 to test the tie, while
// ECHO with 12 must come first and so is the preselected leader whose rank sets the first price.
TEST_F(CountryViewsTest, PlantingListsOthersByRankAndPlantsOnce) {
  L("ALPHA")->data->rank = 9;
  L("ECHO")->data->rank = 12;
  L("FOXTROT")->data->rank = 9;
  CountryModal* m = Modal();
  m->Show(C("BRAVO"));
  m->ShowPlantDialog();
  PlantDialog* d = m->plantDialog.get();
  const std::string hex = "#" + ColorService::ToHex(ColorService::BrightFontColor);
  auto option = [&](const char* f) {
    const auto& l = *L(f)->data;
    return l.firstname + " " + l.lastname + " <color=" + hex + ">Rank " + std::to_string(l.rank) + "</color>";
  };
  // Highest rank first; equal ranks in registry order.
  EXPECT_EQ(Options(d->leaderDropdown.get()), (std::vector<std::string>{option("ECHO"), option("ALPHA"), option("FOXTROT")}));
  const CountryData& b = *C("BRAVO")->data;
  // The expected price is rebuilt from the target country's three levels added together, the
  // selected rank and a base of 10000, so the dialog must read all of these from the current
  // selection.
  const int cost = PlantDialog::PlantCost(12, b.developmentLevel + b.economyLevel + b.militaryLevel, 10000);
  EXPECT_EQ(d->GetPlantCost(), cost);
  EXPECT_EQ(d->costText->text(), "Cost: <color=" + hex + ">$ " + EconomyService::ProperFormat(cost, false) + "</color>");
  const int months = ElectionService::GetMonthsUntilElectionAfterPlanting(C("BRAVO"), 12);
  EXPECT_EQ(ExtraInfoText(), "Planting this leader will shorten the election time to <b>" + std::to_string(months) +
                                 "</b> months. Chance of winning: <b>" +
                                 std::to_string(PlantLeaderService::GetElectionChance(months, 12)) + "%</b>");
  // Index 1 is ALPHA with rank 9. Changing the value must reprice the dialog without a RefreshCost
  // call.
  d->leaderDropdown->SetValue(1);  // the rank enters the price
  EXPECT_EQ(d->GetPlantCost(), PlantDialog::PlantCost(9, b.developmentLevel + b.economyLevel + b.militaryLevel, 10000));

  // Too little money: the confirm goes, the election line stays.
  Money() = d->GetPlantCost() - 1;
  d->RefreshCost();
  // Lack of money hides this button entirely. With no candidate the button stays visible but
  // disabled, as the NoCandidate test expects.
  EXPECT_FALSE(m->executePlantLeaderButton->gameObject()->activeSelf());
  EXPECT_TRUE(m->extraInfoObject->activeSelf());
  Money() = 10'000'000;
  d->RefreshCost();
  ASSERT_TRUE(m->executePlantLeaderButton->interactable());
  // Price and name are read before the click, because planting changes the state that both are
  // taken from.
  const int paid = d->GetPlantCost();
  const std::string alpha = L("ALPHA")->GetFullName();
  m->executePlantLeaderButton->Click();
  // The second click comes in the same frame as the first. It must neither charge again nor count
  // another attempt, which the next two checks confirm: one price gone and a PlantAttempt of 1.
  m->executePlantLeaderButton->Click();
  EXPECT_EQ(Money(), 10'000'000 - paid);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::PlantAttempt), 1);
  ASSERT_TRUE(C("BRAVO")->data->plantedLeader);
  EXPECT_EQ(C("BRAVO")->data->plantedLeader->firstname + " " + C("BRAVO")->data->plantedLeader->lastname, alpha);
  EXPECT_FALSE(m->plantButton->gameObject()->activeSelf());  // a plant waits now
  EXPECT_TRUE(m->IsOpen());
}

// The start view stays active under its dialogs: each covers it, or its description shows
// through the dialog's text.
TEST_F(CountryViewsTest, DialogsOverTheStartViewHideIt) {
  for (const char* name : {"BribeDialog", "AssassinateDialog", "PlantDialog", "MoveHQDialog"}) {
    auto* o = engine::Scene::Find(std::string(paths::CountryModal) + "/Holder/MainDialog/Main/Right/" + name);
    // Stops the test at a missing dialog, since the pointer is dereferenced right after.
    ASSERT_NE(o, nullptr) << name;
    auto* backing = o->GetComponent<engine::ui::Image>();
    ASSERT_NE(backing, nullptr) << name;
    // Alpha must be exactly 1, because any lower value lets the start view's text mix with the
    // dialog's.
    EXPECT_EQ(backing->color().a, 1.0f) << name;
  }
}

TEST_F(CountryViewsTest, NoCandidateShowsADisabledConfirm) {
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));  // the only super-corrupted leader would be its own
  // Rank 10 is above the 9 that was enough to be listed in the planting test. ALPHA's leader is
  // therefore left out because the modal shows his own country, not because of his rank.
  L("ALPHA")->data->rank = 10;
  m->ShowPlantDialog();
  PlantDialog* d = m->plantDialog.get();
  EXPECT_EQ(Options(d->leaderDropdown.get()), (std::vector<std::string>{"No leaders available"}));
  EXPECT_FALSE(d->leaderDropdown->interactable());
  EXPECT_EQ(d->costText->text(), "No leaders available");
  EXPECT_TRUE(m->executePlantLeaderButton->gameObject()->activeSelf());
  EXPECT_FALSE(m->executePlantLeaderButton->interactable());
  EXPECT_FALSE(m->extraInfoObject->activeSelf());
}

TEST_F(CountryViewsTest, MoveHQAtThePriceAndBelow) {
  CountryModal* m = Modal();
  m->Show(C("ALPHA"));
  const int price = HQService::GetPriceToMove("ALPHA");
  // Money equal to the price must be enough; the second half of the test takes one less and
  // expects a refusal. This catches a comparison that is off by one in either direction.
  Money() = price;
  m->ShowMoveHQDialog();
  MoveHQDialog* d = m->moveHQDialog.get();
  EXPECT_EQ(d->priceText->text(), "Sneaky Move Inc. accepts a payment of " + EconomyService::ProperFormat(price, true) +
                                      " to move the HQ in a shady manner. ");
  EXPECT_EQ(Label(m->executeMoveHQButton.get()),
            "Move (<color=#FFD36A>" + EconomyService::ProperFormat(price, true) + "</color>)");
  EXPECT_TRUE(m->executeMoveHQButton->interactable());
  EXPECT_FALSE(m->extraInfoObject->activeSelf());
  // Goes back to the start view so that the dialog is opened anew and reads the changed money.
  m->ResetToStartDialog();
  Money() = price - 1;
  m->ShowMoveHQDialog();
  EXPECT_TRUE(m->executeMoveHQButton->gameObject()->activeSelf());
  // Here the button stays visible and is only disabled, with the reason in the extra info line,
  // unlike the plant dialog, which hides its button.
  EXPECT_FALSE(m->executeMoveHQButton->interactable());
  EXPECT_TRUE(m->extraInfoObject->activeSelf());
  EXPECT_EQ(ExtraInfoText(), "Not Enough Dollars");
}

TEST(SwapRankColour, DullRedToGold) {
  WorldLeader* none = nullptr;
  // A null leader must give grey text with a question mark instead of a crash. The two ends of the
  // colour scale, rank 0 and rank 20, are checked in the swap list test.
  EXPECT_EQ(MoveLeader::GetRankColoredText(none), "<color=#777777>Rank ?</color>");
}

TEST_F(CountryViewsTest, SwapListPricesMovesAndWaitsWhilePaused) {
  L("ALPHA")->data->rank = 0;
  L("ECHO")->data->rank = 20;
  // The target's portrait shows its frame elsewhere; the swap view's copy never does.
  auto made = L("ALPHA")->GetPortrait();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(made, 100));
  ASSERT_TRUE(made.Result());
  // The frame is switched on at the original portrait, so a copy that merely took over its state
  // would show it and fail the check further down.
  made.Result()->ShowFrame();
  EXPECT_EQ(MoveLeader::GetRankColoredText(L("ALPHA")), "<color=#8C4040>Rank 0</color>");
  EXPECT_EQ(MoveLeader::GetRankColoredText(L("ECHO")), "<color=#FFD147>Rank 20</color>");
  CountryModal* m = Modal();
  m->Show(C("FOXTROT"));
  m->ShowMoveLeaderDialog();
  MoveLeader* v = m->moveLeaderDialog.get();
  Frames(2);
  auto entry = [](const char* f) {
    return C(f)->data->name + " - " + L(f)->GetFullName() + " (" + MoveLeader::GetRankColoredText(L(f)) + ")";
  };
  // FOXTROT is corrupted as well but is missing from the list, because a country cannot swap with
  // itself. The first entry, ALPHA, is preselected.
  EXPECT_EQ(Options(v->leaderDropdown.get()), (std::vector<std::string>{entry("ALPHA"), entry("ECHO")}));
  EXPECT_EQ(v->mainSwapText->text(), "Swap " + L("FOXTROT")->GetFancyName() + " with:");
  EXPECT_EQ(v->selectedTargetCountry.get(), C("ALPHA"));
  ASSERT_TRUE(v->currentPortrait);
  ASSERT_NE(v->currentPortrait->FindChild("frame"), nullptr);
  EXPECT_FALSE(v->currentPortrait->FindChild("frame")->activeSelf());
  // The price is taken before the swap, while both leaders still sit in their old countries.
  const int price = MoveLeaderService::GetSwapPrice(C("FOXTROT"), C("ALPHA"));
  EXPECT_EQ(Label(m->executeMoveLeaderButton.get()),
            "Move (<color=#FFD36A>" + EconomyService::ProperFormat(price, true) + "</color>)");

  // L looks a leader up by country, so the pointers are kept here to prove that the two changed
  // places.
  WorldLeader* home = L("FOXTROT");
  WorldLeader* away = L("ALPHA");
  // The engine is paused before the click, so the swap, the payment and the confirmation all have
  // to work without game time passing.
  GameEngineService::Engine()->Pause();
  m->executeMoveLeaderButton->Click();
  Frames(3);
  EXPECT_EQ(Money(), 10'000'000 - price);
  EXPECT_EQ(L("FOXTROT"), away);
  EXPECT_EQ(L("ALPHA"), home);
  EXPECT_EQ(Label(m->executeMoveLeaderButton.get()), "Moved!");
  EXPECT_FALSE(m->executeMoveLeaderButton->interactable());
  // Calling the method directly goes round the disabled button. The unchanged money further down
  // shows that no second swap was paid for.
  v->ExecuteMoveLeader();  // during the confirmation: nothing
  EXPECT_EQ(v->mainSwapText->text(), "Leader swapped between\n<b>Foxtrot</b> and <b>Alpha</b>");
  // 1.5 s of real time, while the game stands still.
  for (int i = 0; i < 80; ++i) Frames(1);
  EXPECT_EQ(Label(m->executeMoveLeaderButton.get()), "Moved!");
  for (int i = 0; i < 20; ++i) Frames(1);
  EXPECT_EQ(Money(), 10'000'000 - price);
  EXPECT_NE(Label(m->executeMoveLeaderButton.get()), "Moved!");
  EXPECT_EQ(v->selectedTargetCountry.get(), C("ALPHA"));
  // The view is usable again and names the leader who has just arrived in FOXTROT, while ALPHA
  // remains the selected target.
  EXPECT_EQ(v->mainSwapText->text(), "Swap " + away->GetFancyName() + " with:");
  EXPECT_TRUE(m->IsOpen());
  GameEngineService::Engine()->Unpause();
}

// Mends: a side without a leader is no swap (no free "Leader swapped"); a modal the player
// moved on from is left where he put it.
TEST_F(CountryViewsTest, SwapMends) {
  CountryModal* m = Modal();
  m->Show(C("FOXTROT"));
  m->ShowMoveLeaderDialog();
  MoveLeader* v = m->moveLeaderDialog.get();
  Frames(2);
  ASSERT_EQ(v->selectedTargetCountry.get(), C("ALPHA"));
  // The chosen target's leader is gone meanwhile: its price of 0 buys nothing.
  C("ALPHA")->RemoveMyWorldLeader();
  Frames(1);
  // The view was not reopened after the leader left, so the button is refreshed by hand.
  v->UpdateMoveButtonText();
  EXPECT_FALSE(m->executeMoveLeaderButton->interactable());
  // The direct call skips the disabled button, which proves that the method itself refuses a side
  // without a leader.
  v->ExecuteMoveLeader();
  Frames(2);
  EXPECT_EQ(Money(), 10'000'000);
  EXPECT_EQ(v->mainSwapText->text().find("Leader swapped"), std::string::npos);
  EXPECT_FALSE(v->isSwapping);

  m->ShowMoveLeaderDialog();
  Frames(2);
  v->leaderDropdown->SetValue(0);
  Frames(2);
  m->executeMoveLeaderButton->Click();
  // Closing and reopening on BRAVO happens before another frame runs, so the swap's delayed work
  // finishes while the modal already shows a different country.
  m->Close();
  m->Show(C("BRAVO"));
  // At 60 frames a second this is 2 s, longer than the 1.5 s confirmation, so a late reset of the
  // view would have happened by now.
  for (int i = 0; i < 120; ++i) Frames(1);
  EXPECT_EQ(m->country.get(), C("BRAVO"));
  EXPECT_NE(m->countryTitleText->text().find("Bravo"), std::string::npos);
  EXPECT_FALSE(v->isSwapping);
}

// Opening the view shows a loading text at once and the report one frame later. Each case
// therefore opens it, runs a frame and only then reads the texts.
TEST_F(CountryViewsTest, IntelLoadsForOneFrameThenReports) {
  CountryModal* m = Modal();
  auto* intel = m->intelView->GetComponent<IntelDialog>();
  // A democracy with a plant: the paragraph names him, the status list leaves him out.
  L("ECHO")->data->rank = 9;
  PlantLeaderService::PlantExistingLeader(L("ECHO"), C("BRAVO"));
  FinishExits();
  m->Show(C("BRAVO"));
  m->ShowIntel();
  EXPECT_EQ(intel->worldLeaderDescription->text(), IntelDialog::LoadingText);
  Frames(1);
  const std::string d = intel->worldLeaderDescription->text();
  EXPECT_NE(d.find("The democratic leader is currently feeling <b>"), std::string::npos) << d;
  const auto& p = *C("BRAVO")->data->plantedLeader;
  EXPECT_NE(d.find(" Waiting for that election is the planted leader <b>" + p.firstname + " " + p.lastname +
                   "</b> (Rank <b>9</b>)."),
            std::string::npos)
      << d;
  for (auto* row : intel->statusHolder->children())
    if (row->activeSelf()) {
      // The first letter is left out so that both "Planted" and "planted" would be found.
      EXPECT_EQ(row->FindChild("StatusName")->GetComponent<engine::ui::Text>()->text().find("lanted"),
                std::string::npos);
    }
  EXPECT_NE(intel->neighboursText->text().find("Neighbour countries: <color=#"), std::string::npos);
  EXPECT_FALSE(intel->allianceText->gameObject()->activeSelf());
  // With no alliance text beside it, the neighbour block takes its full minimum width.
  EXPECT_EQ(intel->neighbourLayoutElement->minWidth(), IntelDialog::NeighbourHolderFullMinWidth);

  // A corrupted leader's rank against the required 7; influence with and without sources.
  struct Row {
    int rank;
    const char* fragment;
  };
  // The requirement is inclusive: 6 is too weak and 7 is already enough.
  for (const Row& r : {Row{6, ", not strong enough yet to stop falling growth. Requires rank <b>7</b>."},
                       Row{7, ", strong enough (<b>7</b>) to stop this country's growth from going down"}}) {
    L("ALPHA")->data->rank = r.rank;
    C("ALPHA")->data->democraticInfluenceTotal = 12;
    C("ALPHA")->data->democraticInfluenceLastMonth = 3;
    m->Show(C("ALPHA"));
    m->ShowIntel();
    Frames(1);
    EXPECT_NE(intel->worldLeaderDescription->text().find(r.fragment), std::string::npos);
    const std::string influence = intel->influenceText->text();
    // A position of 0 means that the text starts with this sentence, not merely that it contains
    // it.
    EXPECT_EQ(influence.find("Democratic Neighbour Influence: <b>12</b> (increased 3 last month). "), 0u) << influence;
    EXPECT_NE(influence.find("People will start doubting above <b>"), std::string::npos);
  }
  // Both the total and last month's rise are 0, so the influence line is hidden rather than shown
  // with zeros.
  C("ALPHA")->data->democraticInfluenceTotal = 0;
  C("ALPHA")->data->democraticInfluenceLastMonth = 0;
  m->Show(C("ALPHA"));
  m->ShowIntel();
  Frames(1);
  EXPECT_FALSE(intel->influenceText->gameObject()->activeSelf());

  // Mend: no leader in office reads so, not "Loading" for good.
  C("CHARLIE")->RemoveMyWorldLeader();
  Frames(1);
  m->Show(C("CHARLIE"));
  m->ShowIntel();
  Frames(1);
  EXPECT_EQ(intel->worldLeaderDescription->text(), IntelDialog::NoLeaderText);
}

}  // namespace
}  // namespace graft::testing
