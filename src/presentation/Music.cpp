/*
 * Runs the music as a small state machine around data->selectedTheme, the flags for override, duck
 * and silence, and two version counters. Awake collects the sources, Start selects the first
 * theme, and Update then watches for duck changes and finished tracks. Starting a track is
 * asynchronous: a task waits for AudioService, checks that its request is still current, and only
 * then fades the source in. Volume changes over time run as routines filed by key in fadeRoutines,
 * so a later fade can replace an earlier one.
 */
#include "presentation/Music.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/records/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "presentation/AudioService.h"
#include "presentation/MessageLinks.h"

namespace graft {
namespace {

using engine::AudioSource;
using engine::Handle;

// Moves the volume in a straight line from where it is now to the target: from 0.2 to 1 over 4 s
// it stands at 0.4 after 1 s. The handle is resolved again after each wait, because the source may
// have been destroyed in between.
engine::Routine FadeVolume(Handle<AudioSource> source, float duration, float target) {
  AudioSource* s = source.get();
  if (!s) co_return;
  const float start = s->volume;
  if (duration <= 0) {
    s->volume = target;
    co_return;
  }
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
    s = source.get();
    if (!s) co_return;
    s->volume = start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
    co_await engine::wait::NextFrame{};
  }
  if (AudioSource* end = source.get()) end->volume = target;
}

// The child's name must match the one EnsureOverrideSource looks for, or a second source would be
// made beside the one from BuildMusic.
AudioSource* NewOverrideSource(engine::GameObject* parent) {
  auto* holder = engine::GameObject::Create("music_track_override", parent);
  auto* source = holder->AddComponent<AudioSource>();
  source->volume = 0;
  source->loop = false;
  source->spatialBlend = 0;
  return source;
}

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------

void Music::Awake() {
  if (!data) data = std::make_shared<MusicData>();
  for (const std::string& key : trackNames) {
    engine::GameObject* holder = engine::Scene::Find("Music/" + key);
    AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
    // A theme without a source is left out of tracks, so HasTheme refuses it later.
    if (!source) continue;
    source->volume = 0;
    source->loop = false;
    tracks.emplace_back(key, source);
  }
  EnsureOverrideSource();
  AudioService::Register(this);
}

// Called again before each override, so a source that has since been destroyed is replaced. An
// existing child is taken over before a new one is made.
void Music::EnsureOverrideSource() {
  if (trackOverrideSource) return;
  engine::GameObject* holder = gameObject()->FindChild("music_track_override");
  AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
  trackOverrideSource = source ? source : NewOverrideSource(gameObject());
}

void Music::Start() {
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &Music::DayChange);
  // Taking the present state here keeps the first FrameStep from seeing a change that never
  // happened; its short refresh would replace the long fade-in of the theme started below.
  lastShouldDuck = ShouldPauseDuck();
  PlayTheme(engine::IsBlank(data->selectedTheme) ? defaultTheme : data->selectedTheme, fadeDuration);
}

void Music::OnDestroy() {
  AudioService::Unregister(this);
}

bool Music::ShouldPauseDuck() const {
  auto* engine = GameEngine::Instance();
  return engine && engine->GameIsRunning && (engine->IsPaused || engine->IsLoading);
}

void Music::Update() { FrameStep(); }

void Music::FrameStep() {
  // Volumes are refreshed only when the state flips. Refreshing every frame would restart each
  // fade every frame.
  if (const bool duck = ShouldPauseDuck(); duck != lastShouldDuck) {
    lastShouldDuck = duck;
    RefreshVolumes(pauseDuckFadeDuration);
  }
  if (isTrackOverrideActive || silenced_) return;
  const std::string& theme = data->selectedTheme;
  if (engine::IsBlank(theme) || theme == "music_main") return;
  AudioSource* source = SourceOf(theme);
  // Rotation applies only to a source that already holds a clip and has stopped playing. One
  // without a clip is left to the request that selected the theme.
  if (!source || !source->clip || source->isPlaying()) return;
  const int version = ++themeTransitionVersion;
  engine::Forget(PlayThemeSourceAsync(this, theme, source, theme, fadeDuration, version));
}

// ---- volumes -----------------------------------------------------------------------------

