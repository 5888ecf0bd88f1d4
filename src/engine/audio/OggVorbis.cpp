// The Ogg Vorbis decoder, compiled once for the engine. Third-party code: its own warnings
// are not ours to fix.
#include "engine/audio/OggVorbis.h"

#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wshadow=compatible-local"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Leaves out the library's file-reading functions; only the in-memory ones are used here.
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine::detail {

bool ProbeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& frequency, std::size_t& frames) {
  int error = 0;
  // The decoder reads the caller's bytes in place, so they must stay alive until the close below.
  // The info and length are taken before it.
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned length = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  channels = info.channels;
  frequency = static_cast<int>(info.sample_rate);
  frames = length;
  // A length of 0 counts as failure, so callers never make an Ogg clip without frames.
  return channels > 0 && frequency > 0 && length > 0;
}

bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, int& channels, int& frequency,
                     std::vector<std::int16_t>& samples) {
  short* out = nullptr;
  // Returns frames per channel, negative on failure: 1000 stereo frames mean 2000 values in out.
  // The library allocates out with malloc, so it is freed on both paths; freeing null does
  // nothing.
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency, &out);
  if (frames < 0 || !out || channels <= 0 || frequency <= 0) {
    std::free(out);
    return false;
  }
  samples.assign(out, out + std::size_t(frames) * std::size_t(channels));
  std::free(out);
  return true;
}

}  // namespace engine::detail
