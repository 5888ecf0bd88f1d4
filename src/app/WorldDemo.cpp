#include "app/WorldDemo.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/GameEngine.h"
#include "session/GameScene.h"
#include "core/records/GameState.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "leaders/WorldLeader.h"
#include "presentation/CameraModel.h"
#include "presentation/CameraService.h"
#include "screens/GameGUI.h"
#include "world/Country.h"
#include "world/CountryConnectionService.h"
#include "world/CountryService.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::app {
namespace {

// Starts the game once the engine has built the world, as the new-game flow will, then
// dresses the map: a homeland (CUBA) with every pipe upgrade and a corrupted chain to South
// America, democracies pushing on it after month 16, and one more country corrupted a
// little later so that its smoke ring and its growing pipe are on screen.
class WorldDemoDriver : public engine::Component {
 protected:
  void Update() override {
    if (started_) {
      if (!lateCorruption_ && engine::Time::time() >= startedAt_ + 2.4) {
        lateCorruption_ = true;
        Corrupt("MEXICO");
      }
      if (!zoomed_ && engine::Time::time() >= startedAt_ + 2.0) {
        zoomed_ = true;
        ZoomFromEnvironment();
      }
      return;
    }
    if (!GameEngineService::IsGameSetup()) return;
    started_ = true;
    startedAt_ = engine::Time::time();
    engine::Random::InitState(1960);
    state_ = std::make_shared<GameState>();
    if (auto* engine = GameEngine::Instance()) engine->CurrentGameState = state_;
    PlayerService::GetPlayer()->ResumeWithState(*state_);
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->ResumeWithState(*state_);
    TimeService::GetWorldTimer()->ResumeWithState(*state_);
    engine::Handle<WorldDemoDriver> self(this);
    engine::Forget(StartGame(self));
  }

 private:
  // GRAFT_DEMO_ZOOM=near or far: the camera at its closest or widest zoom over Cuba, for
  // comparing the map's looks at both ends.
  static void ZoomFromEnvironment() {
    const char* zoom = std::getenv("GRAFT_DEMO_ZOOM");
    auto* object = zoom ? engine::Scene::Find("Main Camera") : nullptr;
    auto* model = object ? object->GetComponent<CameraModel>() : nullptr;
    if (!model) return;
    glm::vec3 p = object->transform().position();
    p.y = std::string_view(zoom) == "near" ? model->MinZoom() : model->MaxZoom();
    object->transform().SetPosition(p);
  }
  static void Corrupt(const char* formatName) {
    if (Country* country = WorldService::GetCountry(formatName))
      if (auto* leader = country->GetMyWorldLeader()) leader->ChangePoliticalState(PoliticalState::CORRUPTED);
  }
  static void Democratic(const char* formatName, bool super) {
    Country* country = WorldService::GetCountry(formatName);
    auto* leader = country ? country->GetMyWorldLeader() : nullptr;
    if (!leader) return;
    if (!leader->IsDemocratic()) leader->ChangePoliticalState(PoliticalState::DEMOCRATIC);
    if (super) country->data->statuses.push_back(CountryStatuses::SUPER_DEMOCRATIC);
  }

  static engine::Task<void> StartGame(engine::Handle<WorldDemoDriver> self) {
    co_await WorldService::GetWorld()->ResumeWithState(*self->state_);
    // Every fourth country corrupted, so the map shows all three states.
    auto countries = WorldService::GetCountries();
    for (std::size_t i = 0; i < countries.size(); i += 4)
      if (auto* leader = countries[i]->GetMyWorldLeader()) leader->ChangePoliticalState(PoliticalState::CORRUPTED);
    auto* hq = engine::Scene::FindByName("HQ")->GetComponent<HQ>();
    hq->data->homelandFormatName = "CUBA";
    hq->data->upgradesBought = {UpgradeNames::HQ_PIPES_MK1, UpgradeNames::HQ_PIPES_MK2, UpgradeNames::HQ_PIPES_MK3,
                                UpgradeNames::HQ_PIPES_MK4, UpgradeNames::HQ_PIPES_MK5, UpgradeNames::HQ_PIPES_MK6};
    auto* timer = TimeService::GetWorldTimer();
    timer->month = 6;  // month 17 of the run: the democracies push visibly
    timer->year = 1961;
    for (const char* name : {"CUBA", "CARIBBEAN", "VENEZUELA"}) Corrupt(name);
    Democratic("BRAZIL", true);
    Democratic("USA", true);
    Democratic("COLOMBIA", false);
    for (Country* country : WorldService::GetCountries()) CountryService::UpdateColor(country, false);
    CountryConnectionService::RefreshAllConnections(false);
    CameraService::FocusCountryLeader("CUBA");
    // The map as played, not behind the main menu.
    if (auto* gui = GameEngineService::GetGameGUI()) {
      gui->ToggleGameMenu(false);
      gui->ShowBottomToolbar();
      gui->ShowTopToolbar();
    }
  }

  bool started_ = false;
  bool lateCorruption_ = false;
  bool zoomed_ = false;
  double startedAt_ = 0;
  std::shared_ptr<GameState> state_;
};

}  // namespace

void BuildWorldDemo() {
  BuildGameScene();
  engine::GameObject::Create("WorldDemo")->AddComponent<WorldDemoDriver>();
}

}  // namespace graft::app
