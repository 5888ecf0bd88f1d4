// The building service on the fixture's box countries, and the building pieces.
#include <set>

#include "../operations/CovertFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "headquarters/BuildingPieces.h"
#include "headquarters/BuildingService.h"
#include "headquarters/ShopBuilding.h"
#include "leaders/StatusService.h"
#include "presentation/BubbleService.h"
#include "world/CountryService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using B = BuildingNames;

// Two corrupted countries ready for building: ALPHA with minerals, BRAVO without. The service's
// work comes back as tasks, so a test can start several, let them overlap, and finish them one by
// one with Run.
class BuildingsTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    PlayerService::GetPlayerData()->buildingsUnlocked = {B::PROPAGANDA_TOWER, B::MINERAL_MINE};
    Make("ALPHA", PS::CORRUPTED);
    Make("BRAVO", PS::CORRUPTED);
    // The mine is offered where this status is set, which is why ALPHA can get both kinds and
    // BRAVO just the tower.
    StatusService::AddStatus(C("ALPHA"), CountryStatuses::HAS_MINERALS);
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);  // the menu pauses the game
  }
  // Runs whole frames at 60 per second and cuts off the remainder: 0.05 s is 3 frames, 0.2 s is
  // 12.
  static void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  template <class T>
  static T Run(engine::Task<T> task) {
    // Drives the scheduler until the task is done, and fails the test if the limit of 1000 is
    // reached first. A task that hangs thus ends in a failure instead of blocking the test run.
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 1000));
    return task.Result();
  }
  static void Run(engine::Task<void> task) {
    EXPECT_TRUE(engine::TaskScheduler::RunUntilDone(task, 1000));
    task.Result();
  }
  // May return null, as a country need not have a container; Standing counts that as zero
  // buildings.
  static engine::GameObject* Container(const std::string& f) {
    return BuildingService::TryGetCountryBuildingContainer(C(f));
  }
  // Finds a building by the name made from its kind and country, so it depends on the same naming
  // that the service uses when it places one.
  static engine::GameObject* Instance(const std::string& f, B kind) {
    return BuildingService::FindBuildingInstance(Container(f), BuildingService::GetBuildingName(kind, f));
  }
  static std::size_t Standing(const std::string& f) {
    std::size_t n = 0;
    if (auto* c = Container(f))
      for (auto* child : c->children())
        if (!child->IsDestroyRequested()) ++n;
    return n;
  }
  // Asks for the price country by country because it changes with the country's data, such as its
  // development level.
  static int Price(B kind, const std::string& f) { return BuildingService::GetShopBuilding(kind)->GetPrice(C(f)); }
  // Gives one country a list of authored spots, written as fractions of its area. The full set of
  // definitions is rebuilt because Use takes them all together.
  void UseSpots(const std::string& f, std::vector<glm::vec2> spots) {
    std::vector<CountrySpecification> definitions;
    for (const auto& c : CovertCountries()) {
      definitions.push_back(SpecificationOf(c));
      if (c.formatName == f) definitions.back().buildingPositions = spots;
    }
    CountryDefinitions::Use(definitions);
    // The live country holds its own pointer to a specification, so changing the definitions alone
    // would leave it with the old spots.
    for (const auto& d : definitions)
      if (d.formatName == f) C(f)->specification = std::make_shared<CountrySpecification>(d);
  }
};

TEST_F(BuildingsTest, ShopEntriesAndNames) {
  // The format name is lower-cased and appended to the kind's name.
  EXPECT_EQ(BuildingService::GetBuildingName(B::PROPAGANDA_TOWER, "CUBA"), "propaganda_tower_cuba");
  EXPECT_EQ(BuildingService::GetAssetKey(B::MINERAL_MINE), "prefab_mineral_mine");
  auto kinds = [](const std::vector<ShopBuilding*>& list) {
    std::vector<B> r;
    for (auto* b : list) r.push_back(b->buildingName);
    return r;
  };
  Player* player = PlayerService::GetPlayer();
  // The mine comes before the tower although the tower was unlocked first, so this list does not
  // follow the order of unlocking.
  EXPECT_EQ(kinds(BuildingService::GetAvailableShopBuildings(C("ALPHA"), player)),
            (std::vector<B>{B::MINERAL_MINE, B::PROPAGANDA_TOWER}));
  EXPECT_EQ(kinds(BuildingService::GetAvailableShopBuildings(C("BRAVO"), player)), std::vector<B>{B::PROPAGANDA_TOWER});
  // The prices are checked at set development levels: a tower at level 1 costs 12000, a mine at
  // level 3 costs 105000.
  C("GOLF")->data->developmentLevel = 1;
  EXPECT_EQ(Price(B::PROPAGANDA_TOWER, "GOLF"), 12000);
  C("GOLF")->data->developmentLevel = 3;
  EXPECT_EQ(Price(B::MINERAL_MINE, "GOLF"), 105000);
  EXPECT_FALSE(BuildingService::AllowedToBuild(C("DELTA")));  // the HQ country
  EXPECT_TRUE(BuildingService::AllowedToBuild(C("ALPHA")));
}

