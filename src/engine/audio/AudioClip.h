#pragma once
// Sound data decoded on the CPU (16-bit samples, interleaved), so lengths and play
// positions are known headless. WAV (PCM 8/16/24/32-bit or 32-bit float) and Ogg Vorbis.
// An Ogg Vorbis clip reads only its headers and length when made and decodes its samples
// the first time they are asked for: without a sound device (headless, offscreen) music is
// never decoded at all. A clip loaded from a file (WAV or Ogg Vorbis) keeps only its format
// and length, and reads the file again when its samples are first asked for.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

  // Decodes a WAV or Ogg Vorbis file image (told apart by its signature). Null, with
  // `error` saying why, for anything else or a damaged file.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error);
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  std::size_t sampleFrames() const { return frames_; }
  float length() const { return float(sampleFrames()) / float(frequency_); }  // seconds
  // sampleFrames() * channels() samples (decoded here on the first call, from any thread).
  const std::vector<std::int16_t>& samples() const;
  // The same samples as a copy the clip does not keep: a clip that reads its file again on
  // demand, and has not been asked for samples(), decodes them for the caller alone and goes
  // on holding nothing (a player converting the clip to its own format keeps that copy
  // instead). Any other clip copies its samples.
  std::vector<std::int16_t> ReadSamples() const;
  // Whether the clip holds its decoded samples (samples() was asked for, or it was made from
  // them).
  bool holdsSamples() const { return decoded_.load(std::memory_order_acquire); }

 private:
  // Samples made when first asked for: from `oggBytes`, or read from the file at `path`.
  struct Deferred {};
  AudioClip(Deferred, std::string name, int channels, int frequency, std::size_t frames,
            std::vector<std::uint8_t> oggBytes, std::string path);

  std::string name_;
  std::uint64_t id_;
  int channels_;
  int frequency_;
  std::size_t frames_;
  // Decodes the samples from the file or the Ogg bytes into `out`, at the clip's length
  // (silence where the data gives less; a reason logged).
  void DecodeInto(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out) const;
  mutable std::once_flag once_;
  mutable std::atomic<bool> decoded_{false};
  mutable std::vector<std::uint8_t> ogg_;  // until decoded
  std::string path_;                       // the file the samples are read from, if any
  mutable std::vector<std::int16_t> samples_;
};

}  // namespace engine
