// The corruption meter's animations, pictures and clicks on the fixture world, on the
// meter of the bottom toolbar and on meters made here with chosen pictures.
#include <optional>

#include "../operations/CovertFixture.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Text.h"
#include "headquarters/HQService.h"
#include "screens/CorruptionMeter.h"
#include "screens/HQModal.h"

namespace graft::testing {
namespace {

namespace ui = engine::ui;

class CorruptionMeterTest : public CovertFixture {
 protected:
  void SetUp() override {
    CovertFixture::SetUp();
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    go_ = engine::Scene::Find("GameGUI/Bottom/CorruptionMeter");
    go_->SetActive(true);
    meter_ = go_->GetComponent<CorruptionMeter>();
    Frame();
  }
  static void Frame() { engine::FrameLoop::RunFrame(1.0 / 60); }
  static void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }
  ui::Text* Percent() const { return meter_->corruptionMeterText.get(); }
  float TextScale() const { return Percent()->transform().localScale().x; }
  ui::Text* LastPopup() const { return meter_->popups().back()->GetComponentInChildren<ui::Text>(true); }
  // A meter of the toolbar's build with the given pictures instead of its own.
  static CorruptionMeter* MeterWith(std::vector<std::string> pictures) {
    engine::GameObject* slot = nullptr;
    {
      engine::Scene::BuildBatch batch;  // as the scene is built: set up before it wakes
      slot = ui::CreateRect(engine::Scene::Find("GameGUI/Bottom"), "TestMeter")->gameObject();
      BuildCorruptionMeter(slot);
      slot->GetComponent<CorruptionMeter>()->houseSprites = std::move(pictures);
    }
    slot->SetActive(true);
    return slot->GetComponent<CorruptionMeter>();
  }
  static std::string House(int n) { return "icons/meter/house_" + std::to_string(n) + ".png"; }

