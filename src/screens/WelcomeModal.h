#pragma once
// The homeland pick. (Stand-in until the screens land: it reports its opening; the runner
// completes the pick as the screen will.)
#include "engine/scene/Component.h"

namespace graft {

class WelcomeModal : public engine::Component {
 public:
  void Show();
  bool shown = false;
};

}  // namespace graft
