/*
 * Builds the status icons as small object trees and registers their builders with the asset system
 * under string keys. Entries pairs each key with a builder, and LabelOf maps a status to the same
 * key, so the two tables must agree. Most builders go through PlainIcon, while the low-discipline,
 * suspicion and super-corrupted icons assemble their own parts. Two components then animate their
 * icon every frame from the name and time of the animator's current state. Materials and the quad
 * mesh are shared between icons, so what differs per icon belongs in its transforms, property
 * blocks or StatusIcon.
 */
#include "leaders/StatusIconPrefabs.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "leaders/StatusIcon.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
using engine::GameObject;

struct PrefabState {
  // Lives in the static state so that a reset clears it and the templates can be registered again.
  bool registered = false;
};
engine::StaticState<PrefabState> g_icons;

constexpr float kIconSize = 0.9f;
// Tilted back toward a camera that looks down from the south.
constexpr float kTiltDegrees = -60.0f;
// The amber of the untinted eye (tools/iconsgen), the start colour of the recoloured
// suspicion renderers before any tier is applied.
constexpr glm::vec4 kSuspiciousAmber{255 / 255.0f, 200 / 255.0f, 69 / 255.0f, 1};

// The property id is looked up once and kept, since the pulse asks for it repeatedly in each frame
// it plays.
int BaseColorId() {
  static const int id = engine::ShaderProperty::Id("_BaseColor");
  return id;
}
int BaseMapId() {
  static const int id = engine::ShaderProperty::Id("_BaseMap");
  return id;
}

std::shared_ptr<engine::Texture> IconTexture(const std::string& image) {
  // The image name is a bare file name: "wanted" loads icons/status/wanted.png.
  return engine::Assets::LoadTexture("icons/status/" + image + ".png");
}

// One transparent unlit material per image, shared by every icon that shows it.
std::shared_ptr<engine::Material> IconMaterial(const std::string& image) {
  const std::string name = "Materials/StatusIcon/" + image;
  // The name is the sharing key. Without this lookup each icon would get a material of its own.
  if (auto existing = engine::Material::Find(name)) return existing;
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"), name);
  material->SetTransparent(true);
  material->twoSided = true;
  // If the image does not load, the material is still registered, just without a base map, and
  // later calls for that image get the same one.
  if (auto texture = IconTexture(image)) material->SetTexture(BaseMapId(), texture);
  engine::Material::Register(name, material);
  return material;
}

