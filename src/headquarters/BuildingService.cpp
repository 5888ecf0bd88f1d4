/*
 * Keeps two things in step for each country: the list of building kinds in its data and the models
 * standing under its container in the scene. Builds and removals run under a lock per country,
 * because loading and collapsing take several frames and a second request could otherwise act on a
 * half-finished change. A build loads the model, finds a spot, pays if needed, and only then
 * writes the record and tells the piece. Handles are checked again after waits, as a country or
 * container can vanish meanwhile. Names derived from kind and country link a record to its model.
 */
#include "headquarters/BuildingService.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "engine/async/AsyncSemaphore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingPieces.h"
#include "headquarters/ShopBuilding.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "narration/BountyService.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/CountryService.h"

namespace graft {
namespace {

struct BuildingState {
  // Held by pointer, so a reference given out by GetCountryBuildingLock stays valid while other
  // entries are added.
  std::map<std::string, std::unique_ptr<engine::AsyncSemaphore>> locks;
  // A cached lookup; BuildingsHolder searches the scene again once this no longer points at a live
  // object.
  engine::Handle<engine::GameObject> holder;
};
engine::StaticState<BuildingState> g_buildings;

// The order is the priority in AutoBuild: the tower is considered before the mine.
const std::vector<BuildingNames> kAutoBuildings{BuildingNames::PROPAGANDA_TOWER, BuildingNames::MINERAL_MINE};

// Owns the shop entries for the rest of the program; the raw pointers handed out elsewhere in this
// file point into this list.
const std::vector<std::unique_ptr<ShopBuilding>>& Registry() {
  static const std::vector<std::unique_ptr<ShopBuilding>> registry = MakeShopBuildings();
  return registry;
}

// Gives an empty string for a null country or one without data. Callers treat that as "no name"
// and must not use it as a container name.
std::string FormatNameOf(const Country* country) {
  return country && country->data ? country->data->formatName : std::string();
}

// Needs a live country, unlike LeaderObject, which accepts null. A country without a leader is
// simply skipped.
void RefreshLeaderStatus(Country* country) {
  if (WorldLeader* leader = country->GetMyWorldLeader()) StatusService::Refresh(leader);
}

engine::GameObject* LeaderObject(Country* country) {
  WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
  return leader ? leader->gameObject() : nullptr;
}

// Holds the fixed notification settings in one place, so the unlock messages differ only in title,
// text and guid.
void BuildingMemo(const std::string& title, const std::string& message, const std::string& guid) {
  NotificationService::BossMessage(title, message, guid, "", 0, std::nullopt, true, 1, true, nullptr, false, false);
}

// New builds without cost, Paid charges the price, and Resume puts back the model of a kind that
// is already in the record.
enum class BuildMode { New, Paid, Resume };

// The build itself, under the caller's lock. A new or paid build refuses a kind the record
// already holds; a paid build pays after the placement and before anything is recorded.
engine::Task<bool> BuildUnderLock(Country* countryPtr, BuildingNames kind, BuildMode mode, int price) {
  // The raw pointer may dangle after the load below; the handle turns empty instead, so only the
  // handle is used from here on.
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data) co_return false;
  const std::string formatName = country->data->formatName;
  const std::string instanceName = BuildingService::GetBuildingName(kind, formatName);
  // Read once, before the wait. It also decides at the end whether to add the kind, so a resumed
  // building is not written to the list twice.
  const bool wasAlreadyRecorded = country->HasBuilding(kind);
  if (wasAlreadyRecorded && mode != BuildMode::Resume) co_return false;
  // An early way out that spares the load. It reserves nothing: the balance can change while the
  // model loads, which is why Pay has its own check further down.
  if (mode == BuildMode::Paid && !EconomyService::CanAfford(price)) co_return false;
  engine::GameObject* container = BuildingService::GetOrCreateCountryBuildingContainer(country.get());
  if (!container) co_return false;
  // A model that already stands is left alone, so resuming twice does not double it.
  if (mode == BuildMode::Resume && BuildingService::FindBuildingInstance(container, instanceName)) co_return false;
  engine::Handle<engine::GameObject> containerHandle(container);
  engine::GameObject* loaded = co_await BuildingService::LoadBuilding(container, BuildingService::GetAssetKey(kind));
  if (!loaded) co_return false;
  // Country or container may have gone during the load. From here on, each failure has to destroy
  // the loaded model itself, or it would stay in the scene without a record.
  if (!country || !country->data || !containerHandle) {
    engine::Scene::Destroy(loaded);
    co_return false;
  }
  auto* piece = loaded->GetComponent<BuildingBase>();
  if (!piece) piece = loaded->GetComponentInChildren<BuildingBase>();
  if (!piece) {
    engine::Scene::Destroy(loaded);
    co_return false;
  }
  piece->countryFormatName = formatName;
  auto* collider = loaded->GetComponent<engine::Collider>();
  if (!collider) collider = loaded->GetComponentInChildren<engine::Collider>();
  if (!collider) {
    engine::Scene::Destroy(loaded);
    co_return false;
  }
  // Replaces the asset label with the name FindBuildingInstance searches for. Without it, a later
  // removal would clear the record but leave the model standing.
  loaded->SetName(instanceName);
  // The model is already a child of the container at this point, which the index of the authored
  // spots relies on.
  const auto spot = BuildingService::TryCalculateBuildingPosition(country.get(), collider);
  if (!spot) {
    engine::Log::Warning("[" + formatName + "] Build aborted — no valid placement found.");
    engine::Scene::Destroy(loaded);
    co_return false;
  }
  loaded->transform().SetPosition(*spot);
  // A random turn of up to 35 degrees either way, so that buildings of one kind do not all face
  // the same direction.
  loaded->transform().SetEulerAngles({0.0f, engine::Random::Range(-35.0f, 35.0f), 0.0f});
  // The last step that can fail. With the payment here, a failed load or placement costs nothing,
  // and a refused payment leaves no record.
  if (mode == BuildMode::Paid && !EconomyService::Pay(price, CostCategories::BUILDING)) {
    engine::Log::Warning("[" + formatName + "] Build aborted — the price could not be paid.");
    engine::Scene::Destroy(loaded);
    co_return false;
  }
  // The record comes before the leader's refresh, the bounty check and WhenBuilt, so all three run
  // with the new kind in the list.
  if (!wasAlreadyRecorded) {
    country->data->buildingNames.push_back(kind);
    RefreshLeaderStatus(country.get());
    if (kind == BuildingNames::MINERAL_MINE) BountyService::UnlockBountiesIfDemocracyOwnsMine(country.get());
  }
  piece->WhenBuilt(country.get());
  co_return true;
}

// Holds the lock through load, placement and record. If two requests for a tower arrive together,
// the second waits, then finds the kind recorded and returns false without paying.
engine::Task<bool> BuildWithLock(Country* countryPtr, BuildingNames kind, BuildMode mode, int price) {
  if (!countryPtr || !countryPtr->data) co_return false;
  auto lock = co_await BuildingService::GetCountryBuildingLock(countryPtr).Lock();
  // The semaphore outlives the country: a country gone while waiting is seen here.
  const bool built = co_await BuildUnderLock(countryPtr, kind, mode, price);
  co_return built;
}
}  // namespace

