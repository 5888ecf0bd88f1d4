#pragma once
// The sea under the countries on "WorldHolder/World/OceanBackground": one of a series of
// backgrounds, from the least corrupted world to the most, chosen by the world's corrupted
// percentage and cross-faded on game time when a country changes hands. The last requested
// background wins; a texture the material shows stays alive while it shows it, and the sea
// never goes blank while the next one loads.
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "engine/async/Task.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Material;
class Renderer;
}

namespace graft {

class Ocean : public engine::Component {
 public:
  static Ocean* Instance();

  std::vector<std::string> backgrounds;  // texture asset keys, least to most corrupted
  float fadeSpeed = 3.0f;                // blend per game second

  int CurrentIndex() const { return currentIndex; }
  int TargetIndex() const { return targetIndex; }
  float Blend() const { return blend; }
  bool Initialized() const { return initialized; }
  const std::shared_ptr<engine::Texture>& CurrentTexture() const { return currentTexture; }
  const std::shared_ptr<engine::Texture>& TargetTexture() const { return targetTexture; }
  const std::shared_ptr<engine::Material>& OceanMaterial() const { return mat; }

  // The background for the world's cached corrupted percentage, faded in.
  engine::Task<void> RefreshBackground();
  void RefreshBackground(StateChangeEvent event);
  // Back to background 0 at once (the world reset awaits it).
  engine::Task<void> ResetOceanAsync();
  void ResetOcean();
  engine::Task<void> InitializeAsync();
  void SetTextures(std::shared_ptr<engine::Texture> from, std::shared_ptr<engine::Texture> to);
  // floor(percent / 100 × (n − 1)), within the list.
  static int IndexFor(int percent, int backgroundCount);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> StartUp(engine::Handle<Ocean> self);
  void ShowOnly(const std::shared_ptr<engine::Texture>& texture);

  engine::Handle<engine::Renderer> rend;
  std::shared_ptr<engine::Material> mat;
  std::shared_ptr<engine::Texture> currentTexture, targetTexture;
  int currentIndex = 0, targetIndex = 0;
  float blend = 0;
  bool initialized = false;
  int loadVersion = 0;
  EventManager::Subscription onStateChange_;
};

}  // namespace graft
