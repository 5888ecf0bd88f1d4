/*
 * Plays the game's sound effects from a table of clips that the first successful load fills and
 * later requests share. A play request awaits the table, looks its key up and scales its volume by
 * the sound setting; then it uses the shared source on "SFX" or makes a child object with a source
 * of its own. The volumes, the table and the records of controlled and pause-aware sources sit in
 * one static state, which refers to scene objects by handle because they can be destroyed
 * independently. The pause and unpause calls act only on sources registered there as pause-aware.
 */
#include "presentation/AudioService.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/GameEngine.h"
#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/Scene.h"

namespace graft {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Handle;

// Holds a handle, not a pointer: the entry may outlast its object, and the handle then yields
// null. The pause and unpause passes drop such entries.
struct PauseAwareSource {
  Handle<AudioSource> source;
  // Made while the game was paused: started, not resumed, when the game runs again.
  bool startOnUnpause = false;
};

struct AudioState {
  float musicVolume = 1;
  float soundVolume = 1;
  std::map<std::string, std::shared_ptr<AudioClip>> sfx;
  // Kept apart from the table's contents: if every file was skipped, the table is empty yet counts
  // as loaded.
  bool sfxLoaded = false;
  Handle<GameObject> sfxHolder;
  std::vector<PauseAwareSource> pauseAwareSfx;
  // Keyed by the lower-cased sound key. A sound that ends by itself leaves its entry behind with a
  // dead handle until the key is played or stopped again, so a lookup must still check the handle.
  std::map<std::string, Handle<AudioSource>> controlledSfx;
  std::string lastPolicePaidOffSfx;
  std::string lastCorruptedCountrySfx;
};
engine::StaticState<AudioState> g_audio;

const std::vector<std::string> kPolicePaidOff{"police_paid_off_1", "police_paid_off_2", "police_paid_off_3",
                                              "police_paid_off_4"};
const std::vector<std::string> kCorruptedCountry{"corrupted_country_1", "corrupted_country_2"};

// The request is clamped before it is scaled, so it can never be louder than the setting. With the
// setting at 0.5, a request of 1.5 gives 0.5 and one of 0.4 gives 0.2.
float EffectVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f) * g_audio->soundVolume; }

// Decoded clips by file, for the process (like the catalogue's textures): a new session or
// a released table reads no file twice.
std::shared_ptr<AudioClip> LoadClip(const engine::AssetEntry& entry, std::string& error) {
  static auto& cache = *new std::map<std::string, std::shared_ptr<AudioClip>>;
  const std::string path = entry.path.string();
  // ReleaseSfx empties the table but not this map, so a reload after it finds the decoded clips
  // here.
  if (auto found = cache.find(path); found != cache.end()) return found->second;
  auto clip = AudioClip::LoadFile(path, error);
  if (clip) cache.emplace(path, clip);
  return clip;
}

// Without an engine instance the game counts as running, so a sound started then is not held back.
bool GameIsPaused() {
  auto* engine = GameEngine::Instance();
  return engine && engine->IsPaused;
}

// A child of "SFX" with one audio source, destroyed by the engine once the clip is over.
AudioSource* MakeSoundObject(const std::string& name, const std::shared_ptr<AudioClip>& clip, float volume,
                             float spatialBlend, bool loop) {
  // This only builds the object. The caller must start the source and, for a sound that ends,
  // schedule the destruction.
  GameObject* go = GameObject::Create(name, AudioService::GetSfxHolder());
  auto* source = go->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->spatialBlend = spatialBlend;
  source->loop = loop;
  return source;
}

}  // namespace

// ---- volumes -------------------------------------------------------------------------

void AudioService::SetMusicVolume(float v) { g_audio->musicVolume = std::clamp(v, 0.0f, 1.0f); }
void AudioService::SetSoundVolume(float v) { g_audio->soundVolume = std::clamp(v, 0.0f, 1.0f); }
float AudioService::GetMusicVolume() { return g_audio->musicVolume; }
float AudioService::GetSoundVolume() { return g_audio->soundVolume; }

