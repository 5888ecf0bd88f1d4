// The HQ tuning, the upgrade shop and its decision points, and the monthly unlock schedule.
#include <set>

#include "../operations/CovertFixture.h"
#include "core/records/AssassinConfig.h"
#include "core/records/HQConfig.h"
#include "engine/data/Record.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQTimeChange.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/RankService.h"
#include "operations/Assassin.h"
#include "operations/AssassinService.h"
#include "world/CountryConnectionService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using U = UpgradeNames;

// Sets records by hand, runs the services that read them and checks values, money, log lines and
// memos. Bought upgrades and their switches live in the HQ's record, unlocked ones in the
// player's: the monthly schedule adds to the second list, and a purchase adds to the first.
// ScheduleTest extends this fixture with helpers that put the clock, the statistics and the
// corrupted countries in place, which has to happen before HQTimeChange::MonthlyChange reads them.
class UpgradesTest : public CovertFixture {
 protected:
  static HQData& Hq() { return *HQService::GetHQ()->data; }
  static void Buy(std::initializer_list<U> upgrades) {
    for (U u : upgrades) HQUpgradesService::AddUpgradeToHQ(u);
  }
  static std::vector<std::string> Names(const std::vector<ShopUpgrade*>& list) {
    std::vector<std::string> names;
    for (auto* u : list) names.push_back(u->displayName);
    return names;
  }
};

TEST_F(UpgradesTest, TuningUnderNormalAndTheClampedDiscount) {
  // Holds the getter and not its result, so each value is computed under the mode in force when
  // the loop calls it.
  struct Row {
    int (*getter)();
    int value;
  };
  const Row rows[] = {{&HQConfig::MovingHQBaseCost, 35000},
                      {&HQConfig::MonthsUntilUpgradeAutoMove, 26},
                      {&HQConfig::NumberOfDispatchedPolicesUntilUpgradeAutoMove, 10},
                      {&HQConfig::MonthsUntilUpgradeAssassinsAimThree, 92},
                      {&HQConfig::SuccessKillsUntilUpgradeAssassinsSpeedTwo, 35},
                      {&HQConfig::CorruptionPercentUntilUpgradeAutoPropaganda, 35},
                      {&HQConfig::AutoPropagandaTowerDiscountPercent, 10},
                      {&HQConfig::CorruptionPercentUntilUpgradeHQPipesSix, 82},
                      {&HQConfig::HQPipesPaymentIncrease, 15}};
  for (const Row& r : rows) EXPECT_EQ(r.getter(), r.value);
  EXPECT_EQ(HQConfig::GameMode(), GameMode::Normal);
  // A discount of 10 percent leaves a factor of 1 - 0.10 = 0.9.
  EXPECT_FLOAT_EQ(HQConfig::AutoPropagandaTowerPriceMultiplier(), 0.9f);
  // The second record exists and scales with halves to even: 26 x 1.15 = 29.9 -> 30.
  EXPECT_FLOAT_EQ(HQConfig::ModeConfigs().at(GameMode::NGPlus).autoMoveTimeMultiplier, 1.15f);
  HQConfig::SetGameMode(GameMode::NGPlus);
  EXPECT_EQ(HQConfig::MonthsUntilUpgradeAutoMove(), 30);
  // 35000 x 1.25, which needs no rounding.
  EXPECT_EQ(HQConfig::MovingHQBaseCost(), 43750);
  // Back to the mode whose record is edited next; under NGPlus those edits would not reach the
  // getter.
  HQConfig::SetGameMode(GameMode::Normal);
  // A reference on purpose: the writes below must land in the record that the getter reads.
  auto& normal = HQConfig::ModeConfigs()[GameMode::Normal];
  normal.autoPropagandaDiscountMultiplier = 15;  // 150 %
  // 1 - 1.5 would be -0.5; the discount is held at 100 percent, so a tower can become free but
  // never pay money out.
  EXPECT_FLOAT_EQ(HQConfig::AutoPropagandaTowerPriceMultiplier(), 0.0f);
  normal.autoPropagandaDiscountMultiplier = -2;  // -20 %
  // 1 + 0.2 would be 1.2; a negative discount is held at zero, so it cannot raise the price.
  EXPECT_FLOAT_EQ(HQConfig::AutoPropagandaTowerPriceMultiplier(), 1.0f);
}

