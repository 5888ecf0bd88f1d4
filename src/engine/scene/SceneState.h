#pragma once
// Internal to engine/scene: the scene's process-wide state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

struct RoutineEntry {
  Routine::Handle handle;
  Component* host = nullptr;
  Handle<Component> hostHandle;
  std::uint64_t id = 0;
  std::size_t slot = 0;  // index in SceneState::routines
  bool running = false;
  bool stopped = false;
};

struct DelayedDestroy {
  Handle<GameObject> object;
  double dueGameTime;
};

// One bit per slot of a callback list, with the search for the next set one. A second
// level keeps one bit per word that has any slot set: a list of two thousand slots with a
// score due is walked in a few reads instead of one read a word.
class DueBits {
 public:
  std::size_t size() const { return size_; }
  bool operator[](std::size_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }
  void Set(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (i & 63);
    if (on)
      words_[i >> 6] |= bit;
    else
      words_[i >> 6] &= ~bit;
    Mark(i >> 6);
  }
  void push_back(bool on) {
    if ((size_ & 63) == 0) {
      words_.push_back(0);
      if (((words_.size() - 1) & 63) == 0) busy_.push_back(0);
    }
    Set(size_++, on);
  }
  // Keeps the first n slots.
  void resize(std::size_t n) {
    if (n >= size_) {
      while (size_ < n) push_back(false);
      return;
    }
    words_.resize((n + 63) >> 6);
    if (n & 63) words_.back() &= (std::uint64_t{1} << (n & 63)) - 1;
    busy_.resize((words_.size() + 63) >> 6);
    if (words_.size() & 63) busy_.back() &= (std::uint64_t{1} << (words_.size() & 63)) - 1;
    if (!words_.empty()) Mark(words_.size() - 1);
    size_ = n;
  }
  void clear() {
    words_.clear();
    busy_.clear();
    size_ = 0;
  }
  // The first set slot at or after `from` and before `end` (end when none). Reads the bits
  // as they are now, so a walk that calls it after each callback sees that callback's changes.
  std::size_t Next(std::size_t from, std::size_t end) const {
    if (from >= end) return end;
    std::size_t w = from >> 6;
    std::uint64_t word = words_[w] & (~std::uint64_t{0} << (from & 63));
    if (!word) {
      // The next word with any slot set, from the second level.
      const std::size_t after = w + 1;
      std::size_t b = after >> 6;
      if (b >= busy_.size()) return end;
      std::uint64_t busy = (after & 63) ? busy_[b] & (~std::uint64_t{0} << (after & 63)) : busy_[b];
      while (!busy) {
        if (++b >= busy_.size()) return end;
        busy = busy_[b];
      }
      w = (b << 6) + static_cast<std::size_t>(__builtin_ctzll(busy));
      if (w > (end - 1) >> 6) return end;
      word = words_[w];
    }
    const std::size_t i = (w << 6) + static_cast<std::size_t>(__builtin_ctzll(word));
    return i < end ? i : end;
  }

 private:
  void Mark(std::size_t w) {
    const std::uint64_t bit = std::uint64_t{1} << (w & 63);
    if (words_[w])
      busy_[w >> 6] |= bit;
    else
      busy_[w >> 6] &= ~bit;
  }
  std::vector<std::uint64_t> words_;
  std::vector<std::uint64_t> busy_;  // bit w: words_[w] has a slot set
  std::size_t size_ = 0;
};

struct SceneState {
  std::unique_ptr<GameObject> root;
  std::vector<Component*> components;  // scene slots; null where a component was removed
  std::size_t removedSlots = 0;
  // Per frame callback, the components that may override it, in registration order; null
  // where one left or turned out to have only the engine's version.
  std::vector<Component*> callbackLists[Component::kCallbackLists];
  // Beside each list, one bit per slot: set while the walk must call that component (live,
  // started and not known to lack the callback). Most slots are not due in a frame (asleep,
  // inactive, not started), so the walks read 64 slots a word and never the components
  // they pass over.
  DueBits callbackDue[Component::kCallbackLists];
  std::size_t callbackDueCount[Component::kCallbackLists] = {};  // the set bits in callbackDue
  std::size_t callbackRemoved[Component::kCallbackLists] = {};
  // Where this frame's Update walk is (its slot now, or done), for sleepers woken midway.
  static constexpr std::size_t kWalkDone = ~std::size_t{0};
  std::uint64_t updateWalkFrame = ~std::uint64_t{0};
  std::size_t updateWalkAt = kWalkDone;
  // Live components still waiting for Start (null where one left); RunStarts serves them in
  // slot order.
  std::vector<Component*> pendingStart;
  std::vector<Handle<GameObject>> pendingObjectDestroys;
  std::vector<Handle<Component>> pendingComponentDestroys;
  std::vector<DelayedDestroy> delayedDestroys;
  int batchDepth = 0;
  std::vector<Handle<Component>> pendingAwake;
  std::map<std::string, Scene::TemplateBuilder, std::less<>> templates;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::size_t finishedRoutines = 0;
  // Routines now waiting for the end of the frame: the end of a frame looks through the
  // routines only when some are (the game's own routines never wait for it).
  std::size_t endOfFrameWaits = 0;
  // What a frame's look through the routines could find: waits that are due every frame
  // (the next frame, a condition to poll), and bounds no game- or real-time wait is due
  // before. Most frames only have timed waits, none of them due: those frames skip the look.
  std::size_t everyFrameWaits = 0;
  double gameWakeBound = 1e300, realWakeBound = 1e300;
  std::uint64_t nextRoutineId = 1;
  std::size_t objectCount = 0;
  std::uint64_t componentsAdded = 0;
};

// The scene's state, its hidden root made on the first call. Asked many times a frame:
// after that first call it is a plain read.
SceneState& MakeSceneState();
namespace detail {
inline SceneState* g_sceneState = nullptr;  // set once the root exists; the root is never let go
}  // namespace detail
inline SceneState& GetSceneState() {
  if (SceneState* s = detail::g_sceneState) return *s;
  return MakeSceneState();
}

// Lifecycle steps shared by GameObject, Component and Scene.
struct SceneInternals {
  template <class F>
  static void Invoke(Component* c, const char* what, F&& call);
  static void Awake(Component* c);
  static void Enable(Component* c);
  static void Disable(Component* c);
  static void Register(Component* c);
  static void Unregister(Component* c);
  template <class F>
  static void RunCallback(int list, const char* what, F&& call);
  static void CompactCallbackLists();
  // Brings the component's bytes in callbackDue up to date after live_, started_ or
  // noCallback_ changed.
  static void SyncCallbackDue(Component* c);
  static void StopRoutinesOf(Component* c);
  static void DestroyRoutine(RoutineEntry& e);
  static void Resume(RoutineEntry& e);
  // Takes the routine out of the counts of its wait, as it is resumed or destroyed.
  static void LeaveWait(Routine::promise_type& p);
  static void DestroyNow(GameObject* o);
  static std::unique_ptr<GameObject> MakeRoot();
};

}  // namespace engine