  engine::GameObject* go_ = nullptr;
  CorruptionMeter* meter_ = nullptr;
};

TEST_F(CorruptionMeterTest, PopupsBumpAndPulseAtTheEdges) {
  EXPECT_EQ(meter_->popupCount(), 0u);  // the first reading pops nothing
  EXPECT_FLOAT_EQ(TextScale(), 1);

  // 98 -> 100: "+2%" in the house colour, no bump, the pulse.
  meter_->ShowPercent(98);
  Frames(1.5);
  meter_->ShowPercent(100);
  ASSERT_EQ(meter_->popupCount(), 1u);
  EXPECT_EQ(LastPopup()->text(), "+2%");
  EXPECT_EQ(LastPopup()->color(), meter_->fullHouseColor());
  EXPECT_TRUE(meter_->pulseRunning());
  EXPECT_EQ(Percent()->text(), "100%");

  // 100 -> 99: "-1%" in the text colour; the bump ends at once, as the pulse still runs
  // when it starts, and the pulse stops with the text back at scale 1.
  meter_->ShowPercent(99);
  EXPECT_EQ(LastPopup()->text(), "-1%");
  EXPECT_EQ(LastPopup()->color(), meter_->textColor());
  EXPECT_FALSE(meter_->pulseRunning());
  EXPECT_FLOAT_EQ(TextScale(), 1);
  Frame();
  EXPECT_FLOAT_EQ(TextScale(), 1);
  EXPECT_EQ(meter_->popupCount(), 2u);
  // Made in one frame, they rise together, 30 apart.
  EXPECT_FLOAT_EQ(meter_->popups()[1]->GetComponent<ui::RectTransform>()->anchoredPosition().y -
                      meter_->popups()[0]->GetComponent<ui::RectTransform>()->anchoredPosition().y,
                  30);

  // 60 -> 59: popup and bump, back to scale 1 after 0.18 s.
  meter_->ShowPercent(60);
  Frames(0.5);
  meter_->ShowPercent(59);
  Frame();
  EXPECT_GT(TextScale(), 1.0f);
  EXPECT_LE(TextScale(), 1.22f + 1e-4f);
  Frames(0.25);
  EXPECT_FLOAT_EQ(TextScale(), 1);
  Frames(1.3);
  EXPECT_EQ(meter_->popupCount(), 0u);  // every popup gone after its 1.2 s

  // Hidden and shown again: the first reading pops the difference to what was shown.
  go_->SetActive(false);
  go_->SetActive(true);
  EXPECT_EQ(meter_->popupCount(), 1u);
}

TEST_F(CorruptionMeterTest, AggressionShakeGrowsToItsCapAndOnlyOnRises) {
  auto* icon = meter_->aggressionImage.get();
  const int start = WorldService::GetWorldAggression();
  WorldService::IncreaseWorldAggression(3);
  meter_->UpdateAggressionDisplay();
  EXPECT_NEAR(meter_->shakeTimeRemaining(), 1.26f - 1.0f / 60, 1e-4f);  // its first step runs at once
  EXPECT_EQ(meter_->aggressionText->text(), std::to_string(start + 3) + "%");
  Frames(0.5);
  const float left = meter_->shakeTimeRemaining();
  WorldService::IncreaseWorldAggression(1);
  meter_->UpdateAggressionDisplay();
  EXPECT_NEAR(meter_->shakeTimeRemaining(), left + 0.42f, 1e-4f);  // a rise while shaking extends it
  WorldService::IncreaseWorldAggression(10);
  meter_->UpdateAggressionDisplay();
  EXPECT_FLOAT_EQ(meter_->shakeTimeRemaining(), 3.0f);  // never past 3 s
  WorldService::IncreaseWorldAggression(-5);
  meter_->UpdateAggressionDisplay();
  EXPECT_FLOAT_EQ(meter_->shakeTimeRemaining(), 3.0f);  // a fall adds nothing
  Frames(3.1);
  EXPECT_FLOAT_EQ(meter_->shakeTimeRemaining(), 0);
  EXPECT_FLOAT_EQ(icon->transform().localEulerAngles().z, 0);
  WorldService::IncreaseWorldAggression(-2);
  meter_->UpdateAggressionDisplay();
  EXPECT_FLOAT_EQ(meter_->shakeTimeRemaining(), 0);
}

TEST_F(CorruptionMeterTest, PicturesAreClaimedAndReleased) {
  const int before = engine::Assets::TextureClaims(House(1));
  // One picture shows at every percentage; a missing key, a blank one and a file that is no
  // picture are skipped, the last with a warning.
  CorruptionMeter* one = MeterWith({House(1), "icons/meter/no_such_house.png", " ", "countrydata/cuba.json"});
  EXPECT_EQ(one->houseSpriteCount(), 1u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Could not load corruption meter house sprite: countrydata/cuba.json"),
            1u);
  EXPECT_EQ(engine::Assets::TextureClaims("countrydata/cuba.json"), 0);
  EXPECT_EQ(engine::Assets::TextureClaims(House(1)), before + 1);
  for (int p : {0, 55, 100}) {
    one->ShowPercent(p);
    EXPECT_EQ(one->currentHouseIndex(), 0) << p;
  }
  // Five pictures in any order show in the order of their numbers.
  CorruptionMeter* five = MeterWith({House(3), House(5), House(1), House(4), House(2)});
  EXPECT_EQ(engine::Assets::TextureClaims(House(1)), before + 2);
  five->ShowPercent(85);
  EXPECT_EQ(five->currentHouseIndex(), 4);
  EXPECT_EQ(five->corruptionMeterHouseImage->sprite()->name, "house_5");
  five->ShowPercent(20);
  EXPECT_EQ(five->corruptionMeterHouseImage->sprite()->name, "house_2");
  // Without pictures the percentage still shows and the house stays as it was.
  CorruptionMeter* none = MeterWith({});
  none->ShowPercent(40);
  EXPECT_EQ(none->corruptionMeterText->text(), "40%");
  EXPECT_EQ(none->currentHouseIndex(), -1);
  EXPECT_EQ(none->corruptionMeterHouseImage->sprite(), nullptr);

  engine::Scene::Destroy(one->gameObject());
  engine::Scene::Destroy(five->gameObject());
  engine::Scene::Destroy(none->gameObject());
  Frame();
  EXPECT_EQ(engine::Assets::TextureClaims(House(1)), before);
  for (int n = 2; n <= 5; ++n) EXPECT_EQ(engine::Assets::TextureClaims(House(n)), before) << n;
}

// A meter built after the scene, with no build batch open, wakes knowing its pictures.
TEST_F(CorruptionMeterTest, MeterBuiltOutsideASceneBuildShowsItsHouse) {
  engine::GameObject* slot = ui::CreateRect(engine::Scene::Find("GameGUI/Bottom"), "LateMeter")->gameObject();
  BuildCorruptionMeter(slot);
  slot->SetActive(true);
  Frame();
  auto* late = slot->GetComponent<CorruptionMeter>();
  EXPECT_EQ(late->houseSpriteCount(), 5u);
  late->ShowPercent(85);
  ASSERT_NE(late->corruptionMeterHouseImage->sprite(), nullptr);
  EXPECT_EQ(late->corruptionMeterHouseImage->sprite()->name, "house_5");
  engine::Scene::Destroy(slot);
  Frame();
}

TEST_F(CorruptionMeterTest, ClicksOpenTheOverviewOnce) {
  auto* modal = engine::Scene::Find("GameGUI/GameModals/HQModal")->GetComponent<HQModal>();
  auto click = [&](bool onIcon) {
    ui::PointerEventData e;
    e.position = onIcon ? meter_->aggressionImage->rectTransform()->ScreenRect().center()
                        : Percent()->rectTransform()->ScreenRect().center();
    meter_->OnPointerClick(e);
  };
  // The tab open after the clicks and two seconds of focus (none when closed), closed again.
  using Tab = std::optional<HQModal::DialogType>;
  auto opened = [&](std::vector<bool> clicks) -> Tab {
    for (bool onIcon : clicks) click(onIcon);
    Frames(2.0);
    if (!modal->IsOpen()) return std::nullopt;
    const auto tab = modal->currentDialog();
    modal->Close();
    Frame();
    return tab;
  };
  // Two clicks in quick succession: the first one's tab, once.
  EXPECT_EQ(opened({false, true}), Tab(HQModal::DialogType::Countries));
  // The aggression icon opens the main view, the rest of the meter the countries tab.
  EXPECT_EQ(opened({true}), Tab(HQModal::DialogType::Main));
  EXPECT_EQ(opened({false}), Tab(HQModal::DialogType::Countries));
  // Without an HQ a click does nothing.
  engine::Scene::Destroy(HQService::GetHQ()->gameObject());
  Frame();
  ASSERT_EQ(HQService::GetHQ(), nullptr);
  EXPECT_EQ(opened({false}), Tab());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace graft::testing
