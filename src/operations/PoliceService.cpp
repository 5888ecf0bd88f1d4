/*
 * Keeps the list of live police choppers, decides how many, how strong and how far-ranging they
 * are, and creates them new or from a save. Both ways of creation go through
 * CreateWorldPoliceObject, which places and registers the chopper; the caller then fills or
 * resumes its record and loads the tier model. Creation is asynchronous, so objects are held by
 * handle and checked again after a wait. The queries for idle spots, approach slots and chases
 * work on the registered choppers.
 */
#include "operations/PoliceService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Phases.h"
#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "core/WorldTimer.h"
#include "core/records/CountryConfig.h"
#include "core/records/GameState.h"
#include "core/records/PoliceConfig.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/TutorialService.h"
#include "operations/Assassin.h"
#include "operations/AssassinService.h"
#include "operations/Police.h"
#include "operations/PolicePrefab.h"
#include "operations/SuspectService.h"
#include "presentation/AudioService.h"
#include "world/Country.h"
#include "world/CountryService.h"
#include "world/WorldConfig.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Choppers are held by handle, so a destroyed one reads as empty instead of dangling. The lookup
// flag is set once the holder has been found.
struct PoliceRegistry {
  std::vector<engine::Handle<Police>> polices;
  engine::Handle<engine::GameObject> holder;
  bool holderLookedUp = false;
};
engine::StaticState<PoliceRegistry> g_police;

void Prune() {
  std::erase_if(g_police->polices, [](const engine::Handle<Police>& h) { return !h; });
}

// Compares squared lengths, so the limit of 1e-10 means a distance of 0.00001. This absorbs tiny
// float differences between a stored position and the configured one.
bool SameSpot(const SerializableVector3& a, const glm::vec3& b) {
  const glm::vec3 d = a.ToVector3() - b;
  return glm::dot(d, d) <= 1e-10f;
}
}  // namespace

// Adding the same police twice has no effect. Dead handles are dropped first, so the list does not
// grow over a long game.
void PoliceService::Register(Police* police) {
  if (!police) return;
  Prune();
  for (auto& h : g_police->polices)
    if (h.get() == police) return;
  g_police->polices.emplace_back(police);
}

void PoliceService::Unregister(Police* police) {
  if (!police) return;
  std::erase_if(g_police->polices, [police](const engine::Handle<Police>& h) { return !h || h.get() == police; });
}

// Returns a fresh list of the living, so callers such as ResetPolice can destroy choppers while
// looping without disturbing the registry.
std::vector<Police*> PoliceService::GetPolices() {
  std::vector<Police*> live;
  live.reserve(g_police->polices.size());
  for (auto& h : g_police->polices)
    if (Police* p = h.get()) live.push_back(p);
  return live;
}

// The records are shared with the choppers, not copied, so a change to one is a change to the live
// police.
std::vector<std::shared_ptr<PoliceData>> PoliceService::GetPolicesData() {
  std::vector<std::shared_ptr<PoliceData>> records;
  for (Police* p : GetPolices())
    if (p->data) records.push_back(p->data);
  return records;
}

void PoliceService::ResetPolice() {
  for (Police* p : GetPolices()) engine::Scene::Destroy(p->gameObject());
}

engine::GameObject* PoliceService::PoliceHolder() {
  if (g_police->holder) return g_police->holder.get();
  // After one success the scene is not searched again, even if the holder is destroyed later. A
  // failed search is not remembered, so the next call tries again.
  if (g_police->holderLookedUp) return nullptr;
  engine::GameObject* found = engine::Scene::Find("Actors/Police");
  if (!found) {
    engine::Log::Error("Actors/Police not found in scene!");
    return nullptr;
  }
  g_police->holderLookedUp = true;
  g_police->holder = found;
  return found;
}

// The last entry whose year has been reached sets the cap, which relies on the table running in
// ascending years. With 3 from year 2 and 6 from year 5, year 4 gives 3 and year 6 gives 6. The
// first entry also covers the time before its own year, and an empty table gives 0.
int PoliceService::GetMaxPolices() {
  const int years = TimeService::GetYearsSinceStart();
  int cap = 0;
  bool first = true;
  for (const auto& [year, value] : PoliceConfig::MaxPolicesPerYear()) {
    if (first || year <= years) cap = value;
    first = false;
  }
  return cap;
}

