// VIP leaders: the unlock and the chance, the weighted draw by continent, the used keys,
// making a VIP (and failing to), the portrait copy, and the committed definitions.
#include <map>
#include <set>

#include "core/DataManagerService.h"
#include "core/Phases.h"
#include "engine/assets/Assets.h"
#include "leaders/PortraitPartService.h"
#include "leaders/VIPWorldLeaderService.h"
#include "leaders/WorldLeaderPrefab.h"
#include "../world/WorldFixture.h"

namespace graft::testing {
namespace {

// Checks VIP leaders from the unlock to the finished leader, against a built world of eight
// countries. Vip makes a definition, Use hands a list of them to the service, and Draw runs the
// candidate task and returns the first name it picked. The definitions belong to the service and
// the used keys to the world data, so a test calls Use before it draws or creates. The last test
// reads the committed game data instead and checks that its portrait addresses resolve.
VIPWorldLeaderSpecification Vip(std::string first, int rank, std::vector<ContinentNames> continents = {},
                                Gender gender = Gender::male) {
  VIPWorldLeaderSpecification v;
  v.firstname = std::move(first);
  v.lastname = "Vip";
  v.rank = rank;
  v.gender = gender;
  v.preferredContinents = std::move(continents);
  return v;
}

class VIPLeadersTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    BuildWorld();
    NewGame(17);
  }
  static void Use(std::vector<VIPWorldLeaderSpecification> specs) {
    VIPWorldLeaderService::UseDefinitions(
        std::make_shared<const std::vector<VIPWorldLeaderSpecification>>(std::move(specs)));
  }
  // Runs the task to its end on the scheduler before reading it. No candidate comes back as an
  // empty string, so a test definition needs a first name to be told apart from none.
  static std::string Draw(const std::string& country) {
    auto task = VIPWorldLeaderService::GetCandidateForCountry(C(country));
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 10));
    auto spec = task.Result();
    return spec ? spec->firstname : "";
  }
};

TEST_F(VIPLeadersTest, LockedBelowFifteenPercentThenEightPercent) {
  // Starts from a corrupted share of zero, so that the two states set below are the whole share.
  for (auto* country : WorldService::GetCountries()) country->GetMyWorldLeader()->data->state = PoliticalState::DEMOCRATIC;
  // At 8 percent, fifty tries would give at least one yes about 98 times in 100, so fifty refusals
  // point to the lock and not to luck.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(VIPWorldLeaderService::ShouldCreateVIPLeader(C("ALPHA")));
  EXPECT_FALSE(PhaseService::IsUnlocked(Phases::VIP_LEADERS));
  // One corrupted country of eight would be 12.5 percent and still under the limit; two make 25
  // percent.
  L("ALPHA")->data->state = PoliticalState::CORRUPTED;
  L("BRAVO")->data->state = PoliticalState::CORRUPTED;  // 2 of 8
  engine::Random::InitState(99);
  int yes = 0;
  // Each true adds 1. With 5000 rolls the standard deviation is about 0.0038, so the tolerance of
  // 0.012 below is roughly three of them.
  for (int i = 0; i < 5000; ++i) yes += VIPWorldLeaderService::ShouldCreateVIPLeader(C("ALPHA"));
  EXPECT_TRUE(PhaseService::IsUnlocked(Phases::VIP_LEADERS));
  EXPECT_NEAR(yes / 5000.0, 0.08, 0.012);
}

TEST_F(VIPLeadersTest, DrawnByRankAmongTheContinentsCandidates) {
  // An empty continent list makes a candidate everywhere. The weights are therefore 10 + 5 = 15
  // for ECHO in Africa and 10 + 5 + 1 = 16 for ALPHA in Europe. Uni has the largest rank, so
  // failing to skip it would upset both shares plainly.
  Use({Vip("Ten", 10), Vip("Five", 5), Vip("Europe", 0, {ContinentNames::EUROPE}),
       Vip("Nobody", 9, {ContinentNames::ASIA}), Vip("Uni", 20, {}, Gender::uni)});
  engine::Random::InitState(4);
  engine::LogCapture log;
  std::map<std::string, int> africa, europe;
  // Indexing the map adds the drawn name, so its size is the number of different results. A draw
  // without a candidate would show up as an extra empty name.
  for (int i = 0; i < 3000; ++i) ++africa[Draw("ECHO")];
  for (int i = 0; i < 3200; ++i) ++europe[Draw("ALPHA")];
  EXPECT_EQ(africa.size(), 2u);  // Europe, Asia and the genderless never
  EXPECT_NEAR(africa["Ten"] / 3000.0, 10.0 / 15, 0.03);
  EXPECT_NEAR(europe["Europe"] / 3200.0, 1.0 / 16, 0.015);  // rank 0 weighs 1
  // Uses count because indexing would add the missing names to the map.
  EXPECT_EQ(europe.count("Nobody") + europe.count("Uni"), 0u);
  EXPECT_TRUE(log.Contains("VIP leader 'Uni|Vip' has no gender (uni) and is skipped"));
}

