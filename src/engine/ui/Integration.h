#pragma once
// Connects the interface toolkit and physics to input and rendering: pointer input feeds
// the toolkit's event system, the toolkit's hit test takes the pointer before the world,
// world pointer events come from a physics ray cast, and the screen canvases are drawn over
// the 3D view. Call once per process, after Input::Install.
namespace engine::ui {

void InstallIntegration();

}  // namespace engine::ui
