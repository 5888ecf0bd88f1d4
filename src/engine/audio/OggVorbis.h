#pragma once
// Internal to engine/audio.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::detail {
// The stream's channels, rate and length in sample frames, from its headers and last page.
bool ProbeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& frequency, std::size_t& frames);
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& frequency,
                     std::vector<std::int16_t>& samples);
}
