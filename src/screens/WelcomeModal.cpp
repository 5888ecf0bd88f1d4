#include "screens/WelcomeModal.h"

#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "narration/TutorialService.h"
#include "screens/GameGUI.h"

namespace graft {

void WelcomeModal::Show() {
  GUIService::ModalOpened("WelcomeModal");
  gameObject()->SetActive(true);
  shown = true;
}

void WelcomeModal::Hide() {
  if (!shown) return;
  shown = false;
  gameObject()->SetActive(false);
  GUIService::ModalClosed("WelcomeModal");
}

void WelcomeModal::Awake() {
  engine::Handle<WelcomeModal> self(this);
  PhaseService::SetWelcomeScreen([self] {
    if (auto* modal = self.get()) modal->Show();
  });
}

void WelcomeModal::StartCorrupting(const std::string& formatName, const std::string& name) {
  if (formatName.empty()) return;
  engine::Log::Info("Homeland picked: " + name + " (" + formatName + "). Starting corrupting...");
  if (auto* data = PlayerService::GetPlayerData()) data->startingCountry = formatName;
  PhaseService::Complete(Phases::WELCOME);
  if (auto* leader = WorldLeaderService::GetWorldLeader(formatName)) leader->ChangePoliticalState(PoliticalState::CORRUPTED);
  BubbleService::CreateMegaMessage(name + " Corrupted", ColorService::GetColor(PoliticalState::CORRUPTED), true);
  if (auto* go = engine::Scene::FindByName("HQ"))
    if (auto* hq = go->GetComponent<HQ>()) hq->SetHomelandWithDelayExternally(formatName);
  Hide();
  if (auto* gui = GameEngineService::GetGameGUI()) {
    gui->ShowTopToolbar();
    gui->ShowBottomToolbar();
  }
  TutorialService::BeginTutorialPhase();
}

void WelcomeModal::Cancel() {
  Hide();
  if (auto* gui = GameEngineService::GetGameGUI()) gui->ToggleGameMenu(true);
}

}  // namespace graft
