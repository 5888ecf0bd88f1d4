#include "core/UiText.h"

#include "engine/scene/GameObject.h"

namespace graft {
namespace {
// Until the interface toolkit's text widget is wired in, a plain holder keeps the text.
class TextHolder : public engine::Component {
 public:
  std::string text;
};
}  // namespace

void SetObjectText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  auto* holder = object->GetComponent<TextHolder>();
  if (!holder) holder = object->AddComponent<TextHolder>();
  holder->text = text;
}

std::string GetObjectText(const engine::GameObject* object) {
  auto* holder = object ? object->GetComponent<TextHolder>() : nullptr;
  return holder ? holder->text : std::string();
}

}  // namespace graft
