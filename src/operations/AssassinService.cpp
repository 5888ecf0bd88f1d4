/*
 * Keeps the live assassins in one shared registry of handles and takes them from hire to hit. A
 * hire runs through HireAssassin, CreateAssassin and CreateAssassinObject, which load the
 * template, place it and fill in a new record; a loaded game goes through CreateAssassinWithState
 * and reuses the stored record. Look-ups by name or target read the records of registered
 * assassins, so an assassin counts only once it is registered and has its data. TryAssassinate
 * rolls against the chance worked out here and passes on to the success or the failure handler,
 * which change the leader, the world and the statistics.
 */
#include "operations/AssassinService.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/records/GameState.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "engine/async/Async.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "core/records/HQConfig.h"
#include "headquarters/HQService.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/BountyService.h"
#include "operations/Assassin.h"
#include "core/records/AssassinConfig.h"
#include "operations/AssassinPrefab.h"
#include "presentation/AudioService.h"
#include "presentation/NotificationService.h"
#include "presentation/VibrationService.h"
#include "world/Continent.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Shared by all the static methods below. The handles do not own the assassins: one whose object
// is gone reads as null and stays in the list until Prune or Unregister drops it, so readers have
// to test each handle.
struct AssassinRegistry {
  std::vector<engine::Handle<Assassin>> assassins;
  // Targets whose hire is between its check and its spawn: a second hire for one of them is
  // refused, so one target never has two assassins.
  std::set<std::string> hiring;
};
engine::StaticState<AssassinRegistry> g_assassins;

void Prune() {
  std::erase_if(g_assassins->assassins, [](const engine::Handle<Assassin>& h) { return !h; });
}

// Probes beside the HQ look for other pieces standing there: the land under the probe,
// the HQ and the new assassin itself do not count.
bool Occupied(const glm::vec3& at, float radius, const engine::GameObject* hq, const engine::GameObject* self) {
  // The terrain layer is masked out because the ground under a probe would make every spot look
  // taken. Trigger colliders are ignored as well.
  const std::uint32_t terrain = engine::Layers::GetMask({"NavMeshTerrain"});
  for (engine::Collider* c : engine::Physics::OverlapSphere(at, radius, engine::Layers::kAll & ~terrain,
                                                            engine::TriggerQuery::Ignore)) {
    const engine::GameObject* o = c->gameObject();
    // The new assassin's children are skipped along with it, since its own colliders may reach
    // into the probe. The HQ is matched by its own object only, so a collider on a child of the HQ
    // still counts as occupying the spot.
    if (o == hq || o == self || (self && o->IsChildOf(self))) continue;
    return true;
  }
  return false;
}

// Returns a reference, so the fallback has to be a static string: a local one would be gone when
// the caller reads it. Used for the news texts, which then show an empty name for a leader without
// a country.
const std::string& CountryName(WorldLeader* leader) {
  static const std::string none;
  const Country* country = leader ? leader->GetMyCountry() : nullptr;
  return country && country->data ? country->data->name : none;
}
}  // namespace

// May be called again for the same assassin: the loop finds it and the list stays as it is, so an
// assassin that is already in from its creation is not entered twice.
void AssassinService::Register(Assassin* assassin) {
  if (!assassin) return;
  Prune();
  for (auto& h : g_assassins->assassins)
    if (h.get() == assassin) return;
  g_assassins->assassins.emplace_back(assassin);
}

// Drops the dead handles in the same pass, so it also tidies up when the assassin itself is not in
// the list.
void AssassinService::Unregister(Assassin* assassin) {
  std::erase_if(g_assassins->assassins,
                [assassin](const engine::Handle<Assassin>& h) { return !h || h.get() == assassin; });
}

// The list itself, not a copy: it can hold null handles, and registering or unregistering while
// walking it invalidates the iterators. GetAssassins gives a copy without the nulls.
const std::vector<engine::Handle<Assassin>>& AssassinService::Assassins() { return g_assassins->assassins; }

// Builds a fresh vector of the assassins alive right now. Callers may destroy or unregister
// assassins while walking it, as ResetAssassins does; the raw pointers should not be kept across a
// co_await.
std::vector<Assassin*> AssassinService::GetAssassins() {
  std::vector<Assassin*> live;
  for (auto& h : g_assassins->assassins)
    if (Assassin* a = h.get()) live.push_back(a);
  return live;
}

