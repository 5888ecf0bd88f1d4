#include "screens/HQModal.h"

#include "core/GUIService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/ScreenKit.h"

namespace graft {
namespace ui = engine::ui;

void HQModal::Awake() {
  if (auto* go = gameObject()->Find("Holder/CloseButton"))
    if (auto* b = go->GetComponent<ui::Button>()) b->onClick.AddListener([this] { Close(); });
}

void HQModal::Show() {
  if (!open_) {
    open_ = true;
    GUIService::ModalOpened("HQModal");
  }
  gameObject()->SetActive(true);
}

void HQModal::Close() {
  if (!open_) return;
  open_ = false;
  gameObject()->SetActive(false);
  GUIService::ModalClosed("HQModal");
}

engine::GameObject* BuildHQModal(engine::GameObject* modals) {
  engine::Scene::BuildBatch batch;
  auto* root = ui::CreateRect(modals, "HQModal");
  root->Stretch(0);
  root->gameObject()->SetActive(false);
  kit::Dim(root->gameObject());
  auto* holder = kit::Panel(root->gameObject(), "Holder");
  auto* fit = holder->gameObject()->AddComponent<kit::FitInParent>();
  fit->maxSize = {700, 360};
  kit::Column(holder->gameObject(), 16, {28, 28, 24, 24});
  kit::Fix(kit::Label(holder->gameObject(), "Title", "Headquarters", 40, ui::TextAnchor::MiddleCenter)->gameObject(),
           60);
  kit::Fix(kit::Label(holder->gameObject(), "Body", "Not available yet", 28, ui::TextAnchor::MiddleCenter)
               ->gameObject(),
           120);
  kit::ImageTextButton(holder->gameObject(), "CloseButton", "Close");
  root->gameObject()->AddComponent<HQModal>();
  return root->gameObject();
}

}  // namespace graft
