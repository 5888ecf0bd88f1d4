#pragma once
// The event bus: for each kind, the listeners in the order they subscribed, all taking one
// payload type. A raise calls the listeners held when it begins, synchronously; listeners
// added or removed during a raise take effect from the next one. A listener whose owner
// was destroyed is skipped. An exception thrown by a listener ends the raise and reaches
// the raiser.
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/records/GameEvents.h"
#include "engine/scene/Component.h"

namespace graft {

class EventManager : public engine::Component {
 public:
  // Listeners are identified by their owner and the operation they call (a member
  // function, or a key of the caller's choice for other callables).
  template <class T, class C>
  static void StartListening(GameEvents kind, C* owner, void (C::*method)(T)) {
    std::shared_ptr<engine::LifeToken> token;
    if constexpr (std::is_base_of_v<engine::Object, C>) token = static_cast<const engine::Object*>(owner)->lifeToken();
    StartListening<T>(kind, owner, MethodKey(method), [owner, method](T payload) { (owner->*method)(payload); },
                      std::move(token));
  }
  template <class T, class C>
  static void StopListening(GameEvents kind, C* owner, void (C::*method)(T)) {
    StopListeningKey(kind, owner, MethodKey(method));
  }
  template <class T>
  static void StartListening(GameEvents kind, const void* owner, std::string key, std::function<void(T)> fn,
                             std::shared_ptr<engine::LifeToken> ownerAlive = nullptr);
  static void StopListeningKey(GameEvents kind, const void* owner, const std::string& key);

  template <class T>
  static void TriggerEvent(GameEvents kind, const T& payload);

  // The bus component of the scene; looked up on first use and again when destroyed.
  static EventManager* Instance();
  static std::size_t ListenerCount(GameEvents kind);

 private:
  struct Listener {
    const void* owner;
    std::string key;
    std::shared_ptr<engine::LifeToken> ownerAlive;  // null when the owner is not a scene object
    std::any fn;                                    // std::function<void(T)>
  };
  struct Entry {
    std::type_index payload{typeid(void)};
    std::string payloadName;
    // A listener of another payload type joined: every raise reports the mismatch and
    // calls none of the kind's listeners.
    bool mixed = false;
    std::string otherPayloadName;
    std::vector<std::shared_ptr<Listener>> listeners;
  };

  template <class M>
  static std::string MethodKey(M method) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  template <class T>
  static std::string PayloadName();
  void Add(GameEvents kind, std::type_index type, std::string typeName, std::shared_ptr<Listener> listener);
  Entry* Find(GameEvents kind);
  static void LogMismatch(GameEvents kind, const std::string& expected, const std::string& got);

  std::map<GameEvents, Entry> eventDictionary_;
};

template <class T>
std::string EventManager::PayloadName() {
  if constexpr (std::is_same_v<T, TimeChangedEvent>) return "TimeChangedEvent";
  else if constexpr (std::is_same_v<T, StateChangeEvent>) return "StateChangeEvent";
  else if constexpr (std::is_same_v<T, AssassinHiredEvent>) return "AssassinHiredEvent";
  else if constexpr (std::is_same_v<T, ZoomChangedEvent>) return "ZoomChangedEvent";
  else return typeid(T).name();
}

template <class T>
void EventManager::StartListening(GameEvents kind, const void* owner, std::string key, std::function<void(T)> fn,
                                  std::shared_ptr<engine::LifeToken> ownerAlive) {
  EventManager* bus = Instance();
  if (!bus) return;
  auto listener = std::make_shared<Listener>();
  listener->owner = owner;
  listener->key = std::move(key);
  listener->ownerAlive = std::move(ownerAlive);
  listener->fn = std::move(fn);
  bus->Add(kind, std::type_index(typeid(T)), PayloadName<T>(), std::move(listener));
}

template <class T>
void EventManager::TriggerEvent(GameEvents kind, const T& payload) {
  EventManager* bus = Instance();
  if (!bus) return;
  Entry* entry = bus->Find(kind);
  if (!entry) return;
  if (entry->payload != std::type_index(typeid(T)) || entry->mixed) {
    LogMismatch(kind, PayloadName<T>(),
                entry->payload != std::type_index(typeid(T)) ? entry->payloadName : entry->otherPayloadName);
    return;
  }
  // The listeners held when the raise begins, in subscription order.
  auto snapshot = entry->listeners;
  for (auto& l : snapshot) {
    if (l->ownerAlive && !l->ownerAlive->alive) continue;
    const auto& fn = std::any_cast<const std::function<void(T)>&>(l->fn);
    fn(payload);
  }
}

}  // namespace graft
