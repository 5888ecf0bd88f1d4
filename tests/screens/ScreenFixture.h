#pragma once
// The small world with the game interface, for the screens' tests: frames at 60 a second
// and a running game on a corrupted homeland with the menu hidden.
#include <string>

#include "../world/WorldFixture.h"
#include "core/GameEngine.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "screens/GameGUI.h"
#include "screens/ScreenPaths.h"

namespace graft::testing {

class ScreenFixture : public WorldFixture {
 protected:
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  }
  static GameGUI* Gui() { return engine::Scene::Find(paths::GameGUI)->GetComponent<GameGUI>(); }
  // A new game on seed 7 with `homeland` as the HQ's; the politics are the caller's.
  void NewGameAt(const std::string& homeland) {
    NewGame(7);
    SetHomeland(homeland);
  }
  // The game running with the menu hidden, after one frame.
  static void Run() {
    GameEngineService::Engine()->GameIsRunning = true;
    Gui()->ToggleGameMenu(false);
    Frames(1);
  }
  // A new game with `homeland` corrupted, running.
  void Play(const std::string& homeland = "FOXTROT") {
    NewGameAt(homeland);
    L(homeland)->ChangePoliticalState(PoliticalState::CORRUPTED);
    Run();
  }
};

}  // namespace graft::testing
