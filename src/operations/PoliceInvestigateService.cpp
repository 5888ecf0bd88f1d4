/*
 * Picks the country a chopper visits next and runs the search there as a coroutine, with one
 * InvestigationRuntime per chopper in a shared map. FindNextTarget collects the reachable
 * countries and passes them to a chain of pickers, which skip countries that are ignored or
 * already targeted. StartInvestigation needs countryTargetName filled in beforehand; it registers
 * the runtime, sets the Searching state and launches ExecuteInvestigationAsync. That coroutine
 * waits, settles a homeland search, applies the outcome and closes the runtime. It checks
 * CanContinue after its waits, so a state change made elsewhere stops it even when
 * CancelInvestigation was not called.
 */
#include "operations/PoliceInvestigateService.h"

#include <algorithm>
#include <set>

#include "core/GameEngine.h"
#include "core/WorldTimer.h"
#include "core/records/PoliceConfig.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/async/Async.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/WorldLeader.h"
#include "operations/Police.h"
#include "operations/PoliceInvestigationLink.h"
#include "operations/PoliceService.h"
#include "operations/PrisonerService.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "presentation/VibrationService.h"
#include "world/Continent.h"
#include "world/ContinentService.h"
#include "world/Country.h"
#include "world/CountryService.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using State = PoliceData::State;

// Searches in progress, keyed by chopper. The pointer serves as an identity here and is not
// dereferenced through the map. The runtime is shared because the coroutine holds it too and may
// outlive the entry, which CancelInvestigation removes before the coroutine has unwound.
struct Investigations {
  std::map<Police*, std::shared_ptr<InvestigationRuntime>> running;
};
engine::StaticState<Investigations> g_investigations;

