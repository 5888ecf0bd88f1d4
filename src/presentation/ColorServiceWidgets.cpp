// Widget theming of ColorService.
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::ui::ColorBlock;
using engine::ui::Image;
using engine::ui::Text;
using Color = ColorService::Color;

// Alpha is 1 so that blending an opaque colour towards black darkens it without making it
// transparent.
constexpr Color kOpaqueBlack{0, 0, 0, 1};

// A block of the five state colours; multiplier and fade duration as they were.
ColorBlock WithStates(ColorBlock block, Color normal, Color highlighted, Color pressed, Color selected,
                      Color disabled) {
  block.normalColor = normal;
  block.highlightedColor = highlighted;
  block.pressedColor = pressed;
  block.selectedColor = selected;
  block.disabledColor = disabled;
  return block;
}

// Passes a null object through as a null image, which Paint then skips, so lookups can be chained
// without checks at each step.
Image* ImageOf(const GameObject* object) { return object ? object->GetComponent<Image>() : nullptr; }
Image* ImageAt(const GameObject* root, std::string_view path) { return root ? ImageOf(root->Find(path)) : nullptr; }
Text* TextAt(const GameObject* root, std::string_view path) {
  const GameObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<Text>() : nullptr;
}
void Paint(engine::ui::Graphic* graphic, const Color& colour) {
  if (graphic) graphic->SetColor(colour);
}

}  // namespace

void ColorService::ColorImageTextButton(engine::ui::Button* button) {
  if (!button) return;
  const Color white = White;
  // The single-value constructor fills all four channels, so the pressed and disabled tints lower
  // alpha as well as brightness. White in the other states leaves the button's picture as drawn.
  button->SetColors(WithStates(button->colors(), white, white, Color(0.85f), white, Color(0.65f)));
  GameObject* go = button->gameObject();
  Paint(ImageOf(go), white);
  Paint(go->GetComponentInChildren<Text>(true), BrightFontColor);
  // Runs after the button's own image is painted. Only the first image named LockImage is treated,
  // and it stops taking pointer hits so that it does not get between the pointer and the button.
  for (Image* image : go->GetComponentsInChildren<Image>(true))
    if (image->gameObject()->name() == "LockImage") {
      image->SetColor(BrightFontColor);
      image->SetRaycastTarget(false);
      break;
    }
}

void ColorService::ColorTextOnlyButton(engine::ui::Button* button) {
  if (!button) return;
  const Color b = BrightFontColor;
  // Scaling covers alpha too: highlighted red is 240 / 255 × 1.2 = 1.13 with alpha 1.2, while the
  // pressed state has alpha 0.8.
  button->SetColors(WithStates(button->colors(), b, b * 1.2f, b * 0.8f, b, b * 0.7f));
  GameObject* go = button->gameObject();
  // A fully transparent image is left alone, since this colour has alpha 0.6 and would make it
  // visible.
  if (Image* image = ImageOf(go); image && image->color().a > 0) image->SetColor(b * 0.6f);
  Paint(go->GetComponentInChildren<Text>(true), b);
}

void ColorService::ColorScrollbar(engine::ui::Scrollbar* scrollbar) {
  if (!scrollbar) return;
  const Color p = PrimaryDarkColor;
  scrollbar->SetColors(WithStates(scrollbar->colors(), p, p * 1.2f, p * 0.8f, p, p * 0.5f));
  // The track takes the darker, partly transparent tone, so the handle in the full colour stands
  // out against it.
  Paint(ImageOf(scrollbar->gameObject()), p * 0.6f);
  if (auto* handle = scrollbar->handleRect()) Paint(ImageOf(handle->gameObject()), p);
}

void ColorService::ColorSlider(engine::ui::Slider* slider) {
  if (!slider) return;
  const Color b = BrightFontColor;
  slider->SetColors(WithStates(slider->colors(), b, b * 1.15f, b * 0.85f, b, b * 0.55f));
  GameObject* go = slider->gameObject();
  // Blending towards black instead of multiplying keeps alpha at 1: red goes from 0.349 to 0.349 ×
  // 0.65 = 0.227 and the bar stays opaque.
  Paint(ImageAt(go, "Background"), Toward(CorruptedWithoutProtectionColor, kOpaqueBlack, 0.35f));
  Paint(ImageAt(go, "Fill Area/Fill"), b);
  if (auto* handle = slider->handleRect()) Paint(ImageOf(handle->gameObject()), b);
}

void ColorService::ColorDropdown(engine::ui::Dropdown* dropdown) {
  if (!dropdown) return;
  const Color p = PrimaryDarkColor;
  const Color white = White;
  GameObject* go = dropdown->gameObject();
  Image* own = ImageOf(go);
  Paint(own, p);
  // With no transition the state colours do not tint the dropdown, so its look comes from the
  // direct paints. The block is still filled in, ready for use if a transition is turned on.
  dropdown->SetTransition(engine::ui::Selectable::Transition::None);
  ColorBlock block = WithStates(dropdown->colors(), p, Toward(p, white, 0.30f), Toward(p, white, 0.18f),
                                Toward(p, white, 0.22f), LostBaseColor);
  block.colorMultiplier = 1;
  dropdown->SetColors(block);
  Paint(own, p);

  Paint(ImageAt(go, "LabelHolder"), p);
  if (GameObject* arrow = go->Find("Arrow")) {
    // An image on the arrow wins; the text is looked for only when there is none.
    if (Image* image = ImageOf(arrow)) {
      image->SetColor(BrightFontColor);
      image->SetPreserveAspect(true);
    } else {
      Paint(arrow->GetComponent<Text>(), BrightFontColor);  // an arrow drawn as a glyph
    }
  }
  Paint(dropdown->captionText(), BrightFontColor);

  GameObject* item = nullptr;
  if (auto* templateRect = dropdown->templateRect()) {
    GameObject* tpl = templateRect->gameObject();
    // One lighter tone is shared by the list's layers and its items, so they read as one surface:
    // red rises from 0.478 to 0.478 + 0.522 × 0.28 = 0.625.
    const Color l = Toward(p, white, 0.28f);
    Paint(ImageOf(tpl), l);
    Paint(ImageAt(tpl, "Viewport"), l);
    Paint(ImageAt(tpl, "Viewport/Content"), l);
    item = tpl->Find("Viewport/Content/Item");
    if (item) {
      Paint(ImageOf(item), l);
      Paint(ImageAt(item, "Item Background"), l);
      Paint(TextAt(item, "Item Label"), BrightFontColor);
      // The search starts at the dropdown itself, so every toggle found below it gets these
      // colours, not just the template's item. It runs only when the template has an item.
      for (auto* toggle : go->GetComponentsInChildren<engine::ui::Toggle>(true)) {
        // The states stay close to the list tone, at most 12 percent towards white, and each
        // toggle keeps its own disabled colour.
        ColorBlock t = WithStates(toggle->colors(), l, Toward(l, white, 0.12f), Toward(l, kOpaqueBlack, 0.05f),
                                  Toward(l, white, 0.08f), toggle->colors().disabledColor);
        t.colorMultiplier = 1;
        toggle->SetColors(t);
      }
      Paint(ImageAt(item, "Item Checkmark"), BrightFontColor);
    }
  }
}

}  // namespace graft
