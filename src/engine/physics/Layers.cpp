/*
 * Gives out layer numbers by name from a table of 32 and combines them into bit masks. Looking up
 * an unknown name claims a slot, so GetMask can also register layers.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {
// Layer names are configuration of the process, like the engine's layer table: kept across resets.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  // Reached only after the whole table is searched, so no name gets two slots. The fifth new name
  // gets 6, as "UI" holds 5.
  for (int i = 1; i < 32; ++i)
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[layer];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
