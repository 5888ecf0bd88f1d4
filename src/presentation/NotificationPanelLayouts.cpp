/*
 * Builds the five message panels in code: two newspapers, an intel dossier, a leader's message and
 * an employer's memo. Each builder makes an inactive full-screen root, a centred content box and
 * named parts inside it, then adds the panel component and calls AutoWire last, when the whole
 * tree exists. Object names are part of the contract, since parts are looked up by name or path
 * after they are made. Fonts and the print material are created once and shared by the panels that
 * use them.
 */
#include "presentation/NotificationPanelLayouts.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationPanels.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using Color = ColorService::Color;

// Canvas units. The content fits a 1080-unit-wide canvas (a phone held upright) and a
// 1024 x 768 screen alike.
constexpr glm::vec2 kNewsSize{940, 620};
constexpr glm::vec2 kIntelSize{880, 600};
constexpr glm::vec2 kLeaderSize{960, 560};
// The widest content sets the margin: 980 units leave 22 on each side of a 1024-wide screen and 50
// on each side of a 1080-wide canvas.
constexpr glm::vec2 kMemoSize{980, 580};

const Color kPaper = ColorService::Hex("#EFE7D2");
const Color kPaperInk = ColorService::Hex("#1E1A16");
const Color kDossier = ColorService::Hex("#D9C79B");
const Color kDossierPaper = ColorService::Hex("#F3EEDD");
const Color kStampRed = ColorService::Hex("#A8231E");
const Color kRule = ColorService::Hex("#3A332B");
const Color kMemoDesk = ColorService::Hex("#2A1414");
const Color kMemoPaper = ColorService::Hex("#F4EBD6");

// A family that cannot be loaded falls back to the default font, so a missing face changes the
// look but still gives the labels a font.
std::shared_ptr<engine::ui::Font> LoadFace(const char* base) {
  auto font = engine::ui::Font::LoadFamily(engine::ui::Font::FontDirectory(), base);
  return font ? font : engine::ui::Font::Default();
}

// Reuses the object's rectangle if it has one and adds it otherwise, so Place works on bare
// objects and on ones that came from the UI factory.
RectTransform* Rect(GameObject* o) {
  auto* r = o->GetComponent<RectTransform>();
  return r ? r : o->AddComponent<RectTransform>();
}

// Anchored to the parent's fractions, inset by pixels: (left, bottom) and (right, top).
void Place(GameObject* o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = {0, 0},
           glm::vec2 offsetMax = {0, 0}) {
  // When both anchors share an edge, the offsets alone set the size there. Anchors {0, 1} and {1,
  // 1} with offsets {36, -96} and {-36, -18} give a strip 78 high, starting 18 below the parent's
  // top and inset 36 at each side.
  auto* r = Rect(o);
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot({0.5f, 0.5f});
  r->SetOffsetMin(offsetMin);
  r->SetOffsetMax(offsetMax);
}

GameObject* Holder(GameObject* parent, const char* name) {
  GameObject* o = GameObject::Create(name, parent);
  Rect(o);
  return o;
}

// A holder object named `name` with one child "Text" (or `textName`) filling it.
Text* Label(GameObject* holder, const char* textName, const std::string& text, int size, Color colour,
            TextAnchor align, const std::shared_ptr<engine::ui::Font>& font, bool bold = false) {
  // `size` is the upper limit of the best fit set below, and the lower one is half of it but at
  // least 12: a 44 label may shrink to 22, a 20 label only to 12.
  Text* t = engine::ui::CreateText(holder, textName, text, size, colour);
  // The text fills its holder, so moving or resizing the holder is enough to lay it out.
  Place(t->gameObject(), {0, 0}, {1, 1});
  t->SetFont(font);
  t->SetAlignment(align);
  t->SetBold(bold);
  // Labels take no pointer hits, so one lying over a button does not swallow its taps.
  t->SetRaycastTarget(false);
  // Long texts shrink rather than run out of their box.
  t->SetBestFit(true, std::max(12, size / 2), size);
  return t;
}

