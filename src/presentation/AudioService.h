#pragma once
// The game's one audio facade: sound effects and the two volume settings. (The music
// operations are stand-ins until the music lands: they do nothing and PreloadMusicTheme
// finishes at once.)
//
// Sound effects are the clips of the asset label "sfx", keyed by file name lower-cased, so
// keys are case-insensitive. Four ways to play one:
// - a one-shot on the shared source of the scene object "SFX" (overlapping freely);
// - a positional one-shot, an object "SFX_<key>" under "SFX" at a map point;
// - a controlled sound, at most one per key: a new request cuts the previous one off;
// - the world police's search loop, which pauses and resumes with the game.
// Every effect, controlled sounds and the search loop included, is scaled by SoundVolume,
// so the setting at 0 silences them all. Sound objects destroy themselves 0.25 s of game
// time after their clip ends (the loop lives until StopAndDestroy).
// Main thread only. A missing clip logs a warning and plays nothing; no failure here
// reaches the player.
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace graft {

class AudioService {
 public:
  static constexpr float DestroyMarginSeconds = 0.25f;

  // Both clamped to 0..1. The sound volume applies to sounds started afterwards.
  static void SetMusicVolume(float volume);
  static void SetSoundVolume(float volume);
  static float GetMusicVolume();
  static float GetSoundVolume();

  // Fire and forget: PlaySFXAsync with its result dropped.
  static void PlaySFX(const std::string& key, float volume = 1.0f);
  // The clip's length in seconds, 0 when there is no such clip.
  static engine::Task<float> PlaySFXAsync(std::string key, float volume = 1.0f);
  static void PlaySFXAt(const std::string& key, const glm::vec3& position, float volume = 1.0f);
  static void PlayControlledSFX(const std::string& key, float volume = 1.0f);
  static void StopControlledSFX(const std::string& key);
  static void StopAllControlledSFX();
  // The looping search siren; null when its clip is missing. Started at once unless the game
  // is paused, else when it resumes.
  static engine::Task<engine::Handle<engine::AudioSource>> PlayWorldPoliceSearchingLoop(glm::vec3 position);
  static void StopAndDestroy(engine::AudioSource* source);
  // Called by the engine object when the game pauses and resumes.
  static void PausePauseAwareSfx();
  static void UnpausePauseAwareSfx();

  static engine::Task<void> EnsureSfxLoaded();
  static engine::GameObject* GetSfxHolder();
  // Forgets the table; the next request loads it again.
  static void ReleaseSfx();
  // The clip of a key, for tests and tools; null when missing or not loaded yet.
  static std::shared_ptr<engine::AudioClip> FindClip(const std::string& key);

  // The game's sounds, each with its fixed key and volume.
  static void PlayBuilding();
  static void PlayFail();
  static void PlayChaChing();
  static void PlayGameOver();
  static void PlaySuccess();
  static void PlayContinentWin();
  static void PlayContinentLoss();
  static void PlayPaperNotification();
  static void PlayIntelNotification();
  // Never the same of the four twice in a row.
  static void PlayPolicePaidOff();
  // The two alternate after the first, random, pick.
  static void PlayCorruptedCountry();
  // The end of the welcome introduction: music out, the fanfare, then the game's theme.
  static engine::Task<void> PlayWelcomeStartSequence(float musicFadeDuration);

  // Music (stand-ins).
  static void PlayTheme(const std::string& theme, float fadeDuration);
  static void FadeOutMusic(float duration);
  static void PlayBossMessageMusic();
  static void StopBossMessageMusic();
  static engine::Task<void> PreloadMusicTheme(const std::string& label);
  static void PlayMusicTheme(const std::string& theme);
  static void StopMusic();
  // Music lowered while a sound that wants the player's attention plays.
  static void SetMusicDuckedForFocusedSfx(bool ducked);

 private:
  static std::string PickWithoutRepeat(const std::vector<std::string>& candidates, std::string& last);
};

}  // namespace graft