engine::MeshRenderer* Picture(GameObject* object, const std::string& image, int sortingOrder = 0) {
  static std::shared_ptr<engine::Mesh> quad;
  // One unit quad is made on first use and serves all pictures; their size comes from the
  // transform.
  if (!quad) quad = engine::Mesh::Plane(1.0f, 1.0f);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = quad;
  // The material is shared, so a colour for a single icon has to go on its renderer and not into
  // the material.
  renderer->SetSharedMaterial(IconMaterial(image));
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

// The icon's root with its StatusIcon, and its tilted "Visual" showing `image`.
GameObject* Icon(GameObject* parent, const char* name, const std::string& image, StatusIcon** icon) {
  auto* root = GameObject::Create(name, parent);
  *icon = root->AddComponent<StatusIcon>();
  // The tilt and size sit on this child, which leaves the root's own transform free for whoever
  // places the icon. The name "Visual" is looked up by the animating components and by the
  // builders below.
  auto* visual = GameObject::Create("Visual", root);
  visual->transform().SetLocalEulerAngles({kTiltDegrees, 0, 0});
  visual->transform().SetLocalScale(glm::vec3(kIconSize));
  // An empty image leaves "Visual" without a renderer, for builders that add their own layers
  // afterwards.
  if (!image.empty()) Picture(visual, image);
  return root;
}

// The type of the status chooses the StatusIcon field to fill; the other field keeps None, so an
// icon stands for either a country status or a leader status.
template <class Status>
GameObject* PlainIcon(GameObject* parent, const char* name, const std::string& image, Status status) {
  StatusIcon* icon = nullptr;
  auto* root = Icon(parent, name, image, &icon);
  // Decided at compile time, because the two fields have different enum types and only the
  // matching assignment would compile.
  if constexpr (std::is_same_v<Status, CountryStatuses>) {
    icon->countryStatus = status;
  } else {
    icon->worldLeaderStatus = status;
  }
  return root;
}

// Low discipline: the frame of the state being played, throbbing faster as the tier rises.
class LowDisciplineFrames : public engine::Component {
 protected:
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    auto* visual = gameObject()->FindChild("Visual");
    // Both parts are looked up each frame, and an icon lacking one is simply not animated.
    if (!animator || !visual) return;
    const std::string& state = animator->currentStateName();
    // A state name that matches none of the five counts as tier 1.
    int tier = 1;
    for (int t = 1; t <= 5; ++t)
      if (state == "LowDiscipline" + std::to_string(t)) tier = t;
    if (auto* renderer = visual->GetComponent<engine::Renderer>()) {
      // The name is built and the material swapped only when the tier changes, not on every frame.
      if (tier != shownTier_) {
        renderer->SetSharedMaterial(IconMaterial("low_discipline_" + std::to_string(tier)));
        shownTier_ = tier;
      }
    }
    constexpr float kTwoPi = 6.2831853f;
    const float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    // The tier sets both the size and the number of swings. At tier 2 and t = 0.125 the sine is 1,
    // so the factor is 1.06 and the scale 0.954. A whole number of swings fits into each unit of
    // normalized time, so the throb has no jump where the state repeats.
    const float throb = 1.0f + 0.03f * static_cast<float>(tier) * std::sin(t * kTwoPi * static_cast<float>(tier));
    // Sets an absolute scale, so kIconSize must be multiplied in again or the icon would lose its
    // base size.
    visual->transform().SetLocalScale(glm::vec3(kIconSize * throb));
  }

 private:
  // Starts at 1 to match the "low_discipline_1" picture the builder puts on; with another start
  // value the two would disagree about what is shown.
  int shownTier_ = 1;
};

GameObject* LowDisciplineIcon(GameObject* parent) {
  StatusIcon* icon = nullptr;
  auto* root = Icon(parent, "StatusLowDiscipline", "low_discipline_1", &icon);
  icon->countryStatus = CountryStatuses::LOW_DISCIPLINE;
  auto* animator = root->AddComponent<engine::Animator>();
  // These state names are what LowDisciplineFrames compares against to find the tier, so both
  // places must change together.
  for (int tier = 1; tier <= 5; ++tier)
    animator->AddState({"LowDiscipline" + std::to_string(tier), 1.0f, true, {}, ""});
  animator->SetDefaultState("LowDiscipline1");
  root->AddComponent<LowDisciplineFrames>();
  return root;
}

