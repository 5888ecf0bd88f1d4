/*
 * Turns definitions and saved records into the live data a country object carries, and paints the
 * country's pieces to match its politics. A fresh record is built from a definition and swapped in
 * whole, while a saved one is repaired in place, attached, and only then followed by buildings and
 * leader. The coroutines find the country by name after their waits or hold it through a handle,
 * because it may be gone when they continue. Apart from the countries themselves, the one piece of
 * state kept here is the colour memory, which the colour functions share, keyed by format name.
 */
#include "world/CountryService.h"

#include <algorithm>

#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/data/RecordContext.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/CountryBorderService.h"
#include "world/CountryDefinitions.h"
#include "world/ElectionService.h"
#include "world/MapShapes.h"
#include "world/PopulationService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct ColorMemory {
  std::map<std::string, CountryService::CountryColorState> byCountry;
};
engine::StaticState<ColorMemory> g_colors;

// Rejects NONE and also a number the enumeration has no name for, which a record built in memory
// could carry.
bool IsContinent(ContinentNames continent) {
  return continent != ContinentNames::NONE && !engine::EnumName(continent).empty();
}

// A saved record the country rules could not run on is repaired where its definition
// knows better; what the reader already refuses (levels off the scale, unknown
// enumeration numbers) never reaches here from a file, but a record handed over in
// memory is held to the same scale.
void RepairResumedRecord(CountryData& record, const CountrySpecification* definition) {
  const std::string& f = record.formatName;
  if (!IsContinent(record.continent)) {
    // The definition helps only when its own continent is usable. A null definition, or one with
    // the same gap, ends in the error branch, where NONE replaces whatever unknown number was
    // there.
    if (definition && IsContinent(definition->continent)) {
      engine::Log::Warning("Country '" + f + "' was saved without a continent; taking " +
                           std::string(engine::EnumName(definition->continent)) + " from its definition.");
      record.continent = definition->continent;
    } else {
      engine::Log::Error("Country '" + f + "' belongs to no continent; continent checks will skip it.");
      record.continent = ContinentNames::NONE;
    }
  }
  // Both limits are inclusive and the value is changed through the reference. A militaryLevel of 0
  // with the range 1..top is logged and becomes 1; a value already in range passes without a log
  // line.
  auto keepIn = [&f](int& value, int lo, int hi, const char* field) {
    if (value >= lo && value <= hi) return;
    engine::Log::Warning("Country '" + f + "' was saved with " + field + " " + std::to_string(value) +
                         "; kept within " + std::to_string(lo) + ".." + std::to_string(hi) + ".");
    value = std::clamp(value, lo, hi);
  };
  const int top = CountryConfig::MaxCountryLevel();
  keepIn(record.militaryLevel, 1, top, "militaryLevel");
  keepIn(record.economyLevel, 1, top, "economyLevel");
  keepIn(record.developmentLevel, 1, top, "developmentLevel");
  keepIn(record.discipline, 0, CountryConfig::MaxDiscipline(), "discipline");
  keepIn(record.aggression, 0, 100, "aggression");
  // A period below 1 is replaced by a fresh draw, the same one a new record gets in
  // DefineCountryData, instead of being clamped to 1 like the levels above.
  if (record.monthsBetweenElection < 1) {
    engine::Log::Warning("Country '" + f + "' was saved with no election period; drawing a new one.");
    record.monthsBetweenElection = ElectionService::GetRandomizedMonthsBetweenElection();
  }
}

bool IsLeaderState(PoliticalState state) {
  return state == PoliticalState::DEMOCRATIC || state == PoliticalState::CORRUPTED || state == PoliticalState::LOST;
}

// A saved leader whose state is not one a country can have would make its country's state
// NONE; it is dropped (a new democratic leader takes over) or, for one saved while leaving
// office, its successor is made democratic.
std::shared_ptr<WorldLeaderData> CheckResumedLeader(std::shared_ptr<WorldLeaderData> leader, const std::string& f) {
  // Null is a valid answer: ResumeCountryLeader takes it as a request for a new democratic leader.
  if (!leader) return leader;
  // Only the state that will be used is checked: the current one for a living leader,
  // successorState for one on the way out. A departing leader may therefore carry any current
  // state without a warning.
  if (leader->alive && !IsLeaderState(leader->state)) {
    engine::Log::Warning("Leader of '" + f + "' was saved in no political state; a new democratic leader takes over.");
    return nullptr;
  }
  if (!leader->alive && !IsLeaderState(leader->successorState)) {
    engine::Log::Warning("Leader of '" + f + "' was saved leaving office without a successor state; its successor is "
                         "democratic.");
    leader->successorState = PoliticalState::DEMOCRATIC;
  }
  if (leader->gender != Gender::female && leader->gender != Gender::male) {
    engine::Log::Warning("Leader of '" + f + "' was saved without a gender; shown as male.");
    leader->gender = Gender::male;
  }
  return leader;
}
}  // namespace