// ---- the table -------------------------------------------------------------------------

engine::Task<void> AudioService::EnsureSfxLoaded() {
  auto& s = *g_audio;
  if (s.sfxLoaded) co_return;
  // Clips are small and read on the main thread, so there is never a load in flight for a
  // second request to wait on.
  const auto entries = engine::Assets::List("sfx");
  // sfxLoaded stays false here, so the next request lists the assets again.
  if (entries.empty()) {
    engine::Log::Warning("[AudioService] Failed to load SFX");
    co_return;
  }
  // Built aside and moved in as a whole once every file has been tried.
  std::map<std::string, std::shared_ptr<AudioClip>> table;
  for (const auto& entry : entries) {
    std::string error;
    auto clip = LoadClip(entry, error);
    if (!clip) {
      engine::Log::Warning("[AudioService] Skipped sound " + entry.key + ": " + error);
      continue;
    }
    // std::move is only a cast: the pointer is taken inside try_emplace, after the key has been
    // built from the clip's name. Clips named "Hit" and "hit" both give the key "hit", and the
    // later one is dropped.
    table.try_emplace(engine::ToLowerAscii(clip->name()), std::move(clip));  // the first of a name wins
  }
  s.sfx = std::move(table);
  s.sfxLoaded = true;
}

void AudioService::ReleaseSfx() {
  auto& s = *g_audio;
  if (!s.sfxLoaded) return;
  s.sfx.clear();
  s.sfxLoaded = false;
}

std::shared_ptr<AudioClip> AudioService::FindClip(const std::string& key) {
  auto& sfx = g_audio->sfx;
  auto found = sfx.find(engine::ToLowerAscii(key));
  return found == sfx.end() ? nullptr : found->second;
}

// Tries the remembered handle, then the scene by name, then makes a new object. A holder already
// marked for destruction is refused at both lookups, since new sounds would be hung on an object
// about to go.
GameObject* AudioService::GetSfxHolder() {
  auto& s = *g_audio;
  GameObject* holder = s.sfxHolder.get();
  if (!holder || holder->IsDestroyRequested()) {
    holder = engine::Scene::FindByName("SFX");
    if (!holder || holder->IsDestroyRequested()) holder = GameObject::Create("SFX");
    s.sfxHolder = holder;
  }
  return holder;
}

// ---- playing -----------------------------------------------------------------------------

void AudioService::PlaySFX(const std::string& key, float volume) { engine::Forget(PlaySFXAsync(key, volume)); }

// The key is taken by value because a coroutine can outlive its caller's string; PlaySFX does not
// wait for the task. The task finishes once the sound has started, not when it ends, so a caller
// that wants to wait must use the returned length.
engine::Task<float> AudioService::PlaySFXAsync(std::string key, float volume) {
  co_await EnsureSfxLoaded();
  auto clip = FindClip(key);
  if (!clip) {
    engine::Log::Warning("[AudioService] SFX '" + key + "' not found");
    co_return 0.0f;
  }
  GameObject* holder = GetSfxHolder();
  auto* source = holder->GetComponent<AudioSource>();
  // The scene gives "SFX" its source; a holder made here gets a plain one.
  if (!source) source = holder->AddComponent<AudioSource>();
  source->PlayOneShot(clip, EffectVolume(volume));
  co_return clip->length();
}

void AudioService::PlaySFXAt(const std::string& key, const glm::vec3& position, float volume) {
  // The lambda takes its values as parameters, not captures. Parameters are copied into the
  // coroutine's frame, while captures live in the temporary lambda, which is gone after this
  // statement even if the coroutine is still suspended.
  engine::Forget([](std::string k, glm::vec3 at, float v) -> engine::Task<void> {
    co_await EnsureSfxLoaded();
    auto clip = FindClip(k);
    if (!clip) {
      engine::Log::Warning("[AudioService] SFX '" + k + "' not found");
      co_return;
    }
    AudioSource* source = MakeSoundObject("SFX_" + k, clip, EffectVolume(v), 1.0f, false);
    source->transform().SetPosition(at);
    source->Play();
    // The delay counts from the start of the sound: a clip of 2 s has its object destroyed after
    // 2.25 s.
    engine::Scene::Destroy(source->gameObject(), clip->length() + DestroyMarginSeconds);
  }(key, position, volume));
}