// The records are shared with the assassins, not copied, so a change made through this list shows
// on the assassin too. An assassin without data is left out.
std::vector<std::shared_ptr<AssassinData>> AssassinService::GetAssassinDataList() {
  std::vector<std::shared_ptr<AssassinData>> records;
  for (Assassin* a : GetAssassins())
    if (a->data) records.push_back(a->data);
  return records;
}

bool AssassinService::IsAssassinTarget(const std::string& countryFormatName) {
  return GetByCountryTargetName(countryFormatName) != nullptr;
}

engine::GameObject* AssassinService::GetByFormatName(const std::string& assassinName) {
  if (assassinName.empty()) return nullptr;
  for (Assassin* a : GetAssassins())
    if (a->data && a->data->name == assassinName) return a->gameObject();
  return nullptr;
}

// Returns the first match; HireAssassin refuses a target found here, which is why one result is
// enough. An empty name matches nothing, otherwise it would find assassins that have no target
// yet.
Assassin* AssassinService::GetByCountryTargetName(const std::string& countryFormatName) {
  if (countryFormatName.empty()) return nullptr;
  for (Assassin* a : GetAssassins())
    if (a->data && a->data->countryTargetName == countryFormatName) return a;
  return nullptr;
}

void AssassinService::CancelAssassination(const std::string& countryFormatName) {
  if (Assassin* a = GetByCountryTargetName(countryFormatName)) a->AbortMission();
}

std::pair<int, int> AssassinService::GetAssassinPriceRange(const CountryData* countryData) {
  if (!countryData) return {0, 0};
  // The three levels multiply, so a zero in one of them makes both prices 0. With levels 2, 3 and
  // 4, an aggression multiplier of 1.5 and a modifier of 10, the price is 24 * 10 * 1.5 = 360.
  const float p =
      static_cast<float>(countryData->developmentLevel * countryData->economyLevel * countryData->militaryLevel);
  const float a = WorldService::GetCombinedAggressionPriceMultiplier(countryData);
  // Rounds up, then guards the cast: 2147483520 is the largest float below 2^31, and converting a
  // float beyond the int range is undefined. From that value on the price is INT_MAX.
  const auto price = [](float v) {
    const float up = std::ceil(v);
    return up >= 2147483520.0f ? INT_MAX : static_cast<int>(up);
  };
  return {price(a * (p * static_cast<float>(AssassinConfig::PriceModifierMin()))),
          price(a * (p * static_cast<float>(AssassinConfig::PriceModifierMax())))};
}

// The bands are 66 and up, 44 to 65, 15 to 43, and below 15, the last return taking what the tests
// leave over. They differ from the bands of GetAssassinNamePool: 70 gives "Professional" here but
// a name from the skilled pool, not the elite one.
std::string AssassinService::GetAssassinTitle(int percent) {
  if (percent > 65) return "Professional";
  if (percent > 43) return "Used Murderer";
  if (percent < 15) return "Village idiot";
  return "Amateur";
}

// The bonuses add up, so owning all three upgrades gives their sum. This serves the chance for a
// tier that has no assassin yet; a spawned assassin brings its own baseKillingModifier.
float AssassinService::GetPurchasedAimUpgradeBonus() {
  float bonus = 0;
  if (HQUpgradesService::HasUpgrade(UpgradeNames::ASSASSINS_AIM_MK1)) bonus += AssassinConfig::AimMk1ChanceBonus();
  if (HQUpgradesService::HasUpgrade(UpgradeNames::ASSASSINS_AIM_MK2)) bonus += AssassinConfig::AimMk2ChanceBonus();
  if (HQUpgradesService::HasUpgrade(UpgradeNames::ASSASSINS_AIM_MK3)) bonus += AssassinConfig::AimMk3ChanceBonus();
  return bonus;
}

// Subtracted from the chance as a fraction: an alliance costs 0.1 and a democracy at full
// discipline another 0.1, so a country with both takes 0.2 off. Without a country or its data
// there is no penalty.
float AssassinService::GetAssassinationDefensePenalty(WorldLeader* leader) {
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  if (!country || !country->data) return 0;
  float penalty = 0;
  if (country->IsAlliance()) penalty += 0.1f;
  if (country->GetMyState() == PoliticalState::DEMOCRATIC && country->data->discipline >= CountryConfig::MaxDiscipline())
    penalty += 0.1f;
  return std::min(penalty, 0.3f);
}

