#pragma once
// The message folder on the bottom toolbar ("GameGUI/Bottom/MessageFolder"), its toasts
// and the message log ("GameGUI/GameModals/MessageLog").
//
// The folder is dimmed (alpha 0.2) and ignores clicks while the history is empty; it shakes
// on every refresh (one shake at a time, in real time) and a click on it opens or closes
// the log. A toast with a repeated message's headline shows under it for at most 5.5 s of
// real time or 4.3 s of game time, whichever ends first; a click on a toast moves the camera
// to the message's country. The log lists the history newest first under year headings; it
// is not a blocking screen, so the game runs on while it is open.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

#include <glm/glm.hpp>

namespace engine::ui {
class CanvasGroup;
class Image;
class MeshText;
class RectTransform;
class ScrollRect;
class Scrollbar;
}  // namespace engine::ui

namespace graft {

class MessageLog;

class MessageFolder : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  engine::Handle<MessageLog> messageLog;
  engine::Handle<engine::ui::Image> folderImage;
  engine::Handle<engine::ui::CanvasGroup> canvasGroup;
  engine::Handle<engine::ui::RectTransform> shakeTarget;  // own rectangle when not set
  float shakeDuration = 0.45f;  // real seconds
  float shakeAngle = 8;         // degrees
  float shakeScale = 0.08f;
  bool isShaking = false;

  void UpdateFolderVisibility();
  void Shake();
  void OnPointerClick(engine::ui::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Start() override;
  // Puts the shaken rectangle back as it was: a toolbar hidden mid-shake leaves the folder
  // upright and able to shake again.
  void OnDisable() override;

 private:
  engine::RoutineId shakeRoutine_{};
  glm::vec3 shakeScaleBefore_{1};
  float shakeRotationBefore_ = 0;
};

class MessageFolderSummary : public engine::Component,
                             public engine::ui::ICloneable,
                             public engine::ui::IPointerClickHandler {
 public:
  static constexpr float kFadeSeconds = 0.25f;  // real time, in and out
  static constexpr float kShowSeconds = 5.0f;   // real time between the fades

  engine::Handle<engine::ui::CanvasGroup> canvasGroup;
  engine::Handle<engine::ui::MeshText> text;
  engine::RoutineId routine{};
  bool _isCleaningUp = false;
  std::string countryLink;

  void Show(const std::string& message, const std::string& link = "");
  // Removes the toast at once (only the first call does anything).
  void Hide() { CleanupAndDestroy(); }
  void CleanupAndDestroy();
  void SetHiddenInstant();
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  engine::Component* CloneInto(engine::GameObject* target) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  static engine::Routine Animate(MessageFolderSummary* self, std::string message);
  void SetShown(float k);
};

class MessageLog : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  static inline MessageLog* Instance = nullptr;

  engine::Handle<engine::ui::Scrollbar> scrollbarLog;
  engine::Handle<engine::ui::RectTransform> messageLogBkg;
  engine::Handle<engine::ui::RectTransform> content;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::GameObject> notificationTemplate;

  void Toggle();
  void LoadMessages();
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  // Whether the screen point lies inside the log's background; the player input leaves
  // pans and the wheel over the open log to the log.
  bool IsPointerInsidePanel(glm::vec2 screenPosition) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// "MessageFolder" under `bottom` with "Left/MessageSummaryHolder" and its toast template,
// and "MessageLog" under `modals`, wired together. An object of those names that exists
// already is built into.
void BuildMessageFolder(engine::GameObject* bottom, engine::GameObject* modals);

}  // namespace graft