GameObject* Root(GameObject* parent, const char* name) {
  Image* cover = engine::ui::CreateImage(parent, name, Color(0, 0, 0, 0));
  cover->SetRaycastTarget(true);  // a tap outside the content reaches the panel, not the map
  GameObject* root = cover->gameObject();
  Place(root, {0, 0}, {1, 1});
  // Panels are built hidden; NotificationBase::Show activates the root.
  root->SetActive(false);
  return root;
}

GameObject* Content(GameObject* root, const char* name, glm::vec2 size, Color colour) {
  Image* bg = engine::ui::CreateImage(root, name, colour);
  bg->SetSprite(engine::ui::RoundedSprite());
  bg->SetType(Image::Type::Sliced);
  auto* r = Rect(bg->gameObject());
  // Both anchors sit at the parent's centre, so the size delta below is the real size of the box
  // and does not stretch with the screen.
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition({0, 0});
  r->SetSizeDelta(size);
  return bg->gameObject();
}

void RuleLine(GameObject* parent, const char* name, float y, float height = 3) {
  Image* line = engine::ui::CreateImage(parent, name, kRule);
  line->SetRaycastTarget(false);
  // Both anchors lie at height `y`, so the thickness comes from the offsets alone: a height of 3
  // reaches 1.5 above and 1.5 below.
  Place(line->gameObject(), {0, y}, {1, y}, {36, -height / 2}, {-36, height / 2});
}

// "Bottom" with the OK button on the right and, left of it, a go-to button for the
// messages that carry a country link.
Button* BottomButtons(GameObject* parent, NotificationBase* panel, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  GameObject* bottom = Holder(parent, "Bottom");
  // The builders pass zero anchors here and place "Bottom" again once it exists, so their second
  // placement is the one that counts.
  Place(bottom, anchorMin, anchorMax);
  Button* ok = engine::ui::CreateButton(bottom, "OKButton", "OK");
  // Measured from the right edge: OK is 180 wide and ends 10 short of it, and the go-to button
  // below is 260 wide and ends 20 to the left of OK. The pair needs 470 units of row.
  Place(ok->gameObject(), {1, 0}, {1, 1}, {-190, 6}, {-10, -6});
  Button* go = engine::ui::CreateButton(bottom, "GotoButton", "SHOW ON MAP");
  Place(go->gameObject(), {1, 0}, {1, 1}, {-470, 6}, {-210, -6});
  for (Button* b : {ok, go}) AddDarkFace(b, 28);
  // Only OK is coloured here; the go-to button gets its colours from the panel's
  // RefreshGotoButton.
  ColorService::ColorImageTextButton(ok);
  // Hidden until RefreshGotoButton finds a country link to show.
  go->gameObject()->SetActive(false);
  panel->gotoButton = go;
  return ok;
}

void BuildNewspaper(GameObject* notifications) {
  GameObject* root = Root(notifications, "Newspaper");
  auto serif = SerifFont();
  GameObject* bg = Content(root, "NewspaperBackground", kNewsSize, kPaper);
  GameObject* titleAndDate = Holder(bg, "TitleAndDate");
  Place(titleAndDate, {0, 1}, {1, 1}, {36, -96}, {-36, -18});
  Label(Holder(titleAndDate, "Masthead"), "Text", "THE EVENING WIRE", 44, kPaperInk, TextAnchor::MiddleLeft, serif,
        true);
  // The masthead takes 65% of the strip and the date the rest, so the two cannot overlap.
  Place(titleAndDate->FindChild("Masthead"), {0, 0}, {0.65f, 1});
  GameObject* date = Holder(titleAndDate, "NewsDate");
  Place(date, {0.65f, 0}, {1, 1});
  Label(date, "Text", "", 26, kPaperInk, TextAnchor::MiddleRight, serif);
  RuleLine(bg, "Rule", 1.0f, 4);
  Place(bg->FindChild("Rule"), {0, 1}, {1, 1}, {36, -104}, {-36, -100});
  GameObject* title = Holder(bg, "NewsTitle");
  Place(title, {0, 1}, {1, 1}, {40, -230}, {-40, -112});
  Label(title, "Text", "", 52, kPaperInk, TextAnchor::MiddleCenter, serif, true);
  GameObject* text = Holder(bg, "NewsText");
  // The insets leave room for the parts around it: the title ends 230 below the top and the text
  // starts at 240, while the button row reaches up to 86 and the text stops at 96. In a box 620
  // high that leaves 284 for the text.
  Place(text, {0, 0}, {1, 1}, {48, 96}, {-48, -240});
  Label(text, "Description", "", 30, kPaperInk, TextAnchor::UpperLeft, serif);
  auto* panel = root->AddComponent<NewspaperGUI>();
  BottomButtons(bg, panel, {0, 0}, {0, 0});
  Place(bg->FindChild("Bottom"), {0, 0}, {1, 0}, {24, 16}, {-24, 86});
  // Comes after the buttons and labels, so they are all in place when the panel looks for its
  // parts.
  panel->AutoWire();
}

