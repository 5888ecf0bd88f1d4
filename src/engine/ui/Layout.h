/*
 * Sizes and places UI rectangles from what their children ask for. A group's input calls gather
 * the children and store its combined sizes in total_; the size getters hand those to an outer
 * group or a fitter, and the SetLayout calls then share out the real rect. The horizontal input
 * step has to come first, because it collects the child list. Settings live in plain structs that
 * the classes inherit, which lets a clone take them in one assignment without the results of a
 * layout.
 */
#pragma once
// Automatic layout: layout elements, horizontal, vertical and grid groups, and content
// size fitting. Groups size and place their active children (children with a
// LayoutElement that ignores layout are left alone); a fitter sizes its own rect.
#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Sizes start at -1, which the layout reads as "no opinion", so a new element changes nothing
// until some size is set to 0 or more.
struct LayoutElementData {
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  // One above the interface's default of 0, which the groups below keep, so a size set here beats
  // the size reported by a group on the same object.
  int layoutPriority = 1;
};

// Overrides the sizes its object reports (values below 0 leave them to other elements).
class LayoutElement final : public UIBehaviour, public ILayoutElement, private LayoutElementData {
 public:
  // The method hides the inherited field of the same name, so the field has to be reached through
  // the struct's name, here and in the getters below.
  bool ignoreLayout() const { return LayoutElementData::ignoreLayout; }
  void SetIgnoreLayout(bool on);
  void SetMinWidth(float v);
  void SetMinHeight(float v);
  void SetPreferredWidth(float v);
  void SetPreferredHeight(float v);
  void SetFlexibleWidth(float v);
  void SetFlexibleHeight(float v);
  void SetLayoutPriority(int p);

  float minWidth() const override { return LayoutElementData::minWidth; }
  float minHeight() const override { return LayoutElementData::minHeight; }
  float preferredWidth() const override { return LayoutElementData::preferredWidth; }
  float preferredHeight() const override { return LayoutElementData::preferredHeight; }
  float flexibleWidth() const override { return LayoutElementData::flexibleWidth; }
  float flexibleHeight() const override { return LayoutElementData::flexibleHeight; }
  int layoutPriority() const override { return LayoutElementData::layoutPriority; }

  Component* CloneInto(GameObject* target) const override;

 private:
  // Takes the field by reference so that one body can serve the width and height setters.
  void Set(float& field, float v);
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  // Space the children cannot use along x: left 10 and right 5 take 15 units off the width.
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  // Compares the four floats exactly, without a tolerance, so even a tiny difference counts as a
  // change.
  bool operator==(const Padding&) const = default;
};

struct LayoutGroupData {
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
};

// A group is itself a layout element, which is what lets groups nest: an outer group reads the
// totals of an inner one as it would read any child's sizes. CalculateLayoutInputVertical is not
// overridden here, so a derived group that leaves it out gets the interface's empty one and its
// vertical totals stay as they were.
class LayoutGroup : public UIBehaviour, public ILayoutElement, protected LayoutGroupData {
 public:
  const Padding& padding() const { return LayoutGroupData::padding; }
  void SetPadding(const Padding& p);
  TextAnchor childAlignment() const { return LayoutGroupData::childAlignment; }
  void SetChildAlignment(TextAnchor a);

  // An override replaces this version, so a derived group must call it to get rectChildren_ filled
  // before it adds up sizes.
  void CalculateLayoutInputHorizontal() override;
  // The getters return what the last input step stored and compute nothing. Before the first step
  // they report 0, not -1, which counts as an opinion.
  float minWidth() const override { return total_[0][0]; }
  float preferredWidth() const override { return total_[0][1]; }
  float flexibleWidth() const override { return total_[0][2]; }
  float minHeight() const override { return total_[1][0]; }
  float preferredHeight() const override { return total_[1][1]; }
  float flexibleHeight() const override { return total_[1][2]; }

  // Called by the layout pass after the inputs of the axis are known.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

 protected:
  // Children taking part, gathered by CalculateLayoutInputHorizontal.
  std::vector<RectTransform*> rectChildren_;
  float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};  // [axis][min, preferred, flexible]

  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Places a child along an axis, from the group's top-left corner (y measured down).
  void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
  // Carries a size as well; the overload above has none to apply. Both are const because it is the
  // child that changes, not the group.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
  // The casts cut the copy down to padding and alignment. Copying rectChildren_ too would leave
  // the clone holding pointers to the children of its source.
  void CopyGroup(const LayoutGroup& from) { static_cast<LayoutGroupData&>(*this) = static_cast<const LayoutGroupData&>(from); }
};

