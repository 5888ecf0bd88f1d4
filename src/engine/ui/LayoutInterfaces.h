#pragma once
// What a component tells the layout about its object's size. Each value is in canvas
// units; a negative value means "no opinion". Of several elements on one object the one
// with the highest layoutPriority that has an opinion wins (ties: the larger value).
// The layout asks for horizontal inputs first (bottom-up), sets widths (top-down), then
// asks for vertical inputs, so a height may depend on the width just set (wrapped text).

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine::ui
