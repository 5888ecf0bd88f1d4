#pragma once
// The game's one audio facade: sound effects, the music (over the registered Music
// component, presentation/Music.h) and the two volume settings.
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
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace graft {

class Music;

class AudioService {
 public:
  static constexpr float DestroyMarginSeconds = 0.25f;

  // Both clamped to 0..1. The sound volume applies to sounds started afterwards; the music
  // volume at once.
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

  // ---- music: each operation does nothing while no Music component is registered ----
  using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;
  // Where a theme's clips come from: the catalogue's label of that name unless a test sets
  // its own (none: the label failed to load).
  using MusicClipLoader = std::function<engine::Task<std::optional<ClipList>>(std::string label)>;
  static constexpr const char* BossMessageMusicTheme = "music_game";
  static constexpr const char* BossMessageMusicTrack = "game_boss_memo";
  static constexpr float LoopingTrackRepeatChance = 0.45f;
  static constexpr int LateGameMusicCorruptionThreshold = 50;  // percent of countries corrupted
  static constexpr std::array<std::string_view, 3> LateGameMusicTracks{
      "game_late_iron_grip", "game_late_puppet_strings", "game_late_velvet_coup"};

  static void Register(Music* music);
  // Clears the registration only when `music` is the registered component.
  static void Unregister(Music* music);
  static Music* GetMusic();
  static void PlayTheme(const std::string& theme);
  static void PlayTheme(const std::string& theme, float fadeDuration);
  static void FadeOutMusic(float duration);
  static void PlayBossMessageMusic();
  static void StopBossMessageMusic();
  static void StopMusic();
  static void PauseMusic();
  static void UnpauseMusic();
  static void SetMusicDuckedForFocusedSfx(bool value);
  // The end screens' return to a theme, with the component's fade.
  static void PlayMusicTheme(const std::string& theme);
  // The registered component's selected theme; "" without one.
  static std::string SelectedMusicTheme();

  static engine::Task<void> PreloadMusicTheme(const std::string& label);
  // Loaded once per process and kept, sorted by name; a failed load is not kept, so the
  // next request loads again.
  static engine::Task<ClipList> GetMusicClips(std::string theme);
  static engine::Task<std::shared_ptr<engine::AudioClip>> GetMusicClip(std::string theme, std::string trackName);
  // What the theme's rotation may play: for "music_game" never the boss-memo track, and the
  // late-game tracks only from LateGameMusicCorruptionThreshold percent corrupted.
  static ClipList GetThemeRotationClips(const std::string& theme, const ClipList& clips);
  // The clip at the theme's rotation position; the position moves on, except that a
  // "looping" track stays for the next pick with LoopingTrackRepeatChance.
  static std::shared_ptr<engine::AudioClip> GetNextMusicClip(const std::string& theme, const ClipList& clips);
  static bool IsLoopingTrack(const engine::AudioClip* clip);
  static bool IsLateGameTrack(const std::string& clipName);
  static int MusicRotationPosition(const std::string& theme);
  // The theme's next track on the source: "music_main" loops its first clip.
  static engine::Task<void> PlayMusic(engine::AudioSource* source, std::string theme);
  static engine::Task<bool> PlayMusicTrack(engine::AudioSource* source, std::string theme, std::string trackName,
                                           bool loop);
  // Pause each playing source; resume each that is not playing and has played past 0 s.
  static void Pause(const std::vector<engine::AudioSource*>& sources);
  static void Unpause(const std::vector<engine::AudioSource*>& sources);
  static void SetMusicClipLoader(MusicClipLoader loader);

 private:
  static std::string PickWithoutRepeat(const std::vector<std::string>& candidates, std::string& last);
};

}  // namespace graft
