#pragma once
// Rectangle placement of interface objects the core asks for.
namespace engine {
class GameObject;
}

namespace graft {

// Anchors (0,0)-(1,1), pivot (0.5,0.5), position 0, offsets (-px,-px) and (px,px).
void SetFullscreenOverscan(engine::GameObject* rect, float px);

}  // namespace graft
