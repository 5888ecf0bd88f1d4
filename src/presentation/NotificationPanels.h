#pragma once
// The message panels, one per display mode, each on its root under
// "GameGUI/GameModals/Notifications/". Each finds its parts by child path (the wiring pass,
// AutoWire) at creation, whenever it is enabled and at the start of every fill; parts the
// scene set already are kept. A missing part is skipped: the panel fills what it has and,
// without an OK button, still hides by a tap outside or a swipe.
//
// The two portrait panels fill their portrait after they show, without being awaited, and
// keep a request version: a portrait that arrives for an older request, or after the panel
// hid, is never attached.
#include <memory>

#include "engine/async/Task.h"
#include "engine/render/Material.h"
#include "presentation/BossBossNotification.h"
#include "presentation/NotificationBase.h"

namespace graft {

class Portrait;

class NewspaperGUI : public NotificationBase {
 public:
  engine::Handle<engine::ui::RectTransform> contentRect;
  engine::Handle<engine::ui::Text> headline, body, date;
  engine::Handle<engine::ui::Button> okButton;

  void SetNewspaper(const NotificationPtr& notification);
  void AutoWire();
  engine::ui::Button* OkButton() const override { return okButton.get(); }

 protected:
  const char* PanelName() const override { return "NewspaperGUI"; }
  engine::ui::RectTransform* ContentRect() const override { return contentRect.get(); }
  void OnAwake() override { AutoWire(); }
  void OnEnable() override { AutoWire(); }
};

class NewspaperPortraitGUI : public NotificationBase {
 public:
  engine::Handle<engine::ui::RectTransform> newspaperBackground;
  engine::Handle<engine::GameObject> titleAndDate, portraitAndTextHolder, portraitHolder;
  engine::Handle<engine::ui::Text> headline, body, date;
  engine::Handle<engine::ui::Button> okButton;
  // The grey print every graphic of the borrowed portrait is drawn with; none: as it is.
  std::shared_ptr<engine::Material> newspaperPortraitMaterial;
  // The leader's own portrait, borrowed while shown and given back on hiding.
  std::shared_ptr<Portrait> currentPortrait;
  int portraitRequestVersion = 0;

  // Called after Show: the portrait is looked for while the panel is open.
  void SetNewspaper(const NotificationPtr& notification);
  void AutoWire();
  engine::ui::Button* OkButton() const override { return okButton.get(); }

 protected:
  const char* PanelName() const override { return "NewspaperPortraitGUI"; }
  engine::ui::RectTransform* ContentRect() const override { return newspaperBackground.get(); }
  void OnAwake() override { AutoWire(); }
  void OnEnable() override { AutoWire(); }
  void OnBeforeHide() override;

 private:
  static engine::Task<void> SetPortraitAsync(engine::Handle<NewspaperPortraitGUI> self, std::string formatName);
};

class IntelNotification : public NotificationBase {
 public:
  engine::Handle<engine::ui::RectTransform> intelBackground;
  engine::Handle<engine::ui::Text> subject, body, date;
  engine::Handle<engine::ui::Button> okButton;

  void SetIntel(const NotificationPtr& notification);
  void AutoWire();
  engine::ui::Button* OkButton() const override { return okButton.get(); }

 protected:
  const char* PanelName() const override { return "IntelNotification"; }
  engine::ui::RectTransform* ContentRect() const override { return intelBackground.get(); }
  void OnAwake() override { AutoWire(); }
  void OnEnable() override { AutoWire(); }
};

class WorldLeaderNotification : public NotificationBase {
 public:
  engine::Handle<engine::ui::RectTransform> leaderMessageBackground;
  engine::Handle<engine::ui::Text> headline, body, date, title;
  engine::Handle<engine::GameObject> portraitHolder;
  engine::Handle<engine::ui::Button> okButton;
  // A view of a copy of the leader's portrait, destroyed on hiding.
  std::shared_ptr<Portrait> currentPortrait;
  int portraitRequestVersion = 0;

  void SetMessage(const NotificationPtr& notification);
  void AutoWire();
  engine::ui::Button* OkButton() const override { return okButton.get(); }

 protected:
  const char* PanelName() const override { return "WorldLeaderNotification"; }
  engine::ui::RectTransform* ContentRect() const override { return leaderMessageBackground.get(); }
  void OnAwake() override { AutoWire(); }
  void OnEnable() override { AutoWire(); }
  void OnBeforeHide() override;

 private:
  void ClearPortraitHolder();
  static engine::Task<void> SetPortraitAsync(engine::Handle<WorldLeaderNotification> self, std::string formatName);
};

// Stretches a rectangle over its parent: anchors 0 to 1, offsets 0, scale 1, no rotation.
void StretchOverParent(engine::GameObject* object);

}  // namespace graft