float AssassinService::GetAssassinationChance(WorldLeader* leader, int tierPercent) {
  return GetAssassinationChance(leader, tierPercent, GetPurchasedAimUpgradeBonus());
}

// The tier scales MaxChance, so tier 100 alone does not mean a sure hit. With a MaxChance of 0.9,
// tier 60 gives 0.54; an aim bonus of 0.1 and a penalty of 0.2 bring it to 0.44. The result never
// falls below MinChance, however large the penalty.
float AssassinService::GetAssassinationChance(WorldLeader* leader, int tierPercent, float aimModifier) {
  const float tier = static_cast<float>(std::clamp(tierPercent, 0, 100)) / 100.0f;
  return std::clamp(tier * AssassinConfig::MaxChance() + aimModifier - GetAssassinationDefensePenalty(leader),
                    AssassinConfig::MinChance(), 1.0f);
}

// Takes the aim modifier stored on the assassin instead of reading the purchased upgrades again.
// An assassin without data has chance 0, below even MinChance, because the clamp is not reached.
float AssassinService::GetAssassinationChance(WorldLeader* leader, Assassin* assassin) {
  if (!assassin || !assassin->data) return 0;
  return GetAssassinationChance(leader, assassin->data->tier, assassin->baseKillingModifier);
}

// The pools are split at 80 and up, 55 to 79, 25 to 54, and 24 or less.
const std::vector<std::string>& AssassinService::GetAssassinNamePool(int percent) {
  if (percent >= 80) return AssassinConfig::eliteAssassinNames();
  if (percent > 54) return AssassinConfig::skilledAssassinNames();
  if (percent > 24) return AssassinConfig::lowTierAssassinNames();
  return AssassinConfig::disasterAssassinNames();
}

// Picks a name that no live assassin bears, since GetByFormatName finds assassins by name and
// stops at the first match.
std::string AssassinService::GenerateAssassinName(int percent) {
  std::set<std::string> used;
  for (const auto& record : GetAssassinDataList())
    if (!record->name.empty()) used.insert(record->name);
  const auto& pool = GetAssassinNamePool(percent);
  std::vector<std::pair<float, std::string>> keyed;
  // Each name gets a random key and sorting by key shuffles the pool; the first name not in use
  // wins.
  for (const auto& name : pool) keyed.emplace_back(engine::Random::Value(), name);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, name] : keyed)
    if (!used.count(name)) return name;
  // Reached when the pool is empty or all its names are taken. The first shuffled name is then
  // numbered from 2 upwards: if "X" and "X 2" are in use, the result is "X 3". The loop ends
  // because the set of used names is finite.
  const std::string base = keyed.empty() ? "Mysterious Stranger" : keyed.front().second;
  if (!used.count(base)) return base;
  for (int n = 2;; ++n)
    if (std::string numbered = engine::Format("{0} {1}", base, n); !used.count(numbered)) return numbered;
}

// Sets the title only; CreateAssassin fills in name, origin, price, tier and positions.
std::shared_ptr<AssassinData> AssassinService::CreateAssassinProfile(int percent) {
  auto record = std::make_shared<AssassinData>();
  record->title = GetAssassinTitle(percent);
  return record;
}

// Runs the aim and speed upgrades on this one assassin, in the order listed. Both ways of creating
// an assassin call it once per spawn.
Assassin* AssassinService::ApplyUpgrades(Assassin* assassin) {
  if (!assassin) return assassin;
  for (UpgradeNames upgrade : {UpgradeNames::ASSASSINS_AIM_MK1, UpgradeNames::ASSASSINS_SPEED_MK1,
                               UpgradeNames::ASSASSINS_AIM_MK2, UpgradeNames::ASSASSINS_SPEED_MK2,
                               UpgradeNames::ASSASSINS_AIM_MK3})
    HQUpgradesService::RunUpgradeIfExisting(upgrade, assassin);
  return assassin;
}