float Music::TargetVolume(float weight) const {
  // With a music volume of 0.8 and weight 1, a paused game gives 0.55 * 0.8 = 0.44, and a focused
  // sound gives 0.2 * 0.8 = 0.16 whether paused or not. Weight 0 gives silence in each case.
  float factor = 1;
  if (isDuckedForFocusedSfx)
    factor = focusedSfxMusicVolumeMultiplier;
  else if (ShouldPauseDuck())
    factor = pausedMusicVolumeMultiplier;
  return factor * AudioService::GetMusicVolume() * weight;
}

// Works the targets out afresh from the current flags, so callers change the flag first and
// refresh afterwards. While an override is active every theme's target is 0.
void Music::RefreshVolumes(float duration) {
  for (auto& [key, handle] : tracks) {
    AudioSource* source = handle.get();
    if (!source) continue;
    const bool audible = !isTrackOverrideActive && key == data->selectedTheme;
    Fade(key, source, TargetVolume(audible ? 1.0f : 0.0f), duration);
  }
}

void Music::Fade(const std::string& key, AudioSource* source, float target, float duration) {
  if (!source) return;
  // The old routine must stop first, or two routines would write the same volume each frame.
  StopFadeRoutine(key);
  fadeRoutines[key] = StartRoutine(FadeVolume(source, duration, target));
}

void Music::StopFadeRoutine(const std::string& key) {
  auto found = fadeRoutines.find(key);
  if (found == fadeRoutines.end()) return;
  StopRoutine(found->second);
  fadeRoutines.erase(found);
}

void Music::SetDuckedForFocusedSfx(bool value) {
  // A repeated call with the same value must not restart the fade.
  if (value == isDuckedForFocusedSfx) return;
  isDuckedForFocusedSfx = value;
  RefreshVolumes(focusedSfxDuckFadeDuration);
}

// ---- themes ------------------------------------------------------------------------------

bool Music::HasTheme(const std::string& key) const {
  return std::any_of(tracks.begin(), tracks.end(), [&](const auto& entry) { return entry.first == key; });
}

// Null means either an unknown theme or a source that has been destroyed; use HasTheme to tell
// them apart.
AudioSource* Music::SourceOf(const std::string& theme) const {
  for (const auto& [key, source] : tracks)
    if (key == theme) return source.get();
  return nullptr;
}

std::string Music::KnownKeys() const {
  std::string keys;
  for (const auto& entry : tracks) keys += (keys.empty() ? "" : ", ") + entry.first;
  return keys;
}

void Music::PlayTheme(const std::string& selectedTheme, float fade) {
  if (engine::IsBlank(selectedTheme)) {
    engine::Log::Warning("[Music] PlayTheme aborted: selectedTheme is empty.");
    return;
  }
  const std::string theme = engine::ToLowerAscii(selectedTheme);
  if (!HasTheme(theme)) {
    engine::Log::Error("[Music] Theme '" + theme + "' not found. Known keys: " + KnownKeys());
    return;
  }
  // Cleared only once the name has proved valid, so a bad request after StopAll leaves the music
  // silent.
  silenced_ = false;
  AudioSource* current = SourceOf(theme);
  // The theme is already playing, so its track goes on without a restart and only the volumes are
  // brought up to date.
  if (data->selectedTheme == theme && current && current->isPlaying()) {
    RefreshVolumes(pauseDuckFadeDuration);
    return;
  }
  // The theme and version are set before the task starts, because the task compares both with its
  // own copies when it resumes.
  data->selectedTheme = theme;
  const int version = ++themeTransitionVersion;
  const float duration = fade >= 0 ? fade : fadeDuration;
  for (auto& [key, handle] : tracks) {
    AudioSource* source = handle.get();
    if (!source) continue;
    if (key == theme) {
      source->volume = 0;
      engine::Forget(PlayThemeSourceAsync(this, key, source, theme, duration, version));
    } else {
      Fade(key, source, 0, duration);
    }
  }
}

// Strings are taken by value and objects by handle, since the selected theme, the component and
// the source can all change or vanish during the wait.
engine::Task<void> Music::PlayThemeSourceAsync(Handle<Music> self, std::string key, Handle<AudioSource> source,
                                               std::string theme, float duration, int version) {
  co_await AudioService::PlayMusic(source.get(), theme);
  // If music_game is requested as version 5 and music_chaos as version 6 before the first has
  // loaded, the first resumes with 5, finds 6 and raises no volume. The theme is compared too,
  // because StopTrackOverride and ResumeWithState can change it without raising this version.
  if (!self || !source || self->themeTransitionVersion != version || self->data->selectedTheme != theme) co_return;
  // Weight 1 even under an override: a theme selected meanwhile plays beneath it.
  self->Fade(key, source.get(), self->TargetVolume(1), duration);
}