bool BuildingService::AllowedToBuild(Country* country) {
  if (!country || country->HasHeadQuarter()) return false;
  return HasAnyBuildingsUnlocked();
}

// False as well when there is no player data yet.
bool BuildingService::HasAnyBuildingsUnlocked() {
  const PlayerData* player = PlayerService::GetPlayerData();
  return player && !player->buildingsUnlocked.empty();
}

bool BuildingService::HasBuildingUnlocked(BuildingNames building) {
  const PlayerData* player = PlayerService::GetPlayerData();
  return player && std::find(player->buildingsUnlocked.begin(), player->buildingsUnlocked.end(), building) !=
                       player->buildingsUnlocked.end();
}

// Both overloads send the same guid and unlock the same kind; this one names a country in its
// text. Without a player the message still goes out, but nothing is unlocked.
void BuildingService::UnlockPropagandaTowerAndNotify(const std::string& countryName) {
  BuildingMemo("Propaganda Tower Available",
               "We noticed neighbours are influencing <b>" + countryName +
                   "</b> with democracy. Counter this plague by building <b>Propaganda Towers</b> in your "
                   "countries.\n\nNew Building: <b>Propaganda Tower</b>",
               "bossBossPropagandaTowerAvailable");
  if (Player* player = PlayerService::GetPlayer()) player->AddUnlockedBuilding(BuildingNames::PROPAGANDA_TOWER);
}