TEST_F(BuildingsTest, AuthoredSpotsInOrderThenTheRays) {
  UseSpots("ALPHA", {{0.2f, 0.5f}, {0.8f, 0.5f}});
  // Moves the leader's piece off the row of the two spots, since a piece standing on a spot blocks
  // it.
  L("ALPHA")->transform().SetPosition(CountryService::GetPositionIn(C("ALPHA"), 0.5f, 0.9f));
  // A few frames let the move take effect before the service tests the spots.
  Frames(0.05);
  EXPECT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::PROPAGANDA_TOWER)));
  // The first spot is now taken by the tower, so the mine has to go to the second.
  EXPECT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::MINERAL_MINE)));
  EXPECT_EQ(Instance("ALPHA", B::PROPAGANDA_TOWER)->transform().position(),
            CountryService::GetPositionIn(C("ALPHA"), 0.2f, 0.5f));
  EXPECT_EQ(Instance("ALPHA", B::MINERAL_MINE)->transform().position(),
            CountryService::GetPositionIn(C("ALPHA"), 0.8f, 0.5f));
  // The record keeps the order in which the buildings were placed.
  EXPECT_EQ(C("ALPHA")->data->buildingNames, (std::vector<B>{B::PROPAGANDA_TOWER, B::MINERAL_MINE}));
  auto* tower = Instance("ALPHA", B::PROPAGANDA_TOWER);
  EXPECT_TRUE(tower->CompareTag("CorruptedBuilding"));
  EXPECT_EQ(tower->layer(), engine::Layers::NameToLayer("Building"));
  EXPECT_EQ(tower->GetComponent<BuildingBase>()->countryFormatName, "ALPHA");

  // A spot blocked by the leader's piece falls back to the rays, somewhere on the country.
  UseSpots("BRAVO", {{0.5f, 0.5f}});
  const glm::vec3 spot = CountryService::GetPositionIn(C("BRAVO"), 0.5f, 0.5f);
  L("BRAVO")->transform().SetPosition(spot);
  Frames(0.05);
  EXPECT_TRUE(Run(BuildingService::Build(C("BRAVO"), B::PROPAGANDA_TOWER)));
  const glm::vec3 at = Instance("BRAVO", B::PROPAGANDA_TOWER)->transform().position();
  // The exact place found by the rays is not fixed, so the test asks just that it is not the
  // blocked spot and lies within the country's bounds. Height is left out of the bounds check.
  EXPECT_NE(at, spot);
  const engine::Aabb land = C("BRAVO")->gameObject()->GetComponentInChildren<engine::MeshCollider>()->bounds();
  EXPECT_TRUE(at.x >= land.min.x && at.x <= land.max.x && at.z >= land.min.z && at.z <= land.max.z);
}

TEST_F(BuildingsTest, NoSpotInEightyRaysBuildsAndPaysNothing) {
  // A blocker over the whole country on the buildings' layer.
  auto* blocker = engine::GameObject::Create("Blocker");
  blocker->SetLayer(engine::Layers::NameToLayer("Building"));
  blocker->transform().SetPosition(C("BRAVO")->transform().position());
  blocker->AddComponent<engine::BoxCollider>()->size = {20, 20, 20};
  Frames(0.05);
  const long long money = Money();
  // The search for a spot comes before payment takes effect, so a failed placement leaves the
  // money, the record and the scene as they were.
  EXPECT_FALSE(Run(BuildingService::BuildAndPay(C("BRAVO"), B::PROPAGANDA_TOWER, 5000)));
  EXPECT_EQ(Money(), money);
  EXPECT_TRUE(C("BRAVO")->data->buildingNames.empty());
  EXPECT_TRUE(log_.Contains("[BRAVO] Could not find valid building spot."));
  EXPECT_TRUE(log_.Contains("[BRAVO] Build aborted — no valid placement found."));
  // Gives anything marked for destruction time to go before the container is counted.
  Frames(0.05);
  EXPECT_EQ(Standing("BRAVO"), 0u);
}

