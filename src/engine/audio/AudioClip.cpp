/*
 * Turns WAV and Ogg Vorbis bytes into interleaved 16-bit samples, either at once or on first use.
 * Decode converts a WAV immediately but only probes an Ogg stream and keeps its bytes; LoadFile
 * measures either kind and keeps just the path. Such deferred clips get their samples in
 * samples(), which runs the decoding once for all threads, or in ReadSamples, which can decode for
 * one caller without storing. Both end in DecodeInto, which forces the result to the length fixed
 * at construction.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/data/FileBytes.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};

// Little-endian, byte by byte, so p needs no alignment. The top byte is widened to unsigned first,
// because shifting it as an int could reach the sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Without `out` only reads the format and counts the samples into `count`.
bool DecodeWav(std::span<const std::uint8_t> b, int& channels, int& frequency, std::vector<std::int16_t>* out,
               std::size_t& count, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  int format = 0, bits = 0;
  bool haveFmt = false;
  std::size_t pos = 12;
  // Each chunk is a 4-byte tag, a 4-byte size and the body. Unknown chunks are skipped, and fmt
  // must come before data.
  while (pos + 8 <= b.size()) {
    std::uint32_t size = U32(&b[pos + 4]);
    const std::uint8_t* body = &b[pos + 8];
    std::size_t avail = b.size() - pos - 8;
    if (size > avail) size = static_cast<std::uint32_t>(avail);  // tolerate a truncated last chunk
    // size is already cut to the bytes present, so testing it also keeps the reads inside the
    // buffer: 16 bytes for the plain fields, 26 for the sub-format.
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      frequency = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
      haveFmt = true;
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      if (!haveFmt) {
        error = "data before fmt";
        return false;
      }
      if (channels <= 0 || channels > 8 || frequency <= 0) {
        error = "bad channel count or rate";
        return false;
      }
      int bytesPer = bits / 8;
      bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      bool flt = format == 3 && bits == 32;
      if (!pcm && !flt) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
      }
      // count is in samples over all channels, and an incomplete last frame is dropped: 10 bytes
      // of 16-bit stereo are 5 samples, cut to 4, or 2 frames.
      count = size / std::size_t(bytesPer);
      count -= count % std::size_t(channels);
      if (!out) return true;
      out->resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = body + i * std::size_t(bytesPer);
        std::int32_t v = 0;
        if (flt) {
          float f;
          std::memcpy(&f, s, 4);
          // Values beyond full scale saturate; scaled as they are, they would wrap around in the
          // 16-bit cast.
          f = f < -1 ? -1 : (f > 1 ? 1 : f);
          v = static_cast<std::int32_t>(f * 32767.0f);
        } else if (bits == 8) {
          // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
          // becomes 32512.
          v = (int(s[0]) - 128) << 8;
        } else if (bits == 16) {
          v = std::int16_t(U16(s));
        } else if (bits == 24) {
          // The three bytes go to the top of a 32-bit word so that their sign bit becomes its sign
          // bit; the shift then keeps the upper 16 bits. Bytes 00 00 80 give -32768.
          v = std::int32_t((std::uint32_t(s[0]) << 8) | (std::uint32_t(s[1]) << 16) | (std::uint32_t(s[2]) << 24)) >> 16;
        } else {
          v = std::int32_t(U32(s)) >> 16;
        }
        (*out)[i] = static_cast<std::int16_t>(v);
      }
      return true;
    }
    // Chunk bodies are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}
}  // namespace

// Members are initialized in the order the class declares them, so frames_ must stay declared
// after channels_, which it divides by, and before samples_, which empties the argument.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      id_(g_nextClipId++),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 44100 : frequency),
      frames_(samples.size() / std::size_t(channels_)),
      samples_(std::move(samples)) {
  // Uses up the flag, so samples() returns the given data and never tries to decode.
  std::call_once(once_, [] {});
  decoded_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(Deferred, std::string name, int channels, int frequency, std::size_t frames,
                     std::vector<std::uint8_t> oggBytes, std::string path)
    : name_(std::move(name)),
      id_(g_nextClipId++),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 44100 : frequency),
      frames_(frames),
      ogg_(std::move(oggBytes)),
      path_(std::move(path)) {}

void AudioClip::DecodeInto(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out) const {
  int channels = 0, frequency = 0;
  std::string error;
  std::size_t count = 0;
  // The signature is tested again because the bytes may be either format. Empty bytes skip both
  // decoders and come out as pure silence.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    if (!DecodeWav(bytes, channels, frequency, &out, count, error))
      Log::Error("AudioClip '" + name_ + "': " + path_ + " no longer decodes (" + error + "); it plays as silence.");
  } else if (!bytes.empty() && !detail::DecodeOggVorbis(bytes, channels, frequency, out)) {
    Log::Error("AudioClip '" + name_ + "': its Ogg Vorbis data stopped decoding part way; the rest is silence.");
  }
  // The length told when the clip was made holds whatever the data gave.
  out.resize(frames_ * std::size_t(channels_), 0);
}

namespace {
// The file's bytes again, or none (logged): the clip then plays as silence.
std::optional<std::vector<std::uint8_t>> ReadAgain(const std::string& path, const std::string& name) {
  auto file = ReadFileBytes(path);
  if (!file) Log::Error("AudioClip '" + name + "': cannot read " + path + " again; it plays as silence.");
  return file;
}
}  // namespace

const std::vector<std::int16_t>& AudioClip::samples() const {
  // Threads arriving during the decode wait here until samples_ is complete. The release store at
  // the end pairs with the acquire in holdsSamples().
  std::call_once(once_, [this] {
    std::optional<std::vector<std::uint8_t>> file;
    if (!path_.empty()) file = ReadAgain(path_, name_);
    DecodeInto(file ? std::span<const std::uint8_t>(*file) : std::span<const std::uint8_t>(ogg_), samples_);
    ogg_ = {};
    decoded_.store(true, std::memory_order_release);
  });
  return samples_;
}

std::vector<std::int16_t> AudioClip::ReadSamples() const {
  // An Ogg clip made from memory has no path, so it takes this way too: the call decodes it and
  // the clip keeps the samples.
  if (path_.empty() || holdsSamples()) return samples();
  std::vector<std::int16_t> out;
  const auto file = ReadAgain(path_, name_);
  DecodeInto(file ? std::span<const std::uint8_t>(*file) : std::span<const std::uint8_t>(), out);
  return out;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
  int channels = 0, frequency = 0;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    std::vector<std::int16_t> samples;
    std::size_t count = 0;
    if (!DecodeWav(bytes, channels, frequency, &samples, count, error)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
  }
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    std::size_t frames = 0;
    if (!detail::ProbeOggVorbis(bytes, channels, frequency, frames)) {
      error = "damaged or unsupported Ogg Vorbis data";
      return nullptr;
    }
    // make_shared cannot reach the private constructor. The bytes are copied because the span does
    // not own them and decoding happens later.
    return std::shared_ptr<AudioClip>(new AudioClip(Deferred{}, std::move(name), channels, frequency, frames,
                                                    std::vector<std::uint8_t>(bytes.begin(), bytes.end()), {}));
  }
  error = "neither WAV nor Ogg Vorbis";
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    error = "cannot open " + path;
    return nullptr;
  }
  // "sounds/door.open.ogg" gives "door.open". Without a slash, npos + 1 wraps to 0 and the whole
  // path is used.
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  // Only the format and length now; the samples are read from the file again when first
  // asked for, so a clip never played (no sound device) holds nothing.
  int channels = 0, frequency = 0;
  std::size_t frames = 0;
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "RIFF", 4) == 0) {
    std::size_t count = 0;
    if (!DecodeWav(*bytes, channels, frequency, nullptr, count, error)) return nullptr;
    // DecodeWav succeeds only with 1 to 8 channels, so this never divides by zero. A WAV with no
    // samples still loads, with 0 frames, and StartVoice then declines to play it.
    frames = count / std::size_t(channels);
  } else if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) {
    if (!detail::ProbeOggVorbis(*bytes, channels, frequency, frames)) {
      error = "damaged or unsupported Ogg Vorbis data";
      return nullptr;
    }
  } else {
    error = "neither WAV nor Ogg Vorbis";
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(Deferred{}, std::move(name), channels, frequency, frames, {}, path));
}

}  // namespace engine