int PoliceService::GetAvailablePoliceSlots() {
  // The count can exceed the cap, for example after loading a save, and then reads as no free
  // slots instead of a negative number.
  return std::max(0, GetMaxPolices() - static_cast<int>(GetPolices().size()));
}
bool PoliceService::IsMaxAmountPoliceOut() { return GetAvailablePoliceSlots() == 0; }

// The chance of a second chopper grows with military and economy level: levels 4 and 6 with a
// maximum of 10 give 10 / 20, or 50%.
int PoliceService::GetNumberOfPolices(Country* country) {
  if (!country || !country->data) return 1;
  const int a = WorldService::GetCombinedAggression(country->data.get());
  const float r = engine::Random::Value();
  const float chance = static_cast<float>(country->data->militaryLevel + country->data->economyLevel) /
                       static_cast<float>(2 * CountryConfig::MaxCountryLevel());
  // The upper bound is exclusive, as the indexing in GeneratePoliceName also needs. An aggression
  // below 5 therefore gives exactly 2, and a higher one gives 1 or 2.
  if (r <= chance) return engine::Random::Range(a < 5 ? 2 : 1, 3);
  return 1;
}

// The highest tier is tested first, so an unlocked third tier counts whether or not the second is.
int PoliceService::GetAvailableMaxTier() {
  if (PhaseService::IsUnlocked(Phases::POLICE_TIER_THREE)) return 3;
  if (PhaseService::IsUnlocked(Phases::POLICE_TIER_TWO)) return 2;
  return 1;
}

// The lower of two limits wins. Military levels up to 3 allow tier 1, levels 4 and 5 tier 2, and
// from 6 on tier 3; so a country at level 5 stays at tier 2 even when the phase allows 3.
int PoliceService::GetAvailableMaxTier(Country* country) {
  const int byPhase = GetAvailableMaxTier();
  if (!country || !country->data) return byPhase;
  const int military = country->data->militaryLevel;
  const int byMilitary = military < 4 ? 1 : (military <= 5 ? 2 : 3);
  return std::min(byPhase, byMilitary);
}

// A weighted draw in which richer and better armed countries lean to higher tiers. Tier 1 weighs
// 1, tier 2 weighs 2c + 1 and tier 3 weighs 4c + 1. Two levels of 10 give c = 1 and weights 1, 3
// and 5, so tier 3 comes up 5 times in 9; two levels of 1 give 1, 1.2 and 1.4. A missing country
// counts as level 1 in both.
int PoliceService::GetRandomTier(Country* country, int maxTier) {
  const int m = std::clamp(maxTier, 1, 3);
  double w2 = 0, w3 = 0;
  if (m >= 2) {
    const int eco = country && country->data ? std::clamp(country->data->economyLevel, 1, 10) : 1;
    const int mil = country && country->data ? std::clamp(country->data->militaryLevel, 1, 10) : 1;
    const double c = static_cast<double>(eco + mil) / 20.0;
    w2 = 2 * c + 1;
    w3 = maxTier == 2 ? 0 : 4 * c + 1;
  }
  // The draw covers the sum of the weights, and the tests below cut it into consecutive stretches,
  // one for each tier.
  const float r = engine::Random::Range(0.0f, static_cast<float>(1 + w2 + w3));
  if (r < 1) return 1;
  if (r < 1 + w2) return 2;
  return 3;
}

// The first match from the widest range down wins, so the order of the tests matters. A leader
// whose suspicion is one step below the reaction limit, or higher, sends out world saviors
// whatever the lower thresholds say. Without a world, aggression counts as 0.
PoliceBehaviours PoliceService::GetPoliceBehaviour(Country* country) {
  const int w = WorldService::GetWorld() ? WorldService::GetWorldAggression() : 0;
  if (w >= PoliceConfig::AggressionThresholdWorldSavior()) return PoliceBehaviours::WORLDSAVIOR;
  WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
  if (leader && SuspectService::GetSuspectLevel(leader) >= WorldLeaderConfig::SuspectReactLimit() - 1)
    return PoliceBehaviours::WORLDSAVIOR;
  if (w >= PoliceConfig::AggressionThresholdProtector()) return PoliceBehaviours::PROTECTOR;
  if (w >= PoliceConfig::AggressionThresholdGuardian()) return PoliceBehaviours::GUARDIAN;
  return PoliceBehaviours::BODYGUARD;
}