// Appends unless the pointer is null or already present, so overlapping neighbour lists yield no
// duplicates and the order of first discovery is kept. FindNextTarget compares the size of such a
// list with the ignore list, so duplicates would distort that test.
void AddOnce(std::vector<Country*>& list, Country* c) {
  if (c && std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

std::vector<Country*> ContinentCountries(Continent* continent) {
  std::vector<Country*> out;
  if (!continent) return out;
  for (auto& h : continent->Countries)
    if (Country* c = h.get()) out.push_back(c);
  return out;
}

Continent* ContinentOf(const Country* c) {
  return c && c->data ? ContinentService::GetContinent(c->data->continent) : nullptr;
}

// Missing data counts as not free. A country is also refused when this chopper ignores it or when
// a chopper has it as its target, which keeps two of them from picking the same place.
bool IsFree(Police* police, const Country* c) {
  if (!c || !c->data || !police || !police->data) return false;
  const auto& ignore = police->data->ignoreCountries;
  if (std::find(ignore.begin(), ignore.end(), c->data->formatName) != ignore.end()) return false;
  return !PoliceInvestigateService::IsUnderInvestigation(c->data->formatName);
}

// By wealth, highest first, then by display name.
void SortByWealthThenName(std::vector<Country*>& list) {
  // Entries need valid data: equal wealth falls through to comparing data->name, which has no null
  // check.
  std::stable_sort(list.begin(), list.end(), [](const Country* a, const Country* b) {
    const int wa = PoliceInvestigateService::GetCountryWealth(a), wb = PoliceInvestigateService::GetCountryWealth(b);
    if (wa != wb) return wa > wb;
    return a->data->name < b->data->name;
  });
}

// Takes the list by value so that sorting leaves the caller's order alone. The richest free
// country wins, and an empty string tells the picker to let the next step of the cascade try.
std::string FirstFree(Police* police, std::vector<Country*> list) {
  SortByWealthThenName(list);
  for (Country* c : list)
    if (IsFree(police, c)) return c->data->formatName;
  return "";
}

std::string NameOr(const Country* c, const char* fallback) { return c && c->data ? c->data->name : fallback; }

std::string StateColoredName(const Country* c, bool bold, const char* fallback) {
  if (!c || !c->data) return fallback;
  return ColorService::StateColoredText(c->data->name, c->GetMyState(), bold);
}

std::string OriginLeaderName(Police* police) {
  WorldLeader* leader = police ? police->GetMyWorldLeader() : nullptr;
  return leader && leader->data ? leader->GetFullName() : "Unknown Leader";
}

std::string PoliceName(Police* police) {
  return police && police->data && !police->data->name.empty() ? police->data->name : "Incognito";
}

// Can be called repeatedly: CancelInvestigation and CloseRuntime both reach it for a cancelled
// search, and the flag turns the second call into a no-op.
void StopSearchFeedback(InvestigationRuntime& runtime) {
  if (!runtime.searchFeedbackActive) return;
  // Clearing the flag also signals a StartSearchFeedbackAsync that is still waiting for its audio
  // source, which then discards the sound instead of attaching it.
  runtime.searchFeedbackActive = false;
  if (auto* source = runtime.searchAudioSource.get()) AudioService::StopAndDestroy(source);
  runtime.searchAudioSource.Reset();
  VibrationService::Stop();
}

// Starts the sound and vibration for a homeland search. The flag is raised before the wait, so a
// stop that arrives while the sound is being created is noticed afterwards.
engine::Task<void> StartSearchFeedbackAsync(engine::Handle<Police> police, std::shared_ptr<InvestigationRuntime> runtime) {
  if (runtime->searchFeedbackActive || !police) co_return;
  runtime->searchFeedbackActive = true;
  engine::Handle<engine::AudioSource> source =
      co_await AudioService::PlayWorldPoliceSearchingLoop(police->transform().position());
  // The search may have ended or the chopper vanished during the wait. In that case no runtime
  // will own the new source, so it is destroyed here; otherwise the loop would go on with nothing
  // left to stop it.
  if (runtime->searchFeedbackActive && police) {
    runtime->searchAudioSource = source;
    VibrationService::WorldPoliceSearching();
  } else if (auto* s = source.get()) {
    AudioService::StopAndDestroy(s);
  }
}

// Common ending for a search, whether it finished, was cancelled or failed. After
// CancelInvestigation most steps find nothing left to do, which is why they tolerate a hidden
// link, stopped feedback and an absent entry.
void CloseRuntime(Police* police, const std::shared_ptr<InvestigationRuntime>& runtime) {
  if (auto* link = runtime->investigationLink.get()) link->Hide();
  StopSearchFeedback(*runtime);
  auto& running = g_investigations->running;
  if (police) {
    auto it = running.find(police);
    // The entry must still be this very runtime. A cancelled search can unwind after a new one has
    // started for the same chopper, and erasing by key alone would drop the new search from the
    // map.
    if (it != running.end() && it->second == runtime) running.erase(it);
  }
  runtime->cts.reset();
}

// The parameters are taken by value because they live in the coroutine frame after
// StartInvestigation has returned. The chopper is held by a handle and looked up again after each
// wait, since it can be destroyed meanwhile. OperationCanceled doubles as the early exit: throwing
// it skips the outcome and still reaches CloseRuntime.
engine::Task<void> ExecuteInvestigationAsync(engine::Handle<Police> police, std::shared_ptr<InvestigationRuntime> runtime,
                                             engine::CancellationToken token) {
  try {
    if (!PoliceInvestigateService::CanContinue(police.get())) throw engine::OperationCanceled();
    // A copy, because countryTargetName can be cleared during the waits below, while
    // CountryInvestigated needs the name at the end.
    const std::string target = police->data->countryTargetName;
    Country* country = WorldService::GetCountry(target);
    if (!country) {
      // The target names no known country, so the chopper is put back to None with an empty target
      // before leaving; otherwise it would stay in Searching with nothing to search.
      PoliceInvestigateService::FinishInvestigationAsNone(police.get());
      throw engine::OperationCanceled();
    }
    engine::Handle<Country> countryHandle(country);
    float duration = PoliceInvestigateService::kSearchSeconds;
    // A homeland with a corrupt leader gets 8 seconds instead of 4, plus sound and vibration. The
    // feedback is not awaited, so creating the sound does not lengthen the search.
    if (country->HasCorruptLeader() && country->IsHomeland()) {
      duration = PoliceInvestigateService::kHomelandSearchSeconds;
      engine::Forget(StartSearchFeedbackAsync(police, runtime));
    }
    co_await engine::Delay(duration, token);
    if (!PoliceInvestigateService::CanContinue(police.get())) throw engine::OperationCanceled();
    // True means the game has ended and the chopper was destroyed, so nothing below may run. False
    // covers a country that is not the homeland as well as an HQ that got away, and the ordinary
    // outcome then follows.
    const bool over = co_await PoliceInvestigateService::HandleHomelandInvestigationAsync(police.get(), token);
    if (over || !PoliceInvestigateService::CanContinue(police.get())) throw engine::OperationCanceled();
    police->ClearInvestigationWarning();
    co_await PoliceInvestigateService::ApplyInvestigationResultAsync(police.get(), countryHandle.get());
    // A chopper bribed or sent away while the outcome played stays on its way out.
    if (PoliceInvestigateService::CanContinue(police.get())) {
      police->worldLeader.Reset();
      police->CountryInvestigated(target);
      police->SetState(State::None);
      police->data->numberOfSteps += 1;
      // Emptying the target releases the country, because IsUnderInvestigation looks at this
      // field. It comes after the visit has been recorded, so the country is not offered again
      // before CountryInvestigated has seen it.
      police->data->countryTargetName.clear();
    }
  } catch (const engine::OperationCanceled&) {
  } catch (const std::exception& e) {
    // Other exceptions are logged and stop here, so the cleanup below still runs for a search that
    // was launched with Forget and has no caller to catch them.
    engine::Log::Error("The search of " + (police ? police->gameObject()->name() : std::string("a chopper")) + " failed: " + e.what());
  }
  CloseRuntime(police.get(), runtime);
}
}  // namespace

std::size_t PoliceInvestigateService::RunningCount() { return g_investigations->running.size(); }

// Plain sum of three levels: development 3, economy 2 and military 4 give 9. A missing country
// counts as 0, which lets the history sort rank names that no longer resolve.
int PoliceInvestigateService::GetCountryWealth(const Country* c) {
  if (!c || !c->data) return 0;
  return c->data->developmentLevel + c->data->economyLevel + c->data->militaryLevel;
}

// A tenth per military level, held between 0.1 and 0.4: level 0 gives 0.1, level 3 gives 0.3, and
// level 4 or more gives 0.4. A missing chopper gets the minimum.
float PoliceInvestigateService::ChanceToConvertToDemocratic(Police* police) {
  const float m = police && police->data ? static_cast<float>(police->data->militaryLevel) / 10.0f : 0.0f;
  return std::clamp(m, 0.1f, 0.4f);
}
// Same scale as the democratic chance but capped at 0.5, so the two differ from level 5 upwards.
// Together the caps add up to 0.9, which must stay below 1 if a search is to keep a chance of
// changing nothing.
float PoliceInvestigateService::ChanceToConvertToLost(Police* police) {
  const float m = police && police->data ? static_cast<float>(police->data->militaryLevel) / 10.0f : 0.0f;
  return std::clamp(m, 0.1f, 0.5f);
}
float PoliceInvestigateService::ChanceToCaptureLeader(Police* police) { return ChanceToConvertToLost(police); }

// Builds the duplicate-free list of countries a chopper may fly to, widening with its type. An
// unknown origin gives an empty list, except for WORLDSAVIOR, which takes all countries and is
// therefore handled before the origin is checked. The result ignores who is busy or already
// visited; the pickers filter that later.
std::vector<Country*> PoliceInvestigateService::GetReachableCountriesForPoliceType(Police* police) {
  std::vector<Country*> out;
  if (!police || !police->data) return out;
  Country* origin = WorldService::GetCountry(police->data->originName);
  const PoliceBehaviours type = police->data->type;
  if (type == PoliceBehaviours::WORLDSAVIOR) {
    for (Country* c : WorldService::GetCountries()) AddOnce(out, c);
    return out;
  }
  if (!origin || !origin->data) return out;
  if (type == PoliceBehaviours::BODYGUARD) {
    const ContinentNames home = origin->data->continent;
    AddOnce(out, origin);
    // Neighbours on the home continent, kept apart as the starting points for the second step. A
    // country two borders away is reached only through one of these, so a route that crosses
    // another continent does not count.
    std::vector<Country*> first;
    for (Country* n : NeighbourService::GetNeighbourCountries(origin->data->formatName))
      if (n && n->data && n->data->continent == home) {
        AddOnce(out, n);
        first.push_back(n);
      }
    for (Country* n : first)
      for (Country* m : NeighbourService::GetNeighbourCountries(n->data->formatName))
        if (m && m->data && m->data->continent == home) AddOnce(out, m);
    return out;
  }
  Continent* continent = ContinentOf(origin);
  if (!continent) return out;
  const std::vector<Country*> own = ContinentCountries(continent);
  for (Country* c : own) AddOnce(out, c);
  if (type == PoliceBehaviours::PROTECTOR) {
    // Continents are gathered first and expanded afterwards, so one that shares many borders with
    // the home continent is walked once. A single shared border brings in all of its countries,
    // unlike the default case below, which adds just the countries at the border.
    std::vector<Continent*> bordering;
    for (Country* c : own)
      for (Country* n : NeighbourService::GetNeighbourCountries(c->data->formatName)) {
        Continent* other = ContinentOf(n);
        if (other && other != continent && std::find(bordering.begin(), bordering.end(), other) == bordering.end())
          bordering.push_back(other);
      }
    for (Continent* other : bordering)
      for (Country* c : ContinentCountries(other)) AddOnce(out, c);
    return out;
  }
  for (Country* c : own)  // GUARDIAN and any other value
    for (Country* n : NeighbourService::GetNeighbourCountries(c->data->formatName)) AddOnce(out, n);
  return out;
}

// An empty result has two meanings, told apart by idleInstead: false means there is nothing to
// visit, true means a target was found but the chopper should pause this time. The flag is reset
// first, so the caller need not initialise it.
std::string PoliceInvestigateService::FindNextTarget(Police* police, bool& idleInstead) {
  idleInstead = false;
  if (!police || !police->data) return "";
  const auto reachable = GetReachableCountriesForPoliceType(police);
  // A count, not a membership test: a chopper may quit with reachable countries left.
  if (reachable.empty() || police->data->ignoreCountries.size() >= reachable.size()) return "";
  const std::string target = FindNextTargetByPriority(police, reachable);
  if (ShouldIdleInsteadOfInvestigatingLowProfile(target)) {
    idleInstead = true;
    return "";
  }
  return target;
}

// Applies to corrupted countries whose development is at or below the threshold. The roll must
// exceed the configured chance for the chopper to idle, so a chance of 0.3 means it idles about 70
// percent of the time and searches in the rest.
bool PoliceInvestigateService::ShouldIdleInsteadOfInvestigatingLowProfile(const std::string& target) {
  if (target.empty()) return false;
  const Country* c = WorldService::GetCountry(target);
  if (!c || !c->data || c->GetMyState() != PoliticalState::CORRUPTED) return false;
  if (c->data->developmentLevel > PoliceConfig::LowProfileDevelopmentThreshold()) return false;
  return engine::Random::Range(0.0f, 1.0f) > PoliceConfig::LowProfileInvestigationChance();
}

// Tries the special pickers in order and falls through whenever one finds nothing, so a lucky roll
// does not cost the chopper its target. Police and its data must be valid; FindNextTarget has
// checked them. With a sufficient tier, 0.9 times 0.8, or 72 percent of calls, skip both rolled
// steps.
std::string PoliceInvestigateService::FindNextTargetByPriority(Police* police, const std::vector<Country*>& reachable) {
  if (engine::Random::Value() < 0.1f) {
    std::string hit = TryGetTargetFromSuspectedHistory(police, reachable);
    if (!hit.empty()) return hit;
  }
  if (engine::Random::Value() < 0.2f && police->data->tier >= PoliceConfig::minTierCaptureWorldLeader) {
    std::string hit = TryGetHighProfileLeaderTarget(police, reachable);
    if (!hit.empty()) return hit;
  }
  const Country* origin = police->GetMyCountry();
  // Alliance choppers look for minerals without a roll, so the political states matter to them
  // only when no free corrupted country with minerals is in reach.
  if (origin && origin->IsAlliance()) {
    std::string hit = TryGetTargetWithMinerals(police, reachable);
    if (!hit.empty()) return hit;
  }
  return TryGetTargetFromPoliticalStates(police, reachable);
}

// Returns the country that the chopper's leader has suspected most often and that is both
// reachable and free. A history of A, B, A, C gives A with 2 and B and C with 1 each, so A is
// tried first and the wealthier of B and C next.
std::string PoliceInvestigateService::TryGetTargetFromSuspectedHistory(Police* police,
                                                                       const std::vector<Country*>& allowed) {
  WorldLeader* leader = police->GetMyWorldLeader();
  if (!leader || !leader->data || leader->data->suspectedCountriesHistory.empty()) return "";
  struct Group {
    std::string name;
    int count = 0;
    std::size_t first = 0;
  };
  std::vector<Group> groups;
  const auto& history = leader->data->suspectedCountriesHistory;
  for (std::size_t i = 0; i < history.size(); ++i) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == history[i]; });
    if (it == groups.end()) groups.push_back({history[i], 1, i});
    else ++it->count;
  }
  // The sort is stable, so names equal in both count and wealth keep the order in which they first
  // appear in the history.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.count != b.count) return a.count > b.count;
    return GetCountryWealth(WorldService::GetCountry(a.name)) > GetCountryWealth(WorldService::GetCountry(b.name));
  });
  for (const Group& g : groups) {
    Country* c = WorldService::GetCountry(g.name);
    if (c && std::find(allowed.begin(), allowed.end(), c) != allowed.end() && IsFree(police, c)) return g.name;
  }
  return "";
}

