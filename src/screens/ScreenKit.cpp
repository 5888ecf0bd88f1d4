/*
 * Builds the shared interface pieces for screens made in code: panels, themed buttons, labels,
 * layout groups, modal shells, toggles and icons. Each builder creates its object under the given
 * parent and returns a pointer the caller can adjust further. Buttons go through Fix for their
 * layout size, and ModalShellOf joins Dim, Panel, Column and FitInParent into one inactive modal.
 * Icons are assembled from plain images in a small box, placed by fractions so that they scale
 * with it.
 */
#include "screens/ScreenKit.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "presentation/ColorService.h"

namespace graft::kit {
namespace {
// A white bar at (x, y) of size (w, h) in a `size` box centred on its parent, in fractions.
void Bar(GameObject* icon, const char* name, float x, float y, float w, float h) {
  auto* bar = ui::CreateImage(icon, name, ui::colors::White);
  bar->SetRaycastTarget(false);
  // The anchors carry the whole size and the offsets are zero, so the bar scales with its box. The
  // left pause bar spans x from 0.18 to 0.40, which is 7.2 to 16 units in a box of 40.
  bar->rectTransform()->Set({x, y}, {x + w, y + h}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

GameObject* IconBox(GameObject* parent, const std::string& name) {
  auto* box = ui::CreateRect(parent, name);
  box->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  return box->gameObject();
}

// The palette paints a button's own image white, for sprites that carry their own art;
// ours are plain shapes, so a coloured fill over it (under the label) takes the state tints.
void AddFill(ui::Button* b) {
  auto* fill = ui::CreateImage(b->gameObject(), "Fill", ButtonFill);
  fill->SetSprite(ui::RoundedSprite());
  fill->SetType(ui::Image::Type::Sliced);
  fill->SetRaycastTarget(false);
  fill->rectTransform()->Stretch(0);
  fill->gameObject()->SetSiblingIndex(0);
  b->SetTargetGraphic(fill);
}

// Best fit may shrink a long label down to 14 but never raises it above `size`.
void StyleButtonText(ui::Button* b, int size) {
  if (auto* t = b->gameObject()->GetComponentInChildren<ui::Text>(true)) {
    t->SetFontSize(size);
    t->SetBold(true);
    t->SetBestFit(true, 14, size);
  }
}
}  // namespace

ui::Image* Panel(GameObject* parent, const std::string& name, ui::Color color) {
  auto* img = ui::CreateImage(parent, name, color);
  img->SetSprite(ui::RoundedSprite());
  img->SetType(ui::Image::Type::Sliced);
  return img;
}

// Keeps its raycast target as created, unlike Bar and Label, which turn theirs off so as not to
// take the pointer from what lies below.
ui::Image* Dim(GameObject* parent) {
  auto* img = ui::CreateImage(parent, "Dim", DimColor);
  img->rectTransform()->Stretch(-2);
  return img;
}

ui::Button* ImageTextButton(GameObject* parent, const std::string& name, const std::string& label, float height,
                            float width) {
  auto* b = ui::CreateButton(parent, name, label);
  AddFill(b);
  ColorService::ColorImageTextButton(b);
  StyleButtonText(b, 26);
  Fix(b->gameObject(), height, width);
  return b;
}

ui::Button* TextOnlyButton(GameObject* parent, const std::string& name, const std::string& label, float height,
                           float width) {
  auto* b = ui::CreateButton(parent, name, label);
  if (auto* img = b->gameObject()->GetComponent<ui::Image>()) {
    img->SetSprite(ui::RoundedSprite());
    img->SetType(ui::Image::Type::Sliced);
    img->SetColor({1, 1, 1, 0.12f});
  }
  // Runs after the faint white background is set, so whatever the palette assigns has the last
  // word.
  ColorService::ColorTextOnlyButton(b);
  StyleButtonText(b, 34);
  Fix(b->gameObject(), height, width);
  return b;
}

ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
                ui::TextAnchor alignment) {
  auto* t = ui::CreateText(parent, name, text, size, ColorService::BrightFontColor);
  t->SetAlignment(alignment);
  t->SetRaycastTarget(false);
  return t;
}

// A negative height or width means that axis is left alone, so the default width of -1 fixes only
// the height. An existing layout element is reused, which makes repeated calls on one object
// harmless.
ui::LayoutElement* Fix(GameObject* object, float height, float width) {
  auto* le = object->GetComponent<ui::LayoutElement>();
  if (!le) le = object->AddComponent<ui::LayoutElement>();
  if (height >= 0) {
    le->SetMinHeight(height);
    le->SetPreferredHeight(height);
    // Without this share of 0, a column with height to spare could stretch the row beyond its
    // fixed height.
    le->SetFlexibleHeight(0);
  }
  if (width >= 0) {
    le->SetMinWidth(width);
    le->SetPreferredWidth(width);
  }
  return le;
}

namespace {
// A line of children that sizes them: along it each keeps its own size, across it each fills.
template <class Group>
Group* Line(GameObject* object, float spacing, ui::Padding padding, bool vertical) {
  // Adds a group on every call without looking for an earlier one, so use it once per object.
  auto* g = object->AddComponent<Group>();
  g->SetSpacing(spacing);
  g->SetPadding(padding);
  g->SetChildControlWidth(true);
  g->SetChildControlHeight(true);
  // For a column `vertical` is true, so children widen to fill it but keep their heights; for a
  // row it is the other way round.
  g->SetChildForceExpandHeight(!vertical);
  g->SetChildForceExpandWidth(vertical);
  return g;
}
}  // namespace

ui::VerticalLayoutGroup* Column(GameObject* object, float spacing, ui::Padding padding) {
  return Line<ui::VerticalLayoutGroup>(object, spacing, padding, true);
}

ui::HorizontalLayoutGroup* Row(GameObject* object, float spacing, ui::Padding padding) {
  return Line<ui::HorizontalLayoutGroup>(object, spacing, padding, false);
}

ModalShell ModalShellOf(GameObject* parent, const std::string& name, glm::vec2 maxSize, float spacing,
                        ui::Padding padding, ui::Color dim) {
  auto* rootRect = ui::CreateRect(parent, name);
  rootRect->Stretch(0);
  GameObject* root = rootRect->gameObject();
  // Switched off before the holder is added, so that maxSize is in place by the time the root is
  // activated and FitInParent does its first fit. The caller activates the root to show the modal.
  root->SetActive(false);
  // Created before the holder, so the dim lies beneath the panel.
  Dim(root)->SetColor(dim);
  auto* holder = Panel(root, "Holder");
  auto* fit = holder->gameObject()->AddComponent<FitInParent>();
  fit->maxSize = maxSize;
  Column(holder->gameObject(), spacing, padding);
  return {root, holder->gameObject(), fit};
}

// Adds a new "Fill" child on each call; buttons from ImageTextButton already have one.
void FillButton(ui::Button* button) { AddFill(button); }

ui::Toggle* StyledToggle(GameObject* parent, const std::string& name, const std::string& label) {
  ui::Toggle* toggle = ui::CreateToggle(parent, name, label);
  if (GameObject* l = toggle->gameObject()->FindChild("Label")) {
    auto* t = l->GetComponent<ui::Text>();
    t->SetFontSize(28);
    t->SetColor(ColorService::BrightFontColor);
    // The box below is 44 units wide at the left edge, so starting the label at 60 leaves a gap of
    // 16.
    t->rectTransform()->SetOffsetMin({60, 0});
    t->rectTransform()->SetOffsetMax({0, 0});
  }
  if (GameObject* bg = toggle->gameObject()->FindChild("Background"))
    bg->GetComponent<ui::RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {44, 44});
  return toggle;
}

GameObject* PauseIcon(GameObject* parent, const std::string& name) {
  auto* icon = IconBox(parent, name);
  Bar(icon, "Left", 0.18f, 0.1f, 0.22f, 0.8f);
  Bar(icon, "Right", 0.60f, 0.1f, 0.22f, 0.8f);
  return icon;
}

GameObject* PlayIcon(GameObject* parent, const std::string& name) {
  auto* icon = IconBox(parent, name);
  // Bar draws only upright rectangles, so the triangle comes from a text glyph instead.
  auto* t = ui::CreateText(icon, "Glyph", "\u25B6", 34, ui::colors::White);
  t->SetAlignment(ui::TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);
  t->rectTransform()->Stretch(-6);
  return icon;
}

GameObject* MenuIcon(GameObject* parent, const std::string& name) {
  auto* icon = IconBox(parent, name);
  Bar(icon, "Top", 0.1f, 0.72f, 0.8f, 0.14f);
  Bar(icon, "Middle", 0.1f, 0.43f, 0.8f, 0.14f);
  Bar(icon, "Bottom", 0.1f, 0.14f, 0.8f, 0.14f);
  return icon;
}

GameObject* SaveIcon(GameObject* parent, const std::string& name) {
  auto* icon = IconBox(parent, name);
  Bar(icon, "Body", 0.1f, 0.1f, 0.8f, 0.8f);
  // The label and shutter use the button fill colour and are created after the white body, so they
  // look like cut-outs on it.
  auto* label = ui::CreateImage(icon, "Label", ButtonFill);
  label->SetRaycastTarget(false);
  label->rectTransform()->Set({0.25f, 0.18f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* shutter = ui::CreateImage(icon, "Shutter", ButtonFill);
  shutter->SetRaycastTarget(false);
  shutter->rectTransform()->Set({0.3f, 0.68f}, {0.62f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return icon;
}

GameObject* LockIcon(GameObject* parent, const std::string& name) {
  auto* icon = IconBox(parent, name);
  auto* rt = icon->GetComponent<ui::RectTransform>();
  // Replaces the centred 40 by 40 box with one of 30 by 36, held 12 units in from the parent's
  // right edge at mid-height. The bars follow by fraction: the body becomes 24 by 18 and overlaps
  // the shackle slightly, so the two read as one shape.
  rt->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {30, 36});
  Bar(icon, "Shackle", 0.28f, 0.5f, 0.44f, 0.4f);
  Bar(icon, "Body", 0.1f, 0.05f, 0.8f, 0.5f);
  return icon;
}

// Runs on enabling and on each update, so the panel follows a parent that changes size. With the
// default maxSize of 1000 by 900 and margins of 20, a parent of 1280 by 720 gives min(1000, 1240)
// by min(900, 680), so 1000 by 680. A parent smaller than its margins gives 0 rather than a
// negative size.
void FitInParent::Fit() {
  auto* rt = gameObject()->GetComponent<ui::RectTransform>();
  auto* parent = rt ? rt->parentRect() : nullptr;
  if (!parent) return;
  const ui::Rect p = parent->rect();
  const glm::vec2 size{std::max(0.0f, std::min(maxSize.x, p.width - 2 * margin.x)),
                       std::max(0.0f, std::min(maxSize.y, p.height - 2 * margin.y))};
  // Anchors and size are written only when they differ, so an unchanged parent causes no writes on
  // each update.
  if (rt->anchorMin() != glm::vec2(0.5f) || rt->anchorMax() != glm::vec2(0.5f))
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
}

}  // namespace graft::kit
