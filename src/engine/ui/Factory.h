#pragma once
// Builders for the standard widgets, with the child names the game's screens look up:
//   Button    "Text"
//   Toggle    "Background/Checkmark", "Label"
//   Slider    "Background", "Fill Area/Fill", "Handle Slide Area/Handle"
//   Scrollbar "Sliding Area/Handle"
//   ScrollView "Viewport/Content", "Scrollbar Vertical"
//   Dropdown  "Label", "Arrow", "Template/Viewport/Content/Item" with "Item Background",
//             "Item Checkmark", "Item Label", and "Template/Scrollbar"
// Sizes are the usual defaults in canvas units; colours are plain and meant to be themed.
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// A root canvas scaling with the screen from a reference resolution, with a raycaster.
Canvas* CreateCanvas(const std::string& name, GameObject* parent = nullptr,
                     glm::vec2 referenceResolution = {1920, 1080}, float matchWidthOrHeight = 0.5f);
// An object with only a RectTransform.
RectTransform* CreateRect(GameObject* parent, const std::string& name);
Image* CreateImage(GameObject* parent, const std::string& name, Color color = colors::White);
Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, int fontSize = 24,
                 Color color = {50.0f / 255, 50.0f / 255, 50.0f / 255, 1});
Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label);
Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label);
Slider* CreateSlider(GameObject* parent, const std::string& name);
Scrollbar* CreateScrollbar(GameObject* parent, const std::string& name, bool vertical = true);
ScrollRect* CreateScrollView(GameObject* parent, const std::string& name);
Dropdown* CreateDropdown(GameObject* parent, const std::string& name);

// A white rounded rectangle for sliced images (32 x 32 pixels, borders of 10) and a white
// disc, both cut from the UI atlas so that they batch with text.
std::shared_ptr<const Sprite> RoundedSprite();
std::shared_ptr<const Sprite> DiscSprite();

}  // namespace engine::ui
