#pragma once
// Internal to engine/audio.
#include <cstdint>
#include <span>
#include <vector>

namespace engine::detail {
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& frequency,
                     std::vector<std::int16_t>& samples);
}
