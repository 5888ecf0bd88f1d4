// The chopper's gun and tracer, the tap and modal of a chopper, and the warning arrows.
#include <gtest/gtest.h>

#include "PoliceFixture.h"
#include "core/GUIService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "headquarters/BuildingBase.h"
#include "headquarters/HQ.h"
#include "screens/GameGUI.h"
#include "operations/AttentionArrow.h"
#include "operations/PoliceGun.h"
#include "operations/PoliceInteract.h"
#include "operations/PoliceModal.h"
#include "operations/PolicePrefab.h"

namespace graft::testing {
namespace {
using State = PoliceData::State;

// A building that counts what the gun does to it.
class CountingBuilding : public BuildingBase {
 public:
  // These tallies tell single hits from the final destruction, which the gun tests need to keep
  // apart.
  int impacts = 0, shotDown = 0;
  BuildingNames BuildingName() const override { return BuildingNames::PROPAGANDA_TOWER; }
  void WhenBuilt(Country*) override {}
  void WhenRemoved(Country*) override {}
  void PlayImpact(std::optional<glm::vec3>, engine::Transform*) override { ++impacts; }
  // Only counts and returns, so the building stays in the scene and the same tower can be shot at
  // again later in a test.
  engine::Task<void> ShootDown(std::optional<glm::vec3>) override {
    ++shotDown;
    co_return;
  }
};

class PoliceGunTest : public PoliceFixture {
 protected:
  // Builds a target with the tag and collider a real one needs, but leaves it on the default
  // layer. Tests that call StartShooting directly can use it so; a test of the trigger must set
  // the layer itself.
  CountingBuilding* Building(const std::string& name = "Tower") {
    auto* o = engine::GameObject::Create(name);
    o->SetTag("CorruptedBuilding");
    o->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.6f, 0.3f};
    return o->AddComponent<CountingBuilding>();
  }
  PoliceGun* Gun(Police* p) { return p->gameObject()->GetComponentInChildren<PoliceGun>(true); }
};

TEST_F(PoliceGunTest, OnlyTierThreeCarriesAWorkingGun) {
  Police* two = Spawn("ALPHA", 2, 3);
  Police* three = Spawn("ECHO", 3, 3);
  ASSERT_TRUE(two && three);
  // A tier two chopper has the gun component too, just switched off, so testing for its presence
  // would not be enough.
  EXPECT_FALSE(Gun(two)->enabled());
  EXPECT_TRUE(Gun(three)->enabled());
  EXPECT_TRUE(Gun(three)->gameObject()->GetComponent<engine::SphereCollider>()->isTrigger());
}

TEST_F(PoliceGunTest, ABurstShootsItsBuildingDownOnceOnItsLastShot) {
  Police* p = Spawn("ECHO", 3, 3);
  ASSERT_TRUE(p);
  PoliceGun* gun = Gun(p);
  CountingBuilding* tower = Building();
  // Called directly, this skips the chance roll that a contact goes through, so the burst is
  // certain.
  gun->StartShooting(tower->gameObject());
  EXPECT_TRUE(gun->isShooting);
  gun->StartShooting(tower->gameObject());
  EXPECT_TRUE(log_.Contains("[PoliceGun] Gun: Cannot shoot: already shooting."));
  Run(2.0);  // six shots at most, 0.27 s apart
  EXPECT_FALSE(gun->isShooting);
  EXPECT_GE(tower->impacts, 2);
  // A burst has two to six shots. At 0.27 s apart even six are over after about 1.6 s, well inside
  // the two seconds run above.
  EXPECT_LE(tower->impacts, 6);
  EXPECT_EQ(tower->shotDown, 1);
  // The cooldown: a contact within six seconds does nothing.
  const int impacts = tower->impacts;
  // The refusal is silent and leaves the gun free; only time clears it, as the next six seconds
  // show.
  gun->StartShooting(tower->gameObject());
  EXPECT_FALSE(gun->isShooting);
  Run(6.0);
  gun->StartShooting(tower->gameObject());
  EXPECT_TRUE(gun->isShooting);
  // No frame has run since the call, so the first shot must land inside StartShooting itself.
  EXPECT_GT(tower->impacts, impacts);
}

TEST_F(PoliceGunTest, ABuildingEnteringTheGunsReachStartsABurstByChance) {
  Police* p = Spawn("ECHO", 3, 3);
  ASSERT_TRUE(p);
  // Halts the chopper's own routines, which could otherwise carry it away from the spot where the
  // buildings are placed.
  p->StopEverything();
  p->data->maxSteps = 99;
  PoliceGun* gun = Gun(p);
  CountingBuilding* tower = Building();
  CountingBuilding* plain = Building("Shed");  // on the default layer: the gun never meets it
  tower->gameObject()->SetLayer(engine::Layers::NameToLayer("Building"));
  // The buildings go 2.3 below the chopper, near enough for the gun's trigger sphere to touch
  // them.
  const glm::vec3 under = p->transform().position() - glm::vec3(0, 2.3f, 0);
  int enters = 0;
  // Only a fresh entry rolls the chance, so each round takes the buildings 50 units away for one
  // frame and puts them back for the next. Staying in reach would give no further roll, and 60
  // rounds make a run of misses very unlikely.
  for (int i = 0; i < 60 && !gun->isShooting; ++i, ++enters) {
    tower->transform().SetPosition(under + glm::vec3(50, 0, 0));
    plain->transform().SetPosition(under + glm::vec3(50, 0, 0));
    engine::FrameLoop::RunFrame(1.0 / 50);
    // Puts the chopper back at its first position, since it may have drifted during the frame
    // before.
    p->transform().SetPosition(under + glm::vec3(0, 2.3f, 0));
    tower->transform().SetPosition(under);
    plain->transform().SetPosition(under);
    engine::FrameLoop::RunFrame(1.0 / 50);
  }
  EXPECT_TRUE(gun->isShooting);
  EXPECT_GT(enters, 0);
  Run(2.0);
  EXPECT_EQ(tower->shotDown, 1);
  // The shed stood in the same place as the tower in each round, so the layer alone kept it out.
  EXPECT_EQ(plain->impacts, 0);
}

TEST_F(PoliceGunTest, ATargetThatGoesEndsTheBurstWithoutShootDown) {
  Police* p = Spawn("ECHO", 3, 3);
  ASSERT_TRUE(p);
  PoliceGun* gun = Gun(p);
  CountingBuilding* tower = Building();
  // Picks a seed whose draw gives at least three shots; the upper bound 7 is not included. Shots
  // are then still to come when the tower goes inactive after the first, so the burst is cut short
  // before its last one.
  engine::Random::InitState(SeedWhere([] { return engine::Random::Range(2, 7) >= 3; }));
  gun->StartShooting(tower->gameObject());
  tower->gameObject()->SetActive(false);
  Run(1.0);
  EXPECT_FALSE(gun->isShooting);
  EXPECT_EQ(tower->shotDown, 0);
  // A burst that is broken off starts the cooldown as well.
  EXPECT_GT(gun->nextTimeWeCanShoot, 0);
  // The gun's object switched off mid-burst also frees it.
  tower->gameObject()->SetActive(true);
  // Clears that cooldown by hand, or the next call would be refused and the check after it would
  // pass without a burst.
  gun->nextTimeWeCanShoot = 0;
  gun->StartShooting(tower->gameObject());
  // The flag must drop during this call, as no frame follows that could finish the burst.
  gun->gameObject()->SetActive(false);
  EXPECT_FALSE(gun->isShooting);
}

TEST_F(PoliceGunTest, ATracerWithoutTravelTimeEndsOnItsFirstFrame) {
  PolicePrefab::EnsureRegistered();
  engine::GameObject* o = engine::Scene::Instantiate(BulletTracer::kTemplateKey, nullptr);
  ASSERT_TRUE(o);
  // The handle turns false once the object is destroyed, whereas the plain pointer would dangle
  // and could not be tested.
  engine::Handle<engine::GameObject> tracer(o);
  auto* t = o->GetComponent<BulletTracer>();
  // Zero is the edge case: there is no span of time over which the tracer could progress.
  t->travelTime = 0;
  t->Play({0, 2, 0}, {1, 0, 0});
  // Before any frame the far end of the line still lies on the starting point.
  EXPECT_EQ(o->GetComponent<engine::LineRenderer>()->GetPosition(1), glm::vec3(0, 2, 0));
  engine::FrameLoop::RunFrame(1.0 / 50);
  engine::FrameLoop::RunFrame(1.0 / 50);
  EXPECT_FALSE(tracer);
}

// ---- tap and modal ------------------------------------------------------------------------

class PoliceTapTest : public PoliceFixture {
 protected:
  void SetUp() override {
    PoliceFixture::SetUp();
    Make("ALPHA", PoliticalState::DEMOCRATIC);
    police_ = Spawn("ALPHA", 1, 3, 0, "BRAVO");
    // A fatal failure here makes the framework skip the test body, so the tests may use these
    // pointers without checking them.
    ASSERT_TRUE(police_);
    interact_ = police_->gameObject()->GetComponent<PoliceInteract>();
    modal_ = engine::Scene::Find("GameGUI/GameModals/PoliceModal")->GetComponent<PoliceModal>();
    ASSERT_TRUE(interact_ && modal_);
    // The run's opening messages out of the way: the taps are tested without a modal.
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    // Taps are ignored while an overlay is open, so one left over here would make the tap tests
    // fail for the wrong reason.
    ASSERT_FALSE(GUIService::OverlayIsActive()) << GUIService::BlockingModalCount();
  }
  // Sends the event straight to the component, without a raycast, so the chopper need not be under
  // that screen point.
  void Press(glm::vec2 at = {100, 100}) {
    engine::PointerEvent e;
    e.position = at;
    interact_->OnPointerDown(e);
  }
  void Release() { interact_->OnPointerUp(engine::PointerEvent{}); }
  // Whole frames of 1/60 s: 0.1 s is six frames and counts as a quick tap, 0.6 s is 36 and is long
  // enough for a hold.
  static void Real(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  Police* police_ = nullptr;
  PoliceInteract* interact_ = nullptr;
  PoliceModal* modal_ = nullptr;
};

TEST_F(PoliceTapTest, AQuickTapBribesAndAShortPurseSaysSo) {
  PlayerService::GetPlayerData()->money = 10;
  Press();
  Real(0.1);
  Release();
  EXPECT_NE(police_->state(), State::GivingUp);
  // The refusal is a bubble from the chopper, and its state stays as it was.
  EXPECT_TRUE(Said(police_, "Can't afford"));
  PlayerService::GetPlayerData()->money = 10'000'000;
  Press();
  Real(0.1);
  Release();
  EXPECT_EQ(police_->state(), State::GivingUp);
  // A leaving chopper takes no more taps.
  log_.Clear();
  Press();
  // The press itself is refused, so no hold can start either.
  EXPECT_FALSE(interact_->pointerIsDown());
}

TEST_F(PoliceTapTest, ShowingTwiceCountsTheModalOnce) {
  modal_->Show(police_->gameObject());
  // Showing an open modal again must not raise the blocking count, and closing it twice must not
  // push the count below zero. A count left too high would keep the overlay active with nothing on
  // screen.
  modal_->Show(police_->gameObject());
  EXPECT_EQ(GUIService::BlockingModalCount(), 1);
  modal_->Close();
  modal_->Close();
  EXPECT_EQ(GUIService::BlockingModalCount(), 0);
}

TEST_F(PoliceTapTest, HoldingOpensTheModalAndTheReleaseDoesNotBribe) {
  Press();
  Real(0.6);
  // The modal opens while the finger is still down. The hold is remembered, so that the release
  // which follows isn't taken for a tap.
  EXPECT_TRUE(interact_->holdTriggered());
  EXPECT_TRUE(modal_->IsActive());
  EXPECT_TRUE(GUIService::OverlayIsActive());
  Release();
  EXPECT_NE(police_->state(), State::GivingUp);
  EXPECT_EQ(modal_->policeNameText->text(), police_->data->name);
  // Under the modal a quick tap does nothing.
  const long long money = Money();
  Press();
  Real(0.1);
  Release();
  EXPECT_EQ(Money(), money);
  EXPECT_NE(police_->state(), State::GivingUp);
}

TEST_F(PoliceTapTest, ADragNeitherBribesNorOpens) {
  Press({100, 100});
  engine::PointerEvent drag;
  // Moves 20 pixels from the press. The 0.7 s that follow would be enough for a hold, so only the
  // drag keeps the modal closed.
  drag.position = {120, 100};
  interact_->OnDrag(drag);
  Real(0.7);
  Release();
  EXPECT_FALSE(modal_->IsActive());
  EXPECT_NE(police_->state(), State::GivingUp);
}

TEST_F(PoliceTapTest, TheModalDescribesAndPricesTheChopper) {
  // The places left are the maximum minus the steps taken, so equal numbers give 0.
  police_->data->maxSteps = police_->data->numberOfSteps;
  police_->data->type = PoliceBehaviours::PROTECTOR;
  modal_->Show(police_->gameObject());
  const std::string text = modal_->descriptionText->text();
  EXPECT_NE(text.find("We are the police from <color=#2E732E><b>Alpha</b></color> and we eliminate corruption!"),
            std::string::npos);
  EXPECT_NE(text.find("As <b>Protectors</b>, we safeguard"), std::string::npos);
  EXPECT_NE(text.find("\nThere are <b>0</b> places left for us to search through."), std::string::npos);
  police_->data->maxSteps += 1;
  // One place left has its own singular sentence. The text is generated anew here, because the
  // label keeps what it got when the modal was shown.
  EXPECT_NE(PoliceModal::GenerateDescription(police_).find("There is just <b>1</b> more place"), std::string::npos);

  // The fee as the sub-dialog opens; unaffordable: no execute button, the no-cash note.
  PlayerService::GetPlayerData()->money = 0;
  modal_->ShowBribeDialog();
  EXPECT_TRUE(modal_->bribeDialog->activeSelf());
  EXPECT_FALSE(modal_->executeBribeButton->gameObject()->activeSelf());
  EXPECT_TRUE(modal_->noCashObject->activeSelf());
  // The expected sentence takes its price and name from the same services, so it holds when the
  // tuning or the country levels change.
  const std::string fee = "\"We could accept a fee of " + EconomyService::ProperFormat(PoliceService::GetBribePrice(police_), true) +
                          " to stop the search and even make " + L("ALPHA")->GetFullName() + " forget about you.\"";
  EXPECT_EQ(modal_->bribeText->text(), fee);
  PlayerService::GetPlayerData()->money = 10'000'000;
  EXPECT_FALSE(modal_->executeBribeButton->gameObject()->activeSelf());  // not computed again while open
  // Closing works from the inside out: with the sub-dialog open, only that one goes and the modal
  // stays.
  modal_->CloseClicked();
  EXPECT_FALSE(modal_->bribeDialog->activeSelf());
  EXPECT_TRUE(modal_->IsActive());
  // Opening it again looks at the purse afresh, so the execute button is back.
  modal_->ShowBribeDialog();
  EXPECT_TRUE(modal_->executeBribeButton->gameObject()->activeSelf());
  modal_->ExecuteBribeAction();
  EXPECT_FALSE(modal_->IsActive());
  EXPECT_FALSE(GUIService::OverlayIsActive());
  EXPECT_EQ(police_->state(), State::GivingUp);
}

// ---- arrows -------------------------------------------------------------------------------

class AttentionArrowTest : public PoliceFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    // The size is set before the base set-up, so that the camera and the canvas are built for it.
    engine::Screen::SetSize(GetParam().x, GetParam().y);
    PoliceFixture::SetUp();
  }
};

