/*
 * Keeps the tree of scene objects: each parent owns its children through children_, parent_ points
 * back up, and a hidden root from the scene state sits on top. Edits to the tree relink these two
 * sides together, report to the transform watch through NoteHierarchyChange, and then let
 * RefreshActiveInHierarchy push the effective active flag down, which is where components are
 * enabled or disabled. Those callbacks can change the tree again, so code that runs them works on
 * handles.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/scene/SceneState.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

namespace {
std::uint64_t g_parentChanges = 0;  // never reset: compared for equality only
}  // namespace

std::uint64_t GameObject::ParentChanges() { return g_parentChanges; }

void GameObject::NoteHierarchyChange(const GameObject* a, const GameObject* b) {
  if ((a && a->transform_.watched()) || (b && b->transform_.watched())) Transform::NoteWatchedChange();
}

GameObject::~GameObject() {
  // Children first, then own components; handles to all of them read as empty afterwards.
  children_.clear();
  components_.clear();
  // Create counts every object it links under a parent; the hidden root has none and was never
  // counted.
  if (parent_) --GetSceneState().objectCount;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto& s = GetSceneState();
  if (!parent) parent = s.root.get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  raw->parent_ = parent;
  // activeSelf_ starts true, so the parent's effective flag alone is the right value here, and
  // with no components yet there is nobody to call back.
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  raw->destroyRequested_ = false;
  NoteHierarchyChange(parent);
  parent->children_.push_back(std::move(owned));
  ++s.objectCount;
  return raw;
}

GameObject* GameObject::parent() const {
  auto& s = GetSceneState();
  return parent_ == s.root.get() ? nullptr : parent_;
}

// Scene::Destroy marks only the object it was given, so a pending destroy of an ancestor is found
// by climbing.
bool GameObject::IsDestroyRequested() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->destroyRequested_) return true;
  return false;
}

void GameObject::SetLayerRecursively(int layer) {
  Walk([layer](GameObject* g) {
    g->layer_ = layer;
    return true;
  });
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  NoteHierarchyChange(this);
  // Under an inactive parent only activeSelf_ changes: false && true is still false, so the
  // refresh stops at once and no callback runs.
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  // DestroyNow has already forced this flag to false for the whole subtree; nothing may enable it
  // again.
  if (beingDestroyed_) return;
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through this flag, so when it stays the same the
  // subtree is already right.
  if (now == activeInHierarchy_) return;
  // Set before the callbacks, because Enable refuses a component whose owner is not active in the
  // hierarchy.
  activeInHierarchy_ = now;
  Handle<GameObject> self(this);
  // A callback may change this object's activity, reorder or remove children, or destroy
  // things: walk copies, and stop as soon as the state this walk spreads is out of date.
  std::vector<Handle<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.get();
    if (!c) continue;
    now ? SceneInternals::Enable(c) : SceneInternals::Disable(c);
    // The handle is tested first: if a callback destroyed this object, its members can no longer
    // be read.
    if (!self || activeInHierarchy_ != now) return;
  }
  std::vector<Handle<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& h : kids) {
    GameObject* ch = h.get();
    // A child that a callback moved elsewhere was already refreshed against its new parent by
    // SetParent.
    if (!ch || ch->parent_ != this) continue;
    ch->RefreshActiveInHierarchy(now);
    if (!self || activeInHierarchy_ != now) return;
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  auto& s = GetSceneState();
  if (!parent) parent = s.root.get();
  // Only the hidden root has no parent_, and it cannot be moved.
  if (parent == parent_ || !parent_) return;
  if (parent->IsChildOf(this)) return;  // would make a cycle
  if (beingDestroyed_ || parent->beingDestroyed_) {
    Log::Warning("Refusing to move '" + name_ + "': it or its new parent is being destroyed");
    return;
  }
  NoteHierarchyChange(this, parent_);
  NoteHierarchyChange(parent);
  ++g_parentChanges;
  // World values are read while the old parent is still linked; after the move they would be
  // worked out through the new one.
  glm::vec3 pos = transform_.position();
  glm::quat rot = transform_.rotation();
  glm::vec3 scale = transform_.lossyScale();
  auto& from = parent_->children_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Ownership is held here while the emptied slot is erased, so the object survives the change of
  // lists. The search relies on every parented object being in its parent's children_.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    glm::vec3 ps = parent == s.root.get() ? glm::vec3(1.0f) : parent->transform_.lossyScale();
    // Turns world scale into local scale per axis: 2 under a parent scaled 4 gives 0.5. A parent
    // axis of 0 cannot be divided out, so the world value is kept.
    auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
    transform_.SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
  }
  // Last, since it may run callbacks, which then see the finished move.
  RefreshActiveInHierarchy(parent->activeInHierarchy_);
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& list = parent_->children_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = siblingIndex();
  int last = static_cast<int>(list.size()) - 1;
  // Any index out of range, negative ones included, means the last place. The index counts after
  // removal: in A, B, C, moving A to 2 leaves B, C and then inserts at the end, giving B, C, A.
  int to = index < 0 || index > last ? last : index;
  if (from == to) return;
  NoteHierarchyChange(parent_);
  std::unique_ptr<GameObject> self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void GameObject::SortChildren(const std::function<bool(const GameObject*, const GameObject*)>& less) {
  NoteHierarchyChange(this);
  const auto before = [&less](const std::unique_ptr<GameObject>& a, const std::unique_ptr<GameObject>& b) {
    return less(a.get(), b.get());
  };
  // A sorted list that gained one child at the end (a new leader among the others) needs
  // only that child moved: in after its equals, where the stable sort would put it.
  const auto unsorted = std::is_sorted_until(children_.begin(), children_.end(), before);
  if (unsorted == children_.end()) return;
  if (std::next(unsorted) == children_.end()) {
    // With keys 1, 2, 2, 3 and a new 2 at the end, the upper bound is the 3, and the rotation
    // yields 1, 2, 2, 2, 3 with the new one after its equals.
    std::rotate(std::upper_bound(children_.begin(), unsorted, *unsorted, before), unsorted, children_.end());
    return;
  }
  std::stable_sort(children_.begin(), children_.end(), before);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  // Collected from the leaf upwards and stopped before the hidden root, so the loop below reads it
  // backwards; the root's own path is empty.
  for (const GameObject* o = this; o && o->parent_; o = o->parent_) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Takes one step per name and never backtracks: among siblings of the same name only the first is
// followed. Empty steps are skipped, so "A//B" equals "A/B", while "" and "/" never leave this
// object and give null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) continue;
    at = at->FindChild(step);
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    // The whole subtree of a child is searched before its next sibling, which keeps the order
    // pre-order.
    if (auto* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  SceneInternals::Register(c);
  auto& s = GetSceneState();
  if (s.batchDepth > 0) {
    // Inside a BuildBatch both steps wait until the outermost batch closes, which then awakes all
    // pending components before enabling any.
    s.pendingAwake.emplace_back(c);
  } else {
    // Awake comes first because Enable ignores components that are not awoken. It runs on inactive
    // objects too; Enable does not take effect there.
    SceneInternals::Awake(c);
    SceneInternals::Enable(c);
  }
  return c;
}

}  // namespace engine
