#include "app/WorldDemo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/GameEngine.h"
#include "session/GameScene.h"
#include "core/records/GameState.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "leaders/WorldLeader.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::app {
namespace {

// Starts the game once the engine has built the world, as the new-game flow will.
class WorldDemoDriver : public engine::Component {
 protected:
  void Update() override {
    if (started_ || !GameEngineService::IsGameSetup()) return;
    started_ = true;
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
  static engine::Task<void> StartGame(engine::Handle<WorldDemoDriver> self) {
    co_await WorldService::GetWorld()->ResumeWithState(*self->state_);
    // Every fourth country corrupted, so the map shows all three states.
    auto countries = WorldService::GetCountries();
    for (std::size_t i = 0; i < countries.size(); i += 4)
      if (auto* leader = countries[i]->GetMyWorldLeader()) leader->ChangePoliticalState(PoliticalState::CORRUPTED);
  }

  bool started_ = false;
  std::shared_ptr<GameState> state_;
};

}  // namespace

void BuildWorldDemo() {
  BuildGameScene();
  auto* cameraObject = engine::Scene::Find("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Above the middle of the map, a little to the south, looking north-down over all of it.
  cameraObject->transform().SetPosition({2.5f, 48.0f, -26.0f});
  cameraObject->transform().LookAt({2.5f, 0.0f, 4.0f});
  // GRAFT_DEMO_CAMERA="x,z,height": straight down over (x, z) instead, to look at the map
  // up close (the map camera's closest zoom is a height of 5.2).
  if (const char* at = std::getenv("GRAFT_DEMO_CAMERA")) {
    float x = 0, z = 0, height = 0;
    if (std::sscanf(at, "%f,%f,%f", &x, &z, &height) == 3 && height > 0) {
      cameraObject->transform().SetPosition({x, height, z});
      cameraObject->transform().SetEulerAngles({90, 0, 0});
    }
  }
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = 50;
  camera->farClipPlane = 300;
  camera->backgroundColor = engine::Color(0.06f, 0.16f, 0.30f);
  auto* sun = engine::GameObject::Create("Sun");
  sun->transform().SetEulerAngles({55, -35, 0});
  sun->AddComponent<engine::Light>()->color = engine::Color(1.0f, 0.96f, 0.9f);
  engine::GameObject::Create("WorldDemo")->AddComponent<WorldDemoDriver>();
}

}  // namespace graft::app
