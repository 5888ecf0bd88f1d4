/*
 * Routes each portrait listing or load either to the installed PortraitAssetLoader or to the
 * built-in coroutines over engine::Assets. The choice is made at every call and separately for the
 * two functions, so a loader may replace just one of them. Both built-in paths resolve names
 * through FindImage, which keeps them agreed on what a key means.
 */
#include "leaders/PortraitAssets.h"

#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {

engine::StaticState<PortraitAssetLoader> g_loader;

// The primary key of the label's image that `key` names, or empty.
std::string FindImage(const std::string& key) {
  // The label is checked too, so a key that belongs to some other asset is not accepted here. The
  // scan below handles short names, and the first match wins.
  if (const engine::AssetEntry* e = engine::Assets::Find(key); e && e->label == PortraitAssets::kLabel) return e->key;
  for (const engine::AssetEntry& e : engine::Assets::List(PortraitAssets::kLabel)) {
    if (e.name == key || e.path.filename().string() == key) return e.key;
  }
  return {};
}

engine::Task<std::optional<std::vector<std::string>>> BuiltInList(std::string keyOrLabel) {
  std::vector<std::string> keys;
  if (keyOrLabel == PortraitAssets::kLabel) {
    for (const engine::AssetEntry& e : engine::Assets::List(PortraitAssets::kLabel)) keys.push_back(e.key);
  } else if (std::string found = FindImage(keyOrLabel); !found.empty()) {
    keys.push_back(found);
  }
  // An unknown key gives an empty list, not nullopt, because nullopt tells the caller that the
  // listing itself failed.
  co_return keys;
}

engine::Task<std::shared_ptr<engine::Texture>> BuiltInLoad(std::string key) {
  std::string found = FindImage(key);
  if (found.empty()) co_return nullptr;
  co_return engine::Assets::LoadTexture(found);
}

}  // namespace

void PortraitAssets::SetLoader(PortraitAssetLoader loader) { *g_loader = std::move(loader); }

engine::Task<std::optional<std::vector<std::string>>> PortraitAssets::ListTextureLocations(std::string keyOrLabel) {
  if (g_loader->listTextureLocations) return g_loader->listTextureLocations(std::move(keyOrLabel));
  return BuiltInList(std::move(keyOrLabel));
}

engine::Task<std::shared_ptr<engine::Texture>> PortraitAssets::LoadTexture(std::string key) {
  if (g_loader->loadTexture) return g_loader->loadTexture(std::move(key));
  return BuiltInLoad(std::move(key));
}

}  // namespace graft
