#pragma once
// Internal to the platform: the SDL_mixer audio backend.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine::platform {

// Opens the audio device; null with `error` set when there is none (the game then runs
// silent, with the same audio state).
std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& error);
// The same from the mixer library at `library` (a file name or path for the loader),
// keeping the converted sound of clips no voice plays up to `idleBytesKept`.
inline constexpr std::size_t kIdleAudioBytesKept = std::size_t(8) << 20;
std::unique_ptr<AudioBackend> OpenMixerAudioFrom(const char* library, std::string& error,
                                                 std::size_t idleBytesKept = kIdleAudioBytesKept);
// The bytes of converted sound a mixer backend holds (0 for any other backend).
std::size_t ConvertedAudioBytes(const AudioBackend& backend);

}  // namespace engine::platform
