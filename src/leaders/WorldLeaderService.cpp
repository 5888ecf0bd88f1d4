/*
 * Keeps the list of living leader pieces and makes, places, names, colours and replaces them. A
 * new leader and a loaded one take the same path: the piece template is loaded, hidden and tied to
 * its country, then SetupWorldLeader attaches the record, fits the model, positions the piece and
 * shows it. Succession runs on top of that path: the successor's state is settled first, then the
 * new leader is brought in, and the state change is announced last. Many steps are coroutines
 * during which a country or piece can vanish, so they hold handles and test them again after a
 * wait. Lookups work on the shared registry, which Register and Unregister maintain.
 */
#include "leaders/WorldLeaderService.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/SceneUtilities.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "leaders/PortraitService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderPrefab.h"
#include "leaders/WorldLeaderStatuses.h"
#include "narration/BossBossService.h"
#include "operations/PlantLeaderService.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "world/CorruptionSmokeService.h"
#include "world/Country.h"
#include "world/CountryService.h"
#include "world/MapShapes.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Session state behind the lookups. Handles do not keep a piece alive: a destroyed leader reads as
// null and is skipped by GetAll until the next Register or Unregister drops the entry. The order
// is that of registration.
struct LeaderRegistry {
  std::vector<engine::Handle<WorldLeader>> worldLeaders;
  engine::Handle<engine::GameObject> holder;
};
engine::StaticState<LeaderRegistry> g_leaders;

// Two of the five entries are female, so a new leader is a woman in about 40 % of cases.
// CreateWorldLeader draws the index with a literal 5, which has to match the length of this table.
constexpr Gender kGenderTable[] = {Gender::male, Gender::female, Gender::female, Gender::male, Gender::male};

// The pool must not be empty, as there would be no valid index; GenerateLeaderName passes a
// one-word fallback list in that case.
const std::string& Pick(const std::vector<std::string>& pool) {
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

// The last descendant of that name in pre-order.
engine::GameObject* LastDescendant(engine::GameObject* root, std::string_view name) {
  // Starting at the children keeps a root of the same name from matching, and the walk goes on
  // after a match so that a later one can replace it.
  engine::GameObject* found = nullptr;
  for (auto* child : root->children())
    child->Walk([&](engine::GameObject* o) {
      if (o->name() == name) found = o;
      return true;
    });
  return found;
}

// Hands the newest part of the old leader's suspicion history to the successor. It takes the old
// record rather than the old leader, because in a succession the piece may be gone by now.
void TransferSuspicion(const WorldLeaderData& old, WorldLeader* successor) {
  if (!successor || !successor->data || old.suspectedCountriesHistory.empty()) return;
  const auto& history = old.suspectedCountriesHistory;
  const int n = static_cast<int>(history.size());
  // Half the history, rounded up, counted from the newest end: of 5 entries the last 3 pass on, of
  // 2 only the last, and a single entry passes whole. The configured maximum then caps the number.
  int k = (n + 1) / 2;
  if (n >= 2) k = std::min(k, n - 1);
  k = std::clamp(k, 1, WorldLeaderConfig::SuspectHistoryMaxLength());
  successor->data->suspectedCountriesHistory.assign(history.end() - k, history.end());
  // Suspicion is derived anew from the history just assigned, and the status row is refreshed
  // after that so it shows the result.
  SuspectService::RefreshWorldLeaderSuspicion(successor);
  if (auto* statuses = successor->Statuses()) statuses->Refresh();
}

// Registration has to precede the load, since the key resolves to a template only once registered.
// Repeated calls cost one flag test.
engine::Task<engine::GameObject*> LoadPieceTemplate() {
  WorldLeaderPrefab::EnsureRegistered();
  co_return co_await AssetService::LoadAtLeastOneObject(std::string(WorldLeaderPrefab::kTemplateKey), nullptr, true);
}
}  // namespace

// ---- registry -----------------------------------------------------------------------------

WorldLeader* WorldLeaderService::GetWorldLeader(const std::string& countryFormatName) {
  // A piece already marked for destruction is passed over, so during a succession the new leader
  // is found and not the outgoing one. Without a match the country's own link is the fallback, and
  // that can be null.
  for (WorldLeader* leader : GetAll())
    if (leader->data && leader->data->countryFormatName == countryFormatName &&
        !leader->gameObject()->IsDestroyRequested())
      return leader;
  engine::Log::Warning("Missing leader for " + countryFormatName);
  auto* country = WorldService::GetCountry(countryFormatName);
  return country ? country->GetMyWorldLeader() : nullptr;
}