TEST_F(BuildingsTest, RacingBuildsPayOnce) {
  // A mine being taken down holds ALPHA's lock while two double taps come in.
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::MINERAL_MINE)));
  // With the mine no longer unlocked, the tower is the one kind that AutoBuild can choose, so both
  // taps compete for the same building.
  PlayerService::GetPlayerData()->buildingsUnlocked = {B::PROPAGANDA_TOWER};
  // The task is kept and not run to its end yet, so the removal is still under way when the two
  // builds are started.
  auto removal = BuildingService::RemoveBuilding(C("ALPHA"), B::MINERAL_MINE, true);
  // Read after the mine was built, so the comparison below covers the two taps alone.
  const long long money = Money();
  auto first = BuildingService::AutoBuild(C("ALPHA"));
  auto second = BuildingService::AutoBuild(C("ALPHA"));
  Run(std::move(removal));
  Run(std::move(first));
  Run(std::move(second));
  Frames(0.05);
  // One price for two taps: the second build finds the tower already there when its turn comes and
  // must neither place nor pay.
  EXPECT_EQ(Money(), money - Price(B::PROPAGANDA_TOWER, "ALPHA"));
  EXPECT_EQ(C("ALPHA")->data->buildingNames, std::vector<B>{B::PROPAGANDA_TOWER});
  EXPECT_EQ(Standing("ALPHA"), 1u);
  // The statistic shows one building, although a mine was also put up earlier with a plain Build.
  EXPECT_EQ(PlayerLogService::GetStat(StatNames::BuiltBuildings), 1);

  // The dialog's Buy pressed twice before the first build ended.
  const long long before = Money();
  const int price = Price(B::PROPAGANDA_TOWER, "BRAVO");
  // Both tasks exist before either is run to its end, so a check made only at the start would let
  // both through.
  auto a = BuildingService::BuildAndPay(C("BRAVO"), B::PROPAGANDA_TOWER, price);
  auto b = BuildingService::BuildAndPay(C("BRAVO"), B::PROPAGANDA_TOWER, price);
  EXPECT_TRUE(Run(std::move(a)));
  EXPECT_FALSE(Run(std::move(b)));
  EXPECT_EQ(Money(), before - price);
  EXPECT_EQ(Standing("BRAVO"), 1u);
}

// The two builds are in different countries, so a lock per country does not keep them apart; they
// compete for the same money instead.
TEST_F(BuildingsTest, MoneySpentElsewhereDuringTheBuild) {
  const int alpha = Price(B::PROPAGANDA_TOWER, "ALPHA"), bravo = Price(B::PROPAGANDA_TOWER, "BRAVO");
  // Enough for either building but not for both, so each build can be afforded when looked at
  // alone.
  PlayerService::GetPlayerData()->money = std::max(alpha, bravo);
  auto a = BuildingService::BuildAndPay(C("ALPHA"), B::PROPAGANDA_TOWER, alpha);
  auto b = BuildingService::BuildAndPay(C("BRAVO"), B::PROPAGANDA_TOWER, bravo);
  const bool paidA = Run(std::move(a)), paidB = Run(std::move(b));
  Frames(0.05);
  EXPECT_NE(paidA, paidB);  // one is paid and stands, the other is neither
  EXPECT_GE(Money(), 0);
  // Which of the two wins is left open. What must agree for each country is the payment, the
  // record and the object standing on the map.
  EXPECT_EQ(C("ALPHA")->HasBuilding(B::PROPAGANDA_TOWER), paidA);
  EXPECT_EQ(C("BRAVO")->HasBuilding(B::PROPAGANDA_TOWER), paidB);
  EXPECT_EQ(Standing("ALPHA"), paidA ? 1u : 0u);
  EXPECT_EQ(Standing("BRAVO"), paidB ? 1u : 0u);
}

