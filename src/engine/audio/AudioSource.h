#pragma once
// Audio sources and the listener.
//
// A source plays its clip (Play, looping or not) and any number of overlapping one-shots
// (PlayOneShot, each with its own volume scale). Play positions advance in real time, so
// sounds keep playing while the game is paused unless paused themselves. A source that is
// disabled or destroyed falls silent.
//
// Positional sound: with spatialBlend 1 the source is heard from its position relative to
// the listener (the AudioListener component, else the main camera): the gain falls off as
// minDistance / distance beyond minDistance (none closer, constant past maxDistance) and the
// sound pans towards the side it is on. spatialBlend 0 is plain stereo; values between mix.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays the clip when first enabled
  float spatialBlend = 0.0f;
  float minDistance = 1.0f, maxDistance = 500.0f;

  void Play();  // the clip from the start (or from the position set by SetTime while stopped)
  void Stop();  // the clip and every one-shot of this source
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // The clip (not the one-shots) is playing and not paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip; 0 when stopped.
  float time() const;
  void SetTime(float seconds);

  // A temporary object "One shot audio" at `position` with a fully positional source that
  // plays the clip once and is destroyed when it ends. Returns the source.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const glm::vec3& position, float volume = 1.0f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float pendingTime_ = 0;
  bool awakePlayed_ = false;
};

// Marks the ear of the scene (normally on the main camera).
class AudioListener : public Component {
 public:
  static AudioListener* current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
