/*
 * Builds the two portrait templates in code and registers their builders under their keys, so that
 * later loads by key can create the objects. Registration happens on the first call of
 * EnsureRegistered, which the flows that need a template call beforehand.
 */
#include "leaders/PortraitTemplates.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaders/PortraitService.h"
#include "leaders/PrisonerPortrait.h"

namespace graft {
namespace {
using engine::GameObject;

// Tells whether the builders are registered already; later calls of EnsureRegistered return on it.
struct Registered {
  bool done = false;
};
engine::StaticState<Registered> g_templates;

engine::ui::RectTransform* MakeRect(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLayer(engine::Layers::NameToLayer("UI"));
  return o->AddComponent<engine::ui::RectTransform>();
}

GameObject* BuildLeaderPortrait(GameObject* parent) {
  auto* root = MakeRect(parent, std::string(PortraitService::kTemplateKey));
  root->SetSizeDelta({PortraitTemplates::kWidth, PortraitTemplates::kHeight});
  // Layers are created in drawing order, so a later one covers those before it: "frame" ends up on
  // top and "bg" at the bottom.
  for (std::string_view layer : PortraitTemplates::kLayerOrder) {
    auto* rect = MakeRect(root->gameObject(), std::string(layer));
    rect->Stretch(0);
    auto* image = rect->gameObject()->AddComponent<engine::ui::RawImage>();
    // The pictures take no pointer hits, so ten stacked layers don't block what lies under them.
    image->SetRaycastTarget(false);
  }
  return root->gameObject();
}

// Three quarters of the leader portrait's size: 256 x 320 becomes 192 x 240.
GameObject* BuildPrisonerPortrait(GameObject* parent) {
  auto* root = MakeRect(parent, std::string(PortraitTemplates::kPrisonerTemplateKey));
  root->SetSizeDelta({PortraitTemplates::kWidth * 0.75f, PortraitTemplates::kHeight * 0.75f});
  root->gameObject()->AddComponent<engine::ui::CanvasGroup>();
  MakeRect(root->gameObject(), "PortraitHolder")->Stretch(0);
  MakeRect(root->gameObject()->FindChild("PortraitHolder"), "AnimationHolder")->Stretch(0);
  // Added after the children, so the path "PortraitHolder/AnimationHolder" that its Awake looks up
  // exists already.
  root->gameObject()->AddComponent<PrisonerPortrait>();
  return root->gameObject();
}

}  // namespace

// Also registers the templates, so a portrait can be loaded into the holder as soon as it is
// returned.
GameObject* PortraitTemplates::BuildPrisonerPortraitHolder(GameObject* modals) {
  EnsureRegistered();
  auto* holder = MakeRect(modals, "PrisonerPortraits");
  holder->Stretch(0);
  return holder->gameObject();
}

void PortraitTemplates::EnsureRegistered() {
  if (g_templates->done) return;
  g_templates->done = true;
  engine::Assets::RegisterTemplate(std::string(PortraitService::kTemplateKey), {std::string(PortraitService::kTemplateKey)},
                                   BuildLeaderPortrait);
  engine::Assets::RegisterTemplate(std::string(kPrisonerTemplateKey), {std::string(kPrisonerTemplateKey)},
                                   BuildPrisonerPortrait);
}

}  // namespace graft