TEST_P(AttentionArrowTest, OnScreenAboveTheTargetOffScreenOnTheEdge) {
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  auto* target = engine::GameObject::Create("Target");
  auto show = AttentionArrowService::ShowAsync(&target->transform());
  // Asked for again before the first request has finished, so the service must join the two
  // instead of making a second arrow.
  auto again = AttentionArrowService::ShowAsync(&target->transform());
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(show, 20));
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(again, 20));
  AttentionArrow* arrow = show.Result();
  ASSERT_TRUE(arrow);
  EXPECT_EQ(again.Result(), arrow);  // one arrow per target, however it was asked for
  EXPECT_EQ(AttentionArrowService::Count(), 1u);
  EXPECT_EQ(arrow->gameObject()->parent(), engine::Scene::Find("GameGUI/AttentionArrows"));

  const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
  // Puts the target where the camera sees it at a given screen point and depth, then runs one
  // frame, in which the arrow must reach its place. A negative depth mirrors the point through the
  // camera: with the camera at the origin, (1, 2, 10) becomes (-1, -2, -10).
  auto place = [&](glm::vec2 screen, float depth) {
    glm::vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, std::abs(depth)});
    if (depth < 0) world = 2.0f * cam->transform().position() - world;  // behind, through the camera
    target->transform().SetPosition(world);
    arrow->SetTarget(&target->transform());
    engine::FrameLoop::RunFrame(1.0 / 60);
    return arrow->gameObject()->GetComponent<engine::ui::RectTransform>();
  };
  // On screen: above the target, pointing down, scale 1.
  auto* rect = place({w * 0.3f, h * 0.4f}, 10);
  // 50 pixels above it on the screen (the fallback radius and the offset), in screen pixels
  // from the bottom left as the camera counts them.
  const glm::vec2 shown = engine::Screen::FromTopLeft(rect->ScreenRect().center());
  EXPECT_NEAR(shown.x, w * 0.3f, 0.5f);
  EXPECT_NEAR(shown.y, h * 0.4f + 50, 0.5f);
  // Rotation 0 is the arrow pointing down, which the angle for the edge cases below builds on.
  EXPECT_NEAR(rect->localRotationZ(), 0, 1e-3);
  EXPECT_FLOAT_EQ(rect->localScale().x, 1);

  // Edge positions are in canvas units from the centre, which need not equal screen pixels.
  const glm::vec2 canvas = arrow->canvasRect->rect().size();
  struct Case {
    glm::vec2 screen;
    float depth;
    glm::vec2 dir;
  };
  // Each direction runs from the screen's centre to the target: a point at 5w lies 4.5w from the
  // middle, one at -5w lies -5.5w from it. Behind the camera a target seen at 0.8w is really on
  // the left, so the arrow must point there.
  const std::vector<Case> cases = {
      {{w * 3, h * 0.5f}, 10, {1, 0}},    {{-w * 2, h * 0.5f}, 10, {-1, 0}},  {{w * 0.5f, h * 4}, 10, {0, 1}},
      {{w * 0.5f, -h * 3}, 10, {0, -1}},  {{w * 5, h * 5}, 10, glm::normalize(glm::vec2(w * 4.5f, h * 4.5f))},
      {{-w * 5, -h * 5}, 10, glm::normalize(glm::vec2(-w * 5.5f, -h * 5.5f))},
      {{w * 0.8f, h * 0.5f}, -10, {-1, 0}},  // behind the camera: the mirrored side
      {{w * 0.5f, h * 0.5f}, -10, {0, 1}},   // behind, at the centre: straight up
  };
  for (const Case& c : cases) {
    rect = place(c.screen, c.depth);
    // The arrow points down when unrotated, which is -90 degrees, hence the 90 added in the next
    // line: a target to the right, at angle 0, needs a turn of 90.
    const float angle = glm::degrees(std::atan2(c.dir.y, c.dir.x));
    const glm::vec2 extents = arrow->GetRotatedArrowExtents(3, angle + 90);
    // Half the canvas, less a margin of 6 and 0.8 of the turned arrow's extent. A canvas 1280 wide
    // with an extent of 30 gives 640 - 6 - 24 = 610.
    const glm::vec2 half = canvas * 0.5f - glm::vec2(6) - extents * 0.8f;
    const glm::vec2 expected = AttentionArrow::EdgePosition(c.dir, half);
    EXPECT_NEAR(glm::distance(rect->anchoredPosition(), expected), 0, 1.0f) << c.screen.x << " " << c.screen.y;
    EXPECT_FLOAT_EQ(rect->localScale().x, 3);
    // Inside the canvas, on the inset rectangle's border.
    EXPECT_LE(std::abs(expected.x), canvas.x * 0.5f);
    EXPECT_LE(std::abs(expected.y), canvas.y * 0.5f);
    // At least one coordinate must lie on the inset border. Without this a position somewhere in
    // the middle would pass the two checks above.
    EXPECT_TRUE(std::abs(std::abs(expected.x) - half.x) < 0.5f || std::abs(std::abs(expected.y) - half.y) < 0.5f);
  }

  // Clear, then a new arrow finds the holder again.
  AttentionArrowService::Clear();
  engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(AttentionArrowService::Count(), 0u);
  // The same target is used again, so the service must have forgotten the cleared arrow.
  auto next = AttentionArrowService::ShowAsync(&target->transform());
  ASSERT_TRUE(engine::TaskScheduler::RunUntilDone(next, 20));
  EXPECT_TRUE(next.Result());
}

