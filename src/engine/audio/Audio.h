#pragma once
// The audio system: voices (a source's clip or one of its one-shots) and the backend slot.
//
// The engine keeps every voice's state (clip, position, gain, pan, paused) itself and
// advances it each frame by real time; a backend only mirrors that state on a device.
// With no backend (headless, tests) the same state is kept and every start is recorded,
// so tests can see what played, how loud and where.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

struct VoiceMix {
  float gain = 1;  // 0..1 after volume, volume scale and distance
  float pan = 0;   // -1 left .. 1 right
  bool operator==(const VoiceMix&) const = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offsetSeconds, bool loop,
                     const VoiceMix& mix) = 0;
  virtual void SetMix(int voice, const VoiceMix& mix) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
};

// A voice start as the null record keeps it.
struct PlayedSound {
  std::string clip;
  float gain;
  float pan;
  bool loop;
  bool oneShot;
};

class Audio {
 public:
  static void SetBackend(AudioBackend* backend);  // not owned; null: no device
  static AudioBackend* backend();

  // Multiplies every voice's gain.
  static float masterVolume();
  static void SetMasterVolume(float volume);

  // Advances the voices by `realSeconds` and refreshes positional mixes. Installed as an
  // EndOfFrame hook by Install (safe to call more than once).
  static void Update(float realSeconds);
  static void Install();

  // Voices now sounding (not paused), and the record of every start since the last reset
  // (the newest 256).
  static int activeVoiceCount();
  static const std::vector<PlayedSound>& played();
  static void ClearPlayed();

  // For AudioSource.
  struct Voice;
  static int StartVoice(AudioSource* source, std::shared_ptr<AudioClip> clip, float offset, bool loop, float volumeScale,
                        bool oneShot);
  static void StopVoicesOf(const AudioSource* source, bool oneShotsToo);
  static void PauseVoicesOf(const AudioSource* source, bool paused);
  static const Voice* MainVoiceOf(const AudioSource* source);
  static float VoicePosition(const Voice& voice);
  static bool VoicePaused(const Voice& voice);
};

}  // namespace engine
