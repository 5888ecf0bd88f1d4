/*
 * Turns the rect trees under root canvases into one draw list for the frame and answers pointer
 * hits from what was drawn. UpdateLayouts settles which canvases are roots, walks their trees for
 * changes and runs layout; UpdateAll then rebuilds the layers of canvases whose drawing is dirty,
 * and Combine sorts and merges those layers. The order matters: a layout pass marks drawing dirty,
 * and geometry is built from the rects it leaves behind. The shared state sits in g_ui, while each
 * canvas holds its own layout and draw flags, so a change climbs to the topmost canvas and waits
 * there for the next update. Raycast runs the same update first, then reads the hit records stored
 * beside the geometry.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasInternals.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

// ---- shared state ----------------------------------------------------------------------

struct CanvasLayerSet {
  // Recorded while a graphic is drawn, so a hit test needs no tree walk. The clip is in screen
  // space; rect is in the graphic's own space and is reached through screenToLocal. The graphic is
  // a handle because it may be destroyed between the build and the test.
  struct Hit {
    Handle<Graphic> graphic;
    Affine2D screenToLocal;
    Rect rect;
    ClipRect clip;
  };
  // One separately sortable slice of a canvas. sortingOrder competes with the layers of other
  // canvases; sequence settles ties between layers of the same root.
  struct Layer {
    int sortingOrder = 0;
    int sequence = 0;
    DrawList2D list;
    std::vector<Hit> hits;
  };
  std::vector<Layer> layers;
  std::size_t used = 0;  // layers in use; the rest keep their buffers for the next build
  // Clears the buffers but not sortingOrder or sequence, so the caller must set both on a reused
  // layer. A later Add may grow the vector and invalidate the returned reference; keep an index
  // across calls instead.
  Layer& Add() {
    if (used == layers.size()) layers.emplace_back();
    Layer& l = layers[used++];
    l.list.Clear();
    l.hits.clear();
    return l;
  }
};

namespace {

struct UiState {
  std::vector<Handle<Canvas>> canvases;  // live canvases, root or nested
  DrawList2D combined;
  std::uint64_t version = 0;
  // Asks for a new merge even when no canvas needs rebuilding: a disabled canvas, for example, has
  // only to drop out of the merged list.
  bool combinedDirty = true;
  Canvas::Stats stats;
  std::uint64_t groupEpoch = 1;
  // Depth of nested SuppressDirty guards; layout marks are dropped while it is above zero.
  int suppressDirty = 0;
  // The atlas counters as UpdateAll last recorded them. A difference means that lists built
  // earlier may hold stale texture coordinates.
  std::uint64_t atlasGeneration = 0, atlasSizeGeneration = 0;
  // Layers of every root canvas in drawing order (bottom first), for hit tests.
  struct LayerRef {
    Handle<Canvas> canvas;
    int index;
  };
  std::vector<LayerRef> order;
  // The root canvases as last worked out, and the counts they were worked out at: which
  // canvas is a root changes only with a canvas's enable or disable (a watched change) or a
  // move to another parent.
  std::vector<Handle<Canvas>> roots;
  // All ones stands for "not worked out yet", so the first update computes the roots.
  std::uint64_t rootsWatched = ~std::uint64_t{0}, rootsParents = ~std::uint64_t{0};
};
StaticState<UiState> g_ui(50);

// Kept outside UiState, which can be reset: a count that started over could equal one a canvas
// remembers, and a real change would go unnoticed.
std::uint64_t g_structureChanges = 0;  // only ever compared for equality: never reset

// The window size belongs to the display, not to a session: it survives ResetStatics.
int g_screenWidth = 1280, g_screenHeight = 720;

// Accepts null, so role pointers can be passed in without a check of their own.
bool Live(const Component* c) { return c && c->isActiveAndEnabled(); }

// The flag lasts as long as the process, so many canvases still add a single hook. The hook does
// layout only; draw lists wait until they or a hit test are asked for.
void EnsureRenderHook() {
  static bool added = false;
  if (added) return;
  added = true;
  FrameLoop::AddHook(LoopPhase::Render, [] { CanvasInternals::UpdateLayouts(false); });
}

// Every enable, disable and property change of a UI piece asks this, so it must be cheap:
// only an object that carries a live canvas can answer, and those are few and all listed,
// so each ancestor is compared against the list instead of casting all its components.
Canvas* TopCanvasOf(const GameObject* o) {
  // The object itself counts as an ancestor here, so code asking whether a canvas is a root must
  // start from its parent, or the canvas would find itself.
  const auto& live = g_ui->canvases;
  if (live.empty()) return nullptr;
  Canvas* top = nullptr;
  for (; o; o = o->parent())
    for (const Handle<Canvas>& h : live)
      if (Canvas* c = h.get(); c && c->gameObject() == o && Live(c)) {
        // Overwrites a match found lower down and keeps climbing, so the outermost live canvas
        // wins. The break leaves only the scan of the list for this ancestor.
        top = c;
        break;
      }
  return top;
}

// Areas that don't overlap give zero size, not a negative one: x from 0 to 100 against 150 to 200
// gives x 150 and width max(0, 100 - 150) = 0.
ClipRect Intersect(const ClipRect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.xMax()), y1 = std::min(a.y + a.height, b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// All four edges count as inside.
bool ClipContains(const ClipRect& c, glm::vec2 p) {
  return p.x >= c.x && p.y >= c.y && p.x <= c.x + c.width && p.y <= c.y + c.height;
}

}  // namespace

// ---- dirty marking -----------------------------------------------------------------------

namespace detail {
// Marks the topmost canvas because layout runs per root, not per object. Drawing is marked too,
// since new rects mean new geometry. While a SuppressDirty guard is alive the call does nothing,
// so rects written by a layout pass don't request another.
void MarkLayoutDirty(const GameObject* object) {
  if (g_ui->suppressDirty > 0 || !object) return;
  if (Canvas* c = TopCanvasOf(object)) {
    c->layoutDirty_ = true;
    c->drawDirty_ = true;
  }
}
// Not subject to suppression: a drawing mark made during layout still counts.
void MarkDrawDirty(const GameObject* object) {
  if (!object) return;
  if (Canvas* c = TopCanvasOf(object)) c->drawDirty_ = true;
}
}  // namespace detail

bool CanvasInternals::DirtySuppressed() { return g_ui->suppressDirty > 0; }
// A counter rather than a flag, so an inner guard that ends does not lift the suppression of an
// outer one.
CanvasInternals::SuppressDirty::SuppressDirty() { ++g_ui->suppressDirty; }
CanvasInternals::SuppressDirty::~SuppressDirty() { --g_ui->suppressDirty; }
Canvas::Stats& CanvasInternals::MutableStats() { return g_ui->stats; }
void CanvasInternals::NoteStructureChange() { ++g_structureChanges; }
std::uint64_t CanvasInternals::StructureChanges() { return g_structureChanges; }

namespace {
// Which of the roles a component's class plays. Roles are refreshed on every enable and
// disable of a UI piece, and most classes play one or two of the nine: each class is cast
// once to all of them, and from then on only to the roles it has.
enum RoleBit : unsigned {
  kLayoutElementRole = 1u << 0, kGroupRole = 1u << 1, kFitterRole = 1u << 2, kGraphicRole = 1u << 3,
  kCanvasGroupRole = 1u << 4, kMaskRole = 1u << 5, kRaycasterRole = 1u << 6, kScrollRectRole = 1u << 7,
  // kRolesKnown is not a role. It keeps the stored entry nonzero for a class that was examined and
  // plays none.
  kElementRole = 1u << 8, kRolesKnown = 1u << 9
};

// typeid on the dereferenced pointer gives the object's dynamic class, so one entry serves all
// instances of that class. c must not be null.
unsigned RolesOfClass(Component* c) {
  // Facts about classes, not about a session: kept for the whole process.
  static std::unordered_map<std::type_index, unsigned> known;
  auto [it, added] = known.try_emplace(std::type_index(typeid(*c)), 0u);
  if (!added) return it->second;
  unsigned bits = kRolesKnown;
  if (dynamic_cast<ILayoutElement*>(c)) bits |= kLayoutElementRole;
  if (dynamic_cast<LayoutGroup*>(c)) bits |= kGroupRole;
  if (dynamic_cast<ContentSizeFitter*>(c)) bits |= kFitterRole;
  if (dynamic_cast<Graphic*>(c)) bits |= kGraphicRole;
  if (dynamic_cast<CanvasGroup*>(c)) bits |= kCanvasGroupRole;
  if (dynamic_cast<RectMask2D*>(c)) bits |= kMaskRole;
  if (dynamic_cast<GraphicRaycaster*>(c)) bits |= kRaycasterRole;
  if (dynamic_cast<ScrollRect*>(c)) bits |= kScrollRectRole;
  if (dynamic_cast<LayoutElement*>(c)) bits |= kElementRole;
  it->second = bits;
  return bits;
}
}  // namespace

// Rebuilds the role table from scratch, so a role whose component is gone falls back to null.
// Layout elements are all collected; for the other roles the first component in order wins. The
// cast is repeated per object because the cached bits say only that it succeeds, not which address
// it yields.
void CanvasInternals::RefreshRoles(RectTransform* rt) {
  RectTransform::Roles r;
  for (auto& owned : rt->gameObject()->components()) {
    Component* c = owned.get();
    const unsigned bits = RolesOfClass(c);
    if (bits & kLayoutElementRole) r.layoutElements.emplace_back(dynamic_cast<ILayoutElement*>(c), c);
    if ((bits & kGroupRole) && !r.group) r.group = dynamic_cast<LayoutGroup*>(c);
    if ((bits & kFitterRole) && !r.fitter) r.fitter = dynamic_cast<ContentSizeFitter*>(c);
    if ((bits & kGraphicRole) && !r.graphic) r.graphic = dynamic_cast<Graphic*>(c);
    if ((bits & kCanvasGroupRole) && !r.canvasGroup) r.canvasGroup = dynamic_cast<CanvasGroup*>(c);
    if ((bits & kMaskRole) && !r.mask) r.mask = dynamic_cast<RectMask2D*>(c);
    if ((bits & kRaycasterRole) && !r.raycaster) r.raycaster = dynamic_cast<GraphicRaycaster*>(c);
    if ((bits & kScrollRectRole) && !r.scrollRect) r.scrollRect = dynamic_cast<ScrollRect*>(c);
    if ((bits & kElementRole) && !r.layoutElement) r.layoutElement = dynamic_cast<LayoutElement*>(c);
  }
  rt->roles_ = std::move(r);
}

// ---- Screen ----------------------------------------------------------------------------

int Screen::width() { return g_screenWidth; }
int Screen::height() { return g_screenHeight; }

// Sizes are held at 1 or more, which keeps the ratios and logarithms in CanvasScaler::Compute
// finite. Canvases are marked at once, as their rects and their flip to screen coordinates both
// depend on the size.
void Screen::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == g_screenWidth && height == g_screenHeight) return;
  g_screenWidth = width;
  g_screenHeight = height;
  for (auto& h : g_ui->canvases)
    if (Canvas* c = h.get()) {
      c->RefreshScale();
      c->layoutDirty_ = c->drawDirty_ = true;
    }
}

// ---- Canvas ------------------------------------------------------------------------------

Canvas::Canvas() : layers_(std::make_unique<CanvasLayerSet>()) {}
Canvas::~Canvas() = default;

// The rect keeps a plain pointer back to its canvas, which OnDestroy has to clear.
void Canvas::Awake() {
  UIBehaviour::Awake();
  rectTransform()->canvas_ = this;
  EnsureRenderHook();
}

void Canvas::OnEnable() {
  auto& list = g_ui->canvases;
  // A second enable must not list the canvas twice.
  if (std::find(list.begin(), list.end(), Handle<Canvas>(this)) == list.end()) list.emplace_back(this);
  Canvas* top = TopCanvasOf(gameObject()->parent());
  rootCached_ = top == nullptr;
  RefreshScale();
  layoutDirty_ = drawDirty_ = true;
  g_ui->combinedDirty = true;
  Transform::NoteWatchedChange();  // the rects below may now have a different root
  UIBehaviour::OnEnable();
}

// Also sweeps out handles that have died. Nested canvases that become roots through this are found
// at the next UpdateLayouts, because the watched count has moved.
void Canvas::OnDisable() {
  std::erase_if(g_ui->canvases, [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
  g_ui->combinedDirty = true;
  Transform::NoteWatchedChange();
  UIBehaviour::OnDisable();
}

void Canvas::OnDestroy() {
  // The rect may already be gone, or may point at another canvas by now; only a pointer to this
  // one is cleared.
  if (rectTransform() && rectTransform()->canvas_ == this) rectTransform()->canvas_ = nullptr;
  g_ui->combinedDirty = true;
  UIBehaviour::OnDestroy();
}

// Whether a subtree gets a layer of its own is decided in DrawNode, so the drawing has to be
// rebuilt and not merely sorted again.
void Canvas::SetOverrideSorting(bool on) {
  if (CanvasData::overrideSorting == on) return;
  CanvasData::overrideSorting = on;
  SetDrawDirty();
  g_ui->combinedDirty = true;
}

// The order is copied into the layer during the build. Without the draw mark, Combine would sort
// by the old copy.
void Canvas::SetSortingOrder(int order) {
  if (CanvasData::sortingOrder == order) return;
  CanvasData::sortingOrder = order;
  SetDrawDirty();
  g_ui->combinedDirty = true;
}

void Canvas::RefreshScale() {
  float k = CanvasData::scaleFactor;
  // Looks the scaler up again after a structure change, or when the one found before has been
  // destroyed. A canvas that had none does not search again until the structure changes.
  if (scalerStructure_ != g_structureChanges || (scalerFound_ && !scaler_)) {
    CanvasScaler* found = gameObject()->GetComponent<CanvasScaler>();
    scaler_ = found;
    scalerFound_ = found != nullptr;
    scalerStructure_ = g_structureChanges;
  }
  // A scaler that is disabled counts as absent, and the canvas's own factor applies.
  if (auto* s = static_cast<CanvasScaler*>(scaler_.get()); Live(s)) k = s->ComputeScaleFactor(Screen::size());
  // Zero, negative and NaN factors all fail this test and become 1, so canvasSize can divide by
  // the result.
  cachedScale_ = k > 0 ? k : 1;
}

// The test against this ends the recursion when rootCached_ is out of date and the topmost canvas
// is this one.
float Canvas::scaleFactor() const {
  if (!rootCached_)
    if (Canvas* top = TopCanvasOf(gameObject()); top && top != this) return top->scaleFactor();
  return cachedScale_;
}

// Has no visible effect while a live CanvasScaler sits on the object, since RefreshScale lets the
// scaler win.
void Canvas::SetScaleFactor(float factor) {
  CanvasData::scaleFactor = factor;
  RefreshScale();
  SetLayoutDirty();
}

bool Canvas::isRootCanvas() const { return rootCached_; }

// For example, a 1920 x 1080 screen at a factor of 1.5 measures 1280 x 720 units.
glm::vec2 Canvas::canvasSize() const { return Screen::size() / cachedScale_; }

// Copies the settings alone; the cached scale, the flags and the drawn layers remain the new
// canvas's own.
Component* Canvas::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Canvas>();
  static_cast<CanvasData&>(*c) = static_cast<const CanvasData&>(*this);
  return c;
}

void Canvas::ForceUpdateCanvases() { CanvasInternals::UpdateLayouts(false); }

const DrawList2D& Canvas::FrameDrawList() {
  CanvasInternals::UpdateAll();
  return g_ui->combined;
}

std::uint64_t Canvas::DrawListVersion() { return g_ui->version; }

Canvas::Stats Canvas::GetStats() { return g_ui->stats; }

// ---- update: structure, layout ---------------------------------------------------------

namespace {

// What a walk found, gathered over the whole tree: layout asks for a new pass, draw for new
// geometry only.
struct SyncFlags {
  bool layout = false;
  bool draw = false;
};

void SyncNode(RectTransform* rt, Canvas* root, bool isRoot, SyncFlags& f);

}  // namespace

// The tree walks around a layout pass: Node goes before it, AfterLayout and Mirror after it. They
// skip inactive children, so an inactive branch is left as it was until it is active again.
struct SyncAccess {
  // Compares a rect with what it remembered from the last walk, stores the new state and reports
  // the difference in f.
  static void Node(RectTransform* rt, Canvas* root, bool isRoot, SyncFlags& f) {
    if (rt->rootCanvas_.get() != root) rt->rootCanvas_ = root;
    if (rt->rolesDirty_) {
      rt->RefreshRoles();
      f.layout = true;
    }
    GameObject* go = rt->gameObject();
    std::size_t n = go->childCount();
    bool same = !rt->childrenDirty_ && n == rt->childObjects_.size();
    // Comparing the objects one by one catches a reorder that leaves the count alone, such as A, B
    // becoming B, A.
    for (std::size_t i = 0; same && i < n; ++i) same = go->child(i) == rt->childObjects_[i];
    if (!same) {
      rt->childObjects_.resize(n);
      rt->children_.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        rt->childObjects_[i] = go->child(i);
        // Null for a child without a RectTransform. The entry stays so that both lists share their
        // indices, which is why the walks test for null.
        rt->children_[i] = go->child(i)->GetComponent<RectTransform>();
      }
      rt->childrenDirty_ = false;
      f.layout = true;
    }
    // A root is placed by the screen, so its own transform is not followed.
    if (!isRoot) {
      const Transform& t = go->transform();
      if (t.localScale() != rt->lastScale_ || t.localRotation() != rt->lastRotation_) {
        rt->lastScale_ = t.localScale();
        rt->lastRotation_ = t.localRotation();
        // Scale and rotation enter the drawing matrix but not the layout, so new geometry is
        // enough.
        f.draw = true;
      }
      const glm::vec3& p = t.localPosition();
      if (p.x != rt->lastMirror_.x || p.y != rt->lastMirror_.y) {
        // Someone moved the Transform: the rect follows.
        rt->RectTransformData::anchoredPosition += glm::vec2(p.x - rt->lastMirror_.x, p.y - rt->lastMirror_.y);
        // Only the difference was added above: a Transform moved from x 10 to 25 adds 15 to
        // anchoredPosition. Remembering the new position keeps the next walk from adding it again.
        rt->lastMirror_ = p;
        f.draw = true;
      }
    }
    bool below = rt->roles_.group || rt->roles_.fitter;  // this branch drives a layout
    for (RectTransform* c : rt->children_)
      if (c && c->gameObject()->activeInHierarchy()) {
        // The child goes first because its layoutBelow_ is read right after.
        Node(c, root, false, f);
        below = below || c->layoutBelow_;
      }
    rt->layoutBelow_ = below;
  }
  // Writes the computed rects out to the Transforms from the top down; each rect needs its
  // parent's finished one.
  static void Mirror(RectTransform* rt, const Rect& parent, bool isRoot) {
    Rect r;
    if (isRoot) {
      r = rt->rect();
    } else {
      rt->MirrorToTransform(parent);
      // rect() again, from the parent's rect at hand instead of up the whole chain.
      glm::vec2 size = rt->Size(parent);
      // The pivot is the origin of a rect's own space: size 200 x 100 with pivot 0.5, 0.5 starts
      // at -100, -50.
      r = {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
    }
    for (RectTransform* c : rt->children_)
      if (c && c->gameObject()->activeInHierarchy()) Mirror(c, r, false);
  }
  static void AfterLayout(RectTransform* rt) {
    if (Live(rt->roles_.scrollRect)) rt->roles_.scrollRect->AfterLayout();
    for (RectTransform* c : rt->children_)
      if (c && c->gameObject()->activeInHierarchy()) AfterLayout(c);
  }
};

namespace {
void SyncNode(RectTransform* rt, Canvas* root, bool isRoot, SyncFlags& f) { SyncAccess::Node(rt, root, isRoot, f); }

// Works from the hierarchy as it stands, not from the cached flag. Where the two disagree the
// merged list is out of date, so it is marked.
std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> roots;
  for (auto& h : g_ui->canvases) {
    Canvas* c = h.get();
    if (!Live(c)) continue;
    bool root = TopCanvasOf(c->gameObject()->parent()) == nullptr;
    if (root != c->isRootCanvas()) g_ui->combinedDirty = true;
    roots.push_back(c);
  }
  // Root-ness after the walk above, so that it is consistent within one update.
  std::vector<Canvas*> out;
  for (Canvas* c : roots)
    if (TopCanvasOf(c->gameObject()->parent()) == nullptr) out.push_back(c);
  return out;
}
}  // namespace

struct CanvasAccess {
  // A canvas that changes between root and nested needs its scale, layout and drawing worked out
  // afresh; one that stays as it was costs nothing.
  static void SetRoot(Canvas* c, bool root) {
    if (c->rootCached_ != root) {
      c->rootCached_ = root;
      c->RefreshScale();
      c->layoutDirty_ = c->drawDirty_ = true;
    }
  }
  // Brings one root up to date in a fixed order: scale, then the walk, then layout. With force,
  // the walk and the pass run even when nothing is marked.
  static void SyncAndLayout(Canvas* c, bool force) {
    RectTransform* rt = c->rectTransform();
    if (!rt) return;
    float before = c->cachedScale_;
    // Comes first because the canvas size in units, which the layout works from, is the screen
    // divided by this scale.
    c->RefreshScale();
    if (before != c->cachedScale_) c->layoutDirty_ = c->drawDirty_ = true;
    // The walk below finds what changed behind the UI's back: the children, roles and
    // transforms of its rects. All of those count as watched or structure changes, so with
    // none since the last walk there is nothing to find, even when a text or size marked
    // the layout (on every new date, for one).
    const std::uint64_t changes = Transform::WatchedChanges(), structure = g_structureChanges;
    if (force || c->syncedChanges_ != changes || c->syncedStructure_ != structure) {
      SyncFlags f;
      SyncNode(rt, c, true, f);
      ++g_ui->stats.treeWalks;
      // These counts were read before the walk, so a change made during it differs from them and
      // is picked up by the next update.
      c->syncedChanges_ = changes;
      c->syncedStructure_ = structure;
      if (f.layout) c->layoutDirty_ = true;
      if (f.draw) c->drawDirty_ = true;
    }
    if (!c->layoutDirty_ && !force) return;
    {
      CanvasInternals::SuppressDirty quiet;
      detail::RunLayoutPass(rt);
      // Scroll rects run before Mirror, so positions they adjust reach the Transforms in this same
      // update.
      SyncAccess::AfterLayout(rt);
      SyncAccess::Mirror(rt, Rect{}, true);
    }
    ++g_ui->stats.layoutPasses;
    c->layoutDirty_ = false;
    // Set after the pass because new rects make the old geometry stale, whatever the walk
    // reported.
    c->drawDirty_ = true;
  }
  static bool& DrawDirty(Canvas* c) { return c->drawDirty_; }
  static CanvasLayerSet& Layers(Canvas* c) { return *c->layers_; }
  static float Scale(Canvas* c) { return c->cachedScale_; }
};

// Recomputes the root list only when one of the two counts has moved. The cached flags are
// corrected before RootCanvases runs, since it compares against them. The list holds handles, as a
// canvas may be destroyed before the next update.
void CanvasInternals::UpdateLayouts(bool force) {
  auto& ui = *g_ui;
  const std::uint64_t watched = Transform::WatchedChanges(), parents = GameObject::ParentChanges();
  if (watched != ui.rootsWatched || parents != ui.rootsParents) {
    auto& all = ui.canvases;
    for (auto& h : all)
      if (Canvas* c = h.get()) CanvasAccess::SetRoot(c, TopCanvasOf(c->gameObject()->parent()) == nullptr);
    std::erase_if(all, [](const Handle<Canvas>& h) { return !h; });
    ui.roots.clear();
    for (Canvas* c : RootCanvases()) ui.roots.emplace_back(c);
    ui.rootsWatched = watched;
    ui.rootsParents = parents;
  }
  for (const Handle<Canvas>& h : ui.roots)
    if (Canvas* c = h.get()) CanvasAccess::SyncAndLayout(c, force);
}

// The ordinary update goes first so that roots and scales are current; then the one canvas is
// forced, which lays it out even if it looks unchanged.
void CanvasInternals::UpdateLayoutOf(RectTransform* rt) {
  if (!rt) return;
  UpdateLayouts(false);
  if (Canvas* c = TopCanvasOf(rt->gameObject())) {
    CanvasAccess::SyncAndLayout(c, true);
  } else {
    // Not under a canvas: lay out the loose tree from its top.
    RectTransform* top = rt;
    while (RectTransform* p = top->parentRect()) top = p;
    // The walk is needed for the role and child lists it refreshes. Its flags go unread, as the
    // pass below runs in any case.
    SyncFlags f;
    SyncNode(top, nullptr, false, f);
    CanvasInternals::SuppressDirty quiet;
    detail::RunLayoutPass(top);
    SyncAccess::AfterLayout(top);
    ++g_ui->stats.layoutPasses;
  }
}

// ---- update: drawing ---------------------------------------------------------------------

namespace {

// Passed by value down the tree, so a change of alpha, clip or layer ends with the subtree that
// made it. The layer set and the sequence counter are pointers and so are shared by the whole
// build.
struct DrawContext {
  CanvasLayerSet* set;
  int layer;
  ClipRect clip;
  float alpha;
  bool blocks;
  bool raycast;
  float pixelScale;
  int* sequence;
};

// A named object lets the choice in EmitMesh yield a reference, with no shared pointer copied per
// quad.
const std::shared_ptr<Texture> kNoTexture;

// Appends a mesh's quads in screen space, with colour and alpha baked into the vertices. That is
// why a change of either needs a rebuild.
void EmitMesh(const UiMesh& mesh, const Graphic& g, const Affine2D& m, float alpha, float pixelScale,
              const ClipRect& clip, DrawList2D& out) {
  GlyphAtlas& atlas = GlyphAtlas::Get();
  const std::shared_ptr<Texture>& tex = mesh.texture ? mesh.texture : atlas.texture();
  // Atlas coordinates arrive in texels and are divided by the present size: 128 in an atlas 512
  // wide becomes 0.25. Growth of the atlas therefore makes finished lists wrong, and UpdateAll
  // watches for it.
  glm::vec2 uvScale = mesh.atlasUv ? glm::vec2(1.0f / float(atlas.width()), 1.0f / float(atlas.height())) : glm::vec2(1);
  // Snapping applies only to unrotated meshes drawn at exactly the canvas's scale. The d term is
  // negated because screen y runs downwards.
  bool snap = m.IsAxisAligned() && std::fabs(m.a - pixelScale) < 1e-4f && std::fabs(-m.d - pixelScale) < 1e-4f;
  Color base = g.color() * g.tint();
  Color baseWithAlpha{base.r, base.g, base.b, base.a * alpha};
  std::uint32_t baseRgba = ToRgba(baseWithAlpha);
  const auto& material = g.material();
  const DrawEffect2D effect = material && material->shader()->kind() == ShaderKind::UIHalftone
                                  ? DrawEffect2D::Halftone
                                  : DrawEffect2D::None;
  for (const UiQuad& q : mesh.quads) {
    std::uint32_t rgba;
    if (q.useGraphicColor) {
      if (baseWithAlpha.a <= 0.0f) continue;
      rgba = baseRgba;
    } else {
      // A quad with its own colour takes the tint but not the graphic's colour; its alpha is still
      // scaled by both and by the groups.
      Color c(glm::vec3(q.color) * glm::vec3(g.tint()), q.color.a * base.a * alpha);
      if (c.a <= 0.0f) continue;
      rgba = ToRgba(c);
    }
    glm::vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = m.Apply(q.pos[i]);
    if (snap && q.snap) {
      // The first corner's rounding moves all four corners, so the quad keeps its size: edges at
      // 10.3 and 20.3 become 10 and 20.
      glm::vec2 d = glm::round(p[0]) - p[0];
      for (auto& v : p) v += d;
    }
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, q.uv[i].x * uvScale.x, q.uv[i].y * uvScale.y, rgba};
    // A fill samples white, so the renderer may as well not sample (a software one saves
    // most of the cost of a backdrop's pixels); a printed fill keeps its texture.
    bool plain = q.solid && !mesh.texture && effect == DrawEffect2D::None;
    out.AddQuad(v[0], v[1], v[2], v[3], plain ? kNoTexture : tex, clip, effect);
  }
}

// Draws a rect and then its children, with m mapping its own space to the screen. Group and canvas
// settings are applied before the graphic, the mask after it.
void DrawNode(RectTransform* rt, const Affine2D& m, const Rect& rect, DrawContext ctx, bool isRoot) {
  const auto& roles = CanvasInternals::Roles(rt);
  if (Live(roles.canvasGroup)) {
    auto* g = roles.canvasGroup;
    // With a parent alpha of 0.5 and an own alpha of 0.5 the result is 0.25; a group that ignores
    // its parents yields 0.5.
    ctx.alpha = g->ignoreParentGroups() ? g->alpha() : ctx.alpha * g->alpha();
    ctx.blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : ctx.blocks && g->blocksRaycasts();
  }
  if (!isRoot) {
    if (auto* own = CanvasInternals::OwnCanvas(rt); Live(own)) {
      // Replaces the inherited value: a nested canvas without a live raycaster takes no hits, even
      // if the canvas above it does.
      ctx.raycast = Live(roles.raycaster);
      if (own->overrideSorting()) {
        // The subtree moves to a layer of its own but keeps the clip, alpha and blocking it
        // inherited.
        auto& layer = ctx.set->Add();
        layer.sortingOrder = own->sortingOrder();
        layer.sequence = ++*ctx.sequence;
        // An index, not the reference, goes down the tree, since a deeper Add may move the layers.
        ctx.layer = static_cast<int>(ctx.set->used) - 1;
      }
    }
  }
  if (Live(roles.graphic)) {
    Graphic* g = roles.graphic;
    Rect screen = m.Bounds(rect);
    // A graphic wholly outside the clip adds neither geometry nor a hit record; touching the edge
    // counts as visible.
    bool visible = screen.xMax() >= ctx.clip.x && screen.yMax() >= ctx.clip.y &&
                   screen.xMin() <= ctx.clip.x + ctx.clip.width && screen.yMin() <= ctx.clip.y + ctx.clip.height;
    if (visible) {
      auto& layer = ctx.set->layers[ctx.layer];
      if (ctx.alpha > 0) {
        const UiMesh& mesh = g->Mesh(rect, ctx.pixelScale);
        EmitMesh(mesh, *g, m, ctx.alpha, ctx.pixelScale, ctx.clip, layer.list);
      }
      // Outside the alpha test above, so a fully transparent graphic can still be hit.
      if (g->raycastTarget() && ctx.blocks && ctx.raycast)
        layer.hits.push_back({Handle<Graphic>(g), m.Inverse(), rect, ctx.clip});
    }
  }
  // Applied after the rect's own graphic, so a mask clips its children but not itself.
  // Intersecting means nested masks can only shrink the area.
  if (Live(roles.mask)) ctx.clip = Intersect(ctx.clip, m.Bounds(rect));
  for (RectTransform* c : CanvasInternals::Children(rt)) {
    if (!c || !c->gameObject()->activeInHierarchy()) continue;
    glm::vec2 size = CanvasInternals::Size(c, rect);
    Rect cr{-c->pivot().x * size.x, -c->pivot().y * size.y, size.x, size.y};
    // Same as RectTransform::LocalMatrix, from the rect already at hand.
    const Transform& t = c->gameObject()->transform();
    glm::mat3 r = glm::mat3_cast(t.localRotation());
    glm::vec3 s = t.localScale();
    // The anchor point is taken between the two anchors at the pivot: anchors 0 and 1 with pivot
    // 0.5 give 0.5, the middle of the parent.
    glm::vec2 anchor = c->anchorMin() + (c->anchorMax() - c->anchorMin()) * c->pivot();
    glm::vec2 p = rect.min() + rect.size() * anchor + c->anchoredPosition();
    // Each rotation column is scaled by its own axis, so scale acts before rotation; the z parts
    // are dropped.
    Affine2D local{r[0][0] * s.x, r[0][1] * s.x, r[1][0] * s.y, r[1][1] * s.y, p.x, p.y};
    DrawNode(c, m * local, cr, ctx, false);
  }
}

// Redraws a root canvas from nothing, nested canvases included. Layout must be current, as the
// rects are used as they stand.
void BuildCanvas(Canvas* c) {
  auto& set = CanvasAccess::Layers(c);
  set.used = 0;
  // Layer 0 belongs to the root itself, with sequence 0; overriding nested canvases count up from
  // 1.
  set.Add().sortingOrder = c->sortingOrder();
  set.layers[0].sequence = 0;
  int sequence = 0;
  RectTransform* rt = c->rectTransform();
  float k = CanvasAccess::Scale(c);
  // Canvas y runs up and screen y down. With a height of 720 and a scale of 2, y 0 lands at 720
  // and y 360 at 0.
  Affine2D toScreen{k, 0, 0, -k, 0, float(Screen::height())};
  Rect r = rt->rect();
  // Moves the lower left corner of the rect to the origin, since its coordinates are measured from
  // the pivot.
  Affine2D m = toScreen * Affine2D::Translate(-r.min());
  bool raycast = Live(c->gameObject()->GetComponent<GraphicRaycaster>());
  DrawContext ctx{&set, 0, ClipRect{}, 1.0f, true, raycast, k, &sequence};
  DrawNode(rt, m, r, ctx, true);
  ++g_ui->stats.drawBuilds;
  CanvasAccess::DrawDirty(c) = false;
}

// Hierarchy position of an object, for ordering root canvases.
std::vector<int> HierarchyKey(const GameObject* o) {
  // Sibling indices from the top down. Compared as vectors they give drawing order: {0, 2} comes
  // before {1}, and a parent {1} before its child {1, 0}.
  std::vector<int> key;
  for (; o; o = o->parent()) key.push_back(o->siblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

// Merges the layers of the given roots into one list and rewrites the order that Raycast reads. It
// relies on the layers having been built already.
void Combine(const std::vector<Canvas*>& roots) {
  auto& s = *g_ui;
  struct Entry {
    Canvas* canvas;
    int index;
    int order;
    std::size_t rootIndex;
    int sequence;
  };
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  for (Canvas* c : roots) keyed.emplace_back(HierarchyKey(c->gameObject()), c);
  std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    auto& set = CanvasAccess::Layers(keyed[i].second);
    for (std::size_t l = 0; l < set.used; ++l)
      entries.push_back({keyed[i].second, int(l), set.layers[l].sortingOrder, i, set.layers[l].sequence});
  }
  // Sorting order decides first, then the root's place in the hierarchy, then the sequence. An
  // overriding nested canvas can thus rise above other roots, while ties stay with their own root.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.rootIndex != b.rootIndex) return a.rootIndex < b.rootIndex;
    return a.sequence < b.sequence;
  });
  s.order.clear();
  DrawList2D& out = s.combined;
  out.Clear();
  for (auto& e : entries) {
    s.order.push_back({Handle<Canvas>(e.canvas), e.index});
    const DrawList2D& in = CanvasAccess::Layers(e.canvas).layers[e.index].list;
    // Indices in a layer count from its own first vertex. With 100 vertices already merged, index
    // 3 becomes 103.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
    for (std::uint32_t i : in.indices) out.indices.push_back(base + i);
    for (const DrawCommand2D& cmd : in.commands) {
      if (!out.commands.empty() && out.commands.back().texture == cmd.texture && out.commands.back().clip == cmd.clip &&
          out.commands.back().effect == cmd.effect &&
          out.commands.back().firstIndex + out.commands.back().indexCount == cmd.firstIndex + firstIndex) {
        // Extends the last command when texture, clip and effect match and the index ranges touch,
        // which saves the renderer a draw call without changing the order.
        out.commands.back().indexCount += cmd.indexCount;
      } else {
        DrawCommand2D c = cmd;
        c.firstIndex += firstIndex;
        out.commands.push_back(c);
      }
    }
  }
  ++s.version;
  ++s.stats.combinedBuilds;
  s.combinedDirty = false;
}

}  // namespace

// Brings layout, geometry and the merged list up to date; with nothing marked and the atlas
// unchanged it builds nothing.
void CanvasInternals::UpdateAll() {
  UpdateLayouts(false);
  auto& s = *g_ui;
  GlyphAtlas& atlas = GlyphAtlas::Get();
  std::vector<Canvas*> roots = RootCanvases();
  // Glyphs placed while building may grow or reset the atlas; then the lists built
  // before that point hold stale texture coordinates and are built once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool atlasChanged = atlas.generation() != s.atlasGeneration || atlas.sizeGeneration() != s.atlasSizeGeneration;
    // Recorded before building, so a change caused by the build shows in the test at the end of
    // the loop and makes the next attempt rebuild all roots. If the third attempt still changes
    // the atlas, the difference remains for the next call.
    s.atlasGeneration = atlas.generation();
    s.atlasSizeGeneration = atlas.sizeGeneration();
    bool built = false;
    for (Canvas* c : roots)
      if (CanvasAccess::DrawDirty(c) || atlasChanged) {
        BuildCanvas(c);
        built = true;
      }
    if (built) s.combinedDirty = true;
    if (atlas.generation() == s.atlasGeneration && atlas.sizeGeneration() == s.atlasSizeGeneration) break;
  }
  if (s.combinedDirty) Combine(roots);
}

// Returns the graphics under a screen point, topmost first: layers and the hits inside them are
// both read backwards from drawing order.
std::vector<Graphic*> CanvasInternals::Raycast(glm::vec2 p, bool firstOnly) {
  UpdateAll();
  std::vector<Graphic*> out;
  auto& order = g_ui->order;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* c = it->canvas.get();
    if (!c) continue;
    // The stored index holds because a rebuild of layers also sets combinedDirty, and Combine then
    // writes the order anew.
    auto& layer = CanvasAccess::Layers(c).layers[it->index];
    for (auto h = layer.hits.rbegin(); h != layer.hits.rend(); ++h) {
      Graphic* g = h->graphic.get();
      if (!g || !ClipContains(h->clip, p)) continue;
      // Testing in the graphic's own space keeps a rotated graphic exact, rather than using its
      // bounding box.
      if (!h->rect.Contains(h->screenToLocal.Apply(p))) continue;
      out.push_back(g);
      if (firstOnly) return out;
    }
  }
  return out;
}

// ---- CanvasScaler, GraphicRaycaster, CanvasGroup, RectMask2D -------------------------------

namespace {
// Comparing bits lets a NaN equal itself, so such a setting does not force a recomputation at each
// call.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(glm::vec2 a, glm::vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
bool SameSettings(const CanvasScalerData& a, const CanvasScalerData& b) {
  return a.uiScaleMode == b.uiScaleMode && SameBits(a.referenceResolution, b.referenceResolution) &&
         a.screenMatchMode == b.screenMatchMode && SameBits(a.matchWidthOrHeight, b.matchWidthOrHeight) &&
         SameBits(a.scaleFactor, b.scaleFactor);
}
}  // namespace

// The settings are public fields that can change without notice, so they are compared here on
// every call instead of trusting a dirty flag.
float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
  const CanvasScalerData& now = *this;
  if (!last_.valid || !SameBits(last_.screen, screen) || !SameSettings(last_.settings, now))
    last_ = {now, screen, Compute(screen), true};
  return last_.factor;
}

float CanvasScaler::Compute(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Keeps a zero or negative reference size out of the divisions below.
  glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
  switch (screenMatchMode) {
    // With a reference of 800 x 600 and a screen of 1600 x 600 the ratios are 2 and 1. Expand
    // takes 1, so the whole reference area fits; Shrink takes 2.
    case ScreenMatchMode::Expand: return std::min(screen.x / ref.x, screen.y / ref.y);
    case ScreenMatchMode::Shrink: return std::max(screen.x / ref.x, screen.y / ref.y);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending logarithms treats doubling and halving alike. For ratios 2 and 1 with a match of
      // 0.5, the logs 1 and 0 blend to 0.5, giving a factor of about 1.41.
      float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
      float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      return std::exp2(logW + (logH - logW) * t);
    }
  }
}

Component* CanvasScaler::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<CanvasScaler>();
  static_cast<CanvasScalerData&>(*c) = static_cast<const CanvasScalerData&>(*this);
  return c;
}

Component* GraphicRaycaster::CloneInto(GameObject* target) const {
  return target->AddComponent<GraphicRaycaster>();
}
// Hit records are made while drawing, so switching the raycaster needs a rebuild even though
// nothing visible changes.
void GraphicRaycaster::OnEnable() {
  UIBehaviour::OnEnable();
  SetDrawDirty();
}
void GraphicRaycaster::OnDisable() {
  UIBehaviour::OnDisable();
  SetDrawDirty();
}

void CanvasGroup::SetAlpha(float a) {
  if (CanvasGroupData::alpha == a) return;
  CanvasGroupData::alpha = a;
  SetDrawDirty();
}
// Leaves drawing alone, because neither geometry nor hit records depend on this flag; the epoch
// tells selectables to look again.
void CanvasGroup::SetInteractable(bool on) {
  if (CanvasGroupData::interactable == on) return;
  CanvasGroupData::interactable = on;
  BumpEpoch();
}
// The flag decides which hit records are made, hence the draw mark.
void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (CanvasGroupData::blocksRaycasts == on) return;
  CanvasGroupData::blocksRaycasts = on;
  SetDrawDirty();
}
// Affects alpha and blocking, which are baked in by drawing, as well as interactivity, which
// follows the epoch; so both are notified.
void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (CanvasGroupData::ignoreParentGroups == on) return;
  CanvasGroupData::ignoreParentGroups = on;
  SetDrawDirty();
  BumpEpoch();
}
void CanvasGroup::OnEnable() {
  UIBehaviour::OnEnable();
  BumpEpoch();
}
void CanvasGroup::OnDisable() {
  UIBehaviour::OnDisable();
  BumpEpoch();
}

namespace {
// Visits live groups from the object upwards. A group that ignores its parents is still visited
// itself, then ends the walk.
template <class F>
void ForGroups(const GameObject* o, F&& f) {
  for (; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (Live(g)) {
        f(g);
        if (g->ignoreParentGroups()) return;
      }
}
}  // namespace

// The product of the groups found, or 1 when there are none.
float CanvasGroup::EffectiveAlpha(const GameObject* o) {
  float a = 1;
  ForGroups(o, [&a](CanvasGroup* g) { a *= g->alpha(); });
  return a;
}
bool CanvasGroup::EffectiveInteractable(const GameObject* o) {
  bool on = true;
  ForGroups(o, [&on](CanvasGroup* g) { on = on && g->interactable(); });
  return on;
}
bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* o) {
  bool on = true;
  ForGroups(o, [&on](CanvasGroup* g) { on = on && g->blocksRaycasts(); });
  return on;
}
// Meaningful only when compared with an earlier value; a difference says that some group changed,
// not which one.
std::uint64_t CanvasGroup::Epoch() { return g_ui->groupEpoch; }
void CanvasGroup::BumpEpoch() { ++g_ui->groupEpoch; }

Component* CanvasGroup::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<CanvasGroup>();
  static_cast<CanvasGroupData&>(*c) = static_cast<const CanvasGroupData&>(*this);
  return c;
}

Component* RectMask2D::CloneInto(GameObject* target) const { return target->AddComponent<RectMask2D>(); }

// ---- LayoutRebuilder -----------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { CanvasInternals::UpdateLayoutOf(rect); }

// Only sets the marks, so several calls before the next update share one pass. Null is ignored.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (rect) detail::MarkLayoutDirty(rect->gameObject());
}

}  // namespace engine::ui
