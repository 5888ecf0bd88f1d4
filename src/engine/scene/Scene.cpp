#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneState.h"

namespace engine {

SceneState& MakeSceneState() {
  // Never freed: objects must not be torn down during static destruction at exit.
  static SceneState& state = *new SceneState;
  static bool init = [] {
    RegisterStaticReset([] { Scene::Clear(); }, 0);
    return true;
  }();
  (void)init;
  if (!state.root) {
    state.root = SceneInternals::MakeRoot();
    state.objectCount = 0;  // the hidden root is not counted
  }
  detail::g_sceneState = &state;
  return state;
}

std::unique_ptr<GameObject> SceneInternals::MakeRoot() { return std::unique_ptr<GameObject>(new GameObject("")); }

// ---- lifecycle steps ---------------------------------------------------------------

template <class F>
void SceneInternals::Invoke(Component* c, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(c->TypeName() + "." + what + " failed on '" + c->name() + "': " + e.what());
  } catch (...) {
    Log::Error(c->TypeName() + "." + what + " failed on '" + c->name() + "': unknown error");
  }
}

void SceneInternals::Awake(Component* c) {
  if (c->awoken_ || c->destroying_) return;
  c->awoken_ = true;
  Invoke(c, "Awake", [c] { c->Awake(); });
}

void SceneInternals::Enable(Component* c) {
  if (c->live_ || c->destroying_ || !c->awoken_ || !c->enabled_) return;
  if (!c->owner_ || !c->owner_->activeInHierarchy_) return;
  c->live_ = true;
  // Listed again after each OnDisable before its Start: RunStarts skips the extra entries.
  if (!c->started_) GetSceneState().pendingStart.push_back(c);
  SyncCallbackDue(c);
  Invoke(c, "OnEnable", [c] { c->OnEnable(); });
}

void SceneInternals::Disable(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  SyncCallbackDue(c);
  StopRoutinesOf(c);
  Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

void SceneInternals::Register(Component* c) {
  auto& s = GetSceneState();
  c->sceneIndex_ = s.components.size();
  s.components.push_back(c);
  ++s.componentsAdded;
  for (int k = 0; k < Component::kCallbackLists; ++k) {
    c->callbackIndex_[k] = s.callbackLists[k].size();
    s.callbackLists[k].push_back(c);
    s.callbackDue[k].push_back(0);
  }
  SyncCallbackDue(c);
}

void SceneInternals::SyncCallbackDue(Component* c) {
  auto& s = GetSceneState();
  const bool running = c->live_ && c->started_;
  for (int k = 0; k < Component::kCallbackLists; ++k) {
    const std::size_t i = c->callbackIndex_[k];
    if (i >= s.callbackLists[k].size() || s.callbackLists[k][i] != c) continue;
    const bool due = running && !((c->noCallback_ | c->asleep_) & (1u << k));
    s.callbackDueCount[k] += due;
    s.callbackDueCount[k] -= s.callbackDue[k][i];
    s.callbackDue[k].Set(i, due);
  }
}

void SceneInternals::Unregister(Component* c) {
  auto& s = GetSceneState();
  if (c->sceneIndex_ < s.components.size() && s.components[c->sceneIndex_] == c) {
    s.components[c->sceneIndex_] = nullptr;
    ++s.removedSlots;
  }
  for (int k = 0; k < Component::kCallbackLists; ++k) {
    auto& list = s.callbackLists[k];
    if (c->callbackIndex_[k] < list.size() && list[c->callbackIndex_[k]] == c) {
      list[c->callbackIndex_[k]] = nullptr;
      s.callbackDueCount[k] -= s.callbackDue[k][c->callbackIndex_[k]];
      s.callbackDue[k].Set(c->callbackIndex_[k], false);
      ++s.callbackRemoved[k];
    }
  }
  if (!c->started_) std::replace(s.pendingStart.begin(), s.pendingStart.end(), c, static_cast<Component*>(nullptr));
}

// Walks one callback list: live, started components get the callback; one whose callback
// turns out to be the engine's leaves the list. Components added during the walk get their
// first callbacks next frame.
template <class F>
void SceneInternals::RunCallback(int list, const char* what, F&& call) {
  auto& s = GetSceneState();
  const unsigned bit = 1u << list;
  if (s.callbackDueCount[list] == 0) return;  // FixedUpdate, mostly
  const std::size_t n = s.callbackLists[list].size();
  for (std::size_t i = s.callbackDue[list].Next(0, n); i < n; i = s.callbackDue[list].Next(i + 1, n)) {
    Component* c = s.callbackLists[list][i];
    Invoke(c, what, [&] { call(c); });
    // Re-read: the callback may have destroyed the component at once.
    if (s.callbackLists[list][i] == c && (c->noCallback_ & bit)) {
      s.callbackLists[list][i] = nullptr;
      s.callbackDueCount[list] -= s.callbackDue[list][i];
      s.callbackDue[list].Set(i, false);
      ++s.callbackRemoved[list];
    }
  }
}

void SceneInternals::CompactCallbackLists() {
  auto& s = GetSceneState();
  for (int k = 0; k < Component::kCallbackLists; ++k) {
    auto& list = s.callbackLists[k];
    if (s.callbackRemoved[k] <= 64 || s.callbackRemoved[k] * 4 <= list.size()) continue;
    auto& due = s.callbackDue[k];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r)
      if (Component* c = list[r]) {
        c->callbackIndex_[k] = w;
        due.Set(w, due[r]);
        list[w++] = c;
      }
    list.resize(w);
    due.resize(w);
    s.callbackRemoved[k] = 0;
  }
}

