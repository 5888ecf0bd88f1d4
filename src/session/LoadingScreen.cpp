#include "session/LoadingScreen.h"

#include "core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Factory.h"
#include "presentation/ColorService.h"
#include "screens/ScreenKit.h"

namespace graft {
namespace ui = engine::ui;

bool LoadingScreen::WorldPending() {
  auto* engine = GameEngine::Instance();
  if (!engine) return true;  // the engine's own first frame has not run yet
  return !engine->GameIsSetup && engine->IsLoading && engine->WorldBuildFailure.empty();
}

void LoadingScreen::LateUpdate() {
  if (!WorldPending()) gameObject()->SetActive(false);
}

engine::GameObject* BuildLoadingScreen() {
  if (auto* shown = engine::Scene::Find("LoadingScreen")) return shown;  // put up before the rest
  ui::Canvas* canvas = ui::CreateCanvas("LoadingScreen", nullptr, {1920, 1080}, 0.5f);
  canvas->SetSortingOrder(1000);
  engine::GameObject* root = canvas->gameObject();
  // The main menu's backdrop, opaque: the world is not there yet to show through.
  auto* backdrop = ui::CreateImage(root, "Backdrop", {0.06f, 0.04f, 0.05f, 1.0f});
  backdrop->rectTransform()->Stretch(-2);
  backdrop->SetRaycastTarget(false);
  auto* title = kit::Label(root, "Title", "GRAFT", 110, ui::TextAnchor::MiddleCenter);
  title->SetBold(true);
  title->SetColor(ColorService::CorruptedColor);
  title->SetRaycastTarget(false);
  title->rectTransform()->Stretch(0);
  root->AddComponent<LoadingScreen>();
  return root;
}

}  // namespace graft
