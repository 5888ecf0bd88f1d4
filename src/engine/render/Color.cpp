/*
 * Packs a colour into 32 bits, clamping first so no channel spills into its neighbour: 0.5 gives
 * 128, 2.0 gives 255.
 */
#include "engine/render/Color.h"

#include <cmath>

namespace engine {

std::uint32_t Color::ToRgba() const {
  auto ch = [](float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint32_t>(std::lround(v * 255.0f));
  };
  return (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | ch(a);
}

}  // namespace engine
