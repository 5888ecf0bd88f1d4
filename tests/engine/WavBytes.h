#pragma once
// Test helper: WAV file images made in memory.
#include <cstdint>
#include <vector>

namespace graft::test {

// A WAV file image: mono or stereo PCM of `frames` frames of silence-ish ramp.
inline std::vector<std::uint8_t> Wav(int channels, int rate, int bits, int frames) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  };
  int bytes = bits / 8;
  std::uint32_t data = std::uint32_t(frames * channels * bytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(std::uint16_t(channels));
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate * channels * bytes));
  u16(std::uint16_t(channels * bytes));
  u16(std::uint16_t(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (std::uint32_t i = 0; i < data; ++i) b.push_back(std::uint8_t(bits == 8 ? 128 : (i % 2 ? 0x10 : 0)));
  return b;
}

}  // namespace graft::test
