#pragma once
// The memo from Boss-Boss, the panel every employer message shows on. It finds its parts by
// fixed paths below itself, fills the title (a fallback for a blank one) and the text, and
// offers a button that turns the tutorial off, shown for tutorial memos only. A scene with
// a tutorial toggle in the bottom row gets the toggle turned into that button (a copy of
// the close button when there is one), once.
#include "presentation/NotificationBase.h"

namespace engine {
class Transform;
}

namespace graft {

class BossBossNotification : public NotificationBase {
 public:
  static constexpr const char* TurnOffTutorialLabel = "Turn <color=#C96666>Off</color> Tutorial";

  engine::Handle<engine::ui::RectTransform> bossBackground;
  engine::Handle<engine::ui::Text> memoTitleText;
  engine::Handle<engine::ui::Text> messageText;
  engine::Handle<engine::ui::Button> closeButton;
  engine::Handle<engine::ui::Button> turnOffTutorialButton;

  void SetMessage(const NotificationPtr& notification);
  void AutoWire();
  engine::ui::Text* FindText(const char* path) const;
  engine::ui::Button* ConvertTutorialControlToButton(engine::GameObject* control);
  static void SetTurnOffTutorialLabel(engine::ui::Text* text);
  void TurnOffTutorial();
  engine::ui::Button* OkButton() const override { return closeButton.get(); }

 protected:
  const char* PanelName() const override { return "BossBossNotification"; }
  engine::ui::RectTransform* ContentRect() const override { return bossBackground.get(); }
  void OnAwake() override { AutoWire(); }
  void OnEnable() override { AutoWire(); }
};

}  // namespace graft
