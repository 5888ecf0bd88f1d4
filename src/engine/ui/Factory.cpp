/*
 * Builds the standard widgets as small trees of game objects: create an object, give it a
 * RectTransform, add components, then hand the child graphics and rects to the control that uses
 * them. Larger widgets are assembled from the smaller builders, so a change to CreateImage,
 * CreateText or CreateScrollbar shows in the others too. A builder returns the widget's main
 * component, and a caller can still move or resize it afterwards, as the scroll view does with its
 * scrollbar. The rounded and disc sprites are made on first use and shared by the widgets.
 */
#include "engine/ui/Factory.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {
template <class T>
T* Add(GameObject* o) {
  return o->AddComponent<T>();
}

// By component, not rectTransform(): that is set when the behaviour wakes, which a build
// batch defers until the whole batch is built.
RectTransform* RectOf(GameObject* o) {
  // Later calls on the same object find the component the first call added, so builders can ask
  // for the rect as often as they like.
  auto* rt = o->GetComponent<RectTransform>();
  return rt ? rt : o->AddComponent<RectTransform>();
}
}  // namespace

std::shared_ptr<const Sprite> RoundedSprite() {
  // The rect is in atlas pixels, x 8 to 40 and y 0 to 32. GlyphAtlas::Clear redraws the shape at
  // that place, so this cached sprite stays valid when the atlas grows or is emptied. At 100
  // pixels per unit the border of 10 pixels is 10 canvas units, which holds the whole corner arc
  // of radius 8; the middle 12 pixels stretch.
  constexpr float n = GlyphAtlas::kShapeSize;
  static std::shared_ptr<const Sprite> s = Sprite::Create(
      GlyphAtlas::Get().texture(), {float(GlyphAtlas::kRoundedX), 0, n, n}, {0.5f, 0.5f}, 100, glm::vec4(10));
  return s;
}

std::shared_ptr<const Sprite> DiscSprite() {
  constexpr float n = GlyphAtlas::kShapeSize;
  static std::shared_ptr<const Sprite> s =
      Sprite::Create(GlyphAtlas::Get().texture(), {float(GlyphAtlas::kDiscX), 0, n, n});
  return s;
}

Canvas* CreateCanvas(const std::string& name, GameObject* parent, glm::vec2 referenceResolution,
                     float matchWidthOrHeight) {
  GameObject* o = GameObject::Create(name, parent);
  // Holds back the waking of the components added below until the function returns, so the scaler
  // wakes with its mode, resolution and match already set.
  Scene::BuildBatch batch;
  RectOf(o);
  auto* c = Add<Canvas>(o);
  auto* s = Add<CanvasScaler>(o);
  s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s->referenceResolution = referenceResolution;
  s->matchWidthOrHeight = matchWidthOrHeight;
  Add<GraphicRaycaster>(o);
  return c;
}

RectTransform* CreateRect(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  return RectOf(o);
}

// Until a caller sets a sprite, the image draws as a plain rectangle of this colour, taken from
// the white block of the atlas.
Image* CreateImage(GameObject* parent, const std::string& name, Color color) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o);
  auto* img = Add<Image>(o);
  img->SetColor(color);
  return img;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({160, 30});
  auto* t = Add<Text>(o);
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  return t;
}

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({160, 30});
  auto* img = Add<Image>(o);
  img->SetSprite(RoundedSprite());
  img->SetType(Image::Type::Sliced);
  auto* b = Add<Button>(o);
  b->SetTargetGraphic(img);
  Text* t = CreateText(o, "Text", label, 14);
  t->SetAlignment(TextAnchor::MiddleCenter);
  // The label fills the button, so its centred text stays in the middle when the button is
  // resized.
  RectOf(t->gameObject())->Stretch(0);
  return b;
}

Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({160, 20});
  auto* toggle = Add<Toggle>(o);
  Image* bg = CreateImage(o, "Background");
  bg->SetSprite(RoundedSprite());
  bg->SetType(Image::Type::Sliced);
  // Anchored to the top left corner with its centre 10 right and 10 down: the 20 x 20 box spans 0
  // to 20 both ways and keeps its size when the toggle is widened.
  RectOf(bg->gameObject())->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {10, -10}, {20, 20});
  // A child of the box, not of the toggle, so it moves with the box; screens look it up by that
  // path.
  Image* check = CreateImage(bg->gameObject(), "Checkmark", {0.2f, 0.2f, 0.2f, 1});
  check->SetSprite(DiscSprite());
  RectOf(check->gameObject())->Stretch(5);
  Text* t = CreateText(o, "Label", label, 14);
  RectOf(t->gameObject())->Stretch(0);
  // The text starts 3 units after the 20 wide box. At the default 160 x 20 it gets 160 - 23 - 5 =
  // 132 by 20 - 1 - 2 = 17 units.
  RectOf(t->gameObject())->SetOffsetMin({23, 1});
  RectOf(t->gameObject())->SetOffsetMax({-5, -2});
  t->SetAlignment(TextAnchor::MiddleLeft);
  toggle->SetTargetGraphic(bg);
  toggle->SetGraphic(check);
  return toggle;
}