// Returns false for a null definition or a country without an object, leaving the existing record
// untouched in the second case. The shared pointer is taken by value so that the definition, and
// the name referenced from it, outlive the wait for validation. The object is looked up after that
// wait.
engine::Task<bool> CountryService::DefineCountryData(std::shared_ptr<const CountrySpecification> definition) {
  if (!definition) co_return false;
  co_await ValidateSpecification(definition);
  const std::string& f = definition->formatName;
  auto* object = engine::Scene::Find("World/Countries/" + f);
  Country* country = object ? object->GetComponent<Country>() : nullptr;
  // An object of the name that the build did not make a country (no mesh) counts as
  // missing too.
  if (!country) {
    engine::Log::Error("Country object not found: " + f);
    co_return false;
  }
  // Computed once so that the current and the starting population begin equal.
  const int population = PopulationService::GetStartPopulation(*definition);
  auto record = std::make_shared<CountryData>();
  record->name = definition->name;
  record->description = definition->description;
  record->formatName = definition->formatName;
  record->militaryLevel = definition->militaryLevel;
  record->economyLevel = definition->economyLevel;
  record->developmentLevel = definition->developmentLevel;
  record->bonusPayment = definition->bonusPayment;
  record->continent = definition->continent;
  record->neighbours = definition->neighbours;
  record->populationThousands = population;
  record->startPopulationThousands = population;
  record->monthsBetweenElection = ElectionService::GetRandomizedMonthsBetweenElection();
  // The whole record is replaced, not updated, so every field not copied above returns to the
  // default of CountryData. Pointers into the old record must not be kept across a reset.
  country->data = std::move(record);
  co_return true;
}

engine::Task<bool> CountryService::ValidateSpecification(std::shared_ptr<const CountrySpecification> definition) {
  if (!definition) co_return true;
  const std::string f = definition->formatName;
  if (definition->lastnameEvil.empty()) engine::Log::Warning("Missing evil lastname " + f);
  if (definition->firstnameMaleEvil.empty()) engine::Log::Warning("Missing evil male firstname " + f);
  if (definition->firstnameFemaleEvil.empty()) engine::Log::Warning("Missing evil female firstname " + f);
  for (const std::string& entry : definition->neighbours) {
    if (engine::IsBlank(entry)) {
      engine::Log::Warning("Country '" + f + "' has an empty neighbour entry.");
      continue;
    }
    auto neighbour = co_await WorldService::GetCountrySpecification(entry);
    if (!neighbour) {
      engine::Log::Warning("Neighbour '" + entry + "' for country '" + f + "' is not a valid country format name.");
    } else if (std::find(neighbour->neighbours.begin(), neighbour->neighbours.end(), f) == neighbour->neighbours.end()) {
      // The check runs one way: if A lists B but B does not list A, the warning appears while A is
      // validated, not while B is.
      engine::Log::Warning("Neighbour '" + entry + "' for country '" + f + "' does not list it as a neighbour.");
    }
  }
  co_return true;
}

engine::Task<void> CountryService::ResetCountryData(std::string formatName) {
  auto definitions = co_await CountryDefinitions::LoadAsync();
  for (const auto& definition : *definitions) {
    if (engine::EqualsIgnoreCase(definition->formatName, formatName)) {
      // The result is dropped, so a missing country object shows only in the log. A name that
      // matches no definition ends the loop with nothing changed.
      co_await DefineCountryData(definition);
      co_return;
    }
  }
}

engine::Task<void> CountryService::ResumeCountry(std::shared_ptr<CountryData> countryData,
                                                 std::shared_ptr<WorldLeaderData> leaderData) {
  // The record has to be attached first, since ResumeCountryLeader gives up on a country without
  // data.
  if (!countryData || !AttachResumedRecord(countryData)) co_return;
  co_await ResumeCountryLeader(countryData->formatName, std::move(leaderData));
}

// The record is shared with the caller, not copied, so repairs made here are visible through the
// caller's pointer too. False means nothing was attached.
bool CountryService::AttachResumedRecord(const std::shared_ptr<CountryData>& countryData) {
  if (!countryData) return false;
  const std::string& f = countryData->formatName;
  Country* country = WorldService::GetCountry(f);
  if (!country) {
    engine::Log::Error("Country object not found: " + f);
    return false;
  }
  RepairResumedRecord(*countryData, country->specification.get());
  country->data = countryData;
  return true;
}

