#pragma once
// The modal of a held chopper on "GameGUI/GameModals/PoliceModal": who these police are,
// what they are doing and how many places they still search, with a bribe sub-dialog that
// shows the fee. The widgets are children named as the fields below; when the panel has
// none, the default layout is made when the component is created.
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

class Country;
class Police;

class PoliceModal : public engine::Component {
 public:
  engine::Handle<engine::GameObject> policeObject;
  engine::Handle<Police> police;
  engine::Handle<engine::ui::Text> policeNameText, descriptionText, bribeText;
  engine::Handle<engine::GameObject> bribeDialog, noCashObject;
  engine::Handle<engine::ui::Button> closeButton, bribeButton, executeBribeButton;

  static PoliceModal* Build(engine::GameObject* modal);

  void Show(engine::GameObject* object);
  void SetTitle(const std::string& text);
  static std::string GenerateDescription(Police* police);
  static std::string GetColoredCountryName(Police* police, const Country* country);
  void ShowBribeDialog();
  void ExecuteBribeAction();
  int GetBribePrice();
  void CloseClicked();
  void Close();
  void ResetMainDialog();
  void HideMainDialogOptions();
  void RefreshPoliceReference();
  bool IsActive() const;
  void SetDescription(const std::string& text);
  void SetBribeText(const std::string& text);

 protected:
  void Awake() override;

 private:
  void CacheRefs();
  void SetupButtons();
  engine::ui::ListenerToken closeToken_, bribeToken_, executeToken_;
  ModalReport report_{"PoliceModal"};
};

}  // namespace graft
