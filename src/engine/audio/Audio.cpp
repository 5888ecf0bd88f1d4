/*
 * Keeps a list of playing voices, advances it once a frame and mirrors each change to the backend
 * if one is set. AudioSource's playback calls go through Audio's static functions, which find
 * voices by source pointer. Play and SetTime stop the previous clip voice before starting another,
 * while one-shots pile up beside it. The first Play or PlayOneShot installs the frame hook that
 * moves positions on. Voices hold plain pointers to their sources, so a source must remove its
 * voices before it dies.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// position is in seconds. mix is the last mix given to the backend; Update compares against it, so
// an unchanged voice costs no device call.
struct Audio::Voice {
  int id = 0;
  const AudioSource* source = nullptr;  // cleared voices are removed before the source goes
  std::shared_ptr<AudioClip> clip;
  float position = 0;
  float volumeScale = 1;
  bool loop = false;
  bool oneShot = false;
  bool paused = false;
  VoiceMix mix;
};

namespace {
constexpr std::size_t kPlayedKept = 256;

struct AudioState {
  std::vector<Audio::Voice> voices;
  std::vector<PlayedSound> played;
  // Starts at 1 because StartVoice returns 0 for "nothing started".
  int nextVoice = 1;
  float master = 1;
};
StaticState<AudioState> g_audio(10);

// In the order of enabling. The vector is never deleted, so it outlives static destruction.
std::vector<AudioListener*>& Listeners() {
  static auto& l = *new std::vector<AudioListener*>;
  return l;
}

AudioBackend*& BackendSlot() {
  static AudioBackend* b = nullptr;
  return b;
}

// Sets `right` in every case: with neither listener nor camera, the ear sits at the origin with +X
// to its right.
glm::vec3 ListenerPosition(glm::vec3& right) {
  right = {1, 0, 0};
  const Component* ear = AudioListener::current();
  if (!ear) ear = Camera::main();
  if (!ear) return glm::vec3(0.0f);
  right = ear->transform().right();
  return ear->transform().position();
}

// Example: volume 0.5, scale 1, master 1, minDistance 1, distance 4 give an attenuation of 0.25.
// With blend 1 the gain is 0.125; with blend 0.5 the factor is 1 + (0.25 - 1) * 0.5 = 0.625 and
// the gain 0.3125.
VoiceMix ComputeMix(const Audio::Voice& v, float master) {
  const AudioSource& s = *v.source;
  VoiceMix m;
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale;
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    glm::vec3 right;
    glm::vec3 ear = ListenerPosition(right);
    glm::vec3 to = s.transform().position() - ear;
    float d = glm::length(to);
    // The floor keeps the attenuation above zero, and maxD is raised to minD because std::clamp
    // needs ordered bounds.
    float minD = std::max(s.minDistance, 1e-3f), maxD = std::max(s.maxDistance, minD);
    float att = minD / std::clamp(d, minD, maxD);
    // The cosine of the angle to the right axis: 1 straight right, 0 ahead or behind. At the ear
    // itself there is no direction, so the sound stays centred.
    float pan = d > 1e-5f ? glm::dot(to / d, glm::normalize(right)) : 0.0f;
    gain *= 1.0f + (att - 1.0f) * blend;
    m.pan = std::clamp(pan * blend, -1.0f, 1.0f);
  }
  m.gain = std::clamp(gain * master, 0.0f, 1.0f);
  return m;
}
}  // namespace

void Audio::SetBackend(AudioBackend* backend) { BackendSlot() = backend; }
AudioBackend* Audio::backend() { return BackendSlot(); }
float Audio::masterVolume() { return g_audio->master; }
void Audio::SetMasterVolume(float volume) { g_audio->master = std::clamp(volume, 0.0f, 1.0f); }

// Returns the new voice's id, or 0 without a source, a clip or any sample frames. The start is
// recorded whether or not a backend exists.
int Audio::StartVoice(AudioSource* source, std::shared_ptr<AudioClip> clip, float offset, bool loop, float volumeScale,
                      bool oneShot) {
  auto& s = *g_audio;
  if (!source || !clip || clip->sampleFrames() == 0) return 0;
  Voice v;
  v.id = s.nextVoice++;
  v.source = source;
  v.clip = std::move(clip);
  v.position = std::clamp(offset, 0.0f, v.clip->length());
  v.volumeScale = std::max(volumeScale, 0.0f);
  v.loop = loop;
  v.oneShot = oneShot;
  v.mix = ComputeMix(v, s.master);
  s.played.push_back({v.clip->name(), v.mix.gain, v.mix.pan, loop, oneShot});
  if (s.played.size() > kPlayedKept) s.played.erase(s.played.begin());
  if (auto* b = backend()) b->Start(v.id, v.clip, v.position, loop, v.mix);
  // Last, because the record and the backend's Start read v before it is moved away.
  s.voices.push_back(std::move(v));
  return s.voices.back().id;
}

void Audio::StopVoicesOf(const AudioSource* source, bool oneShotsToo) {
  auto& s = *g_audio;
  // The predicate also tells the backend, so a voice leaves the list and the device together.
  std::erase_if(s.voices, [&](const Voice& v) {
    if (v.source != source || (v.oneShot && !oneShotsToo)) return false;
    if (auto* b = backend()) b->Stop(v.id);
    return true;
  });
}

void Audio::PauseVoicesOf(const AudioSource* source, bool paused) {
  for (auto& v : g_audio->voices) {
    // Covers one-shots too. Voices already in the wanted state are skipped, so the backend gets no
    // repeated Pause or Resume.
    if (v.source != source || v.paused == paused) continue;
    v.paused = paused;
    if (auto* b = backend()) paused ? b->Pause(v.id) : b->Resume(v.id);
  }
}

// The pointer goes into the voice vector: any start, stop or Update may invalidate it.
const Audio::Voice* Audio::MainVoiceOf(const AudioSource* source) {
  for (auto& v : g_audio->voices)
    if (v.source == source && !v.oneShot) return &v;
  return nullptr;
}

float Audio::VoicePosition(const Voice& voice) { return voice.position; }
bool Audio::VoicePaused(const Voice& voice) { return voice.paused; }

int Audio::activeVoiceCount() {
  auto& v = g_audio->voices;
  return static_cast<int>(std::count_if(v.begin(), v.end(), [](const Voice& x) { return !x.paused; }));
}
const std::vector<PlayedSound>& Audio::played() { return g_audio->played; }
void Audio::ClearPlayed() { g_audio->played.clear(); }

void Audio::Update(float realSeconds) {
  auto& s = *g_audio;
  std::erase_if(s.voices, [&](Voice& v) {
    if (!v.paused) {
      v.position += realSeconds;
      float len = v.clip->length();
      if (v.position >= len) {
        if (v.loop && len > 0) {
          // With a length of 2 s, 1.9 + 0.3 wraps to 0.2. The backend is not told, as it got the
          // loop flag at Start.
          v.position = std::fmod(v.position, len);
        } else {
          if (auto* b = backend()) b->Stop(v.id);
          return true;
        }
      }
    }
    // The mix is only ever handed to a device: with none, nothing needs it.
    if (auto* b = backend()) {
      VoiceMix m = ComputeMix(v, s.master);
      if (!(m == v.mix)) {
        v.mix = m;
        b->SetMix(v.id, m);
      }
    }
    return false;
  });
}

void Audio::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  FrameLoop::AddHook(LoopPhase::EndOfFrame, [] { Audio::Update(static_cast<float>(Time::unscaledDeltaTime())); });
}

// --- AudioSource ----------------------------------------------------------------------

void AudioSource::Play() {
  Audio::Install();
  Audio::StopVoicesOf(this, false);
  if (!clip) return;
  Audio::StartVoice(this, clip, pendingTime_, loop, 1.0f, false);
  // Used up, so the next Play starts from 0 unless SetTime is called again while stopped.
  pendingTime_ = 0;
}

void AudioSource::Stop() {
  Audio::StopVoicesOf(this, true);
  pendingTime_ = 0;
}

void AudioSource::Pause() { Audio::PauseVoicesOf(this, true); }
void AudioSource::UnPause() { Audio::PauseVoicesOf(this, false); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  Audio::Install();
  Audio::StartVoice(this, std::move(oneShot), 0.0f, false, volumeScale, true);
}

bool AudioSource::isPlaying() const {
  const auto* v = Audio::MainVoiceOf(this);
  return v && !Audio::VoicePaused(*v);
}

bool AudioSource::isPaused() const {
  const auto* v = Audio::MainVoiceOf(this);
  return v && Audio::VoicePaused(*v);
}

float AudioSource::time() const {
  const auto* v = Audio::MainVoiceOf(this);
  return v ? Audio::VoicePosition(*v) : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
  seconds = std::max(seconds, 0.0f);
  const auto* v = Audio::MainVoiceOf(this);
  if (!v) {
    pendingTime_ = seconds;
    return;
  }
  // Read before the stop below, which erases the voice v points to. Seeking is a stop and a new
  // start, so the voice gets a new id and another entry in played().
  bool paused = Audio::VoicePaused(*v);
  Audio::StopVoicesOf(this, false);
  if (!clip) return;
  Audio::StartVoice(this, clip, seconds, loop, 1.0f, false);
  if (paused) Audio::PauseVoicesOf(this, true);
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, const glm::vec3& position, float vol) {
  if (!c) return nullptr;
  auto* go = GameObject::Create("One shot audio");
  go->transform().SetPosition(position);
  auto* src = go->AddComponent<AudioSource>();
  src->clip = c;
  src->volume = vol;
  src->spatialBlend = 1.0f;
  // After the position, volume and blend are set, since StartVoice computes the first mix from
  // them.
  src->Play();
  Scene::Destroy(go, c->length());
  return src;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !awakePlayed_) {
    // Enabling the source again does not replay the clip.
    awakePlayed_ = true;
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }
// Update dereferences each voice's source while a backend is set, so no voice may outlast it.
void AudioSource::OnDestroy() { Audio::StopVoicesOf(this, true); }

AudioListener* AudioListener::current() {
  // The most recently enabled listener hears.
  auto& l = Listeners();
  // When this listener is disabled, the one enabled before it takes over.
  return l.empty() ? nullptr : l.back();
}

void AudioListener::OnEnable() { Listeners().push_back(this); }
void AudioListener::OnDisable() { std::erase(Listeners(), this); }

}  // namespace engine
