#pragma once
// The event bus: for each kind, the listeners in the order they subscribed, all taking one
// payload type. A raise calls the listeners held when it begins, synchronously; listeners
// added or removed during a raise take effect from the next one. A listener whose owner
// was destroyed is skipped. An exception thrown by a listener ends the raise and reaches
// the raiser.
//
// Subscribing hands back a move-only Subscription that removes its listener when it goes,
// so a component keeps it as a member and never unsubscribes by hand. Listeners of one kind
// are called by their order key first (ListenOrder), then in the order they subscribed.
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

// Where a listener stands among the listeners of its kind. Rules is every game rule; a
// listener that reads what the rules of the same raise have written takes AfterRules.
enum class ListenOrder : int { Rules = 0, AfterRules = 1 };

class EventManager : public engine::Component {
  struct Listener;

 public:
  // One listener's place on the bus; removes it when destroyed or reset. Empty when the
  // scene had no bus. Outliving the bus is harmless.
  class [[nodiscard]] Subscription {
   public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        kind_ = other.kind_;
        bus_ = std::move(other.bus_);
        listener_ = std::move(other.listener_);
        other.bus_.Reset();
        other.listener_.reset();
      }
      return *this;
    }
    ~Subscription() { Reset(); }
    void Reset();
    explicit operator bool() const { return !listener_.expired() && bus_.get() != nullptr; }

   private:
    friend class EventManager;
    GameEvents kind_{};
    engine::Handle<EventManager> bus_;
    std::weak_ptr<Listener> listener_;
  };

  // Listeners are identified by their owner and the operation they call (a member
  // function, or a key of the caller's choice for other callables).
  template <class T, class C>
  [[nodiscard]] static Subscription StartListening(GameEvents kind, C* owner, void (C::*method)(T),
                                                   ListenOrder order = ListenOrder::Rules) {
    std::shared_ptr<engine::LifeToken> token;
    if constexpr (std::is_base_of_v<engine::Object, C>) token = static_cast<const engine::Object*>(owner)->lifeToken();
    return StartListening<T>(
        kind, owner, MethodKey(method), [owner, method](T payload) { (owner->*method)(payload); }, std::move(token),
        order);
  }
  template <class T, class C>
  static void StopListening(GameEvents kind, C* owner, void (C::*method)(T)) {
    StopListeningKey(kind, owner, MethodKey(method));
  }
  template <class T>
  [[nodiscard]] static Subscription StartListening(GameEvents kind, const void* owner, std::string key,
                                                   std::function<void(T)> fn,
                                                   std::shared_ptr<engine::LifeToken> ownerAlive = nullptr,
                                                   ListenOrder order = ListenOrder::Rules);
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
    std::type_index payload{typeid(void)};
    std::string payloadName;
    ListenOrder order = ListenOrder::Rules;
  };
  struct Entry {
    std::type_index payload{typeid(void)};
    std::string payloadName;
    // While listeners of another payload type are among them, every raise reports the
    // mismatch and calls none of the kind's listeners. Recomputed when listeners leave.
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
  Subscription Add(GameEvents kind, std::shared_ptr<Listener> listener);
  void Remove(GameEvents kind, const Listener* listener);
  static void Recompute(Entry& entry);
  Entry* Find(GameEvents kind);
  static void LogMismatch(GameEvents kind, const std::string& expected, const std::string& got);

  // One raise under way, nested ones included: the listeners it walks, by plain pointer into
  // a buffer kept for its depth (a raise of the day walks a few hundred listeners every game
  // day). A listener that leaves while any raise is under way is kept alive through Retire
  // until the outermost raise ends, so a raise still calls the listeners it began with.
  class RaiseScope {
   public:
    RaiseScope();
    ~RaiseScope();
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    std::vector<const Listener*>& listeners;
  };
  static void Retire(const std::shared_ptr<Listener>& listener);

 public:
  ~EventManager() override;

 private:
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
EventManager::Subscription EventManager::StartListening(GameEvents kind, const void* owner, std::string key,
                                                        std::function<void(T)> fn,
                                                        std::shared_ptr<engine::LifeToken> ownerAlive,
                                                        ListenOrder order) {
  EventManager* bus = Instance();
  if (!bus) return {};
  auto listener = std::make_shared<Listener>();
  listener->owner = owner;
  listener->key = std::move(key);
  listener->ownerAlive = std::move(ownerAlive);
  listener->fn = std::move(fn);
  listener->payload = std::type_index(typeid(T));
  listener->payloadName = PayloadName<T>();
  listener->order = order;
  return bus->Add(kind, std::move(listener));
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
  RaiseScope raise;
  for (const auto& l : entry->listeners) raise.listeners.push_back(l.get());
  for (const Listener* l : raise.listeners) {
    if (l->ownerAlive && !l->ownerAlive->alive) continue;
    const auto& fn = std::any_cast<const std::function<void(T)>&>(l->fn);
    fn(payload);
  }
}

}  // namespace graft
