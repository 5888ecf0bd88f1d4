#pragma once
// The modal panels the message pipeline shows one message at a time on. (Stand-in until the
// panel layouts land: a panel keeps the record it was filled with, counts as a blocking
// screen while shown and tells the pipeline when it hides; no text, dismiss lock, swipe or
// go-to button yet.)
//
// A panel's closing is reported from its disable step, so it is reported whether the panel
// hides itself or something deactivates it from outside (the pipeline hiding all panels);
// only a panel hiding itself completes its message.
#include <string>

#include "engine/scene/Component.h"
#include "core/records/Notification.h"

namespace graft {

class NotificationBase : public engine::Component {
 public:
  // Registers as a blocking screen (once per opening), then activates the panel.
  virtual void Show();
  // Hides and completes the message (no dismiss lock in the stand-in).
  virtual void Hide();
  void HideImmediately();
  // Every fill operation calls this first.
  void SetNotification(const NotificationPtr& notification);

  const NotificationPtr& CurrentNotification() const { return notification_; }
  const std::string& CurrentCountryLink() const { return currentCountryLink_; }
  bool IsRegisteredAsNotification() const { return registered_; }
  void RegisterAsNotification();
  void UnregisterAsNotification();

 protected:
  // The name reported to GUIService: the panel's class name.
  virtual const char* PanelName() const = 0;
  virtual void OnBeforeHide() {}
  void OnDisable() override;

 private:
  bool registered_ = false;
  std::string currentCountryLink_;
  NotificationPtr notification_;
};

class NewspaperGUI : public NotificationBase {
 public:
  void SetNewspaper(const NotificationPtr& notification) { SetNotification(notification); }

 protected:
  const char* PanelName() const override { return "NewspaperGUI"; }
};

class NewspaperPortraitGUI : public NotificationBase {
 public:
  // Called after Show: the portrait needs the panel active.
  void SetNewspaper(const NotificationPtr& notification) { SetNotification(notification); }

 protected:
  const char* PanelName() const override { return "NewspaperPortraitGUI"; }
};

class IntelNotification : public NotificationBase {
 public:
  void SetIntel(const NotificationPtr& notification) { SetNotification(notification); }

 protected:
  const char* PanelName() const override { return "IntelNotification"; }
};

class BossBossNotification : public NotificationBase {
 public:
  void SetMessage(const NotificationPtr& notification) { SetNotification(notification); }

 protected:
  const char* PanelName() const override { return "BossBossNotification"; }
};

class WorldLeaderNotification : public NotificationBase {
 public:
  void SetMessage(const NotificationPtr& notification) { SetNotification(notification); }

 protected:
  const char* PanelName() const override { return "WorldLeaderNotification"; }
};

}  // namespace graft
