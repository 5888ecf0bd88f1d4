// The HQ piece, its record and taps, and the service that places and moves it.
#include <cmath>

#include "../operations/CovertFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/data/Record.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQInteract.h"
#include "screens/HQModal.h"
#include "world/CountryService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;

// Exercises the HQ through HQService and checks where the piece lands, what its record holds
// afterwards and what was logged. Move runs a move task to its end at once, while timers and calls
// that hand back no task are given frames with RealSeconds before their result is read. Hq() looks
// the piece up on each call, so the tests that resume another state read the current one. The
// expectations lean on the base fixture's countries and leaders, with DELTA as the homeland at the
// start.
class HQTest : public CovertFixture {
 protected:
  static HQ* Hq() { return HQService::GetHQ(); }
  static glm::vec3 HqPosition() { return Hq()->transform().position(); }
  // A failed ASSERT here returns from this helper only, so the calling test goes on and its own
  // expectations decide.
  static void Move(const std::string& f) {
    auto task = HQService::MoveHQToNewCountry(f);
    ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
    task.Result();
  }
  // Steps whole frames of a sixtieth, so 0.2 s is 12 frames; the count is cut down to an integer,
  // and less than a sixtieth runs none.
  static void RealSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  // The distance expected between the centres of leader and HQ: both horizontal radii plus the
  // gap. It comes from the live colliders, so a change of model size does not break the tests.
  static float Separation(const std::string& f) {
    return HQService::GetHorizontalRadius(L(f)->gameObject()->GetComponent<engine::Collider>()) +
           HQService::GetHorizontalRadius(Hq()->gameObject()->GetComponent<engine::Collider>()) + HQService::HQ_GAP;
  }
  static engine::GameObject* Part(const char* name) { return Hq()->gameObject()->Find(std::string("hq/") + name); }
};

// An HQ without a place is written as null, not as zeros, which keeps it apart from one that
// stands at the origin.
TEST_F(HQTest, ANewRecordSavesEmpty) {
  EXPECT_EQ(engine::ToJsonText(HQData{}),
            "{\n  \"homelandFormatName\": \"\",\n  \"upgradesBought\": [],\n  \"position\": null,\n  \"currentState\": 0,\n  \"upgradesToggledOff\": []\n}");
}

TEST_F(HQTest, PlacementBesideTheLeader) {
  // The first ring point (+x) over the sea, the next one (22.5 degrees on) over land.
  const float sep = Separation("HOTEL");
  // The coast is at x = 7. The first point lies at 7 + 0.05 sep, just past it; the second at 7 -
  // 0.95 sep + 0.924 sep, about 7 - 0.026 sep, just inside. With sep = 2 that is 7.1 and 6.95.
  L("HOTEL")->transform().SetPosition({7.0f - 0.95f * sep, 0, -6});
  Move("HOTEL");
  const glm::vec3 p = L("HOTEL")->transform().position();
  const float a = 6.28318530718f / 16;
  EXPECT_NEAR(HqPosition().x, p.x + sep * std::cos(a), 1e-4);
  EXPECT_NEAR(HqPosition().z, p.z + sep * std::sin(a), 1e-4);
  EXPECT_EQ(HQService::GetHomelandFormatName(), "HOTEL");
  // Stops the test before the next line reads through an absent position.
  ASSERT_TRUE(Hq()->data->position);
  EXPECT_EQ(Hq()->data->position->ToVector3(), HqPosition());
  const float yaw = Hq()->transform().eulerAngles().y;
  // The yaw stays within 35 degrees of zero to either side. Euler angles read here run from 0 to
  // 360, so -35 appears as 325; the 0.01 is rounding slack.
  EXPECT_TRUE(yaw <= 35.01f || yaw >= 324.99f) << yaw;

  // Far out at sea no ring point lies over the country: the country's own position.
  L("GOLF")->transform().SetPosition({-0.5f, 0, -30});
  Move("GOLF");
  EXPECT_EQ(HqPosition(), C("GOLF")->transform().position());
  EXPECT_TRUE(log_.Contains("HQ fallback used for GOLF"));
}