void BuildingService::UnlockPropagandaTowerAndNotify() {
  BuildingMemo("Propaganda Tower Available",
               "With your great expansion, our people must be protected from filthy thoughts. Build <b>Propaganda "
               "Towers</b> to resist democratic influence.\n\nNew Building: <b>Propaganda Tower</b>",
               "bossBossPropagandaTowerAvailable");
  if (Player* player = PlayerService::GetPlayer()) player->AddUnlockedBuilding(BuildingNames::PROPAGANDA_TOWER);
}

void BuildingService::UnlockMineralMineAndNotify(const std::string& countryName) {
  BuildingMemo("Mineral Mines Available",
               "Rare and expensive minerals have been found in <b>" + countryName +
                   "</b>. Our research team has invented a new building that can be constructed to encourage slav.. "
                   "our people to extract these minerals.\n\nNew Building: <b>Mineral Mine</b>",
               "bossBossMineralMinesAvailable");
  if (Player* player = PlayerService::GetPlayer()) player->AddUnlockedBuilding(BuildingNames::MINERAL_MINE);
}

// Builds the pointer list once, in the registry's order. The entries stay owned by the registry,
// so callers must not delete them.
const std::vector<ShopBuilding*>& BuildingService::GetAllShopBuildings() {
  static const std::vector<ShopBuilding*> all = [] {
    std::vector<ShopBuilding*> r;
    for (const auto& b : Registry()) r.push_back(b.get());
    return r;
  }();
  return all;
}

// An entry has to pass both tests, the country's and the player's unlock. Without a player the
// list is empty.
std::vector<ShopBuilding*> BuildingService::GetAvailableShopBuildings(Country* country, Player* player) {
  std::vector<ShopBuilding*> available;
  if (!player) return available;
  for (ShopBuilding* entry : GetAllShopBuildings())
    if (entry->IsAvailableForCountry(country) && player->HasUnlockedBuilding(entry->buildingName))
      available.push_back(entry);
  return available;
}

ShopBuilding* BuildingService::GetShopBuilding(BuildingNames building) {
  for (ShopBuilding* entry : GetAllShopBuildings())
    if (entry->buildingName == building) return entry;
  return nullptr;
}

// The sound plays at once, before the outcome is known, so it is also heard when the build fails.
// The statistic and the cost bubble follow only a build that went through.
engine::Task<bool> BuildingService::BuildAndPay(Country* countryPtr, BuildingNames building, int price) {
  AudioService::PlayBuilding();
  engine::Handle<Country> country(countryPtr);
  const bool paid = co_await BuildWithLock(countryPtr, building, BuildMode::Paid, price);
  if (!paid) co_return false;
  PlayerLogService::AddOrModifyStat(StatNames::BuiltBuildings, 1);
  // The country may have vanished during the build; the building is paid for all the same, and
  // only the bubble is left out.
  if (engine::GameObject* leader = country ? LeaderObject(country.get()) : nullptr)
    BubbleService::CreateCostBubble(leader, price, 1);
  co_return true;
}

engine::Task<bool> BuildingService::Build(Country* country, BuildingNames building) {
  const bool built = co_await BuildWithLock(country, building, BuildMode::New, 0);
  co_return built;
}

// For callers that already hold this country's lock. Calling Build there would wait for the single
// permit that the caller itself keeps, and neither would ever go on.
engine::Task<bool> BuildingService::BuildLocked(Country* country, BuildingNames building) {
  const bool built = co_await BuildUnderLock(country, building, BuildMode::New, 0);
  co_return built;
}

engine::Task<void> BuildingService::RemoveBuilding(Country* country, BuildingNames building, bool animate) {
  if (!country || !country->data) co_return;
  auto lock = co_await GetCountryBuildingLock(country).Lock();
  co_await RemoveBuildingLocked(country, building, animate);
}

