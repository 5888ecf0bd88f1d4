#pragma once
namespace engine {
class GameObject;
}

namespace graft {

class CreditsGUI;
class HighscoreGUI;
class LoadGamePicker;
class SettingsGUI;

// The main menu's pages under the interface root, each inactive.
SettingsGUI* BuildSettingsGUI(engine::GameObject* gui);
LoadGamePicker* BuildLoadGamePicker(engine::GameObject* gui);
CreditsGUI* BuildCreditsGUI(engine::GameObject* gui);
HighscoreGUI* BuildHighscoreGUI(engine::GameObject* gui);
// All four, in that order.
void BuildMenuScreens(engine::GameObject* gui);

}  // namespace graft
