#pragma once
// The HQ overview on "GameGUI/GameModals/HQModal", a blocking screen. (Stand-in until the
// HQ screens land: a title, "Not available yet" and a close button.)
#include "engine/scene/Component.h"

namespace graft {

class HQModal : public engine::Component {
 public:
  void Show();
  void Close();
  bool IsOpen() const { return open_; }

 protected:
  void Awake() override;

 private:
  bool open_ = false;
};

// Builds the stand-in under the game modals.
engine::GameObject* BuildHQModal(engine::GameObject* modals);

}  // namespace graft
