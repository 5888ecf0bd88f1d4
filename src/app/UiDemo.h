#pragma once
// The interface toolkit's demonstration screen, for the runner's "--demo ui" and for screenshots:
// a panel with a title, rich text, buttons, a slider, a dropdown, a toggle and a
// scrolling list, all built from the standard widgets.
#include "engine/scene/GameObject.h"

namespace graft::app {

// Builds the screen under `parent` (the scene root when null) and returns its canvas
// object, "UiDemo".
engine::GameObject* BuildUiDemoScreen(engine::GameObject* parent = nullptr);

}  // namespace graft::app