struct HorizontalOrVerticalLayoutGroupData {
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup, protected HorizontalOrVerticalLayoutGroupData {
 public:
  float spacing() const { return HorizontalOrVerticalLayoutGroupData::spacing; }
  void SetSpacing(float s);
  bool childControlWidth() const { return HorizontalOrVerticalLayoutGroupData::childControlWidth; }
  void SetChildControlWidth(bool on);
  bool childControlHeight() const { return HorizontalOrVerticalLayoutGroupData::childControlHeight; }
  void SetChildControlHeight(bool on);
  bool childForceExpandWidth() const { return HorizontalOrVerticalLayoutGroupData::childForceExpandWidth; }
  void SetChildForceExpandWidth(bool on);
  bool childForceExpandHeight() const { return HorizontalOrVerticalLayoutGroupData::childForceExpandHeight; }
  void SetChildForceExpandHeight(bool on);
  bool reverseArrangement() const { return HorizontalOrVerticalLayoutGroupData::reverseArrangement; }
  void SetReverseArrangement(bool on);

 protected:
  // The axis and the stacking direction are separate arguments because a group handles both axes:
  // a vertical group also needs widths, which is axis 0 with isVertical true, the direction across
  // the stack.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  // Copies the settings of both levels; without CopyGroup the clone would lose its padding and
  // alignment.
  void CopyHV(const HorizontalOrVerticalLayoutGroup& from) {
    CopyGroup(from);
    static_cast<HorizontalOrVerticalLayoutGroupData&>(*this) = static_cast<const HorizontalOrVerticalLayoutGroupData&>(from);
  }

 private:
  // Handles one child on one axis and returns its three sizes through the reference parameters.
  // The control and expand flags differ per axis, so the caller must pass the pair that belongs to
  // `axis`.
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& pref,
                     float& flex) const;
};

// Adds no fields to the shared base, so CopyHV covers all the settings a clone needs.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  Component* CloneInto(GameObject* target) const override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  Component* CloneInto(GameObject* target) const override;
};

struct GridLayoutGroupData {
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
};

// The settings struct is a protected base, so the using lines below are what makes its enums
// available to callers.
class GridLayoutGroup final : public LayoutGroup, protected GridLayoutGroupData {
 public:
  using Corner = GridLayoutGroupData::Corner;
  using Axis = GridLayoutGroupData::Axis;
  using Constraint = GridLayoutGroupData::Constraint;
  glm::vec2 cellSize() const { return GridLayoutGroupData::cellSize; }
  void SetCellSize(glm::vec2 s);
  glm::vec2 spacing() const { return GridLayoutGroupData::spacing; }
  void SetSpacing(glm::vec2 s);
  void SetStartCorner(Corner c);
  void SetStartAxis(Axis a);
  Constraint constraint() const { return GridLayoutGroupData::constraint; }
  void SetConstraint(Constraint c);
  int constraintCount() const { return GridLayoutGroupData::constraintCount; }
  void SetConstraintCount(int n);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  Component* CloneInto(GameObject* target) const override;

 private:
  void SetCellsAlongAxis(int axis);
};

// Both axes start Unconstrained, so a fitter has to be given a mode before it drives a size.
struct ContentSizeFitterData {
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

// Sizes its own rect to the min or preferred size its object reports.
class ContentSizeFitter final : public UIBehaviour, private ContentSizeFitterData {
 public:
  using FitMode = ContentSizeFitterData::FitMode;
  FitMode horizontalFit() const { return ContentSizeFitterData::horizontalFit; }
  void SetHorizontalFit(FitMode m);
  FitMode verticalFit() const { return ContentSizeFitterData::verticalFit; }
  void SetVerticalFit(FitMode m);
  // Works on one axis per call (0 width, 1 height), so the width can be settled before the height
  // that may depend on it is asked for.
  void SetLayout(int axis);
  Component* CloneInto(GameObject* target) const override;
};

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  // The named forms only fix the axis: 0 for widths, 1 for heights.
  static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
  static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
  static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
  static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
};

namespace detail {
// One layout of the tree under a root: inputs bottom-up and sizes top-down, per axis.
void RunLayoutPass(RectTransform* root);
}  // namespace detail

}  // namespace engine::ui