engine::Task<engine::GameObject*> AssassinService::CreateAssassinObject() {
  engine::GameObject* hqObject = engine::Scene::FindByName("HQ");
  HQ* hq = hqObject ? hqObject->GetComponent<HQ>() : nullptr;
  // The load below can take several frames and the HQ may be destroyed meanwhile, so it is held by
  // a handle and asked for again afterwards. Without an HQ the assassin stays where the template
  // put it.
  engine::Handle<HQ> hqHandle(hq);
  AssassinPrefab::EnsureRegistered();
  engine::GameObject* object =
      co_await AssetService::LoadAtLeastOneObject(kTemplateKey, engine::Scene::Find("Actors/Assassins"), true);
  if (!object) co_return nullptr;
  glm::vec3 spot = object->transform().position();
  if (HQ* h = hqHandle.get()) {
    const glm::vec3 p = h->transform().position();
    const auto* collider = h->gameObject()->GetComponent<engine::Collider>();
    float r = 0;
    if (collider) {
      const engine::Aabb b = collider->bounds();
      // Half the collider's width plus a tenth, so the spot lies just outside the HQ: bounds 10
      // wide give r = 5.5 and, below, probes of radius 2.75. Only the width along x is measured,
      // and it is used for the z side too. Without a collider r stays 0 and all four candidates
      // fall on the HQ's own position.
      r = 1.1f * (b.max.x - b.min.x) * 0.5f;
    }
    const glm::vec3 candidates[] = {{p.x + r, p.y, p.z}, {p.x - r, p.y, p.z}, {p.x, p.y, p.z + r}, {p.x, p.y, p.z - r}};
    // The fallback when every side is occupied; otherwise the first free candidate wins, in the
    // order +x, -x, +z, -z.
    spot = candidates[3];
    for (const glm::vec3& c : candidates)
      if (!Occupied(c, r * 0.5f, h->gameObject(), object)) {
        spot = c;
        break;
      }
  }
  // The object has to be in its final place before it is returned, because CreateAssassin copies
  // its position into the record as the start position.
  if (auto* agent = object->GetComponent<engine::NavMeshAgent>()) {
    agent->Warp(spot);
  } else {
    object->transform().SetPosition(spot);
  }
  co_return object;
}

engine::Task<engine::GameObject*> AssassinService::CreateAssassin(int price, int percent) {
  engine::Handle<engine::GameObject> object(co_await CreateAssassinObject());
  if (!object) co_return nullptr;
  // The name goes on the object first and is then copied into the record, so the two agree and
  // GetByFormatName finds this object by the record's name.
  object->SetName(GenerateAssassinName(percent));
  auto record = CreateAssassinProfile(percent);
  record->name = object->name();
  engine::GameObject* hq = engine::Scene::FindByName("HQ");
  HQ* hqComponent = hq ? hq->GetComponent<HQ>() : nullptr;
  record->originName = hqComponent ? hqComponent->GetHomelandFormatName() : std::string();
  record->price = price;
  record->tier = percent;
  record->startPosition = SerializableVector3(object->transform().position());
  record->currentPosition = record->startPosition;
  if (auto* assassin = object->GetComponent<Assassin>()) {
    // The record is attached before the upgrades run, so they find an assassin that has its data,
    // and init is set only after both.
    assassin->data = record;
    ApplyUpgrades(assassin);
    assassin->init = true;
    Register(assassin);  // at once, not at its first frame: a save made before then keeps it
  }
  co_return object.get();
}

// For a saved assassin: the given record goes to Resume, and no new name, price or tier is made
// here. The upgrades are applied before Resume, so Resume works on an upgraded assassin.
engine::Task<engine::GameObject*> AssassinService::CreateAssassinWithState(std::shared_ptr<AssassinData> record) {
  engine::Handle<engine::GameObject> object(co_await CreateAssassinObject());
  if (!object) co_return nullptr;
  if (auto* assassin = object->GetComponent<Assassin>()) {
    ApplyUpgrades(assassin);
    assassin->Resume(record);
    Register(assassin);
  }
  co_return object.get();
}