int PoliceService::GetBribePrice(Police* police) {
  if (!police || !police->data) return 1000;
  const Country* origin = police->GetMyCountry();
  const int e = origin && origin->data ? origin->data->economyLevel : 0;
  const int m = police->data->militaryLevel;
  const int t = police->data->tier;
  const int k = PoliceConfig::PriceBribeCountryPoliceModifier();
  // Economy, military and tier multiply each other. Economy 5 gives 4 * 0.25 + 0.5 = 1.5 and tier
  // 2 gives 1.5; with military level 4, a modifier of 1000 and a world multiplier of 1, the price
  // is 1.5 * 4000 * 1.5 = 9000.
  const float x = ((static_cast<float>(std::max(e - 1, 0)) * 0.25f + 0.5f) * static_cast<float>(m * k)) *
                  (static_cast<float>(t - 1) * 0.5f + 1.0f) * WorldService::GetWorldAggressionPriceMultiplier();
  // Past the integer range (infinite included) the whole part reads as the lowest integer,
  // so the price falls to its floor.
  if (!(x < 2147483648.0f)) return 1000;
  const int whole = static_cast<int>(x);
  // Integer division cuts the price down to full thousands, so 9750 becomes 9000, and the floor of
  // 1000 keeps a bribe from being free.
  return std::max(1000, whole / 1000 * 1000);
}

// First name and surname are drawn separately. Up to level 6 either has an even chance of coming
// from its "top" pool; above that both come from the ordinary pools. An empty pool gives an empty
// part.
std::string PoliceService::GeneratePoliceName(int level, const CountrySpecification*) {
  const auto& pools = PoliceConfig::worldPoliceNames();
  const float first = engine::Random::Value();
  const float second = engine::Random::Value();
  const auto pick = [](const std::vector<std::string>& pool) {
    return pool.empty() ? std::string() : pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  };
  const std::string firstName = pick(pools.at(level <= 6 && first >= 0.5f ? "topfirstnames" : "firstnames"));
  const std::string surname = pick(pools.at(second >= 0.5f && level <= 6 ? "topsurnames" : "surnames"));
  return firstName + " " + surname;
}

// Returns the first configured spot that no chopper has as its idle target and that has no country
// beneath it. The zero vector means that none was free.
glm::vec3 PoliceService::GetFreeSpot() {
  const auto polices = GetPolices();
  const std::uint32_t terrain = engine::Layers::GetMask({"NavMeshTerrain"});
  for (const glm::vec3& spot : WorldConfig::IdleSpots()) {
    bool occupied = false;
    for (Police* p : polices)
      if (p->data && SameSpot(p->data->idleTarget, spot)) {
        occupied = true;
        break;
      }
    if (occupied) continue;
    // Casts straight down from above the spot. A hit on a collider that belongs to a country rules
    // the spot out; a miss, or a hit on something else, leaves it free.
    const engine::Ray ray{spot + glm::vec3(0, IdleSpotRaycastHeight, 0), glm::vec3(0, -1, 0)};
    if (auto hit = engine::Physics::Raycast(ray, IdleSpotRaycastDistance, terrain))
      if (hit->collider && hit->collider->gameObject()->GetComponentInParent<Country>()) continue;
    return spot;
  }
  return glm::vec3(0.0f);
}

// Finds the lowest slot not taken by another chopper heading for the same country: with 0, 1 and 3
// in use it gives 2. The asking chopper is left out, so its own slot does not block it, and
// negative slots count as unassigned.
int PoliceService::GetAvailableHQApproachSlot(Police* currentPolice, const std::string& countryFormatName) {
  std::vector<int> used;
  for (Police* p : GetPolices())
    if (p != currentPolice && p->data && p->data->countryTargetName == countryFormatName && p->data->hqApproachSlot >= 0)
      used.push_back(p->data->hqApproachSlot);
  int n = 0;
  while (std::find(used.begin(), used.end(), n) != used.end()) ++n;
  return n;
}

