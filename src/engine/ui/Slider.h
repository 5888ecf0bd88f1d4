#pragma once
// Slider and Scrollbar.
//
// A slider moves its "Fill Area/Fill" rect (anchored from the start to the value) and its
// handle (anchored at the value) between min and max; pressing or dragging anywhere on
// it sets the value from the pointer. Whole-number sliders round to the nearest integer,
// halves to even. SetValueWithoutNotify changes the value and the looks only.
//
// A scrollbar's handle covers `size` of its track at position `value` (0..1); for the
// vertical bar of a scroll view, value 1 is the top.
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderData {
  SlideDirection direction = SlideDirection::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  Handle<RectTransform> fillRect, handleRect;
};

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler,
                     protected SliderData {
 public:
  Event<float> onValueChanged;

  float value() const { return SliderData::value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float minValue() const { return SliderData::minValue; }
  void SetMinValue(float v);
  float maxValue() const { return SliderData::maxValue; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return SliderData::wholeNumbers; }
  void SetWholeNumbers(bool on);
  SlideDirection direction() const { return SliderData::direction; }
  void SetDirection(SlideDirection d);
  RectTransform* fillRect() const { return SliderData::fillRect.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return SliderData::handleRect.get(); }
  void SetHandleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}

  Component* CloneInto(GameObject* target) const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(glm::vec2 screen);
  glm::vec2 offset_{0};
};

struct ScrollbarData {
  Handle<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::BottomToTop;
  float value = 0;
  float size = 0.2f;
  int numberOfSteps = 0;
};

class Scrollbar final : public Selectable,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IInitializePotentialDragHandler,
                        protected ScrollbarData {
 public:
  Event<float> onValueChanged;

  float value() const { return ScrollbarData::value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return ScrollbarData::size; }
  void SetSize(float s);
  int numberOfSteps() const { return ScrollbarData::numberOfSteps; }
  void SetNumberOfSteps(int n);
  SlideDirection direction() const { return ScrollbarData::direction; }
  void SetDirection(SlideDirection d);
  RectTransform* handleRect() const { return ScrollbarData::handleRect.get(); }
  void SetHandleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}

  Component* CloneInto(GameObject* target) const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  int axis() const;
  bool reversed() const;
  glm::vec2 offset_{0};
};

}  // namespace engine::ui