// Unlike GetWorldLeader, this logs nothing on a miss and also counts a piece whose destruction has
// been requested.
bool WorldLeaderService::HasWorldLeader(const std::string& countryFormatName) {
  auto all = GetAll();
  return std::any_of(all.begin(), all.end(), [&](WorldLeader* l) {
    return l->data && l->data->countryFormatName == countryFormatName;
  });
}

WorldLeader* WorldLeaderService::GetAnyWorldLeader() {
  auto all = GetAll();
  return all.empty() ? nullptr : all.front();
}

int WorldLeaderService::GetWorldLeaderCount() { return static_cast<int>(GetAll().size()); }

// Builds a new vector on each call, so a caller may register or remove leaders while looping over
// it. The raw pointers are good only while the pieces live and should not be kept across a
// co_await.
std::vector<WorldLeader*> WorldLeaderService::GetAll() {
  std::vector<WorldLeader*> out;
  for (auto& handle : g_leaders->worldLeaders)
    if (auto* leader = handle.get()) out.push_back(leader);
  return out;
}

// Lowest rank first; among equals the one with the longest wait for promotion. With two leaders of
// rank 2, at 3 and 5 months to go, the second is returned. A full tie keeps the one registered
// earlier.
WorldLeader* WorldLeaderService::GetWeakestWorldLeader() {
  WorldLeader* weakest = nullptr;
  for (WorldLeader* leader : GetAll()) {
    if (!leader->data) continue;
    if (!weakest || leader->data->rank < weakest->data->rank ||
        (leader->data->rank == weakest->data->rank &&
         leader->data->monthsUntilPromotion > weakest->data->monthsUntilPromotion))
      weakest = leader;
  }
  return weakest;
}

// The scene is searched only when the cached handle is empty or its object is gone, so a newly
// loaded scene's holder is picked up by itself.
engine::GameObject* WorldLeaderService::WorldLeaderHolder() {
  if (auto* holder = g_leaders->holder.get()) return holder;
  auto* holder = engine::Scene::Find("Actors/WorldLeaders");
  if (!holder) {
    engine::Log::Error("Actors/WorldLeaders not found in scene!");
    return nullptr;
  }
  g_leaders->holder = holder;
  return holder;
}

// Dead entries are swept out first, and a leader already listed is not added twice, so repeated
// calls are harmless.
void WorldLeaderService::Register(WorldLeader* leader) {
  if (!leader) return;
  auto& list = g_leaders->worldLeaders;
  std::erase_if(list, [](const engine::Handle<WorldLeader>& h) { return !h; });
  if (std::find(list.begin(), list.end(), leader) == list.end()) list.emplace_back(leader);
}

void WorldLeaderService::Unregister(WorldLeader* leader) {
  std::erase_if(g_leaders->worldLeaders,
                [leader](const engine::Handle<WorldLeader>& h) { return !h || h.get() == leader; });
}

// ---- making leaders ---------------------------------------------------------------------

engine::Task<engine::GameObject*> WorldLeaderService::CreateWorldLeader(Country* countryPtr, PoliticalState state,
                                                                        bool randomMonthsInPower) {
  // The raw pointer is not to be trusted after a suspension; the handle turns null if the country
  // is destroyed meanwhile.
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data) {
    engine::Log::Warning("WorldLeaderService: no country record to make a leader for.");
    co_return nullptr;
  }
  auto spec = co_await CountryService::GetCountrySpecification(country->data->formatName);
  engine::GameObject* object = co_await LoadPieceTemplate();
  if (!object) co_return nullptr;
  // The country or its record may have gone during the two loads. The piece exists by now and has
  // no owner yet, so it is destroyed here instead of staying in the scene.
  if (!country || !country->data) {
    engine::Scene::Destroy(object);
    co_return nullptr;
  }
  // Hidden until SetupWorldLeader has scaled and placed it, so it is not seen at the template's
  // position.
  object->SetActive(false);
  auto* leader = object->GetComponent<WorldLeader>();
  country->SetMyWorldLeader(leader);
  auto record = std::make_shared<WorldLeaderData>();
  record->state = state;
  record->countryFormatName = country->data->formatName;
  record->portraitData = PortraitData{};
  record->gender = kGenderTable[engine::Random::Range(0, 5)];
  record->ethnicity = GenerateLeaderEthnicity(spec.get());
  // State and gender must already be in the record, because the choice of name lists depends on
  // both.
  GenerateLeaderName(spec.get(), *record);
  // The upper bound is exclusive: with 48 months between elections the leader starts with 0 to 23
  // months served.
  if (randomMonthsInPower) record->monthsInPower = engine::Random::Range(0, country->data->monthsBetweenElection / 2);
  record->rank = GetWorldLeaderStartLevel(country.get(), state);
  co_return co_await SetupWorldLeader(leader, std::move(record), country.get());
}

