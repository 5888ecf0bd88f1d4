#include "screens/WelcomeModal.h"

#include "core/GUIService.h"
#include "engine/scene/GameObject.h"

namespace graft {

void WelcomeModal::Show() {
  GUIService::ModalOpened("WelcomeModal");
  gameObject()->SetActive(true);
  shown = true;
}

}  // namespace graft
