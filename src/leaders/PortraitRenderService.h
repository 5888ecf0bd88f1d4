#pragma once
// Drawing portraits: the parts of a leader's record on the layers of its portrait object,
// the redraws of background and frame (state) and of mouth, eyes, closed eyes and brows
// (mood), a frame shown without storing it, and accessories rolled and added as copies of
// the eyes layer beneath the frame.
//
// The texture cache keeps every part image for the process under the key it was loaded
// by; a load in flight is shared by later requests for the key. An address is tried as
// given, then as its bare file name, then with ".png" added, all through the portrait
// asset loader (PortraitAssets), never the file system. Leaders preload their textures at
// set-up, at most six at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/PortraitPart.h"
#include "engine/async/Task.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace graft {

class Portrait;
class WorldLeader;
struct PortraitData;

class PortraitRenderService {
 public:
  static constexpr int kPreloadSlots = 6;

  // ---- the cache
  static engine::Task<std::shared_ptr<engine::Texture>> LoadTextureCachedAsync(std::string address);
  static engine::Task<std::shared_ptr<engine::Texture>> TryLoad(std::string key);
  static engine::Task<bool> HasTextureLocationAsync(std::string key);
  // Chooses the leader's parts when it has none yet and loads their textures (accessories
  // only when asked) into the cache.
  static engine::Task<void> PreloadLeaderPortraitTexturesAsync(WorldLeader* leader, bool includeAccessories);
  static bool IsCached(const std::string& key);
  static int FreePreloadSlots();

  // ---- drawing
  static engine::Task<void> ApplyPortraitTexturesAsync(std::shared_ptr<Portrait> portrait);
  static engine::Task<bool> ApplyStoredAddressToLayerAsync(std::shared_ptr<Portrait> portrait, PortraitPartTypes type,
                                                           std::string address);
  static engine::Task<bool> TryApplyPartAsync(std::shared_ptr<Portrait> portrait, PortraitData* pd,
                                              PortraitPartTypes type, PortraitPartRef part);
  static void SetPartOnPortraitRuntime(Portrait* portrait, PortraitPartTypes type, const std::string& address);
  static engine::Task<void> ChangeStatePortraitAsync(WorldLeader* leader);
  static engine::Task<void> ChangeMoodPortraitAsync(WorldLeader* leader);
  static engine::Task<void> ApplyTemporaryFrameAsync(std::shared_ptr<Portrait> portrait, std::string frameAddress);
  static engine::Task<void> RestoreDataFrameAsync(std::shared_ptr<Portrait> portrait);
  static engine::Task<void> AddAccessoriesAsync(WorldLeader* leader);
  static engine::Task<void> TryAddRandomAccessoryFromCategory(WorldLeader* leader, std::shared_ptr<Portrait> portrait,
                                                              std::vector<PortraitPartRef> candidates,
                                                              std::string type, float chance);
  static void AddAccessoryObject(Portrait* portrait, std::shared_ptr<engine::Texture> texture);
  static bool IsPortraitLayerName(std::string_view name);
  static engine::GameObject* FindChild(engine::GameObject* root, std::string_view name);
};

}  // namespace graft
