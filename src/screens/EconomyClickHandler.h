#pragma once
// On the cash text: a tap shows the income view. (Stand-in until the screens land.)
#include "core/ModelBase.h"
#include "engine/ui/EventSystem.h"

namespace graft {

class EconomyClickHandler : public ModelBase, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& e) override;
};

}  // namespace graft
