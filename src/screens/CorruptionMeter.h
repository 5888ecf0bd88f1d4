#pragma once
// The corruption meter of the bottom toolbar: the corrupted share of the world with a house
// picture that grows with it, a popup and a bump on every change and a pulse at 100 %, the
// world aggression beside an icon that shakes as it rises, and a badge with the number of
// HQ upgrades bought. A click focuses the camera on the HQ and opens the HQ overview: on its
// Main tab from the aggression icon, on its Countries tab from anywhere else. Everything
// animates on real time, so it also runs while the game is paused.
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/assets/Assets.h"
#include "core/records/GameEvents.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace graft {

class HQ;
class HQModal;

class CorruptionMeter : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  static constexpr float AggressionShakeSecondsPerPoint = 0.42f;
  static constexpr float MaxAggressionShakeDuration = 3.0f;
  static constexpr float AggressionShakeFadeOutDuration = 0.18f;
  static constexpr float AggressionShakesPerSecond = 12.0f;
  static constexpr float AggressionShakeMaxAngle = 9.0f;

  engine::Handle<engine::ui::Text> corruptionMeterText;
  engine::Handle<engine::GameObject> corruptionMeterAddTemplate;
  engine::Handle<engine::ui::Image> aggressionImage;
  engine::Handle<engine::ui::Text> aggressionText;
  engine::Handle<engine::GameObject> popupSpawnParent;
  engine::Handle<engine::ui::Image> corruptionMeterHouseImage;
  std::vector<std::string> houseSprites;  // asset keys, in any order
  std::string fullHouseColorHex = "7A2E2E";
  std::string textColorHex = "F0E0B8";

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OpenHQMainModal();
  void LeaderChangedState(StateChangeEvent);
  void RecalculateCorruption();
  // The recalculation's work for the percentage p: popup and bump on a change, the house,
  // the pulse at 100 %.
  void ShowPercent(int p);
  void ShowCorruptionChange(int delta);
  void UpdateAggressionDisplay();
  void AddAggressionShake(int points);
  void UpdateUpgradeCountBadge();
  void UpdateHouseImage(int percent);
  engine::Task<void> OpenHQModalAsync(bool showCountries);

  // The house picture for a percentage among n pictures.
  static int HouseIndex(int percent, int count);
  // Pictures in display order: by the last run of digits in the name, then by name.
  static void SortHouseSprites(std::vector<std::shared_ptr<const engine::ui::Sprite>>& sprites);
  static engine::ui::Color ParseColor(const std::string& hex, engine::ui::Color fallback);

  int lastPercent() const { return lastPercent_; }
  int lastAggression() const { return lastAggression_; }
  bool pulseRunning() const { return _pulseRunning; }
  float shakeTimeRemaining() const { return _aggressionShakeTimeRemaining; }
  std::size_t popupCount() const { return activePopups_.size(); }
  const std::vector<engine::Handle<engine::GameObject>>& popups() const { return activePopups_; }
  int currentHouseIndex() const { return _currentHouseIndex; }
  std::size_t houseSpriteCount() const { return _sortedHouseSprites.size(); }
  engine::ui::Text* upgradeCountText() const { return upgradeCountText_.get(); }
  engine::ui::Color fullHouseColor() const { return fullHouseColor_; }
  engine::ui::Color textColor() const { return textColor_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyStaticColors();
  void CreateUpgradeCountBadge();
  void BumpText();
  void StartPulse();
  void StopPulse();
  void StopTextBump();
  void StopAggressionShake();
  void RestackPopups();
  engine::GameObject* SpawnParent();
  static engine::Task<void> RisePopup(engine::Handle<CorruptionMeter> meter, engine::Handle<engine::GameObject> popup);
  static engine::Task<void> BumpJob(engine::Handle<CorruptionMeter> meter, int version);
  static engine::Task<void> PulseJob(engine::Handle<CorruptionMeter> meter, int version);
  static engine::Task<void> ShakeJob(engine::Handle<CorruptionMeter> meter, int version);
  static engine::Task<void> LoadHouseSpritesAsync(engine::Handle<CorruptionMeter> meter, int version);

  engine::Handle<engine::GameObject> spawnParent_;
  int lastPercent_ = -1;
  std::vector<engine::Handle<engine::GameObject>> activePopups_;
  engine::ui::Color fullHouseColor_, textColor_;
  engine::Handle<HQModal> hqModal_;
  engine::Handle<HQ> hq_;
  engine::Handle<engine::ui::Text> upgradeCountText_;
  std::shared_ptr<engine::ui::Sprite> upgradeBadgeCircleSprite_;
  int lastUpgradeCount_ = -1;
  int lastAggression_ = -1;
  bool _openingHqDialog = false;
  int _pulseVersion = 0, _textBumpVersion = 0, _aggressionShakeVersion = 0, _houseInitVersion = 0;
  bool _pulseRunning = false, _aggressionShakeRunning = false;
  float _aggressionShakeTimeRemaining = 0;
  bool _houseSpritesLoaded = false;
  std::vector<std::shared_ptr<const engine::ui::Sprite>> _sortedHouseSprites;
  std::vector<engine::TextureHandle> _houseSpriteHandles;  // the pictures' claims, released when the meter goes
  int _currentHouseIndex = -1;
  EventManager::Subscription onStateChange_;
};

// Fills the meter's slot on the bottom toolbar: the percentage with its house, the popup
// template, the aggression icon and text.
void BuildCorruptionMeter(engine::GameObject* meter);

}  // namespace graft
