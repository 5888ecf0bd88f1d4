/*
 * Decides when a predefined leader may appear, picks one for a country and builds him.
 * TryCreateVIPLeader runs the chain: GetCandidateForCountry filters and draws a specification,
 * then CreateVIPWorldLeader loads the piece, fills a record and hands both to WorldLeaderService.
 * Names already used are kept in the world's data, so a definition is drawn at most once per
 * world. Since the work is spread over coroutines, the country is held by a handle and checked
 * again after a wait.
 */
#include "leaders/VIPWorldLeaderService.h"

#include <algorithm>

#include "core/DataManagerService.h"
#include "core/Phases.h"
#include "core/SceneUtilities.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderPrefab.h"
#include "leaders/WorldLeaderService.h"
#include "world/Country.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft {
namespace {

struct VipState {
  // When set, this list replaces the loaded definitions; null means the game's init data is used.
  std::shared_ptr<const std::vector<VIPWorldLeaderSpecification>> given;
};
engine::StaticState<VipState> g_vip;

// The definitions in load order; the pointer keeps them alive for the specs handed out.
engine::Task<std::shared_ptr<const std::vector<VIPWorldLeaderSpecification>>> Definitions() {
  if (g_vip->given) co_return g_vip->given;
  auto loaded = co_await DataManagerService::LoadGameInitDataAsync();
  if (!loaded) co_return nullptr;
  // The pointer shares ownership of the whole loaded data but points at the one list inside it, so
  // the data lives as long as any specification taken from it.
  co_return std::shared_ptr<const std::vector<VIPWorldLeaderSpecification>>(loaded,
                                                                            &loaded->vipWorldLeaderSpecifications);
}

// Null without a world or its data. Readers then see nothing as used, and marking does nothing.
std::vector<std::string>* UsedList() {
  World* world = WorldService::GetWorld();
  return world && world->data ? &world->data->usedVips : nullptr;
}

bool Accepts(const VIPWorldLeaderSpecification& spec, ContinentNames continent) {
  const auto& allowed = spec.preferredContinents;
  // An empty preference list means every continent is accepted.
  return allowed.empty() || std::find(allowed.begin(), allowed.end(), continent) != allowed.end();
}

}  // namespace

bool VIPWorldLeaderService::ShouldCreateVIPLeader(Country*) {
  // The corruption threshold matters only until the phase is unlocked; after that only the chance
  // below decides, even if corruption falls again.
  if (!PhaseService::IsUnlocked(Phases::VIP_LEADERS)) {
    if (WorldService::GetCorruptedCountriesPercent(false) < WorldLeaderConfig::VipLeadersUnlockedCorruption())
      return false;
    PhaseService::Unlock(Phases::VIP_LEADERS);
  }
  return engine::Random::Range(0, 100) < WorldLeaderConfig::VipLeaderChancePercent();
}

engine::Task<bool> VIPWorldLeaderService::TryCreateVIPLeader(Country* countryPtr) {
  // The country could be destroyed while this coroutine waits, and the handle makes that visible
  // where the raw pointer would dangle.
  engine::Handle<Country> country(countryPtr);
  if (!country) co_return false;
  // During a succession this is still the leaving leader: a VIP is never followed by a VIP.
  if (WorldLeader* current = country->GetMyWorldLeader(); current && current->data && current->data->vip)
    co_return false;
  SpecRef candidate = co_await GetCandidateForCountry(country.get());
  // Covers both outcomes of the wait: no candidate was left, or the country is gone.
  if (!candidate || !country) co_return false;
  engine::GameObject* made = co_await CreateVIPWorldLeader(country.get(), candidate, PoliticalState::CORRUPTED);
  co_return made != nullptr;
}

engine::Task<VIPWorldLeaderService::SpecRef> VIPWorldLeaderService::GetCandidateForCountry(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!country) co_return nullptr;
  auto definitions = co_await Definitions();
  if (!country || !country->data || !definitions) co_return nullptr;
  std::vector<SpecRef> candidates;
  for (const auto& spec : *definitions) {
    if (IsVIPUsed(&spec) || !Accepts(spec, country->data->continent)) continue;
    // The leader piece has models for female and male only.
    if (spec.gender == Gender::uni) {
      engine::Log::Warning("VIP leader '" + GetVIPKey(spec.firstname, spec.lastname) +
                           "' has no gender (uni) and is skipped: the piece has no model for it.");
      continue;
    }
    // Each candidate shares ownership of the definitions, so it stays valid after this coroutine
    // has ended.
    candidates.emplace_back(definitions, &spec);
  }
  if (candidates.empty()) co_return nullptr;
  // Higher ranks are drawn more often, in proportion to the rank; anything below 2 weighs 1, so no
  // candidate is shut out by a zero or negative weight.
  auto weight = [](const SpecRef& s) { return s->rank < 2 ? 1 : s->rank; };
  long long sum = 0;
  for (const auto& c : candidates) sum += weight(c);
  // The sum is kept in 64 bits and capped before the cast, so large ranks cannot overflow the
  // range.
  int r = engine::Random::Range(0, static_cast<int>(std::min<long long>(sum, 0x7fffffff)));
  for (const auto& c : candidates) {
    // Each weight takes its slice of the range. With ranks 1, 3 and 6 the sum is 10; a draw of 4
    // goes to 3, then 0, then -6, so the third candidate wins. A draw of 0 picks the first, and 1
    // to 3 the second.
    r -= weight(c);
    if (r < 0) co_return c;
  }
  // Reached only if the draw was not below the sum of the weights; the last candidate is then
  // taken.
  co_return candidates.back();
}

