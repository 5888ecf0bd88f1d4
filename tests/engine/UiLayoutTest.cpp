/*
 * Checks how rectangles are computed and when that work is done. The geometry tests place rects by
 * anchors, layout groups, fitters and scroll views, run a layout and compare against numbers
 * worked out by hand. The caching tests take a snapshot of the cumulative Canvas::GetStats
 * counters, change something, run a frame, ask for the draw list and look at the differences.
 * Changes therefore have to come after the snapshot and the frame after the change. The last tests
 * follow the canvas scale factor through changes of its scaler. Canvas coordinates have y up from
 * the bottom, which is why positions counted from the top appear as 1080 minus something.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;
using graft::test::UiTest;

namespace {

class UiLayoutTest : public UiTest {
 protected:
  Canvas* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = CreateCanvas("Screen", nullptr, {1920, 1080}, 0);  // follows the width
  }
  // size is a size delta, added to the span between the anchors. With equal anchors it is the size
  // itself; with {0, 0} to {1, 1} a value of -40 makes the rect 40 smaller than its parent. A null
  // parent means the canvas.
  RectTransform* Add(const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size,
                     GameObject* parent = nullptr) {
    RectTransform* rt = CreateRect(parent ? parent : canvas->gameObject(), name);
    rt->Set(aMin, aMax, pivot, pos, size);
    return rt;
  }
};

// x and y are the lower left corner for world rects and the upper left one for screen rects. The
// tolerance of 0.01 absorbs float rounding in anchor and scale arithmetic.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

}  // namespace

TEST_F(UiLayoutTest, AnchorsGiveTheExpectedRectanglesAtTwoWindowSizes) {
  RectTransform* inset = CreateRect(canvas->gameObject(), "Inset");
  inset->Stretch(10);
  RectTransform* overscan = CreateRect(canvas->gameObject(), "Overscan");
  overscan->Stretch(-2);
  // Anchor and pivot are both the top right corner, so the position measures from there: right
  // edge at W - 20, top at H - 30. The 200 x 100 size puts the lower left at W - 220, H - 130.
  RectTransform* corner = Add("Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  RectTransform* bottom = Add("Bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 50});
  RectTransform* half = Add("Half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
  // Children follow their parent's rect, not the screen.
  RectTransform* inner = Add("Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-40, -40}, corner->gameObject());

  struct Window {
    int w, h;
    float canvasW, canvasH, scale;
  };
  // The canvas keeps its width of 1920 and lets the height follow. For 1280 x 1024 the factor is
  // 1280 / 1920 = 2/3, so the height is 1024 / (2/3) = 1536.
  for (Window win : {Window{1920, 1080, 1920, 1080, 1}, Window{1280, 1024, 1920, 1536, 1280.0f / 1920}}) {
    Screen::SetSize(win.w, win.h);
    Canvas::ForceUpdateCanvases();
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    float W = win.canvasW, H = win.canvasH;
    EXPECT_NEAR(canvas->scaleFactor(), win.scale, 1e-5f);
    ExpectRect(canvas->rectTransform()->WorldRect(), 0, 0, W, H, "canvas");
    ExpectRect(inset->WorldRect(), 10, 10, W - 20, H - 20, "inset");
    ExpectRect(overscan->WorldRect(), -2, -2, W + 4, H + 4, "overscan");
    ExpectRect(corner->WorldRect(), W - 220, H - 130, 200, 100, "corner");
    ExpectRect(bottom->WorldRect(), W / 2 - 150, 40, 300, 50, "bottom");
    ExpectRect(half->WorldRect(), 0, 0, W / 2, H, "half");
    // Inner is 200 - 40 = 160 by 100 - 40 = 60 and centred in Corner, which leaves 20 on each
    // side. The position of 5 shifts it right, hence 25 and 20.
    ExpectRect(inner->WorldRect(), W - 220 + 25, H - 130 + 20, 160, 60, "inner");
    // Screen pixels: scaled, y down from the top of the window.
    float k = win.scale;
    // The top edge is 30 canvas units below the window's top, which is 20 pixels at a factor of
    // 2/3.
    ExpectRect(corner->ScreenRect(), (W - 220) * k, 30 * k, 200 * k, 100 * k, "corner on screen");
  }
  // Offsets and size delta are relative to the anchors, so they read the same after the window has
  // changed size.
  EXPECT_EQ(inset->offsetMin(), glm::vec2(10, 10));
  EXPECT_EQ(inset->offsetMax(), glm::vec2(-10, -10));
  EXPECT_EQ(overscan->sizeDelta(), glm::vec2(4, 4));
}

TEST_F(UiLayoutTest, OffsetsAndSizeDeltaStayConsistent) {
  // The pivot is off centre on purpose for the arithmetic: setting one offset changes both size
  // delta and anchored position, and the opposite offset must come out unmoved.
  RectTransform* rt = Add("Box", {0.2f, 0.1f}, {0.6f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {0, 0});
  rt->SetOffsetMin({15, 25});
  rt->SetOffsetMax({-5, 40});
  EXPECT_EQ(rt->offsetMin(), glm::vec2(15, 25));
  EXPECT_EQ(rt->offsetMax(), glm::vec2(-5, 40));
  Canvas::ForceUpdateCanvases();
  // The anchors span 768 x 432. The offsets take 15 + 5 off the width, giving 748, and change the
  // height by 40 - 25, giving 447.
  ExpectRect(rt->WorldRect(), 1920 * 0.2f + 15, 1080 * 0.1f + 25, 1920 * 0.4f - 20, 1080 * 0.4f + 15, "box");
  // Reaches a width of 100 through the size delta, which becomes 100 - 768 = -668, with the
  // anchors left as they are.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100, 0.01f);
  EXPECT_EQ(rt->offsetMin().y, 25);  // the other axis is untouched
}

TEST_F(UiLayoutTest, HitTestingAndLocalPointsFollowRotationAndScale) {
  RectTransform* box = Add("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  box->SetLocalRotationZ(45);
  glm::vec2 c{960, 540};
  // Turned by 45 degrees, the square has its corners 50 x 1.414 = 70.7 from the centre along the
  // axes, so 65 is inside. On the diagonal the edge is 50 away, and (40, 40) is 56.6 out.
  EXPECT_TRUE(box->ContainsScreenPoint(c + glm::vec2(65, 0)));   // towards a corner
  EXPECT_FALSE(box->ContainsScreenPoint(c + glm::vec2(40, 40))); // beyond an edge
  glm::vec2 local;
  ASSERT_TRUE(box->ScreenPointToLocalPoint(c + glm::vec2(0, -10), local));  // 10 px up on screen
  // Screen y runs down, so -10 is up. Undoing the 45 degree turn splits that evenly over both
  // local axes, 7.07 each.
  EXPECT_NEAR(local.x, 10 * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(local.y, 10 * std::sqrt(0.5f), 1e-3f);
  box->SetLocalRotationZ(0);
  box->SetLocalScale({2, 2, 1});
  EXPECT_TRUE(box->ContainsScreenPoint(c + glm::vec2(95, 0)));
  // A scale of zero has no inverse, so no local point exists for a screen point. Both calls must
  // answer false instead of dividing by zero.
  box->SetLocalScale({0, 0, 1});
  EXPECT_FALSE(box->ContainsScreenPoint(c));
  EXPECT_FALSE(box->ScreenPointToLocalPoint(c, local));
}

TEST_F(UiLayoutTest, VerticalGroupSharesSpaceByMinPreferredAndFlexible) {
  RectTransform* list = Add("List", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 200});
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({10, 10, 10, 10});
  group->SetSpacing(5);
  group->SetChildForceExpandHeight(false);
  auto row = [&](const char* name, float pref, float flex) {
    RectTransform* r = CreateRect(list->gameObject(), name);
    auto* le = r->gameObject()->AddComponent<LayoutElement>();
    le->SetPreferredHeight(pref);
    le->SetFlexibleHeight(flex);
    return r;
  };
  RectTransform* a = row("A", 30, 0);
  RectTransform* b = row("B", 40, 1);
  RectTransform* c = row("C", 20, 3);
  RectTransform* skipped = row("Skipped", 500, 0);
  // An ignored child counts neither towards the preferred height, where its 500 would swamp the
  // rest, nor towards spacing, and the group does not move or size it.
  skipped->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  Canvas::ForceUpdateCanvases();
  // 200 - 20 padding - 10 spacing - 90 preferred = 80 spare, shared 1 : 3.
  ExpectRect(a->WorldRect(), 10, 1080 - 10 - 30, 280, 30, "A");
  // B gets a quarter of the spare 80, so 40 + 20 = 60, and C the rest, 20 + 60 = 80. B starts at
  // 10 + 30 + 5 = 45 from the top, C at 45 + 60 + 5 = 110.
  ExpectRect(b->WorldRect(), 10, 1080 - 45 - 60, 280, 60, "B");
  ExpectRect(c->WorldRect(), 10, 1080 - 110 - 80, 280, 80, "C");
  EXPECT_NEAR(LayoutUtility::GetPreferredHeight(list), 20 + 10 + 90, 0.01f);
  EXPECT_NEAR(skipped->rect().height, 100, 0.01f);  // left alone

  // Shrinking below the preferred total moves sizes from preferred towards min (0).
  list->SetSizeDelta({300, 20 + 10 + 45});
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(a->rect().height, 15, 0.01f);
  EXPECT_NEAR(b->rect().height, 20, 0.01f);
}

TEST_F(UiLayoutTest, HorizontalGroupAlignsChildrenItDoesNotSize) {
  RectTransform* bar = Add("Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
  auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetSpacing(20);
  group->SetChildAlignment(TextAnchor::MiddleCenter);
  RectTransform* a = Add("A", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 40}, bar->gameObject());
  RectTransform* b = Add("B", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 80}, bar->gameObject());
  Canvas::ForceUpdateCanvases();
  // 180 wide together, centred in 400: starts at 110.
  ExpectRect(a->WorldRect(), 110, 30, 100, 40, "A");
  ExpectRect(b->WorldRect(), 230, 10, 60, 80, "B");
  group->SetReverseArrangement(true);
  Canvas::ForceUpdateCanvases();
  // Reversing changes which child comes first but not the total of 180, so B now takes the start
  // at 110.
  EXPECT_NEAR(b->WorldRect().x, 110, 0.01f);
}

TEST_F(UiLayoutTest, GridWithFixedColumnsAndAFitterSizesToItsRows) {
  // The height of 10 is a placeholder that the fitter replaces. With the pivot at the top the grid
  // grows downwards, so its top edge stays at 1080.
  RectTransform* grid = Add("Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 10});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->SetCellSize({100, 50});
  g->SetSpacing({10, 5});
  g->SetPadding({4, 4, 6, 6});
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  g->SetConstraintCount(3);
  grid->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(CreateRect(grid->gameObject(), "Cell" + std::to_string(i)));
  Canvas::ForceUpdateCanvases();
  // Seven cells in three columns need three rows: 6 + 6 padding, 3 x 50 for the cells and two gaps
  // of 5 make 172.
  EXPECT_NEAR(grid->rect().height, 12 + 3 * 50 + 2 * 5, 0.01f);
  ExpectRect(cells[0]->WorldRect(), 4, 1080 - 6 - 50, 100, 50, "first");
  // Index 4 is row 1, column 1: one step of 100 + 10 to the right and one of 50 + 5 down. Index 6
  // opens row 2, two steps down at column 0.
  ExpectRect(cells[4]->WorldRect(), 4 + 110, 1080 - 6 - 55 - 50, 100, 50, "fifth");
  ExpectRect(cells[6]->WorldRect(), 4, 1080 - 6 - 110 - 50, 100, 50, "seventh");
}

TEST_F(UiLayoutTest, FitterSizesATextToWhatItNeeds) {
  Text* t = CreateText(canvas->gameObject(), "Label", "Hello world", 30);
  auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Canvas::ForceUpdateCanvases();
  const Font& f = *t->font();
  float expected = 0;
  // Advance and LineHeight are given per unit of font size, hence the factor 30. The label fits on
  // one line, so its width is the plain sum of the advances.
  for (char ch : std::string("Hello world")) expected += f.Advance(char32_t(ch), FontStyle::Normal) * 30;
  EXPECT_NEAR(t->rectTransform()->rect().width, expected, 0.01f);
  EXPECT_NEAR(t->rectTransform()->rect().height, f.LineHeight(FontStyle::Normal) * 30, 0.01f);
}

TEST_F(UiLayoutTest, UnchangedLayoutsAreNotRecomputed) {
  RectTransform* list = Add("List", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  list->gameObject()->AddComponent<VerticalLayoutGroup>();
  Text* label = CreateText(list->gameObject(), "Label", "one", 20);
  RectTransform* other = CreateRect(canvas->gameObject(), "Other");
  // One frame and one draw list first, so that the initial layout and mesh building are already in
  // the snapshot below.
  Frames(1);
  (void)Canvas::FrameDrawList();
  auto before = Canvas::GetStats();
  Frames(5);
  (void)Canvas::FrameDrawList();
  auto idle = Canvas::GetStats();
  EXPECT_EQ(idle.layoutPasses, before.layoutPasses);
  EXPECT_EQ(idle.drawBuilds, before.drawBuilds);
  EXPECT_EQ(idle.meshBuilds, before.meshBuilds);

  label->SetText("two");  // a layout input
  Frames(1);
  EXPECT_EQ(Canvas::GetStats().layoutPasses, idle.layoutPasses + 1);

  label->SetColor({1, 0, 0, 1});  // looks only
  // Taken after the colour is set but before the draw list is asked for, since that request is
  // what triggers the rebuild being counted.
  auto colour = Canvas::GetStats();
  (void)Canvas::FrameDrawList();
  EXPECT_EQ(Canvas::GetStats().layoutPasses, colour.layoutPasses);
  EXPECT_EQ(Canvas::GetStats().drawBuilds, colour.drawBuilds + 1);

  // Structure changes are seen without anyone reporting them.
  auto structure = Canvas::GetStats();
  other->gameObject()->SetParent(list->gameObject(), false);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Canvas::GetStats().layoutPasses, structure.layoutPasses + 1);
  // Sibling order decides where a vertical group puts a child, so a reorder alone costs a layout
  // pass.
  other->gameObject()->SetSiblingIndex(0);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Canvas::GetStats().layoutPasses, structure.layoutPasses + 2);
}

// A move changes no layout input: it is drawn again without a layout pass, unless a layout
// group places the rect or a scroll view clamps it after layout.
TEST_F(UiLayoutTest, AMoveNeedsALayoutPassOnlyWhereLayoutPlacesTheRect) {
  RectTransform* free = Add("Free", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {40, 40});
  RectTransform* inner = Add("Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, free->gameObject());
  RectTransform* list = Add("List", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  list->gameObject()->AddComponent<VerticalLayoutGroup>();
  RectTransform* row = CreateRect(list->gameObject(), "Row");
  ScrollRect* scroll = CreateScrollView(canvas->gameObject(), "Scroll");
  scroll->rectTransform()->SetSizeDelta({300, 220});
  RectTransform* content = scroll->content();
  Frames(1);
  (void)Canvas::FrameDrawList();

  auto before = Canvas::GetStats();
  free->SetAnchoredPosition({130, 70});
  Frames(1);
  (void)Canvas::FrameDrawList();
  EXPECT_EQ(Canvas::GetStats().layoutPasses, before.layoutPasses);
  EXPECT_EQ(Canvas::GetStats().drawBuilds, before.drawBuilds + 1);
  ExpectRect(free->WorldRect(), 130, 70, 40, 40, "moved");
  ExpectRect(inner->WorldRect(), 135, 75, 30, 30, "its child");
  // The local position counts from the parent's pivot, the canvas centre at (960, 540), while the
  // anchored position counts from the anchor at the lower left. So 130 becomes -830 and 70 becomes
  // -470.
  EXPECT_EQ(free->gameObject()->transform().localPosition(), glm::vec3(130 - 960, 70 - 540, 0));

  const glm::vec2 placed = row->anchoredPosition();
  auto grouped = Canvas::GetStats();
  // The offset has to be nonzero: the pass is caused by the move, and the check after it shows
  // that the group overwrote the value.
  row->SetAnchoredPosition(placed + glm::vec2(25, -25));
  Frames(1);
  EXPECT_EQ(Canvas::GetStats().layoutPasses, grouped.layoutPasses + 1);
  EXPECT_EQ(row->anchoredPosition(), placed);  // the group put it back

  auto scrolled = Canvas::GetStats();
  content->SetAnchoredPosition({0, -500});  // out of the view
  Frames(1);
  EXPECT_EQ(Canvas::GetStats().layoutPasses, scrolled.layoutPasses + 1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);  // clamped back
}

// Idle frames do not walk the tree; every way of changing it behind the UI's back does.
TEST_F(UiLayoutTest, TreesAreWalkedOnlyAfterAChange) {
  RectTransform* box = Add("Box", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {40, 40});
  RectTransform* other = Add("Other", {0, 0}, {0, 0}, {0, 0}, {300, 50}, {40, 40});
  CreateImage(box->gameObject(), "Fill");
  // Starts without a RectTransform so that the "rect added" step below can give it one.
  GameObject* plain = GameObject::Create("Plain", canvas->gameObject());  // no rect of its own
  Image* mark = box->gameObject()->AddComponent<Image>();
  Frames(1);
  (void)Canvas::FrameDrawList();
  auto idle = Canvas::GetStats();
  Frames(5);
  (void)Canvas::FrameDrawList();
  EXPECT_EQ(Canvas::GetStats().treeWalks, idle.treeWalks);
  EXPECT_EQ(Canvas::GetStats().drawBuilds, idle.drawBuilds);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"scale", [&] { box->gameObject()->transform().SetLocalScale({2, 2, 1}); }},
      {"rotation", [&] { box->SetLocalRotationZ(30); }},
      {"position", [&] { box->gameObject()->transform().SetLocalPosition({-500, -400, 0}); }},
      {"activity", [&] { other->gameObject()->SetActive(false); }},
      {"order", [&] { other->gameObject()->SetAsFirstSibling(); }},
      {"new child", [&] { CreateRect(other->gameObject(), "Child"); }},
      {"rect added", [&] { plain->AddComponent<RectTransform>(); }},
      {"piece off", [&] { mark->SetEnabled(false); }},
      {"destroyed", [&] { Scene::Destroy(box->gameObject()->FindChild("Fill")); }},
  };
  // Steps are not undone, so they build on one another. Other stays inactive from "activity" on,
  // and the later reorder and new child under it must be noticed all the same.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    auto before = Canvas::GetStats();
    c.make();
    Frames(1);
    (void)Canvas::FrameDrawList();
    EXPECT_GT(Canvas::GetStats().treeWalks, before.treeWalks);
    EXPECT_GT(Canvas::GetStats().drawBuilds, before.drawBuilds);
  }
  // Local (-500, -400) from the canvas centre is 960 - 500 = 460 and 540 - 400 = 140 from the
  // lower left anchor. Scale and rotation leave the anchored position alone.
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(460, 140));  // the rect followed its transform
  // Rects mirroring their own transforms, and objects moving outside any canvas, count as nothing.
  GameObject* world = GameObject::Create("World");
  Frames(1);
  (void)Canvas::FrameDrawList();
  auto quiet = Canvas::GetStats();
  world->transform().SetLocalPosition({1, 2, 3});
  other->SetAnchoredPosition({320, 60});
  Frames(1);
  (void)Canvas::FrameDrawList();
  EXPECT_EQ(Canvas::GetStats().treeWalks, quiet.treeWalks);
  // The single build comes from moving Other; the object outside the canvas adds nothing.
  EXPECT_EQ(Canvas::GetStats().drawBuilds, quiet.drawBuilds + 1);
  // A change the UI is told of is laid out without a walk.
  other->SetSizeDelta({60, 60});
  Frames(1);
  (void)Canvas::FrameDrawList();
  EXPECT_EQ(Canvas::GetStats().treeWalks, quiet.treeWalks);
  EXPECT_EQ(Canvas::GetStats().layoutPasses, quiet.layoutPasses + 1);
  ExpectRect(other->WorldRect(), 320, 60, 60, 60, "resized");
}

// A layout group that arrives in a part of the tree laid out without one is laid out from the
// next frame, however it arrives: added, its branch shown, enabled, or moved in.
TEST_F(UiLayoutTest, AGroupArrivingInAPlainBranchIsLaidOut) {
  // Builds a 200 x 100 list with two rows preferring 30 and 40. It adds no group, so the caller
  // decides when one arrives.
  auto list = [&](GameObject* parent, const char* name) {
    RectTransform* l = CreateRect(parent, name);
    l->SetSizeDelta({200, 100});
    for (float pref : {30.0f, 40.0f}) {
      auto* row = CreateRect(l->gameObject(), "Row")->gameObject()->AddComponent<LayoutElement>();
      row->SetPreferredHeight(pref);
    }
    return l;
  };
  // Packs position and size of each child into one vector, so two lists can be compared as a
  // whole. The values are relative to the list, so it does not matter where the lists themselves
  // are.
  auto rows = [](RectTransform* l) {
    std::vector<glm::vec4> out;
    for (std::size_t i = 0; i < l->gameObject()->childCount(); ++i) {
      auto* r = l->gameObject()->child(i)->GetComponent<RectTransform>();
      out.emplace_back(r->anchoredPosition(), r->sizeDelta());
    }
    return out;
  };
  const char* ways[] = {"added", "shown", "enabled", "moved in"};
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(ways[way]);
    ResetStatics();
    // The canvas is made again after the reset because the lists of this round hang from it; the
    // one from SetUp must not be used past that point.
    canvas = CreateCanvas("Screen", nullptr, {1920, 1080}, 0);
    RectTransform* reference = list(canvas->gameObject(), "Reference");
    reference->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Outer and Mid are plain rects without a group, so a group under Mid is two levels below the
    // canvas with nothing above it that lays out children.
    GameObject* mid = CreateRect(CreateRect(canvas->gameObject(), "Outer")->gameObject(), "Mid")->gameObject();
    GameObject* elsewhere = CreateRect(canvas->gameObject(), "Elsewhere")->gameObject();
    RectTransform* late = list(way == 3 ? elsewhere : mid, "Late");
    VerticalLayoutGroup* group = nullptr;
    if (way == 1) mid->SetActive(false);
    if (way != 0) group = late->gameObject()->AddComponent<VerticalLayoutGroup>();
    if (way == 2) group->SetEnabled(false);
    // Hides the branch so that the group on Late does not place its rows before the move.
    // Otherwise the check below would already find them laid out.
    if (way == 3) elsewhere->SetActive(false);
    Frames(1);
    // Without this the final comparison could pass on rows that had matched from the start.
    ASSERT_NE(rows(late), rows(reference));  // not laid out by a group yet
    switch (way) {
      case 0: late->gameObject()->AddComponent<VerticalLayoutGroup>(); break;
      case 1: mid->SetActive(true); break;
      case 2: group->SetEnabled(true); break;
      default: late->gameObject()->SetParent(mid, false); break;
    }
    Frames(1);
    EXPECT_EQ(rows(late), rows(reference));
  }
}

TEST_F(UiLayoutTest, WritingTheTransformPositionMovesTheRect) {
  RectTransform* box = Add("Box", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 10});
  EXPECT_EQ(box->gameObject()->transform().localPosition(), glm::vec3(100 - 960, 50 - 540, 0));
  glm::vec3 p = box->gameObject()->transform().localPosition();
  // Writes the transform and not the rect. The next update carries the change over, so 100 + 7 and
  // 50 - 3 arrive in the anchored position.
  box->gameObject()->transform().SetLocalPosition(p + glm::vec3(7, -3, 0));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(107, 47));
}

TEST_F(UiLayoutTest, ScrollViewPositionsRunFromTopToBottom) {
  ScrollRect* scroll = CreateScrollView(canvas->gameObject(), "Scroll");
  scroll->rectTransform()->SetSizeDelta({300, 220});
  RectTransform* content = scroll->content();
  auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->SetChildForceExpandHeight(false);
  content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 20; ++i) {
    RectTransform* row = CreateRect(content->gameObject(), "Row" + std::to_string(i));
    row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(55);
  }
  Canvas::ForceUpdateCanvases();
  // 20 rows of 55 make 1100. The view shows 220 of that, which leaves a scroll range of 880 and a
  // bar handle of 220 / 1100 = 0.2.
  EXPECT_NEAR(content->rect().height, 1100, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  Scrollbar* bar = scroll->verticalScrollbar();
  EXPECT_NEAR(bar->size(), 220.0f / 1100, 1e-4f);
  EXPECT_NEAR(bar->value(), 1, 1e-4f);

  // Normalized positions run against the content's y: 1 is the top with y = 0, and 0 is the bottom
  // with y = 880. Halfway is 440.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 1100 - 220, 0.01f);
  EXPECT_NEAR(bar->value(), 0, 1e-4f);
  bar->SetValue(0.5f);  // the bar drives the view
  EXPECT_NEAR(content->anchoredPosition().y, (1100 - 220) * 0.5f, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

  // Removing rows clamps the content back into the view after the next layout.
  for (int i = 4; i < 20; ++i) content->gameObject()->child(i)->SetActive(false);
  Canvas::ForceUpdateCanvases();
  // The four rows left are exactly 220 high, as much as the view, so the range shrinks to nothing
  // and y drops from 440 to 0. With no range the position still reads 1, the top.
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

// The canvas follows its scaler as it comes and goes: switched off and on, destroyed, and a
// new one added, each read from the next frame.
TEST_F(UiLayoutTest, TheCanvasFollowsItsScalerAsItComesAndGoes) {
  // Half of the reference size in both directions, so the scaler gives 0.5, which cannot be
  // mistaken for the canvas's own factor of 1 or 3.
  Screen::SetSize(960, 540);
  GameObject* o = canvas->gameObject();
  struct Step {
    const char* what;
    std::function<void()> change;
    float factor;
  };
  const Step steps[] = {
      {"scaler", [] {}, 0.5f},
      {"scaler off", [&] { o->GetComponent<CanvasScaler>()->SetEnabled(false); }, 1.0f},
      {"scaler on", [&] { o->GetComponent<CanvasScaler>()->SetEnabled(true); }, 0.5f},
      {"own factor, scaler on", [&] { canvas->SetScaleFactor(3); }, 0.5f},
      {"scaler gone", [&] { Scene::Destroy(o->GetComponent<CanvasScaler>()); }, 3.0f},
      {"new scaler",
       [&] {
         auto* s = o->AddComponent<CanvasScaler>();
         s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
         s->referenceResolution = {480, 270};
         // The two settings above are plain fields that report nothing when written, so the change
         // is announced after both are set.
         s->Changed();
       },
       2.0f},
  };
  // Order matters here: the factor of 3 set while the scaler is on stays hidden behind 0.5, and
  // shows once the scaler is destroyed.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Frames(2);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), step.factor);
  }
}

// The scaler's factor follows every change of its settings and of the screen, asked again
// and again as the canvases do every frame.
TEST(CanvasScalerTest, TheFactorFollowsEachSettingAndTheScreen) {
  // Stands alone without a canvas or game object; the screen size is passed in as an argument.
  CanvasScaler s;
  using Mode = CanvasScalerData::ScaleMode;
  using Match = CanvasScalerData::ScreenMatchMode;
  struct Step {
    const char* what;
    std::function<void()> change;
    glm::vec2 screen;
    float factor;
  };
  // Settings carry over from step to step. With a reference of 480 x 540 the screen of 960 x 540
  // has ratios 2 and 1: following the width gives 2, the height 1, Expand takes the smaller and
  // Shrink the larger. The last step, still on Shrink, has ratios 4 and 1 and so gives 4.
  const Step steps[] = {
      {"reference size", [] {}, {1920, 1080}, 1.0f},
      {"half the screen", [] {}, {960, 540}, 0.5f},
      {"smaller reference", [&] { s.referenceResolution = {480, 540}; }, {960, 540}, 2.0f},
      {"follow the height", [&] { s.matchWidthOrHeight = 1; }, {960, 540}, 1.0f},
      {"expand", [&] { s.screenMatchMode = Match::Expand; }, {960, 540}, 1.0f},
      {"shrink", [&] { s.screenMatchMode = Match::Shrink; }, {960, 540}, 2.0f},
      {"constant", [&] { s.uiScaleMode = Mode::ConstantPixelSize; }, {960, 540}, 1.0f},
      {"constant factor", [&] { s.scaleFactor = 3; }, {960, 540}, 3.0f},
      {"back to scaling", [&] { s.uiScaleMode = Mode::ScaleWithScreenSize; }, {1920, 540}, 4.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The second ask has nothing new to see and must repeat the answer. Here the fields are
    // changed without calling Changed(), so the computation itself has to notice new values.
    for (int ask = 0; ask < 2; ++ask) EXPECT_FLOAT_EQ(s.ComputeScaleFactor(step.screen), step.factor);
  }
}
