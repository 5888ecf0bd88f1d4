/*
 * Keeps a chosen index into a list of options, mirrors it in a caption and builds the pop-up list
 * on demand. A click runs Show, which copies the template, makes one row per option and adds a
 * full-screen blocker. A row's toggle leads to OnSelectItem, which sets the value and then closes;
 * a click on the blocker only closes. The handle to the list is what marks the dropdown as open,
 * and Hide, also run on disable, clears it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"

namespace engine::ui {

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
  // The accessor options() hides the field of the same name, so the fields are reached through
  // DropdownData.
  DropdownData::options = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) DropdownData::options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
  DropdownData::options.insert(DropdownData::options.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  DropdownData::options.clear();
  DropdownData::value = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  int last = static_cast<int>(DropdownData::options.size()) - 1;
  // std::clamp needs low <= high, so an empty list is handled apart and gives 0. With 3 options
  // last is 2, so 7 becomes 2 and -1 becomes 0.
  v = last < 0 ? 0 : std::clamp(v, 0, last);
  if (DropdownData::value == v) return;
  DropdownData::value = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(v);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
  const DropdownOption* shown = nullptr;
  int v = DropdownData::value;
  // The value can lie outside the options, for instance 0 with an empty list; the caption is then
  // blank.
  if (v >= 0 && v < static_cast<int>(DropdownData::options.size())) shown = &DropdownData::options[v];
  if (Text* t = captionText()) t->SetText(shown ? shown->text : std::string());
  if (Image* i = DropdownData::captionImage.get()) {
    i->SetSprite(shown ? shown->image : nullptr);
    i->SetEnabled(shown && shown->image);
  }
}

void Dropdown::OnPointerClick(PointerEventData&) { Show(); }

namespace {
// Mirrors the rect about its parent's horizontal middle line. Anchors at y 0, pivot y 1 and offset
// -2 (hanging below the parent) become anchors at 1, pivot 0 and offset 2 (standing on top of it).
// The y of min and max trade places so that min stays the lower one.
void FlipY(RectTransform* rt) {
  glm::vec2 mn = rt->anchorMin(), mx = rt->anchorMax(), pv = rt->pivot(), pos = rt->anchoredPosition();
  rt->Set({mn.x, 1 - mx.y}, {mx.x, 1 - mn.y}, {pv.x, 1 - pv.y}, {pos.x, -pos.y}, rt->sizeDelta());
}
}  // namespace

void Dropdown::Show() {
  if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
  RectTransform* tpl = templateRect();
  GameObject* itemTemplate = tpl ? tpl->gameObject()->Find("Viewport/Content/Item") : nullptr;
  if (!itemTemplate || !itemTemplate->GetComponent<Toggle>()) {
    Log::Error("Dropdown '" + name() + "': its template needs Viewport/Content/Item with a Toggle");
    return;
  }
  Canvas* root = rootCanvas();
  // The list: a copy of the template, drawn above everything.
  GameObject* list = Instantiate(tpl->gameObject(), gameObject());
  list->SetName("Dropdown List");
  auto* listCanvas = list->GetComponent<Canvas>();
  if (!listCanvas) listCanvas = list->AddComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingOrder(kListSortingOrder);
  if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
  list->SetActive(true);
  GameObject* content = list->Find("Viewport/Content");
  GameObject* item = content->Find("Item");
  auto* itemRect = item->GetComponent<RectTransform>();
  float itemHeight = itemRect->rect().height;
  glm::vec2 itemSize = itemRect->sizeDelta();
  // The item stays as the pattern for the rows. Their copies start inactive like it, hence the
  // SetActive(true) on each row.
  item->SetActive(false);
  auto* contentRect = content->GetComponent<RectTransform>();
  int n = static_cast<int>(DropdownData::options.size());
  for (int i = 0; i < n; ++i) {
    const DropdownOption& option = DropdownData::options[i];
    GameObject* row = Instantiate(item, content);
    row->SetName("Item " + std::to_string(i) + ": " + StripRichText(option.text));
    row->SetActive(true);
    auto* rt = row->GetComponent<RectTransform>();
    // Hung from the content's top edge: with an item height of 20, row 3 sits at y -60.
    rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * float(i)}, {itemSize.x, itemHeight});
    if (GameObject* label = row->Find("Item Label"))
      if (auto* t = label->GetComponent<Text>()) t->SetText(option.text);
    auto* toggle = row->GetComponent<Toggle>();
    // Marked without notifying and before the listener is added, so showing the current choice
    // does not count as making one.
    toggle->SetIsOnWithoutNotify(i == DropdownData::value);
    Handle<Dropdown> self(this);
    // The bool is ignored, so a toggle going off, as when the current row is clicked, also closes
    // the list.
    toggle->onValueChanged.AddListener([self, i](bool) {
      if (Dropdown* d = self.get()) d->OnSelectItem(i);
    });
  }
  contentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, itemHeight * float(n));
  // Shrink the list to its items when they need less room than the template gives.
  auto* listRect = list->GetComponent<RectTransform>();
  float extra = listRect->rect().height - contentRect->rect().height;
  if (GameObject* viewport = list->Find("Viewport")) {
    float viewportInset = listRect->rect().height - viewport->GetComponent<RectTransform>()->rect().height;
    extra -= viewportInset;
  }
  // With a list height of 150, a viewport 10 shorter and 60 of content, extra is 80 and the list
  // shrinks to 70. When the content needs more room, extra is negative and the height stays.
  if (extra > 0) listRect->SetSizeDelta({listRect->sizeDelta().x, listRect->sizeDelta().y - extra});
  // Open upwards when it would leave the bottom of the canvas.
  if (root) {
    // The world rect is read next, so the sizes set above must be laid out first.
    Canvas::ForceUpdateCanvases();
    Rect r = listRect->WorldRect();
    if (r.yMin() < 0) FlipY(listRect);
  }
  list_ = list;
  // The blocker: a full-screen transparent button just under the list.
  GameObject* blockerParent = root ? root->gameObject() : gameObject();
  GameObject* blocker = GameObject::Create("Blocker", blockerParent);
  {
    Scene::BuildBatch batch;
    auto* brt = blocker->AddComponent<RectTransform>();
    brt->Stretch(0);
    auto* bc = blocker->AddComponent<Canvas>();
    bc->SetOverrideSorting(true);
    bc->SetSortingOrder(kListSortingOrder - 1);
    blocker->AddComponent<GraphicRaycaster>();
    auto* img = blocker->AddComponent<Image>();
    img->SetColor(colors::Clear);
    auto* button = blocker->AddComponent<Button>();
    button->SetTransition(Selectable::Transition::None);
    Handle<Dropdown> self(this);
    button->onClick.AddListener([self] {
      if (Dropdown* d = self.get()) d->Hide();
    });
  }
  blocker_ = blocker;
}

void Dropdown::Hide() {
  for (Handle<GameObject>* h : {&list_, &blocker_})
    if (GameObject* o = h->get()) {
      o->SetActive(false);
      Scene::Destroy(o);
    }
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnSelectItem(int index) {
  // The value comes first, so onValueChanged listeners run while the list is still open. Picking
  // the current option notifies nobody but still closes.
  SetValue(index);
  Hide();
}

// The blocker sits under the root canvas, not under this object, so it would stay behind and cover
// the screen if it were not removed here.
void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

Component* Dropdown::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Dropdown>();
  c->CopySelectable(*this);
  // Copies just the data part: the new dropdown starts closed and without onValueChanged
  // listeners. The copied handles still point at the original's objects until RemapReferences
  // runs.
  static_cast<DropdownData&>(*c) = static_cast<const DropdownData&>(*this);
  return c;
}

void Dropdown::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(DropdownData::templateRect);
  map.Remap(DropdownData::captionText);
  map.Remap(DropdownData::captionImage);
}

}  // namespace engine::ui