engine::Task<engine::GameObject*> VIPWorldLeaderService::CreateVIPWorldLeader(Country* countryPtr, SpecRef spec,
                                                                              PoliticalState state) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !spec) co_return nullptr;
  engine::GameObject* object =
      co_await AssetService::LoadAtLeastOneObject(std::string(WorldLeaderPrefab::kTemplateKey), nullptr, true);
  if (!object) co_return nullptr;
  auto* leader = object->GetComponent<WorldLeader>();
  if (!country || !country->data || !leader) {
    // The piece was already loaded, so it must be destroyed here or it would remain in the scene
    // without an owner.
    engine::Scene::Destroy(object);
    co_return nullptr;
  }
  // Kept inactive while the record is still being put together; the setup call at the end receives
  // the finished one.
  object->SetActive(false);
  // Links the piece to the country before the setup, replacing the former leader in that slot.
  country->SetMyWorldLeader(leader);
  auto record = std::make_shared<WorldLeaderData>();
  record->state = state;
  record->countryFormatName = country->data->formatName;
  record->firstname = spec->firstname;
  record->lastname = spec->lastname;
  record->gender = spec->gender;
  record->ethnicity = spec->ethnicity;
  record->rank = spec->rank;
  record->vip = true;
  // The optional must hold a value before the next line dereferences it.
  record->portraitData = PortraitData{};
  ApplyVIPPortraitData(spec.get(), *record->portraitData);
  // Marked once a leader object exists, so a failed template leaves the definition free.
  MarkVIPUsed(spec.get());
  co_return co_await WorldLeaderService::SetupWorldLeader(leader, std::move(record), country.get());
}

// The names are taken by value, because references could dangle while the coroutine waits for the
// definitions.
engine::Task<VIPWorldLeaderService::SpecRef> VIPWorldLeaderService::GetSpecification(std::string firstname,
                                                                                      std::string lastname) {
  if (firstname.empty() || lastname.empty()) co_return nullptr;
  auto definitions = co_await Definitions();
  if (!definitions) co_return nullptr;
  for (const auto& spec : *definitions)
    if (spec.firstname == firstname && spec.lastname == lastname) co_return SpecRef(definitions, &spec);
  co_return nullptr;
}

void VIPWorldLeaderService::ApplyVIPPortraitData(const VIPWorldLeaderSpecification* spec, PortraitData& target) {
  if (!spec) return;
  const PortraitData& from = spec->portraitData;
  // Pairs each source part with its target. Only parts the definition fills in are copied, so an
  // empty one leaves the target's value alone. A new portrait part must be added to this list to
  // be carried over.
  for (auto [source, field] : {std::pair{&from.bg, &target.bg}, std::pair{&from.frame, &target.frame},
                               std::pair{&from.silhouette, &target.silhouette}, std::pair{&from.hair, &target.hair},
                               std::pair{&from.facial, &target.facial}, std::pair{&from.brows, &target.brows},
                               std::pair{&from.nose, &target.nose}, std::pair{&from.mouth, &target.mouth},
                               std::pair{&from.eyes, &target.eyes}, std::pair{&from.eyes_closed, &target.eyes_closed}})
    if (!source->empty()) *field = *source;
  // Accessories are replaced as a whole list, not merged with those already there.
  if (!from.accessories.empty()) target.accessories = from.accessories;
}

void VIPWorldLeaderService::UseDefinitions(
    std::shared_ptr<const std::vector<VIPWorldLeaderSpecification>> definitions) {
  // Passing null returns to the loaded data on the next request.
  g_vip->given = std::move(definitions);
}

std::vector<std::string> VIPWorldLeaderService::UsedVIPKeys() {
  auto* used = UsedList();
  return used ? *used : std::vector<std::string>{};
}

// The separator keeps different splits of the same letters apart: "ab" and "c" give "ab|c", while
// "a" and "bc" give "a|bc". These keys are what the world's used list stores, so changing the
// format would stop stored entries from matching.
std::string VIPWorldLeaderService::GetVIPKey(const std::string& firstname, const std::string& lastname) {
  return firstname + "|" + lastname;
}

std::optional<std::string> VIPWorldLeaderService::GetVIPKey(const VIPWorldLeaderSpecification* spec) {
  if (!spec) return std::nullopt;
  return GetVIPKey(spec->firstname, spec->lastname);
}

bool VIPWorldLeaderService::IsVIPUsed(const VIPWorldLeaderSpecification* spec) {
  auto key = GetVIPKey(spec);
  auto* used = UsedList();
  return key && used && std::find(used->begin(), used->end(), *key) != used->end();
}

void VIPWorldLeaderService::MarkVIPUsed(const VIPWorldLeaderSpecification* spec) {
  auto key = GetVIPKey(spec);
  auto* used = UsedList();
  if (!key || key->empty() || !used) return;
  // Marking the same leader again adds no second entry.
  if (std::find(used->begin(), used->end(), *key) == used->end()) used->push_back(*key);
}

}  // namespace graft