// Limits the choice to corrupted countries whose leader has at least the super-corrupted rank,
// then takes the wealthiest free one. The warning goes out as soon as the target is picked, before
// any search starts.
std::string PoliceInvestigateService::TryGetHighProfileLeaderTarget(Police* police, const std::vector<Country*>& allowed) {
  std::vector<Country*> list;
  for (Country* c : allowed) {
    WorldLeader* l = c ? c->GetMyWorldLeader() : nullptr;
    if (c && c->GetMyState() == PoliticalState::CORRUPTED && l && l->data &&
        l->data->rank >= WorldLeaderConfig::SuperCorruptedMinRank())
      list.push_back(c);
  }
  std::string hit = FirstFree(police, list);
  if (!hit.empty()) NotifyAboutHighLevelTarget(police, WorldService::GetCountry(hit));
  return hit;
}

std::string PoliceInvestigateService::TryGetTargetWithMinerals(Police* police, const std::vector<Country*>& allowed) {
  std::vector<Country*> list;
  for (Country* c : allowed)
    if (c && c->GetMyState() == PoliticalState::CORRUPTED && c->HasStatus(CountryStatuses::HAS_MINERALS))
      list.push_back(c);
  std::string hit = FirstFree(police, list);
  if (!hit.empty()) NotifyAboutMineralsTarget(police, WorldService::GetCountry(hit));
  return hit;
}