// Suspicion: in the state "pulse" the ring grows and fades out; otherwise it is hidden.
class SuspicionPulse : public engine::Component {
 protected:
  void LateUpdate() override {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    // The path depends on the object names given in SuspiciousIcon.
    auto* ring = gameObject()->Find("Visual/Pulse");
    if (!animator || !ring) return;
    auto* renderer = ring->GetComponent<engine::Renderer>();
    if (!renderer) return;
    const bool pulsing = animator->currentStateName() == "pulse";
    // Set in each frame, so the ring disappears as soon as the animator has left "pulse".
    renderer->SetEnabled(pulsing);
    if (!pulsing) return;
    // Capped at 1, since a larger value would push the alpha below zero and keep the ring growing.
    // Halfway, k = 0.5 gives a scale of 1.3 and an alpha of 0.5; at the end they are 1.6 and 0.
    const float k = std::fmin(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    ring->transform().SetLocalScale(glm::vec3(1.0f + 0.6f * k));
    // The row sets the ring's colour; the pulse only fades it.
    engine::PropertyBlock block;
    // The block is read, changed and written back, so other properties on the renderer survive and
    // only the alpha of the colour is replaced. White stands in when no colour was set.
    renderer->GetPropertyBlock(block);
    engine::Color colour = block.Has(BaseColorId()) ? block.GetColor(BaseColorId()) : engine::Color::White();
    colour.a = 1.0f - k;
    block.SetColor(BaseColorId(), colour);
    renderer->SetPropertyBlock(block);
  }
};

GameObject* SuspiciousIcon(GameObject* parent) {
  StatusIcon* icon = nullptr;
  auto* root = Icon(parent, "StatusSuspicious", "", &icon);
  icon->worldLeaderStatus = LeaderStatuses::SUSPICIOUS;
  auto* visual = root->FindChild("Visual");
  // The eye has sorting order 1 and the ring 0, which keeps the ring behind the eye even when it
  // has grown past it.
  ColorService::SetColor(Picture(visual, "suspicious_tint", 1), kSuspiciousAmber);
  auto* ring = GameObject::Create("Pulse", visual);
  ring->transform().SetLocalPosition({0, -0.01f, 0});  // just behind the eye
  auto* ringRenderer = Picture(ring, "suspicious_pulse_tint", 0);
  ColorService::SetColor(ringRenderer, kSuspiciousAmber);
  // Keeps the ring hidden until SuspicionPulse takes control of it in its first update.
  ringRenderer->SetEnabled(false);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->AddState({"idle", 1.0f, true, {}, ""});
  // The name must stay "pulse", as SuspicionPulse shows the ring only in a state of that name.
  animator->AddState({"pulse", 0.6f, false, {}, "idle"});
  animator->AddTransition({"", "pulse", "pulse", "", true, 0.0f});
  animator->SetDefaultState("idle");
  root->AddComponent<SuspicionPulse>();
  return root;
}

GameObject* SuperDemocracyIcon(GameObject* parent) {
  return PlainIcon(parent, "StatusSuperDemocracy", "super_democracy_tint", CountryStatuses::SUPER_DEMOCRATIC);
}

GameObject* SuperCorruptedIcon(GameObject* parent) {
  StatusIcon* icon = nullptr;
  auto* root = Icon(parent, "StatusSuperCorrupted", "", &icon);
  icon->worldLeaderStatus = LeaderStatuses::SUPER_CORRUPTED;
  // An extra level between "Visual" and its parts, so that the star and the rank text are siblings
  // under one holder.
  auto* holder = GameObject::Create("statusSuperCorrupted", root->FindChild("Visual"));
  Picture(GameObject::Create("Star", holder), "super_corrupted_tint");
  // On the star's dark plate: a disc around (64, 67) of the 128-pixel image, radius 19.
  auto* rankObject = GameObject::Create("RankText", holder);
  // The plate's centre lies 3 pixels below the middle of the image (67 against 64). The picture is
  // one unit wide for 128 pixels, hence -3/128 along z. The small y offset lifts the text in front
  // of the star, opposite to the ring behind the eye.
  rankObject->transform().SetLocalPosition({0, 0.01f, -3.0f / 128.0f});
  rankObject->transform().SetLocalEulerAngles({90, 0, 0});
  // Given before the text: inside a template's build the text's own set-up comes later.
  rankObject->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({38, 38});
  auto* text = rankObject->AddComponent<engine::ui::Text>();
  // Makes one text unit equal one image pixel, so the 38 by 38 box is exactly the diameter of the
  // plate with radius 19.
  rankObject->transform().SetLocalScale(glm::vec3(1.0f / 128.0f));
  text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->SetFontSize(22);
  text->SetBold(true);
  text->SetColor(ColorService::BrightFontColor);
  text->SetRaycastTarget(false);
  // The template starts without a visible number; the text object must be activated by whoever
  // writes the rank.
  rankObject->SetActive(false);
  return root;
}

// A plain function pointer is enough for the builder, since the lambdas in the table capture
// nothing.
struct Entry {
  const char* key;
  GameObject* (*build)(GameObject*);
};

// A new icon needs an entry here and a case in LabelOf with the identical string; a label without
// an entry would name a template that is not registered here.
const std::array<Entry, 10>& Entries() {
  static const std::array<Entry, 10> entries{{
      {"prefab_status_super_democracy", SuperDemocracyIcon},
      {"prefab_status_minerals",
       [](GameObject* p) { return PlainIcon(p, "StatusMinerals", "minerals", CountryStatuses::HAS_MINERALS); }},
      {"prefab_status_low_discipline", LowDisciplineIcon},
      {"prefab_status_lost_population_locked",
       [](GameObject* p) {
         return PlainIcon(p, "StatusLostPopulationLocked", "lost_population_locked",
                          CountryStatuses::LOST_POPULATION_LOCKED);
       }},
      {"prefab_status_lost_discipline_locked",
       [](GameObject* p) {
         return PlainIcon(p, "StatusLostDisciplineLocked", "lost_discipline_locked",
                          CountryStatuses::LOST_DISCIPLINE_LOCKED);
       }},
      {"prefab_status_planted_leader",
       [](GameObject* p) {
         return PlainIcon(p, "StatusPlantedLeader", "planted_leader", CountryStatuses::PLANTED_LEADER);
       }},
      {"prefab_status_assassinating",
       [](GameObject* p) {
         return PlainIcon(p, "StatusAssassinating", "assassinating", LeaderStatuses::ASSASSINATING);
       }},
      {"prefab_status_wanted",
       [](GameObject* p) { return PlainIcon(p, "StatusWanted", "wanted", LeaderStatuses::WANTED); }},
      {"prefab_status_suspicious", SuspiciousIcon},
      {"prefab_status_super_corrupted", SuperCorruptedIcon},
  }};
  return entries;
}
}  // namespace

