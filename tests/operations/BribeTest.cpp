// Bribes: the price range in single precision, the chance the slider buys, and the two
// chains of a paid bribe and a refusal.
#include <climits>

#include "CovertFixture.h"
#include "core/EventManager.h"
#include "narration/BossBoss.h"
#include "operations/BribeService.h"
#include "operations/SuspectService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Checks what a bribe to a leader costs, how likely it is to work, and everything that follows
// from either result. SetUp leaves only the homeland DELTA corrupted, then zeroes aggression, sets
// each mood to 20 and empties the suspicion histories, so tests can compare with exact values. The
// two chain tests call HandleBribeSuccess and HandleBribeFailed directly, which leaves the random
// roll out of them. Their effects are then read back from money, statistics, the player's log, the
// histories and the message shown.
class BribeTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
    Make("DELTA", PS::CORRUPTED);
    WorldService::GetWorld()->data->worldAggression = 0;
    for (Country* c : WorldService::GetCountries()) {
      c->data->aggression = 0;
      c->GetMyWorldLeader()->data->mood = 20;
      c->GetMyWorldLeader()->data->suspectedCountriesHistory.clear();
    }
  }
  // Counts repeated entries too: a history may name the same culprit several times, and the tests
  // tell one entry from two.
  static int Entries(const std::string& f, const std::string& culprit) {
    const auto& h = L(f)->data->suspectedCountriesHistory;
    return static_cast<int>(std::count(h.begin(), h.end(), culprit));
  }
};

TEST_F(BribeTest, PriceRangeInSinglePrecision) {
  struct Row {
    int military, economy, development, countryAggression, worldAggression, mood;
    std::pair<int, int> range;
  };
  // Worked from the full-price row: 86400 is the low end for mood 20 and no aggression. Mood -1
  // triples it to 259200, while a combined aggression of 30 + 50 = 80 multiplies it by 1.8 to
  // 155520. The high end takes the same factors, 336000 becoming 1008000 and 604800.
  const Row rows[] = {
      {5, 5, 1, 0, 0, 20, {0, 0}},                      // development 1: free
      {3, 2, 2, 0, 0, 20, {24192, 94080}},              // 2 and 3 share a base, not the factor
      {3, 2, 3, 0, 0, 20, {25344, 98560}},
      {3, 2, 6, 0, 0, 20, {86400, 336000}},             // full price from 6
      {3, 2, 6, 0, 0, -1, {259200, 1008000}},           // angry: A + 2
      {3, 2, 6, 30, 50, 20, {155520, 604800}},          // combined aggression 80
      {10, 10, 10, 100, 100, -40, {9599999, 37333332}}, // the float product, not 9600000
  };
  for (const Row& r : rows) {
    // The rows share ALPHA, so each one writes all six inputs; a value left out would carry over
    // from the row before.
    CountryData* d = C("ALPHA")->data.get();
    d->militaryLevel = r.military;
    d->economyLevel = r.economy;
    d->developmentLevel = r.development;
    d->aggression = r.countryAggression;
    WorldService::GetWorld()->data->worldAggression = r.worldAggression;
    L("ALPHA")->data->mood = r.mood;
    EXPECT_EQ(BribeService::GetBribePriceRange(L("ALPHA")), r.range) << r.military << r.economy << r.development;
  }
  // Past the int range the price saturates, it never wraps to a negative one.
  CountryData* d = C("ALPHA")->data.get();
  d->militaryLevel = d->economyLevel = d->developmentLevel = 1'000'000;
  EXPECT_EQ(BribeService::GetBribePriceRange(L("ALPHA")), std::make_pair(INT_MAX, INT_MAX));
}

TEST_F(BribeTest, ChanceByPercent) {
  // The percentage is clamped to 0..100 and then mapped in a straight line from 0.45 to 0.9, so 50
  // gives 0.45 + 0.225 = 0.675, and even a full slider can fail.
  const std::pair<int, float> rows[] = {{-10, 0.45f}, {0, 0.45f}, {50, 0.675f}, {100, 0.9f}, {150, 0.9f}};
  for (auto [percent, chance] : rows) EXPECT_FLOAT_EQ(BribeService::BribeChance(percent), chance) << percent;
}

TEST_F(BribeTest, NegativePricesAreRefused) {
  const long long before = Money();
  // Taking -5 away would add 5 to the player's money, so both calls must refuse it and log an
  // error.
  EXPECT_FALSE(EconomyService::CanAfford(-5));
  EXPECT_FALSE(EconomyService::Pay(-5, CostCategories::BRIBE_WORLDLEADER));
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "a negative price"), 2u);
}

TEST_F(BribeTest, UnaffordableDoesNothingAndTheRollIsLogged) {
  PlayerService::GetPlayerData()->money = 10;
  BribeService::Bribe(L("ALPHA"), 11, 100);
  EXPECT_TRUE(L("ALPHA")->IsDemocratic());
  EXPECT_FALSE(log_.Contains("Bribe roll"));
  // With enough money the roll takes place, but its result is random, so only the logged chance is
  // checked.
  PlayerService::GetPlayerData()->money = 1000;
  BribeService::Bribe(L("ALPHA"), 11, 100);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, "success chance: 0.9"), 1u);
}

