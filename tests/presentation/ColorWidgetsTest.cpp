/*
 * Builds real buttons, a scrollbar, a slider and a dropdown on a canvas, hands each to
 * ColorService and compares the colours left on its graphics and in its ColorBlock. SetUp makes a
 * canvas for each test, ImageAt and TextAt reach child graphics by path, and ExpectBlock compares
 * a whole block at once. The expected colours are written as arithmetic on the palette constants,
 * either a scaling or a step towards another colour, so a changed constant carries through while a
 * changed factor fails.
 */
#include <gtest/gtest.h>

#include "../engine/UiTestSupport.h"
#include "presentation/ColorService.h"

using namespace engine;
using namespace engine::ui;
using graft::ColorService;
using graft::test::UiTest;

namespace {

using C = ColorService::Color;
const C P = ColorService::PrimaryDarkColor;
const C B = ColorService::BrightFontColor;
const C White = ColorService::White;

// Uses EXPECT throughout, so one call reports every field that differs instead of stopping at the
// first.
void ExpectBlock(const ColorBlock& got, C normal, C highlighted, C pressed, C selected, C disabled, float multiplier,
                 float fade) {
  EXPECT_EQ(got.normalColor, normal);
  EXPECT_EQ(got.highlightedColor, highlighted);
  EXPECT_EQ(got.pressedColor, pressed);
  EXPECT_EQ(got.selectedColor, selected);
  EXPECT_EQ(got.disabledColor, disabled);
  EXPECT_EQ(got.colorMultiplier, multiplier);
  EXPECT_EQ(got.fadeDuration, fade);
}

class ColorWidgetsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = CreateCanvas("GameGUI");
  }
  // The path must lead to a child that carries the component, because both results are used as
  // they come.
  static Image* ImageAt(GameObject* root, const char* path) { return root->Find(path)->GetComponent<Image>(); }
  static Text* TextAt(GameObject* root, const char* path) { return root->Find(path)->GetComponent<Text>(); }
  Canvas* canvas = nullptr;
};

TEST_F(ColorWidgetsTest, Buttons) {
  Button* button = CreateButton(canvas->gameObject(), "GoTo", "Go");
  ColorBlock custom = button->colors();
  // 1.5 and 0.3 differ from the 1 and 0.1 of an untouched block, so finding them again afterwards
  // shows that theming replaces the colours and keeps these two fields.
  custom.colorMultiplier = 1.5f;
  custom.fadeDuration = 0.3f;
  button->SetColors(custom);
  // Starts red, so the later check for B passes only if the theming reached this image.
  Image* lock = CreateImage(button->gameObject(), "LockImage", {1, 0, 0, 1});
  lock->gameObject()->SetActive(false);  // found even when hidden
  ColorService::ColorImageTextButton(button);
  ExpectBlock(button->colors(), White, White, C(0.85f), White, C(0.65f), 1.5f, 0.3f);
  EXPECT_EQ(button->gameObject()->GetComponent<Image>()->color(), White);
  EXPECT_EQ(TextAt(button->gameObject(), "Text")->color(), B);
  EXPECT_EQ(lock->color(), B);
  // The icon lies over the button and must not take pointer hits meant for it.
  EXPECT_FALSE(lock->raycastTarget());

  Button* textOnly = CreateButton(canvas->gameObject(), "Plain", "Plain");
  ColorService::ColorTextOnlyButton(textOnly);
  // Here the states are scalings of B itself, and the background gets 0.6 of it, darker than the
  // text in full B.
  ExpectBlock(textOnly->colors(), B, B * 1.2f, B * 0.8f, B, B * 0.7f, 1, 0.1f);
  EXPECT_EQ(textOnly->gameObject()->GetComponent<Image>()->color(), B * 0.6f);
  EXPECT_EQ(TextAt(textOnly->gameObject(), "Text")->color(), B);
  // An invisible background stays invisible.
  Button* bare = CreateButton(canvas->gameObject(), "Bare", "Bare");
  // Without this exception, a button meant to show only its text would gain a filled box.
  bare->gameObject()->GetComponent<Image>()->SetColor(colors::Clear);
  ColorService::ColorTextOnlyButton(bare);
  EXPECT_EQ(bare->gameObject()->GetComponent<Image>()->color(), colors::Clear);

  ColorService::ColorImageTextButton(nullptr);  // a missing widget is skipped
}

