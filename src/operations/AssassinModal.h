#pragma once
// The small modal of a tapped assassin on "GameGUI/GameModals/AssassinModal": the
// assassin's name, title and target country, and a button to abort the mission. It finds
// its widgets by path below itself: "Holder/Top/Title", "Holder/Content/Data/Description",
// "Holder/Bottom/Panel/AbortButton" and "Holder/Bottom/RightHolder/CloseButton".
#include <string>

#include "core/GUIService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace graft {

class Assassin;

class AssassinModal : public engine::Component {
 public:
  engine::Handle<engine::GameObject> assassinObject;
  engine::Handle<Assassin> assassin;

  void Show(engine::GameObject* object);
  void Close();
  void AbortMissionClicked();
  void ResetMainDialog();
  void SetDescription();
  void SetTitle(const std::string& text);
  void CacheRefs();
  void SetupButtons();
  bool IsShown() const { return report_.open(); }
  std::string TitleText() const;
  std::string DescriptionText() const;
  engine::ui::Button* AbortButton() const { return abortButton_.get(); }
  engine::ui::Button* CloseButton() const { return closeButton_.get(); }

  // The component on `modal`; when created it makes the widgets at the paths above unless
  // the panel already has its "Holder".
  static AssassinModal* Build(engine::GameObject* modal);

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::GameObject> holder_, top_, content_, bottom_;
  engine::Handle<engine::ui::Text> title_, description_;
  engine::Handle<engine::ui::Button> abortButton_, closeButton_;
  engine::ui::ListenerToken abortToken_, closeToken_;
  ModalReport report_{"AssassinModal"};
};

}  // namespace graft
