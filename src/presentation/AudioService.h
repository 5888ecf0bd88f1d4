#pragma once
// Sound effects and music. (Stand-in: volumes and the pause-aware bookkeeping; playback
// comes with the sound effects and music.)
#include <string>

#include "engine/async/Task.h"

namespace graft {

class AudioService {
 public:
  static void SetMusicVolume(float volume);
  static void SetSoundVolume(float volume);
  static float GetMusicVolume();
  static float GetSoundVolume();
  static void PausePauseAwareSfx();
  static void UnpausePauseAwareSfx();
  static void StopControlledSounds();
  static void PlaySFX(const std::string& key, float volume = 1.0f);
  // A lost country bought by the player. (Stand-in: always the first of its two sounds.)
  static void PlayCorruptedCountry() { PlaySFX("corrupted_country_1", 0.6f); }
  static void PlayContinentWin() { PlaySFX("region_fanfare", 1.0f); }
  static void PlayContinentLoss() { PlaySFX("region_loss", 1.0f); }
  static engine::Task<void> PreloadMusicTheme(const std::string& label);
};

}  // namespace graft
