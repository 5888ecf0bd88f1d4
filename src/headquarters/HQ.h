#pragma once
// The headquarters piece on "Actors/HQ": it holds the HQ record (the one place that knows
// the homeland), shows a part more for every couple of upgrades bought, scales with the
// zoom and runs the two delayed steps of a move (the homeland set after the welcome pick
// and the state reset after a move). A newer request, or the piece's destruction, makes a
// pending delayed step do nothing.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "engine/scene/Handle.h"
#include "core/records/HQData.h"

namespace engine {
class GameObject;
}

namespace graft {

struct GameState;
class Country;

class HQ : public ModelBase {
 public:
  static constexpr float RadarYBase = 5.0f;
  static constexpr float RadarYWithBase2 = 6.47f;
  static constexpr float RadarYWithBase3 = 8.6f;
  // Real seconds between the homeland pick and the move there.
  static constexpr float HomelandDelay = 0.5f;

  std::shared_ptr<HQData> data = std::make_shared<HQData>();
  glm::vec3 originalScale{1.0f};
  engine::Handle<engine::GameObject> radar, base2, base3, antenna;

  void ScaleAccordingToCamera();
  void ScaleAccordingToCamera(ZoomChangedEvent eventData);
  void UpdateVisualUpgrades();
  void PopupAnimate();
  void SetHomelandWithDelayExternally(const std::string& formatName);
  void SetStateNoneWithDelayExternally(float delay);
  void SetHomeland(const std::string& formatName);
  std::string GetHomelandFormatName() const;
  Country* GetHomeland() const;
  bool IsInteractable() const;
  void ResumeWithState(GameState& state);

  int stateResetVersion() const { return _stateResetVersion; }
  int homelandSetVersion() const { return _homelandSetVersion; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int _stateResetVersion = 0;
  int _homelandSetVersion = 0;
  EventManager::Subscription onZoomChange_;
};

}  // namespace graft