// The target name is taken by value because the coroutine uses it after its wait, when a caller's
// string could be gone. An empty name hires an assassin without a target and skips the check for a
// second one.
engine::Task<engine::GameObject*> AssassinService::HireAssassin(int price, int percent, std::string targetFormatName) {
  if (!targetFormatName.empty() &&
      (IsAssassinTarget(targetFormatName) || g_assassins->hiring.count(targetFormatName))) {
    engine::Log::Warning("An assassin is already after " + targetFormatName + "; no second one is hired.");
    co_return nullptr;
  }
  if (!targetFormatName.empty()) g_assassins->hiring.insert(targetFormatName);
  engine::Handle<engine::GameObject> object;
  try {
    object = co_await CreateAssassin(price, percent);
  } catch (...) {
    // The target has to be released on an exception too, or it would count as being hired and
    // refuse every later hire until ResetAssassins.
    g_assassins->hiring.erase(targetFormatName);
    throw;
  }
  // From here to SetTarget there is no co_await, so no other coroutine of this thread can slip in
  // a second hire while the target is in neither list. Keep it that way when adding steps.
  g_assassins->hiring.erase(targetFormatName);
  if (!object) {
    engine::Log::Error("No assassin could be hired: the template '" + std::string(kTemplateKey) +
                       "' did not load. Nothing was paid.");
    co_return nullptr;
  }
  if (!EconomyService::Pay(price, CostCategories::MURDERER)) {
    engine::Log::Warning("The assassin's price could not be paid; the hire is off.");
    engine::Scene::Destroy(object.get());
    co_return nullptr;
  }
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  Assassin* assassin = object->GetComponent<Assassin>();
  if (assassin && !targetFormatName.empty()) assassin->SetTarget(targetFormatName);
  if (Country* country = WorldService::GetCountry(targetFormatName))
    StatusService::AddStatus(country->GetMyWorldLeader(), LeaderStatuses::ASSASSINATING);
  // Sent last, when price, target and leader status are settled, so listeners see a finished hire.
  // The result is read from the handle afterwards and is null if a listener destroyed the
  // assassin.
  EventManager::TriggerEvent(GameEvents::AssassinHired,
                             AssassinHiredEvent{object->name(), targetFormatName, price, percent});
  co_return object.get();
}

engine::Task<bool> AssassinService::HireAssassinAutomatic(WorldLeader* leader) {
  CountryData* country = leader ? leader->GetMyCountryData() : nullptr;
  if (!country) co_return false;
  const auto [low, high] = GetAssassinPriceRange(country);
  (void)low;
  // Spares the spawn when the top price is out of reach. HireAssassin still makes the payment
  // itself, so a refusal there also ends in false.
  if (!EconomyService::CanAfford(high)) co_return false;
  engine::GameObject* hired = co_await HireAssassin(high, 100, country->formatName);
  co_return hired != nullptr;
}

engine::Task<void> AssassinService::ResumeAssassins(GameState& state) {
  // The tasks are gathered first and awaited together, so the saved assassins need not load one
  // after the other. Each task holds its record by shared pointer; null records are skipped.
  std::vector<engine::Task<engine::GameObject*>> created;
  for (const auto& record : state.assassinDataList)
    if (record) created.push_back(CreateAssassinWithState(record));
  co_await engine::WhenAll(std::move(created));
}

// Clearing the marks frees the targets of hires still under way. Such a hire later erases a mark
// that is no longer there, which does nothing.
void AssassinService::ResetAssassins() {
  for (Assassin* a : GetAssassins()) engine::Scene::Destroy(a->gameObject());
  g_assassins->hiring.clear();
}

bool AssassinService::HelpingHand(WorldLeader* leader) {
  if (!leader) return false;
  if (HQConfig::GameMode() == GameMode::NGPlus) return false;
  // HandleAssassinationSuccess raises this count, so the help ends with the first success; failed
  // attempts do not use it up.
  if (PlayerLogService::GetStat(StatNames::AssassinateSuccesFul) > 0) return false;
  Country* country = leader->GetMyCountry();
  Continent* continent = country ? country->GetMyContinent() : nullptr;
  return continent && continent->difficulty == ContinentDifficulties::EASY;
}

bool AssassinService::TryAssassinate(WorldLeader* leader, Assassin* assassin) {
  // The random roll comes first and the helping hand only turns a miss into a hit. A missing
  // assassin has chance 0 and so depends on the helping hand alone.
  const bool hit = engine::Random::Value() < GetAssassinationChance(leader, assassin) || HelpingHand(leader);
  if (hit) {
    HandleAssassinationSuccess(leader, assassin);
  } else {
    HandleAssassinationFailed(leader, assassin);
  }
  return hit;
}

