// The music side of AudioService: the facade over the registered Music component, the
// clips of each theme (loaded once per process and kept) and the rotation within a theme.
#include <algorithm>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "presentation/AudioClipCache.h"
#include "presentation/AudioService.h"
#include "presentation/MessageLinks.h"
#include "presentation/Music.h"

namespace graft {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using ClipList = AudioService::ClipList;

struct MusicState {
  engine::Handle<Music> music;
  // Finished loads by theme, under the name as passed to GetMusicClips. Its callers here
  // lower-case the name first; another spelling would load and store the theme a second time.
  std::map<std::string, ClipList> clipsByTheme;
  // For each theme, the position of the next clip to play. It is an index into whatever list
  // GetNextMusicClip is given, which may be shorter than the stored one.
  std::map<std::string, int> indexByTheme;
};
engine::StaticState<MusicState> g_music;

// Outlives the resets of the statics: a test sets it before its scene is built.
AudioService::MusicClipLoader& Loader() {
  static auto& loader = *new AudioService::MusicClipLoader;
  return loader;
}

// Null before a component registers and after it is gone; the facade calls below then do nothing.
Music* Registered() { return g_music->music.get(); }

// The clips of a theme, the files under "music/<theme>/" in the catalogue; none when there
// are none. The theme is one of the component's own keys, matched against catalogue keys.
engine::Task<std::optional<ClipList>> LoadLabelClips(std::string label) {
  // The closing slash keeps a theme from matching a longer folder name: "music/music_game/" does
  // not take in files under "music/music_game2/".
  const auto entries = engine::Assets::ListByPrefix("music/" + label + "/");
  // No files at all is told apart from files that all failed to load. GetMusicClips reports the
  // first and tries again next time, but stores the empty list of the second.
  if (entries.empty()) co_return std::nullopt;
  ClipList clips;
  for (const auto& entry : entries) {
    std::string error;
    if (auto clip = LoadClipCached(entry, error))
      clips.push_back(std::move(clip));
    else
      engine::Log::Warning("[AudioService] Skipped music " + entry.key + ": " + error);
  }
  co_return clips;
}

}  // namespace

// ---- the facade ----------------------------------------------------------------------------

void AudioService::Register(Music* music) { g_music->music = music; }
void AudioService::Unregister(Music* music) {
  // Clears the slot only if it still holds this component. If a new one registered before the old
  // one left, the new one stays.
  if (g_music->music.get() == music) g_music->music.Reset();
}
Music* AudioService::GetMusic() { return Registered(); }

void AudioService::PlayTheme(const std::string& theme) {
  if (Music* m = Registered()) m->PlayTheme(theme, m->fadeDuration);
}
void AudioService::PlayTheme(const std::string& theme, float fadeDuration) {
  if (Music* m = Registered()) m->PlayTheme(theme, fadeDuration);
}
void AudioService::FadeOutMusic(float duration) {
  if (Music* m = Registered()) m->FadeOutThemes(duration);
}
void AudioService::PlayBossMessageMusic() {
  if (Music* m = Registered()) m->PlayTrackOverride(BossMessageMusicTheme, BossMessageMusicTrack);
}
void AudioService::StopBossMessageMusic() {
  if (Music* m = Registered()) m->StopTrackOverride();
}
void AudioService::StopMusic() {
  if (Music* m = Registered()) m->StopAll();
}
void AudioService::PauseMusic() {
  if (Music* m = Registered()) m->PauseAll();
}
void AudioService::UnpauseMusic() {
  if (Music* m = Registered()) m->UnpauseAll();
}
void AudioService::PlayMusicTheme(const std::string& theme) { PlayTheme(theme); }
void AudioService::SetMusicDuckedForFocusedSfx(bool value) {
  if (Music* m = Registered()) m->SetDuckedForFocusedSfx(value);
}
std::string AudioService::SelectedMusicTheme() {
  Music* m = Registered();
  // The && binds tighter than the ?:, so both pointers are checked before the theme is read.
  return m && m->data ? m->data->selectedTheme : "";
}

// Applies to themes not yet stored, since GetMusicClips looks in its map before it asks a loader.
// An empty loader brings back loading from the catalogue.
void AudioService::SetMusicClipLoader(MusicClipLoader loader) { Loader() = std::move(loader); }

// ---- clips ---------------------------------------------------------------------------------

engine::Task<void> AudioService::PreloadMusicTheme(const std::string& label) {
  // The returned list is dropped; the point is that GetMusicClips stores it, so a later play need
  // not load.
  co_await GetMusicClips(engine::ToLowerAscii(label));
}

engine::Task<ClipList> AudioService::GetMusicClips(std::string theme) {
  if (auto found = g_music->clipsByTheme.find(theme); found != g_music->clipsByTheme.end()) co_return found->second;
  std::optional<ClipList> loaded;
  if (Loader())
    loaded = co_await Loader()(theme);
  else
    loaded = co_await LoadLabelClips(theme);
  // Nothing is stored on this path, so the next request for the theme loads again.
  if (!loaded) {
    engine::Log::Warning("[AudioService] Failed to load music label: " + theme);
    co_return ClipList{};
  }
  // Two requests may have loaded the same theme at once: the first to finish is kept.
  if (auto found = g_music->clipsByTheme.find(theme); found != g_music->clipsByTheme.end()) co_return found->second;
  ClipList clips;
  // Nulls are dropped before the sort, which reads the name of every clip.
  for (auto& clip : *loaded)
    if (clip) clips.push_back(std::move(clip));
  // Ordering by name makes the rotation independent of the order in which the loader returned the
  // files; clips with equal names keep their loaded order.
  std::stable_sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
  const int count = static_cast<int>(clips.size());
  // The rotation starts at a random clip. It is drawn once, when the theme is stored, so later
  // requests carry on from the current position.
  g_music->indexByTheme[theme] = count > 0 ? engine::Random::Range(0, count) : 0;
  g_music->clipsByTheme[theme] = clips;
  co_return clips;
}

