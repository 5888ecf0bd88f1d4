/*
 * Keeps the listener lists of the event bus and the bookkeeping that lets them change while an
 * event is being raised. Subscribing puts a listener into its kind's entry and hands back a
 * subscription with a weak pointer to it; resetting that takes the listener out again. A raise
 * walks plain pointers, so a listener leaving meanwhile is parked in process-wide state until the
 * outermost raise ends. An entry goes with its last listener, and otherwise its payload type is
 * worked out anew after each change.
 */
#include "core/EventManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace graft {
namespace {
struct BusState {
  engine::Handle<EventManager> instance;
};
engine::StaticState<BusState> g_bus;
}  // namespace

namespace {
// Process-wide, like the main thread that raises: a raise may outlive the bus it began on.
struct Raises {
  int depth = 0;
  std::vector<std::shared_ptr<const void>> retired;  // listeners that left during the raises
};
// Allocated once and never deleted, so a bus destroyed late, during program exit, can still reach
// it.
Raises& RaiseState() {
  static Raises& raises = *new Raises;
  return raises;
}
}  // namespace

EventManager::RaiseScope::RaiseScope()
    : listeners([]() -> std::vector<const Listener*>& {
        // One buffer per depth, kept: each on the heap, so a deeper raise adding one never
        // moves a shallower raise's buffer.
        static std::vector<std::unique_ptr<std::vector<const Listener*>>>& buffers =
            *new std::vector<std::unique_ptr<std::vector<const Listener*>>>;
        auto& r = RaiseState();
        if (buffers.size() <= static_cast<std::size_t>(r.depth))
          buffers.push_back(std::make_unique<std::vector<const Listener*>>());
        // The old depth is the index: the outermost raise gets buffer 0, and one started from
        // inside a listener gets buffer 1.
        return *buffers[static_cast<std::size_t>(r.depth++)];
      }()) {
  listeners.clear();
}

EventManager::RaiseScope::~RaiseScope() {
  listeners.clear();
  auto& r = RaiseState();
  // Inner raises must not free these, because an outer raise may still hold pointers to listeners
  // that left during an inner one.
  if (--r.depth == 0) r.retired.clear();
}

// Call this before erasing the listener from its list, which may drop the last owning pointer.
// Outside a raise nothing is kept.
void EventManager::Retire(const std::shared_ptr<Listener>& listener) {
  if (RaiseState().depth > 0) RaiseState().retired.push_back(listener);
}

// A listener may destroy the bus in the middle of a raise; retiring them all keeps the ones still
// to be called alive.
EventManager::~EventManager() {
  for (auto& [kind, entry] : eventDictionary_)
    for (const auto& listener : entry.listeners) Retire(listener);
}

EventManager* EventManager::Instance() {
  if (auto* bus = g_bus->instance.get()) return bus;
  auto* found = engine::Scene::FindComponent<EventManager>();
  if (!found) {
    engine::Log::Error("No EventManager found in the scene!");
    return nullptr;
  }
  g_bus->instance = found;
  return found;
}

// Keeps the list sorted by order key: with keys 0, 0, 1 a new 0 goes in at index 2, before the 1.
EventManager::Subscription EventManager::Add(GameEvents kind, std::shared_ptr<Listener> listener) {
  Entry& entry = eventDictionary_[kind];
  // After every listener of the same or an earlier order key.
  auto at = std::find_if(entry.listeners.begin(), entry.listeners.end(),
                         [&](const auto& l) { return l->order > listener->order; });
  Subscription subscription;
  subscription.kind_ = kind;
  subscription.bus_ = this;
  // Taken before the insert below moves the pointer away.
  subscription.listener_ = listener;
  entry.listeners.insert(at, std::move(listener));
  Recompute(entry);
  return subscription;
}

// If the listener was already removed by key, or the bus is gone, only the fields are cleared, so
// a second call does nothing.
void EventManager::Subscription::Reset() {
  if (auto listener = listener_.lock())
    if (auto* bus = bus_.get()) bus->Remove(kind_, listener.get());
  bus_.Reset();
  listener_.reset();
}

void EventManager::Remove(GameEvents kind, const Listener* listener) {
  Entry* entry = Find(kind);
  if (!entry) return;
  auto& list = entry->listeners;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == listener; });
  if (it == list.end()) return;
  Retire(*it);
  list.erase(it);
  // Erasing the kind destroys `*entry` and the list in it, so neither may be used afterwards.
  if (list.empty())
    eventDictionary_.erase(kind);
  else
    Recompute(*entry);
}

// The kind takes the payload type of its first listener; any other type among the rest
// makes it mixed.
void EventManager::Recompute(Entry& entry) {
  entry.mixed = false;
  if (entry.listeners.empty()) return;
  // First means first in call order: a Rules listener added after an AfterRules one goes ahead of
  // it and then sets the type for the kind.
  entry.payload = entry.listeners.front()->payload;
  entry.payloadName = entry.listeners.front()->payloadName;
  for (const auto& l : entry.listeners) {
    if (l->payload != entry.payload) {
      entry.mixed = true;
      entry.otherPayloadName = l->payloadName;
      break;
    }
  }
}

EventManager::Entry* EventManager::Find(GameEvents kind) {
  auto it = eventDictionary_.find(kind);
  return it == eventDictionary_.end() ? nullptr : &it->second;
}

void EventManager::StopListeningKey(GameEvents kind, const void* owner, const std::string& key) {
  auto* bus = Instance();
  if (!bus) return;
  Entry* entry = bus->Find(kind);
  if (!entry) return;
  auto& list = entry->listeners;
  // The most recently added equal subscription goes.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->owner == owner && (*it)->key == key) {
      Retire(*it);
      // A reverse iterator's base lies one element further on, so next(it).base() points at the
      // element `it` names. The loop must end here, as the erase invalidates `it`.
      list.erase(std::next(it).base());
      break;
    }
  if (list.empty())
    bus->eventDictionary_.erase(kind);
  else
    Recompute(*entry);
}

// Uses only the bus already found and never searches the scene, so it gives 0 until Instance has
// found one. Listeners whose owner has died count as long as they are listed.
std::size_t EventManager::ListenerCount(GameEvents kind) {
  auto* bus = g_bus->instance.get();
  if (!bus) return 0;
  Entry* e = bus->Find(kind);
  return e ? e->listeners.size() : 0;
}

void EventManager::LogMismatch(GameEvents kind, const std::string& expected, const std::string& got) {
  engine::Log::Error(std::string("Event type mismatch for ") + std::string(engine::EnumName(kind)) + ". Expected " +
                     expected + ", got " + got);
}

}  // namespace graft