// Compares target names alone, so another chopper counts whatever its state or slot.
bool PoliceService::IsOtherPoliceHeadingForHQ(Police* currentPolice, const std::string& countryFormatName) {
  if (!currentPolice || countryFormatName.empty()) return false;
  for (Police* p : GetPolices())
    if (p != currentPolice && p->data && p->data->countryTargetName == countryFormatName) return true;
  return false;
}

// Assassins that are already chased are passed over. Distance ignores height, which matters
// because the choppers fly above the map. On a tie the first one found stays, and null means there
// is nobody to chase.
engine::GameObject* PoliceService::GetClosestUnchasedAssassin(engine::GameObject* police) {
  if (!police) return nullptr;
  const glm::vec3 at = police->transform().position();
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Assassin* a : AssassinService::GetAssassins()) {
    if (a->isChased()) continue;
    const float d = DistanceService::CalculateDistance2D(at, a->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = a->gameObject();
    }
  }
  return best;
}

// Another chopper must be strictly nearer to make this false, so two at equal distance both count
// as closest. An unknown assassin gives false.
bool PoliceService::AmIClosest(engine::GameObject* police, const std::string& assassinName) {
  engine::GameObject* target = AssassinService::GetByFormatName(assassinName);
  if (!target || !police) return false;
  const glm::vec3 at = target->transform().position();
  const float d = DistanceService::CalculateDistance2D(police->transform().position(), at);
  for (Police* p : GetPolices())
    if (p->gameObject() != police && DistanceService::CalculateDistance2D(p->transform().position(), at) < d)
      return false;
  return true;
}

// Returns a placed and registered chopper, or null after cleaning up what it had made. The strings
// are taken by value because a coroutine's reference parameters could dangle once it is suspended.
engine::Task<engine::GameObject*> PoliceService::CreateWorldPoliceObject(std::string originName, std::string policeName,
                                                                        int order) {
  // The origin's leader is checked before anything is placed: a chopper without one would
  // hold a slot for good.
  WorldLeader* leader = WorldLeaderService::GetWorldLeader(originName);
  if (!leader) {
    engine::Log::Error("No police chopper from " + originName + ": the country has no leader on the map.");
    co_return nullptr;
  }
  // Held by handle because the holder may be destroyed during the wait below.
  engine::Handle<engine::GameObject> holder = PoliceHolder();
  if (!holder) co_return nullptr;
  PolicePrefab::EnsureRegistered();
  engine::Handle<engine::GameObject> object = co_await AssetService::LoadAtLeastOneObject(kTemplateKey, holder.get(), true);
  if (!object) co_return nullptr;
  Police* police = object->GetComponent<Police>();
  if (!police) {
    engine::Log::Error("The police template '" + std::string(kTemplateKey) + "' has no Police component.");
    engine::Scene::Destroy(object.get());
    co_return nullptr;
  }
  Register(police);
  // Looked up again since the earlier pointer may be stale after the wait. The chopper also needs
  // the leader's current position.
  leader = WorldLeaderService::GetWorldLeader(originName);
  if (!leader || !holder) {
    engine::Log::Error("No police chopper from " + originName + ": its leader left while it was made.");
    engine::Scene::Destroy(object.get());
    co_return nullptr;
  }
  const glm::vec3 p = leader->transform().position();
  object->SetName(originName + " - " + policeName);
  // Spreads a group over rows of three, 1.5 apart, so that the choppers don't start inside each
  // other. Order 4 gives 4 % 3 = 1 and 4 / 3 = 1, one step along x and one along z.
  object->transform().SetPosition({p.x + static_cast<float>(order % 3) * 1.5f, PoliceConfig::PoliceSpawnHeight(),
                                   p.z + static_cast<float>(order / 3) * 1.5f});
  SceneObjectService::SortChildrenAlphabetically(holder.get());
  co_return object.get();
}