void SceneInternals::DestroyNow(GameObject* o) {
  if (!o || !o->parent_ || o->beingDestroyed_) return;  // the hidden root never; nor twice at once
  GameObject::NoteHierarchyChange(o, o->parent_);
  Handle<GameObject> self(o);
  // The subtree leaves the hierarchy first, without callbacks: whatever the callbacks below
  // add to it is never enabled, and nothing can be moved in or out of it meanwhile.
  std::vector<Handle<Component>> live, all;
  o->Walk([&](GameObject* g) {
    g->destroyRequested_ = true;
    g->beingDestroyed_ = true;
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) {
      all.emplace_back(c.get());
      if (c->live_) live.emplace_back(c.get());
    }
    return true;
  });
  // OnDisable for everything live, then OnDestroy for everything awoken; pre-order.
  for (auto& h : live)
    if (auto* c = h.get()) Disable(c);
  auto destroyOne = [](Component* c) {
    if (c->destroying_) return;
    Disable(c);
    c->destroying_ = true;
    if (c->awoken_) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
  };
  for (auto& h : all)
    if (auto* c = h.get()) destroyOne(c);
  if (!self) return;  // a callback destroyed it already
  // Components the callbacks added to the subtree get their OnDestroy too (a few rounds at
  // most: each round only sees what the previous one added).
  for (int round = 0; round < 8; ++round) {
    std::vector<Handle<Component>> added;
    o->Walk([&](GameObject* g) {
      g->destroyRequested_ = g->beingDestroyed_ = true;
      g->activeInHierarchy_ = false;
      for (auto& c : g->components_)
        if (!c->destroying_) added.emplace_back(c.get());
      return true;
    });
    if (added.empty()) break;
    for (auto& h : added)
      if (auto* c = h.get()) destroyOne(c);
    if (!self) return;
  }
  o->Walk([](GameObject* g) {
    for (auto& c : g->components_) {
      StopRoutinesOf(c.get());
      Unregister(c.get());
    }
    return true;
  });
  GameObject* parent = o->parent_;
  GameObject::NoteHierarchyChange(o, parent);  // again: the callbacks above may have looked
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [o](auto& p) { return p.get() == o; });
  if (it != siblings.end()) {
    std::unique_ptr<GameObject> doomed = std::move(*it);
    siblings.erase(it);
  }
}

// ---- lookups -----------------------------------------------------------------------

GameObject* Scene::Root() { return GetSceneState().root.get(); }

std::vector<GameObject*> Scene::RootObjects() { return Root()->children(); }

GameObject* Scene::Find(std::string_view path) { return Root()->Find(path); }

GameObject* Scene::FindByName(std::string_view name) { return Root()->FindDescendant(name); }

// ---- destruction -------------------------------------------------------------------

void Scene::Destroy(GameObject* object, double delayGameSeconds) {
  if (!object || object == Root()) return;
  auto& s = GetSceneState();
  if (delayGameSeconds > 0) {
    s.delayedDestroys.push_back({Handle<GameObject>(object), Time::time() + delayGameSeconds});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  s.pendingObjectDestroys.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  GetSceneState().pendingComponentDestroys.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || object == Root()) return;
  SceneInternals::DestroyNow(object);
}

