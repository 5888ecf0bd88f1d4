// The texture cache side of PortraitRenderService: loads by key shared while in flight,
// the existence check, the fallback keys and the preload gate of six leaders.
#include <algorithm>
#include <exception>
#include <map>

#include "engine/async/AsyncSemaphore.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "leaders/PortraitAssets.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitRenderService.h"
#include "leaders/WorldLeader.h"

namespace graft {
namespace {
using TexturePtr = std::shared_ptr<engine::Texture>;

struct Cache {
  std::map<std::string, TexturePtr, std::less<>> textures;
  // Loads started per key, running or finished; a failed one is removed.
  std::map<std::string, engine::Task<TexturePtr>, std::less<>> handles;
  std::unique_ptr<engine::AsyncSemaphore> preloadGate;
};
engine::StaticState<Cache> g_cache;

engine::AsyncSemaphore& Gate() {
  auto& gate = g_cache->preloadGate;
  if (!gate) gate = std::make_unique<engine::AsyncSemaphore>(PortraitRenderService::kPreloadSlots);
  return *gate;
}

void Unreadable(const std::string& key, const std::exception& e) {
  engine::Log::Warning("[Portrait] Missing or unreadable texture '" + key + "': " + e.what());
}

// The name without directory and extension.
std::string BareName(std::string_view address) {
  if (auto slash = address.find_last_of("/\\"); slash != std::string_view::npos) address.remove_prefix(slash + 1);
  if (auto dot = address.rfind('.'); dot != std::string_view::npos) address = address.substr(0, dot);
  return std::string(address);
}

// Awaits a registered or new load of `key`; the texture goes into the cache, a failure
// forgets the handle. `ok` is false only when the load raised an error.
engine::Task<TexturePtr> Await(std::string key, engine::Task<TexturePtr> load) {
  TexturePtr texture;
  try {
    texture = co_await load;
  } catch (const std::exception& e) {
    Unreadable(key, e);
    g_cache->handles.erase(key);
    throw;
  }
  if (texture) {
    g_cache->textures[key] = texture;
  } else {
    g_cache->handles.erase(key);
  }
  co_return texture;
}

}  // namespace

bool PortraitRenderService::IsCached(const std::string& key) { return g_cache->textures.count(key) > 0; }

int PortraitRenderService::FreePreloadSlots() { return Gate().CurrentCount(); }

engine::Task<bool> PortraitRenderService::HasTextureLocationAsync(std::string key) {
  try {
    auto listing = co_await PortraitAssets::ListTextureLocations(key);
    co_return listing && !listing->empty();
  } catch (const std::exception& e) {
    Unreadable(key, e);
    co_return false;
  }
}

engine::Task<std::shared_ptr<engine::Texture>> PortraitRenderService::TryLoad(std::string key) {
  if (engine::IsBlank(key)) co_return nullptr;
  if (auto it = g_cache->textures.find(key); it != g_cache->textures.end()) co_return it->second;
  if (auto it = g_cache->handles.find(key); it != g_cache->handles.end()) {
    engine::Task<TexturePtr> running = it->second;
    bool failed = false;
    TexturePtr texture;
    try {
      texture = co_await Await(key, running);
    } catch (const std::exception&) {
      failed = true;
    }
    if (failed) co_return nullptr;
    if (texture) co_return texture;
  }
  if (!co_await HasTextureLocationAsync(key)) co_return nullptr;
  // Registered before the first wait, so requests arriving meanwhile share this load.
  engine::Task<TexturePtr> load = PortraitAssets::LoadTexture(key);
  g_cache->handles.insert_or_assign(key, load);
  try {
    co_return co_await Await(key, load);
  } catch (const std::exception&) {
  }
  co_return nullptr;
}

engine::Task<std::shared_ptr<engine::Texture>> PortraitRenderService::LoadTextureCachedAsync(std::string address) {
  if (engine::IsBlank(address)) co_return nullptr;
  if (auto texture = co_await TryLoad(address)) co_return texture;
  std::string bare = BareName(address);
  if (!engine::EqualsIgnoreCase(bare, address))
    if (auto texture = co_await TryLoad(bare)) co_return texture;
  if (!engine::EndsWithIgnoreCase(address, ".png"))
    if (auto texture = co_await TryLoad(address + ".png")) co_return texture;
  engine::Log::Warning("[Portrait] Failed to load texture: " + address);
  co_return nullptr;
}

engine::Task<void> PortraitRenderService::PreloadLeaderPortraitTexturesAsync(WorldLeader* leader,
                                                                            bool includeAccessories) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  co_await PortraitPartService::EnsurePortraitDataInitializedAsync(leader);
  if (!self || !self->data || !self->data->portraitData) co_return;
  const PortraitData& pd = *self->data->portraitData;
  std::vector<std::string> addresses;
  auto add = [&](const std::string& a) {
    if (!engine::IsBlank(a) && std::find(addresses.begin(), addresses.end(), a) == addresses.end())
      addresses.push_back(a);
  };
  for (const std::string* a : {&pd.bg, &pd.silhouette, &pd.eyes, &pd.eyes_closed, &pd.mouth, &pd.nose, &pd.brows,
                               &pd.facial, &pd.hair, &pd.frame})
    add(*a);
  if (includeAccessories)
    for (const auto& [category, address] : pd.accessories) add(address);
  // One slot per leader, held until its last texture arrived (or failed).
  engine::SemaphoreLock slot = co_await Gate().Lock();
  for (const std::string& address : addresses) co_await LoadTextureCachedAsync(address);
}

}  // namespace graft