// Rebuilds a piece around an existing record, keeping its name, rank and gender. A missing country
// is tolerated: the piece is then set up without a link and PositionLeader leaves it where it is.
engine::Task<engine::GameObject*> WorldLeaderService::LoadWorldLeader(Country* countryPtr,
                                                                      std::shared_ptr<WorldLeaderData> worldLeaderData) {
  engine::Handle<Country> country(countryPtr);
  engine::GameObject* object = co_await LoadPieceTemplate();
  if (!object) co_return nullptr;
  object->SetActive(false);
  auto* leader = object->GetComponent<WorldLeader>();
  if (country) country->SetMyWorldLeader(leader);
  co_return co_await SetupWorldLeader(leader, std::move(worldLeaderData), country.get());
}

engine::Task<engine::GameObject*> WorldLeaderService::SetupWorldLeader(WorldLeader* worldLeader,
                                                                       std::shared_ptr<WorldLeaderData> data,
                                                                       Country* countryPtr) {
  engine::Handle<WorldLeader> leader(worldLeader);
  engine::Handle<Country> country(countryPtr);
  if (!leader || !data) co_return nullptr;
  leader->data = data;
  auto& statuses = data->statuses;
  // The status is made to follow the rank whatever the record said: above 7 it is added once, at 7
  // or below it is removed. A leader made here starts at rank 6 at most, so the first case
  // concerns records that come in with a higher rank.
  const bool superCorrupted =
      std::find(statuses.begin(), statuses.end(), LeaderStatuses::SUPER_CORRUPTED) != statuses.end();
  if (data->rank > 7 && !superCorrupted) statuses.push_back(LeaderStatuses::SUPER_CORRUPTED);
  if (data->rank <= 7) std::erase(statuses, LeaderStatuses::SUPER_CORRUPTED);

  engine::GameObject* object = leader->gameObject();
  if (auto* holder = WorldLeaderHolder()) {
    object->SetParent(holder, true);
    // The name is built from the record, so data must be assigned before this, and the sort needs
    // the name in place. As names begin with the country, the holder's children end up in country
    // order.
    object->SetName(GenerateWorldLeaderObjectName(country.get(), leader.get()));
    SceneObjectService::SortChildrenAlphabetically(holder);
  }
  leader->SetModelAfterGender();
  // Read before FigureOutMyScale, so that the base is the template's own size and not one already
  // adjusted for the country.
  leader->baseScale = object->transform().localScale();
  leader->FigureOutMyScale();
  co_await PositionLeader(object, country.get());
  if (!leader) co_return nullptr;
  if (auto* visual = leader->Visual())
    visual->transform().SetLocalEulerAngles(glm::vec3(0, engine::Random::Range(-35.0f, 35.0f), 0));
  object->SetActive(true);
  // Started without waiting for it, whereas the portrait load below is awaited. The caller
  // therefore gets the piece once the portraits are done, or null if the leader was destroyed in
  // the meantime.
  engine::Forget(leader->InitializeAfterLoad());
  co_await PortraitRenderService::PreloadLeaderPortraitTexturesAsync(leader.get(), false);
  co_return leader ? leader->gameObject() : nullptr;
}

