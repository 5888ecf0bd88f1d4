/*
 * Builds portraits in two ways and starts their redraws. One way draws a live leader and keeps the
 * portrait on that leader; the other draws a private copy of a saved record under a given parent,
 * with no leader behind it. Both take their object from the same template and leave the drawing to
 * PortraitRenderService. Once the object has loaded, the leader or parent is checked again through
 * a weak handle, since either may be destroyed during the wait.
 */
#include "leaders/PortraitService.h"

#include <exception>

#include "core/SceneUtilities.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitTemplates.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"

namespace graft {
namespace {
using engine::GameObject;

// The redraw runs detached, so no caller is there to receive an exception; it is caught and logged
// here. The leader comes as a handle because it can be destroyed while the redraw waits, and the
// log then shows an empty name.
engine::Task<void> MoodRedraw(engine::Handle<WorldLeader> leader) {
  try {
    co_await PortraitRenderService::ChangeMoodPortraitAsync(leader.get());
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("ChangeMoodPortrait failed for {0}: {1}",
                                      leader ? leader->GetFullName() : std::string(), std::string(e.what())));
  }
}

}  // namespace

GameObject* PortraitService::FindChild(GameObject* root, std::string_view name) {
  return PortraitRenderService::FindChild(root, name);
}

engine::Task<std::shared_ptr<Portrait>> PortraitService::GetPortraitByWorldLeaderFormatName(std::string formatName) {
  WorldLeader* leader = WorldLeaderService::GetWorldLeader(formatName);
  if (!leader) co_return nullptr;
  co_return co_await leader->GetPortrait();
}

engine::Task<std::shared_ptr<Portrait>> PortraitService::GeneratePortrait(WorldLeader* leader) {
  // Taken before the first await: the raw pointer says nothing about whether the leader still
  // exists afterwards, so the later steps go through `self`.
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return nullptr;
  PortraitTemplates::EnsureRegistered();
  co_await PortraitPartService::EnsurePortraitDataInitializedAsync(leader);
  if (!self) co_return nullptr;
  auto portrait = std::make_shared<Portrait>();
  portrait->SetOwner(self.get());
  // Cached before the object loads: a second request meanwhile gets this same handle.
  self->portrait = portrait;
  GameObject* object = co_await AssetService::LoadAtLeastOneObject(kTemplateKey, self->gameObject(), false);
  if (!object) co_return nullptr;
  // The leader went during the load, so nobody will take the new object over and it is destroyed
  // here.
  if (!self) {
    engine::Scene::Destroy(object);
    co_return nullptr;
  }
  object->SetName("Portrait");
  portrait->SetPortraitObject(object);
  co_await PortraitRenderService::ApplyPortraitTexturesAsync(portrait);
  if (!self) co_return nullptr;
  // State and mood redraw single layers over the full draw, so they follow it. Accessories come
  // last, as copies of the eyes layer that the earlier steps have drawn.
  co_await PortraitRenderService::ChangeStatePortraitAsync(self.get());
  if (!self) co_return nullptr;
  co_await PortraitRenderService::ChangeMoodPortraitAsync(self.get());
  if (!self) co_return nullptr;
  co_await PortraitRenderService::AddAccessoriesAsync(self.get());
  if (!self) co_return nullptr;
  co_return portrait;
}

engine::Task<std::shared_ptr<Portrait>> PortraitService::GeneratePortraitFromData(GameObject* parent,
                                                                                  const WorldLeaderData& worldLeaderData,
                                                                                  bool hideBackground) {
  engine::Handle<GameObject> holder(parent);
  if (!parent) co_return nullptr;
  PortraitTemplates::EnsureRegistered();
  // The handle's own copy: the saved record may move while this portrait is shown.
  auto data = std::make_shared<PortraitData>(worldLeaderData.portraitData.value_or(PortraitData{}));
  GameObject* object = co_await AssetService::LoadAtLeastOneObject(kTemplateKey, parent, true);
  if (!object) co_return nullptr;
  if (!holder) {
    engine::Scene::Destroy(object);
    co_return nullptr;
  }
  object->SetName("Portrait");
  // An interface object is stretched over the parent, so the template's own size no longer counts;
  // an object without a rect is only centred on the parent at normal scale.
  if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
    object->SetParent(holder.get(), false);
    rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotationZ(0);
  } else {
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalRotation({1, 0, 0, 0});
    object->transform().SetLocalScale({1, 1, 1});
  }
  auto portrait = std::make_shared<Portrait>();
  portrait->SetData(data);
  portrait->SetPortraitObject(object);
  co_await PortraitRenderService::ApplyPortraitTexturesAsync(portrait);
  // The object can be destroyed while its textures load, and the lookup of "bg" below needs it.
  if (!portrait->GetPortraitObject()) co_return nullptr;
  if (hideBackground)
    if (GameObject* bg = FindChild(portrait->GetPortraitObject(), "bg")) bg->SetActive(false);
  co_return portrait;
}

void PortraitService::ChangeStatePortrait(WorldLeader* leader) {
  engine::Forget(PortraitRenderService::ChangeStatePortraitAsync(leader));
}

void PortraitService::ChangeMoodPortrait(WorldLeader* leader) { engine::Forget(MoodRedraw(leader)); }

}  // namespace graft