// A kill by an assassin of tier 80 or more spreads suspicion one step. Any other outcome, a
// failure by that same assassin included, gives one step with a chance of a quarter and otherwise
// two.
int AssassinService::GetSuspicionSpreadSteps(Assassin* assassin, bool succeeded) {
  if (assassin && assassin->data && succeeded && assassin->data->tier >= 80) return 1;
  return engine::Random::Value() < 0.25f ? 1 : 2;
}

void AssassinService::HandleAssassinationSuccess(WorldLeader* leader, Assassin* assassin) {
  if (!leader || !leader->data) return;
  Country* country = leader->GetMyCountry();
  // Names are copied up front because they are needed after the leader's exit has begun.
  const std::string formatName = leader->data->countryFormatName;
  const std::string fullName = leader->GetFullName();
  AudioService::PlaySuccess();
  PlayerLogService::LogEvent(std::make_shared<AssassinationLogEntry>(formatName, fullName, true));
  PlayerLogService::AddOrModifyStat(StatNames::AssassinateSuccesFul, 1);
  WorldService::IncreaseWorldAggression(country, AssassinConfig::AggressionIncreaseSuccessfulAssassinate());
  NotificationService::News(fullName + " has been assassinated!",
                            "The democratic leader of <b>" + CountryName(leader) +
                                "</b> has been killed, putting the state in shock and confusion. Whatever will happen "
                                "next nobody knows.",
                            "AssassinationSuccess", "", 1.0f, leader->transform().position(), false, 1, false);
  // Written before the exit starts, so that whatever the exit sets off already finds the state
  // LOST. The news above is sent earlier because it reads the leader's country and position;
  // below, only the copies and the assassin's record are used.
  leader->data->successorState = PoliticalState::LOST;
  leader->ExitAnimate(true);
  const std::string origin = assassin && assassin->data ? assassin->data->originName : std::string();
  NeighbourService::SpreadSuspicionToNeighbours(formatName, origin, GetSuspicionSpreadSteps(assassin, true), 1, false);
  // The bounty is looked up by the target in the assassin's record; the leader's country stands in
  // when there is no record.
  const std::string target = assassin && assassin->data ? assassin->data->countryTargetName : formatName;
  if (BountyService::HasBounty(target)) BountyService::ClaimBounty(target);
}

void AssassinService::HandleAssassinationFailed(WorldLeader* leader, Assassin* assassin) {
  if (!leader || !leader->data) return;
  Country* country = leader->GetMyCountry();
  const std::string formatName = leader->data->countryFormatName;
  const std::string fullName = leader->GetFullName();
  AudioService::PlayFail();
  VibrationService::Fail();
  PlayerLogService::LogEvent(std::make_shared<AssassinationLogEntry>(formatName, fullName, false));
  PlayerLogService::AddOrModifyStat(StatNames::AssassinateFailed, 1);
  const int rise = AssassinConfig::AggressionIncreaseFailedAssassinate();
  // Aggression is a 0..100 value; the failed murder keeps it there.
  if (country && country->data) country->data->aggression = std::min(100, country->data->aggression + rise);
  WorldService::IncreaseWorldAggression(country, rise);
  leader->ChangeMood(AssassinConfig::MoodChangeFailedAssassinate());
  const std::string origin = assassin && assassin->data ? assassin->data->originName : std::string();
  NeighbourService::SpreadSuspicionToNeighbours(formatName, origin, GetSuspicionSpreadSteps(assassin, false), 1, false);
  // Once the police are unlocked, an investigation takes the place of the news item below. Forget
  // starts it without waiting, as this method is no coroutine, and the return keeps the player
  // from getting both.
  if (PhaseService::IsUnlocked(Phases::POLICE)) {
    engine::Forget(leader->StartInvestigation());
    return;
  }
  NotificationService::NewsWithPortrait(
      "World leader survived murder!",
      "<b>" + fullName + "</b> of <b>" + CountryName(leader) +
          "</b> managed to escape death, alert levels has increased. " + fullName +
          " has grown paranoid and sceptical towards the global world.",
      formatName, "failedAssassinateWithoutWorldPolice", "", 1.0f, leader->transform().position(), false, 1, false);
}

}  // namespace graft
