/*
 * Writes speech lines to the log, and big messages both to the log and to a list in engine static
 * state.
 */
#include "presentation/BubbleService.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"

namespace graft {
namespace {
struct BubbleState {
  std::vector<std::string> megaMessages;
};
engine::StaticState<BubbleState> g_bubbles;
}  // namespace

void BubbleService::CreateSpeechBubble(engine::GameObject* target, const std::string& bubbleText, float) {
  // Without a target there is no name to log, so the line is dropped.
  if (!target) return;
  engine::Log::Info("[BubbleService] " + target->name() + ": " + bubbleText);
}

void BubbleService::CreateMegaMessage(const std::string& text, const glm::vec4&, bool) {
  engine::Log::Info("[BubbleService] " + text);
  g_bubbles->megaMessages.push_back(text);
}

const std::vector<std::string>& BubbleService::MegaMessagesShown() { return g_bubbles->megaMessages; }

}  // namespace graft
