// A country's monthly payment, its corruption price and the world's monthly income, in
// single precision as the rules are written.
#include "WorldFixture.h"
#include "core/EconomyService.h"
#include "core/records/HQData.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// One row of the payment table: the fields up to homeland are written into HOTEL, and payment is
// the expected result, rounded to hundreds.
struct PaymentCase {
  const char* name;
  PS state;
  int rank;
  int economy, development;
  float bonus;
  int population;  // thousands
  bool mine, connected, homeland;
  int payment;
};

TEST_F(WorldFixture, PaymentTable) {
  BuildWorld();
  NewGame(3);
  // The figures fit 1600 per economy level times the bonus, 1600 per development level, and the
  // population in thousands divided by 38 with the fraction dropped: 2000 gives 52. In the two
  // rounding rows bonus and development are 0, so the population alone pays: 9500 / 38 = 250 and
  // 13300 / 38 = 350.
  const PaymentCase cases[] = {
      // 8000 + 8000 + 52 = 16052 -> 16100
      {"lost", PS::LOST, 1, 5, 5, 1.0f, 2000, false, false, false, 16100},
      // 16052 x (1 + 4/20) = 19262.4 -> 19300
      {"corrupted rank 4", PS::CORRUPTED, 4, 5, 5, 1.0f, 2000, false, false, false, 19300},
      {"democratic rank 4", PS::DEMOCRATIC, 4, 5, 5, 1.0f, 2000, false, false, false, 16100},
      // pipes add 15 %, not 0 %: 16052 x 1.15 = 18459.8 -> 18500
      {"connected", PS::LOST, 1, 5, 5, 1.0f, 2000, false, true, false, 18500},
      // the homeland joined to the HQ pays three times: 48156 -> 48200
      {"homeland connected", PS::LOST, 1, 5, 5, 1.0f, 2000, false, true, true, 48200},
      {"homeland, no pipes", PS::LOST, 1, 5, 5, 1.0f, 2000, false, false, true, 16100},
      // 16052 x 8 + 120000 = 248416 -> 248400
      {"mineral mine", PS::LOST, 1, 5, 5, 1.0f, 2000, true, false, false, 248400},
      // 2.5 hundreds round to the even 2, 3.5 to 4
      {"250 rounds to 200", PS::LOST, 1, 5, 0, 0.0f, 9500, false, false, false, 200},
      {"350 rounds to 400", PS::LOST, 1, 5, 0, 0.0f, 13300, false, false, false, 400},
      // 1.5 x 4800 + 3200 + 26 = 10426 -> 10400
      {"bonus payment", PS::LOST, 1, 3, 2, 1.5f, 1000, false, false, false, 10400},
  };
  Country* hotel = C("HOTEL");
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.name);
    L("HOTEL")->ChangePoliticalState(c.state);
    L("HOTEL")->data->rank = c.rank;
    auto& d = *hotel->data;
    d.economyLevel = c.economy;
    d.developmentLevel = c.development;
    d.bonusPayment = c.bonus;
    d.populationThousands = c.population;
    // One country serves all rows, so every input is written anew; without this the mine of one
    // row would still pay in the next.
    d.buildingNames.clear();
    if (c.mine) d.buildingNames.push_back(BuildingNames::MINERAL_MINE);
    hotel->SetConnectedWithHQ(c.connected);
    SetHomeland(c.homeland ? "HOTEL" : "");
    EXPECT_EQ(hotel->GetPayment(), c.payment);
  }
  // The lost country of the first line: 10000 + 16100 x 5.
  L("HOTEL")->ChangePoliticalState(PS::LOST);
  // The last row left economy 3, development 2 and bonus 1.5, so the values of the first row are
  // put back before the price is asked: 10000 + 80500 = 90500.
  hotel->SetConnectedWithHQ(false);
  SetHomeland("");
  auto& d = *hotel->data;
  d.economyLevel = 5, d.developmentLevel = 5, d.bonusPayment = 1, d.populationThousands = 2000;
  d.buildingNames.clear();
  EXPECT_EQ(hotel->GetCorruptionPrice(), 90500);
}

TEST_F(WorldFixture, MonthlyIncomeOfCorruptedCountriesWithHeldContinents) {
  BuildWorld();
  NewGame(4);
  EXPECT_EQ(EconomyService::CalculateMonthlyIncomes(), 0);
  L("ALPHA")->ChangePoliticalState(PoliticalState::CORRUPTED);  // Europe
  L("ECHO")->ChangePoliticalState(PoliticalState::CORRUPTED);   // Africa
  const long long alpha = C("ALPHA")->GetPayment(), echo = C("ECHO")->GetPayment();
  EXPECT_EQ(EconomyService::CalculateMonthlyIncomes(), alpha + echo);
  // Written straight into the record, since one corrupted country would not take Africa. ALPHA
  // lies in Europe and must stay without the bonus.
  PlayerService::GetPlayerData()->takenContinents = {ContinentNames::AFRICA};
  // The product has to be formed in float before it is cut to a whole number. For a payment of
  // 16100, float rounds to 20930, while 1.3f widened to double gives 20929.999 and would be cut to
  // 20929.
  EXPECT_EQ(EconomyService::CalculateMonthlyIncomes(), alpha + static_cast<long long>(1.3f * static_cast<float>(echo)));
}

TEST_F(WorldFixture, ScaledAggressionIncrease) {
  BuildWorld();
  NewGame(6);
  Country* golf = C("GOLF");
  struct Case {
    int development, base, increase;
  };
  // The factor runs from 1 at development 1 to 2 at development 10, in steps of 1/9. At
  // development 5 a base of 4 gives 5.8, rounded to 6. A base of zero or less gives 0.
  for (Case c : {Case{1, 1, 1}, Case{5, 4, 6}, Case{10, 2, 4}, Case{10, 3, 6}, Case{3, 0, 0}, Case{3, -2, 0}}) {
    golf->data->developmentLevel = c.development;
    EXPECT_EQ(WorldService::GetCountryScaledAggressionIncrease(golf, c.base), c.increase)
        << c.development << " " << c.base;
  }
  // With no country there is no development to scale by, so the base comes back as it is.
  EXPECT_EQ(WorldService::GetCountryScaledAggressionIncrease(nullptr, 3), 3);
}

}  // namespace
}  // namespace graft::testing