TEST_F(VIPLeadersTest, AVipTakesPowerOnceEvenAcrossASave) {
  Use({Vip("Solo", 9)});
  Country* echo = C("ECHO");
  auto made = VIPWorldLeaderService::TryCreateVIPLeader(echo);
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(made, 200));
  EXPECT_TRUE(made.Result());
  WorldLeader* vip = echo->GetMyWorldLeader();
  ASSERT_TRUE(vip && vip->data);
  EXPECT_TRUE(vip->data->vip);
  EXPECT_EQ(vip->GetFullName(), "Solo Vip");
  EXPECT_EQ(vip->data->state, PoliticalState::CORRUPTED);
  EXPECT_TRUE(vip->HasStatus(LeaderStatuses::SUPER_CORRUPTED));  // rank 9
  // The key is the first and last name joined by a bar.
  EXPECT_EQ(VIPWorldLeaderService::UsedVIPKeys(), (std::vector<std::string>{"Solo|Vip"}));
  // A leaving VIP is never followed by another.
  auto again = VIPWorldLeaderService::TryCreateVIPLeader(echo);
  // Read without running the scheduler: the refusal has to be ready when the call returns.
  EXPECT_FALSE(again.Result());

  WorldData saved;
  // Takes the world data through JSON, as a save would, to show that the used key survives the
  // round trip.
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(*WorldService::GetWorld()->data), saved));
  *WorldService::GetWorld()->data = WorldData{};
  // With empty world data Solo can be drawn again, so the used key was kept there and not in the
  // service.
  EXPECT_EQ(Draw("FOXTROT"), "Solo");
  *WorldService::GetWorld()->data = saved;
  // The restored data brings the key back, and no other definition is left to draw.
  EXPECT_EQ(Draw("FOXTROT"), "");
}

TEST_F(VIPLeadersTest, AFailingTemplateMakesNoVipAndUsesNoKey) {
  Use({Vip("Solo", 9)});
  // A template that yields null makes the leader's creation fail after a candidate was available.
  engine::Scene::RegisterTemplate(std::string(WorldLeaderPrefab::kTemplateKey),
                                  [](engine::GameObject*) -> engine::GameObject* { return nullptr; });
  auto made = VIPWorldLeaderService::TryCreateVIPLeader(C("ECHO"));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(made, 50));
  EXPECT_FALSE(made.Result());
  // A key recorded before the leader exists would use up the VIP for nothing.
  EXPECT_TRUE(VIPWorldLeaderService::UsedVIPKeys().empty());
}

TEST_F(VIPLeadersTest, TheDefinitionsPortraitIsCopied) {
  VIPWorldLeaderSpecification spec = Vip("Hairy", 4);
  spec.portraitData.hair = "portraitpart/hair--male--evil--white--8.png";
  PortraitData target;
  target.nose = "nose--keep";
  target.accessories = {{"hat", "old"}};
  target.appliedMoodKey = "Angry";
  // An empty field in the definition leaves the target's own part, so the nose survives while the
  // hair is replaced.
  VIPWorldLeaderService::ApplyVIPPortraitData(&spec, target);
  EXPECT_EQ(target.hair, spec.portraitData.hair);
  EXPECT_EQ(target.nose, "nose--keep");
  EXPECT_EQ(target.accessories.size(), 1u);  // none in the definition: the target's stay
  spec.portraitData.accessories = {{"glasses", "g"}};
  VIPWorldLeaderService::ApplyVIPPortraitData(&spec, target);
  // Accessories are replaced as a whole map, not merged: the old hat is gone.
  EXPECT_EQ(target.accessories, (std::map<std::string, std::string>{{"glasses", "g"}}));
  EXPECT_EQ(target.appliedMoodKey, "Angry");
  auto none = VIPWorldLeaderService::GetSpecification("", "Vip");
  EXPECT_EQ(none.Result(), nullptr);
}

TEST_F(VIPLeadersTest, TheCommittedDefinitions) {
  auto loaded = DataManagerService::LoadGameInitDataAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(loaded, 10));
  const auto& vips = loaded.Result()->vipWorldLeaderSpecifications;
  EXPECT_EQ(vips.size(), 24u);
  // The parts are loaded first because the addresses below are resolved against them.
  auto parts = PortraitPartService::LoadAvailablePartsAsync();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(parts, 10));
  std::set<std::string> keys;
  std::map<ContinentNames, int> perContinent;
  int open = 0, high = 0;
  for (const auto& v : vips) {
    SCOPED_TRACE(v.firstname + " " + v.lastname);
    // The insert reports false for a key already present, so two definitions with the same full
    // name fail here.
    EXPECT_TRUE(keys.insert(*VIPWorldLeaderService::GetVIPKey(&v)).second);
    EXPECT_NE(v.gender, Gender::uni);
    EXPECT_GE(v.rank, 1);
    EXPECT_LE(v.rank, 20);
    EXPECT_FALSE(v.description.empty());
    high += v.rank >= 8;
    open += v.preferredContinents.empty();
    // A VIP with several continents counts once for each of them, so these counts may add up to
    // more than 24.
    for (auto c : v.preferredContinents) ++perContinent[c];
    for (PortraitPartTypes type : PortraitPartService::PartOrder()) {
      auto address = PortraitPartService::GetPartAddress(&v.portraitData, type);
      // An empty address means the definition leaves that part open; a filled one has to resolve.
      if (!address.empty()) {
        EXPECT_TRUE(PortraitPartService::ResolvePartByAddress(address)) << address;
      }
    }
    for (const auto& [category, address] : v.portraitData.accessories)
      EXPECT_TRUE(PortraitPartService::ResolvePartByAddress(address)) << address;
  }
  EXPECT_TRUE(keys.count("Octavia|Brannigan") && keys.count("Rodrigo|Salvatierra"));
  EXPECT_EQ(open, 3);
  for (auto c : {ContinentNames::AFRICA, ContinentNames::NORTH_AMERICA, ContinentNames::SOUTH_AMERICA,
                 ContinentNames::EUROPE, ContinentNames::ASIA, ContinentNames::SOUTH_EAST_ASIA,
                 ContinentNames::WEST_ASIA})
    EXPECT_GE(perContinent[c], 3) << engine::EnumName(c);
  EXPECT_GE(high, 8);
}

}  // namespace
}  // namespace graft::testing
