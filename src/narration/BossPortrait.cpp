/*
 * Loads the boss textures, keeps them in a cache by asset label, and runs the flash loop that
 * swaps them on the portrait's image. Enabling a portrait restarts the loop on textures it holds,
 * or starts a load that fills them in and then starts the loop. The cache and its version number
 * are shared between portraits, and a load during which the version changed drops its result. The
 * coroutines hold the portrait by handle and test it again after a wait, since it can be hidden or
 * destroyed meanwhile. StopFlashLoop ends the loop through its token.
 */
#include "narration/BossPortrait.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/WorldService.h"

namespace graft {
namespace {

struct TextureCache {
  std::optional<BossPortrait::TextureMap> texturesByName;
  std::optional<engine::Task<BossPortrait::TextureMap>> loadingTask;
};
struct PortraitState {
  std::map<std::string, std::shared_ptr<TextureCache>> textureCaches;
  int cacheVersion = 0;
};
engine::StaticState<PortraitState> g_portraits;

int WholeMs(float seconds) { return static_cast<int>(std::nearbyint(seconds * 1000.0f)); }

engine::Task<BossPortrait::TextureMap> LoadTexturesByNameAsync(std::string label,
                                                               std::shared_ptr<TextureCache> entry) {
  BossPortrait::TextureMap byName;
  for (const engine::AssetEntry& asset : engine::Assets::List(label)) {
    auto texture = co_await engine::Assets::LoadTextureAsync(asset.key);
    // The first texture under a name wins; a later asset with the same name is ignored, as is one
    // that did not load.
    if (texture && !byName.count(asset.name)) byName.emplace(asset.name, std::move(texture));
  }
  if (byName.empty()) throw std::runtime_error("No textures loaded for label '" + label + "'.");
  // The result goes into the entry passed in, not into the map by label, so a load that outlives
  // ClearCache cannot fill the new cache with old textures.
  entry->texturesByName = byName;
  co_return byName;
}

}  // namespace

BossPortrait* BossPortrait::AttachTo(engine::GameObject* object) {
  if (!object) return nullptr;
  auto* portrait = object->GetComponent<BossPortrait>();
  if (!portrait) portrait = object->AddComponent<BossPortrait>();
  portrait->flashNames = {"bosswithlight_2", "bosswithlight_3", "bosswithlight_4"};
  return portrait;
}

void BossPortrait::ClearCache() {
  g_portraits->textureCaches.clear();
  // Portraits keep their own pointers to textures, so emptying the map does not reach them; the
  // raised version marks theirs as out of date.
  g_portraits->cacheVersion += 1;
}

void BossPortrait::ClearLocalTextures() {
  baseTexture.reset();
  flashTextures.clear();
  loadedCacheVersion = -1;
}

void BossPortrait::OnEnable() {
  if (!portraitImage) portraitImage = gameObject()->GetComponent<engine::ui::RawImage>();
  // This test comes first: dropping outdated textures makes the next test choose a fresh load.
  if (loadedCacheVersion != g_portraits->cacheVersion) ClearLocalTextures();
  if (!baseTexture || flashTextures.empty()) {
    LoadPortrait();
  } else {
    StartFlashLoop();
  }
}

void BossPortrait::OnDisable() { StopFlashLoop(); }
void BossPortrait::OnDestroy() { StopFlashLoop(); }

void BossPortrait::Hide() {
  StopFlashLoop();
  gameObject()->SetActive(false);
}

void BossPortrait::LoadPortrait() { engine::Forget(LoadAsync(engine::Handle<BossPortrait>(this))); }

engine::Task<BossPortrait::TextureMap> BossPortrait::GetTexturesByNameAsync(std::string label) {
  auto& slot = g_portraits->textureCaches[label];
  if (!slot) slot = std::make_shared<TextureCache>();
  // The copy keeps the entry alive over the wait below, during which ClearCache may remove the
  // map's slot and leave the reference dangling.
  std::shared_ptr<TextureCache> entry = slot;
  if (entry->texturesByName) co_return *entry->texturesByName;
  if (!entry->loadingTask) entry->loadingTask = LoadTexturesByNameAsync(label, entry);
  engine::Task<TextureMap> loading = *entry->loadingTask;
  co_return co_await loading;
}

engine::Task<void> BossPortrait::LoadAsync(engine::Handle<BossPortrait> self) {
  if (!self) co_return;
  if (!self->portraitImage) self->portraitImage = self->gameObject()->GetComponent<engine::ui::RawImage>();
  if (!self->portraitImage) {
    engine::Log::Error("BossPortrait: portraitImage is not assigned!");
    co_return;
  }
  if (self->loadedCacheVersion != g_portraits->cacheVersion) self->ClearLocalTextures();
  if (self->baseTexture && !self->flashTextures.empty()) {
    self->StartFlashLoop();
    co_return;
  }
  // Remembered before the wait, so the check after it can tell whether ClearCache ran in between.
  const int version = g_portraits->cacheVersion;
  TextureMap textures;
  try {
    textures = co_await GetTexturesByNameAsync(self->bossLabel);
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("BossPortrait: loading the boss textures failed: ") + e.what());
    co_return;
  }
  if (!self || !self->gameObject()->activeInHierarchy() || !self->isActiveAndEnabled() ||
      g_portraits->cacheVersion != version)
    co_return;
  if (textures.empty()) {
    engine::Log::Error("BossPortrait: no boss textures were loaded.");
    co_return;
  }
  auto base = textures.find(self->baseName);
  if (base == textures.end()) {
    engine::Log::Error("BossPortrait: Required base texture '" + self->baseName + "' was not found.");
    co_return;
  }
  self->baseTexture = base->second;
  self->flashTextures.clear();
  for (const std::string& name : self->GetFlashTextureNames()) {
    auto it = textures.find(name);
    if (it != textures.end()) {
      self->flashTextures.push_back(it->second);
    } else if (name == self->flashName) {
      engine::Log::Error("BossPortrait: Required first flash texture '" + name + "' was not found.");
      // Without the first flash frame the portrait stays on the idle face. The empty list makes
      // the next enable try the load again.
      self->flashTextures.clear();
      self->Show(self->baseTexture);
      co_return;
    } else {
      engine::Log::Warning("BossPortrait: Flash texture '" + name + "' was not found and will be skipped.");
    }
  }
  self->loadedCacheVersion = g_portraits->cacheVersion;
  self->StartFlashLoop();
}

