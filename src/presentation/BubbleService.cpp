#include "presentation/BubbleService.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace graft {

void BubbleService::CreateSpeechBubble(engine::GameObject* target, const std::string& bubbleText, float) {
  if (!target) return;
  engine::Log::Info("[BubbleService] " + target->name() + ": " + bubbleText);
}

void BubbleService::CreateMegaMessage(const std::string& text, const glm::vec4&, bool) {
  engine::Log::Info("[BubbleService] " + text);
}

}  // namespace graft