TEST_F(HQTest, AnAuthoredSpotWinsAndACountryWithoutLeaderUsesItsCentre) {
  std::vector<CountrySpecification> definitions;
  for (const auto& c : CovertCountries()) definitions.push_back(SpecificationOf(c));
  // Relies on ALPHA being the first of the fixture's countries. Its leader is still there, so the
  // result shows that the authored spot is asked for first.
  definitions[0].headquarterPosition = {0.25f, 0.75f};
  CountryDefinitions::Use(definitions);
  Move("ALPHA");
  EXPECT_EQ(HqPosition(), CountryService::GetPositionIn(C("ALPHA"), 0.25f, 0.75f));

  // Put in by hand so that the move without a leader can be seen to keep it.
  Hq()->data->upgradesBought = {UpgradeNames::HQ_PIPES_MK1};
  C("BRAVO")->RemoveMyWorldLeader();
  engine::FrameLoop::RunFrame(1.0 / 60);
  Move("BRAVO");
  EXPECT_TRUE(log_.Contains("No worldleader found for BRAVO, using country center fallback."));
  EXPECT_EQ(HqPosition(), C("BRAVO")->transform().position());
  EXPECT_EQ(Hq()->data->currentState, HQData::State::None);
  EXPECT_EQ(Hq()->data->upgradesBought.size(), 1u);  // this branch clears nothing

  // An empty name and an unknown one both end their task normally and leave the homeland as it
  // was.
  Move("");
  Move("NOWHERE");
  EXPECT_EQ(HQService::GetHomelandFormatName(), "BRAVO");
}

TEST_F(HQTest, AMoveClearsTheUpgradesAndSettlesAfterItsDelay) {
  Hq()->data->upgradesBought = {UpgradeNames::HQ_PIPES_MK1, UpgradeNames::LEADER_ACADEMY, UpgradeNames::AUTO_MOVE,
                                UpgradeNames::ARROW_BRIBE, UpgradeNames::TROLL_FACTORY};
  // Shows the parts for five upgrades first; otherwise Base2 would be hidden already and the check
  // after the move would prove nothing.
  Hq()->UpdateVisualUpgrades();
  // A copy from before the move: losing what was bought must not lock it again in the shop.
  const auto unlocked = PlayerService::GetPlayerData()->upgradesUnlocked;
  Move("CHARLIE");
  EXPECT_TRUE(Hq()->data->upgradesBought.empty());
  EXPECT_FALSE(Part("Base2")->activeSelf());
  EXPECT_EQ(PlayerService::GetPlayerData()->upgradesUnlocked, unlocked);
  EXPECT_EQ(Hq()->data->currentState, HQData::State::Moving);
  RealSeconds(1.0);
  EXPECT_EQ(Hq()->data->currentState, HQData::State::None);
}

TEST_F(HQTest, PartsFollowTheNumberBought) {
  struct Row {
    int n;
    bool base2, base3, antenna;
    float radar;
  };
  // The rows sit on both sides of each step: Base2 comes with the first upgrade, Base3 with the
  // third, the antenna with the fifth. The radar rises with the two bases and not with the
  // antenna.
  const Row rows[] = {{0, false, false, false, 5.0f}, {1, true, false, false, 6.47f}, {2, true, false, false, 6.47f},
                      {3, true, true, false, 8.6f},   {4, true, true, false, 8.6f},   {5, true, true, true, 8.6f}};
  for (const Row& r : rows) {
    // The same kind n times over: the parts go by the length of the list, not by which upgrades it
    // holds.
    Hq()->data->upgradesBought.assign(r.n, UpgradeNames::AUTO_MOVE);
    Hq()->UpdateVisualUpgrades();
    EXPECT_EQ(Part("Base2")->activeSelf(), r.base2) << r.n;
    EXPECT_EQ(Part("Base3")->activeSelf(), r.base3) << r.n;
    EXPECT_EQ(Part("Antenna")->activeSelf(), r.antenna) << r.n;
    EXPECT_FLOAT_EQ(Part("Radar")->transform().localPosition().y, r.radar) << r.n;
  }
}