void Scene::Clear() {
  auto& s = GetSceneState();
  // Nothing starts while the scene goes: let the waiting list go first, so that each
  // destroyed component does not look for itself in it.
  s.pendingStart.clear();
  // Top-level objects last-to-first, so that later objects (usually built on top of
  // earlier ones) go first.
  while (!s.root->children_.empty()) SceneInternals::DestroyNow(s.root->children_.back().get());
  for (auto& e : s.routines)
    if (e && e->handle) SceneInternals::DestroyRoutine(*e);
  s.routines.clear();
  s.finishedRoutines = 0;
  s.components.clear();
  s.removedSlots = 0;
  for (int k = 0; k < Component::kCallbackLists; ++k) {
    s.callbackLists[k].clear();
    s.callbackDue[k].clear();
    s.callbackDueCount[k] = 0;
    s.callbackRemoved[k] = 0;
  }
  s.pendingStart.clear();
  s.pendingObjectDestroys.clear();
  s.pendingComponentDestroys.clear();
  s.delayedDestroys.clear();
  s.pendingAwake.clear();
  s.batchDepth = 0;
  s.objectCount = 0;
}

// ---- batches and templates ---------------------------------------------------------

Scene::BuildBatch::BuildBatch() { ++GetSceneState().batchDepth; }

Scene::BuildBatch::~BuildBatch() {
  auto& s = GetSceneState();
  if (s.batchDepth > 0) --s.batchDepth;  // a Clear inside the batch already closed it
  if (s.batchDepth > 0) return;
  auto pending = std::move(s.pendingAwake);
  s.pendingAwake.clear();
  for (auto& h : pending)
    if (auto* c = h.get()) SceneInternals::Awake(c);
  for (auto& h : pending)
    if (auto* c = h.get()) SceneInternals::Enable(c);
}

void Scene::RegisterTemplate(std::string key, TemplateBuilder builder) {
  GetSceneState().templates[std::move(key)] = std::move(builder);
}

bool Scene::HasTemplate(std::string_view key) {
  auto& t = GetSceneState().templates;
  return t.find(key) != t.end();
}

std::vector<std::string> Scene::TemplateKeys() {
  std::vector<std::string> keys;
  for (auto& [k, v] : GetSceneState().templates) keys.push_back(k);
  return keys;
}

GameObject* Scene::Instantiate(std::string_view key, GameObject* parent) {
  auto& t = GetSceneState().templates;
  auto it = t.find(key);
  if (it == t.end()) {
    Log::Error("Scene: no template '" + std::string(key) + "'");
    return nullptr;
  }
  GameObject* made = nullptr;
  GameObject* under = parent ? parent : Root();
  std::size_t before = under->childCount();
  bool failed = false;
  {
    BuildBatch batch;
    try {
      made = it->second(under);
    } catch (const std::exception& e) {
      failed = true;
      Log::Error("Scene: template '" + std::string(key) + "' failed: " + e.what());
    }
    if (failed) {
      // Nothing half-built stays in the scene.
      while (under->childCount() > before) DestroyImmediate(under->child(under->childCount() - 1));
      made = nullptr;
    }
    if (made) made->SetName(made->name() + "(Clone)");
  }
  return made;
}

// ---- frame phases ------------------------------------------------------------------

namespace {
template <class F>
void ForEachLive(F&& f) {
  auto& s = GetSceneState();
  // Components added during the walk get their first callbacks next frame.
  std::size_t n = s.components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = s.components[i];
    if (c && c->isActiveAndEnabled()) f(c);
  }
}
}  // namespace

// In slot order, as one pass over the scene's slots would: a component made live by a
// Start gets its own Start in this pass when its slot lies ahead, next frame when it lies
// behind or was added during the pass.
void Scene::RunStarts() {
  auto& s = GetSceneState();
  auto& pending = s.pendingStart;
  if (pending.empty()) return;
  const std::size_t n = s.components.size();
  auto slot = [](const Component* c) { return c ? c->sceneIndex_ : SIZE_MAX; };
  auto bySlot = [&slot](const Component* a, const Component* b) { return slot(a) < slot(b); };
  std::sort(pending.begin(), pending.end(), bySlot);
  std::size_t sorted = pending.size();
  std::size_t cursor = 0;  // the lowest slot this pass may still start
  std::size_t kept = 0;    // entries left for the next frame, compacted in place so that an
                           // Unregister during the pass still finds them (all copies of one)
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending.size() != sorted) {  // a Start made more components live
      std::sort(pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end(), bySlot);
      sorted = pending.size();
    }
    Component* c = pending[i];
    if (!c) continue;
    pending[i] = nullptr;  // only entries still waiting stay in the list
    if (!c->live_ || c->started_) continue;  // Enable lists it again when it is live again
    if (c->sceneIndex_ < cursor || c->sceneIndex_ >= n) {
      pending[kept++] = c;
      continue;
    }
    cursor = c->sceneIndex_ + 1;
    c->started_ = true;
    SceneInternals::SyncCallbackDue(c);
    SceneInternals::Invoke(c, "Start", [c] { c->Start(); });
  }
  pending.resize(std::min(kept, pending.size()));
}

