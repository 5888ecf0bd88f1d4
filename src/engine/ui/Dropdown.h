#pragma once
// A dropdown: a caption showing the chosen option and, when clicked, a list made from
// its template. The template is an inactive child with "Viewport/Content/Item"; the item
// has a Toggle and the children "Item Background", "Item Label" (a Text, rich text
// allowed) and "Item Checkmark". The open list draws above everything (its own sorted
// canvas), with a full-screen blocker under it that closes it on a press outside.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct DropdownOption {
  std::string text;
  std::shared_ptr<const Sprite> image;
};

struct DropdownData {
  Handle<RectTransform> templateRect;
  Handle<Text> captionText;
  Handle<Image> captionImage;
  int value = 0;
  std::vector<DropdownOption> options;
};

class Dropdown final : public Selectable, public IPointerClickHandler, protected DropdownData {
 public:
  static constexpr int kListSortingOrder = 30000;
  Event<int> onValueChanged;

  const std::vector<DropdownOption>& options() const { return DropdownData::options; }
  void SetOptions(std::vector<DropdownOption> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOption>& options);
  void ClearOptions();
  int value() const { return DropdownData::value; }
  // Clamped to the options; notifies when it changed.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  // Shows the chosen option's text and image in the caption.
  void RefreshShownValue();
  RectTransform* templateRect() const { return DropdownData::templateRect.get(); }
  void SetTemplate(RectTransform* r) { DropdownData::templateRect = r; }
  Text* captionText() const { return DropdownData::captionText.get(); }
  void SetCaptionText(Text* t) { DropdownData::captionText = t; }
  void SetCaptionImage(Image* i) { DropdownData::captionImage = i; }

  // Opens the list; nothing when not active and interactable or already open.
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list (null when closed), for tests and theming.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;
  Component* CloneInto(GameObject* target) const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void OnSelectItem(int index);
  Handle<GameObject> list_, blocker_;
};

}  // namespace engine::ui
