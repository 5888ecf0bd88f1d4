#pragma once
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Dropdown;
}
}  // namespace engine

namespace graft {

class IntelDialog;
class MoveHQDialog;
class MoveLeader;
class PlantDialog;

// The country modal's views, each made inactive under the modal's right-hand column.
PlantDialog* BuildPlantDialog(engine::GameObject* right);
MoveHQDialog* BuildMoveHQDialog(engine::GameObject* right);
IntelDialog* BuildIntelView(engine::GameObject* right);
MoveLeader* BuildMoveLeaderView(engine::GameObject* right);

// A dropdown in the palette's look: a caption of `fontSize` and a list `listHeight` tall
// with touch-sized items.
engine::ui::Dropdown* StyledDropdown(engine::GameObject* parent, const std::string& name, int fontSize,
                                     float listHeight);

}  // namespace graft