TEST_F(UpgradesTest, TheRegistryInItsOrderWithItsTexts) {
  const std::vector<U> order{U::ARROW_BRIBE,  U::ASSASSINS_AIM_MK1, U::ASSASSINS_AIM_MK2, U::ASSASSINS_AIM_MK3,
                             U::ASSASSINS_SPEED_MK1, U::ASSASSINS_SPEED_MK2, U::AUTO_PROPAGANDA, U::HQ_PIPES_MK1,
                             U::HQ_PIPES_MK2, U::HQ_PIPES_MK3, U::HQ_PIPES_MK4, U::HQ_PIPES_MK5, U::HQ_PIPES_MK6,
                             U::LEADER_ACADEMY, U::AUTO_MOVE, U::TROLL_FACTORY};
  const auto all = HQUpgradesService::GetAllUpgrades();
  // Must stop the test on a difference, because the loop indexes both lists by the same i.
  ASSERT_EQ(all.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(all[i]->upgradeName, order[i]) << i;
  auto* pipes = HQUpgradesService::GetUpgrade(U::HQ_PIPES_MK1);
  // The 15 percent is the same figure as HQPipesPaymentIncrease, and the 10 percent of the
  // propaganda text below equals its tuning value; a change of tuning has to be followed here.
  EXPECT_EQ(pipes->description, "+1 HQ protection reach. +15% connection income.");
  EXPECT_NE(pipes->longDescription.find("can be extened to"), std::string::npos);
  EXPECT_NE(pipes->longDescription.find("countries by  15%."), std::string::npos);
  auto* relocator = HQUpgradesService::GetUpgrade(U::AUTO_MOVE);
  EXPECT_EQ(relocator->description, "Moves your Headquarter upon inspection (is then disposed). ");
  EXPECT_TRUE(relocator->consumable && relocator->togglable);
  EXPECT_EQ(HQUpgradesService::GetUpgrade(U::AUTO_PROPAGANDA)->description,
            "Automatically builds a propaganda tower with a 10% discount when a country is corrupted.");
  std::vector<U> togglable;
  for (auto* u : all)
    if (u->togglable) togglable.push_back(u->upgradeName);
  // Filtered from the registry, so it keeps that order, in which AUTO_MOVE comes after
  // AUTO_PROPAGANDA.
  EXPECT_EQ(togglable, (std::vector<U>{U::ARROW_BRIBE, U::AUTO_PROPAGANDA, U::AUTO_MOVE}));

  // Every kind unlocked, in reverse: the shop's order by name.
  PlayerService::GetPlayerData()->upgradesUnlocked.assign(order.rbegin(), order.rend());
  // The order goes by display name, not by enum: AUTO_MOVE is shown as Relocator Headquarter and
  // so stands near the end, and plain HQ Pipes precedes its longer forms.
  EXPECT_EQ(Names(HQUpgradesService::GetAvailableUpgrades()),
            (std::vector<std::string>{"Arrow Bribe", "Assassins Aim Mk I", "Assassins Aim Mk II", "Assassins Aim Mk III",
                                      "Assassins Speed Mk I", "Assassins Speed Mk II", "Auto Propaganda Tower",
                                      "HQ Pipes", "HQ Pipes MK2", "HQ Pipes MK3", "HQ Pipes MK4", "HQ Pipes MK5",
                                      "HQ Pipes MK6", "Leader Academy", "Relocator Headquarter", "Troll Factory"}));
}

TEST_F(UpgradesTest, DecisionPointsByTheSetBought) {
  // Pipe steps: one per mark up to MK5, fifteen for MK6; the troll factory counts one.
  struct PipeRow {
    std::vector<U> bought;
    int steps;
  };
  // The last row adds 5 x 1 for the first five marks and 15 for MK6, which gives 20.
  const PipeRow pipes[] = {{{}, 0},
                           {{U::HQ_PIPES_MK1, U::HQ_PIPES_MK2}, 2},
                           {{U::HQ_PIPES_MK1, U::HQ_PIPES_MK2, U::HQ_PIPES_MK3, U::HQ_PIPES_MK4, U::HQ_PIPES_MK5,
                             U::HQ_PIPES_MK6},
                            20}};
  for (const PipeRow& r : pipes) {
    Hq().upgradesBought = r.bought;
    EXPECT_EQ(CountryConnectionService::GetStepsFromUpgrades(), r.steps) << r.steps;
  }
  IntValue trolls;
  Hq().upgradesBought = {U::TROLL_FACTORY};
  // True says that the upgrade ran; its effect comes back through the number passed in, raised
  // here from 0 to 1.
  EXPECT_TRUE(HQUpgradesService::RunUpgradeIfExisting(U::TROLL_FACTORY, trolls));
  EXPECT_EQ(trolls.Value(), 1);
  // A target of another kind does nothing (the pipes need a number), yet the upgrade ran.
  EXPECT_TRUE(HQUpgradesService::RunUpgradeIfExisting(U::TROLL_FACTORY, C("ALPHA")));

  // Assassins: one made before the purchase keeps its values; one made after gets all five.
  auto* before = engine::GameObject::Create("Before")->AddComponent<Assassin>();
  // Only the troll factory is bought at this moment, so nothing is added. The checks at the end
  // show that later purchases do not reach back to this assassin.
  AssassinService::ApplyUpgrades(before);
  Hq().upgradesBought = {U::ASSASSINS_AIM_MK1, U::ASSASSINS_SPEED_MK1, U::ASSASSINS_AIM_MK2, U::ASSASSINS_SPEED_MK2,
                         U::ASSASSINS_AIM_MK3};
  auto* after = engine::GameObject::Create("After")->AddComponent<Assassin>();
  // Read before the upgrades are applied, as the base that the gains are measured from.
  const float aim = after->baseKillingModifier, speed = after->baseSpeed;
  AssassinService::ApplyUpgrades(after);
  // The three aim marks add up to 0.4, and the two speed marks to 1.4 times the configured base
  // speed.
  EXPECT_NEAR(after->baseKillingModifier - aim, 0.4f, 1e-5);
  EXPECT_NEAR(after->baseSpeed - speed, 1.4f * AssassinConfig::BaseSpeed(), 1e-5);
  EXPECT_FLOAT_EQ(before->baseKillingModifier, aim);
  EXPECT_FLOAT_EQ(before->baseSpeed, speed);

  // Academy: rank 5 waits 13 months with it, 18 without.
  WorldLeader* leader = L("ALPHA");
  leader->data->rank = 5;
  Hq().upgradesBought = {};
  EXPECT_EQ(RankService::CalculateMonthsUntilNextPromotion(leader), 18);
  Hq().upgradesBought = {U::LEADER_ACADEMY};
  EXPECT_EQ(RankService::CalculateMonthsUntilNextPromotion(leader), 13);
}

TEST_F(UpgradesTest, TheRelocatorMovesOrStaysBought) {
  MakeAll(PS::DEMOCRATIC);
  Make("DELTA", PS::CORRUPTED);
  Hq().upgradesBought = {U::AUTO_MOVE};
  // Nowhere to go: not used up, and the investigation goes on as without it.
  EXPECT_FALSE(HQUpgradesService::RunUpgradeIfExisting(U::AUTO_MOVE));
  EXPECT_EQ(Hq().upgradesBought, std::vector<U>{U::AUTO_MOVE});
  EXPECT_FALSE(log_.Contains("Upgrade AUTO_MOVE used!"));

  // Switched off: the warning, and it stays.
  HQUpgradesService::GetUpgrade(U::AUTO_MOVE)->SetToggledOn(false);
  // Gives the relocator a place to go, so that only the switch can hold it back.
  Make("ECHO", PS::CORRUPTED);
  EXPECT_FALSE(HQUpgradesService::RunUpgradeIfExisting(U::AUTO_MOVE));
  EXPECT_TRUE(log_.Contains("ShopUpgrade is not toggled on with upgradeName: AUTO_MOVE"));
  EXPECT_EQ(HQService::GetHomelandFormatName(), "DELTA");

  // On again with another corrupted country: the HQ moves and the relocator is used up.
  HQUpgradesService::GetUpgrade(U::AUTO_MOVE)->SetToggledOn(true);
  EXPECT_TRUE(HQUpgradesService::RunUpgradeIfExisting(U::AUTO_MOVE));
  // The relocator leaves the list within the call, while the move needs frames to finish; the
  // homeland is therefore checked after the loop below.
  EXPECT_TRUE(Hq().upgradesBought.empty());
  EXPECT_TRUE(log_.Contains("Upgrade AUTO_MOVE used!"));
  EXPECT_TRUE(MegaMessageShown("HQ Auto Moved"));
  for (int i = 0; i < 10; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(HQService::GetHomelandFormatName(), "ECHO");
  // Offered again, and bought again at its price.
  const long long money = Money();
  // Using it up removes it from the bought list only. It is still unlocked, which is why it can be
  // bought a second time.
  EXPECT_TRUE(HQUpgradesService::BuyUpgrade(HQUpgradesService::GetUpgrade(U::AUTO_MOVE)));
  EXPECT_EQ(Money(), money - 500000);
}

TEST_F(UpgradesTest, PurchasesAndTheSavedSwitches) {
  PlayerService::GetPlayerData()->money = 10;
  EXPECT_FALSE(HQUpgradesService::BuyUpgrade(HQUpgradesService::GetUpgrade(U::LEADER_ACADEMY)));
  EXPECT_TRUE(Hq().upgradesBought.empty());
  // A refused purchase leaves no trace: no entry in the list, no log line and no count in the
  // statistics.
  EXPECT_FALSE(log_.Contains("ShopUpgrade"));
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::UpgradesBought), 0);
  PlayerService::GetPlayerData()->money = 10'000'000;
  EXPECT_TRUE(HQUpgradesService::BuyUpgrade(HQUpgradesService::GetUpgrade(U::LEADER_ACADEMY)));
  EXPECT_EQ(Hq().upgradesBought, std::vector<U>{U::LEADER_ACADEMY});
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::UpgradesBought), 1);
  // The academy costs 2,000,000 of the 10,000,000.
  EXPECT_EQ(Money(), 8'000'000);

  // A switch survives a save and load; an older save without the key has every switch on.
  HQUpgradesService::GetUpgrade(U::ARROW_BRIBE)->SetToggledOn(false);
  HQData loaded;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(Hq()), loaded));
  // Only the switches that are off are written, so an empty list means that all are on.
  EXPECT_EQ(loaded.upgradesToggledOff, std::vector<U>{U::ARROW_BRIBE});
  HQData old;
  ASSERT_TRUE(engine::FromJsonText(R"({"homelandFormatName": "DELTA", "upgradesBought": [9]})", old));
  EXPECT_TRUE(old.upgradesToggledOff.empty());
  // A new game starts with every upgrade on.
  NewGame(Seed());
  // ARROW_BRIBE was switched off above, so this shows that the switch does not carry over into the
  // next game.
  EXPECT_TRUE(HQUpgradesService::GetUpgrade(U::ARROW_BRIBE)->isToggledOn());
}

