#include "presentation/AudioService.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace graft {
namespace {
struct AudioState {
  float music = 1, sound = 1;
};
engine::StaticState<AudioState> g_audio;
}  // namespace

void AudioService::SetMusicVolume(float v) { g_audio->music = std::clamp(v, 0.0f, 1.0f); }
void AudioService::SetSoundVolume(float v) { g_audio->sound = std::clamp(v, 0.0f, 1.0f); }
float AudioService::GetMusicVolume() { return g_audio->music; }
float AudioService::GetSoundVolume() { return g_audio->sound; }
void AudioService::PausePauseAwareSfx() {}
void AudioService::UnpausePauseAwareSfx() {}
void AudioService::StopControlledSounds() {}
void AudioService::PlaySFX(const std::string&, float) {}
void AudioService::PlayPaperNotification() {}
void AudioService::PlayIntelNotification() {}
void AudioService::PlayBossMessageMusic() {}
void AudioService::StopBossMessageMusic() {}
engine::Task<void> AudioService::PreloadMusicTheme(const std::string&) { co_return; }

}  // namespace graft