TEST_F(BuildingsTest, AutoBuildChoices) {
  // The tower first; the mine once the tower stands; the HQ country shakes.
  PlayerService::GetPlayerData()->money = Price(B::PROPAGANDA_TOWER, "ALPHA") - 1;
  Run(BuildingService::AutoBuild(C("ALPHA")));
  EXPECT_TRUE(C("ALPHA")->data->buildingNames.empty());  // "Can't afford!", the mine is not tried
  // The refusal is shown as a speech bubble on the leader's piece.
  EXPECT_TRUE(BubbleService::GetTargetSpeechBubble(L("ALPHA")->gameObject()));
  PlayerService::GetPlayerData()->money = 10'000'000;
  // Two calls with plenty of money: the first builds the tower, the second finds it standing and
  // goes on to the mine.
  Run(BuildingService::AutoBuild(C("ALPHA")));
  Run(BuildingService::AutoBuild(C("ALPHA")));
  EXPECT_EQ(C("ALPHA")->data->buildingNames, (std::vector<B>{B::PROPAGANDA_TOWER, B::MINERAL_MINE}));
  const long long money = Money();
  // DELTA is the HQ country, where building is not allowed, so the call has to end without
  // spending anything.
  Run(BuildingService::AutoBuild(C("DELTA")));
  EXPECT_EQ(Money(), money);
}

TEST_F(BuildingsTest, RemovalsAndTheContainer) {
  // Nothing recorded: the container stays.
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::PROPAGANDA_TOWER)));
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::MINERAL_MINE)));
  Run(BuildingService::RemoveAllBuildings(C("ALPHA"), true));
  EXPECT_TRUE(C("ALPHA")->data->buildingNames.empty());
  Frames(0.05);
  // The container outlives its buildings, so later builds in the country can use it again.
  ASSERT_TRUE(Container("ALPHA"));
  EXPECT_EQ(Standing("ALPHA"), 0u);
  // A second removal with nothing left must run through harmlessly and still keep the container.
  Run(BuildingService::RemoveAllBuildings(C("ALPHA"), true));
  Frames(0.05);
  EXPECT_TRUE(Container("ALPHA"));

  // Two shoot-downs: the record goes once, the second only logs.
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::PROPAGANDA_TOWER)));
  auto* tower = Instance("ALPHA", B::PROPAGANDA_TOWER)->GetComponent<BuildingBase>();
  // Both tasks are started before a frame runs. The second call already finds the building dying,
  // so its message is in the log before the collapse has played.
  auto one = tower->ShootDown(std::nullopt);
  auto two = tower->ShootDown(std::nullopt);
  EXPECT_TRUE(log_.Contains("PropagandaTower.ShootDown ignored because 'propaganda_tower_alpha' is already dying."));
  Frames(1.0);
  EXPECT_TRUE(Instance("ALPHA", B::PROPAGANDA_TOWER));  // the collapse lasts 1.2 s
  // Together with the 1.0 s above this makes 1.4 s, past the 1.2 s collapse, so the object must
  // now be gone.
  Frames(0.4);
  Run(std::move(one));
  Run(std::move(two));
  EXPECT_FALSE(Instance("ALPHA", B::PROPAGANDA_TOWER));
  EXPECT_TRUE(C("ALPHA")->data->buildingNames.empty());
}

TEST_F(BuildingsTest, WithoutTheDeathClipItWaitsOneSecond) {
  auto* go = engine::GameObject::Create("Shed");
  go->AddComponent<engine::BoxCollider>();
  auto* animator = go->AddComponent<engine::Animator>();
  // The animator knows just a rest state, so no death clip can be found and the duration falls
  // back to 1.0 s.
  animator->AddState(engine::Animator::State{"rest", 1.0f, true, {}, ""});
  auto* tower = go->AddComponent<PropagandaTower>();
  EXPECT_FLOAT_EQ(tower->GetDeathDuration(animator), 1.0f);
  // The handle turns false once the object is destroyed, where the raw pointer would be left
  // dangling.
  engine::Handle<engine::GameObject> handle(go);
  auto death = tower->DestroyWithAnimation();
  // 0.9 s is still inside the one-second wait; the 0.2 s after it brings the total to 1.1 s and
  // past it.
  Frames(0.9);
  EXPECT_TRUE(handle);
  Frames(0.2);
  EXPECT_FALSE(handle);
  Run(std::move(death));
}

