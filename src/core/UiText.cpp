/*
 * Keeps an object's text in its text widget if it has one and otherwise in a holder component,
 * with reads looking in the same order as writes.
 */
#include "core/UiText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace graft {
namespace {
// Objects built without a text widget (headless stand-ins) keep their text here.
class TextHolder : public engine::Component {
 public:
  std::string text;
};
}  // namespace

void SetObjectText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* widget = object->GetComponent<engine::ui::Text>()) {
    widget->SetText(text);
    return;
  }
  auto* holder = object->GetComponent<TextHolder>();
  // Added on the first write and reused afterwards; reading adds none and gives an empty string
  // instead.
  if (!holder) holder = object->AddComponent<TextHolder>();
  holder->text = text;
}

std::string GetObjectText(const engine::GameObject* object) {
  if (!object) return {};
  if (auto* widget = object->GetComponent<engine::ui::Text>()) return widget->text();
  auto* holder = object->GetComponent<TextHolder>();
  return holder ? holder->text : std::string();
}

}  // namespace graft
