#pragma once
// On the cash text: a tap shows the income view. (Stand-in until the screens land.)
#include "engine/scene/Component.h"

namespace graft {

class EconomyClickHandler : public engine::Component {
 public:
  void OnPointerClick();
};

}  // namespace graft