void BuildNewspaperPortrait(GameObject* notifications) {
  GameObject* root = Root(notifications, "NewspaperPortrait");
  auto serif = SerifFont();
  GameObject* bg = Content(root, "NewspaperBackground", kNewsSize, kPaper);
  GameObject* titleAndDate = Holder(bg, "TitleAndDate");
  Place(titleAndDate, {0, 1}, {1, 1}, {36, -96}, {-36, -18});
  GameObject* masthead = Holder(titleAndDate, "Masthead");
  Place(masthead, {0, 0}, {0.65f, 1});
  Label(masthead, "Text", "THE EVENING WIRE", 44, kPaperInk, TextAnchor::MiddleLeft, serif, true);
  GameObject* date = Holder(titleAndDate, "NewsDate");
  Place(date, {0.65f, 0}, {1, 1});
  Label(date, "Text", "", 26, kPaperInk, TextAnchor::MiddleRight, serif);
  RuleLine(bg, "Rule", 1.0f, 4);
  Place(bg->FindChild("Rule"), {0, 1}, {1, 1}, {36, -104}, {-36, -100});

  GameObject* holder = Holder(bg, "PortraitAndTextHolder");
  Place(holder, {0, 0}, {1, 1}, {28, 16}, {-28, -112});
  GameObject* left = Holder(holder, "Left");
  // The column is 36% of the holder's 884 units less 8 on each side, about 302 wide. Its bottom
  // inset of 84 keeps the portrait above the button row, which is 70 high.
  Place(left, {0, 0}, {0.36f, 1}, {8, 84}, {-8, -8});
  Image* frame = engine::ui::CreateImage(left, "PortraitFrame", ColorService::Hex("#C9BFA5"));
  frame->SetRaycastTarget(false);
  Place(frame->gameObject(), {0, 0}, {1, 1});
  GameObject* portraitHolder = Holder(left, "PortraitHolder");
  // Inset by 8 on every side, so the frame behind it shows as a border around whatever fills this
  // holder.
  Place(portraitHolder, {0, 0}, {1, 1}, {8, 8}, {-8, -8});
  GameObject* textHolder = Holder(holder, "TextHolder");
  Place(textHolder, {0.36f, 0}, {1, 1}, {12, 0}, {0, 0});
  GameObject* title = Holder(textHolder, "NewsTitle");
  Place(title, {0, 1}, {1, 1}, {4, -130}, {-8, -6});
  Label(title, "Text", "", 46, kPaperInk, TextAnchor::MiddleLeft, serif, true);
  GameObject* text = Holder(textHolder, "NewsText");
  Place(text, {0, 0}, {1, 1}, {4, 90}, {-8, -140});
  Label(text, "Description", "", 28, kPaperInk, TextAnchor::UpperLeft, serif);
  auto* panel = root->AddComponent<NewspaperPortraitGUI>();
  panel->newspaperPortraitMaterial = NewspaperPrintMaterial();
  BottomButtons(textHolder, panel, {0, 0}, {0, 0});
  // The row reaches 300 units left of the text column, under the portrait. The buttons are
  // measured from its right end and need 470 units, so they still fit within the column's width of
  // about 554.
  Place(textHolder->FindChild("Bottom"), {0, 0}, {1, 0}, {-300, 0}, {0, 70});
  panel->AutoWire();
}