TEST_P(AttentionArrowTest, ATapBribesWithTheUpgradeElseFocusesTheCamera) {
  Make("ALPHA", PoliticalState::DEMOCRATIC);
  Police* p = Spawn("ALPHA", 1, 3, 0, Homeland());
  ASSERT_TRUE(p);
  Run(0.1);
  // Nothing here asked for an arrow: a chopper heading for the homeland gets one by itself.
  AttentionArrow* arrow = AttentionArrowService::Get(&p->transform());
  ASSERT_TRUE(arrow);
  engine::ui::PointerEventData e;
  const long long money = Money();
  arrow->OnPointerClick(e);
  // Without the upgrade a tap must not cost anything, even though the same tap pays the bribe once
  // it is bought.
  EXPECT_EQ(Money(), money);
  EXPECT_NE(p->state(), State::GivingUp);
  // Writes the upgrade straight into the HQ's data, which skips its price and any conditions for
  // buying it.
  engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->upgradesBought = {UpgradeNames::ARROW_BRIBE};
  PlayerService::GetPlayerData()->money = 0;
  arrow->OnPointerClick(e);  // too little money: nothing visible
  EXPECT_NE(p->state(), State::GivingUp);
  PlayerService::GetPlayerData()->money = 10'000'000;
  arrow->OnPointerClick(e);
  EXPECT_EQ(p->state(), State::GivingUp);
  // The arrow goes with the bribe itself, as no frame runs in between.
  EXPECT_EQ(AttentionArrowService::Count(), 0u);
}

// Each arrow test runs once in landscape and once in portrait, so neither side can be taken for
// the longer one.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AttentionArrowTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280)));

}  // namespace
}  // namespace graft::testing
