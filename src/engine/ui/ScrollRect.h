#pragma once
// A scroll view: a content rect moved inside a viewport by dragging, the wheel or its
// scrollbars. Normalised positions run 0..1; vertically 1 is the top. With Clamped
// movement the content never leaves the viewport's edges (content smaller than the
// viewport stays at its pivot's side, and reads as top / left); the position is clamped
// again after every layout.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

struct ScrollRectData {
  enum class MovementType { Unrestricted, Clamped };
  Handle<RectTransform> content, viewport;
  bool horizontal = false, vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 30;     // canvas units per wheel notch
  Handle<Scrollbar> horizontalScrollbar, verticalScrollbar;
};

class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler,
                         protected ScrollRectData {
 public:
  using MovementType = ScrollRectData::MovementType;
  Event<glm::vec2> onValueChanged;

  RectTransform* content() const { return ScrollRectData::content.get(); }
  void SetContent(RectTransform* r);
  // The viewport; the scroll rect's own rect when not set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r);
  bool horizontal() const { return ScrollRectData::horizontal; }
  void SetHorizontal(bool on) { ScrollRectData::horizontal = on; }
  bool vertical() const { return ScrollRectData::vertical; }
  void SetVertical(bool on) { ScrollRectData::vertical = on; }
  MovementType movementType() const { return ScrollRectData::movementType; }
  void SetMovementType(MovementType m) { ScrollRectData::movementType = m; }
  bool inertia() const { return ScrollRectData::inertia; }
  void SetInertia(bool on) { ScrollRectData::inertia = on; }
  float scrollSensitivity() const { return ScrollRectData::scrollSensitivity; }
  void SetScrollSensitivity(float s) { ScrollRectData::scrollSensitivity = s; }
  Scrollbar* verticalScrollbar() const { return ScrollRectData::verticalScrollbar.get(); }
  void SetVerticalScrollbar(Scrollbar* s);
  Scrollbar* horizontalScrollbar() const { return ScrollRectData::horizontalScrollbar.get(); }
  void SetHorizontalScrollbar(Scrollbar* s);

  // Positions use the current layout (brought up to date first when it is stale).
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v);
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }

  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {0, 0}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // Called by the canvas after each layout of its tree.
  void AfterLayout();

  Component* CloneInto(GameObject* target) const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 min{0}, max{0};
    glm::vec2 size() const { return max - min; }
  };
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);
  float NormalizedPosition(int axis);
  void SetNormalizedPosition(float v, int axis);
  void UpdateScrollbars();
  void Listen();
  void Unlisten();

  Bounds view_, content_;
  glm::vec2 velocity_{0};
  glm::vec2 prevPosition_{0};
  glm::vec2 dragStartCursor_{0}, dragStartContent_{0};
  bool dragging_ = false;
  ListenerToken hToken_, vToken_;
  Scrollbar* listenedH_ = nullptr;
  Scrollbar* listenedV_ = nullptr;
};

}  // namespace engine::ui