// The caller must hold the country's lock. The record is cleared even if no model is found, so a
// kind whose model was never resumed can still be removed.
engine::Task<void> BuildingService::RemoveBuildingLocked(Country* countryPtr, BuildingNames building, bool animate) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data) co_return;
  const std::string name = GetBuildingName(building, country->data->formatName);
  engine::GameObject* container = TryGetCountryBuildingContainer(country.get());
  engine::GameObject* instance = container ? FindBuildingInstance(container, name) : nullptr;
  // A reference into the country's data, valid only as long as nothing is awaited; its last use
  // comes before the first wait.
  auto& names = country->data->buildingNames;
  auto it = std::find(names.begin(), names.end(), building);
  if (it != names.end()) {
    names.erase(it);
    RefreshLeaderStatus(country.get());
  }
  if (!instance) co_return;
  if (country->IsProtected()) CountryService::UpdateColor(country.get(), true);
  auto* piece = instance->GetComponent<BuildingBase>();
  if (!piece) piece = instance->GetComponentInChildren<BuildingBase>();
  // Without a piece there is nothing to notify or animate, so the object is destroyed directly
  // even when animation was asked for.
  if (!piece) {
    engine::Scene::Destroy(instance);
    co_return;
  }
  // Runs before the destruction starts, while the piece and the country both still exist.
  piece->WhenRemoved(country.get());
  if (animate) {
    co_await piece->DestroyWithAnimation();
  } else {
    engine::Scene::Destroy(instance);
  }
}

engine::Task<void> BuildingService::RemoveAllBuildings(Country* countryPtr, bool animate) {
  if (!countryPtr || !countryPtr->data) co_return;
  engine::Handle<Country> country(countryPtr);
  auto lock = co_await GetCountryBuildingLock(countryPtr).Lock();
  // Checked after the wait, since an earlier holder of the lock may have emptied the list or the
  // country may be gone.
  if (!country || !country->data || country->data->buildingNames.empty()) co_return;
  // A copy, because each removal erases from the original list and would upset a loop running over
  // it.
  const std::vector<BuildingNames> recorded = country->data->buildingNames;
  for (BuildingNames kind : recorded) {
    if (!country) co_return;
    // The locked variant, as this method holds the permit already; RemoveBuilding would wait for
    // it forever.
    co_await RemoveBuildingLocked(country.get(), kind, animate);
  }
  if (!country) co_return;
  // Destruction waits for the frame's end, so a container whose buildings were just taken
  // down still holds them here and stays; only one left empty before goes.
  if (engine::GameObject* container = TryGetCountryBuildingContainer(country.get()))
    if (container->childCount() == 0) engine::Scene::Destroy(container);
}

// Deals with one building per call: the first kind that is unlocked, not yet built and available
// here decides the outcome. If that is a tower the player can't afford, the bubble appears and the
// mine is not tried, even if it would be cheaper. The leader shakes when building isn't allowed or
// no kind qualifies.
engine::Task<void> BuildingService::AutoBuild(Country* countryPtr) {
  if (!countryPtr) co_return;
  engine::Handle<Country> country(countryPtr);
  auto shake = [](Country* c) {
    if (WorldLeader* leader = c->GetMyWorldLeader()) leader->ShakeAnimation();
  };
  if (!AllowedToBuild(countryPtr)) {
    shake(countryPtr);
    co_return;
  }
  for (BuildingNames kind : kAutoBuildings) {
    ShopBuilding* entry = GetShopBuilding(kind);
    if (!HasBuildingUnlocked(kind) || countryPtr->HasBuilding(kind) || !entry ||
        !entry->IsAvailableForCountry(countryPtr))
      continue;
    // Taken once and passed on, so the amount tested here is the amount charged later.
    const int price = entry->GetPrice(countryPtr);
    if (EconomyService::CanAfford(price)) {
      co_await BuildAndPay(countryPtr, kind, price);
    } else if (engine::GameObject* leader = LeaderObject(countryPtr)) {
      BubbleService::CreateSpeechBubble(leader, "Can't afford!", 0.8f);
    }
    co_return;
  }
  shake(countryPtr);
}

// Puts models back for the recorded kinds, one after another. The lock is taken anew for each
// kind, so other work on the country can run in between, and the loop walks a copy because the
// record may change meanwhile.
engine::Task<void> BuildingService::ResumeWithBuildings(Country* countryPtr) {
  if (!countryPtr || !countryPtr->data || countryPtr->data->buildingNames.empty()) co_return;
  engine::Handle<Country> country(countryPtr);
  const std::vector<BuildingNames> recorded = countryPtr->data->buildingNames;
  for (BuildingNames kind : recorded) {
    if (!country) co_return;
    co_await BuildWithLock(country.get(), kind, BuildMode::Resume, 0);
  }
}