void AudioService::PlayControlledSFX(const std::string& key, float volume) {
  std::string lowered = engine::ToLowerAscii(key);
  // Cut off before the table is awaited, so a new request always silences the old sound.
  StopControlledSFX(lowered);
  engine::Forget([](std::string k, float v) -> engine::Task<void> {
    co_await EnsureSfxLoaded();
    auto clip = FindClip(k);
    if (!clip) {
      engine::Log::Warning("[AudioService] Controlled SFX '" + k + "' not found");
      co_return;
    }
    StopControlledSFX(k);  // a request made while this one waited
    AudioSource* source = MakeSoundObject("ControlledSFX_" + k, clip, EffectVolume(v), 0.0f, false);
    source->Play();
    // The earlier sound of this key was stopped and its entry erased just above, so this
    // assignment never overwrites the only handle to a sound still playing.
    g_audio->controlledSfx[k] = source;
    engine::Scene::Destroy(source->gameObject(), clip->length() + DestroyMarginSeconds);
  }(std::move(lowered), volume));
}

void AudioService::StopControlledSFX(const std::string& key) {
  auto& controlled = g_audio->controlledSfx;
  auto found = controlled.find(engine::ToLowerAscii(key));
  if (found == controlled.end()) return;
  // The handle is copied out first, because erasing the entry invalidates the iterator.
  Handle<AudioSource> source = found->second;
  controlled.erase(found);
  if (AudioSource* s = source.get()) {
    s->Stop();
    engine::Scene::Destroy(s->gameObject());
  }
}

void AudioService::StopAllControlledSFX() {
  auto controlled = std::move(g_audio->controlledSfx);
  // A moved-from map is valid but its contents are unspecified, so it is cleared explicitly.
  g_audio->controlledSfx.clear();
  for (auto& [key, source] : controlled)
    if (AudioSource* s = source.get()) {
      s->Stop();
      engine::Scene::Destroy(s->gameObject());
    }
}

engine::Task<Handle<AudioSource>> AudioService::PlayWorldPoliceSearchingLoop(glm::vec3 position) {
  co_await EnsureSfxLoaded();
  auto clip = FindClip("worldpolicesearching");
  if (!clip) {
    engine::Log::Warning("[AudioService] SFX 'worldpolicesearching' not found");
    co_return Handle<AudioSource>();
  }
  AudioSource* source = MakeSoundObject("WorldPoliceSearchingAudio", clip, EffectVolume(1.0f), 0.0f, true);
  source->transform().SetPosition(position);
  // Read after the await, so it tells whether the game is paused at the moment the source is made.
  const bool paused = GameIsPaused();
  // The source is registered even when it cannot start yet: this entry is what lets
  // UnpausePauseAwareSfx find it and start it later.
  g_audio->pauseAwareSfx.push_back({source, paused});
  if (!paused) source->Play();
  co_return Handle<AudioSource>(source);
}

void AudioService::StopAndDestroy(AudioSource* source) {
  if (!source) return;
  // Entries are matched by live pointer. A dead handle gives null and the source is not null here,
  // so dead entries stay until a pause or unpause pass removes them.
  std::erase_if(g_audio->pauseAwareSfx, [&](const PauseAwareSource& e) { return e.source.get() == source; });
  source->Stop();
  engine::Scene::Destroy(source->gameObject());
}

void AudioService::PausePauseAwareSfx() {
  // The loop runs over a copy because its body may erase from the real list, which would
  // invalidate the iteration.
  auto entries = g_audio->pauseAwareSfx;
  for (const auto& entry : entries) {
    AudioSource* source = entry.source.get();
    if (!source) {
      std::erase_if(g_audio->pauseAwareSfx, [&](const PauseAwareSource& e) { return e.source == entry.source; });
      continue;
    }
    if (source->isPlaying()) source->Pause();
  }
}

