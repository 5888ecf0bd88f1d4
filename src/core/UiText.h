#pragma once
// Texts of scene objects as the core writes them (date, cash, income labels). Reads and
// writes the object's text widget.
#include <string>

namespace engine {
class GameObject;
}

namespace graft {

void SetObjectText(engine::GameObject* object, const std::string& text);
std::string GetObjectText(const engine::GameObject* object);

}  // namespace graft
