// The prisoner portrait: the canvas-edge clamp, a country behind the camera, the real-time
// animation, and the flattened picture behind the prison frame.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitService.h"
#include "leaders/PortraitTemplates.h"
#include "leaders/PrisonerPortrait.h"
#include "PortraitFixture.h"

namespace graft::testing {
namespace {
using engine::GameObject;

class PrisonerPortraitTest : public PortraitFixture {
 protected:
  void SetUp() override {
    PortraitFixture::SetUp();
    PortraitAssets::SetLoader({});  // the committed images
    PortraitTemplates::EnsureRegistered();
    // The clamp box below is measured on a 1280 x 720 screen; the screen size is not a
    // reset static, so an earlier test in the same process may have left another one.
    engine::ui::Screen::SetSize(1280, 720);
    canvas_ = engine::ui::CreateCanvas("Canvas", nullptr, {1280, 720});
  }
  PrisonerPortrait* MakePrisoner() {
    return engine::Scene::Instantiate(PortraitTemplates::kPrisonerTemplateKey, canvas_->gameObject())
        ->GetComponent<PrisonerPortrait>();
  }
  engine::ui::Canvas* canvas_ = nullptr;
};

TEST(PrisonerClamp, PointsOutsideTheBoxMeetItOnTheLineFromTheOrigin) {
  const engine::ui::Rect canvas{-640, -360, 1280, 720};
  struct Case {
    glm::vec2 in, out;
  };
  const Case cases[] = {
      {{100, 50}, {100, 50}},      // inside
      {{560, 280}, {560, 280}},    // on the box's corner
      {{2000, 0}, {560, 0}},       // off the right edge
      {{0, -1000}, {0, -280}},     // below
      {{1000, 1000}, {280, 280}},  // up and right: the top edge comes first
      {{-3000, 300}, {-560, 56}},
  };
  for (const Case& c : cases) {
    const glm::vec2 got = PrisonerPortrait::ClampToCanvasEdge(canvas, c.in);
    EXPECT_NEAR(got.x, c.out.x, 0.01f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(got.y, c.out.y, 0.01f) << c.in.x << "," << c.in.y;
  }
}

TEST_F(PrisonerPortraitTest, ACountryBehindTheCameraIsMirroredBeforeTheClamp) {
  auto* camObject = engine::GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<engine::Camera>();
  auto* prisoner = MakePrisoner();
  auto place = [&](glm::vec3 at) {
    auto* country = engine::GameObject::Create("Somewhere")->AddComponent<Country>();
    country->gameObject()->transform().SetLocalPosition(at);
    return prisoner->GetClampedCanvasPositionFromCountry(country);
  };
  const glm::vec2 ahead = place({30, 20, 10});
  const glm::vec2 behind = place({30, 20, -10});
  // Far off to one side in front: on the border; behind the camera: mirrored onto the
  // same side instead of the projection's opposite one.
  EXPECT_NEAR(std::max(std::fabs(ahead.x) / 560, std::fabs(ahead.y) / 280), 1.0f, 0.001f);
  EXPECT_GT(ahead.x * behind.x, 0);
  EXPECT_GT(ahead.y * behind.y, 0);
}

TEST_F(PrisonerPortraitTest, TheFlightRunsOnRealTimeWhilePaused) {
  auto* prisoner = MakePrisoner();
  auto* rect = prisoner->gameObject()->GetComponent<engine::ui::RectTransform>();
  rect->SetAnchoredPosition({100, 0});
  engine::Time::SetTimeScale(0);
  auto grow = prisoner->PlayGrowFromAsync(rect, {-500, -200}, 0.75f);
  Frames(20);
  EXPECT_FALSE(grow.IsDone());
  EXPECT_GT(rect->localScale().x, 0.1f);
  EXPECT_LT(rect->localScale().x, 0.9f);
  Frames(30);
  ASSERT_TRUE(grow.IsDone());
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(100, 0));
  EXPECT_EQ(rect->localScale().x, 1);
  auto spin = prisoner->PlaySpinShrinkToAsync(rect, {300, 300}, 0.75f);
  Frames(50);
  ASSERT_TRUE(spin.IsDone());
  EXPECT_EQ(rect->localScale().x, 0);
  EXPECT_EQ(prisoner->gameObject()->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0);
  engine::Time::SetTimeScale(1);
}

TEST_F(PrisonerPortraitTest, SetupShowsTheSavedFaceBehindBarsFlattenedAtALowAlpha) {
  auto* leader = MakeLeader(Gender::female, Ethnicities::Hispanic, PoliticalState::CORRUPTED);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  const WorldLeaderData record = *leader->data;
  auto* prisoner = MakePrisoner();
  auto setup = prisoner->Setup(record, nullptr);
  Frames(200);  // 2 s on the way, and no country to fly to or from
  ASSERT_TRUE(setup.IsDone());
  setup.Result();
  GameObject* portrait = prisoner->portraitHolder->FindChild("Portrait");
  ASSERT_TRUE(portrait);
  auto* flat = portrait->GetComponent<engine::ui::RawImage>();
  ASSERT_TRUE(flat && flat->texture());
  EXPECT_FLOAT_EQ(flat->color().a, 0.35f);
  EXPECT_FALSE(portrait->FindChild("frame")->activeSelf());  // the layers gave way to the picture
  const auto& px = flat->texture()->pixels();
  int opaque = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 200;
  EXPECT_GT(opaque, int(px.size() / 4 / 3));  // a face and bars, no background
  EXPECT_LT(opaque, int(px.size() / 4));
  EXPECT_EQ(prisoner->worldLeaderData->portraitData->frame, record.portraitData->frame);
}

TEST_F(PrisonerPortraitTest, APortraitOfNoWidthIsNotFlattenedAndNoHolderWarns) {
  auto* holder = engine::ui::CreateRect(canvas_->gameObject(), "Holder");
  holder->SetSizeDelta({0, 200});
  auto* leader = MakeLeader(Gender::male, Ethnicities::Asian, PoliticalState::DEMOCRATIC);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  auto portrait = Run(PortraitService::GeneratePortraitFromData(holder->gameObject(), *leader->data, true));
  auto* prisoner = MakePrisoner();
  prisoner->StartRoutine(prisoner->FlattenPortraitOffscreen(portrait, 0.35f));
  Frames(2);
  EXPECT_FALSE(portrait->GetPortraitObject()->GetComponent<engine::ui::RawImage>());
  EXPECT_TRUE(portrait->FindChild("hair")->activeSelf());

  prisoner->portraitHolder = nullptr;
  engine::LogCapture log;
  auto setup = prisoner->Setup(*leader->data, nullptr);
  EXPECT_TRUE(setup.IsDone());
  EXPECT_TRUE(log.Contains("PrisonerPortrait: Missing portraitHolder."));
}

}  // namespace
}  // namespace graft::testing
