#pragma once
// The cast behind the component lookups: the same answer as dynamic_cast<T*>, remembered per
// dynamic type. A dynamic_cast walks the class hierarchy and compares type names as strings;
// the layout passes and dirty marks ask the same few questions thousands of times a frame.
// For one most-derived type, the offset from its Component to its T (or that it has no
// unambiguous T) never changes, so the first answer serves every later one.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool isT = false;
  };
  constexpr unsigned kBits = 6;
  // Per thread: lookups may run on the worker too.
  thread_local Entry cache[1u << kBits];
  const std::type_info* type = &typeid(*c);
  const auto key = reinterpret_cast<std::uintptr_t>(type);
  Entry& e = cache[static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> (64 - kBits))];
  if (e.type != type) {
    T* t = dynamic_cast<T*>(c);
    e.type = type;
    e.isT = t != nullptr;
    e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
    return t;
  }
  return e.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}

}  // namespace engine