TEST_F(HQTest, TheWelcomeDelayMovesOnceForTwoCalls) {
  Hq()->SetHomelandWithDelayExternally("ALPHA");
  RealSeconds(0.2);
  Hq()->SetHomelandWithDelayExternally("BRAVO");
  EXPECT_EQ(Hq()->data->currentState, HQData::State::Moving);
  // Now 0.6 s after the first call and 0.4 s after the second. Nothing has moved yet; by 0.9 s
  // there is exactly one move, to BRAVO, so the second call replaces the first.
  RealSeconds(0.4);
  EXPECT_EQ(Hq()->data->currentState, HQData::State::Moving);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Moving HQ to:"), 0u);
  RealSeconds(0.3);
  EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Moving HQ to:"), 1u);
  EXPECT_TRUE(log_.Contains("Moving HQ to: BRAVO"));
  EXPECT_EQ(HQService::GetHomelandFormatName(), "BRAVO");
}

TEST_F(HQTest, DestroyingTheHQCancelsItsDelays) {
  Hq()->SetHomelandWithDelayExternally("ALPHA");
  Hq()->data->currentState = HQData::State::Moving;
  Hq()->SetStateNoneWithDelayExternally(0.9f);
  // Keeps hold of the record, because it is read after the piece is gone. A delay that outlived
  // the piece would have turned its state to None.
  auto data = Hq()->data;
  engine::Scene::Destroy(Hq()->gameObject());
  RealSeconds(1.2);
  EXPECT_FALSE(log_.Contains("Moving HQ to:"));
  EXPECT_EQ(data->currentState, HQData::State::Moving);
}

TEST_F(HQTest, PriceOfAPaidMove) {
  struct Row {
    float distance;
    int corrupted, price;
  };
  Make("DELTA", PS::CORRUPTED);
  // Against the base cost of 35000 these are factors of 1.2, 1.45 and 1.1. The second row is
  // nearer than the first yet dearer through its corrupted countries; the third has more of them
  // than the first but is cheaper for its short way.
  const Row rows[] = {{2.0f, 1, 42000}, {1.5f, 3, 50750}, {0.5f, 2, 38500}};
  for (const Row& r : rows) {
    // Clears the row before, so that exactly r.corrupted countries count, DELTA first among them.
    MakeAll(PS::DEMOCRATIC);
    for (int i = 0; i < r.corrupted; ++i) Make(std::vector<std::string>{"DELTA", "ALPHA", "BRAVO"}[i], PS::CORRUPTED);
    L("DELTA")->transform().SetPosition({0, 0, 0});
    L("ECHO")->transform().SetPosition({0, 3, r.distance});  // the ground distance only
    EXPECT_EQ(HQService::GetPriceToMove("ECHO"), r.price) << r.distance;
  }
  EXPECT_EQ(HQService::GetPriceToMove("NOWHERE"), 0);
}

TEST_F(HQTest, AMoveThatIsNotPaidDoesNotHappen) {
  PlayerService::GetPlayerData()->money = 10;
  HQService::HireMovingFirm("ALPHA");
  RealSeconds(0.1);
  EXPECT_EQ(HQService::GetHomelandFormatName(), "DELTA");
  EXPECT_EQ(Money(), 10);
  EXPECT_TRUE(log_.Contains("Cannot pay the moving firm for ALPHA"));
  PlayerService::GetPlayerData()->money = 10'000'000;
  // Has to be read before hiring, since the price depends on where the HQ stands.
  const int price = HQService::GetPriceToMove("ALPHA");
  HQService::HireMovingFirm("ALPHA");
  RealSeconds(0.1);
  EXPECT_EQ(HQService::GetHomelandFormatName(), "ALPHA");
  EXPECT_EQ(Money(), 10'000'000 - price);
}

