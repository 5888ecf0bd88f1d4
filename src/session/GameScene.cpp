/*
 * Puts together the object tree that other code then searches by scene path. The interface is
 * built first, since the modals and panels hang from it, then the actors, the world holders, the
 * music and a bare camera object. The map pass fills in objects already made here, and the engine
 * object and loading screen come last. Names and nesting are a contract: a set-up step throws when
 * its owner is not found at its path, such as "Actors/HQ" or "World".
 */
#include "session/GameScene.h"

#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "narration/BossBoss.h"
#include "presentation/Bubbles.h"
#include "presentation/MessageFolder.h"
#include "presentation/Music.h"
#include "presentation/NotificationPanelLayouts.h"
#include "presentation/NotificationPanels.h"
#include "presentation/NotificationService.h"
#include "screens/GameGUIBuilder.h"
#include "screens/HQModal.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQService.h"
#include "headquarters/HQPrefab.h"
#include "operations/AssassinModal.h"
#include "screens/IncomeStatement.h"
#include "session/LoadingScreen.h"
#include "session/MapScene.h"
#include "leaders/PortraitTemplates.h"
#include "world/World.h"

namespace graft {
namespace {
using engine::GameObject;

// Looks for no existing object first, unlike the map pass's Child, so each name is made here once.
GameObject* Make(const char* name, GameObject* parent = nullptr, bool active = true) {
  auto* go = GameObject::Create(name, parent);
  if (!active) go->SetActive(false);
  return go;
}
}  // namespace

void RegisterGameTypes() { RegisterLogEntryTypes(); }

namespace {
// What lower floors show through the interface above them.
void WirePresenters() {
  EconomyService::SetIncomeStatementView({&IncomeStatement::Show, &IncomeStatement::WipeAll});
  WorldTimer::SetStatusPresenter([](const std::string& title, const std::string& text) {
    NotificationService::BossMessage(title, text, "", "", 0, std::nullopt, true, 1, false, nullptr, false, false);
  });
}
}  // namespace

void BuildGameScene() {
  RegisterGameTypes();
  WirePresenters();
  engine::Scene::BuildBatch batch;

  Make("EventSystem")->AddComponent<EventManager>();

  BuildGameGUI();
  auto* modals = engine::Scene::Find("GameGUI/GameModals");
  AssassinModal::Build(modals->FindChild("AssassinModal"));
  // The modal is looked up at each call, and nothing happens when it or its component is missing.
  HQService::SetOverviewOpener([] {
    auto* modal = engine::Scene::Find("GameGUI/GameModals/HQModal");
    if (auto* overview = modal ? modal->GetComponent<HQModal>() : nullptr) overview->Show();
  });
  PortraitTemplates::BuildPrisonerPortraitHolder(modals);
  auto* notifications = Make("Notifications", modals);
  BuildNotificationPanels(notifications);
  BossPortrait::AttachTo(notifications->Find("BossMessage/BossBackground/Portrait"));
  auto* gui = engine::Scene::Find("GameGUI");
  BuildMessageFolder(gui->FindChild("Bottom"), modals);
  BuildBubbleContainers(gui);

  // The player's first frame runs before the engine's, so the saved volumes are known when
  // the engine applies them.
  auto* actors = Make("Actors");
  // Three components share this object because the set-up and the snapshot look for each of them
  // at "Actors/HQ".
  auto* hq = Make("HQ", actors);
  hq->AddComponent<Player>();
  hq->AddComponent<HQ>();
  hq->AddComponent<BossBoss>();
  HQPrefab::Build(hq);
  Make("WorldLeaders", actors);
  Make("Police", actors);
  Make("Assassins", actors);
  BuildingService::BuildHolder(actors);

  auto* world = Make("World");
  world->AddComponent<World>();
  Make("Countries", world);
  Make("OuterPlane", world);
  // The innermost call runs first, giving "WorldHolder/World/OceanBackground". This World is
  // separate from the root one above, which carries the component.
  Make("OceanBackground", Make("World", Make("WorldHolder")));
  BuildMusic();
  Make("SFX")->AddComponent<engine::AudioSource>();  // the shared source of one-shot effects
  Make("Main Camera");
  // Has to follow the camera, OuterPlane and OceanBackground objects: it finds them by name and
  // would otherwise create its own.
  BuildMapScene();

  Make("GameEngine")->AddComponent<GameEngine>();
  BuildLoadingScreen();
}

}  // namespace graft
