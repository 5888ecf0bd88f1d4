#pragma once
// Subclasses saved through a pointer to their base.
//
// A member declared `std::shared_ptr<Base>` or `std::unique_ptr<Base>` (alone or in a
// list) whose object is of a registered subclass is written with a first key "$type"
// holding the registered name; an object of exactly `Base` carries no tag. Reading
// picks the class by the tag among the classes registered for that base only; an
// unknown tag is an error, and so is a missing one when `Base` is abstract.
//
//   engine::Polymorphic<LogEntry>::Register<BribeLogEntry>("BribeLogEntry");
//
// Tags are matched on the part before the first comma, blanks trimmed, so a file
// written with tags of the form "BribeLogEntry, SomeModule" reads; a name registered
// in that form is written in full. Register every subclass before the first read or
// write of its base (at start-up); registering the same pair again is harmless.
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/RecordContext.h"
#include "engine/data/RecordFields.h"

namespace engine {
namespace record_detail {

template <Record T>
void WriteRecordObject(const T& record, nlohmann::ordered_json& out, std::string_view typeTag);
template <class J, Record T>
bool ReadRecordObject(ReadContext& context, const J& json, T& record);

// The class part of a type tag: before the first comma, blanks trimmed.
std::string_view TagClassName(std::string_view tag);

}  // namespace record_detail

template <class Base>
class Polymorphic {
 public:
  struct Entry {
    std::string name;       // written as the tag
    std::string className;  // matched against a tag's class part
    std::type_index type;
    Base* (*create)();
    void (*write)(const Base&, nlohmann::ordered_json&, std::string_view tag);
    bool (*read)(record_detail::ReadContext&, const nlohmann::json&, Base&);
    bool (*readOrdered)(record_detail::ReadContext&, const nlohmann::ordered_json&, Base&);
  };

  // False (and an error logged) when the name or the class is already registered
  // for this base with a different partner.
  template <class Derived>
  static bool Register(std::string_view name) {
    static_assert(std::is_base_of_v<Base, Derived> && !std::is_same_v<Base, Derived>,
                  "register a subclass of the base");
    static_assert(std::has_virtual_destructor_v<Base>, "a polymorphic base needs a virtual destructor");
    static_assert(std::is_default_constructible_v<Derived>, "a saved subclass must be default-constructible");
    static_assert(HasOwnFields<Derived> && HasOwnFields<Base>, "base and subclass need Fields()");
    if constexpr (std::is_same_v<decltype(&Derived::Fields), decltype(&Base::Fields)>) {
      static_assert(&Derived::Fields != &Base::Fields,
                    "the subclass must declare its own Fields() (it may return the base's list)");
    }
    (void)record_detail::CheckFields<Derived>();

    Registry& registry = Get();
    std::unique_lock lock(registry.mutex);
    const std::type_index type(typeid(Derived));
    const std::string_view className = record_detail::TagClassName(name);
    for (const Entry& entry : registry.entries) {
      if (entry.type == type && entry.name == name) return true;
      if (entry.type == type || entry.className == className) {
        Log::Error("Polymorphic registration of \"" + std::string(name) + "\" conflicts with \"" +
                   entry.name + "\"");
        return false;
      }
    }
    registry.entries.push_back(Entry{
        std::string(name), std::string(className), type, []() -> Base* { return new Derived(); },
        [](const Base& object, nlohmann::ordered_json& out, std::string_view tag) {
          record_detail::WriteRecordObject(static_cast<const Derived&>(object), out, tag);
        },
        [](record_detail::ReadContext& context, const nlohmann::json& json, Base& object) {
          return record_detail::ReadRecordObject(context, json, static_cast<Derived&>(object));
        },
        [](record_detail::ReadContext& context, const nlohmann::ordered_json& json, Base& object) {
          return record_detail::ReadRecordObject(context, json, static_cast<Derived&>(object));
        }});
    return true;
  }

  static const Entry* FindType(std::type_index type) {
    Registry& registry = Get();
    std::shared_lock lock(registry.mutex);
    for (const Entry& entry : registry.entries) {
      if (entry.type == type) return &entry;
    }
    return nullptr;
  }

  static const Entry* FindTag(std::string_view tag) {
    const std::string_view className = record_detail::TagClassName(tag);
    Registry& registry = Get();
    std::shared_lock lock(registry.mutex);
    for (const Entry& entry : registry.entries) {
      if (entry.className == className) return &entry;
    }
    return nullptr;
  }

  // "A, B, C" for messages.
  static std::string AcceptedTags() {
    Registry& registry = Get();
    std::shared_lock lock(registry.mutex);
    std::string list;
    for (const Entry& entry : registry.entries) {
      if (!list.empty()) list += ", ";
      list += entry.className;
    }
    return list.empty() ? std::string("none registered") : list;
  }

 private:
  struct Registry {
    std::shared_mutex mutex;
    std::deque<Entry> entries;  // a deque keeps found entries in place as others are added
  };
  static Registry& Get() {
    static Registry registry;
    return registry;
  }
};

}  // namespace engine
