#pragma once
// The background music on "Music": three themes, each the clips under "music/<theme>/" in the
// catalogue, one audio source per theme under "Music" ("music_main", "music_game",
// "music_chaos"), cross-faded.
// Within a theme the tracks rotate (see AudioService::PlayMusic); the main theme loops its
// first clip. A second source, "music_track_override", plays one named track over the themes
// (the boss-memo track while a memo is open). The music is never paused with the game: it is
// ducked to 0.55 of its volume while a running game is paused or loading, and to 0.2 while a
// focused sound effect plays (that duck wins).
//
// Versions: every theme change, rotation step, fade-out and StopAll raises
// themeTransitionVersion, every override start and stop and StopAll raises
// trackOverrideVersion; an awaited step that finds its version superseded does nothing, so
// the latest request wins. Each fade key has one running fade; a new one starts from the
// volume where the old stopped. Fades run on real time.
//
// After StopAll (the game over) the music stays silent until a theme is selected again
// (PlayTheme, ResumeWithState, the restore at the end of an override): the rotation does
// not bring the selected theme back under the game-over sound.
//
// The selected theme is the saved MusicData; a saved theme that is not one of this
// component's theme keys is logged and replaced by the default theme before it is adopted.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/records/MusicData.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace graft {

struct GameState;

class Music : public engine::Component {
 public:
  static constexpr const char* TrackOverrideFadeKey = "__track_override";

  // Theme key -> its source, in the order the keys were entered.
  std::vector<std::pair<std::string, engine::Handle<engine::AudioSource>>> tracks;
  std::map<std::string, engine::RoutineId> fadeRoutines;
  engine::Handle<engine::AudioSource> trackOverrideSource;
  bool isTrackOverrideActive = false;
  std::string themeBeforeTrackOverride;
  int trackOverrideVersion = 0;
  int themeTransitionVersion = 0;
  std::vector<std::string> trackNames{"music_main", "music_game", "music_chaos"};
  std::string defaultTheme = "music_main";
  float pausedMusicVolumeMultiplier = 0.55f;
  float focusedSfxMusicVolumeMultiplier = 0.2f;
  float fadeDuration = 4;
  float trackOverrideFadeDuration = 4;
  float pauseDuckFadeDuration = 0.35f;
  float focusedSfxDuckFadeDuration = 0.35f;
  std::shared_ptr<MusicData> data = std::make_shared<MusicData>();
  bool lastShouldDuck = false;
  bool isDuckedForFocusedSfx = false;

  void ResumeWithState(GameState& state);
  // Blank or unknown themes are logged; `fade` < 0: fadeDuration.
  void PlayTheme(const std::string& selectedTheme, float fade = -1);
  void FadeOutThemes(float duration);
  void PlayTrackOverride(const std::string& theme, const std::string& trackName);
  void StopTrackOverride();
  void StopAll();
  void PauseAll();
  void UnpauseAll();
  void SetDuckedForFocusedSfx(bool value);
  void RefreshVolumes(float duration);
  void DayChange(TimeChangedEvent e);
  // One frame's work, run by Update: the pause duck's refresh and the track rotation.
  void FrameStep();

  engine::AudioSource* SourceOf(const std::string& theme) const;
  // The theme key list as the error texts print it: "music_main, music_game, music_chaos".
  std::string KnownKeys() const;
  // True after StopAll until a theme is selected again.
  bool IsSilenced() const { return silenced_; }
  // The audible target volume for a weight (1 for the audible theme, 0 for the others).
  float TargetVolume(float weight) const;
  bool ShouldPauseDuck() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool HasTheme(const std::string& key) const;
  void Fade(const std::string& key, engine::AudioSource* source, float target, float duration);
  void StopFadeRoutine(const std::string& key);
  void EnsureOverrideSource();
  static engine::Task<void> PlayThemeSourceAsync(engine::Handle<Music> self, std::string key,
                                                 engine::Handle<engine::AudioSource> source, std::string theme,
                                                 float duration, int version);
  static engine::Task<void> PlayOverrideTrackSource(engine::Handle<Music> self,
                                                    engine::Handle<engine::AudioSource> source, std::string theme,
                                                    std::string trackName, int version);
  bool silenced_ = false;
  EventManager::Subscription onDayChange_;
};

// The "Music" object with its three theme sources and the component.
engine::GameObject* BuildMusic(engine::GameObject* parent = nullptr);

}  // namespace graft
