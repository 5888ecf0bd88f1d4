#pragma once
// The victory screen on "GameGUI/GameModals/Win" and the game-over screen on
// "GameGUI/GameModals/GameOver": blocking screens that end a session. Closing either stops
// the session, deletes its saves, resets the game and returns to the main menu.
// (Stand-ins until the screens land: titles and the close path; the story, fades and
// buttons come with the screens.)
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace graft {

class Win : public engine::Component {
 public:
  // Opens the screen; unlocks the second game mode the first time.
  engine::Task<void> Show();
  engine::Task<void> Close();
  bool IsShown() const { return shown_; }
  std::string title;
  bool unlockedNGPlus = false;

 private:
  bool shown_ = false;
};

class GameOver : public engine::Component {
 public:
  void GameOverWorldPolice();
  void GameOverAge();
  engine::Task<void> Close();
  bool IsShown() const { return shown_; }
  std::string ending;  // "GameOverWorldPolice" or "GameOverAge": which ending is shown

 private:
  void Show(std::string endingName);
  bool shown_ = false;
};

}  // namespace graft
