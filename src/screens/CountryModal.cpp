#include "screens/CountryModal.h"

#include "core/GUIService.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "leaders/WorldLeader.h"
#include "world/Country.h"

namespace graft {

void CountryModal::Show(Country* country) {
  if (!open_) GUIService::ModalOpened("CountryModal");
  open_ = true;
  country_ = country;
  WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
  outline_ = leader ? leader->gameObject()->GetComponentInChildren<engine::OutlineHighlight>() : nullptr;
  gameObject()->SetActive(true);
}

void CountryModal::Hide() {
  if (auto* outline = outline_.get()) outline->SetOn(false);
  outline_.Reset();
  gameObject()->SetActive(false);
  if (open_) GUIService::ModalClosed("CountryModal");
  open_ = false;
}

}  // namespace graft
