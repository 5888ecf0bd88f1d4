/*
 * Picks a sea texture by index and has the material blend from the current one to the target.
 * InitializeAsync must put background 0 up first; the refresh and the reset both await it. A
 * refresh then sets the target index and loads its texture while Update advances the blend and
 * settles the indices when it reaches 1. Because loads finish at their own pace, loadVersion marks
 * the newest request, and a Handle is tested after the awaits in case the ocean is gone.
 */
#include "presentation/Ocean.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/CorruptionReading.h"

namespace graft {
namespace {
struct OceanState {
  Ocean* instance = nullptr;
};
engine::StaticState<OceanState> g_ocean;
}  // namespace

Ocean* Ocean::Instance() { return g_ocean->instance; }

// Scales the percentage over the last index and rounds down: with 5 backgrounds, 49 gives 1.96 and
// so 1, 50 gives 2, and only 100 reaches 4. The clamp covers percentages outside 0 to 100, and a
// list of one or none gives 0.
int Ocean::IndexFor(int percent, int backgroundCount) {
  if (backgroundCount <= 1) return 0;
  const int index = static_cast<int>(std::floor(static_cast<float>(percent) / 100.0f * static_cast<float>(backgroundCount - 1)));
  return std::clamp(index, 0, backgroundCount - 1);
}

void Ocean::Awake() {
  g_ocean->instance = this;
  rend = gameObject()->GetComponent<engine::Renderer>();
  if (auto* r = rend.get()) mat = r->material();
}

void Ocean::Start() { engine::Forget(StartUp(this)); }

engine::Task<void> Ocean::StartUp(engine::Handle<Ocean> self) {
  co_await self->InitializeAsync();
  // Subscribes only after the first load, and only once; the ocean may have been destroyed during
  // the await.
  if (!self || self->onStateChange_) co_return;
  self->onStateChange_ =
      EventManager::StartListening<StateChangeEvent>(GameEvents::StateChange, self.get(), &Ocean::RefreshBackground);
}

void Ocean::OnDestroy() {
  currentTexture.reset();
  targetTexture.reset();
  // A newer ocean may already have registered itself in Awake, so only its own entry is cleared.
  if (g_ocean->instance == this) g_ocean->instance = nullptr;
}

void Ocean::SetTextures(std::shared_ptr<engine::Texture> from, std::shared_ptr<engine::Texture> to) {
  if (!mat) return;
  mat->SetTexture("_TextureA", std::move(from));
  mat->SetTexture("_TextureB", std::move(to));
  mat->SetFloat("_Blend", 0.0f);
}

// With the same texture in both slots, the picture is the same at whatever blend value Update
// writes.
void Ocean::ShowOnly(const std::shared_ptr<engine::Texture>& texture) { SetTextures(texture, texture); }

engine::Task<void> Ocean::InitializeAsync() {
  engine::Handle<Ocean> self(this);
  if (initialized) co_return;
  if (backgrounds.empty()) {
    engine::Log::Error("Ocean has no backgrounds assigned.");
    co_return;
  }
  auto texture = co_await engine::Assets::LoadTextureAsync(backgrounds[0]);
  // Start, a refresh and a reset can each be loading background 0 at once; the first to finish
  // initializes and the others leave its state alone.
  if (!self || self->initialized) co_return;
  self->currentTexture = texture;
  self->ShowOnly(texture);
  self->currentIndex = self->targetIndex = 0;
  self->blend = 0;
  self->initialized = true;
}

void Ocean::RefreshBackground(StateChangeEvent) { engine::Forget(RefreshBackground()); }

engine::Task<void> Ocean::RefreshBackground() {
  engine::Handle<Ocean> self(this);
  co_await InitializeAsync();
  if (!self || self->backgrounds.empty()) co_return;
  Ocean* o = self.get();
  const int n = static_cast<int>(o->backgrounds.size());
  const int index = IndexFor(CorruptionReading::CachedPercent(), n);
  if (index == o->targetIndex || index == o->currentIndex) co_return;
  // Taken before the load: if another refresh or a reset raises loadVersion meanwhile, the check
  // after the await drops this texture.
  const int version = ++o->loadVersion;
  o->targetIndex = index;
  o->blend = 0;
  o->targetTexture.reset();
  // Until the new one arrives the blend runs toward the sea already shown.
  o->ShowOnly(o->currentTexture);
  auto texture = co_await engine::Assets::LoadTextureAsync(o->backgrounds[static_cast<std::size_t>(index)]);
  if (!self || self->loadVersion != version) co_return;
  o = self.get();
  // The fade may have ended before the texture came: it then shows at once.
  if (!o->currentTexture || o->currentIndex == o->targetIndex) {
    o->currentTexture = texture;
    o->currentIndex = o->targetIndex;
    o->targetTexture.reset();
    o->ShowOnly(texture);
    co_return;
  }
  o->targetTexture = texture;
  o->SetTextures(o->currentTexture, o->targetTexture);
}

void Ocean::Update() {
  if (!initialized || currentIndex == targetIndex) return;
  // At the default fadeSpeed of 3 a full fade lasts a third of a game second.
  blend += static_cast<float>(engine::Time::deltaTime()) * fadeSpeed;
  if (mat) mat->SetFloat("_Blend", std::min(blend, 1.0f));
  if (blend < 1.0f) return;
  blend = 0;
  currentIndex = targetIndex;
  // A target that has not arrived yet leaves the current sea in place until it does.
  if (targetTexture) currentTexture = std::move(targetTexture);
  targetTexture.reset();
  ShowOnly(currentTexture);
}

void Ocean::ResetOcean() { engine::Forget(ResetOceanAsync()); }

engine::Task<void> Ocean::ResetOceanAsync() {
  engine::Handle<Ocean> self(this);
  co_await InitializeAsync();
  if (!self || !self->initialized) co_return;
  Ocean* o = self.get();
  // Raising the version also cancels a refresh still loading, which would otherwise bring its
  // background back after the reset.
  const int version = ++o->loadVersion;
  o->blend = 0;
  o->currentIndex = o->targetIndex = 0;
  o->targetTexture.reset();
  if (o->mat) o->mat->SetFloat("_Blend", 0.0f);
  auto texture = co_await engine::Assets::LoadTextureAsync(o->backgrounds[0]);
  if (!self || self->loadVersion != version) co_return;
  self->currentTexture = texture;
  self->ShowOnly(texture);
}

}  // namespace graft