// The chance starts at 0.45 and grows by 0.05 per military level: level 3 gives 0.6, and from
// level 11 the clamp holds it at 1.
bool PoliceInvestigateService::ShouldPreferCorrupted(int militaryLevel) {
  return engine::Random::Value() <= std::clamp(static_cast<float>(militaryLevel) / 20.0f + 0.45f, 0.0f, 1.0f);
}

// The last step of the cascade. One roll decides whether corrupted or democratic countries come
// first; the other states follow as fallbacks, so an empty result means that no allowed country in
// these three states is free.
std::string PoliceInvestigateService::TryGetTargetFromPoliticalStates(Police* police,
                                                                      const std::vector<Country*>& allowed) {
  const bool corruptFirst = ShouldPreferCorrupted(police->data->militaryLevel);
  const PoliticalState corruptOrder[] = {PoliticalState::CORRUPTED, PoliticalState::LOST, PoliticalState::DEMOCRATIC};
  const PoliticalState democraticOrder[] = {PoliticalState::DEMOCRATIC, PoliticalState::CORRUPTED,
                                            PoliticalState::LOST};
  // The conditional can yield an array to loop over because both have the same type, length
  // included. Adding a state to one order means adding one to the other, or this no longer
  // compiles.
  for (PoliticalState s : corruptFirst ? corruptOrder : democraticOrder) {
    std::vector<Country*> list;
    for (Country* c : allowed)
      if (c && c->GetMyState() == s) list.push_back(c);
    std::string hit = FirstFree(police, list);
    if (!hit.empty()) return hit;
  }
  return "";
}

