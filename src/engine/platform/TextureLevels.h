#pragma once
// The smaller levels of a texture, made on the CPU as the GL driver makes them, so that a
// texture is only ever written by uploads: a texture the driver drew its own levels into is a
// target of its own, and a later draw that reads it may make the driver finish the scene in
// progress and wait for it.
#include <cstdint>
#include <vector>

namespace engine::platform {

// Whether HalveLevel makes this texture's levels as the driver does (each level half the one
// before in both directions, down to 1 by 1, every box of texels whole).
bool LevelsHalveEvenly(int width, int height);

// The next level of `texels` (`width` by `height`, `channels` bytes a texel, rows in order):
// each texel made from the 2 by 2 box above it (2 by 1 once one side is 1 texel) with the
// driver's own rounding. `width` and `height` are each even or 1; each halves, down to 1.
std::vector<std::uint8_t> HalveLevel(const std::vector<std::uint8_t>& texels, int width, int height, int channels);

}  // namespace engine::platform
