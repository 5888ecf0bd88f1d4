#pragma once
// The short-lived feedback drawn over the map, once BubbleService has made it:
// - SpeechBubble: a line of text that follows a map object's top, on real time (it goes
//   while the game is paused too, its disappear animation included);
// - CostBubble: a paid amount rising from a map object on game time; it stays where the
//   object was when the object goes away;
// - MegaMessage: the big centre message, dismissable by a press after its first 1.2 s of
//   game time when made so, gone by its "disappear" animation after 4.2 s.
// Their templates ("prefab_speechbubble", "prefab_costbubble", the inactive
// "GameGUI/GameModals/MegaMessages/MegaMessage") are built here too.
#include <string>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
class Renderer;
namespace ui {
class Canvas;
class RectTransform;
class Text;
class UiAnimator;
}  // namespace ui
}  // namespace engine

namespace graft {

class SpeechBubble : public ModelBase {
 public:
  static constexpr const char* kTemplateKey = "prefab_speechbubble";

  engine::Handle<engine::GameObject> target;
  float timeToLive = 300;  // real seconds
  glm::vec3 worldOffset{0, 0.5f, 0};
  bool isDying = false;

  void SetPositionToTarget(engine::GameObject* wanted);
  glm::vec3 GetTopOfObject(engine::GameObject* wanted);
  void CacheTargetBoundsComponents(engine::GameObject* wanted);
  void HideAndDestroy();
  void DeathAnimateDone() override;
  // The bubble's background wraps its text.
  void FitToText();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Camera> _camera;
  engine::Handle<engine::ui::RectTransform> _rectTransform;
  engine::Handle<engine::ui::Canvas> _canvas;
  engine::Handle<engine::GameObject> _cachedTarget;
  engine::Handle<engine::Renderer> _targetRenderer;
  engine::Handle<engine::Collider> _targetCollider;
};

class CostBubble : public ModelBase, public engine::ui::IPointerClickHandler {
 public:
  static constexpr const char* kTemplateKey = "prefab_costbubble";
  static constexpr float kRiseSeconds = 1.4f;  // game time before the disappear animation

  engine::Handle<engine::GameObject> target;

  void SetPositionToTarget(engine::GameObject* wanted);
  void SetPositionToWorld(const glm::vec3& worldPosition);
  void SetPriceAndDisplay(long long price);
  void SetPrice(long long price);
  void StartLifecycle();
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  bool HasWorldPosition() const { return _hasWorldPosition; }
  const glm::vec3& LastWorldPosition() const { return _lastWorldPosition; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Camera> _camera;
  engine::Handle<engine::ui::RectTransform> _rectTransform;
  engine::Handle<engine::ui::Text> _text;
  glm::vec3 _lastWorldPosition{0};
  bool _hasWorldPosition = false;
};

class MegaMessage : public engine::Component,
                    public engine::ui::ICloneable,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerClickHandler {
 public:
  static constexpr float kKillDelay = 1.2f;        // game seconds
  static constexpr float kDisappearAfter = 4.2f;   // game seconds

  void Init(const std::string& text, const glm::vec4& textColor, bool clickKills = true);
  void SetText(const std::string& text);
  void StartLifecycle();
  void EnableKillAfterDelay(float delay);
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void TryKill();
  void Die();
  bool CanBeKilled() const { return _canBeKilled; }
  bool ClickKills() const { return _clickKills; }
  engine::Component* CloneInto(engine::GameObject* target) const override;

 protected:
  void Awake() override;

 private:
  bool _clickKills = true;
  bool _canBeKilled = false;
};

// Registers the two bubble templates under their keys and labels (once per reset of the
// statics).
void RegisterBubbleTemplates();
// The screen-space containers "SpeechBubbles" and "CostBubbles" under `canvasRoot`, first
// among its children so that toolbars and panels draw over them, and the inactive big
// message template under "GameModals/MegaMessages" of `canvasRoot`.
void BuildBubbleContainers(engine::GameObject* canvasRoot);

}  // namespace graft