// Looks at the targets stored on the choppers rather than at the running map, so a country counts
// as taken as soon as it is assigned, even if no search has begun there.
bool PoliceInvestigateService::IsUnderInvestigation(const std::string& countryFormatName) {
  for (Police* p : PoliceService::GetPolices())
    if (p->data && p->data->countryTargetName == countryFormatName) return true;
  return false;
}

bool PoliceInvestigateService::IsInvestigating(Police* police) {
  return police && g_investigations->running.count(police) > 0;
}

// A search may go on only while the chopper exists and is still in Searching. Code elsewhere can
// therefore end it by changing the state, which takes effect at the next check rather than
// immediately.
bool PoliceInvestigateService::CanContinue(Police* police) {
  return police && police->data && police->data->currentState == State::Searching;
}

engine::Color PoliceInvestigateService::GetInvestigationColor(Police* police) {
  const Country* origin = police ? police->GetMyCountry() : nullptr;
  const ColorService::Color c = origin && origin->IsAlliance() ? ColorService::AlliedColor : ColorService::DemocraticBaseColor;
  return {c.r, c.g, c.b, c.a};
}

// Does nothing without a target, for a chopper that is leaving, or while a search is already
// registered, so repeated calls do not start a second coroutine.
void PoliceInvestigateService::StartInvestigation(Police* police) {
  if (!police || !police->data || police->data->countryTargetName.empty() || IsInvestigating(police)) return;
  if (police->IsLeaving()) return;
  auto runtime = std::make_shared<InvestigationRuntime>();
  runtime->cts = std::make_unique<engine::CancellationTokenSource>();
  // The entry and the Searching state must both be in place before the coroutine launches. It
  // checks the state first, and a quick exit such as an unknown country needs the entry there to
  // be removed.
  g_investigations->running[police] = runtime;
  police->SetState(State::Searching);
  // The link component stays on the chopper after being hidden, so later searches reuse it instead
  // of stacking up new ones.
  auto* link = police->gameObject()->GetComponent<PoliceInvestigationLink>();
  if (!link) link = police->gameObject()->AddComponent<PoliceInvestigationLink>();
  runtime->investigationLink = link;
  engine::GameObject* leader = police->worldLeader.get();
  link->Show(leader ? &leader->transform() : nullptr, GetInvestigationColor(police));
  engine::Forget(ExecuteInvestigationAsync(engine::Handle<Police>(police), runtime, runtime->cts->Token()));
}

