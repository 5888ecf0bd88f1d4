// Continents: taken when every country has a corrupt leader, lost with any one of them,
// the memo and its figure, and a country outside the seven continents.
#include "RulesFixture.h"
#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "world/ContinentService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

class ContinentTest : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    MakeAll(PS::DEMOCRATIC);
  }
  static bool Holds(ContinentNames c) { return PlayerService::GetPlayer()->HasContinent(c); }
};

TEST_F(ContinentTest, TheLastCountryOfEuropeTakesIt) {
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE"}) Make(f, PS::CORRUPTED);
  EXPECT_FALSE(Holds(ContinentNames::EUROPE));
  engine::LogCapture log;
  Make("DELTA", PS::CORRUPTED);
  EXPECT_EQ(PlayerService::GetPlayerData()->takenContinents, std::vector<ContinentNames>{ContinentNames::EUROPE});
  auto memo = Message("continent_taken_europe");
  ASSERT_TRUE(memo);
  EXPECT_EQ(memo->TitleText(), "Europe Is Ours");
  EXPECT_EQ(memo->MessageText(),
            "Every country in <b>Europe</b> now answers to us. Owning this entire continent means it will pay "
            "<color=#008C26><b>70% more</b></color>.\n\nKeep the countries under control. Lose one, and we lose the "
            "bonus.");
  EXPECT_EQ(memo->Mode, Notification::DisplayMode::BossMessage);
  EXPECT_TRUE(memo->DisplayPreview);
  // Hiding the memo shows the big message.
  EXPECT_FALSE(MegaMessageShown("EUROPE TAKEN"));
  CloseMessagesUntil([&] { return MegaMessageShown("EUROPE TAKEN"); });
  EXPECT_TRUE(MegaMessageShown("EUROPE TAKEN"));

  // Another raise for an already taken continent changes nothing.
  Make("DELTA", PS::CORRUPTED);
  EXPECT_EQ(Count("continent_taken_europe"), 1);
  EXPECT_EQ(PlayerService::GetPlayerData()->takenContinents.size(), 1u);

  // Losing one of its countries loses it.
  Make("BRAVO", PS::LOST);
  EXPECT_FALSE(Holds(ContinentNames::EUROPE));
  EXPECT_TRUE(MegaMessageShown("EUROPE LOST"));
  EXPECT_FALSE(Holds(ContinentNames::AFRICA));
}

TEST_F(ContinentTest, NoChangeWhileACountryHasNoLeaderPiece) {
  for (const char* f : {"ALPHA", "BRAVO", "CHARLIE", "DELTA"}) Make(f, PS::CORRUPTED);
  ASSERT_TRUE(Holds(ContinentNames::EUROPE));
  // A corrupt leader in his exit still counts as corrupt-led.
  C("CHARLIE")->ReplaceLeader(PS::DEMOCRATIC);
  ContinentService::ContinentCheck(ContinentNames::EUROPE);
  EXPECT_TRUE(Holds(ContinentNames::EUROPE));
  // Between a leader's removal and his successor nothing is decided.
  Make("ALPHA", PS::LOST);  // the loss is noticed now...
  ASSERT_FALSE(Holds(ContinentNames::EUROPE));
  PlayerService::GetPlayerData()->takenContinents = {ContinentNames::EUROPE};
  C("ALPHA")->RemoveMyWorldLeader();
  ContinentService::ContinentCheck(ContinentNames::EUROPE);
  EXPECT_TRUE(Holds(ContinentNames::EUROPE));  // ...but not while ALPHA has no piece
}

TEST_F(ContinentTest, TheFigureOfEachContinent) {
  const std::pair<ContinentNames, int> figures[] = {
      {ContinentNames::AFRICA, 30},        {ContinentNames::ASIA, 50},          {ContinentNames::EUROPE, 70},
      {ContinentNames::NORTH_AMERICA, 80}, {ContinentNames::SOUTH_AMERICA, 40}, {ContinentNames::SOUTH_EAST_ASIA, 40},
      {ContinentNames::WEST_ASIA, 40}};
  for (auto [name, percent] : figures) {
    Continent* continent = ContinentService::GetContinent(name);
    ContinentService::ShowContinentTakenMessages(continent);
    const std::string key = "continent_taken_" + engine::ToLowerAscii(engine::EnumName(name));
    auto memo = Message(key);
    ASSERT_TRUE(memo) << key;
    EXPECT_NE(memo->MessageText().find("<b>" + std::to_string(percent) + "% more</b>"), std::string::npos) << key;
  }
  EXPECT_TRUE(Message("continent_taken_north_america"));
}

// A country whose continent is none of the seven: the world logs the failed check and the
// other listeners of the same raise still hear it.
TEST_F(ContinentTest, AnUnknownContinentIsLoggedAndTheRaiseGoesOn) {
  C("HOTEL")->data->continent = ContinentNames::NONE;
  Make("BRAVO", PS::CORRUPTED);
  C("BRAVO")->data->discipline = 50;
  int heard = 0;
  int owner = 0;
  auto listening = EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, &owner, "after the world",
                                                 [&](StateChangeEvent e) { heard += e.countryFormatName == "HOTEL"; });
  engine::LogCapture log;
  Make("HOTEL", PS::CORRUPTED);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Continent 'NONE' was not found. This is bad!"), 1u);
  // The rest of the world's own step ran too: the reward of a newly corrupted country.
  EXPECT_EQ(C("BRAVO")->data->discipline, 53);
  EXPECT_THROW(ContinentService::GetContinent(ContinentNames::NONE), std::runtime_error);
  EventManager::StopListeningKey(GameEvents::StateChange, &owner, "after the world");
}

// The continents asked for before the world exists (a screen opened at the start): they
// still get their countries once the world is built, and one corrupted country takes none.
class ContinentsAskedEarlyTest : public ContinentTest {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ASSERT_EQ(ContinentService::GetContinents().size(), 7u);
    BuildWorld(Countries());
    NewGame(Seed());
    MakeAll(PS::DEMOCRATIC);
  }
};

TEST_F(ContinentsAskedEarlyTest, TheyStillGetTheirCountriesAndOneCountryTakesNone) {
  EXPECT_EQ(ContinentService::GetContinent(ContinentNames::AFRICA)->Countries.size(), 4u);
  EXPECT_EQ(ContinentService::GetContinent(ContinentNames::EUROPE)->Countries.size(), 4u);
  Make("ECHO", PS::CORRUPTED);
  EXPECT_FALSE(Holds(ContinentNames::AFRICA));
  EXPECT_FALSE(Message("continent_taken_africa"));
}

}  // namespace
}  // namespace graft::testing
