/*
 * Loads clips through a map keyed by path string that lives until the process ends.
 */
#include "presentation/AudioClipCache.h"

#include <map>

namespace graft {

std::shared_ptr<engine::AudioClip> LoadClipCached(const engine::AssetEntry& entry, std::string& error) {
  static auto& cache = *new std::map<std::string, std::shared_ptr<engine::AudioClip>>;
  const std::string path = entry.path.string();
  if (auto found = cache.find(path); found != cache.end()) return found->second;
  auto clip = engine::AudioClip::LoadFile(path, error);
  // A failed load is not remembered, so the next request tries the file again.
  if (clip) cache.emplace(path, clip);
  return clip;
}

}  // namespace graft
