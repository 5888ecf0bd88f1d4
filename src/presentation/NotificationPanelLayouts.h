#pragma once
// The message panels' layouts, built in code under "GameGUI/GameModals/Notifications": the
// newspaper, the newspaper with a portrait, the intel dossier, the leader message and the
// employer's memo (its portrait on "BossBackground/Portrait"), each
// an inactive root covering the screen with its content centred, and the child paths the
// panels find their parts by.
#include <memory>

namespace engine {
class GameObject;
class Material;
namespace ui {
class Button;
class Font;
}
}  // namespace engine

namespace graft {

// Builds the five panels under `notifications` (given a rectangle stretched over its parent
// when it has none).
void BuildNotificationPanels(engine::GameObject* notifications);

// A dark rounded face beneath a button's label (the theme keeps the button's own image
// white), and its label bold at `fontSize`.
void AddDarkFace(engine::ui::Button* button, int fontSize);

// The faces the panels print in: the serif of the newspapers and the typewriter face of
// the dossier; the interface's own face when the file is missing.
std::shared_ptr<engine::ui::Font> SerifFont();
std::shared_ptr<engine::ui::Font> MonoFont();

// The grey halftone the portrait newspaper prints its borrowed portrait with.
std::shared_ptr<engine::Material> NewspaperPrintMaterial();

}  // namespace graft
