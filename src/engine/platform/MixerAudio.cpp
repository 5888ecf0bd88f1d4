// SDL_mixer backend: each engine voice plays on one mixer channel. A clip is converted to
// the device format when it starts, and the converted copy is what is kept: a clip that can
// read its file again keeps no samples of its own. The copies of clips no voice plays are
// kept up to a budget, the most recently started first, so that the short sounds played
// again and again are converted once, while the music, a few megabytes a track, is let go
// once it has been played.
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
  int voices = 0;             // started and not stopped: they play from `data`
  std::uint64_t started = 0;  // when a voice last started with it
};

class MixerAudio final : public AudioBackend {
 public:
  MixerAudio(const MixerLibrary& mixer, std::size_t idleBytesKept) : mix_(mixer), idleBytesKept_(idleBytesKept) {}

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
    ++c->voices;
    c->started = ++starts_;
    clipOf_[voice] = clip->id();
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
    if (auto it = clipOf_.find(voice); it != clipOf_.end()) {
      if (auto c = converted_.find(it->second); c != converted_.end() && c->second.voices > 0) --c->second.voices;
      clipOf_.erase(it);
      LetGoIdle(idleBytesKept_);
    }
  }

  std::size_t convertedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, c] : converted_) bytes += c.data.size();
    return bytes;
  }

 private:
  // The voice's channel while it still owns it (a finished channel may be reused).
  int Channel(int voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return -1;
    return owner_[std::size_t(it->second)] == voice ? it->second : -1;
  }

  Converted* Convert(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->sampleFrames() == 0) return nullptr;
    if (auto found = converted_.find(clip->id()); found != converted_.end() && found->second.chunk)
      return &found->second;
    // Room first, so that a track let go and the next one converted are never held at once.
    LetGoIdle(idleBytesKept_);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->frequency(), format_, Uint8(channels_),
                          rate_) < 0)
      return nullptr;
    const std::vector<std::int16_t> samples = clip->ReadSamples();
    std::size_t bytes = samples.size() * 2;
    Converted c;
    c.data.resize(bytes * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), samples.data(), bytes);
    cvt.len = int(bytes);
    cvt.buf = c.data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.data.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    c.data.shrink_to_fit();
    c.chunk = mix_.Mix_QuickLoad_RAW(c.data.data(), Uint32(c.data.size()));
    if (!c.chunk) return nullptr;
    c.clip = clip;
    return &(converted_[clip->id()] = std::move(c));
  }

  // Frees the converted copies no voice plays: those of clips that are gone, then the least
  // recently started until the rest come to at most `keep` bytes.
  void LetGoIdle(std::size_t keep) {
    std::size_t idle = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;  // (started, clip id)
    for (auto it = converted_.begin(); it != converted_.end();) {
      if (it->second.voices > 0) {
        ++it;
      } else if (it->second.clip.expired()) {
        mix_.Mix_FreeChunk(it->second.chunk);
        it = converted_.erase(it);
      } else {
        idle += it->second.data.size();
        byAge.emplace_back(it->second.started, it->first);
        ++it;
      }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [started, id] : byAge) {
      if (idle <= keep) break;
      auto it = converted_.find(id);
      idle -= it->second.data.size();
      mix_.Mix_FreeChunk(it->second.chunk);
      converted_.erase(it);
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
  std::unordered_map<int, std::uint64_t> clipOf_;  // a started voice's clip
  std::size_t idleBytesKept_;
  std::uint64_t starts_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& error) {
  return OpenMixerAudioFrom("libSDL2_mixer-2.0.so.0", error);
}

std::unique_ptr<AudioBackend> OpenMixerAudioFrom(const char* library, std::string& error, std::size_t idleBytesKept) {
  const MixerLibrary* mixer = LoadMixer(library, error);
  if (!mixer) return nullptr;
  auto a = std::make_unique<MixerAudio>(*mixer, idleBytesKept);
  if (!a->Open(error)) return nullptr;
  return a;
}

std::size_t ConvertedAudioBytes(const AudioBackend& backend) {
  const auto* mixer = dynamic_cast<const MixerAudio*>(&backend);
  return mixer ? mixer->convertedBytes() : 0;
}

}  // namespace engine::platform