// Stops a running search and does nothing if there is none. State and target are left as they are,
// so a caller that wants the chopper idle has to reset them, for instance with
// FinishInvestigationAsNone.
void PoliceInvestigateService::CancelInvestigation(Police* police) {
  auto& running = g_investigations->running;
  auto it = running.find(police);
  if (it == running.end()) return;
  // This copy keeps the runtime alive once the map entry is gone.
  std::shared_ptr<InvestigationRuntime> runtime = it->second;
  running.erase(it);
  if (auto* link = runtime->investigationLink.get()) link->Hide();
  StopSearchFeedback(*runtime);
  // The source is moved out before cancelling. If Cancel resumes the coroutine directly,
  // CloseRuntime resets runtime->cts, and without the move that would destroy the source in the
  // middle of its own call.
  if (auto cts = std::move(runtime->cts)) cts->Cancel();
}

// Ends a visit without a result: unlike the normal ending, it neither records the country as
// investigated nor counts a step.
void PoliceInvestigateService::FinishInvestigationAsNone(Police* police) {
  if (!police || !police->data) return;
  police->worldLeader.Reset();
  police->SetState(State::None);
  police->data->countryTargetName.clear();
  police->ClearInvestigationWarning();
}

// Decides what happens when the searched country holds the HQ. Returns true only after ending the
// game. An HQ that cannot be interacted with also counts as out of reach and gives false.
engine::Task<bool> PoliceInvestigateService::HandleHomelandInvestigationAsync(Police* police,
                                                                           engine::CancellationToken token) {
  const std::string homeland = HQService::GetHomelandFormatName();
  if (!police || !police->data || homeland != police->data->countryTargetName) co_return false;
  // The raw pointer cannot be trusted after the delay below, so the handle is used to find out
  // whether the chopper still exists.
  engine::Handle<Police> self(police);
  if (HQUpgradesService::RunUpgradeIfExisting(UpgradeNames::AUTO_MOVE, static_cast<Country*>(nullptr))) {
    BubbleService::CreateSpeechBubble(police->gameObject(), "Hmpf!", 1.0f);
    co_await engine::Delay(1.0, token);
    // The relocator counts only when it took the HQ away (or is taking it): one that found
    // no other corrupted country leaves the HQ exposed.
    HQ* hq = HQService::GetHQ();
    const bool moved = HQService::GetHomelandFormatName() != homeland || (hq && !hq->IsInteractable());
    // When the HQ has moved, the search itself goes on and the caller applies the ordinary outcome
    // to the country left behind. A vanished chopper also returns false and is caught by the
    // caller's CanContinue check.
    if (moved || !self) co_return false;
  }
  // Fetched again at this point, because the relocation attempt and its one-second delay may have
  // changed the HQ.
  HQ* hq = HQService::GetHQ();
  if (hq && hq->IsInteractable()) {
    GameEngineService::GameOverWorldPolice();
    if (self) engine::Scene::Destroy(self->gameObject());
    co_return true;
  }
  co_return false;
}

// Resolves a search of a country with a corrupt leader; other countries are left unchanged. A
// propaganda tower absorbs the whole visit, so the leader is at risk only on a later one. Police
// must be valid, since its tier is read directly.
engine::Task<void> PoliceInvestigateService::ApplyInvestigationResultAsync(Police* police, Country* country) {
  if (!country || !country->HasCorruptLeader()) co_return;
  if (country->HasBuilding(BuildingNames::PROPAGANDA_TOWER)) {
    co_await DemolishBuilding(police, country, BuildingNames::PROPAGANDA_TOWER);
    co_return;
  }
  WorldLeader* leader = country->GetMyWorldLeader();
  const int rank = leader && leader->data ? leader->data->rank : 0;
  // Capture needs both a super-corrupt leader and a chopper of sufficient tier. If either is
  // lacking, the attempt becomes an ordinary conversion roll; a missing leader counts as rank 0.
  if (rank < WorldLeaderConfig::SuperCorruptedMinRank() || police->data->tier < PoliceConfig::minTierCaptureWorldLeader) {
    // One roll is split into bands. At military level 3 both chances are 0.3: below 0.3 the
    // country turns democratic, from 0.3 to 0.6 it becomes lost, and above that nothing happens. A
    // second roll for the lost case would change these odds.
    const float r = engine::Random::Value();
    const float d = ChanceToConvertToDemocratic(police), l = ChanceToConvertToLost(police);
    if (r < d) ConvertCountryToState(country, PoliticalState::DEMOCRATIC);
    else if (r < d + l) ConvertCountryToState(country, PoliticalState::LOST);
    co_return;
  }
  if (ChanceToCaptureLeader(police) > engine::Random::Value()) co_await CaptureWorldLeader(country, police);
}