std::vector<std::string> BossPortrait::GetFlashTextureNames() const {
  std::vector<std::string> names;
  // Unless blank, flashName goes in first, so it leads the run even if flashNames repeats it.
  AddUniqueFlashName(names, flashName);
  for (const auto& n : flashNames) AddUniqueFlashName(names, n);
  return names;
}

void BossPortrait::AddUniqueFlashName(std::vector<std::string>& names, const std::string& name) {
  if (name.find_first_not_of(" \t\r\n") == std::string::npos) return;
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void BossPortrait::StartFlashLoop() {
  // A second start replaces the running loop, so two loops do not fight over the image.
  StopFlashLoop();
  if (!portraitImage || !baseTexture || flashTextures.empty()) return;
  flashCts_ = std::make_unique<engine::CancellationTokenSource>();
  engine::Forget(FlashLoopAsync(engine::Handle<BossPortrait>(this), flashCts_->Token()));
}

void BossPortrait::StopFlashLoop() {
  if (!flashCts_) return;
  flashCts_->Cancel();
  flashCts_.reset();
}

// Works from the number of textures found, not of names asked for. The first frame needs no
// corruption; another joins for each threshold the corruption percent has reached. With 4 textures
// the thresholds are 30, 50 and 70, so 55 percent gives 3 frames.
int BossPortrait::GetUnlockedFlashTextureCount() const {
  const int n = static_cast<int>(flashTextures.size());
  if (n < 2) return n;
  const int p = WorldService::GetCorruptedCountriesPercent(true);
  int count = 1;
  for (int k = 1; k <= n - 1; ++k) count += p >= GetUnlockThreshold(k, n);
  return std::clamp(count, 1, n);
}

// Spreads the thresholds evenly over 40 points from a start of 30, or of 40 for three frames, and
// rounds to tens. Three frames give 40 and 80; five give 30, 40, 60 and 70, as 43.3 and 56.7 are
// rounded.
int BossPortrait::GetUnlockThreshold(int flashIndex, int flashCount) {
  if (flashCount < 2) return 0;
  if (flashCount == 2) return 50;
  const float t = std::clamp(static_cast<float>(flashIndex - 1) / static_cast<float>(flashCount - 2), 0.0f, 1.0f);
  const float b = flashCount == 3 ? 40.0f : 30.0f;
  return static_cast<int>(std::nearbyint((b + 40.0f * t) / 10.0f)) * 10;
}

float BossPortrait::GetStageFlashDuration(int unlockedFlashCount) const {
  const float whole = engine::Random::Range(minSingleFlashDuration, maxSingleFlashDuration);
  return std::max(minStageFlashDuration, whole / static_cast<float>(unlockedFlashCount < 2 ? 1 : unlockedFlashCount));
}

bool BossPortrait::Alive() const {
  return gameObject()->activeInHierarchy() && isActiveAndEnabled() && portraitImage;
}

void BossPortrait::Show(const std::shared_ptr<engine::Texture>& texture) {
  if (auto* image = portraitImage.get()) image->SetTexture(texture);
}

engine::Task<void> BossPortrait::FlashLoopAsync(engine::Handle<BossPortrait> self, engine::CancellationToken token) {
  std::string name = self ? self->gameObject()->name() : std::string();
  try {
    while (!token.IsCancellationRequested()) {
      if (!self || !self->Alive()) co_return;
      self->Show(self->baseTexture);
      const float idle = engine::Random::Range(self->minIdleDelay, self->maxIdleDelay);
      co_await engine::DelayReal(WholeMs(idle) / 1000.0, token);
      if (token.IsCancellationRequested() || !self || !self->Alive()) co_return;
      // Read once per flash, so a change in corruption shows from the next flash on.
      const int unlocked = self->GetUnlockedFlashTextureCount();
      const double frame = WholeMs(self->GetStageFlashDuration(unlocked)) / 1000.0;
      for (int i = 0; i < unlocked; ++i) {
        if (token.IsCancellationRequested() || !self || !self->Alive()) co_return;
        self->Show(self->flashTextures[static_cast<std::size_t>(i)]);
        co_await engine::DelayReal(frame, token);
      }
    }
  } catch (const engine::OperationCanceled&) {
    co_return;
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("BossPortrait FlashLoopAsync failed on {0}: {1}", name, e.what()));
  }
}

}  // namespace graft