TEST_F(HQTest, TheAutomaticMoveGoesToAnotherCorruptedCountry) {
  MakeAll(PS::DEMOCRATIC);
  Make("DELTA", PS::CORRUPTED);
  SetHomeland("delta");  // compared without case
  EXPECT_FALSE(HQService::MoveHQToRandomCorruptedCountry());
  // ECHO is now the only candidate, which makes the random choice certain.
  Make("ECHO", PS::CORRUPTED);
  EXPECT_TRUE(HQService::MoveHQToRandomCorruptedCountry());
  RealSeconds(0.1);
  EXPECT_EQ(HQService::GetHomelandFormatName(), "ECHO");
}

TEST_F(HQTest, AHomelandWithoutPositionIsPlacedBesideItsLeaderOnResume) {
  auto state = std::make_shared<GameState>();
  state->hqData->homelandFormatName = "ECHO";
  state->hqData->upgradesBought = {UpgradeNames::AUTO_MOVE};
  Resume(state);
  auto task = HQService::PlaceUnplacedHQ();
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(task, 100));
  ASSERT_TRUE(Hq()->data->position);
  Hq()->gameObject()->GetComponent<engine::Collider>()->SetEnabled(false);  // the ray would hit the HQ itself
  EXPECT_TRUE(CountryService::IsAboveCountryPieces("ECHO", HqPosition()));
  EXPECT_NE(HqPosition(), glm::vec3(0.0f));
  EXPECT_EQ(Hq()->data->upgradesBought.size(), 1u);  // no move's side effects

  // A saved position is taken as it is, with a new yaw.
  auto saved = std::make_shared<GameState>();
  saved->hqData->homelandFormatName = "ECHO";
  saved->hqData->position = SerializableVector3(1, 0, 2);
  // Saved in the middle of a move. The record holds no timer that could end it, so resuming has to
  // set the state back to None.
  saved->hqData->currentState = HQData::State::Moving;
  Resume(saved);
  EXPECT_EQ(HqPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(Hq()->data->currentState, HQData::State::None);
  EXPECT_TRUE(log_.Contains("Resuming HQ to homeland: ECHO"));
}

TEST_F(HQTest, ATapOpensTheOverviewUnlessDraggedOrCovered) {
  auto* interact = Hq()->gameObject()->GetComponent<HQInteract>();
  auto* modal = engine::Scene::Find("GameGUI/GameModals/HQModal")->GetComponent<HQModal>();
  auto* outline = Hq()->gameObject()->GetComponentInChildren<engine::OutlineHighlight>();
  // Presses at x = 100, drags by the given distance and releases there. The tests below put the
  // limit of a tap between 10 and 20.
  auto tap = [&](float move) {
    engine::PointerEvent e;
    e.position = {100, 100};
    interact->OnPointerDown(e);
    e.position = {100 + move, 100};
    interact->OnDrag(e);
    interact->OnPointerUp(e);
  };
  GameEngineService::GetGameGUI()->ToggleGameMenu(false);  // the menu counts as a blocking screen
  ASSERT_EQ(GUIService::BlockingModalCount(), 0);
  outline->SetOn(true);
  tap(20);
  EXPECT_FALSE(modal->IsOpen());
  EXPECT_FALSE(outline->isOn());
  tap(10);
  EXPECT_TRUE(modal->IsOpen());
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  modal->Close();
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
  // Only registers a blocking modal by name; that is enough to make even an unmoved tap do
  // nothing.
  GUIService::ModalOpened("CountryModal");
  tap(0);
  EXPECT_FALSE(modal->IsOpen());
}

}  // namespace
}  // namespace graft::testing
