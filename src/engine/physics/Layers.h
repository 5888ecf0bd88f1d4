#pragma once
// Named layers (0..31) of scene objects, and masks over them for physics queries.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr std::uint32_t kAll = 0xffffffffu;
  // The layer of a name; names not seen before get the next free layer (1..31; 0 is
  // "Default"). Returns -1 when all 32 are taken.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