engine::Task<void> WorldLeaderService::PositionLeader(engine::GameObject* leaderObject, Country* countryPtr) {
  engine::Handle<engine::GameObject> object(leaderObject);
  engine::Handle<Country> country(countryPtr);
  if (!object || !country) co_return;
  // The object's name stands in for the format name when the country has no record.
  const std::string formatName = country->data ? country->data->formatName : country->name();
  auto spec = co_await CountryService::GetCountrySpecification(formatName);
  if (!object || !country) co_return;
  const glm::vec2 point = spec ? spec->worldLeaderPosition : glm::vec2(0.0f);
  // A point at practically zero (length under 0.00001) counts as not set, and the piece then goes
  // to the middle of the country's shapes instead.
  if (spec && glm::dot(point, point) >= 1e-10f) {
    object->transform().SetPosition(CountryService::GetPositionIn(country.get(), point.x, point.y));
    co_return;
  }
  const auto pieces = country->GetMyCountryPieces();
  if (pieces.empty()) {
    engine::Log::Warning("No CountryPieces found for " + country->name());
    co_return;
  }
  std::vector<engine::GameObject*> shapes;
  for (auto* piece : pieces) {
    // One shape per piece, the first found, is enough for the bounds; pieces without a shape are
    // left out.
    auto below = MapShapes::ShapesBelow(piece, true);
    if (!below.empty()) shapes.push_back(below.front());
  }
  auto box = MapShapes::UnionBounds(shapes);
  if (!box) {
    engine::Log::Warning("No renderers found for " + country->name());
    co_return;
  }
  // The centre of the pieces, standing on their top.
  const glm::vec3 centre = box->center;
  object->transform().SetPosition({centre.x, box->max().y, centre.z});
}

// ---- names, ranks and colours ----------------------------------------------------------------

std::string WorldLeaderService::GenerateWorldLeaderObjectName(Country* country, WorldLeader* worldLeader) {
  const std::string countryName = country && country->data ? country->data->name : "";
  return countryName + " - " + (worldLeader ? worldLeader->GetFullName() : "");
}

int WorldLeaderService::GetWorldLeaderStartLevel(Country* country, PoliticalState state) {
  if (!country || !country->data) return 1;
  const auto& c = *country->data;
  // The mean of both levels as a share of the maximum, turned round for a corrupted leader, who
  // thus ranks high in a poor country. A share of 0.25 gives ceil(1.5) = 2 for a democrat and
  // ceil(4.5) = 5 for a corrupted one. The clamp lifts a share of 0 to rank 1.
  float v = static_cast<float>(c.developmentLevel + c.economyLevel) /
            static_cast<float>(2 * CountryConfig::MaxCountryLevel());
  if (state == PoliticalState::CORRUPTED) v = 1.0f - v;
  return std::clamp(static_cast<int>(std::ceil(6.0f * v)), 1, 6);
}

Ethnicities WorldLeaderService::GenerateLeaderEthnicity(const CountrySpecification* spec) {
  if (!spec || spec->ethnicities.empty()) return Ethnicities::Caucasian;
  return spec->ethnicities[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(spec->ethnicities.size())))];
}

void WorldLeaderService::GenerateLeaderName(const CountrySpecification* spec, WorldLeaderData& data) {
  // These are static and const because the references below bind to them or to the specification's
  // own lists, without copying either.
  static const std::vector<std::string> kNameless{"Nameless"}, kEntity{"Entity"}, kNone;
  const bool corrupted = data.state == PoliticalState::CORRUPTED;
  const bool male = data.gender == Gender::male;
  const auto& plain = spec ? (male ? spec->firstnameMale : spec->firstnameFemale) : kNone;
  const auto& evil = spec ? (male ? spec->firstnameMaleEvil : spec->firstnameFemaleEvil) : kNone;
  // First and last name fall back separately: a corrupted leader whose country has evil first
  // names but no evil last names gets one of each kind.
  const auto& first = corrupted && !evil.empty() ? evil : plain;
  const auto& lastPlain = spec ? spec->lastname : kNone;
  const auto& lastEvil = spec ? spec->lastnameEvil : kNone;
  const auto& last = corrupted && !lastEvil.empty() ? lastEvil : lastPlain;
  data.firstname = Pick(first.empty() ? kNameless : first);
  data.lastname = Pick(last.empty() ? kEntity : last);
}

void WorldLeaderService::UpdatePieceColor(WorldLeader* worldLeader, bool) {
  if (!worldLeader || !worldLeader->data) return;
  const PoliticalState state = worldLeader->data->state;
  glm::vec4 color;
  // The order decides: corrupted outranks alliance, and alliance outranks lost, so an allied
  // leader in a lost country shows the allied hue.
  if (state == PoliticalState::CORRUPTED) {
    color = ColorService::GetCorruptedHue(false);
  } else if (worldLeader->IsAlliance()) {
    color = ColorService::GetAlliedHue();
  } else if (state == PoliticalState::LOST) {
    color = ColorService::GetLostLeaderHue();
  } else {
    color = ColorService::GetDemocraticHue(false);
  }
  // These names must match the parts built in WorldLeaderPrefab.cpp; a part that is not found is
  // skipped without a message.
  for (const char* part : {"Body", "Hat"})
    if (auto* target = LastDescendant(worldLeader->gameObject(), part)) MapShapes::SetBaseColor(target, color);
}

