#pragma once
// The homeland pick, a blocking screen opened by the welcome phase of a new game.
// (Stand-in until the screens land: no list or buttons; StartCorrupting is the start
// button's work for a country already chosen, which the headless driver calls.)
#include <string>

#include "engine/scene/Component.h"

namespace graft {

class WelcomeModal : public engine::Component {
 public:
  void Show();
  void Hide();
  // The start button with `formatName` picked (`name` is its display name): the player's
  // start country, WELCOME completed, the homeland's leader corrupted, the homeland handed
  // to the HQ, the screen closed, both toolbars shown and the tutorial begun.
  void StartCorrupting(const std::string& formatName, const std::string& name);
  // Back to the main menu over the game being started.
  void Cancel();
  bool IsShown() const { return shown; }
  bool shown = false;

 protected:
  // Registers as the welcome phase's screen.
  void Awake() override;
};

}  // namespace graft
