#pragma once
// One count of open blocking screens: the first opening pauses the game (when it runs) and
// freezes the camera; the last closing unfreezes it and resumes the game only when the
// pause was its own.
#include <string>
#include <utility>

namespace engine {
class GameObject;
}

namespace graft {

// What the blocking-screen count needs of the game's interface root, which lives above the
// core and registers itself when it is made.
class InterfaceRoot {
 public:
  virtual bool OverlayIsActive() const = 0;
  virtual void RegisterGameModal(const std::string& name) = 0;
  virtual void UnRegisterGameModal(const std::string& name) = 0;
  // Hides bubbles, messages and every game modal (a world event or the run's end shows).
  virtual void HideAllGameMessages() = 0;

 protected:
  ~InterfaceRoot() = default;
};

class GUIService {
 public:
  static constexpr float FullscreenOverscanPixels = 2.0f;
  static void ModalOpened(const std::string& name);
  static void ModalClosed(const std::string& name);
  static int BlockingModalCount();
  static bool PauseOwnedByGui();
  // The interface root registers on creation and clears itself when destroyed.
  static void SetInterfaceRoot(InterfaceRoot* root);
  static void ClearInterfaceRoot(InterfaceRoot* root);
  static InterfaceRoot* GetInterfaceRoot();
  // A game modal is open over the map (false without an interface root).
  static bool OverlayIsActive();
  // Stretches a rectangle over the screen with 2 pixels to spare on each side.
  static void OverscanFullscreenRect(engine::GameObject* rect);
};

// A modal's word to the count: the opening is counted once however often it is shown, and
// the closing only when it was open, so that Show twice and Close once leave the count as
// it was.
class ModalReport {
 public:
  explicit ModalReport(std::string name) : name_(std::move(name)) {}
  void Opened() {
    if (open_) return;
    open_ = true;
    GUIService::ModalOpened(name_);
  }
  void Closed() {
    if (!open_) return;
    open_ = false;
    GUIService::ModalClosed(name_);
  }
  bool open() const { return open_; }

 private:
  std::string name_;
  bool open_ = false;
};

}  // namespace graft
