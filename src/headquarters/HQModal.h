#pragma once
// The HQ overview modal on "GameGUI/GameModals/HQModal". (Stand-in until the HQ overview
// lands: a panel with a title and its "CloseButton"; it opens and closes as a blocking
// modal named "HQModal".)
#include "engine/scene/Component.h"

namespace graft {

class HQModal : public engine::Component {
 public:
  void Show();
  void Close();
  bool IsShown() const { return shown_; }
  // The component on `modal`; it makes its panel, title and close button when created.
  static HQModal* Build(engine::GameObject* modal);

 protected:
  void Awake() override;

 private:
  bool shown_ = false;
};

}  // namespace graft
