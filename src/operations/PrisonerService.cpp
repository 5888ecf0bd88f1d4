#include "operations/PrisonerService.h"

#include <memory>

#include "core/SceneUtilities.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderPrefab.h"
#include "leaders/WorldLeaderService.h"
#include "world/Country.h"

namespace graft {

engine::Task<bool> PrisonerService::ReleasePrisoners(Country*) { co_return false; }
engine::Task<void> PrisonerService::TakePrisoner(WorldLeader*, Country*) { co_return; }

engine::Task<void> PrisonerService::AddPrisonerWithVisual(Country* holder, WorldLeaderData record) {
  if (holder && holder->data) holder->data->prisoners.push_back(std::move(record));
  co_return;
}

engine::Task<engine::GameObject*> PrisonerService::ReplaceWithLeader(Country* countryPtr, WorldLeaderData record) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data) co_return nullptr;
  WorldLeaderPrefab::EnsureRegistered();
  engine::GameObject* object =
      co_await AssetService::LoadAtLeastOneObject(std::string(WorldLeaderPrefab::kTemplateKey), nullptr, true);
  auto* leader = object ? object->GetComponent<WorldLeader>() : nullptr;
  if (!leader) co_return nullptr;
  if (!country || !country->data) {
    engine::Scene::Destroy(object);
    co_return nullptr;
  }
  country->RemoveMyWorldLeader();
  object->SetActive(false);
  country->SetMyWorldLeader(leader);
  auto data = std::make_shared<WorldLeaderData>(std::move(record));
  data->countryFormatName = country->data->formatName;
  data->alive = true;
  data->successorState = PoliticalState::NONE;
  engine::Handle<WorldLeader> placed(leader);
  engine::GameObject* made = co_await WorldLeaderService::SetupWorldLeader(leader, data, country.get());
  if (placed) StatusService::Refresh(placed.get());
  co_return made;
}

std::string PrisonerService::GetPrisonersText(Country* country) {
  if (!country || !country->data || country->data->prisoners.empty()) return "No prisoners yet";
  std::string out;
  for (const WorldLeaderData& p : country->data->prisoners) {
    if (!out.empty()) out += "\n";
    out += engine::Format("<b>{0} (Rank {1})</b>", p.lastname, p.rank);
  }
  return out;
}

}  // namespace graft