TEST_F(ColorWidgetsTest, ScrollbarAndSlider) {
  Scrollbar* bar = CreateScrollbar(canvas->gameObject(), "Bar");
  ColorService::ColorScrollbar(bar);
  ExpectBlock(bar->colors(), P, P * 1.2f, P * 0.8f, P, P * 0.5f, 1, 0.1f);
  EXPECT_EQ(bar->gameObject()->GetComponent<Image>()->color(), P * 0.6f);
  EXPECT_EQ(ImageAt(bar->gameObject(), "Sliding Area/Handle")->color(), P);

  Slider* slider = CreateSlider(canvas->gameObject(), "Volume");
  ColorService::ColorSlider(slider);
  ExpectBlock(slider->colors(), B, B * 1.15f, B * 0.85f, B, B * 0.55f, 1, 0.1f);
  const C cw = ColorService::CorruptedWithoutProtectionColor;
  // A step of 35 % towards black: a channel of 0.4 would become 0.4 - 0.4 × 0.35 = 0.26.
  EXPECT_EQ(ImageAt(slider->gameObject(), "Background")->color(), cw + (C(0, 0, 0, 1) - cw) * 0.35f);
  EXPECT_EQ(ImageAt(slider->gameObject(), "Fill Area/Fill")->color(), B);
  EXPECT_EQ(ImageAt(slider->gameObject(), "Handle Slide Area/Handle")->color(), B);
}

TEST_F(ColorWidgetsTest, DropdownAndItsTemplate) {
  Dropdown* dropdown = CreateDropdown(canvas->gameObject(), "Speed");
  // Two options, so that the list opened at the end has at least two item labels to check.
  dropdown->AddOptions(std::vector<std::string>{"Slower", "Normal"});
  ColorService::ColorDropdown(dropdown);
  GameObject* go = dropdown->gameObject();
  // With no transition the block does not drive the image, so the image must carry P itself, as
  // checked below.
  EXPECT_EQ(dropdown->transition(), Selectable::Transition::None);
  // A linear step: 0 keeps the first colour and 1 gives the second. A channel of 0.2 taken 0.30
  // towards white becomes 0.2 + 0.8 × 0.30 = 0.44.
  auto toward = [](C from, C to, float f) { return from + (to - from) * f; };
  ExpectBlock(dropdown->colors(), P, toward(P, White, 0.30f), toward(P, White, 0.18f), toward(P, White, 0.22f),
              ColorService::LostBaseColor, 1, 0.1f);
  EXPECT_EQ(go->GetComponent<Image>()->color(), P);
  EXPECT_EQ(TextAt(go, "Arrow")->color(), B);
  EXPECT_EQ(TextAt(go, "Label")->color(), B);
  // The shared base of the template. The item toggle's states below are steps from this colour,
  // not from P.
  const C l = toward(P, White, 0.28f);
  EXPECT_EQ(ImageAt(go, "Template")->color(), l);
  EXPECT_EQ(ImageAt(go, "Template/Viewport")->color(), l);
  EXPECT_EQ(ImageAt(go, "Template/Viewport/Content/Item/Item Background")->color(), l);
  EXPECT_EQ(ImageAt(go, "Template/Viewport/Content/Item/Item Checkmark")->color(), B);
  EXPECT_EQ(TextAt(go, "Template/Viewport/Content/Item/Item Label")->color(), B);
  // The item toggle in the inactive template is themed too.
  auto* toggle = go->Find("Template/Viewport/Content/Item")->GetComponent<Toggle>();
  // The toggle's disabled colour is expected to stay at the block's default, as theming leaves it
  // alone.
  const C disabledBefore = ColorBlock{}.disabledColor;
  ExpectBlock(toggle->colors(), l, toward(l, White, 0.12f), toward(l, C(0, 0, 0, 1), 0.05f), toward(l, White, 0.08f),
              disabledBefore, 1, 0.1f);
  // The list opened from the template carries the theme.
  dropdown->Show();
  // Stops the test here on failure, because the loop goes on to use the open list.
  ASSERT_TRUE(dropdown->IsExpanded());
  int labels = 0;
  for (Text* text : dropdown->list()->GetComponentsInChildren<Text>(true))
    if (text->gameObject()->name() == "Item Label") {
      ++labels;
      EXPECT_EQ(text->color(), B);
    }
  // Guards against a loop that found no label and so checked nothing. It is a lower bound because
  // the search also takes in inactive children.
  EXPECT_GE(labels, 2);
}

}  // namespace