// The returned views point at string literals, so callers may keep them for as long as they like.
std::optional<std::string_view> StatusIconPrefabs::LabelOf(CountryStatuses status) {
  switch (status) {
    case CountryStatuses::SUPER_DEMOCRATIC: return "prefab_status_super_democracy";
    case CountryStatuses::HAS_MINERALS: return "prefab_status_minerals";
    case CountryStatuses::LOW_DISCIPLINE: return "prefab_status_low_discipline";
    case CountryStatuses::LOST_POPULATION_LOCKED: return "prefab_status_lost_population_locked";
    case CountryStatuses::LOST_DISCIPLINE_LOCKED: return "prefab_status_lost_discipline_locked";
    case CountryStatuses::PLANTED_LEADER: return "prefab_status_planted_leader";
    default: return std::nullopt;  // the alliance shows only in the super democracy's colour
  }
}

std::optional<std::string_view> StatusIconPrefabs::LabelOf(LeaderStatuses status) {
  switch (status) {
    case LeaderStatuses::ASSASSINATING: return "prefab_status_assassinating";
    case LeaderStatuses::WANTED: return "prefab_status_wanted";
    case LeaderStatuses::SUSPICIOUS: return "prefab_status_suspicious";
    case LeaderStatuses::SUPER_CORRUPTED: return "prefab_status_super_corrupted";
    default: return std::nullopt;
  }
}

void StatusIconPrefabs::EnsureRegistered() {
  if (g_icons->registered) return;
  // Set before the loop, so a further call returns at once and no key is registered twice.
  g_icons->registered = true;
  // The key is passed twice, once as the template's name and once as its only label, which lets a
  // label from LabelOf find exactly one of these templates.
  for (const Entry& entry : Entries())
    engine::Assets::RegisterTemplate(entry.key, {entry.key}, entry.build);
}

}  // namespace graft
