#pragma once
// The headless game scene, past the main menu with a run going: the state in which
// messages show.
#include "../core/CoreFixture.h"
#include "core/DataManagerService.h"
#include "core/GUIService.h"
#include "core/Specifications.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/NotificationPanels.h"
#include "presentation/NotificationService.h"
#include "screens/GameGUI.h"

namespace graft::testing {

class PresentationFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // No world event interrupts these messages: the month's event would take the screen.
    if (auto cached = DataManagerService::CachedGameInitData()) {
      auto withoutEvents = std::make_shared<GameInitData>(*cached);
      withoutEvents->worldEventSpecifications.clear();
      DataManagerService::UseGameInitData(withoutEvents);
    }
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    GameEngine::Instance()->GameIsRunning = true;
  }

  // The interface canvas over the screen, for tests that press and swipe: the game's own
  // comes with the toolbars.
  static void EnsureInterfaceCanvas() {
    auto* gui = engine::Scene::Find("GameGUI");
    if (gui->GetComponent<engine::ui::Canvas>()) return;
    if (!gui->GetComponent<engine::ui::RectTransform>()) gui->AddComponent<engine::ui::RectTransform>();
    gui->AddComponent<engine::ui::Canvas>();
    gui->AddComponent<engine::ui::GraphicRaycaster>();
    for (const char* path : {"GameGUI/GameModals", "GameGUI/GameModals/Notifications", "GameGUI/Bottom"}) {
      auto* o = engine::Scene::Find(path);
      auto* rect = o->GetComponent<engine::ui::RectTransform>();
      if (!rect) rect = o->AddComponent<engine::ui::RectTransform>();
      rect->Stretch();
    }
    engine::ui::Canvas::ForceUpdateCanvases();
  }
  static Player* player() { return PlayerService::GetPlayer(); }
  static PlayerData& data() { return *PlayerService::GetPlayerData(); }
  static GameEngine& engineObject() { return *GameEngine::Instance(); }

  template <class Panel>
  static Panel* panel(const char* root) {
    auto* go = engine::Scene::Find(std::string("GameGUI/GameModals/Notifications/") + root);
    return go ? go->GetComponent<Panel>() : nullptr;
  }
  // The panel now open, if any.
  static NotificationBase* openPanel() {
    for (const char* root : {"Newspaper", "NewspaperPortrait", "Intel", "BossMessage", "LeaderMessage"}) {
      auto* go = engine::Scene::Find(std::string("GameGUI/GameModals/Notifications/") + root);
      if (go && go->activeSelf()) return go->GetComponent<NotificationBase>();
    }
    return nullptr;
  }
  static std::string shownTitle() {
    auto* p = openPanel();
    return p && p->CurrentNotification() ? p->CurrentNotification()->TitleText() : "";
  }
  // Closes the open panel as its OK button does once the dismiss lock has passed; returns
  // the title it showed.
  static std::string closeShown() {
    auto* p = openPanel();
    if (!p) return "";
    std::string title = p->CurrentNotification() ? p->CurrentNotification()->TitleText() : "";
    p->HideImmediately();
    return title;
  }
  static int blocking() { return GUIService::BlockingModalCount(); }
};

}  // namespace graft::testing