TEST_F(UpgradesTest, ThreeSaveAndLoadCyclesKeepTheLists) {
  auto* player = PlayerService::GetPlayerData();
  player->upgradesUnlocked = {U::LEADER_ACADEMY, U::HQ_PIPES_MK1, U::AUTO_MOVE};
  Hq().upgradesBought = {U::HQ_PIPES_MK1, U::AUTO_MOVE};
  PlayerData playerCopy = *player;
  HQData hqCopy = Hq();
  for (int cycle = 0; cycle < 3; ++cycle) {
    // Fresh records in each cycle: a list that the text failed to carry would come back empty
    // instead of keeping its old content.
    PlayerData p;
    HQData h;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(playerCopy), p));
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(hqCopy), h));
    playerCopy = p;
    hqCopy = h;
  }
  EXPECT_EQ(playerCopy.upgradesUnlocked, player->upgradesUnlocked);
  EXPECT_EQ(hqCopy.upgradesBought, Hq().upgradesBought);
}

// ---- the schedule --------------------------------------------------------------------

class ScheduleTest : public UpgradesTest {
 protected:
  // As a set, so that the comparisons ignore the order in which upgrades were unlocked.
  static std::set<U> Unlocked() {
    const auto& list = PlayerService::GetPlayerData()->upgradesUnlocked;
    return {list.begin(), list.end()};
  }
  // Counts from 1, the start month itself. With a start in month 11 and monthsPlayed 3, months is
  // 10 + 2 = 12, which gives the next year and month 1. Values below 1 are not meant.
  static void Month(int monthsPlayed) {
    auto* timer = TimeService::GetWorldTimer();
    const int months = timer->startMonth - 1 + monthsPlayed - 1;
    timer->year = timer->startYear + months / 12;
    timer->month = months % 12 + 1;
  }
  // The service adds to a statistic, so the difference is passed: from 10 to 3 it adds -7. This
  // lets a later row go back to zero.
  static void Stat(StatNames stat, long long value) {
    PlayerLogService::AddOrModifyStat(stat, value - PlayerLogService::GetStat(stat));
  }
  // Makes the first count countries corrupted and all others democratic; count must not exceed the
  // eight names.
  static void Corrupt(int count) {
    MakeAll(PS::DEMOCRATIC);
    const char* names[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL"};
    for (int i = 0; i < count; ++i) Make(names[i], PS::CORRUPTED);
    WorldService::GetCorruptedCountriesPercent(false);  // the schedule reads the cached value
  }
};

TEST_F(ScheduleTest, TheTestsAndTheirComparisons) {
  struct Row {
    const char* what;
    int month;
    long long police, attempts, kills;
    bool tower;
    int corrupted;  // of eight countries
    std::set<U> unlocked;  // beyond the two start upgrades
  };
  // Neighbouring rows pin each comparison. Month 26 itself is enough for AUTO_MOVE, and so are ten
  // choppers in month 3, but ARROW_BRIBE needs more than ten and the first aim mark more than
  // eight attempts. Of eight countries, 7, 3 and 2 are 87.5, 37.5 and 25 percent: with the tower
  // unlocked, AUTO_PROPAGANDA opens at 37.5 and not at 25, its limit being 35.
  const Row rows[] = {
      {"quiet month 25", 25, 0, 0, 0, false, 1, {}},
      {"quiet month 26", 26, 0, 0, 0, false, 1, {U::AUTO_MOVE}},
      {"ten choppers early", 3, 10, 0, 0, false, 1, {U::AUTO_MOVE}},
      {"ten choppers, 30 months", 30, 10, 0, 0, false, 1, {U::AUTO_MOVE}},
      {"eleven choppers, 30 months", 30, 11, 0, 0, false, 1, {U::AUTO_MOVE, U::ARROW_BRIBE}},
      {"eight attempts", 2, 0, 8, 0, false, 1, {}},
      {"nine attempts", 2, 0, 9, 0, false, 1, {U::ASSASSINS_AIM_MK1}},
      {"tower locked at 88 %", 2, 0, 0, 0, false, 7, {U::HQ_PIPES_MK2}},
      {"tower unlocked at 38 %", 2, 0, 0, 0, true, 3, {U::AUTO_PROPAGANDA, U::HQ_PIPES_MK2}},
      {"tower unlocked at 25 %", 2, 0, 0, 0, true, 2, {U::HQ_PIPES_MK2}},
  };
  for (const Row& r : rows) {
    // Back to the two start upgrades, since unlocks add up and those of one row would show in the
    // next.
    PlayerService::GetPlayerData()->upgradesUnlocked = {U::LEADER_ACADEMY, U::HQ_PIPES_MK1};
    PlayerService::GetPlayerData()->buildingsUnlocked.clear();
    if (r.tower) PlayerService::GetPlayerData()->buildingsUnlocked = {BuildingNames::PROPAGANDA_TOWER};
    Month(r.month);
    Stat(StatNames::PoliceDispatched, r.police);
    Stat(StatNames::AssassinateFailed, r.attempts);
    Stat(StatNames::AssassinateSuccesFul, r.kills);
    Corrupt(r.corrupted);
    HQTimeChange::MonthlyChange();
    std::set<U> expected = r.unlocked;
    expected.insert({U::LEADER_ACADEMY, U::HQ_PIPES_MK1});
    EXPECT_EQ(Unlocked(), expected) << r.what;
  }
}

TEST_F(ScheduleTest, ChainsOpenOneMemberAMonth) {
  Month(5);
  Stat(StatNames::AssassinateFailed, 10);
  // The 40 kills exceed the 35 that the second speed mark asks for, and eight corrupted countries
  // make 100 percent, above the 82 for the last pipes. Every condition is thus met from the first
  // call.
  Stat(StatNames::AssassinateSuccesFul, 40);  // 50 attempts
  Corrupt(8);
  // Unlocking takes no money; only buying does.
  PlayerService::GetPlayerData()->money = 0;
  const std::vector<U> assassins{U::ASSASSINS_AIM_MK1, U::ASSASSINS_SPEED_MK1, U::ASSASSINS_AIM_MK2,
                                 U::ASSASSINS_SPEED_MK2, U::ASSASSINS_AIM_MK3};
  const std::vector<U> pipes{U::HQ_PIPES_MK2, U::HQ_PIPES_MK3, U::HQ_PIPES_MK4, U::HQ_PIPES_MK5, U::HQ_PIPES_MK6};
  // The clock stays at month 5 and no figure changes between the calls, so only the rule of one
  // new member per chain and call spreads the unlocks out. After the first call i = 0 is open in
  // both chains, after the fifth all five are.
  for (std::size_t month = 0; month < 5; ++month) {
    HQTimeChange::MonthlyChange();
    const auto unlocked = Unlocked();
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(unlocked.count(assassins[i]), i <= month ? 1u : 0u) << month << " " << i;
      EXPECT_EQ(unlocked.count(pipes[i]), i <= month ? 1u : 0u) << month << " " << i;
    }
  }
  // The memo of one unlock, exactly.
  auto memo = Message("HQ Pipes MK3 available");
  // Stops here if the memo was not sent, before its title is read.
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "Unlocked: HQ Pipes MK3");
  auto aim = Message("Assassins Aim Mk III available");
  ASSERT_TRUE(aim);
  EXPECT_EQ(aim->TitleText(), "Unlocked: Assassins Aim MK3");
  EXPECT_EQ(aim->MessageText(),
            "The final assassin kill training program is ready. Our mercenaries skilled up to a master "
            "level.\n\nUpgrade unlocked: <b>Assassins Aim Mk III</b>");
}

TEST_F(ScheduleTest, DayTenRunsItEvenWhenAFrameCrossesIt) {
  // The first month in which time alone unlocks AUTO_MOVE, so on day 9 only the day still holds it
  // back.
  Month(26);
  RunToDay(9);
  EXPECT_FALSE(HQUpgradesService::IsUnlocked(U::AUTO_MOVE));
  // No frame ever sees day 10 itself. The schedule must notice that the day was passed; a test for
  // equality would skip the whole month.
  TimeService::GetWorldTimer()->Advance(3.0);  // from day 9 past day 10 in one step
  EXPECT_GT(TimeService::GetCurrentDay(), 10);
  EXPECT_TRUE(HQUpgradesService::IsUnlocked(U::AUTO_MOVE));
  EXPECT_TRUE(Message("Relocator Headquarter available"));
}

}  // namespace
}  // namespace graft::testing