TEST_F(BribeTest, SuccessRunsItsChainInOrder) {
  auto* boss = HQService::GetBossBoss();
  boss->data->bounties = {{"BRAVO", 5000}};
  long long claimedAtStateChange = -1;
  int owner = 0;
  // The listener records the bounty statistic at the moment BRAVO changes state. Looking only
  // after the call could not tell which of the two came first.
  auto listening = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner, "bounty", [&](StateChangeEvent e) {
    if (e.countryFormatName == "BRAVO") claimedAtStateChange = PlayerLogService::GetStat(StatNames::BountyClaimed);
  });
  const long long before = Money();
  const int worldBefore = WorldAggression();
  BribeService::HandleBribeSuccess(L("BRAVO"), 1234);
  // The handler refers to locals of this test, so it is taken off the event as soon as the call it
  // watches is over.
  EventManager::StopListeningKey(GameEvents::StateChange, &owner, "bounty");

  EXPECT_EQ(claimedAtStateChange, 1);  // claimed before the change of state
  EXPECT_TRUE(boss->data->bounties.empty());
  // The bounty is paid on top of the price: -1234 + 5000 leaves the player 3766 richer.
  EXPECT_EQ(Money(), before - 1234 + 5000);
  EXPECT_TRUE(L("BRAVO")->IsCorrupt());
  EXPECT_GT(WorldAggression(), worldBefore);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::WorldLeaderBribeSuccessful), 1);
  auto* entry = dynamic_cast<BribeLogEntry*>(PlayerService::GetPlayerHistoryData()->log.back().get());
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->success);
  EXPECT_EQ(entry->homelandFormatName, "DELTA");
  // One step out; the bribed leader himself, now corrupted, is passed over.
  EXPECT_EQ(Entries("BRAVO", "DELTA"), 0);
  // ALPHA and CHARLIE border BRAVO. ECHO is two steps away, through ALPHA, and hears nothing.
  EXPECT_EQ(Entries("ALPHA", "DELTA"), 1);
  EXPECT_EQ(Entries("CHARLIE", "DELTA"), 1);
  EXPECT_EQ(Entries("ECHO", "DELTA"), 0);
  auto m = Message("successfulBribe");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->TitleText(), L("BRAVO")->GetFullName() + " was bribed!");
  EXPECT_NE(m->MessageText().find("<color=#008C26>$ " + EconomyService::ProperFormat(C("BRAVO")->GetPayment(), false) +
                                  "</color> a month in taxpayer money. Expect increased loyalty and income from "
                                  "<b>Bravo</b>."),
            std::string::npos);
}

TEST_F(BribeTest, RefusalKeepsTheMoneyAndSpreadsThreeSteps) {
  const long long before = Money();
  // Worked out before the refusal because the scaled increase grows with the country's suspicion,
  // which the refusal itself raises.
  const int expectedWorldRise = WorldService::GetCountryScaledAggressionIncrease(C("ALPHA"), 1);
  BribeService::HandleBribeFailed(L("ALPHA"), 999);
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(WorldAggression(), expectedWorldRise);  // raised by logging the refusal
  EXPECT_EQ(Aggression("ALPHA"), 1 + 1);            // +1, then the refuser's own suspicion
  // The refusal lowers the mood twice by 15, so 20 ends at -10.
  EXPECT_EQ(L("ALPHA")->data->mood, 20 - 15 - 15);
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::WorldLeaderBribeFailed), 1);
  // The refuser and three steps out; the corrupted homeland stops nothing here but gets none.
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE", "ECHO", "FOXTROT", "GOLF"}) EXPECT_EQ(Entries(f, "DELTA"), 1) << f;
  // DELTA lies three steps from ALPHA and is within range but corrupted; HOTEL is four steps away,
  // behind GOLF.
  for (const char* f : {"DELTA", "HOTEL"}) EXPECT_EQ(Entries(f, "DELTA"), 0) << f;
  auto m = Message("bribe_refused");
  ASSERT_TRUE(m);
  const std::string name = L("ALPHA")->GetFullName();
  EXPECT_EQ(m->TitleText(), name + " refused money!");
  EXPECT_EQ(m->MessageText(), name + " is not pleased. The leader of Alpha was offered a bribe but refused. " + name +
                                  " is now more determined to find crookedness in the world.");
  EXPECT_EQ(m->PortraitCountryFormatName, "ALPHA");

  // Aggression stops at 100, so the two single points a refusal adds change nothing here.
  C("BRAVO")->data->aggression = 100;
  BribeService::HandleBribeFailed(L("BRAVO"), 1);
  EXPECT_EQ(Aggression("BRAVO"), 100);
}

}  // namespace
}  // namespace graft::testing
