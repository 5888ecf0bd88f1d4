#pragma once
// The look shared by the screens built in code: panels, themed buttons and labels, fixed
// row sizes, icons drawn from white shapes, and a panel that keeps within its parent.
#include <string>

#include "engine/ui/Factory.h"

namespace graft::kit {

using engine::GameObject;
namespace ui = engine::ui;

// Touch targets: 72 canvas units stay above 44 screen pixels at the smallest scale the
// reference resolution gives (two thirds at 1280 x 720 and 720 x 1280).
inline constexpr float ButtonHeight = 72;
inline constexpr float RowHeight = 48;
inline constexpr ui::Color PanelColor{0.10f, 0.07f, 0.07f, 0.96f};
inline constexpr ui::Color PanelEdgeColor{0.30f, 0.12f, 0.12f, 1};
inline constexpr ui::Color DimColor{0, 0, 0, 0.55f};
inline constexpr ui::Color ButtonFill{0.48f, 0.18f, 0.18f, 1};

ui::Image* Panel(GameObject* parent, const std::string& name, ui::Color color = PanelColor);
// A full-screen, pointer-swallowing dim behind a modal.
ui::Image* Dim(GameObject* parent);
// A button themed with the palette's image-and-text look, `height` tall in a layout.
ui::Button* ImageTextButton(GameObject* parent, const std::string& name, const std::string& label,
                            float height = ButtonHeight, float width = -1);
// A button themed with the palette's text-only look (the main menu's).
ui::Button* TextOnlyButton(GameObject* parent, const std::string& name, const std::string& label,
                           float height = ButtonHeight, float width = -1);
// Gives a palette-themed button a coloured fill that takes its state tints.
void FillButton(ui::Button* button);
ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
                ui::TextAnchor alignment = ui::TextAnchor::MiddleLeft);
ui::LayoutElement* Fix(GameObject* object, float height, float width = -1);
// A toggle with a touch-sized box and its label in the palette's bright font.
ui::Toggle* StyledToggle(GameObject* parent, const std::string& name, const std::string& label);
ui::VerticalLayoutGroup* Column(GameObject* object, float spacing, ui::Padding padding = {});
ui::HorizontalLayoutGroup* Row(GameObject* object, float spacing, ui::Padding padding = {});

class FitInParent;

// The shell of a centred modal: `root`, named `name` under `parent`, stretched over it and
// inactive, with a dim of `dim` and the "Holder" panel that keeps within the screen at most
// `maxSize` and lays out its children as a column.
struct ModalShell {
  GameObject* root;
  GameObject* holder;
  FitInParent* fit;
};
ModalShell ModalShellOf(GameObject* parent, const std::string& name, glm::vec2 maxSize, float spacing,
                        ui::Padding padding, ui::Color dim = DimColor);

// Icons, white shapes meant to be tinted.
GameObject* PauseIcon(GameObject* parent, const std::string& name);
GameObject* PlayIcon(GameObject* parent, const std::string& name);
GameObject* MenuIcon(GameObject* parent, const std::string& name);
GameObject* SaveIcon(GameObject* parent, const std::string& name);
GameObject* LockIcon(GameObject* parent, const std::string& name);

// Keeps its rectangle centred in its parent, at most `maxSize`, with `margin` to spare
// on each side when the parent is smaller.
class FitInParent : public engine::Component {
 public:
  glm::vec2 maxSize{1000, 900};
  glm::vec2 margin{20, 20};

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace graft::kit
