/*
 * Keeps the registry of country objects in one static state: handles in registry order, an index
 * by name and a list of names by size. RebuildCountryCache fills all three from the children of
 * "World/Countries", and the queries read them instead of searching the scene.
 * BuildCountryModelsAsync creates the country objects and ends with that rebuild, so lookups by
 * name find nothing useful before it has run. A new game then shuffles the registry and a resume
 * puts it into saved order. The aggression methods work on the World's record, and the long
 * commands start one task per country and wait for them together.
 */
#include "world/WorldService.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/records/GameState.h"
#include "core/SceneUtilities.h"
#include "core/records/Tuning.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/TutorialService.h"
#include "operations/CovertServices.h"
#include "operations/SuspectService.h"
#include "presentation/Ocean.h"
#include "world/Country.h"
#include "world/CountryBorderService.h"
#include "world/CountryConnectionService.h"
#include "world/CountryDefinitions.h"
#include "world/CountryService.h"
#include "world/CountryTimeChange.h"
#include "world/MapBuilder.h"
#include "world/MapShapes.h"
#include "world/World.h"
#include "world/WorldConfig.h"

namespace graft {
namespace {
// The entries are handles, so a reader has to check what get() returns before using it. The order
// of `countries` is the registry order. The index and the size order are derived at a rebuild and
// stay as they are when a new game or a resume reorders `countries`.
struct WorldState {
  engine::Handle<World> world;
  engine::Handle<engine::GameObject> countriesRoot;
  std::vector<engine::Handle<Country>> countries;
  std::unordered_map<std::string, engine::Handle<Country>> byFormatName;
  std::vector<std::string> countriesSortedBySize;
  // 0 doubles as "not counted yet", which is why a cached read recounts it.
  int percentageCorruptedCountries = 0;
};
engine::StaticState<WorldState> g_world;

// F + "-" + digits (the pattern "-[0-9]+$" with exactly F before it): a further piece of
// the country F.
bool IsFurtherPiece(std::string_view objectName, std::string_view formatName) {
  // The 2 stands for the dash and at least one digit: "CUBA-1" has 6 characters and passes for
  // "CUBA", while "CUBA-" has 5 and fails. Without it an empty digit part would pass, since all_of
  // is true for an empty range, and the index below could run past the end.
  if (objectName.size() < formatName.size() + 2 || !objectName.starts_with(formatName)) return false;
  if (objectName[formatName.size()] != '-') return false;
  const std::string_view digits = objectName.substr(formatName.size() + 1);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// ---- registry and lookup -------------------------------------------------------------

engine::GameObject* WorldService::CountriesRoot() {
  if (auto* root = g_world->countriesRoot.get()) return root;
  auto* root = engine::Scene::Find("World/Countries");
  // A failed search stores null, so the next call searches the scene again.
  g_world->countriesRoot = root;
  return root;
}

// List and index are emptied before the root is looked up, so a missing root leaves no registered
// countries. Children without a Country component are passed over.
void WorldService::RebuildCountryCache() {
  auto& state = *g_world;
  state.countries.clear();
  state.byFormatName.clear();
  auto* root = CountriesRoot();
  if (!root) return;
  for (auto* child : root->children()) {
    auto* country = child->GetComponent<Country>();
    if (!country) continue;
    state.countries.emplace_back(country);
    const std::string key =
        country->data && !country->data->formatName.empty() ? country->data->formatName : child->name();
    // The first sibling with a name keeps it. A later one with the same name stays in the list but
    // cannot be reached through GetCountry.
    if (!key.empty() && !state.byFormatName.contains(key)) state.byFormatName.emplace(key, country);
  }
  // Has to come last: the calculation reads the registry just filled above.
  state.countriesSortedBySize = CalculateCountryFormatNamesSortedBySize();
}

// Returns a fresh list, so callers may reorder it without touching the registry. Handles that give
// null are left out, so the result can be shorter than the stored list.
std::vector<Country*> WorldService::GetCountries() {
  std::vector<Country*> out;
  out.reserve(g_world->countries.size());
  for (auto& handle : g_world->countries)
    if (auto* country = handle.get()) out.push_back(country);
  return out;
}

int WorldService::GetNumberOfCountries() { return static_cast<int>(GetCountries().size()); }

Country* WorldService::GetCountry(const std::string& formatName) {
  if (formatName.empty()) return nullptr;
  auto it = g_world->byFormatName.find(formatName);
  // The index can still hold a name whose handle gives null, so a found entry may return null as
  // well.
  return it == g_world->byFormatName.end() ? nullptr : it->second.get();
}

CountryData* WorldService::GetCountryData(const std::string& formatName) {
  auto* country = GetCountry(formatName);
  return country ? country->data.get() : nullptr;
}

World* WorldService::GetWorld() {
  if (auto* world = g_world->world.get()) return world;
  auto* object = engine::Scene::Find("World");
  auto* world = object ? object->GetComponent<World>() : nullptr;
  g_world->world = world;
  return world;
}

// The name is taken by value because the coroutine can be suspended while the definitions load,
// and a reference to a caller's temporary could be dangling by then. Gives null when no definition
// has the name.
engine::Task<std::shared_ptr<const CountrySpecification>> WorldService::GetCountrySpecification(
    std::string formatName) {
  auto definitions = co_await CountryDefinitions::LoadAsync();
  for (const auto& definition : *definitions)
    if (definition->formatName == formatName) co_return definition;
  co_return nullptr;
}

engine::GameObject* WorldService::GetOneWorldLeader() {
  auto* leader = engine::Scene::FindComponent<WorldLeader>();
  return leader ? leader->gameObject() : nullptr;
}

// ---- size order ----------------------------------------------------------------------

std::vector<std::string> WorldService::CalculateCountryFormatNamesSortedBySize() {
  std::vector<std::pair<std::string, float>> sized;
  for (Country* country : GetCountries()) sized.emplace_back(country->name(), CountryService::CalculateCountrySize(country));
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> names;
  names.reserve(sized.size());
  for (auto& entry : sized) names.push_back(std::move(entry.first));
  return names;
}

// The factor follows the rank, not the area itself. With five countries the third has i = 2 and n
// = 5, so it gets 1 - 0.6 * 2/4 = 0.7. A list of one returns early, which also keeps n - 1 from
// being zero.
float WorldService::GetScaleFactorComparedToOtherCountries(const std::string& countryName) {
  const auto& order = g_world->countriesSortedBySize;
  if (order.size() <= 1) return 1.0f;
  auto it = std::find(order.begin(), order.end(), countryName);
  if (it == order.end()) return 1.0f;
  const float i = static_cast<float>(it - order.begin());
  const float n = static_cast<float>(order.size());
  return 1.0f - 0.6f * Clamp01(i / (n - 1.0f));
}

Country* WorldService::GetBiggestCountry() {
  // An empty registry is rebuilt first, so this also answers when no rebuild has run yet.
  if (g_world->countries.empty()) RebuildCountryCache();
  const auto& order = g_world->countriesSortedBySize;
  return order.empty() ? nullptr : GetCountry(order.front());
}

std::set<std::string> WorldService::GetSmallestCountryFormatNames(int count) {
  if (g_world->countriesSortedBySize.empty()) RebuildCountryCache();
  const auto& order = g_world->countriesSortedBySize;
  // A negative count takes none and a count beyond the list takes the whole of it, so the iterator
  // below never moves before begin(). With ten countries and a count of 3 the last three names are
  // taken. The set sorts them by name, so their size order is lost.
  const std::size_t take = std::min(order.size(), static_cast<std::size_t>(std::max(0, count)));
  return std::set<std::string>(order.end() - static_cast<std::ptrdiff_t>(take), order.end());
}

// ---- queries by state -------------------------------------------------------------------

std::vector<Country*> WorldService::GetCountries(PoliticalState state) {
  std::vector<Country*> out;
  for (Country* country : GetCountries())
    if (country->GetMyState() == state) out.push_back(country);
  return out;
}

// The pointers are borrowed from the countries' shared records; the caller does not own them.
std::vector<CountryData*> WorldService::GetCountriesData(PoliticalState politicalState, bool aliveOnly) {
  std::vector<CountryData*> out;
  for (Country* country : GetCountries()) {
    if (!country->data || country->GetMyState() != politicalState) continue;
    if (aliveOnly && !country->MyWorldLeaderIsAlive()) continue;
    out.push_back(country->data.get());
  }
  return out;
}

int WorldService::GetCorruptedCountriesCount() { return static_cast<int>(GetCountries(PoliticalState::CORRUPTED).size()); }

// A fraction from 0 to 1, not a whole percent: 3 of 12 gives 0.25. No countries give 0 instead of
// a division by zero.
float WorldService::GetCorruptedCountriesPercentage() {
  const int n = GetNumberOfCountries();
  if (n == 0) return 0.0f;
  return static_cast<float>(GetCorruptedCountriesCount()) / static_cast<float>(n);
}

int WorldService::GetCorruptedCountriesPercent(bool cached) {
  auto& stored = g_world->percentageCorruptedCountries;
  // `stored` is a reference into the state, so an uncached call also refreshes what later cached
  // calls return. In the default rounding mode halves go to the even number: 1 of 8 is 12.5 and
  // gives 12, 3 of 8 is 37.5 and gives 38.
  if (!cached || stored == 0) stored = static_cast<int>(std::nearbyint(GetCorruptedCountriesPercentage() * 100.0f));
  return stored;
}

bool WorldService::AllWorldLeadersAreCorrupt() {
  auto countries = GetCountries();
  // all_of is true for an empty list, so without this line a world with no countries would count
  // as fully corrupted.
  if (countries.empty()) return false;
  return std::all_of(countries.begin(), countries.end(),
                     [](Country* c) { return c->GetMyState() == PoliticalState::CORRUPTED; });
}

// Countries without a record are left out first, because the comparison reads the record
// unchecked. Power is the plain sum of the three levels, so 5, 3 and 2 rank as 10, highest first;
// equal sums keep registry order.
std::vector<Country*> WorldService::GetCountriesSortedByPower() {
  std::vector<Country*> out;
  for (Country* country : GetCountries())
    if (country->data) out.push_back(country);
  auto power = [](const Country* c) {
    return c->data->militaryLevel + c->data->economyLevel + c->data->developmentLevel;
  };
  std::stable_sort(out.begin(), out.end(), [&](const Country* a, const Country* b) { return power(a) > power(b); });
  return out;
}

// Walks the children directly, so the result has sibling order even after a new game or a resume
// has reordered the registry.
std::vector<engine::GameObject*> WorldService::GetDemocraticCountries() {
  std::vector<engine::GameObject*> out;
  auto* root = CountriesRoot();
  if (!root) return out;
  for (auto* child : root->children()) {
    auto* country = child->GetComponent<Country>();
    if (country && country->GetMyState() == PoliticalState::DEMOCRATIC) out.push_back(child);
  }
  return out;
}

std::vector<Country*> WorldService::GetShuffledCountries() {
  // A copy is shuffled, so the registry order stays. CreateWorldLeadersForNewGame shuffles the
  // registry itself.
  auto countries = GetCountries();
  ShuffleInPlace(countries);
  return countries;
}

std::string WorldService::GetRandomCountryFormatName() {
  auto countries = GetCountries();
  if (countries.empty()) return "";
  // The index relies on Range leaving out its upper bound: three countries give 0, 1 or 2.
  Country* country = countries[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(countries.size())))];
  return country->data ? country->data->formatName : country->name();
}

// ---- records gathered for a save ------------------------------------------------------

std::vector<std::shared_ptr<CountryData>> WorldService::GetCountryDataList() {
  // The list shares the live records instead of copying them, so a later change to a country shows
  // in it too.
  std::vector<std::shared_ptr<CountryData>> out;
  for (Country* country : GetCountries())
    if (country->data && !country->data->name.empty()) out.push_back(country->data);
  return out;
}

std::map<std::string, std::shared_ptr<WorldLeaderData>> WorldService::GetWorldLeaderDataList() {
  std::map<std::string, std::shared_ptr<WorldLeaderData>> out;
  for (WorldLeader* leader : WorldLeaderService::GetAll()) {
    if (!leader->data || leader->GetFullName().empty()) continue;
    // One entry per country: if two leaders carry the same country name, the later one in GetAll
    // replaces the earlier.
    out[leader->data->countryFormatName] = leader->data;
  }
  return out;
}

// Gathers the whole map for a single lookup; to look up many names, take GetWorldLeaderDataList
// once.
std::shared_ptr<WorldLeaderData> WorldService::GetWorldLeaderData(const std::string& formatName) {
  auto all = GetWorldLeaderDataList();
  auto it = all.find(formatName);
  return it == all.end() ? nullptr : it->second;
}

// ---- world aggression -------------------------------------------------------------------

int WorldService::GetWorldAggression() {
  auto* world = GetWorld();
  return world && world->data ? world->data->worldAggression : 0;
}

// Aggression 0 gives 1.0, 40 gives 1.4 and 100 gives 2.0. The clamp holds the result in that range
// whatever the record contains.
float WorldService::GetWorldAggressionPriceMultiplier() {
  return 1.0f + static_cast<float>(std::clamp(GetWorldAggression(), 0, 100)) / 100.0f;
}

// A null record counts as 0, leaving the world's share alone. The sum is capped: 70 of its own and
// 50 of the world give 100, not 120.
int WorldService::GetCombinedAggression(const CountryData* countryData) {
  const int own = countryData ? countryData->aggression : 0;
  return std::clamp(own + GetWorldAggression(), 0, 100);
}

float WorldService::GetCombinedAggressionPriceMultiplier(const CountryData* countryData) {
  return 1.0f + static_cast<float>(GetCombinedAggression(countryData)) / 100.0f;
}

// With a top level of 9, a development of 5 gives d = 4/8 = 0.5, and suspect tier 2 gives s = 1.5,
// so a base of 4 becomes 1.5 * 4 * 1.5 = 9. The largest factor is 2 * 1.75 = 3.5. A null country
// counts as level 1 without a leader and gets the base back.
int WorldService::GetCountryScaledAggressionIncrease(Country* country, int baseIncrease) {
  if (baseIncrease <= 0) return 0;
  const int development = country && country->data ? country->data->developmentLevel : 1;
  const int top = CountryConfig::MaxCountryLevel();
  // A top level of 1 would divide by zero, so it is handled apart.
  const float d = top == 1 ? 0.0f
                           : Clamp01(static_cast<float>(std::clamp(development, 1, top) - 1) /
                                     static_cast<float>(top - 1));
  float s = 1.0f;
  if (auto* leader = country ? country->GetMyWorldLeader() : nullptr)
    s = 1.0f + 0.25f * static_cast<float>(std::clamp(SuspectService::GetSuspectTier(leader), 0, 3));
  const float v = (1.0f + d) * static_cast<float>(baseIncrease) * s;
  return std::max(baseIncrease, static_cast<int>(std::nearbyint(v)));
}

// Only raises the value; zero and negative increases are ignored, as is a missing World.
void WorldService::IncreaseWorldAggression(int increase) {
  auto* world = GetWorld();
  if (increase <= 0 || !world || !world->data) return;
  // The sum is made in long long, so a huge increase cannot overflow int before the cap of 100
  // applies.
  world->data->worldAggression = static_cast<int>(
      std::min<long long>(100, static_cast<long long>(world->data->worldAggression) + increase));
  TutorialService::ShowWorldAggressionTutorial();
}

void WorldService::IncreaseWorldAggression(Country* country, int baseIncrease) {
  IncreaseWorldAggression(GetCountryScaledAggressionIncrease(country, baseIncrease));
}

// ---- world-wide commands -----------------------------------------------------------------

void WorldService::RewardDisciplin(int disciplineReward) {
  // The list is gathered before the first change, so a country whose state changes during the loop
  // does not disturb it.
  for (Country* country : GetCountries(PoliticalState::CORRUPTED))
    if (country->data) country->ChangeDiscipline(disciplineReward);
}

void WorldService::DelayAllianceCreation(int delay) {
  auto* world = GetWorld();
  if (!world || !world->data) {
    engine::Log::Warning("WorldService: no World to delay the alliance on.");
    return;
  }
  // Delays add up: two calls with 3 and 2 lengthen the pause by 5.
  world->data->pauseAllianceCreation += delay;
}

// ---- build ---------------------------------------------------------------------------------

engine::Task<void> WorldService::BuildCountryModelsAsync() {
  auto definitions = co_await CountryDefinitions::LoadAsync();
  auto* root = CountriesRoot();
  if (!root) throw std::runtime_error("World/Countries not found in scene");
  // Only an empty folder gets the built-in map; map objects already placed there are used as they
  // are.
  if (root->childCount() == 0) MapBuilder::BuildBuiltInMap(root);
  // A copy, because the loop adds country objects to the root and moves pieces out of it, which
  // would change the list being walked.
  const std::vector<engine::GameObject*> snapshot = root->children();
  for (const auto& definition : *definitions) {
    const std::string& f = definition->formatName;
    auto main = std::find_if(snapshot.begin(), snapshot.end(), [&f](auto* o) { return o->name() == f; });
    // A country without a usable main piece is skipped whole. Its further pieces stay under the
    // root and are reported by the check after the loop.
    if (main == snapshot.end() || !MapShapes::CarriesMesh(*main)) {
      engine::Log::Warning("No map piece with a mesh for country " + f);
      continue;
    }
    auto* countryObject = engine::GameObject::Create(f, root);
    auto* country = countryObject->AddComponent<Country>();
    country->specification = definition;
    countryObject->AddComponent<CountryTimeChange>();
    // The main piece's position becomes the country's own, which WorldNavigation uses as the end
    // point of its links.
    countryObject->transform().SetPosition((*main)->transform().position());
    (*main)->SetName("CountryPiece");
    (*main)->SetParent(countryObject, true);
    // Renaming a claimed piece also keeps it from matching a later definition.
    for (auto* object : snapshot) {
      if (!IsFurtherPiece(object->name(), f)) continue;
      object->SetName("CountryPiece");
      object->SetParent(countryObject, true);
    }
    CountryBorderService::BuildBorders(countryObject, f, snapshot);
    CountryConnectionService::BuildConnections(countryObject, f, snapshot);
  }
  // Goes over the snapshot and not the root's children, which by now include the new country
  // objects. Whatever still sits directly under the root was claimed by no country.
  for (auto* object : snapshot)
    if (object->parent() == root)
      engine::Log::Warning("Map object '" + object->name() + "' belongs to no defined country.");
  // Must precede the rebuild, which takes its registry order from the siblings.
  SceneObjectService::SortChildrenAlphabetically(root);
  RebuildCountryCache();
}

engine::Task<void> WorldService::GenerateCountriesByBaseDefinition() {
  auto definitions = co_await CountryDefinitions::LoadAsync();
  std::vector<engine::Task<bool>> made;
  for (const auto& definition : *definitions) made.push_back(CountryService::DefineCountryData(definition));
  co_await engine::WhenAll(std::move(made));
}

// ---- new game, resume and reset ---------------------------------------------------------

engine::Task<void> WorldService::CreateWorldLeadersForNewGame() {
  // Every new game shuffles from the build's name order, so a seed gives the same starting
  // world however many games the process has run before.
  RebuildCountryCache();
  // Shuffles the registry itself, so the order lasts after this call. It also decides which
  // countries reach the limited LOST places first.
  ShuffleInPlace(g_world->countries);
  int lost = 0;
  const int max = WorldConfig::MaxLostCountriesAtStart();
  std::vector<engine::Task<engine::GameObject*>> created;
  for (Country* country : GetCountries()) {
    const PoliticalState state = DecideInitialPoliticalState(country, lost, max);
    created.push_back(WorldLeaderService::CreateWorldLeader(country, state, true));
  }
  co_await engine::WhenAll(std::move(created));
}

// The draw comes first, even when no LOST place is left, so the number of draws does not depend on
// the limit. With a limit of 2, the first two countries that fail it become LOST and a third
// becomes DEMOCRATIC. A null country or one without a record skips the draw and takes a place if
// one is left.
PoliticalState WorldService::DecideInitialPoliticalState(Country* country, int& lostCountriesCreated,
                                                         int maxLostCountries) {
  if (country && country->data && IsDemocraticRandomly(*country->data)) return PoliticalState::DEMOCRATIC;
  if (lostCountriesCreated < maxLostCountries) {
    ++lostCountriesCreated;
    return PoliticalState::LOST;
  }
  return PoliticalState::DEMOCRATIC;
}

// The chance is 25 percent for levels 0 to 2, 65 for 3 to 5 and 95 for 6 and 7. Levels from 8 up
// and negative ones are decided without a draw, so moving the draw above them would shift the
// later results of a seed.
bool WorldService::IsDemocraticRandomly(const CountryData& countryData) {
  const int development = countryData.developmentLevel;
  if (development >= 8) return true;
  if (development < 0) return false;
  const int r = engine::Random::Range(0, 100);
  if (development >= 6) return r < 95;
  if (development >= 3) return r < 65;
  return r < 25;
}

engine::Task<void> WorldService::ResumeCountriesAndWorldLeaders(GameState& gameState) {
  // Copies of the shared records: the state itself may be replaced while the resumes wait.
  const auto records = gameState.countryDataList;
  const auto leaders = gameState.worldLeaderList;
  std::vector<engine::Task<void>> resumed;
  for (const auto& record : records) {
    if (!record) continue;
    auto leader = leaders.find(record->formatName);
    // A country whose leader is not in the save is still resumed, with a null leader record.
    resumed.push_back(CountryService::ResumeCountry(record, leader == leaders.end() ? nullptr : leader->second));
  }
  co_await engine::WhenAll(std::move(resumed));
  // The saved order is the registry order the game had: keep it, so the resumed game
  // walks its countries as before and saves them in the same order. Countries the save
  // does not list follow in their current order.
  auto& registry = g_world->countries;
  // Built aside because the second loop still reads the registry. Saved B, A with a registry of A,
  // B, C gives B, A, C. Saved names that no country has are skipped, and a name listed twice
  // counts once.
  std::vector<engine::Handle<Country>> ordered;
  for (const auto& record : records)
    if (Country* country = record ? GetCountry(record->formatName) : nullptr)
      if (std::find(ordered.begin(), ordered.end(), country) == ordered.end()) ordered.emplace_back(country);
  // Handles that have become empty are dropped here.
  for (auto& handle : registry)
    if (handle && std::find(ordered.begin(), ordered.end(), handle) == ordered.end()) ordered.push_back(handle);
  registry = std::move(ordered);
}

// The steps run one after the other: the ocean finishes before the headquarters is reset, and the
// countries finish before the assassins and police are.
engine::Task<void> WorldService::ResetWorld() {
  co_await ResetOcean();
  HQService::ResetHQ();
  co_await ResetCountries();
  AssassinService::ResetAssassins();
  PoliceService::ResetPolice();
  // 0 makes the next cached read count again, so the old game's percentage does not carry over.
  g_world->percentageCorruptedCountries = 0;
}

engine::Task<void> WorldService::ResetCountries() {
  std::vector<engine::Task<void>> resets;
  // The resets are all created first and then awaited together, so none may rely on another
  // country being done.
  for (Country* country : GetCountries()) resets.push_back(country->ResetMyself());
  co_await engine::WhenAll(std::move(resets));
}

engine::Task<void> WorldService::ResetOcean() {
  if (Ocean* ocean = Ocean::Instance()) co_await ocean->ResetOceanAsync();
}

}  // namespace graft