TEST_F(BuildingsTest, ResumePlacesTheRecordedOnes) {
  // Writes the record without placing an object, which is the state of a country restored from
  // saved data.
  C("ALPHA")->data->buildingNames = {B::PROPAGANDA_TOWER};
  Run(BuildingService::ResumeWithBuildings(C("ALPHA")));
  // Resuming again must find the tower standing and add neither a second object nor a second
  // entry.
  Run(BuildingService::ResumeWithBuildings(C("ALPHA")));
  Frames(0.05);
  EXPECT_EQ(C("ALPHA")->data->buildingNames, std::vector<B>{B::PROPAGANDA_TOWER});
  EXPECT_EQ(Standing("ALPHA"), 1u);
  EXPECT_TRUE(C("ALPHA")->IsProtected());
  // Plain builds never place a recorded kind a second time.
  EXPECT_FALSE(Run(BuildingService::Build(C("ALPHA"), B::PROPAGANDA_TOWER)));
}

// ---- pieces ---------------------------------------------------------------------------

TEST_F(BuildingsTest, TapsLinesAndIdles) {
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::PROPAGANDA_TOWER)));
  auto* towerObject = Instance("ALPHA", B::PROPAGANDA_TOWER);
  auto* tower = towerObject->GetComponent<PropagandaTower>();
  // Presses, moves sideways by the given distance and releases, then tells whether a bubble
  // appeared. The earlier bubble is removed first, or it would be taken for the result of this
  // tap.
  auto tap = [&](float move) {
    BubbleService::RemoveSpeechBubble(towerObject);
    engine::PointerEvent e;
    e.position = {200, 200};
    tower->OnPointerDown(e);
    e.position = {200 + move, 200};
    tower->OnDrag(e);
    tower->OnPointerUp(e);
    return BubbleService::GetTargetSpeechBubble(towerObject) != nullptr;
  };
  // A move of 16 counts as a drag and says nothing; 15 is still accepted as a tap.
  EXPECT_FALSE(tap(16));
  EXPECT_TRUE(tap(15));

  // Nine base lines while every neighbour is corrupted; never the same line twice in a row.
  Make("ECHO", PS::CORRUPTED);
  EXPECT_EQ(PropagandaTower::PropagandaLines(C("ALPHA")).size(), 9u);
  // One neighbour that is not corrupted brings in ten more lines, 9 + 10 = 19.
  Make("ECHO", PS::DEMOCRATIC);
  EXPECT_EQ(PropagandaTower::PropagandaLines(C("ALPHA")).size(), 19u);
  // A fixed seed makes the thousand picks the same on each run, so a failure can be repeated.
  engine::Random::InitState(99);
  std::string last;
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = tower->GetRandomPropagandaLine(C("ALPHA"));
    EXPECT_NE(line, last) << i;
    // A brace left in the text would mean that a placeholder was not filled in.
    EXPECT_EQ(line.find('{'), std::string::npos) << line;
    seen.insert(line);
    last = line;
  }
  // More than nine different lines can come up only if the neighbour lines are picked too, not
  // just the nine base ones.
  EXPECT_GT(seen.size(), 9u);
  // Without a country there is nothing to fill the lines with, so a fixed text comes back.
  EXPECT_EQ(tower->GetRandomPropagandaLine(nullptr), "...");

  // Idles: with a sure roll at most three start per check, and a tower in its idle is skipped.
  for (const char* f : {"BRAVO", "CHARLIE", "ECHO", "FOXTROT"}) {
    Make(f, PS::CORRUPTED);
    ASSERT_TRUE(Run(BuildingService::Build(C(f), B::PROPAGANDA_TOWER))) << f;
  }
  Frames(3.0);  // every idle started by the taps is over
  auto* manager = BuildingService::BuildingsHolder()->GetComponent<BuildingIdleManager>();
  // ALPHA's tower from the start of the test and the four just built.
  ASSERT_EQ(BuildingIdleManager::Buildings().size(), 5u);
  // A chance of 1 takes the luck out of the check. Of five idle towers the first tick starts
  // three, the second the remaining two, and the third finds them all busy.
  manager->chancePerBuilding = 1.0f;
  EXPECT_EQ(manager->Tick(), 3);
  EXPECT_EQ(manager->Tick(), 2);
  EXPECT_EQ(manager->Tick(), 0);
  // Paused: the timer stands, nothing starts.
  Frames(2.0);
  engine::Time::SetTimeScale(0);
  Frames(8.0);
  int idle = 0;
  // A building that cannot play an idle now is counted as being in one, so a count of 0 means that
  // the manager started nothing while paused.
  for (auto* b : BuildingIdleManager::Buildings()) idle += b->CanPlayIdleAnimation() ? 0 : 1;
  EXPECT_EQ(idle, 0);
  engine::Time::SetTimeScale(1);
}

