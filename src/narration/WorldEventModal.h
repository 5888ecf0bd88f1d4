#pragma once
// The blocking modal of a world event at "GameGUI/GameModals/WorldEventModal": title,
// description, picture and one or two choices. A choice applies the event's effect while
// the game is still paused, closes the modal and tells the scheduler the event is done.
#include <memory>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace graft {

class WorldEventBase;

class WorldEventModal : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> titleText;
  engine::Handle<engine::ui::Text> leftDescriptionText;
  engine::Handle<engine::ui::Image> picture;
  engine::Handle<engine::ui::Text> primaryButtonText, secondaryButtonText;
  engine::Handle<engine::ui::Button> primaryButton, secondaryButton;
  std::shared_ptr<WorldEventBase> activeEvent;

  // Not awaited by the scheduler; the modal shows once its picture has loaded or failed.
  engine::Task<void> Show(std::shared_ptr<WorldEventBase> worldEvent, bool test);
  engine::Task<void> SetPictureAsync(std::string pictureKey);
  void OnPrimaryClicked();
  void OnSecondaryClicked();
  void Close();
  void ColorModalButton(engine::ui::Button* button);
  void ColorButtons();
  bool IsTest() const { return _isTest; }

  // Builds the modal, inactive, under `modals` ("GameGUI/GameModals").
  static WorldEventModal* Build(engine::GameObject* modals);

 protected:
  void Awake() override;

 private:
  void Choose(bool primary);
  bool _isTest = false;
  bool _registered = false;
};

}  // namespace graft