engine::AsyncSemaphore& BuildingService::GetCountryBuildingLock(Country* country) {
  std::string key = FormatNameOf(country);
  // Without a name the object's address serves as the key, so unnamed countries do not share one
  // lock. Named ones are keyed by name, and a recreated country meets the same semaphore again.
  if (key.empty()) key = std::to_string(reinterpret_cast<std::uintptr_t>(country));
  auto& slot = g_buildings->locks[key];
  // One permit: a single build or removal at a time for each key.
  if (!slot) slot = std::make_unique<engine::AsyncSemaphore>(1);
  return *slot;
}

// Takes the authored spot if there is a free one, otherwise tries random points in the mesh's
// bounds. Gives nothing when there is no mesh or all attempts fail, and the build is then dropped
// before any payment.
std::optional<glm::vec3> BuildingService::TryCalculateBuildingPosition(Country* country, engine::Collider* building) {
  if (!country || !country->data) return std::nullopt;
  if (auto authored = TryGetPredefinedBuildingPosition(country, building)) return authored;
  const std::string& formatName = country->data->formatName;
  auto* mesh = country->gameObject()->GetComponentInChildren<engine::MeshCollider>();
  if (!mesh) {
    engine::Log::Error("[" + formatName + "] No country MeshCollider found.");
    return std::nullopt;
  }
  const float r = GetFootprintRadiusXZ(building);
  const engine::Aabb bounds = mesh->bounds();
  const std::uint32_t ground = engine::Layers::GetMask({"NavMeshTerrain"});
  const std::uint32_t blockers = engine::Layers::GetMask({"Building", "WorldLeader"});
  engine::GameObject* container = TryGetCountryBuildingContainer(country);
  for (int attempt = 0; attempt < PlacementAttempts; ++attempt) {
    const float x = engine::Random::Range(bounds.min.x, bounds.max.x);
    const float z = engine::Random::Range(bounds.min.z, bounds.max.z);
    // Starts above the highest point of the bounds and looks straight down. The bounds are a box,
    // so a point can miss an irregular country, and that attempt is then skipped.
    const engine::Ray ray{{x, bounds.max.y + RaycastStartHeightOffset, z}, {0, -1, 0}};
    // The country's own mesh first (cheap); the world's nearest terrain hit, which must be
    // this mesh, is asked last, once the spot is otherwise good.
    auto own = mesh->Raycast(ray, RaycastDistance);
    if (!own || !IsAreaFree(own->point, building, blockers)) continue;
    bool crowded = false;
    if (container)
      for (engine::GameObject* child : container->children())
        if (glm::distance(child->transform().position(), own->point) < 2.0f * r) {
          crowded = true;
          break;
        }
    if (crowded) continue;
    auto hit = engine::Physics::Raycast(ray, RaycastDistance, ground);
    if (hit && hit->collider == mesh) return hit->point;
  }
  engine::Log::Warning("[" + formatName + "] Could not find valid building spot.");
  return std::nullopt;
}

std::optional<glm::vec3> BuildingService::TryGetPredefinedBuildingPosition(Country* country,
                                                                           engine::Collider* building) {
  if (!country || !country->specification) return std::nullopt;
  const auto& spots = country->specification->buildingPositions;
  engine::GameObject* container = TryGetCountryBuildingContainer(country);
  // The new building is already counted as a child, hence the minus one: with one child it takes
  // spot 0, with two spot 1. Past the end of the list the caller falls back to the random search.
  const int index = std::max(0, static_cast<int>(container ? container->childCount() : 0) - 1);
  if (spots.empty() || index >= static_cast<int>(spots.size())) return std::nullopt;
  const glm::vec2 spot = spots[static_cast<std::size_t>(index)];
  const glm::vec3 position = CountryService::GetPositionIn(country, spot.x, spot.y);
  // A blocked spot is not swapped for the next authored one; the random search takes over instead.
  if (!IsAreaFree(position, building, engine::Layers::GetMask({"Building", "WorldLeader"}))) return std::nullopt;
  return position;
}

