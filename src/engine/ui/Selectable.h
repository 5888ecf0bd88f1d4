#pragma once
// Interactive widgets: the Selectable base (states and colour tints), Button and Toggle.
//
// A selectable is interactable when its own flag is set and every canvas group above it
// allows interaction. Its state is Disabled when not interactable, else Pressed while a
// pointer holds it, Selected after it was pressed (until something else is), Highlighted
// while a pointer hovers it, otherwise Normal; the target graphic is tinted with the
// state's colour times the multiplier, fading over fadeDuration seconds of real time.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
  Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
  Color selectedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
  Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

struct SelectableData {
  enum class Transition { None, ColorTint };
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   protected SelectableData {
 public:
  using Transition = SelectableData::Transition;
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return SelectableData::interactable; }
  void SetInteractable(bool on);
  // The own flag and every canvas group above.
  bool IsInteractable() const;
  Transition transition() const { return SelectableData::transition; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return SelectableData::colors; }
  void SetColors(const ColorBlock& c);
  Graphic* targetGraphic() const { return SelectableData::targetGraphic.get(); }
  void SetTargetGraphic(Graphic* g);
  SelectionState currentSelectionState() const;
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

  void RemapReferences(const CloneMap& map) override { map.Remap(SelectableData::targetGraphic); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void CopySelectable(const Selectable& from) { static_cast<SelectableData&>(*this) = static_cast<const SelectableData&>(from); }
  // Applies the look of the current state.
  void EvaluateAndTransition(bool instant);

 private:
  bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
  std::uint64_t seenEpoch_ = 0;
  bool lastInteractable_ = true;
};

class Button final : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  // As a click would: only when active and interactable.
  void Click();
  void OnPointerClick(PointerEventData& e) override;
  Component* CloneInto(GameObject* target) const override;
};

struct ToggleData {
  bool isOn = true;
  Handle<Graphic> graphic;  // the checkmark: shown while on
};

class Toggle final : public Selectable, public IPointerClickHandler, protected ToggleData {
 public:
  Event<bool> onValueChanged;
  bool isOn() const { return ToggleData::isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return ToggleData::graphic.get(); }
  void SetGraphic(Graphic* g);
  void OnPointerClick(PointerEventData& e) override;
  Component* CloneInto(GameObject* target) const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
};

}  // namespace engine::ui