void BuildIntel(GameObject* notifications) {
  GameObject* root = Root(notifications, "Intel");
  auto mono = MonoFont();
  GameObject* bg = Content(root, "IntelBackground", kIntelSize, kDossier);
  // Created before the other children of the background, so it is drawn beneath the text and
  // buttons; the inset of 22 leaves the dossier colour visible as a border.
  Image* sheet = engine::ui::CreateImage(bg, "Sheet", kDossierPaper);
  sheet->SetRaycastTarget(false);
  Place(sheet->gameObject(), {0, 0}, {1, 1}, {22, 22}, {-22, -22});
  GameObject* titleAndDate = Holder(bg, "TitleAndDate");
  Place(titleAndDate, {0, 1}, {1, 1}, {44, -92}, {-44, -30});
  GameObject* stamp = Holder(titleAndDate, "Stamp");
  Place(stamp, {0, 0}, {0.5f, 1});
  Label(stamp, "Text", "CLASSIFIED", 34, kStampRed, TextAnchor::MiddleLeft, mono, true);
  GameObject* date = Holder(titleAndDate, "Date");
  Place(date, {0.5f, 0}, {1, 1});
  Label(date, "Text", "", 26, kPaperInk, TextAnchor::MiddleRight, mono);
  GameObject* subject = Holder(bg, "Subject");
  Place(subject, {0, 1}, {1, 1}, {44, -180}, {-44, -100});
  Label(subject, "Text", "", 38, kPaperInk, TextAnchor::MiddleLeft, mono, true);
  RuleLine(bg, "Rule", 1.0f, 2);
  Place(bg->FindChild("Rule"), {0, 1}, {1, 1}, {44, -188}, {-44, -186});
  GameObject* message = Holder(bg, "Message");
  // Starts 12 below the rule, which ends 188 from the top, and stops 8 above the button row, which
  // reaches up to 96.
  Place(message, {0, 0}, {1, 1}, {48, 104}, {-48, -200});
  Label(message, "Description", "", 28, kPaperInk, TextAnchor::UpperLeft, mono);
  auto* panel = root->AddComponent<IntelNotification>();
  BottomButtons(bg, panel, {0, 0}, {0, 0});
  Place(bg->FindChild("Bottom"), {0, 0}, {1, 0}, {34, 30}, {-34, 96});
  panel->AutoWire();
}

