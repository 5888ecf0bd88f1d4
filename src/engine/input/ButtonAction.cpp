/*
 * Turns a binding string into one key or mouse button and calls the listeners on the frame it goes
 * down. Construction adds the action to a process-wide list and destruction takes it off.
 * DispatchAll walks that list, and each enabled action asks Input about its own control.
 */
#include "engine/input/ButtonAction.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<ButtonAction*>& Actions() {
  // Allocated once and never freed, so an action with static storage can still unregister during
  // program exit.
  static auto& a = *new std::vector<ButtonAction*>;
  return a;
}
}  // namespace

ButtonAction::ButtonAction(std::string name, std::string binding) : name_(std::move(name)), binding_(std::move(binding)) {
  std::string_view b = binding_;
  if (b.starts_with("<Keyboard>/")) {
    // The prefix is 11 characters long, so "<Keyboard>/space" passes "space".
    key_ = KeyFromName(b.substr(11));
  } else if (b == "<Mouse>/leftButton") {
    mouse_ = 0;
  } else if (b == "<Mouse>/rightButton") {
    mouse_ = 1;
  } else if (b == "<Mouse>/middleButton") {
    mouse_ = 2;
  }
  // An unknown binding only warns: the action stays registered, but with no key and mouse_ at -1
  // it never fires.
  if (!bindingValid()) Log::Warning("ButtonAction '" + name_ + "': unknown binding '" + binding_ + "'");
  Actions().push_back(this);
}

ButtonAction::~ButtonAction() { std::erase(Actions(), this); }

int ButtonAction::AddPerformed(std::function<void()> listener) {
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ButtonAction::RemovePerformed(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool ButtonAction::WasPerformedThisFrame() const {
  if (!enabled_) return false;
  if (key_ != Key::None) return Input::GetKeyDown(key_);
  return mouse_ >= 0 && Input::GetMouseButtonDown(static_cast<MouseButton>(mouse_));
}

bool ButtonAction::IsPressed() const {
  if (!enabled_) return false;
  if (key_ != Key::None) return Input::GetKey(key_);
  return mouse_ >= 0 && Input::GetMouseButton(static_cast<MouseButton>(mouse_));
}

void ButtonAction::Dispatch() {
  if (!WasPerformedThisFrame()) return;
  // Because of the copy, a listener removed during this loop still runs once more, and one added
  // waits for the next press.
  auto copy = listeners_;  // a listener may add or remove listeners
  for (auto& [id, fn] : copy) {
    try {
      fn();
    } catch (const std::exception& e) {
      // Caught per listener, so one that throws doesn't stop those after it.
      Log::Error("ButtonAction '" + name_ + "' listener failed: " + e.what());
    }
  }
}

void ButtonAction::DispatchAll() {
  // Most frames perform no action: then no listener runs and nothing needs copying.
  const auto& all = Actions();
  if (std::none_of(all.begin(), all.end(), [](const ButtonAction* a) { return a->WasPerformedThisFrame(); })) return;
  // A listener may destroy actions (its component): walk a copy, re-checking membership.
  auto copy = Actions();
  for (auto* a : copy)
    if (std::find(Actions().begin(), Actions().end(), a) != Actions().end()) a->Dispatch();
}

}  // namespace engine