// A blocked LOST change returns before the news is posted, so the player is not told about a fall
// that did not happen.
void PoliceInvestigateService::ConvertCountryToState(Country* country, PoliticalState newState) {
  if (!country || !country->data) return;
  if (newState == PoliticalState::LOST && CountryService::IsProtectedFromLost(country)) {
    engine::Log::Warning("Blocked police LOST transition for HQ country: " + country->data->formatName);
    return;
  }
  const std::string stateName(engine::EnumName(newState));
  // Leader name and position are read before LeaveCorruptedFor changes the country, so the news
  // describes the leader who is being removed.
  WorldLeader* leader = country->GetMyWorldLeader();
  const std::string leaderName = leader && leader->data ? leader->GetFullName() : "Unknown";
  std::optional<glm::vec3> focus;
  if (leader) focus = leader->transform().position();
  NotificationService::News(engine::Format("{0} has been made {1}!", country->data->name, stateName),
                            engine::Format("A corrupt {0} was successfully removed by the world police, making "
                                           "<b>{1}</b> {2}!",
                                           leaderName, country->data->name, stateName),
                            "successfulBroughtDown", "", 0.5f, focus, true, 1, false);
  CountryService::LeaveCorruptedFor(country, newState);
}

engine::Task<void> PoliceInvestigateService::CaptureWorldLeader(Country* country, Police* police) {
  co_await PrisonerService::CaptureAndReplaceWorldLeader(country, police);
}

engine::Task<void> PoliceInvestigateService::DemolishBuilding(Police* police, Country* country, BuildingNames building) {
  if (!country || !country->data) co_return;
  const ShopBuilding* shop = BuildingService::GetShopBuilding(building);
  const std::string kind = shop ? shop->displayName : std::string(engine::EnumName(building));
  // The year is part of the id, so the HasBeenNotifiedBefore test below starts afresh each year
  // instead of matching a demolition from an earlier one.
  const std::string id = "buildDemolishedByThePolice" + std::to_string(TimeService::GetCurrentYear());
  WorldLeader* leader = country->GetMyWorldLeader();
  std::optional<glm::vec3> focus;
  if (leader) focus = leader->transform().position();
  NotificationService::BossMessage(
      "Tower Demolished in " + country->data->name,
      "The world police don't take kindly to <b>" + kind + "s</b>! The construction in " +
          ColorService::StateColoredText(country->data->name, country->GetMyState(), true) +
          " has been demolished completely by the 'freedom warrior' <b>" + PoliceName(police) +
          "</b>. Prevent this next time by bribing them off!",
      id, "", 0.5f, focus, !NotificationService::HasBeenNotifiedBefore(id), 1, true, nullptr, false, false);
  // Removal comes after the message, whose text and focus are taken from the country as it was
  // during the search.
  co_await BuildingService::RemoveBuilding(country, building, true);
}

void PoliceInvestigateService::NotifyAboutHighLevelTarget(Police* police, Country* target) {
  // The message announces the leader's fall, but a search of a country with a propaganda tower
  // takes just the tower, so no warning is sent in that case.
  if (!target || !target->data || target->HasBuilding(BuildingNames::PROPAGANDA_TOWER)) return;
  WorldLeader* targetLeader = target->GetMyWorldLeader();
  const std::string fancy = targetLeader && targetLeader->data ? targetLeader->GetFancyName() : "Unknown";
  const Country* origin = police ? police->GetMyCountry() : nullptr;
  const std::string message =
      "Your dictator, <b>" + fancy + "</b>, is going down in " + StateColoredName(target, true, "Unknown country") +
      ". As a " + ColorService::StateColoredText("democratic", PoliticalState::DEMOCRATIC, false) +
      " power we feel the need to pluck this bad berry from the world. Officer <b>" + PoliceName(police) +
      "</b> is on the task to set your state free immediately.\n\n— " + OriginLeaderName(police) + ", " +
      StateColoredName(origin, false, "Unknown Nation");
  NotificationService::LeaderMessage("Police: " + target->data->name + ", watch out!", message,
                                     "chasingCorruptedWorldLeader" + std::to_string(TimeService::GetCurrentYear()),
                                     police && police->data ? std::optional<std::string>(police->data->originName)
                                                            : std::nullopt,
                                     target->data->formatName, 0, std::nullopt, true, 1, std::nullopt, false,
                                     std::nullopt);
}