void BuildLeaderMessage(GameObject* notifications) {
  GameObject* root = Root(notifications, "LeaderMessage");
  auto face = engine::ui::Font::Default();
  GameObject* bg = Content(root, "LeaderMessageBackground", kLeaderSize, kDossierPaper);
  GameObject* portraitAndContent = Holder(bg, "PortraitAndContentHolder");
  Place(portraitAndContent, {0, 0}, {0.36f, 1}, {24, 24}, {-8, -24});
  Image* frame = engine::ui::CreateImage(portraitAndContent, "PortraitFrame", ColorService::PrimaryDarkColor);
  frame->SetRaycastTarget(false);
  Place(frame->gameObject(), {0, 0}, {1, 1});
  GameObject* portraitHolder = Holder(portraitAndContent, "PortraitHolder");
  // Empty here; the inset of 10 leaves the dark frame visible around the portrait.
  Place(portraitHolder, {0, 0}, {1, 1}, {10, 10}, {-10, -10});

  GameObject* textHolder = Holder(bg, "TextHolder");
  Place(textHolder, {0.36f, 0}, {1, 1}, {16, 20}, {-24, -20});
  GameObject* titleAndDate = Holder(textHolder, "TitleAndDate");
  Place(titleAndDate, {0, 1}, {1, 1}, {0, -130}, {0, 0});
  GameObject* title = Holder(titleAndDate, "Title");
  // Splits the 130-unit strip by fractions: the upper 60% gives the title 78 units and the lower
  // 40% gives the date 52.
  Place(title, {0, 0.4f}, {1, 1});
  Label(title, "Text", "", 40, kPaperInk, TextAnchor::MiddleLeft, face, true);
  GameObject* date = Holder(titleAndDate, "NewsDate");
  Place(date, {0, 0}, {1, 0.4f});
  Label(date, "Text", "", 24, kRule, TextAnchor::MiddleLeft, face);
  GameObject* content = Holder(textHolder, "Content");
  Place(content, {0, 0}, {1, 1}, {0, 90}, {0, -140});
  GameObject* newsTitle = Holder(content, "NewsTitle");
  Place(newsTitle, {0, 1}, {1, 1}, {0, -60}, {0, 0});
  Label(newsTitle, "Text", "", 32, kPaperInk, TextAnchor::MiddleLeft, face, true);
  GameObject* newsText = Holder(content, "NewsText");
  Place(newsText, {0, 0}, {1, 1});
  Label(newsText, "Description", "", 30, kPaperInk, TextAnchor::UpperLeft, face);
  auto* panel = root->AddComponent<WorldLeaderNotification>();
  BottomButtons(textHolder, panel, {0, 0}, {0, 0});
  // As in the portrait newspaper, the row extends 300 units to the left, but both buttons stay
  // within the text column, which is about 574 wide.
  Place(textHolder->FindChild("Bottom"), {0, 0}, {1, 0}, {-300, 0}, {0, 70});
  panel->AutoWire();
}

// The employer's memo: his portrait on the left, the memo sheet on the right with the
// title, the text and a bottom row of the close button and the tutorial switch (which the
// panel turns into a copy of the close button, the row laying both out).
void BuildBossMessage(GameObject* notifications) {
  GameObject* root = Root(notifications, "BossMessage");
  auto face = engine::ui::Font::Default();
  GameObject* bg = Content(root, "BossBackground", kMemoSize, kMemoDesk);
  GameObject* portraitObject = engine::ui::CreateRect(bg, "Portrait")->gameObject();
  auto* portrait = portraitObject->AddComponent<engine::ui::RawImage>();
  portrait->SetRaycastTarget(false);
  auto* portraitRect = Rect(portraitObject);
  portraitRect->SetAnchors({0, 0.5f}, {0, 0.5f});
  // 160 is half the portrait's width: with a centred pivot it spans 24 to 344 from the left edge,
  // clear of the memo sheet, which starts at about 365.
  portraitRect->SetAnchoredPosition({24 + 160, 0});
  portraitRect->SetSizeDelta({320, 320});

  Image* sheet = engine::ui::CreateImage(bg, "MessageColumn", kMemoPaper);
  sheet->SetSprite(engine::ui::RoundedSprite());
  sheet->SetType(Image::Type::Sliced);
  sheet->SetRaycastTarget(false);
  GameObject* column = sheet->gameObject();
  Place(column, {0.36f, 0}, {1, 1}, {12, 20}, {-20, -20});
  GameObject* title = Holder(column, "Title");
  Place(title, {0, 1}, {1, 1}, {28, -96}, {-28, -16});
  Label(title, "Text", "", 40, kPaperInk, TextAnchor::MiddleLeft, face, true);
  RuleLine(column, "Rule", 1.0f, 3);
  Place(column->FindChild("Rule"), {0, 1}, {1, 1}, {28, -104}, {-28, -101});
  GameObject* message = Holder(column, "Message");
  Place(message, {0, 0}, {1, 1}, {30, 100}, {-30, -116});
  Label(message, "Description", "", 30, kPaperInk, TextAnchor::UpperLeft, face);

  // This row is built without BottomButtons, so gotoButton stays unset here and RefreshGotoButton
  // returns early for a panel that has none.
  GameObject* bottom = Holder(column, "Bottom");
  Place(bottom, {0, 0}, {1, 0}, {20, 14}, {-20, 86});
  auto* row = bottom->AddComponent<engine::ui::HorizontalLayoutGroup>();
  row->SetSpacing(16);
  row->SetChildAlignment(TextAnchor::MiddleRight);
  row->SetChildControlWidth(true);
  row->SetChildControlHeight(true);
  // Without forced expansion a lone button keeps its preferred width and sits at the right; with
  // expansion it would fill the row.
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(true);
  // Created before the close button because the row lays its children out in order, which puts the
  // switch on the left.
  GameObject* toggle = Holder(bottom, "TurnOffTutorialButton");
  toggle->AddComponent<engine::ui::LayoutElement>()->SetPreferredWidth(300);
  Button* close = engine::ui::CreateButton(bottom, "CloseButton", "OK");
  // Two preferred widths of 300 and the spacing of 16 ask for 616, while the row is about 555
  // wide. With both buttons present, the row has less to share out than they ask for.
  close->gameObject()->AddComponent<engine::ui::LayoutElement>()->SetPreferredWidth(300);
  AddDarkFace(close, 28);
  root->AddComponent<BossBossNotification>()->AutoWire();
}

}  // namespace