Slider* CreateSlider(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({160, 20});
  auto* slider = Add<Slider>(o);
  Image* bg = CreateImage(o, "Background", {0.85f, 0.85f, 0.85f, 1});
  bg->SetSprite(RoundedSprite());
  bg->SetType(Image::Type::Sliced);
  // The anchors take the middle half of the height, 10 of the default 20 units, so the bar is
  // thinner than the handle.
  RectOf(bg->gameObject())->Set({0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* fillArea = CreateRect(o, "Fill Area");
  fillArea->Set({0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Insets of 5 and 15 leave 140 of the default 160 units, the same length as the handle's area
  // below (160 - 10 - 10), so an equal fraction of either covers an equal distance.
  fillArea->SetOffsetMin({5, 0});
  fillArea->SetOffsetMax({-15, 0});
  Image* fill = CreateImage(fillArea->gameObject(), "Fill", {0.3f, 0.6f, 1, 1});
  fill->SetSprite(RoundedSprite());
  fill->SetType(Image::Type::Sliced);
  // The 10 extra units stick out 5 on each side of the anchors. Stretched over the whole area, the
  // fill would end at 5 + 140 + 5 = 150, which is also where the handle's area ends.
  RectOf(fill->gameObject())->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0});
  RectTransform* handleArea = CreateRect(o, "Handle Slide Area");
  handleArea->Stretch(0);
  // Half the handle's width of 20 at each end: centred on either edge of this area, the handle
  // just touches the end of the slider without passing it.
  handleArea->SetOffsetMin({10, 0});
  handleArea->SetOffsetMax({-10, 0});
  Image* handle = CreateImage(handleArea->gameObject(), "Handle");
  handle->SetSprite(DiscSprite());
  // The handle's rect follows the slider's height but stays 20 wide, so without this the disc
  // would become an oval on a taller slider.
  handle->SetPreserveAspect(true);
  RectOf(handle->gameObject())->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
  slider->SetTargetGraphic(handle);
  slider->SetFillRect(RectOf(fill->gameObject()));
  slider->SetHandleRect(RectOf(handle->gameObject()));
  return slider;
}

Scrollbar* CreateScrollbar(GameObject* parent, const std::string& name, bool vertical) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta(vertical ? glm::vec2(20, 160) : glm::vec2(160, 20));
  auto* track = Add<Image>(o);
  track->SetColor({0.85f, 0.85f, 0.85f, 1});
  track->SetSprite(RoundedSprite());
  track->SetType(Image::Type::Sliced);
  auto* bar = Add<Scrollbar>(o);
  RectTransform* area = CreateRect(o, "Sliding Area");
  area->Stretch(0);
  area->SetOffsetMin({4, 4});
  area->SetOffsetMax({-4, -4});
  Image* handle = CreateImage(area->gameObject(), "Handle", {0.55f, 0.55f, 0.55f, 1});
  handle->SetSprite(RoundedSprite());
  handle->SetType(Image::Type::Sliced);
  RectOf(handle->gameObject())->Stretch(0);
  // Pushes the handle out by the 4 units the sliding area was inset, so with full anchors it
  // covers the track exactly. Should its anchors meet along the bar, 8 units of length would still
  // remain to grab.
  RectOf(handle->gameObject())->SetOffsetMin({-4, -4});
  RectOf(handle->gameObject())->SetOffsetMax({4, 4});
  bar->SetTargetGraphic(handle);
  bar->SetHandleRect(RectOf(handle->gameObject()));
  // Must agree with the shape chosen above: the same flag gives 20 x 160 for vertical and 160 x 20
  // for horizontal.
  bar->SetDirection(vertical ? SlideDirection::BottomToTop : SlideDirection::LeftToRight);
  return bar;
}

ScrollRect* CreateScrollView(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({200, 200});
  auto* bg = Add<Image>(o);
  bg->SetColor({1, 1, 1, 0.4f});
  auto* scroll = Add<ScrollRect>(o);
  Image* viewport = CreateImage(o, "Viewport", {1, 1, 1, 0});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectOf(viewport->gameObject())->Set({0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
  // Leaves a strip of 20 units on the right, the width given to the scrollbar below. Change the
  // two together.
  RectOf(viewport->gameObject())->SetOffsetMax({-20, 0});
  RectTransform* content = CreateRect(viewport->gameObject(), "Content");
  // Anchored and pivoted at the top, so a greater height extends the content downwards and its
  // width follows the viewport. The initial 300 is 100 more than the default view shows.
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300});
  Scrollbar* bar = CreateScrollbar(o, "Scrollbar Vertical", true);
  // Replaces the fixed 20 x 160 from CreateScrollbar with a column that follows the view's height.
  RectOf(bar->gameObject())->Set({1, 0}, {1, 1}, {1, 1}, {0, 0}, {20, 0});
  scroll->SetContent(content);
  scroll->SetViewport(RectOf(viewport->gameObject()));
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  scroll->SetVerticalScrollbar(bar);
  return scroll;
}

Dropdown* CreateDropdown(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  RectOf(o)->SetSizeDelta({160, 30});
  auto* img = Add<Image>(o);
  img->SetSprite(RoundedSprite());
  img->SetType(Image::Type::Sliced);
  auto* dd = Add<Dropdown>(o);
  dd->SetTargetGraphic(img);
  Text* label = CreateText(o, "Label", "", 14);
  RectOf(label->gameObject())->Stretch(0);
  RectOf(label->gameObject())->SetOffsetMin({10, 6});
  RectOf(label->gameObject())->SetOffsetMax({-25, -7});
  label->SetAlignment(TextAnchor::MiddleLeft);
  Text* arrow = CreateText(o, "Arrow", "\u25BC", 12);
  // Centred 15 units from the right edge and 20 wide, the arrow covers 5 to 25 units from it, just
  // the room the label's right offset of -25 leaves free.
  RectOf(arrow->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-15, 0}, {20, 20});
  arrow->SetAlignment(TextAnchor::MiddleCenter);
  arrow->SetRaycastTarget(false);

  Image* tpl = CreateImage(o, "Template");
  tpl->SetSprite(RoundedSprite());
  tpl->SetType(Image::Type::Sliced);
  // Hangs from the bottom edge of the control: the pivot is at the top and the offset of 2 makes
  // the list overlap the control slightly.
  RectOf(tpl->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, 2}, {0, 150});
  auto* scroll = tpl->gameObject()->AddComponent<ScrollRect>();
  Image* viewport = CreateImage(tpl->gameObject(), "Viewport", {1, 1, 1, 0});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectOf(viewport->gameObject())->Set({0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
  // Matches the 18 unit width of the list's own scrollbar, narrower than the 20 of a plain scroll
  // view.
  RectOf(viewport->gameObject())->SetOffsetMax({-18, 0});
  RectTransform* content = CreateRect(viewport->gameObject(), "Content");
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 28});
  GameObject* item = GameObject::Create("Item", content->gameObject());
  // Centred in the 28 unit content, the 24 unit row leaves 2 units above and 2 below.
  RectOf(item)->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 24});
  auto* toggle = Add<Toggle>(item);
  Image* itemBg = CreateImage(item, "Item Background", {0.96f, 0.96f, 0.96f, 1});
  RectOf(itemBg->gameObject())->Stretch(0);
  Image* check = CreateImage(item, "Item Checkmark", {0.2f, 0.2f, 0.2f, 1});
  check->SetSprite(DiscSprite());
  // Spans 5 to 15 units from the left, clear of the label, which starts at 20.
  RectOf(check->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {10, 0}, {10, 10});
  Text* itemLabel = CreateText(item, "Item Label", "Option", 14);
  RectOf(itemLabel->gameObject())->Stretch(0);
  RectOf(itemLabel->gameObject())->SetOffsetMin({20, 1});
  RectOf(itemLabel->gameObject())->SetOffsetMax({-10, -2});
  itemLabel->SetAlignment(TextAnchor::MiddleLeft);
  toggle->SetTargetGraphic(itemBg);
  toggle->SetGraphic(check);
  toggle->SetIsOnWithoutNotify(true);
  Scrollbar* bar = CreateScrollbar(tpl->gameObject(), "Scrollbar", true);
  RectOf(bar->gameObject())->Set({1, 0}, {1, 1}, {1, 1}, {0, 0}, {18, 0});
  scroll->SetContent(content);
  scroll->SetViewport(RectOf(viewport->gameObject()));
  scroll->SetHorizontal(false);
  scroll->SetVerticalScrollbar(bar);
  // Hidden once it is fully built, so the sample row does not show under a closed dropdown.
  tpl->gameObject()->SetActive(false);

  dd->SetTemplate(RectOf(tpl->gameObject()));
  dd->SetCaptionText(label);
  return dd;
}

}  // namespace engine::ui
