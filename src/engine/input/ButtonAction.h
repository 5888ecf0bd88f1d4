#pragma once
// A named button action bound to a control, e.g. ButtonAction("TogglePause",
// "<Keyboard>/space"). While enabled, each press of the control in a frame calls the
// performed listeners once, during Input::BeginFrame. Actions start disabled; an action
// unregisters itself when destroyed, so a component can own one as a member.
//
// Bindings: "<Keyboard>/NAME" with a key name of KeyFromName, "<Mouse>/leftButton",
// "<Mouse>/rightButton", "<Mouse>/middleButton".
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ButtonAction {
 public:
  ButtonAction(std::string name, std::string binding);
  ~ButtonAction();
  ButtonAction(const ButtonAction&) = delete;
  ButtonAction& operator=(const ButtonAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& binding() const { return binding_; }
  bool bindingValid() const { return key_ != Key::None || mouse_ >= 0; }
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool enabled() const { return enabled_; }

  // Returns an id for RemovePerformed.
  int AddPerformed(std::function<void()> listener);
  void RemovePerformed(int id);
  // Pressed in this frame (and enabled).
  bool WasPerformedThisFrame() const;
  bool IsPressed() const;

  // Input::BeginFrame calls this for every live action.
  static void DispatchAll();

 private:
  void Dispatch();
  std::string name_, binding_;
  Key key_ = Key::None;
  int mouse_ = -1;
  bool enabled_ = false;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
