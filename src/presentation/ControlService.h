#pragma once
// The player's hands on the map: named input blockers (while any is present, camera input
// and the pause key do nothing and a transparent panel over the whole interface swallows
// every pointer), the camera-input flag the camera turns off during its own moves, and one
// frame of touch, mouse and keyboard handling that pans and zooms the map camera.
#include <string>

namespace graft {

class CameraModel;

class ControlService {
 public:
  static constexpr float PanBorderThickness = 50.0f;  // pixels of the edge band that scrolls
  // A left-button drag pans the map once it left the press point by more than this many
  // pixels: a leader piece calls such a press a drag, so it never also taps.
  static constexpr float MouseDragPanThreshold = 15.0f;
  static constexpr const char* BlockerName = "ControlServiceInputBlocker";

  static void DisableInput(const std::string& source);
  static void EnableInput(const std::string& source);
  static bool IsInputEnabled();
  static bool IsInputBlocked(const std::string& source);
  // Any blocker at all holds the input off.
  static bool IsInputBlocked() { return !IsInputEnabled(); }
  static void SetCameraInputEnabled(bool enabled);
  static bool IsCameraInputEnabled();

  static void HandleCameraInput(CameraModel* cameraModel, float panSpeed, float panSpeedTouch, float zoomSpeed,
                                float touchZoomSensitivity);
  static void HandleTouch(CameraModel* cameraModel, float panSpeedTouch, float zoomSpeed, float touchZoomSensitivity);
  static void HandleMouse(CameraModel* cameraModel, float panSpeed, float panSpeedTouch, float zoomSpeed);
  // Forgets the finger, drag and pinch in progress, and the input system's touches too.
  static void ResetTouchState();
  static void EnsureUiInputBlocker();

  // The pause key's rule: only while a game runs, nothing loads, no blocking screen is open
  // and no blocker holds input (space in the menu or the homeland pick must not start the
  // calendar).
  static bool CanTogglePause();
};

}  // namespace graft
