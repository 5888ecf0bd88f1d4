// SDL_mixer backend: each engine voice plays on one mixer channel. Clips are converted
// to the device format once and kept while the clip lives.
//
// The mixer library is loaded when audio first opens, not linked: it pulls in a few dozen
// libraries of its own (synthesisers, sound servers), which would cost every start, the
// headless runs and the first picture among them. Without it the game runs silent.
#include "engine/platform/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine::platform {
namespace {

constexpr int kChannels = 64;

// The mixer's entry points, looked up once per process. The library stays loaded.
#define GRAFT_MIXER_ENTRY_POINTS(X) \
  X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_QuickLoad_RAW) \
  X(Mix_FreeChunk) X(Mix_PlayChannel) X(Mix_HaltChannel) X(Mix_Volume) X(Mix_SetPanning) X(Mix_Pause) \
  X(Mix_Resume) X(Mix_Playing) X(Mix_GetChunk)

struct MixerLibrary {
#define GRAFT_MIXER_SLOT(name) decltype(&::name) name = nullptr;
  GRAFT_MIXER_ENTRY_POINTS(GRAFT_MIXER_SLOT)
#undef GRAFT_MIXER_SLOT
};

template <typename F>
bool Bind(void* library, const char* name, F& slot, std::string& error) {
  slot = reinterpret_cast<F>(dlsym(library, name));
  if (!slot) error = std::string("no audio: the mixer library has no ") + name;
  return slot != nullptr;
}

// The mixer's entry points from `path`, or null with `error` set. A library once found is
// kept for the process; one that fails is asked again on the next open.
const MixerLibrary* LoadMixer(const char* path, std::string& error) {
  static std::unordered_map<std::string, MixerLibrary> loaded;
  if (auto it = loaded.find(path); it != loaded.end()) return &it->second;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("no audio: the mixer library is missing (") + (why ? why : path) + ")";
    return nullptr;
  }
  MixerLibrary m;
#define GRAFT_MIXER_BIND(name) &&Bind(library, #name, m.name, error)
  const bool all = true GRAFT_MIXER_ENTRY_POINTS(GRAFT_MIXER_BIND);
#undef GRAFT_MIXER_BIND
  if (!all) {
    dlclose(library);
    return nullptr;
  }
  return &loaded.emplace(path, m).first->second;
}

struct Converted {
  std::weak_ptr<AudioClip> clip;
  std::vector<Uint8> data;  // device format
  Mix_Chunk* chunk = nullptr;
};

class MixerAudio final : public AudioBackend {
 public:
  explicit MixerAudio(const MixerLibrary& mixer) : mix_(mixer) {}

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    if (mix_.Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
      error = std::string("no audio device: ") + SDL_GetError();  // the mixer reports through SDL
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mix_.Mix_QuerySpec(&rate_, &format_, &channels_);
    mix_.Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    open_ = true;
    return true;
  }

  ~MixerAudio() override {
    if (!open_) return;
    mix_.Mix_HaltChannel(-1);
    for (auto& [id, c] : converted_) mix_.Mix_FreeChunk(c.chunk);
    for (auto& [voice, chunk] : offsetChunks_) mix_.Mix_FreeChunk(chunk);
    mix_.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Start(int voice, const std::shared_ptr<AudioClip>& clip, float offset, bool loop, const VoiceMix& mix) override {
    Converted* c = Convert(clip);
    if (!c) return;
    Mix_Chunk* chunk = c->chunk;
    if (offset > 0) {
      // A view into the converted data from the offset on; freed with the voice.
      int frameBytes = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
      std::size_t skip = std::size_t(offset * float(rate_)) * std::size_t(frameBytes);
      if (skip >= c->data.size()) return;
      chunk = mix_.Mix_QuickLoad_RAW(c->data.data() + skip, Uint32(c->data.size() - skip));
      if (!chunk) return;
      offsetChunks_[voice] = chunk;
    }
    int ch = mix_.Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return;
    owner_[std::size_t(ch)] = voice;
    channelOf_[voice] = ch;
    SetMix(voice, mix);
  }

  void SetMix(int voice, const VoiceMix& mix) override {
    int ch = Channel(voice);
    if (ch < 0) return;
    mix_.Mix_Volume(ch, int(std::clamp(mix.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    float pan = std::clamp(mix.pan, -1.0f, 1.0f);
    auto left = Uint8(255 * std::min(1.0f, 1.0f - pan)), right = Uint8(255 * std::min(1.0f, 1.0f + pan));
    mix_.Mix_SetPanning(ch, left, right);
  }

  void Pause(int voice) override {
    if (int ch = Channel(voice); ch >= 0) mix_.Mix_Pause(ch);
  }
  void Resume(int voice) override {
    if (int ch = Channel(voice); ch >= 0) mix_.Mix_Resume(ch);
  }
  void Stop(int voice) override {
    if (int ch = Channel(voice); ch >= 0) {
      mix_.Mix_HaltChannel(ch);
      owner_[std::size_t(ch)] = 0;
    }
    channelOf_.erase(voice);
    if (auto it = offsetChunks_.find(voice); it != offsetChunks_.end()) {
      mix_.Mix_FreeChunk(it->second);
      offsetChunks_.erase(it);
    }
  }

 private:
  // The voice's channel while it still owns it (a finished channel may be reused).
  int Channel(int voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return -1;
    return owner_[std::size_t(it->second)] == voice ? it->second : -1;
  }

  Converted* Convert(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->samples().empty()) return nullptr;
    auto& c = converted_[clip->id()];
    if (c.chunk) return &c;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->frequency(), format_, Uint8(channels_),
                          rate_) < 0)
      return nullptr;
    std::size_t bytes = clip->samples().size() * 2;
    cvt.len = int(bytes);
    c.data.resize(bytes * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), clip->samples().data(), bytes);
    cvt.buf = c.data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.data.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = mix_.Mix_QuickLoad_RAW(c.data.data(), Uint32(c.data.size()));
    c.clip = clip;
    PurgeExpired();
    return c.chunk ? &c : nullptr;
  }

  void PurgeExpired() {
    for (auto it = converted_.begin(); it != converted_.end();) {
      if (it->second.clip.expired() && it->second.chunk) {
        Mix_Chunk* chunk = it->second.chunk;
        bool playing = false;
        for (int ch = 0; ch < kChannels; ++ch)
          if (mix_.Mix_Playing(ch) && mix_.Mix_GetChunk(ch) == chunk) playing = true;
        if (!playing) {
          mix_.Mix_FreeChunk(chunk);
          it = converted_.erase(it);
          continue;
        }
      }
      ++it;
    }
  }

  const MixerLibrary& mix_;
  bool open_ = false;
  int rate_ = 48000, channels_ = 2;
  Uint16 format_ = AUDIO_S16SYS;
  std::vector<int> owner_;
  std::unordered_map<int, int> channelOf_;
  std::unordered_map<std::uint64_t, Converted> converted_;
  std::unordered_map<int, Mix_Chunk*> offsetChunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& error) {
  return OpenMixerAudioFrom("libSDL2_mixer-2.0.so.0", error);
}

std::unique_ptr<AudioBackend> OpenMixerAudioFrom(const char* library, std::string& error) {
  const MixerLibrary* mixer = LoadMixer(library, error);
  if (!mixer) return nullptr;
  auto a = std::make_unique<MixerAudio>(*mixer);
  if (!a->Open(error)) return nullptr;
  return a;
}

}  // namespace engine::platform