// ---- succession --------------------------------------------------------------------------

engine::Task<void> WorldLeaderService::ReplaceWorldLeaderWithNew(WorldLeader* oldLeader, Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!oldLeader || !oldLeader->data) co_return;
  // What the succession needs of the old leader is taken now: the piece is gone at the end
  // of this frame, and the steps below may wait past it.
  const std::shared_ptr<WorldLeaderData> old = oldLeader->data;
  const PoliticalState oldState = old->state;
  const bool wasWanted = oldLeader->IsWanted();
  if (!country) {
    engine::Log::Warning("No country to succeed the leader of " + old->countryFormatName);
    co_return;
  }
  const PoliticalState successor = GetAllowedSuccessorState(oldLeader, country.get());
  // A planted leader who takes power makes the country corrupted, whatever the old
  // leader's successor state said: the event and the smoke tell the state he brought.
  PoliticalState announced = successor;
  if (successor == PoliticalState::CORRUPTED) {
    // A corrupted successor comes from BossBossService, and planted leaders are not consulted on
    // this branch.
    co_await BossBossService::CreateWorldLeaderReplacement(country.get());
  } else {
    const bool plantedTookPower = co_await PlantLeaderService::ProcessIfPlantedLeader(country.get(), false);
    if (plantedTookPower && country) announced = country->GetMyState();
    if (!plantedTookPower && country) {
      engine::GameObject* made = co_await CreateWorldLeader(country.get(), successor, false);
      auto* next = made ? made->GetComponent<WorldLeader>() : nullptr;
      // Suspicion and the wanted status carry over only from democrat to democrat; any other
      // change of state starts with a clean slate, as does a planted leader's takeover.
      if (next && successor == PoliticalState::DEMOCRATIC && oldState == PoliticalState::DEMOCRATIC) {
        TransferSuspicion(*old, next);
        if (wasWanted) StatusService::AddStatus(next, LeaderStatuses::WANTED);
      }
    }
  }
  // Compared with the announced state, so a planted leader's takeover also raises the smoke, while
  // one corrupted leader following another does not.
  const bool becameCorrupted = announced == PoliticalState::CORRUPTED && oldState != PoliticalState::CORRUPTED;
  if (becameCorrupted && country) CorruptionSmokeService::Play(country.get(), country->GetMyWorldLeader());
  // Sent last, so listeners that look up the country's leader meet the successor. It goes out even
  // if the country vanished during the waits, which is why the name comes from the old record.
  EventManager::TriggerEvent(GameEvents::StateChange, StateChangeEvent{old->countryFormatName, announced, oldState});
}

PoliticalState WorldLeaderService::GetAllowedSuccessorState(WorldLeader* oldLeader, Country* country) {
  if (!oldLeader || !oldLeader->data) return PoliticalState::DEMOCRATIC;
  const WorldLeaderData& old = *oldLeader->data;
  PoliticalState state = old.successorState;
  if (state == PoliticalState::NONE) {
    // Nobody chose a successor state before the exit; a country in no state would be
    // worse than a democracy.
    engine::Log::Warning("No successor state chosen for " + old.countryFormatName + "; the successor is democratic.");
    state = PoliticalState::DEMOCRATIC;
  }
  // A protected country cannot fall to LOST. It stays corrupted if it was, and otherwise becomes
  // democratic, so a LOST leader there is also followed by a democrat.
  if (state == PoliticalState::LOST && CountryService::IsProtectedFromLost(country)) {
    engine::Log::Warning("Blocked LOST successor for HQ country: " + old.countryFormatName);
    state = old.state == PoliticalState::CORRUPTED ? PoliticalState::CORRUPTED : PoliticalState::DEMOCRATIC;
  }
  return state;
}

// The same handover for a re-election, where the caller supplies both leaders. Neither state is
// checked here, and the wanted status is not passed on.
void WorldLeaderService::TransferSuspicionToReelectedLeader(WorldLeader* oldLeader, WorldLeader* successor) {
  if (!oldLeader || !oldLeader->data) return;
  TransferSuspicion(*oldLeader->data, successor);
}

}  // namespace graft
