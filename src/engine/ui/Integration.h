#pragma once
// Connects the interface toolkit and physics to input and rendering: pointer input feeds
// the toolkit's event system, the toolkit's hit test takes the pointer before the world,
// world pointer events come from a physics ray cast, and the screen canvases are drawn over
// the 3D view. Call once per process, after Input::Install.
#include "engine/render/Graphics.h"

namespace engine::ui {

void InstallIntegration();

// The overlay source InstallIntegration registers: the screen canvases' triangles, laid out
// for the display's size as it is when they are drawn (nothing for a camera's target).
void DrawScreenCanvases(const OverlayContext& context, DrawList2D& out);

}  // namespace engine::ui
