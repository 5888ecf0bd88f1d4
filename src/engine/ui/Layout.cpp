/*
 * Computes sizes and positions for rectangles under layout groups and fitters. RunLayoutPass
 * handles the horizontal axis completely, then the vertical one: CalcInputs gathers size wishes
 * from the leaves upwards, and SetLayout hands out real sizes from the root downwards. Groups keep
 * the children taking part in rectChildren_ and their own totals in total_, both filled while
 * inputs are calculated and read again when children are placed. Setters only mark the layout
 * dirty when a value really changes.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/CanvasInternals.h"

namespace engine::ui {

namespace {
bool Live(const Component* c) { return c && c->isActiveAndEnabled(); }
bool Active(const RectTransform* rt) { return rt && rt->gameObject()->activeInHierarchy(); }

enum class Kind { Min, Preferred, Flexible };

// Asks the live layout elements on one object for a size and lets the highest priority win; among
// equal priorities the largest value wins. With answers 50 and 80 at priority 0 and 30 at priority
// 1, the result is 30.
float Property(const RectTransform* rt, int axis, Kind kind, float fallback) {
  const auto& roles = CanvasInternals::FreshRoles(rt);
  float best = fallback;
  int priority = INT_MIN;
  for (auto& [e, comp] : roles.layoutElements) {
    if (!Live(comp)) continue;
    float v;
    switch (kind) {
      case Kind::Min: v = axis == 0 ? e->minWidth() : e->minHeight(); break;
      case Kind::Preferred: v = axis == 0 ? e->preferredWidth() : e->preferredHeight(); break;
      default: v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); break;
    }
    // A negative value means the element has no opinion, so it must not take part even at a high
    // priority. If nobody answers, the fallback stands.
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > priority) {
      best = v;
      priority = p;
    } else if (p == priority && v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return rect ? Property(rect, axis, Kind::Min, 0) : 0;
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  // Preferred is raised to the minimum, so callers can interpolate from min to preferred without
  // the range turning over.
  return rect ? std::max(Property(rect, axis, Kind::Min, 0), Property(rect, axis, Kind::Preferred, 0)) : 0;
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return rect ? Property(rect, axis, Kind::Flexible, 0) : 0;
}

// ---- the pass --------------------------------------------------------------------------

namespace {
// Only layout groups work out inputs and only groups and fitters set sizes, so a child whose
// subtree holds neither is passed over.
bool Drives(const RectTransform* rt) { return Active(rt) && CanvasInternals::LayoutBelow(rt); }

// Children go first because a group's totals are built from what its children report. Calling the
// element before the recursion would make it add up sizes from an earlier pass.
void CalcInputs(RectTransform* rt, int axis) {
  for (RectTransform* c : CanvasInternals::Children(rt))
    if (Drives(c)) CalcInputs(c, axis);
  for (auto& [e, comp] : CanvasInternals::Roles(rt).layoutElements)
    if (Live(comp)) {
      if (axis == 0)
        e->CalculateLayoutInputHorizontal();
      else
        e->CalculateLayoutInputVertical();
    }
}

// Works from the parent down, the reverse of CalcInputs: a child group divides up its own
// rectangle, so that rectangle must have been set by its parent before the child is visited.
void SetLayout(RectTransform* rt, int axis) {
  const auto& roles = CanvasInternals::Roles(rt);
  // The fitter resizes this rectangle before the group on the same object reads it to place
  // children.
  if (Live(roles.fitter)) roles.fitter->SetLayout(axis);
  if (Live(roles.group)) {
    if (axis == 0)
      roles.group->SetLayoutHorizontal();
    else
      roles.group->SetLayoutVertical();
  }
  for (RectTransform* c : CanvasInternals::Children(rt))
    if (Drives(c)) SetLayout(c, axis);
}
}  // namespace

void detail::RunLayoutPass(RectTransform* root) {
  if (!root) return;
  // Widths are final before vertical inputs are calculated. The flexible grid relies on this,
  // since its row count follows from the width it was given.
  for (int axis = 0; axis < 2; ++axis) {
    CalcInputs(root, axis);
    SetLayout(root, axis);
  }
}

// ---- LayoutElement -------------------------------------------------------------------------

void LayoutElement::Set(float& field, float v) {
  // Setting the same value again costs no layout pass.
  if (field == v) return;
  field = v;
  SetLayoutDirty();
}
void LayoutElement::SetIgnoreLayout(bool on) {
  if (LayoutElementData::ignoreLayout == on) return;
  LayoutElementData::ignoreLayout = on;
  SetLayoutDirty();
}
void LayoutElement::SetMinWidth(float v) { Set(LayoutElementData::minWidth, v); }
void LayoutElement::SetMinHeight(float v) { Set(LayoutElementData::minHeight, v); }
void LayoutElement::SetPreferredWidth(float v) { Set(LayoutElementData::preferredWidth, v); }
void LayoutElement::SetPreferredHeight(float v) { Set(LayoutElementData::preferredHeight, v); }
void LayoutElement::SetFlexibleWidth(float v) { Set(LayoutElementData::flexibleWidth, v); }
void LayoutElement::SetFlexibleHeight(float v) { Set(LayoutElementData::flexibleHeight, v); }
void LayoutElement::SetLayoutPriority(int p) {
  if (LayoutElementData::layoutPriority == p) return;
  LayoutElementData::layoutPriority = p;
  SetLayoutDirty();
}
Component* LayoutElement::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<LayoutElement>();
  // Assigning through the data base class copies the settings alone and leaves the new component's
  // other state as AddComponent made it.
  static_cast<LayoutElementData&>(*c) = static_cast<const LayoutElementData&>(*this);
  return c;
}

// ---- LayoutGroup ---------------------------------------------------------------------------

void LayoutGroup::SetPadding(const Padding& p) {
  if (LayoutGroupData::padding == p) return;
  LayoutGroupData::padding = p;
  SetLayoutDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
  if (LayoutGroupData::childAlignment == a) return;
  LayoutGroupData::childAlignment = a;
  SetLayoutDirty();
}

// Rebuilds the list of children that take part. It runs only in the horizontal input step, and the
// vertical input step and both placing steps reuse the list, so this must come first in a pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (RectTransform* c : CanvasInternals::Children(rectTransform())) {
    if (!Active(c)) continue;
    auto* le = CanvasInternals::FreshRoles(c).layoutElement;
    // A disabled layout element cannot exclude its object; ignoreLayout counts only while the
    // element is live.
    if (Live(le) && le->ignoreLayout()) continue;
    rectChildren_.push_back(c);
  }
}

// The second index of total_ is 0 for min, 1 for preferred and 2 for flexible;
// SetChildrenAlongAxis reads the slots back in that order. The totals include padding.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  total_[axis][0] = min;
  total_[axis][1] = preferred;
  total_[axis][2] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorX(LayoutGroupData::childAlignment) : AnchorYFromTop(LayoutGroupData::childAlignment);
}

// Distance from the left or top edge to the content, after sharing out the free space by
// alignment. With width 200, padding 10 on each side, content 100 and alignment 0.5, it gives 10 +
// (200 - 120) * 0.5 = 50. If the content is too large, the free space is negative and the overflow
// is split by the same fraction.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const Padding& p = LayoutGroupData::padding;
  float required = requiredSpaceWithoutPadding + (axis == 0 ? p.horizontal() : p.vertical());
  float available = axis == 0 ? rectTransform()->rect().width : rectTransform()->rect().height;
  return (axis == 0 ? p.left : p.top) + (available - required) * AlignmentOnAxis(axis);
}

// Moves the child without resizing it, for groups that do not control the size on this axis.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// Places the child's near edge `pos` units from the parent's left or top edge.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  // Both anchors sit on the parent's top-left corner, so sizeDelta is the size itself and
  // anchoredPosition is measured from that corner.
  child->SetAnchors({0, 1}, {0, 1});
  glm::vec2 sd = child->sizeDelta();
  sd[axis] = size;
  child->SetSizeDelta(sd);
  glm::vec2 ap = child->anchoredPosition();
  // The position refers to the pivot, and y points up, so the vertical offset is negative. For pos
  // 20, size 100 and pivot 0.25, x becomes 20 + 25 = 45, while y becomes -20 - 75 = -95.
  ap[axis] = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1 - child->pivot()[axis]);
  child->SetAnchoredPosition(ap);
}

// ---- horizontal and vertical ---------------------------------------------------------------

#define GRAFT_UI_SETTER(Class, Data, Name, Field, Type) \
  void Class::Name(Type v) {                            \
    if (Data::Field == v) return;                       \
    Data::Field = v;                                    \
    SetLayoutDirty();                                   \
  }

using HVData = HorizontalOrVerticalLayoutGroupData;
// Each use expands to a setter that returns early on an unchanged value and otherwise stores it
// and marks the layout dirty.
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetSpacing, spacing, float)
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetChildControlWidth, childControlWidth, bool)
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetChildControlHeight, childControlHeight, bool)
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetChildForceExpandWidth, childForceExpandWidth, bool)
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetChildForceExpandHeight, childForceExpandHeight, bool)
GRAFT_UI_SETTER(HorizontalOrVerticalLayoutGroup, HVData, SetReverseArrangement, reverseArrangement, bool)

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& pref, float& flex) const {
  // An uncontrolled child keeps its present size: min and preferred are equal, so it is neither
  // squeezed nor stretched.
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives the child a weight of at least 1 in the surplus. For an uncontrolled
  // child this widens its cell, not the child.
  if (forceExpand) flex = std::max(flex, 1.0f);
}

// Derives the group's own min, preferred and flexible size from its children: a sum along the
// stacking direction, the largest child across it.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const Padding& pad = LayoutGroupData::padding;
  float combinedPadding = axis == 0 ? pad.horizontal() : pad.vertical();
  bool controlSize = axis == 0 ? HVData::childControlWidth : HVData::childControlHeight;
  bool forceExpand = axis == 0 ? HVData::childForceExpandWidth : HVData::childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis runs across the stacking direction: the width of a vertical group or the
  // height of a horizontal one.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(pref + combinedPadding, totalPreferred);
      totalFlexible = std::max(flex, totalFlexible);
    } else {
      totalMin += min + HVData::spacing;
      totalPreferred += pref + HVData::spacing;
      totalFlexible += flex;
    }
  }
  // The loop added spacing after every child, one more than there are gaps. Three children of 50
  // with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group added none, so it
  // keeps just its padding.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= HVData::spacing;
    totalPreferred -= HVData::spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals stored by CalcAlongAxis for the same axis, so that step must have run with the
// same children and settings.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Padding& pad = LayoutGroupData::padding;
  Rect r = rectTransform()->rect();
  float size = axis == 0 ? r.width : r.height;
  bool controlSize = axis == 0 ? HVData::childControlWidth : HVData::childControlHeight;
  bool forceExpand = axis == 0 ? HVData::childForceExpandWidth : HVData::childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  // A copy is reversed because rectChildren_ is used again for the other axis; reversing it in
  // place would undo the order there.
  std::vector<RectTransform*> order = rectChildren_;
  if (HVData::reverseArrangement) std::reverse(order.begin(), order.end());
  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? pad.horizontal() : pad.vertical());
    for (RectTransform* child : order) {
      float min, pref, flex;
      GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
      // Across the stacking direction each child is fitted on its own. With size 200, inner size
      // 180, min 50 and preferred 120, a child without flex gets 120, and one with flex fills all
      // 180. The inner std::max keeps the upper bound from falling below the lower one, which
      // std::clamp requires.
      float required = std::clamp(innerSize, min, std::max(min, flex > 0 ? size : pref));
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The cell may be larger than an uncontrolled child, which is then aligned inside it.
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? pad.left : pad.top;
  float itemFlexibleMultiplier = 0;
  float totalMin = total_[axis][0], totalPreferred = total_[axis][1], totalFlexible = total_[axis][2];
  // Space beyond the preferred total goes to flexible children by weight: size 300, preferred 200
  // and a flexible total of 2 give 50 units per weight. Without flexible children, the whole block
  // is shifted by the alignment instead.
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    // GetStartOffset adds the padding itself, so it is taken out of the total here to avoid
    // counting it twice.
    if (totalFlexible == 0)
      pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? pad.horizontal() : pad.vertical()));
    else if (totalFlexible > 0)
      itemFlexibleMultiplier = surplus / totalFlexible;
  }
  // Between min and preferred, all children grow by the same fraction. With totals 100 and 200 and
  // a size of 150 the fraction is 0.5, so a child with min 20 and preferred 60 gets 40. Below the
  // min total the fraction stays 0 and the children overflow. Equal totals skip the division by
  // zero.
  float minMaxLerp = 0;
  if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (RectTransform* child : order) {
    float min, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    float childSize = min + (pref - min) * minMaxLerp + flex * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell's size, not the child's, so that an uncontrolled child still takes up
    // its full share.
    pos += childSize + HVData::spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call fills rectChildren_, which CalcAlongAxis goes through on the next line.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }
Component* HorizontalLayoutGroup::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<HorizontalLayoutGroup>();
  c->CopyHV(*this);
  return c;
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
// No new child list is gathered here; the one from the horizontal step still holds.
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }
Component* VerticalLayoutGroup::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<VerticalLayoutGroup>();
  c->CopyHV(*this);
  return c;
}

// ---- grid ------------------------------------------------------------------------------------

using GridData = GridLayoutGroupData;
GRAFT_UI_SETTER(GridLayoutGroup, GridData, SetCellSize, cellSize, glm::vec2)
GRAFT_UI_SETTER(GridLayoutGroup, GridData, SetSpacing, spacing, glm::vec2)
GRAFT_UI_SETTER(GridLayoutGroup, GridData, SetStartCorner, startCorner, Corner)
GRAFT_UI_SETTER(GridLayoutGroup, GridData, SetStartAxis, startAxis, Axis)
GRAFT_UI_SETTER(GridLayoutGroup, GridData, SetConstraint, constraint, Constraint)
void GridLayoutGroup::SetConstraintCount(int n) {
  // A count of at least 1 keeps the row and column divisions meaningful.
  n = std::max(n, 1);
  if (GridData::constraintCount == n) return;
  GridData::constraintCount = n;
  SetLayoutDirty();
}
#undef GRAFT_UI_SETTER

namespace {
// Rounds up, so a partly filled row counts: 7 cells in rows of 3 need 3 rows.
int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren_.size());
  int minColumns, preferredColumns;
  if (GridData::constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = GridData::constraintCount;
  } else if (GridData::constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, GridData::constraintCount);
  } else {
    // With no fixed count, one column is enough as a minimum, while a roughly square grid is
    // preferred: 10 children ask for 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(float(count))));
  }
  float pad = LayoutGroupData::padding.horizontal();
  float cell = GridData::cellSize.x + GridData::spacing.x;
  // Each column brings one spacing, and the last is taken off again. Four columns of 100 with
  // spacing 10 and padding 20 give 20 + 440 - 10 = 450. The flexible value of -1 is negative,
  // which Property treats as no opinion.
  SetLayoutInputForAxis(pad + cell * float(minColumns) - GridData::spacing.x,
                        pad + cell * float(preferredColumns) - GridData::spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren_.size());
  int minRows;
  if (GridData::constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, GridData::constraintCount);
  } else if (GridData::constraint == Constraint::FixedRowCount) {
    minRows = GridData::constraintCount;
  } else {
    // Reads the width set in the horizontal half of the pass. Adding one spacing makes up for the
    // last column having no gap: width 320 without padding, cells of 100 and spacing 10 give 330 /
    // 110 = 3 columns. The 0.001 stops rounding error from losing a column that fits exactly.
    float width = rectTransform()->rect().width;
    int cellCountX = std::max(1, int(std::floor((width - LayoutGroupData::padding.horizontal() + GridData::spacing.x +
                                                 0.001f) / (GridData::cellSize.x + GridData::spacing.x))));
    minRows = CeilDiv(count, cellCountX);
  }
  float space = LayoutGroupData::padding.vertical() + (GridData::cellSize.y + GridData::spacing.y) * float(minRows) -
                GridData::spacing.y;
  // Min and preferred are the same, as the rows needed are already known.
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  int count = static_cast<int>(rectChildren_.size());
  glm::vec2 cell = GridData::cellSize, spacing = GridData::spacing;
  // The horizontal step only sizes the cells. Their positions depend on both extents, and the
  // height is not settled until the vertical step, which then sets x and y together.
  if (axis == 0) {
    for (RectTransform* c : rectChildren_) {
      c->SetAnchors({0, 1}, {0, 1});
      c->SetSizeDelta(cell);
    }
    return;
  }
  // Besides saving work, this keeps the clamps to `count` below from getting an upper bound under
  // 1.
  if (count == 0) return;
  Rect r = rectTransform()->rect();
  const Padding& pad = LayoutGroupData::padding;
  int cellCountX = 1, cellCountY = 1;
  if (GridData::constraint == Constraint::FixedColumnCount) {
    cellCountX = GridData::constraintCount;
    if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
  } else if (GridData::constraint == Constraint::FixedRowCount) {
    cellCountY = GridData::constraintCount;
    if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
  } else {
    cellCountX = cell.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((r.width - pad.horizontal() + spacing.x + 0.001f) / (cell.x + spacing.x))));
    cellCountY = cell.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((r.height - pad.vertical() + spacing.y + 0.001f) / (cell.y + spacing.y))));
  }
  // Odd corner values start at the right and values from 2 up start at the bottom, as the
  // mirroring in the loop shows.
  int cornerX = static_cast<int>(GridData::startCorner) % 2;
  int cornerY = static_cast<int>(GridData::startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (GridData::startAxis == Axis::Horizontal) {
    perMainAxis = cellCountX;
    // Counts the columns and rows really occupied, so that alignment moves the visible block and
    // not empty cells. Two children in a fixed three-column grid that fills rows first give 2
    // columns and 1 row.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, CeilDiv(count, perMainAxis));
  }
  glm::vec2 required{float(actualX) * cell.x + float(actualX - 1) * spacing.x,
                     float(actualY) * cell.y + float(actualY - 1) * spacing.y};
  glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    // The remainder runs along the start axis and the quotient counts finished lines. With 3 per
    // row, child 4 lands in column 1 of row 1, both counted from 0.
    if (GridData::startAxis == Axis::Horizontal) {
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrors within the occupied block: with 3 columns, column 0 becomes 2 and column 1 stays.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(rectChildren_[i], 0, start.x + (cell.x + spacing.x) * float(px), cell.x);
    SetChildAlongAxis(rectChildren_[i], 1, start.y + (cell.y + spacing.y) * float(py), cell.y);
  }
}

Component* GridLayoutGroup::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<GridLayoutGroup>();
  c->CopyGroup(*this);
  // CopyGroup is given the whole group; the grid's own settings are copied separately here.
  static_cast<GridLayoutGroupData&>(*c) = static_cast<const GridLayoutGroupData&>(*this);
  return c;
}

// ---- ContentSizeFitter -----------------------------------------------------------------------

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  if (ContentSizeFitterData::horizontalFit == m) return;
  ContentSizeFitterData::horizontalFit = m;
  SetLayoutDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
  if (ContentSizeFitterData::verticalFit == m) return;
  ContentSizeFitterData::verticalFit = m;
  SetLayoutDirty();
}
// Sizes the object's own rectangle to its content. The totals it asks for must already be
// calculated for this axis, which RunLayoutPass ensures by running CalcInputs first. An
// unconstrained axis is left as it is.
void ContentSizeFitter::SetLayout(int axis) {
  FitMode fit = axis == 0 ? ContentSizeFitterData::horizontalFit : ContentSizeFitterData::verticalFit;
  if (fit == FitMode::Unconstrained) return;
  RectTransform* rt = rectTransform();
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
Component* ContentSizeFitter::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<ContentSizeFitter>();
  static_cast<ContentSizeFitterData&>(*c) = static_cast<const ContentSizeFitterData&>(*this);
  return c;
}

}  // namespace engine::ui
