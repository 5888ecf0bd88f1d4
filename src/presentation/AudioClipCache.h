#pragma once
// Decoded clips by file, for the process (like the catalogue's textures): a new session or
// a released table reads no file twice. Shared by the sound effects and the music.
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

namespace graft {

// Null, with `error` saying why, when the file cannot be read or decoded.
std::shared_ptr<engine::AudioClip> LoadClipCached(const engine::AssetEntry& entry, std::string& error);

}  // namespace graft