// Adds the fill under an existing label and restyles that label. It does not look for an earlier
// face, so call it once per button; a null button is ignored.
void AddDarkFace(Button* button, int fontSize) {
  if (!button) return;
  // The theme paints the button's own image white and its label cream: the dark face is
  // a fill beneath the label that the tints of the white image still show through.
  Image* face = engine::ui::CreateImage(button->gameObject(), "Face", ColorService::PrimaryDarkColor);
  face->SetSprite(engine::ui::RoundedSprite());
  face->SetType(Image::Type::Sliced);
  face->SetRaycastTarget(false);
  // The 3-unit inset leaves a rim of the button's own image around the fill.
  Place(face->gameObject(), {0, 0}, {1, 1}, {3, 3}, {-3, -3});
  // A new child is drawn above its older siblings; moved to the front of the list, the fill lies
  // under the label and does not cover it.
  face->gameObject()->SetAsFirstSibling();
  if (auto* label = button->gameObject()->GetComponentInChildren<Text>(true)) {
    label->SetFontSize(fontSize);
    label->SetBold(true);
  }
}

std::shared_ptr<engine::ui::Font> SerifFont() {
  // Loaded on first use and kept for the rest of the run. A fallback font is kept as well, so a
  // failed load is not tried again.
  static std::shared_ptr<engine::ui::Font> font = LoadFace("DejaVuSerif");
  return font;
}

std::shared_ptr<engine::ui::Font> MonoFont() {
  static std::shared_ptr<engine::ui::Font> font = LoadFace("DejaVuSansMono");
  return font;
}

std::shared_ptr<engine::Material> NewspaperPrintMaterial() {
  // Callers all receive the same material object, so changing one of its properties affects
  // everything drawn with it.
  static std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("UI/Halftone"), "NewspaperPrint");
    return m;
  }();
  return material;
}

// Adds the panels under `notifications` without looking for existing ones: call it once per
// parent.
void BuildNotificationPanels(GameObject* notifications) {
  if (!notifications) return;
  // A parent that already has a rectangle keeps its own layout; otherwise it gets one that fills
  // its parent, since the panel roots stretch to whatever size it has.
  if (!notifications->GetComponent<RectTransform>()) Place(notifications, {0, 0}, {1, 1});
  // Held by scope, so the batch covers all five builders and ends when the function returns.
  engine::Scene::BuildBatch batch;
  BuildNewspaper(notifications);
  BuildNewspaperPortrait(notifications);
  BuildIntel(notifications);
  BuildLeaderMessage(notifications);
  BuildBossMessage(notifications);
}

}  // namespace graft