engine::Task<std::shared_ptr<AudioClip>> AudioService::GetMusicClip(std::string theme, std::string trackName) {
  if (engine::IsBlank(theme) || engine::IsBlank(trackName)) co_return nullptr;
  ClipList clips = co_await GetMusicClips(engine::ToLowerAscii(theme));
  for (auto& clip : clips)
    if (engine::EqualsIgnoreCase(clip->name(), trackName)) co_return clip;
  co_return nullptr;
}

bool AudioService::IsLateGameTrack(const std::string& clipName) {
  return std::any_of(LateGameMusicTracks.begin(), LateGameMusicTracks.end(),
                     [&](std::string_view late) { return engine::EqualsIgnoreCase(clipName, late); });
}

ClipList AudioService::GetThemeRotationClips(const std::string& theme, const ClipList& clips) {
  // Only this theme is filtered. The comparison is exact, so the name must already be in lower
  // case, as PlayMusic makes it.
  if (theme != "music_game") return clips;
  // Asked anew on each call, so the late tracks join the rotation at the first pick after the
  // threshold is reached.
  const bool lateUnlocked = MessageLinks::CorruptedCountriesPercent() >= LateGameMusicCorruptionThreshold;
  ClipList rotation;
  for (const auto& clip : clips) {
    // The boss message track is left out of the rotation; PlayBossMessageMusic asks for it by
    // name.
    if (!clip || engine::EqualsIgnoreCase(clip->name(), BossMessageMusicTrack)) continue;
    if (!lateUnlocked && IsLateGameTrack(clip->name())) continue;
    rotation.push_back(clip);
  }
  return rotation;
}

std::shared_ptr<AudioClip> AudioService::GetNextMusicClip(const std::string& theme, const ClipList& clips) {
  if (clips.empty()) return nullptr;
  const int count = static_cast<int>(clips.size());
  // A reference into the map, so the step below is remembered; a theme without an entry starts at
  // 0.
  int& position = g_music->indexByTheme[theme];
  // The position may come from a longer list. If it was drawn as 5 among six clips and the filter
  // leaves four, play starts at 0.
  if (position < 0 || position >= count) position = 0;
  auto clip = clips[static_cast<std::size_t>(position)];
  // A looping track that wins the draw keeps its position, so the next call returns it again.
  // Otherwise the position moves on and wraps: from 2 in a list of three, (2 + 1) % 3 gives 0.
  if (!(IsLoopingTrack(clip.get()) && engine::Random::Value() < LoopingTrackRepeatChance))
    position = (position + 1) % count;
  return clip;
}

bool AudioService::IsLoopingTrack(const AudioClip* clip) {
  if (!clip) return false;
  return engine::ToLowerAscii(clip->name()).find("looping") != std::string::npos;
}

// Uses find instead of the index operator, so asking about an unknown theme adds no entry.
int AudioService::MusicRotationPosition(const std::string& theme) {
  auto found = g_music->indexByTheme.find(theme);
  return found == g_music->indexByTheme.end() ? 0 : found->second;
}

// ---- playing -------------------------------------------------------------------------------

engine::Task<void> AudioService::PlayMusic(AudioSource* sourcePtr, std::string themeName) {
  // The raw pointer is turned into a handle before the await, because the source can be destroyed
  // while the clips load. It is checked again afterwards and only then used.
  engine::Handle<AudioSource> source(sourcePtr);
  if (!source) co_return;
  const std::string theme = engine::ToLowerAscii(themeName);
  ClipList clips = co_await GetMusicClips(theme);
  if (!source) co_return;
  if (clips.empty()) {
    engine::Log::Warning("[AudioService] No music found for label: " + theme);
    co_return;
  }
  ClipList rotation = GetThemeRotationClips(theme, clips);
  if (rotation.empty()) {
    engine::Log::Warning("[AudioService] No playable music found for label: " + theme);
    co_return;
  }
  AudioSource* s = source.get();
  // The main theme loops its first clip by name and leaves the rotation alone. Any other theme
  // plays one clip without looping, so the music moves on only when PlayMusic is called again.
  if (theme == "music_main") {
    s->clip = rotation.front();
    s->loop = true;
  } else {
    s->clip = GetNextMusicClip(theme, rotation);
    s->loop = false;
  }
  s->Play();
}

engine::Task<bool> AudioService::PlayMusicTrack(AudioSource* sourcePtr, std::string theme, std::string trackName,
                                                bool loop) {
  engine::Handle<AudioSource> source(sourcePtr);
  if (!source) co_return false;
  auto clip = co_await GetMusicClip(theme, trackName);
  if (!source) co_return false;
  // Checked before the source is touched, so a missing track leaves its clip and loop setting as
  // they were.
  if (!clip) {
    engine::Log::Warning("[AudioService] Music track '" + trackName + "' not found under label '" + theme + "'.");
    co_return false;
  }
  AudioSource* s = source.get();
  s->loop = loop;
  s->clip = clip;
  s->Play();
  co_return true;
}

void AudioService::Pause(const std::vector<AudioSource*>& sources) {
  for (AudioSource* source : sources)
    if (source && source->isPlaying()) source->Pause();
}

void AudioService::Unpause(const std::vector<AudioSource*>& sources) {
  // The time test leaves alone a source that has not begun to play.
  for (AudioSource* source : sources)
    if (source && !source->isPlaying() && source->time() > 0) source->UnPause();
}

}  // namespace graft