// Joins a random text with a signature from the chopper's leader and origin. Missing pieces get
// fallback words, so the message can be built even without a target or chopper.
void PoliceInvestigateService::NotifyAboutMineralsTarget(Police* police, Country* target) {
  const Country* origin = police ? police->GetMyCountry() : nullptr;
  const std::string message = GetMineralTargetMessage(StateColoredName(target, true, "Unknown country"), PoliceName(police)) +
                              "\n\n— " + OriginLeaderName(police) + ", " +
                              StateColoredName(origin, false, "Unknown Nation");
  NotificationService::LeaderMessage("Police: Our minerals, " + NameOr(target, "Unknown country") + "!", message,
                                     "foundMineralTarget",
                                     police && police->data ? std::optional<std::string>(police->data->originName)
                                                            : std::nullopt,
                                     target && target->data ? target->data->formatName : std::string(), 0,
                                     std::nullopt, true, 1, std::nullopt, false, std::nullopt);
}

// Puts the country text and the officer's name into one of the templates. The country text arrives
// already formatted, whereas the bold tag around the name opens in the middle part and closes in
// the last, so new entries must keep that pair. An empty first part lets the country open the
// sentence.
std::string PoliceInvestigateService::GetMineralTargetMessage(const std::string& t, const std::string& p) {
  struct Text {
    const char* before;
    const char* between;
    const char* after;
  };
  static const Text kTexts[15] = {
      {"Our satellites have discovered a serious shortage of freedom in ",
       ". Coincidentally, this shortage appears to be located directly above some excellent mineral reserves. "
       "Officer <b>",
       "</b> has been dispatched to deliver democracy before anyone asks for it."},
      {"",
       " possesses minerals of urgent national-security importance. We are deeply concerned that these resources may "
       "fall into the hands of the people living there. Officer <b>",
       "</b> will secure the area for stability, prosperity and several unnamed contractors."},
      {"Intelligence confirms that ",
       " may be developing weapons of mass destruction. For the safety of the international community, its mineral "
       "sector must be liberated immediately. Officer <b>",
       "</b> will lead the humanitarian drilling operation."},
      {"The people of ",
       " have bravely demanded democracy, according to a report we wrote this morning. Fortunately, their country "
       "also contains minerals capable of financing the transition. Officer <b>",
       "</b> is already on the way with aid, advisers and remarkably detailed mining maps."},
      {"",
       " has expressed strong interest in mutually beneficial mineral cooperation. They have not expressed this "
       "interest yet, but the infrastructure agreement is already prepared. Officer <b>",
       "</b> will supervise the friendship until the paperwork becomes irreversible."},
      {"The mineral reserves of ",
       " offer an excellent opportunity for peaceful development. In return, we will provide roads, ports and a debt "
       "repayment schedule of historic importance. Officer <b>",
       "</b> has been sent to ensure that cooperation remains entirely voluntary."},
      {"We fully respect the sovereignty of ",
       ". That sovereignty will be even more impressive once its mines are connected to our supply chains. Officer "
       "<b>",
       "</b> will coordinate this purely domestic matter from inside the country."},
      {"",
       " has been selected for a prestigious strategic partnership. Its minerals will travel abroad, while prosperity "
       "is expected to arrive at some later date. Officer <b>",
       "</b> will maintain harmony during the extraction ceremony."},
      {"The minerals in ",
       " have always been historically connected to us. Several old maps, recently discovered in our own archives, "
       "confirm this beyond discussion. Officer <b>",
       "</b> will protect the reserves from the dangerous country currently surrounding them."},
      {"",
       " is suffering from an unacceptable level of independent mineral ownership. We have therefore recognised the "
       "mines as a separate and extremely resource-rich republic. Officer <b>",
       "</b> will arrive shortly as a completely uninvited peacekeeper."},
      {"Foreign extremists are clearly planning to misuse the minerals of ",
       ". The only responsible solution is for us to misuse them first. Officer <b>",
       "</b> has been assigned to the special geological operation."},
      {"",
       " has been blessed with valuable minerals and cursed with ownership of them. Our government has generously "
       "volunteered to correct this administrative mistake. Officer <b>",
       "</b> will oversee the transfer of freedom and drilling rights."},
      {"A humanitarian mineral emergency has been detected in ",
       ". Millions of tonnes of valuable resources remain trapped underground without access to foreign markets. "
       "Officer <b>",
       "</b> has been sent to rescue them."},
      {"The mineral wealth of ",
       " presents a grave threat to regional stability. Someone might spend it on schools, hospitals or other "
       "destabilising activities. Officer <b>",
       "</b> will secure the reserves before such recklessness can begin."},
      {"",
       " appears to be sitting on resources of tremendous strategic importance. After careful consultation with "
       "ourselves, we have concluded that intervention is unavoidable. Officer <b>",
       "</b> will now begin the liberation of everything beneath the soil."},
  };
  // The bound must match the array size, and the upper limit has to be exclusive, giving 0 to 14.
  // Raising the size without adding entries would leave null pointers, which std::string cannot be
  // built from.
  const Text& text = kTexts[engine::Random::Range(0, 15)];
  return std::string(text.before) + t + text.between + p + text.after;
}

}  // namespace graft
