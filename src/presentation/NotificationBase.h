#pragma once
// The common base of the modal panels the message pipeline shows one message at a time on.
//
// A shown panel counts as an open blocking screen (the game pauses behind the first one) and
// cannot be dismissed for `defaultDismissLockTime` seconds of real time, so a tap meant for
// the map does not throw away a message nobody read. It hides by its OK button, a tap
// outside its content, a leftward swipe, or its go-to button (at once, lock or not).
//
// The panel's root covers the whole screen with a transparent raycast target: a tap outside
// the content reaches the panel, never the map below.
//
// A panel's closing is reported from its disable step, so it is reported whether the panel
// hides itself or something deactivates it from outside (the pipeline hiding all panels);
// only a panel hiding itself completes its message. OnBeforeHide therefore runs twice when a
// panel hides itself and once when it is deactivated from outside: overrides must find
// nothing left to release the second time.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/EventSystem.h"
#include "core/records/Notification.h"

namespace engine::ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace graft {

class NotificationBase : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
 public:
  NotificationBase() { ++made_; }
  // Panels made since the process began (never goes down): a list of panels found by a
  // search stays complete while this stays the same.
  static std::uint64_t Made() { return made_; }

  engine::Handle<engine::ui::Canvas> rootCanvas;
  engine::Handle<engine::ui::Button> gotoButton;  // set by the scene; none: no go-to
  bool useDefaultDismissLock = true;
  float defaultDismissLockTime = 1.55f;  // real seconds
  float swipeMinDistance = 80;           // screen pixels, leftwards
  float maxVerticalDeviation = 60;       // screen pixels
  glm::vec2 pointerDownPos{0};

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

  // Registers as a blocking screen (once per opening), activates the panel, refreshes the
  // go-to button and starts the dismiss lock.
  virtual void Show();
  // Nothing while the dismiss lock holds; else HideImmediately.
  virtual void Hide();
  void HideImmediately();
  // Every fill operation calls this first.
  void SetNotification(const NotificationPtr& notification);

  void GotoCountry(const std::string& countryFormatName);
  void OnGotoButtonClicked();
  void RefreshGotoButton();
  void LockHide() { hideLocked = true; }
  void UnlockHide() { hideLocked = false; }
  void StopDefaultUnlock();
  bool IsHideLocked() const { return hideLocked; }

  const NotificationPtr& CurrentNotification() const { return notification_; }
  const std::string& CurrentCountryLink() const { return currentCountryLink; }
  bool IsRegisteredAsNotification() const { return _isRegisteredAsNotification; }
  void RegisterAsNotification();
  void UnregisterAsNotification();

  // The panel's OK button, for the headless player's hands; null when it has none.
  virtual engine::ui::Button* OkButton() const { return nullptr; }

 protected:
  static inline std::uint64_t made_ = 0;
  // The name reported to GUIService: the panel's class name.
  virtual const char* PanelName() const = 0;
  // The rectangle that counts as the content: a press outside it hides the panel.
  virtual engine::ui::RectTransform* ContentRect() const = 0;
  virtual void OnAwake() {}
  virtual void OnBeforeHide() {}
  void Awake() override;
  void OnDisable() override;

  // The upper-cased month and the year of today's date ("MARCH 1962"), and the intel form
  // with the day first ("05 MARCH 1962"): the date of the showing, not the record's.
  static std::string DateLine();
  static std::string IntelDateLine();
  // Wires `button` to Hide alone.
  void WireOkButton(engine::ui::Button* button);

  bool _isRegisteredAsNotification = false;
  engine::RoutineId defaultUnlockRoutine{};
  bool hideLocked = false;
  std::string currentCountryLink;

 private:
  NotificationPtr notification_;
};

// Shared by the panels' wiring passes: the component at `path` under `root`, kept in
// `slot` once found. Gives true when it was found now (not already set).
template <class T>
bool FindOnce(engine::Handle<T>& slot, engine::GameObject* root, const char* path) {
  if (slot || !root) return false;
  engine::GameObject* at = root->Find(path);
  T* found = at ? at->GetComponent<T>() : nullptr;
  if (!found) return false;
  slot = found;
  return true;
}

// Sets the text of a part when the panel has it.
void SetPartText(const engine::Handle<engine::ui::Text>& text, const std::string& value);

}  // namespace graft
