/*
 * Exercises the slider, toggle, dropdown, object copying and clip animation through a real canvas
 * and simulated pointer events. Widgets are built under one root canvas and then either set by
 * code or clicked at screen positions, while listeners collect the notifications in a vector.
 * Comparing that vector as a whole shows both that expected events came and that no extra ones
 * did. Screen positions depend on an up-to-date layout, so the canvases are updated before a
 * rectangle is read for a click.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Clone.h"
#include "engine/ui/UiAnimator.h"

using namespace engine;
using namespace engine::ui;
using graft::test::UiTest;

namespace {
// Gives the tests an empty canvas whose name, GameGUI, begins the object paths they look up.
class UiWidgetsTest : public UiTest {
 protected:
  Canvas* canvas = nullptr;
  void SetUp() override {
    // The base set-up resets the statics and fixes the screen size, so it has to run before the
    // canvas is created.
    UiTest::SetUp();
    canvas = CreateCanvas("GameGUI");
  }
};
}  // namespace

TEST_F(UiWidgetsTest, SliderNotifiesUnlessSetWithoutNotifying) {
  Slider* slider = CreateSlider(canvas->gameObject(), "Slider");
  slider->rectTransform()->SetSizeDelta({420, 40});
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
  // The range is set after the listener is attached; the check on seen below therefore also shows
  // that these two calls raise no event.
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  slider->SetValue(25);
  slider->SetValue(25);  // unchanged: no event
  slider->SetValueWithoutNotify(60);
  // One entry for four steps: the repeated 25 and the silent 60 leave no trace, although the value
  // itself did move to 60.
  EXPECT_EQ(seen, (std::vector<float>{25}));
  EXPECT_FLOAT_EQ(slider->value(), 60);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.6f);
  // The fill and the handle are placed by their anchors, which follow the normalized value: 60 in
  // a range of 0 to 100 gives 0.6.
  EXPECT_EQ(slider->fillRect()->anchorMax(), glm::vec2(0.6f, 1));
  EXPECT_EQ(slider->handleRect()->anchorMin().x, 0.6f);
  ASSERT_NE(Scene::Find("GameGUI/Slider/Background"), nullptr);
  ASSERT_NE(Scene::Find("GameGUI/Slider/Fill Area/Fill"), nullptr);

  slider->SetValue(250);  // clamped
  EXPECT_FLOAT_EQ(slider->value(), 100);
  slider->SetWholeNumbers(true);
  slider->SetValue(10.5f);
  EXPECT_FLOAT_EQ(slider->value(), 10);  // halves to even
  slider->SetValue(11.5f);
  EXPECT_FLOAT_EQ(slider->value(), 12);

  // A press at three quarters of the handle's travel sets the value there.
  Canvas::ForceUpdateCanvases();
  // The handle slide area is measured, not the slider itself, because the pointer position is
  // turned into a value along that area: 0.75 of its width in a range of 0 to 100 gives 75.
  Rect area = Scene::Find("GameGUI/Slider/Handle Slide Area")->GetComponent<RectTransform>()->ScreenRect();
  // Drops the events from the clamping and rounding steps so that the next check sees the click
  // alone.
  seen.clear();
  EventSystem::Click({area.x + area.width * 0.75f, area.center().y});
  EXPECT_FLOAT_EQ(slider->value(), 75);
  EXPECT_EQ(seen, (std::vector<float>{75}));
  slider->SetInteractable(false);
  // A slider that is not interactable ignores the press, so the value stays at 75 instead of going
  // to 25.
  EventSystem::Click({area.x + area.width * 0.25f, area.center().y});
  EXPECT_FLOAT_EQ(slider->value(), 75);
}

TEST_F(UiWidgetsTest, ToggleFlipsOnClickAndNotifiesUnlessToldNotTo) {
  Toggle* toggle = CreateToggle(canvas->gameObject(), "ToggleTutorial", "Tutorial");
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  Tap("GameGUI/ToggleTutorial");
  EXPECT_FALSE(toggle->isOn());
  // The checkmark is hidden through its alpha, so its object need not be deactivated.
  EXPECT_FLOAT_EQ(toggle->graphic()->tint().a, 0);  // the checkmark hides
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_FLOAT_EQ(toggle->graphic()->tint().a, 1);
  // Only the tap is recorded. The silent change updated the checkmark but did not reach the
  // listener.
  EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(UiWidgetsTest, DropdownOpensItsTemplateAndNotifiesOnChoice) {
  Dropdown* dd = CreateDropdown(canvas->gameObject(), "Speed");
  dd->rectTransform()->SetSizeDelta({240, 40});
  for (const char* path : {"Template/Viewport/Content/Item", "Template/Viewport/Content/Item/Item Background",
                           "Template/Viewport/Content/Item/Item Label", "Template/Viewport/Content/Item/Item Checkmark"})
    EXPECT_NE(dd->gameObject()->Find(path), nullptr) << path;
  std::vector<int> seen;
  dd->onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
  // The value starts at 0, so the caption takes the first option as soon as options exist.
  dd->AddOptions({"Slow", "<color=#00FF00>Normal</color>", "Fast"});
  EXPECT_EQ(dd->captionText()->text(), "Slow");
  dd->SetValueWithoutNotify(1);
  EXPECT_EQ(dd->captionText()->text(), "<color=#00FF00>Normal</color>");
  // The three options have the indices 0 to 2, so 7 becomes 2, and the listener receives the
  // clamped index rather than the requested one.
  dd->SetValue(7);  // clamped to the last option
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(seen, (std::vector<int>{2}));

  Tap("GameGUI/Speed");
  ASSERT_TRUE(dd->IsExpanded());
  GameObject* content = dd->list()->Find("Viewport/Content");
  // Item objects are named by index and text with the markup stripped, while the label inside
  // keeps the markup so that it still draws in colour.
  ASSERT_NE(content->FindChild("Item 1: Normal"), nullptr);
  EXPECT_EQ(content->Find("Item 1: Normal/Item Label")->GetComponent<Text>()->text(), "<color=#00FF00>Normal</color>");
  // The item of the current value, 2, is the one that starts switched on.
  EXPECT_TRUE(content->FindChild("Item 2: Fast")->GetComponent<Toggle>()->isOn());
  EXPECT_FALSE(content->FindChild("Item 0: Slow")->GetComponent<Toggle>()->isOn());
  // The list is above everything: its items take the pointer.
  glm::vec2 slow = content->FindChild("Item 0: Slow")->GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_TRUE(EventSystem::RaycastTopmost(slow)->IsChildOf(dd->list()));
  EventSystem::Click(slow);
  // Choosing an item sets the value, notifies, closes the list and updates the caption, all within
  // the click and before another frame runs.
  EXPECT_EQ(dd->value(), 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->captionText()->text(), "Slow");
  Frames(1);  // the closed list is gone at the end of the frame
  EXPECT_EQ(dd->gameObject()->FindChild("Dropdown List"), nullptr);

  // A press outside an open list closes it without a choice.
  Tap("GameGUI/Speed");
  ASSERT_TRUE(dd->IsExpanded());
  // The point lies in a corner of the screen, away from the dropdown and its list.
  EventSystem::Click({5, 5});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(seen.size(), 2u);

  dd->SetInteractable(false);
  Tap("GameGUI/Speed");
  // Show is called directly as well, since the interactable check has to hold for code and not
  // just for taps.
  dd->Show();
  EXPECT_FALSE(dd->IsExpanded());
}

// Checks that references held by a widget to its own parts are redirected to the matching parts of
// the copy. If they still pointed at the source, moving the copy's slider would move the
// original's fill.
TEST_F(UiWidgetsTest, CopiesPointIntoThemselves) {
  Slider* slider = CreateSlider(canvas->gameObject(), "Slider");
  slider->SetValueWithoutNotify(0.25f);
  GameObject* copy = Instantiate(slider->gameObject(), canvas->gameObject());
  EXPECT_EQ(copy->name(), "Slider(Clone)");
  auto* s2 = copy->GetComponent<Slider>();
  ASSERT_NE(s2, nullptr);
  EXPECT_FLOAT_EQ(s2->value(), 0.25f);
  EXPECT_EQ(s2->fillRect(), copy->Find("Fill Area/Fill")->GetComponent<RectTransform>());
  EXPECT_EQ(s2->targetGraphic(), copy->Find("Handle Slide Area/Handle")->GetComponent<Graphic>());
  // The listener count starts at zero, so a copied widget needs its handlers attached anew.
  EXPECT_EQ(s2->onValueChanged.listenerCount(), 0u);
  s2->SetValue(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_EQ(slider->fillRect()->anchorMax().x, 0.25f);

  // Inactive templates copy inactive; copies of copies keep working.
  Text* label = CreateText(canvas->gameObject(), "Stat", "Economy", 20);
  // Deactivated before copying, so that the copy is made from an inactive template and has to be
  // activated by itself.
  label->gameObject()->SetActive(false);
  GameObject* row = Instantiate(label->gameObject(), canvas->gameObject());
  EXPECT_FALSE(row->activeSelf());
  row->SetActive(true);
  EXPECT_EQ(row->GetComponent<Text>()->text(), "Economy");
  EXPECT_EQ(row->name(), "Stat(Clone)");
}

TEST_F(UiWidgetsTest, ClipsFadeAndMoveOnTheirClock) {
  Image* label = CreateImage(canvas->gameObject(), "IncomeStatement");
  label->rectTransform()->SetAnchoredPosition({10, 20});
  auto* anim = label->gameObject()->AddComponent<UiAnimator>();
  UiClip clip = UiClip::Fade("incomeDisappear", 1, 0, 1.0f);
  // The curve runs from 0 to 40 over one second and is added to the starting position, so y goes
  // from 20 to 60 and the layout position is not overwritten.
  clip.curves.push_back({UiCurve::Property::PositionY, {{0, 0}, {1, 40}}, UiCurve::Ease::Linear, true, {}});
  clip.events.push_back({0.5f, "half"});
  anim->AddState(clip);
  std::vector<std::string> events;
  anim->onEvent.AddListener([&events](const std::string& e) { events.push_back(e); });
  anim->onStateEnd.AddListener([&events](const std::string& s) { events.push_back("end " + s); });
  // Runs a frame before Play, so that the animator has been through one update when the clip
  // starts.
  Frames(1);
  anim->Play("incomeDisappear");
  auto* group = label->gameObject()->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  Time::SetTimeScale(0);  // game time stands still: so does a game-time clip
  // Ten frames of 0.05 s would be half the clip, but at time scale 0 no game time passes and the
  // alpha stays at 1.
  Frames(10, 0.05);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  anim->SetUseUnscaledTime(true);
  // Six frames of 0.1 s bring the clip to 0.6 s: alpha is 1 - 0.6 = 0.4 and the offset is 40 * 0.6
  // = 24. The event at 0.5 s has been passed and must have fired exactly once.
  Frames(6, 0.1);
  EXPECT_NEAR(group->alpha(), 0.4f, 1e-4f);
  EXPECT_NEAR(label->rectTransform()->anchoredPosition().y, 20 + 24, 1e-3f);
  EXPECT_EQ(events, (std::vector<std::string>{"half"}));
  // This takes the clock to 1.1 s, past the end of the clip. The values stop at the last key and
  // the end notification follows the clip's own event.
  Frames(5, 0.1);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(events, (std::vector<std::string>{"half", "end incomeDisappear"}));
  Time::SetTimeScale(1);
  EXPECT_TRUE(anim->HasState("incomeDisappear"));
  EXPECT_FLOAT_EQ(anim->StateLength("incomeDisappear"), 1);
  // Faded out, a picture is not drawn but still takes the pointer (as the engine's blockers need).
  EXPECT_EQ(Canvas::FrameDrawList().vertices.size(), 0u);
  EXPECT_EQ(EventSystem::RaycastTopmost(CenterOf("GameGUI/IncomeStatement")), label->gameObject());
}