TEST_F(BuildingsTest, MineTapsDigAndReplayTheirIdle) {
  ASSERT_TRUE(Run(BuildingService::Build(C("ALPHA"), B::MINERAL_MINE)));
  auto* mineObject = Instance("ALPHA", B::MINERAL_MINE);
  auto* mine = mineObject->GetComponent<MineralMine>();
  auto* animator = mineObject->GetComponentInChildren<engine::Animator>(true);
  ASSERT_TRUE(mine && animator);
  // Presses and releases at the same point, so the tap cannot be mistaken for a drag.
  auto tap = [&] {
    engine::PointerEvent e;
    e.position = {300, 300};
    mine->OnPointerDown(e);
    mine->OnPointerUp(e);
  };
  // A thousand seeded taps: each shows a line of the six, never the one before, with the
  // country's name filled in.
  engine::Random::InitState(7);
  // Clears the log so that the lines collected below come from these taps and nothing earlier.
  log_.Clear();
  for (int i = 0; i < 1000; ++i) tap();
  // The spoken lines are read back from the log, because a bubble shows just its latest text. The
  // prefix names the mine, which keeps out messages about other objects.
  const std::string prefix = "[BubbleService] " + mineObject->name() + ": ";
  std::vector<std::string> lines;
  for (const auto& entry : log_.Entries())
    if (entry.message.rfind(prefix, 0) == 0) lines.push_back(entry.message.substr(prefix.size()));
  // One line for each tap, neither dropped nor doubled. It is fatal because the checks below
  // depend on the full list.
  ASSERT_EQ(lines.size(), 1000u);
  const std::set<std::string> six{"Digging a hole!", "Can we at least get a candle down here?",
                                  C("ALPHA")->data->name + " is rich in minerals!", "Diggity diggy!",
                                  "Treasure, treasure, treasure!", "Working hard underground!"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(six.count(lines[i])) << lines[i];
    if (i > 0) {
      EXPECT_NE(lines[i], lines[i - 1]) << i;
    }
  }
  // Equal sets mean that all six lines came up in the thousand taps, besides none being foreign.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), six);

  // A tap starts the idle from its beginning, but not while it still plays.
  const auto idle = [&] { return animator->GetCurrentAnimatorStateInfo(0); };
  ASSERT_TRUE(idle().IsName(MineralMine::IdleState));
  Frames(0.2);
  const float played = idle().normalizedTime;
  // The clip has to be strictly between its start and end here, or the next check could not tell a
  // restart from an idle that simply went on.
  ASSERT_GT(played, 0.0f);
  ASSERT_LT(played, 1.0f);
  tap();
  // Had the tap restarted the clip, the time would have dropped back to 0.
  EXPECT_GE(idle().normalizedTime, played);
  // Waits until the idle is over, in steps of 0.1 s and for at most 100 * 0.1 = 10 s, so a clip
  // that never ends cannot hang the test.
  for (int k = 0; k < 100 && idle().IsName(MineralMine::IdleState) && idle().normalizedTime < 1.0f; ++k) Frames(0.1);
  tap();
  EXPECT_TRUE(idle().IsName(MineralMine::IdleState));
  // No frame runs between the tap and this check, so a fresh start must read exactly 0.
  EXPECT_FLOAT_EQ(idle().normalizedTime, 0);
}

}  // namespace
}  // namespace graft::testing