void Music::FadeOutThemes(float duration) {
  // Makes a start still waiting for its clip give up, so it cannot fade its theme in again.
  ++themeTransitionVersion;
  for (auto& [key, handle] : tracks)
    if (AudioSource* source = handle.get()) Fade(key, source, 0, duration);
}

void Music::ResumeWithState(GameState& state) {
  std::string theme = state.musicData && !engine::IsBlank(state.musicData->selectedTheme)
                          ? engine::ToLowerAscii(state.musicData->selectedTheme)
                          : engine::ToLowerAscii(defaultTheme);
  // The file's value only selects among this component's own themes.
  if (!HasTheme(theme)) {
    engine::Log::Warning("[Music] Saved theme '" + theme + "' is not a theme; playing '" + defaultTheme +
                         "' instead. Known keys: " + KnownKeys());
    theme = engine::ToLowerAscii(defaultTheme);
  }
  // Looked up before the saved record is adopted: a theme that is already playing gets its volume
  // at once below, while any other goes through PlayTheme.
  AudioSource* source = SourceOf(theme);
  const bool wasPlaying = source && source->isPlaying();
  if (!state.musicData) state.musicData = std::make_shared<MusicData>();
  // The record is shared with the game state, not copied, so later theme changes are written
  // straight into what will be saved.
  data = state.musicData;
  data->selectedTheme = theme;
  silenced_ = false;
  if (wasPlaying)
    RefreshVolumes(0);
  else
    PlayTheme(theme, fadeDuration);
}

// ---- the track override --------------------------------------------------------------------

void Music::PlayTrackOverride(const std::string& themeName, const std::string& trackName) {
  if (engine::IsBlank(themeName) || engine::IsBlank(trackName)) return;
  const std::string theme = engine::ToLowerAscii(themeName);
  if (!HasTheme(theme)) {
    engine::Log::Error("[Music] Track override theme '" + theme + "' not found. Known keys: " + KnownKeys());
    return;
  }
  EnsureOverrideSource();
  // An override that replaces another keeps the theme remembered by the first.
  if (!isTrackOverrideActive) themeBeforeTrackOverride = data->selectedTheme;
  isTrackOverrideActive = true;
  const int version = ++trackOverrideVersion;
  for (auto& [key, handle] : tracks)
    if (AudioSource* source = handle.get()) Fade(key, source, 0, trackOverrideFadeDuration);
  // This also ends the fade-out left by StopTrackOverride, which would otherwise go on lowering
  // the source used for the new track.
  StopFadeRoutine(TrackOverrideFadeKey);
  engine::Forget(PlayOverrideTrackSource(this, trackOverrideSource, theme, trackName, version));
}

engine::Task<void> Music::PlayOverrideTrackSource(Handle<Music> self, Handle<AudioSource> source, std::string theme,
                                                  std::string trackName, int version) {
  AudioSource* s = source.get();
  // The wanted track is still running, for instance during its own fade-out, so it is faded up
  // from its present volume and not restarted.
  if (s && s->isPlaying() && s->clip && engine::EqualsIgnoreCase(s->clip->name(), trackName)) {
    self->Fade(TrackOverrideFadeKey, s, self->TargetVolume(1), self->trackOverrideFadeDuration);
    co_return;
  }
  if (s) s->volume = 0;
  const bool ok = co_await AudioService::PlayMusicTrack(source.get(), theme, trackName, true);
  // An outdated request ends here even if it failed, so it cannot stop the override that replaced
  // it.
  if (!self || !self->isTrackOverrideActive || self->trackOverrideVersion != version) co_return;
  if (ok)
    self->Fade(TrackOverrideFadeKey, source.get(), self->TargetVolume(1), self->trackOverrideFadeDuration);
  else
    self->StopTrackOverride();
}