// Creates a newly dispatched chopper. Null means that it could not be made or was destroyed during
// a wait.
engine::Task<engine::GameObject*> PoliceService::CreateWorldPolice(std::string originName, int militaryLevel, int tier,
                                                                  int maxSteps, int order,
                                                                  std::string targetCountryFormatName,
                                                                  PoliceBehaviours policeBehaviour) {
  auto spec = co_await CountryService::GetCountrySpecification(originName);
  const std::string name = GeneratePoliceName(militaryLevel, spec.get());
  engine::Handle<engine::GameObject> object = co_await CreateWorldPoliceObject(originName, name, order);
  if (!object) co_return nullptr;
  Police* police = object->GetComponent<Police>();
  // The record is filled before the tier model is requested, because that call takes no arguments
  // and has just the police's own state to work from.
  police->data->name = name;
  police->data->originName = originName;
  police->data->militaryLevel = militaryLevel;
  police->data->tier = tier;
  police->data->maxSteps = maxSteps;
  police->data->type = policeBehaviour;
  police->IgnoreCountry(originName);
  if (!targetCountryFormatName.empty()) police->SetCountryTarget(targetCountryFormatName);
  co_await police->CreateMyTierModelAndActivate();
  // The chopper may have been destroyed while its model loaded. Leaving here also keeps it out of
  // the dispatch statistic.
  if (!object) co_return nullptr;
  TutorialService::ShowFirstPoliceChopperTutorial();
  // The count already includes this chopper, which was registered when it was placed.
  if (static_cast<int>(GetPolices().size()) >= PoliceConfig::CountryPoliceMusicThreshold())
    AudioService::PlayTheme("music_chaos");
  PlayerLogService::AddOrModifyStat(StatNames::PoliceDispatched, 1);
  co_return object.get();
}

// Brings a loaded record back into the ranges the rest of the code expects, changing it in place
// and logging each repair. It must run before the chopper is built, since the tier picks the model
// template.
void PoliceService::RepairSavedRecord(PoliceData& data) {
  const std::string who = "Saved police chopper '" + data.name + "'";
  if (data.tier < 1 || data.tier > 3) {
    engine::Log::Warning(who + " had tier " + std::to_string(data.tier) + "; it flies as tier " +
                         std::to_string(std::clamp(data.tier, 1, 3)) + ".");
    // Moves to the nearest valid tier: 0 becomes 1 and 7 becomes 3.
    data.tier = std::clamp(data.tier, 1, 3);
  }
  // -1 is a valid value and means that no slot is assigned; GetAvailableHQApproachSlot ignores it
  // when it collects the used ones.
  if (data.hqApproachSlot < -1 || data.hqApproachSlot > 63) {
    engine::Log::Warning(who + " had approach slot " + std::to_string(data.hqApproachSlot) + "; it takes a new one.");
    data.hqApproachSlot = -1;
  }
  if (!engine::EnumIsValid(data.currentState)) {
    engine::Log::Warning(who + " had an unknown state; it starts over.");
    data.currentState = PoliceData::State::None;
  }
  if (!engine::EnumIsValid(data.type)) {
    engine::Log::Warning(who + " had an unknown behaviour; it guards its continent.");
    data.type = PoliceBehaviours::GUARDIAN;
  }
  if (data.maxSteps < 0) {
    engine::Log::Warning(who + " had a negative step budget; it has none left.");
    data.maxSteps = 0;
  }
}

// Rebuilds a saved chopper around its existing record. Unlike CreateWorldPolice it shows no
// tutorial, starts no music and adds nothing to the dispatch statistic, as loading a game is not a
// new dispatch.
engine::Task<engine::GameObject*> PoliceService::CreateWorldPoliceWithState(std::shared_ptr<PoliceData> data) {
  if (!data) co_return nullptr;
  engine::Handle<engine::GameObject> object = co_await CreateWorldPoliceObject(data->originName, data->name, 0);
  if (!object) co_return nullptr;
  Police* police = object->GetComponent<Police>();
  // Hands the saved record over before the model is made, so that the model is built for the saved
  // police.
  police->Resume(data);
  co_await police->CreateMyTierModelAndActivate();
  co_return object.get();
}

// Restores the choppers of a loaded game, skipping empty records and those without an origin. The
// state is taken by reference and must stay alive until the task is done.
engine::Task<void> PoliceService::ResumeWorldPolices(GameState& state) {
  std::vector<engine::Task<engine::GameObject*>> made;
  for (const auto& record : state.worldPoliceDataList) {
    if (!record || record->originName.empty()) continue;
    RepairSavedRecord(*record);
    made.push_back(CreateWorldPoliceWithState(record));
  }
  // Waits for each one, so the caller continues after every chopper has been restored or given up.
  for (auto& task : made) co_await task;
}

}  // namespace graft
