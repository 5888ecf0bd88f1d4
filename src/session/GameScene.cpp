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
#include "presentation/Music.h"
#include "presentation/NotificationPanels.h"
#include "presentation/NotificationService.h"
#include "screens/EconomyClickHandler.h"
#include "screens/EndScreens.h"
#include "screens/GameGUI.h"
#include "screens/IncomeStatement.h"
#include "screens/WelcomeModal.h"
#include "leaders/PortraitTemplates.h"
#include "world/World.h"

namespace graft {
namespace {
using engine::GameObject;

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

  auto* gui = Make("GameGUI");
  gui->AddComponent<GameGUI>();
  auto* top = Make("Top", gui);
  auto* timeHolder = Make("TimeHolder", top);
  Make("WorldTimer", timeHolder)->AddComponent<WorldTimer>();
  Make("Controls", top, false);
  auto* economy = Make("Economy", top);
  auto* cash = Make("Cash", economy);
  cash->AddComponent<EconomyClickHandler>();
  auto* statements = Make("IncomeStatements", cash);
  IncomeStatement::BuildTemplate(statements);
  auto* bottom = Make("Bottom", gui);
  Make("CorruptionMeter", bottom, false);
  Make("MessageFolder", bottom, false);
  Make("Debugger2", bottom);
  Make("Debugger3", bottom);
  auto* modals = Make("GameModals", gui);
  Make("Win", modals, false)->AddComponent<Win>();
  Make("GameOver", modals, false)->AddComponent<GameOver>();
  for (const char* name :
       {"WorldEvent", "MessageLog", "TutorialModal", "AssassinModal", "PoliceModal", "CountryModal", "HQModal"})
    Make(name, modals, false);
  PortraitTemplates::BuildPrisonerPortraitHolder(modals);
  auto* notifications = Make("Notifications", modals);
  Make("Newspaper", notifications, false)->AddComponent<NewspaperGUI>();
  Make("NewspaperPortrait", notifications, false)->AddComponent<NewspaperPortraitGUI>();
  Make("Intel", notifications, false)->AddComponent<IntelNotification>();
  Make("LeaderMessage", notifications, false)->AddComponent<WorldLeaderNotification>();
  auto* boss = Make("BossMessage", notifications, false);
  boss->AddComponent<BossBossNotification>();
  auto* bossColumn = Make("MessageColumn", Make("BossBackground", boss));
  Make("Description", Make("Message", bossColumn));
  Make("Text", Make("Title", bossColumn));
  Make("CloseButton", Make("Bottom", bossColumn));
  Make("WelcomeModal", gui, false)->AddComponent<WelcomeModal>();
  Make("MainMenu", gui, false);
  for (const char* name : {"SettingsGUI", "LoadGamePicker", "CreditsGUI", "HighscoreGUI"}) Make(name, gui, false);

  // The player's first frame runs before the engine's, so the saved volumes are known when
  // the engine applies them.
  auto* actors = Make("Actors");
  auto* hq = Make("HQ", actors);
  hq->AddComponent<Player>();
  hq->AddComponent<HQ>();
  hq->AddComponent<BossBoss>();
  Make("WorldLeaders", actors);
  Make("Police", actors);

  auto* world = Make("World");
  world->AddComponent<World>();
  Make("Countries", world);
  Make("OuterPlane", world);
  Make("OceanBackground", Make("World", Make("WorldHolder")))->AddComponent<Ocean>();
  Make("Music")->AddComponent<Music>();
  Make("SFX")->AddComponent<engine::AudioSource>();  // the shared source of one-shot effects
  Make("Main Camera");

  Make("GameEngine")->AddComponent<GameEngine>();
}

}  // namespace graft
