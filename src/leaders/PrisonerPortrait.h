#pragma once
// The portrait of a leader taken prisoner, shown on its way to prison: it grows out of the
// leader's country on the interface (0.75 s), stays two seconds and spins and shrinks
// into the country that holds the prisoner (0.75 s), all in real time, whatever the game
// speed or pause. The portrait is the captured leader's saved face, without its
// background, behind the prison frame, flattened into one image at alpha 0.35.
//
// The prisoner flow makes one from "prefab_prisoner_portrait" under the holder
// "GameGUI/GameModals/PrisonerPortraits", awaits Setup and destroys it.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/records/WorldLeaderData.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class UiAnimator;
}  // namespace ui
}  // namespace engine

namespace graft {

class Country;
class Portrait;

class PrisonerPortrait : public engine::Component {
 public:
  static constexpr float kEdgeMargin = 80;
  static constexpr float kMoveSeconds = 0.75f;
  static constexpr const char* kPrisonFrame = "frame--prison--1";

  engine::Handle<engine::ui::UiAnimator> animator;
  engine::Handle<engine::GameObject> portraitHolder;
  std::shared_ptr<WorldLeaderData> worldLeaderData;

  engine::Task<void> Setup(WorldLeaderData data, Country* imprisonedInCountry);
  engine::Task<void> PlayAppearFromCountryAsync(std::string countryFormatName);
  engine::Task<void> PlayDisappearIntoCountryAsync(Country* country);
  engine::Task<void> PlayGrowFromAsync(engine::ui::RectTransform* rect, glm::vec2 startPosition, float duration);
  engine::Task<void> PlaySpinShrinkToAsync(engine::ui::RectTransform* rect, glm::vec2 targetPosition, float duration);
  glm::vec2 GetClampedCanvasPositionFromCountry(Country* country) const;
  // The point where the ray from the canvas origin towards `localPos` meets the box
  // 80 units inside the rect; points inside the box stay where they are.
  static glm::vec2 ClampToCanvasEdge(const engine::ui::Rect& canvasRect, glm::vec2 localPos);
  engine::Routine FlattenPortraitOffscreen(std::shared_ptr<Portrait> portrait, float alpha);
  void ClearPortraitHolder();
  engine::Task<void> PlayAppearAnimationAsync();

 protected:
  void Awake() override;
};

}  // namespace graft