void Scene::RunFixedUpdate() {
  SceneInternals::RunCallback(Component::kFixedUpdateList, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdate() {
  auto& s = GetSceneState();
  s.updateWalkFrame = Time::frameCount();
  s.updateWalkAt = 0;
  SceneInternals::RunCallback(Component::kUpdateList, "Update", [&s](Component* c) {
    s.updateWalkAt = c->callbackIndex_[Component::kUpdateList];
    c->Update();
  });
  s.updateWalkAt = SceneState::kWalkDone;
}

void Scene::RunLateUpdate() {
  SceneInternals::RunCallback(Component::kLateUpdateList, "LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachLive([paused](Component* c) {
    SceneInternals::Invoke(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  });
}

void Scene::SendApplicationQuit() {
  ForEachLive([](Component* c) {
    SceneInternals::Invoke(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  });
}

void Scene::RunEndOfFrame() {
  auto& s = GetSceneState();
  // End-of-frame routine waits, in slot order. A routine that waits again from here, or
  // starts after the scan began, is served at the next frame's end.
  if (s.endOfFrameWaits > 0) {
    const std::size_t n = s.routines.size();
    for (std::size_t i = 0; i < n; ++i) {
      RoutineEntry* e = s.routines[i].get();
      if (!e || !e->handle || e->stopped) continue;
      auto& p = e->handle.promise();
      if (p.wait == RoutineWait::EndOfFrame) SceneInternals::Resume(*e);
    }
  }
  // Delayed destroys that are due.
  double now = Time::time();
  for (auto& d : s.delayedDestroys)
    if (d.dueGameTime <= now)
      if (auto* o = d.object.get()) Destroy(o);
  std::erase_if(s.delayedDestroys, [now](const DelayedDestroy& d) { return d.dueGameTime <= now || !d.object; });
  // Component and object destroys; OnDestroy may ask for more, served in the same frame.
  while (!s.pendingComponentDestroys.empty() || !s.pendingObjectDestroys.empty()) {
    auto comps = std::move(s.pendingComponentDestroys);
    s.pendingComponentDestroys.clear();
    for (auto& h : comps) {
      Component* c = h.get();
      if (!c || c->destroying_) continue;
      SceneInternals::Disable(c);
      c->destroying_ = true;
      if (c->awoken_) SceneInternals::Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
      SceneInternals::StopRoutinesOf(c);
      SceneInternals::Unregister(c);
      GameObject::NoteHierarchyChange(c->owner_);
      auto& list = c->owner_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
      }
    }
    auto objs = std::move(s.pendingObjectDestroys);
    s.pendingObjectDestroys.clear();
    for (auto& h : objs)
      if (auto* o = h.get()) SceneInternals::DestroyNow(o);
  }
  // Compact the component slots and finished routines when enough of them are dead.
  if (s.removedSlots > 64 && s.removedSlots * 4 > s.components.size()) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.components.size(); ++r) {
      if (Component* c = s.components[r]) {
        c->sceneIndex_ = w;
        s.components[w++] = c;
      }
    }
    s.components.resize(w);
    s.removedSlots = 0;
  }
  SceneInternals::CompactCallbackLists();
  if (s.finishedRoutines > 64 && s.finishedRoutines * 4 > s.routines.size()) {
    std::erase_if(s.routines, [](const std::unique_ptr<RoutineEntry>& e) { return !e; });
    for (std::size_t i = 0; i < s.routines.size(); ++i) s.routines[i]->slot = i;
    s.finishedRoutines = 0;
  }
}

std::size_t Scene::ObjectCount() { return GetSceneState().objectCount; }
std::uint64_t Scene::ComponentsAdded() { return GetSceneState().componentsAdded; }

std::size_t Scene::ComponentCount() {
  auto& s = GetSceneState();
  return s.components.size() - s.removedSlots;
}

std::size_t Scene::RoutineCount() {
  auto& s = GetSceneState();
  return s.routines.size() - s.finishedRoutines;
}

}  // namespace engine
