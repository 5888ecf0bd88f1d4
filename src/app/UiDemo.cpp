/*
 * Builds one screen top down in a single call: canvas, backdrop and panel, then a left column of
 * widgets and a scrolling list on the right. Positions inside both columns come from nested layout
 * groups, so the order in which children are created is their order on screen. Two helpers
 * recolour buttons and pin row sizes. The slider's listener is the one piece of behaviour added
 * here; the other widgets run on what their factories give them.
 */
#include "app/UiDemo.h"

#include <string>

#include "engine/ui/Factory.h"

namespace graft::app {
using namespace engine;
using namespace engine::ui;

namespace {
const Color kBackdrop{0.09f, 0.10f, 0.14f, 1};
const Color kPanel{0.17f, 0.19f, 0.25f, 1};
const Color kInk{0.94f, 0.88f, 0.72f, 1};
const Color kAccent{0.80f, 0.25f, 0.22f, 1};

// Restyles a finished button in place. A missing image or text component is skipped, but the
// button must have a child named "Text".
void Theme(Button* b, Color fill, Color ink) {
  if (auto* img = b->gameObject()->GetComponent<Image>()) img->SetColor(fill);
  if (auto* t = b->gameObject()->FindChild("Text")->GetComponent<Text>()) {
    t->SetColor(ink);
    t->SetBold(true);
    t->SetFontSize(20);
  }
}

// Minimum and preferred height are equal and flexible height is 0, so the layout group neither
// squeezes the object nor hands it spare height. A negative width leaves the width to the group.
// Adds a new LayoutElement on every call, so call it once per object; the result is returned for
// further tuning, as the slider does.
LayoutElement* Fixed(GameObject* o, float height, float width = -1) {
  auto* le = o->AddComponent<LayoutElement>();
  le->SetMinHeight(height);
  le->SetPreferredHeight(height);
  le->SetFlexibleHeight(0);
  if (width >= 0) le->SetPreferredWidth(width);
  return le;
}
}  // namespace

GameObject* BuildUiDemoScreen(GameObject* parent) {
  Canvas* canvas = CreateCanvas("UiDemo", parent, {1280, 720}, 0.5f);
  GameObject* root = canvas->gameObject();
  Image* backdrop = CreateImage(root, "Backdrop", kBackdrop);
  backdrop->rectTransform()->Stretch(-2);

  Image* panel = CreateImage(root, "Panel", kPanel);
  panel->SetSprite(RoundedSprite());
  panel->SetType(Image::Type::Sliced);
  panel->rectTransform()->SetSizeDelta({1000, 600});

  // Left column: a vertical group of everything but the list.
  RectTransform* left = CreateRect(panel->gameObject(), "Left");
  // The columns split the panel's 1000 units at 58%. Here 580 less the insets of 32 and 16 leaves
  // a column 532 wide.
  left->Set({0, 0}, {0.58f, 1}, {0, 1}, {0, 0}, {0, 0});
  left->SetOffsetMin({32, 32});
  left->SetOffsetMax({-16, -28});
  auto* column = left->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetSpacing(18);
  column->SetChildForceExpandHeight(false);

  Text* title = CreateText(left->gameObject(), "Title", "Graft \u2014 UI toolkit", 44, kInk);
  title->SetBold(true);
  Fixed(title->gameObject(), 56);

  Text* body = CreateText(left->gameObject(), "Body",
                          "<b>Rich text</b> with <i>italics</i>, <color=#FFD147>gold</color>, "
                          "<color=#E0605A><b>bold red</b></color>, <size=150%>big</size> and "
                          "<size=70%>small</size> words.\n"
                          "\u25B6 Bullets \u2022 arrows \u2191 \u2193 \u2014 and line breaks.",
                          22, kInk);
  // Only a minimum, unlike the fixed rows: the text may wrap to more lines and push the rows below
  // it down.
  body->gameObject()->AddComponent<LayoutElement>()->SetMinHeight(96);

  RectTransform* buttons = CreateRect(left->gameObject(), "Buttons");
  Fixed(buttons->gameObject(), 52);
  auto* row = buttons->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(16);
  Button* ok = CreateButton(buttons->gameObject(), "OKButton", "OK");
  Theme(ok, kAccent, colors::White);
  Button* cancel = CreateButton(buttons->gameObject(), "CancelButton", "Cancel");
  Theme(cancel, {0.32f, 0.35f, 0.44f, 1}, kInk);
  Button* locked = CreateButton(buttons->gameObject(), "LockedButton", "Locked");
  Theme(locked, {0.32f, 0.35f, 0.44f, 1}, kInk);
  // Same colours as Cancel, so a difference on screen comes from the disabled state alone.
  locked->SetInteractable(false);

  RectTransform* volumeRow = CreateRect(left->gameObject(), "VolumeRow");
  Fixed(volumeRow->gameObject(), 36);
  auto* vrow = volumeRow->gameObject()->AddComponent<HorizontalLayoutGroup>();
  vrow->SetSpacing(16);
  // Without forced expansion the label keeps its 170 and the slider, the only flexible child,
  // takes the rest: 532 - 170 - 16 = 346, a little over its preferred 320.
  vrow->SetChildForceExpandWidth(false);
  Text* volumeLabel = CreateText(volumeRow->gameObject(), "Label", "Volume 60%", 22, kInk);
  volumeLabel->SetAlignment(TextAnchor::MiddleLeft);
  Fixed(volumeLabel->gameObject(), 36, 170);
  Slider* slider = CreateSlider(volumeRow->gameObject(), "Slider");
  slider->SetWholeNumbers(true);
  // The range comes before the value, so that 60 already lies inside it. The label's starting text
  // repeats that 60 by hand, as no listener has run yet; change both together.
  slider->SetMaxValue(100);
  slider->SetValueWithoutNotify(60);
  Fixed(slider->gameObject(), 36, 320)->SetFlexibleWidth(1);
  // The listener holds a handle, not the raw pointer, so a slider that outlives its label finds
  // null and does nothing.
  Handle<Text> volumeText(volumeLabel);
  slider->onValueChanged.AddListener([volumeText](float v) {
    if (Text* t = volumeText.get()) t->SetText("Volume " + std::to_string(int(v)) + "%");
  });

  RectTransform* speedRow = CreateRect(left->gameObject(), "SpeedRow");
  Fixed(speedRow->gameObject(), 40);
  auto* srow = speedRow->gameObject()->AddComponent<HorizontalLayoutGroup>();
  srow->SetSpacing(16);
  srow->SetChildForceExpandWidth(false);
  Text* speedLabel = CreateText(speedRow->gameObject(), "Label", "Speed", 22, kInk);
  speedLabel->SetAlignment(TextAnchor::MiddleLeft);
  Fixed(speedLabel->gameObject(), 40, 170);
  Dropdown* speed = CreateDropdown(speedRow->gameObject(), "SpeedDropdown");
  speed->AddOptions({"Slow", "<color=#2E8B57>Normal</color>", "<b>Fast</b>"});
  // Options count from 0, so this picks "Normal".
  speed->SetValueWithoutNotify(1);
  Fixed(speed->gameObject(), 40, 240);
  if (auto* caption = speed->captionText()) caption->SetFontSize(20);

  Toggle* tutorial = CreateToggle(left->gameObject(), "ToggleTutorial", "Show the tutorial");
  Fixed(tutorial->gameObject(), 28);
  if (auto* label = tutorial->gameObject()->FindChild("Label")->GetComponent<Text>()) {
    label->SetColor(kInk);
    label->SetFontSize(20);
  }

  // Right column: a scrolling list of messages.
  ScrollRect* list = CreateScrollView(panel->gameObject(), "MessageList");
  // The remaining 42%: 420 less 16 and 32 leaves a list 372 wide, with a gap of 32 between the
  // columns.
  list->rectTransform()->Set({0.58f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  list->rectTransform()->SetOffsetMin({16, 32});
  list->rectTransform()->SetOffsetMax({-32, -32});
  if (auto* img = list->gameObject()->GetComponent<Image>()) img->SetColor({0, 0, 0, 0.25f});
  RectTransform* content = list->content();
  auto* lines = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  lines->SetPadding({8, 8, 8, 8});
  lines->SetSpacing(6);
  lines->SetChildForceExpandHeight(false);
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  // The content grows to the height its rows ask for; without this it would not follow the rows,
  // and the list could not scroll to the last of them.
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 1; i <= 14; ++i) {
    Image* line = CreateImage(content->gameObject(), "Line" + std::to_string(i),
                              i % 2 ? Color{1, 1, 1, 0.08f} : Color{1, 1, 1, 0.03f});
    // A group inside each row passes the text's height plus 12 of padding up to the list, so
    // one-line and two-line rows both fit.
    auto* lineLayout = line->gameObject()->AddComponent<VerticalLayoutGroup>();
    lineLayout->SetPadding({10, 10, 6, 6});
    // The first row is a small centred date heading, so the messages start at number 2.
    std::string text = i == 1 ? "<size=70%><b>1962</b></size>"
                              : "<b>Message " + std::to_string(i) + "</b>\nSomething happened somewhere.";
    Text* t = CreateText(line->gameObject(), "Text", text, 18, kInk);
    t->SetAlignment(i == 1 ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
    // Pointer hits pass through the text to the row's image behind it.
    t->SetRaycastTarget(false);
  }
  return root;
}

}  // namespace graft::app
