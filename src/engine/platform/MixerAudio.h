#pragma once
// Internal to the platform: the SDL_mixer audio backend.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine::platform {

// Opens the audio device; null with `error` set when there is none (the game then runs
// silent, with the same audio state).
std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& error);
// The same from the mixer library at `library` (a file name or path for the loader).
std::unique_ptr<AudioBackend> OpenMixerAudioFrom(const char* library, std::string& error);

}  // namespace engine::platform