void AudioService::UnpausePauseAwareSfx() {
  auto& list = g_audio->pauseAwareSfx;
  // Dead entries go first; the loop below then visits a copy of what is left and checks each
  // handle again.
  std::erase_if(list, [](const PauseAwareSource& e) { return !e.source; });
  for (auto& entry : std::vector<PauseAwareSource>(list)) {
    AudioSource* source = entry.source.get();
    if (!source || source->isPlaying()) continue;
    // A source made during the pause has never played, so there is nothing to resume and it needs
    // Play. The others are resumed only if they are paused or have got past time 0; one that never
    // started stays silent.
    if (entry.startOnUnpause) {
      // A search that began while the game was paused (restored by a load under the menu).
      source->Play();
    } else if (source->isPaused() || source->time() > 0) {
      source->UnPause();
    }
  }
  // Cleared on the real list, not the copy. From the next pause on, these sources are resumed
  // where they stopped instead of being started over.
  for (auto& entry : list) entry.startOnUnpause = false;
}

// ---- the game's sounds ---------------------------------------------------------------

void AudioService::PlayBuilding() { PlaySFX("building", 1.0f); }
void AudioService::PlayFail() { PlaySFX("fail", 1.0f); }
void AudioService::PlayChaChing() { PlaySFX("cha_ching", 1.0f); }
void AudioService::PlayGameOver() { PlaySFX("gameover_fail", 1.0f); }
void AudioService::PlaySuccess() { PlaySFX("success", 1.0f); }
void AudioService::PlayContinentWin() { PlaySFX("region_fanfare", 1.0f); }
void AudioService::PlayContinentLoss() { PlaySFX("region_loss", 1.0f); }
void AudioService::PlayPaperNotification() { PlaySFX("notification_paper", 1.0f); }
void AudioService::PlayIntelNotification() { PlaySFX("notification_intel", 0.4f); }

// Draws again until the pick differs from the last one, then stores it through the reference for
// the next call. With two candidates the result is always the other one: after corrupted_country_1
// comes corrupted_country_2. The list must not be empty, as the first draw indexes it unchecked,
// and its names must differ, or the loop would not end; a single candidate skips the loop.
std::string AudioService::PickWithoutRepeat(const std::vector<std::string>& candidates, std::string& last) {
  const int n = static_cast<int>(candidates.size());
  std::string pick = candidates[static_cast<std::size_t>(engine::Random::Range(0, n))];
  while (n > 1 && pick == last) pick = candidates[static_cast<std::size_t>(engine::Random::Range(0, n))];
  last = pick;
  return pick;
}

void AudioService::PlayPolicePaidOff() { PlaySFX(PickWithoutRepeat(kPolicePaidOff, g_audio->lastPolicePaidOffSfx), 1.0f); }

void AudioService::PlayCorruptedCountry() {
  PlaySFX(PickWithoutRepeat(kCorruptedCountry, g_audio->lastCorruptedCountrySfx), 0.6f);
}

engine::Task<void> AudioService::PlayWelcomeStartSequence(float musicFadeDuration) {
  FadeOutMusic(1.0f);
  const float length = co_await PlaySFXAsync("region_fanfare", 0.7f);
  // The await above returns as soon as the fanfare starts, so its length is waited out here. A
  // missing clip gives 0 and the theme follows without a wait.
  if (length > 0) co_await engine::Delay(length);  // game time: stands still while paused
  PlayTheme("music_game", musicFadeDuration);
}

// ---- music (stand-ins) -----------------------------------------------------------------

void AudioService::PlayTheme(const std::string&, float) {}
void AudioService::FadeOutMusic(float) {}
void AudioService::PlayBossMessageMusic() {}
void AudioService::StopBossMessageMusic() {}
engine::Task<void> AudioService::PreloadMusicTheme(const std::string&) { co_return; }
void AudioService::PlayMusicTheme(const std::string& theme) { PlayTheme(theme, 0.0f); }
void AudioService::StopMusic() {}
void AudioService::SetMusicDuckedForFocusedSfx(bool) {}

}  // namespace graft