// The name is taken by value because the coroutine still needs it after its caller may have moved
// on.
engine::Task<void> CountryService::ResumeCountryLeader(std::string f, std::shared_ptr<WorldLeaderData> leaderData) {
  engine::Handle<Country> country = WorldService::GetCountry(f);
  if (!country || !country->data) co_return;
  leaderData = CheckResumedLeader(std::move(leaderData), f);
  // The key it was saved under is the leader's country.
  if (leaderData && leaderData->countryFormatName != f) {
    engine::Log::Warning("Leader saved for '" + f + "' named the country " +
                         engine::record_detail::QuoteForMessage(leaderData->countryFormatName) + "; it leads '" + f +
                         "'.");
    leaderData->countryFormatName = f;
  }
  co_await BuildingService::ResumeWithBuildings(country.get());
  // The country can be destroyed while its buildings are resumed, so the handle is tested again
  // before use.
  if (!country) co_return;
  const std::string name = country->data->name;
  std::string failure;
  // An exception from creating or loading the leader stops here and becomes a log line. The caller
  // then sees a normal finish, with the record and buildings in place.
  try {
    if (!leaderData) {
      co_await WorldLeaderService::CreateWorldLeader(country.get(), PoliticalState::DEMOCRATIC, false);
    } else if (!leaderData->alive) {
      co_await WorldLeaderService::CreateWorldLeader(country.get(), leaderData->successorState, false);
    } else {
      co_await WorldLeaderService::LoadWorldLeader(country.get(), leaderData);
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) engine::Log::Error("Failed to load world leader for " + name + ": " + failure);
}

engine::Task<std::shared_ptr<const CountrySpecification>> CountryService::GetCountrySpecification(
    std::string formatName) {
  auto definitions = co_await CountryDefinitions::LoadAsync();
  // Letter case counts here, unlike in ResetCountryData, so "abc" does not find "ABC". The result
  // is null when nothing matches.
  for (const auto& definition : *definitions)
    if (definition->formatName == formatName) co_return definition;
  co_return nullptr;
}

void CountryService::LeaveCorruptedFor(Country* country, PoliticalState state) {
  if (!country || !country->data) return;
  const std::string& f = country->data->formatName;
  if (state == PoliticalState::LOST && IsProtectedFromLost(country)) {
    engine::Log::Warning("Blocked LOST transition for HQ country: " + f);
    return;
  }
  auto* leader = country->GetMyWorldLeader();
  if (!leader || !leader->data) {
    engine::Log::Warning("Country '" + f + "' has no leader to send out.");
    return;
  }
  // Set before the exit starts, so the departing leader already carries the state to follow.
  // ResumeCountryLeader reads the same field for a leader saved while not alive.
  leader->data->successorState = state;
  leader->ExitAnimate(true);
  // Not awaited: the buildings may still be standing when this function returns.
  engine::Forget(BuildingService::RemoveAllBuildings(country, true));
}

bool CountryService::IsProtectedFromLost(Country* country) { return country && country->HasHeadQuarter(); }

bool CountryService::CanBecomeSuperDemocratic(Country* country) {
  if (!country || !country->data || !country->HasDemocraticLeader()) return false;
  if (TimeService::HasMonthsPassed(CountryConfig::SuperDemocracyDelayMonths())) return false;
  const CountryData& c = *country->data;
  // The month count may equal its threshold, but the two levels must exceed theirs: with a
  // threshold of 3, level 3 fails and level 4 passes.
  return c.monthsWithState >= CountryConfig::MonthsAsDemocraticUntilSuperDemocracy() &&
         c.economyLevel > CountryConfig::SuperDemocracyThresholdEconomy() &&
         c.developmentLevel > CountryConfig::SuperDemocracyThresholdDevelopment();
}

int CountryService::CountStatus(CountryStatuses status) {
  int count = 0;
  for (Country* country : WorldService::GetCountries())
    if (country->data && country->HasStatus(status)) ++count;
  return count;
}

// Adds up bounding boxes, not true outlines, so slanted shapes count too large and overlaps count
// twice. Two pieces of 4 × 3 and 2 × 2 give 16.
float CountryService::CalculateCountrySize(Country* country) {
  if (!country) return 0;
  float size = 0;
  for (auto* shape : MapShapes::ShapesBelow(country->gameObject())) {
    if (shape->name().find("CountryPiece") == std::string::npos) continue;
    if (auto b = MapShapes::OwnBounds(shape)) size += b->size().x * b->size().z;
  }
  return size;
}

// With the box starting at x = 10 and 20 wide, 0.25 gives x = 15, and 1.5 is clamped to 1 and
// gives 30. The box also covers gaps between pieces and bays in the coast, so the point can lie
// off the country; IsAboveCountryPieces can test that.
glm::vec3 CountryService::GetPositionIn(Country* country, float percentX, float percentZ) {
  if (!country) {
    engine::Log::Error("Country not found: ");
    return glm::vec3(0.0f);
  }
  std::vector<engine::GameObject*> shapes;
  for (auto* piece : country->GetMyCountryPieces())
    for (auto* shape : MapShapes::ShapesBelow(piece)) shapes.push_back(shape);
  auto box = MapShapes::UnionBounds(shapes);
  const glm::vec3 origin = country->transform().position();
  // Without any bounds to measure, the country object's own position is the answer.
  if (!box) return origin;
  const glm::vec3 size = box->size();
  const glm::vec3 min = box->min();
  return {min.x + std::clamp(percentX, 0.0f, 1.0f) * size.x, origin.y, min.z + std::clamp(percentZ, 0.0f, 1.0f) * size.z};
}

bool CountryService::IsAboveCountryPieces(const std::string& countryName, const glm::vec3& point) {
  auto* root = WorldService::CountriesRoot();
  auto* country = root ? root->FindChild(countryName) : nullptr;
  if (!country) {
    engine::Log::Warning("Country '" + countryName + "' not found.");
    return false;
  }
  // The ray starts 2 above the point and runs 10 down, so it reaches ground up to 8 below the
  // point. Starting higher lets a point lying on the surface still hit it.
  auto hit = engine::Physics::Raycast({point + glm::vec3(0, 2, 0), glm::vec3(0, -1, 0)}, 10.0f);
  if (!hit || !hit->collider) return false;
  // Climbs from the hit object towards the root and compares parents, so a collider at any depth
  // below the country counts, but one on the country object itself does not.
  for (auto* o = hit->collider->gameObject(); o; o = o->parent())
    if (o->parent() == country) return true;
  return false;
}

void CountryService::InitializeColors(Country* country) {
  if (!country || !country->data) return;
  auto& state = g_colors->byCountry[country->data->formatName];
  for (auto* piece : country->GetMyCountryPieces()) {
    // A piece that already has its democratic colour is neither redrawn nor repainted, which makes
    // repeated calls harmless to the colours on show.
    if (state.BaseDemocraticColors.contains(piece)) continue;
    const glm::vec4 hue = ColorService::GetDemocraticHue(true);
    state.BaseDemocraticColors[piece] = hue;
    state.CurrentColors[piece] = hue;
    MapShapes::SetBaseColor(piece, hue);
  }
}

void CountryService::UpdateColor(Country* country, bool fade) {
  if (!country || !country->data) return;
  const PoliticalState state = country->GetMyState();
  // Must come before the indexing below, which creates the entry: after that, the country would
  // look initialised and its pieces would never get their base colours here.
  if (!g_colors->byCountry.contains(country->data->formatName)) InitializeColors(country);
  auto& memory = g_colors->byCountry[country->data->formatName];
  const bool alliance = country->HasStatus(CountryStatuses::HAS_ALLIANCE);
  for (auto* piece : country->GetMyCountryPieces()) {
    // Covers a piece that was not there when the colours were initialised, so that a fade has a
    // colour to start from.
    if (!memory.CurrentColors.contains(piece)) memory.CurrentColors[piece] = ColorService::GetDemocraticHue(false);
    glm::vec4 target;
    // An alliance outranks the political state, so an allied country shows the allied hue even
    // when LOST or CORRUPTED.
    if (alliance) {
      target = ColorService::GetAlliedHue();
    } else if (state == PoliticalState::LOST) {
      target = ColorService::GetLostHue(true);
    } else if (state == PoliticalState::CORRUPTED) {
      target = ColorService::GetCorruptedHue(true);
    } else {
      auto base = memory.BaseDemocraticColors.find(piece);
      target = base != memory.BaseDemocraticColors.end() ? base->second : ColorService::GetDemocraticHue(false);
    }
    if (fade) {
      engine::Forget(ColorService::StartFade(MapShapes::RendererOf(piece), ColorService::FadeDuration,
                                             memory.CurrentColors[piece], target));
    } else {
      MapShapes::SetBaseColor(piece, target);
    }
    // Holds the target from the moment a fade is started, not the blend on screen, and the next
    // fade starts from this value.
    memory.CurrentColors[piece] = target;
  }
  CountryBorderService::ColorBorders(country);
}

const CountryService::CountryColorState* CountryService::GetColorState(const std::string& formatName) {
  // Uses find because indexing would add an empty entry, and UpdateColor would then skip
  // InitializeColors for that country.
  auto it = g_colors->byCountry.find(formatName);
  return it == g_colors->byCountry.end() ? nullptr : &it->second;
}

}  // namespace graft