bool BuildingService::IsAreaFree(const glm::vec3& position, const engine::Collider* building,
                                 std::uint32_t layerMask) {
  if (!building) return engine::Physics::OverlapSphere(position, 0.25f, layerMask).empty();
  const engine::Aabb b = building->bounds();
  // Moves the box to where it would be with the pivot at the position. The tower's centre lies 0.6
  // above its pivot at scale 0.3, so testing around the pivot itself would reach into the ground
  // and miss the top.
  const glm::vec3 centre = position + b.center() - building->transform().position();
  for (engine::Collider* other : engine::Physics::OverlapBox(centre, b.extents(), glm::quat(1, 0, 0, 0), layerMask))
    if (other != building) return false;
  return true;
}

float BuildingService::GetFootprintRadiusXZ(const engine::Collider* collider) {
  if (!collider) return 0.25f;
  const glm::vec3 e = collider->bounds().extents();
  // Half the wider side on the ground. The lower bound of 0.05 keeps the spacing above zero even
  // for a flat or empty box.
  return std::max({e.x, e.z, 0.05f});
}

engine::GameObject* BuildingService::TryGetCountryBuildingContainer(Country* country) {
  engine::GameObject* holder = BuildingsHolder();
  const std::string name = FormatNameOf(country);
  if (!holder || name.empty()) return nullptr;
  for (engine::GameObject* child : holder->children())
    if (child->name() == name && !child->IsDestroyRequested()) return child;
  return nullptr;
}

engine::GameObject* BuildingService::GetOrCreateCountryBuildingContainer(Country* country) {
  if (engine::GameObject* existing = TryGetCountryBuildingContainer(country)) return existing;
  engine::GameObject* holder = BuildingsHolder();
  if (!holder) {
    engine::Log::Error("Actors/Buildings not found in scene!");
    return nullptr;
  }
  const std::string name = FormatNameOf(country);
  if (name.empty()) return nullptr;
  auto* container = engine::GameObject::Create(name, holder);
  // Sorted after the creation so that the new container takes its place in the order as well.
  SceneObjectService::SortChildrenAlphabetically(holder);
  return container;
}

engine::GameObject* BuildingService::FindBuildingInstance(engine::GameObject* container,
                                                          const std::string& instanceName) {
  if (!container) return nullptr;
  engine::GameObject* found = nullptr;
  // Returning false stops the walk from going deeper, and once a match is found each further visit
  // ends at once, so the first match wins.
  container->Walk([&](engine::GameObject* go) {
    if (found) return false;
    if (engine::EqualsIgnoreCase(go->name(), instanceName) && !go->IsDestroyRequested()) {
      found = go;
      return false;
    }
    return true;
  });
  return found;
}

// One name for each kind and country, in lower case, such as "mineral_mine_" followed by the
// country's name. Building and removal both derive it here, so a change affects both sides alike.
std::string BuildingService::GetBuildingName(BuildingNames building, const std::string& formatName) {
  return engine::ToLowerAscii(engine::EnumName(building)) + "_" + engine::ToLowerAscii(formatName);
}

std::string BuildingService::GetAssetKey(BuildingNames building) {
  return "prefab_" + engine::ToLowerAscii(engine::EnumName(building));
}

engine::Task<engine::GameObject*> BuildingService::LoadBuilding(engine::GameObject* parent, std::string label) {
  engine::GameObject* made = co_await AssetService::LoadAtLeastOneObject(label, parent, true);
  // A temporary name; BuildUnderLock gives the final one once the piece and the collider have been
  // found.
  if (made) made->SetName(label);
  co_return made;
}

engine::GameObject* BuildingService::BuildingsHolder() {
  if (!g_buildings->holder) g_buildings->holder = engine::Handle<engine::GameObject>(engine::Scene::Find("Actors/Buildings"));
  return g_buildings->holder.get();
}

// Registers the templates before any building can be requested under this holder. The name
// "Buildings" is part of the path BuildingsHolder searches for, and the idle manager sits on the
// holder so that it lives as long as the holder does.
engine::GameObject* BuildingService::BuildHolder(engine::GameObject* actors) {
  RegisterBuildingTemplates();
  auto* holder = engine::GameObject::Create("Buildings", actors);
  holder->AddComponent<BuildingIdleManager>();
  return holder;
}

}  // namespace graft
