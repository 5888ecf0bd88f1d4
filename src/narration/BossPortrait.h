#pragma once
// The employer's face on a raw image: an idle frame that now and then flashes through a
// short run of lit frames, on real time (it keeps flashing while the game is paused). The
// more of the world is corrupted, the more flash frames are in use. Every portrait shares
// one texture cache per asset label; the game set-up clears it (ClearCache), and a
// portrait holding textures of an older cache takes them again when next enabled.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine::ui {
class RawImage;
}

namespace graft {

class BossPortrait : public engine::Component {
 public:
  using TextureMap = std::map<std::string, std::shared_ptr<engine::Texture>>;

  engine::Handle<engine::ui::RawImage> portraitImage;
  std::string bossLabel = "art_evilboss";
  std::string baseName = "bosswithoutlight";
  std::string flashName = "bosswithlight";
  std::vector<std::string> flashNames;
  float minIdleDelay = 2, maxIdleDelay = 8;
  float minSingleFlashDuration = 1.5f, maxSingleFlashDuration = 2;
  float minStageFlashDuration = 0.35f;
  std::shared_ptr<engine::Texture> baseTexture;
  std::vector<std::shared_ptr<engine::Texture>> flashTextures;
  int loadedCacheVersion = -1;

  // The portrait on a raw image object of the scene, with the three further flash frames
  // of the built-in portrait; null for no object.
  static BossPortrait* AttachTo(engine::GameObject* object);
  static void ClearCache();
  void ClearLocalTextures();
  void LoadPortrait();
  static engine::Task<TextureMap> GetTexturesByNameAsync(std::string label);
  std::vector<std::string> GetFlashTextureNames() const;
  static void AddUniqueFlashName(std::vector<std::string>& names, const std::string& name);
  void StartFlashLoop();
  void StopFlashLoop();
  bool IsFlashing() const { return flashCts_ != nullptr; }
  int GetUnlockedFlashTextureCount() const;
  static int GetUnlockThreshold(int flashIndex, int flashCount);
  // Seconds each flash frame shows when `unlockedFlashCount` frames share one flash.
  float GetStageFlashDuration(int unlockedFlashCount) const;
  void Hide();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Alive() const;
  void Show(const std::shared_ptr<engine::Texture>& texture);
  static engine::Task<void> LoadAsync(engine::Handle<BossPortrait> self);
  static engine::Task<void> FlashLoopAsync(engine::Handle<BossPortrait> self, engine::CancellationToken token);
  std::unique_ptr<engine::CancellationTokenSource> flashCts_;
};

}  // namespace graft