void Music::StopTrackOverride() {
  if (!isTrackOverrideActive) return;
  const int version = ++trackOverrideVersion;
  std::string restore = engine::IsBlank(themeBeforeTrackOverride) ? defaultTheme : themeBeforeTrackOverride;
  isTrackOverrideActive = false;
  themeBeforeTrackOverride.clear();
  if (AudioSource* source = trackOverrideSource.get()) {
    StopFadeRoutine(TrackOverrideFadeKey);
    // Fade is not used here because the source must also be stopped once silent. The lambda
    // captures nothing and takes its values as parameters: parameters are kept in the coroutine's
    // frame, whereas captures would die with the temporary lambda.
    fadeRoutines[TrackOverrideFadeKey] = StartRoutine(
        [](Music* self, Handle<AudioSource> src, float duration, int r) -> engine::Routine {
          // The fade itself, then the stop unless a new override has begun meanwhile.
          AudioSource* s = src.get();
          if (!s) co_return;
          const float start = s->volume;
          float elapsed = 0;
          while (elapsed < duration) {
            elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
            s = src.get();
            if (!s) co_return;
            s->volume = start * (1 - std::clamp(elapsed / duration, 0.0f, 1.0f));
            co_await engine::wait::NextFrame{};
          }
          s = src.get();
          if (!s) co_return;
          s->volume = 0;
          if (!self->isTrackOverrideActive && self->trackOverrideVersion == r) {
            s->Stop();
            self->fadeRoutines.erase(TrackOverrideFadeKey);
          }
        }(this, source, trackOverrideFadeDuration, version));
  }
  const std::string theme = engine::ToLowerAscii(restore);
  if (!HasTheme(theme)) {
    engine::Log::Error("[Music] Restore theme '" + theme + "' not found. Known keys: " + KnownKeys());
    return;
  }
  data->selectedTheme = theme;
  silenced_ = false;
  for (auto& [key, handle] : tracks) {
    AudioSource* source = handle.get();
    if (!source) continue;
    if (key == theme) {
      // A theme that kept playing silently under the override carries on from where it is; only a
      // stopped one is given a track.
      if (!source->isPlaying()) engine::Forget(AudioService::PlayMusic(source, theme));
      Fade(key, source, TargetVolume(1), trackOverrideFadeDuration);
    } else {
      Fade(key, source, 0, trackOverrideFadeDuration);
    }
  }
}

// ---- stopping ------------------------------------------------------------------------------

void Music::StopAll() {
  // Raising both versions makes tasks still waiting for a clip do nothing to the volume when they
  // resume.
  ++themeTransitionVersion;
  ++trackOverrideVersion;
  isTrackOverrideActive = false;
  isDuckedForFocusedSfx = false;
  // The fades end before the volumes are zeroed, or a running one would write its own value back.
  for (auto& [key, id] : fadeRoutines) StopRoutine(id);
  fadeRoutines.clear();
  for (auto& [key, handle] : tracks)
    if (AudioSource* source = handle.get()) {
      source->Stop();
      source->volume = 0;
    }
  if (AudioSource* source = trackOverrideSource.get()) {
    source->Stop();
    source->volume = 0;
  }
  silenced_ = true;
}

void Music::PauseAll() {
  std::vector<AudioSource*> sources;
  for (auto& [key, handle] : tracks) sources.push_back(handle.get());
  AudioService::Pause(sources);
  // The override source is not in tracks, so it needs its own step here and in UnpauseAll.
  if (AudioSource* source = trackOverrideSource.get(); source && source->isPlaying()) source->Pause();
}

void Music::UnpauseAll() {
  std::vector<AudioSource*> sources;
  for (auto& [key, handle] : tracks) sources.push_back(handle.get());
  AudioService::Unpause(sources);
  // A position above 0 is taken as the sign of a track paused midway; a source at 0 is left alone.
  if (AudioSource* source = trackOverrideSource.get(); source && !source->isPlaying() && source->time() > 0)
    source->UnPause();
}

// Checked on two days of the month only. With a threshold of 3, two live police change music_chaos
// to music_game and three keep it; other themes are not touched.
void Music::DayChange(TimeChangedEvent e) {
  if (e.day != 10 && e.day != 20) return;
  if (data->selectedTheme != "music_chaos") return;
  if (MessageLinks::LivePoliceCount() < MessageLinks::PoliceMusicThreshold())
    AudioService::PlayTheme("music_game", fadeDuration);
}

// ---- scene ---------------------------------------------------------------------------------

engine::GameObject* BuildMusic(engine::GameObject* parent) {
  engine::Scene::BuildBatch batch;
  auto* music = engine::GameObject::Create("Music", parent);
  // These names must match trackNames, because Awake finds the sources by them.
  for (const char* key : {"music_main", "music_game", "music_chaos"}) {
    auto* source = engine::GameObject::Create(key, music)->AddComponent<AudioSource>();
    source->spatialBlend = 0;
  }
  NewOverrideSource(music);
  // Added last, so the sources that Awake looks up already exist.
  music->AddComponent<Music>();
  return music;
}

}  // namespace graft
