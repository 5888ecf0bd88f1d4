#include "presentation/BubbleService.h"

#include "core/SceneUtilities.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Text.h"
#include "presentation/Bubbles.h"
#include "presentation/NotificationService.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::Handle;

struct BubbleState {
  Handle<GameObject> speechBubbleContainer;
  Handle<GameObject> costBubbleContainer;
  Handle<GameObject> megaMessageContainer;
  Handle<GameObject> megaMessageTemplate;
};
engine::StaticState<BubbleState> g_bubbles;

GameObject* Container(Handle<GameObject>& slot, const char* name) {
  if (GameObject* found = slot.get(); found && !found->IsDestroyRequested()) return found;
  slot = BubbleService::FindContainer(name);
  return slot.get();
}

// The first bubble of `container` whose component follows `target`, skipping `except` and
// bubbles already on their way out.
template <class BubbleT>
GameObject* BubbleOf(GameObject* container, GameObject* target, GameObject* except = nullptr) {
  if (!container || !target) return nullptr;
  for (GameObject* child : container->children()) {
    if (child == except || child->IsDestroyRequested()) continue;
    auto* bubble = child->GetComponent<BubbleT>();
    if (bubble && bubble->target.get() == target) return child;
  }
  return nullptr;
}

template <class BubbleT>
void RemoveBubblesOf(GameObject* container, GameObject* target, GameObject* except = nullptr) {
  while (GameObject* old = BubbleOf<BubbleT>(container, target, except)) engine::Scene::Destroy(old);
}

engine::Task<void> MakeSpeechBubble(Handle<GameObject> target, std::string text, float displayTime) {
  GameObject* container = Container(g_bubbles->speechBubbleContainer, "SpeechBubbles");
  if (!container) co_return;
  Handle<GameObject> containerHandle(container);
  GameObject* made = co_await AssetService::LoadAtLeastOneObject(SpeechBubble::kTemplateKey, container, true);
  if (!made) co_return;
  auto* bubble = made->GetComponent<SpeechBubble>();
  if (!target || !bubble) {
    engine::Scene::Destroy(made);
    co_return;
  }
  // A request that started while this one loaded may have put its bubble up meanwhile.
  RemoveBubblesOf<SpeechBubble>(containerHandle.get(), target.get(), made);
  bubble->target = target;
  bubble->timeToLive = displayTime;
  bubble->SetPositionToTarget(target.get());
  if (GameObject* holder = made->FindChild("BubbleText"))
    if (auto* label = holder->GetComponent<engine::ui::Text>()) label->SetText(text);
  bubble->FitToText();
}

engine::Task<void> MakeCostBubble(Handle<GameObject> target, long long cost) {
  GameObject* container = Container(g_bubbles->costBubbleContainer, "CostBubbles");
  if (!container) co_return;
  Handle<GameObject> containerHandle(container);
  GameObject* made = co_await AssetService::LoadAtLeastOneObject(CostBubble::kTemplateKey, container, true);
  if (!made) co_return;
  auto* bubble = made->GetComponent<CostBubble>();
  if (!target || !bubble) {
    engine::Scene::Destroy(made);
    co_return;
  }
  RemoveBubblesOf<CostBubble>(containerHandle.get(), target.get(), made);
  bubble->target = target;
  bubble->SetPositionToTarget(target.get());
  bubble->SetPriceAndDisplay(cost);
}

}  // namespace

void BubbleService::CreateSpeechBubble(GameObject* target, const std::string& bubbleText, float displayTime) {
  if (!target) return;
  engine::Log::Info("[BubbleService] " + target->name() + ": " + bubbleText);
  RemoveSpeechBubble(target);
  engine::Forget(MakeSpeechBubble(target, bubbleText, displayTime));
}

void BubbleService::CreateCostBubble(GameObject* target, long long cost, float) {
  if (!target) return;
  if (GameObject* old = GetCostTargetBubble(target)) engine::Scene::Destroy(old);
  engine::Forget(MakeCostBubble(target, cost));
}

void BubbleService::CreateMegaMessage(const std::string& text, const glm::vec4& textColor, bool clickKills) {
  auto& s = *g_bubbles;
  if (!s.megaMessageContainer || !s.megaMessageTemplate) {
    GameObject* gui = FindContainer("GameGUI");
    GameObject* container = gui ? gui->Find("GameModals/MegaMessages") : nullptr;
    s.megaMessageContainer = container;
    s.megaMessageTemplate = container ? container->FindChild("MegaMessage") : nullptr;
  }
  GameObject* templ = s.megaMessageTemplate.get();
  if (!templ) {
    engine::Log::Error("MegaMessageTemplate not found!");
    return;
  }
  GameObject* copy = engine::ui::Instantiate(templ, s.megaMessageContainer.get());
  copy->SetActive(true);
  NotificationService::StoreMessageAsNotification(text);
  if (auto* message = copy->GetComponent<MegaMessage>()) message->Init(text, textColor, clickKills);
}

void BubbleService::RemoveSpeechBubble(GameObject* target) {
  RemoveBubblesOf<SpeechBubble>(Container(g_bubbles->speechBubbleContainer, "SpeechBubbles"), target);
}

void BubbleService::HideAllMessages() {
  DestroyChildrenOf("SpeechBubbles");
  DestroyChildrenOf("CostBubbles");
  DestroyChildrenOf("MegaMessages", true);
}

GameObject* BubbleService::GetTargetSpeechBubble(GameObject* target) {
  return BubbleOf<SpeechBubble>(Container(g_bubbles->speechBubbleContainer, "SpeechBubbles"), target);
}

GameObject* BubbleService::GetCostTargetBubble(GameObject* target) {
  return BubbleOf<CostBubble>(Container(g_bubbles->costBubbleContainer, "CostBubbles"), target);
}

GameObject* BubbleService::FindContainer(const std::string& name) { return engine::Scene::FindByName(name); }

void BubbleService::DestroyChildrenOf(const std::string& parentName, bool onlyClones) {
  GameObject* parent = FindContainer(parentName);
  if (!parent) return;
  for (GameObject* child : parent->children())
    if (!onlyClones || child->name().find("(Clone)") != std::string::npos) engine::Scene::Destroy(child);
}

}  // namespace graft
