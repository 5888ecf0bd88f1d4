// The world build from the map objects and the definitions, the registry it leaves, and
// the fresh records of the countries.
#include <algorithm>
#include <fstream>

#include "WorldFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "world/CountryService.h"

namespace graft::testing {
namespace {

using engine::GameObject;
using engine::LogLevel;
using K = MapObjectDescription::Kind;

// The names come back in child order, so comparing the result with a list pins the order of the
// siblings as well as which ones are there.
std::vector<std::string> ChildNames(GameObject* o) {
  std::vector<std::string> names;
  for (auto* c : o->children()) names.push_back(c->name());
  return names;
}

// The evil name lists are filled because an empty one is reported during the build. Fields not set
// here keep the record's defaults, among them the start population of 2 million on which the range
// 1800 to 2200 further down rests.
CountrySpecification Definition(const std::string& f, std::vector<std::string> neighbours = {}) {
  CountrySpecification spec;
  spec.name = f;
  spec.formatName = f;
  spec.continent = ContinentNames::NORTH_AMERICA;
  spec.neighbours = std::move(neighbours);
  spec.firstnameMaleEvil = {"V"};
  spec.firstnameFemaleEvil = {"M"};
  spec.lastnameEvil = {"G"};
  return spec;
}

// Identity rotation and unit scale, so the area of a piece is simply size.x times size.y.
MapObjectDescription Piece(const std::string& name, glm::vec3 at, glm::vec2 size) {
  return {name, K::Piece, at, {1, 0, 0, 0}, {1, 1, 1}, MapBuilder::Slab(size), {}};
}
// A strip has no mesh, unlike a piece. Its scale has three different values, so a test can tell
// which axis the build has collapsed.
MapObjectDescription Strip(const std::string& name, K kind = K::Border) {
  return {name, kind, {0, 0, 0}, {1, 0, 0, 0}, {2, 0.3f, 0.5f}, nullptr, {}};
}

// Pieces by the dash-and-digits rule only, strips and pipes by their prefix; what matches
// no country stays where it was and is reported.
TEST_F(WorldFixture, BuildTakesPiecesStripsAndPipesIntoTheirCountries) {
  // The capture has to exist before the build, since the messages counted at the end are raised
  // while the world is built.
  engine::LogCapture log;
  MapDescription map;
  // CUBAX-1 begins with the letters of CUBA but is another name, and CUBA-BORDER-2 ends in a dash
  // and a digit but is still a strip. Both would land in the wrong place under a looser match.
  map.objects = {Piece("CUBA", {1, 0, 2}, {2, 1}),   Piece("CUBA-1", {4, 0, 2}, {1, 1}),
                 Piece("CUBA-12", {6, 0, 2}, {1, 1}), Piece("CUBAX-1", {9, 0, 2}, {1, 1}),
                 Strip("CUBA-BORDER-HAITI"),          Strip("CUBA-BORDER-2"),
                 Piece("HAITI", {1, 0, -3}, {1, 1}),  Strip("HAITI-CONNECTION-CUBA", K::Connection),
                 {"NOMESH", K::Piece, {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, nullptr, {}}};
  // HAITI does not list CUBA back; MISSING has no map object; NOMESH's object has no mesh.
  BuildWorld({Definition("CUBA", {"HAITI", ""}), Definition("HAITI"), Definition("MISSING"), Definition("NOMESH")},
             map);

  auto* root = engine::Scene::Find("World/Countries");
  // CUBA-1 and CUBA-12 have left the root for their country. CUBAX-1 and NOMESH are still there,
  // although neither became a country.
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"CUBA", "CUBAX-1", "HAITI", "NOMESH"}));
  auto* cuba = root->FindChild("CUBA");
  // The pieces lose their own names and all become CountryPiece, while a strip loses just the
  // country's prefix.
  EXPECT_EQ(ChildNames(cuba),
            (std::vector<std::string>{"CountryPiece", "CountryPiece", "CountryPiece", "BORDER-HAITI", "BORDER-2"}));
  EXPECT_EQ(cuba->transform().position(), glm::vec3(1, 0, 2));  // the main piece's place
  // Had the map position been taken as relative to CUBA at (1, 0, 2), this piece would stand at
  // (5, 0, 4).
  EXPECT_EQ(cuba->children()[1]->transform().position(), glm::vec3(4, 0, 2));  // moved, not displaced
  ASSERT_NE(cuba->GetComponent<Country>(), nullptr);
  EXPECT_NE(cuba->GetComponent<CountryTimeChange>(), nullptr);
  EXPECT_EQ(cuba->GetComponent<Country>()->specification->formatName, "CUBA");

  // The pipe starts inactive and flat: Strip gave it the scale (2, 0.3, 0.5), and the build sets
  // the middle value to 0.
  auto* pipe = engine::Scene::Find("World/Countries/HAITI/CONNECTION-CUBA");
  ASSERT_NE(pipe, nullptr);
  EXPECT_FALSE(pipe->activeSelf());
  EXPECT_EQ(pipe->transform().localScale(), glm::vec3(2, 0, 0.5f));  // collapsed along its vertical axis

  // The registry: name order, keyed by format name; the size order by map area.
  auto countries = WorldService::GetCountries();
  // Four definitions went in; MISSING and NOMESH give no country, so two are registered.
  ASSERT_EQ(countries.size(), 2u);
  EXPECT_EQ(countries[0]->name(), "CUBA");
  EXPECT_EQ(WorldService::GetCountry("HAITI"), countries[1]);
  EXPECT_EQ(WorldService::GetCountry("NOMESH"), nullptr);
  // An empty name must answer null and not match some country by accident.
  EXPECT_EQ(WorldService::GetCountry(""), nullptr);
  EXPECT_FLOAT_EQ(CountryService::CalculateCountrySize(countries[0]), 4.0f);  // 2 + 1 + 1
  EXPECT_EQ(WorldService::CalculateCountryFormatNamesSortedBySize(), (std::vector<std::string>{"CUBA", "HAITI"}));

  // Fresh records from the definitions, with a start population within 10 %.
  for (Country* c : countries) {
    ASSERT_TRUE(c->data);
    EXPECT_EQ(c->data->formatName, c->name());
    // The definition leaves the start population at 2 million, which is 2000 thousand; 10 % either
    // way gives 1800 up to, but not including, 2200.
    EXPECT_GE(c->data->populationThousands, 1800);
    EXPECT_LT(c->data->populationThousands, 2200);
    // The start value has to be the number that was drawn, not the definition's plain 2000.
    EXPECT_EQ(c->data->startPopulationThousands, c->data->populationThousands);
    EXPECT_GE(c->data->monthsBetweenElection, 38);
    EXPECT_LE(c->data->monthsBetweenElection, 48);
  }

  // An object without a mesh is reported in the same words as an object that is not there at all.
  EXPECT_EQ(log.Count(LogLevel::Error, "Country object not found: MISSING"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Country object not found: NOMESH"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Map object 'CUBAX-1' belongs to no defined country."), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'CUBA' has an empty neighbour entry."), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Neighbour 'HAITI' for country 'CUBA' does not list it as a neighbour."), 1u);
}

TEST_F(WorldFixture, FixtureWorldPathsAndDefinitionWarnings) {
  engine::LogCapture log;
  auto countries = EightCountries();
  std::vector<CountrySpecification> definitions;
  // The definitions are made by hand here, not by the overload that takes fixture countries, so
  // that they can be spoilt before the build reads them.
  for (const auto& c : countries) definitions.push_back(SpecificationOf(c));
  // Index 1 is BRAVO in the order of EightCountries.
  definitions[1].lastnameEvil.clear();
  definitions[1].neighbours.push_back("NOWHERE");
  BuildWorld(definitions, MapOf(countries));

  // A strip or pipe between two neighbours hangs under the one that comes first by name, hence
  // BORDER-BRAVO under ALPHA and BORDER-DELTA under CHARLIE.
  for (const char* path :
       {"World/Countries/ALPHA/CountryPiece", "World/Countries/ALPHA/BORDER", "World/Countries/ALPHA/BORDER-BRAVO",
        "World/Countries/ALPHA/CONNECTION-ECHO", "World/Countries/CHARLIE/BORDER-DELTA", "Actors/WorldLeaders"})
    EXPECT_NE(engine::Scene::Find(path), nullptr) << path;
  // The main slab counts as a piece too: DELTA has one island and HOTEL two.
  EXPECT_EQ(C("DELTA")->GetMyCountryPieces().size(), 2u);
  EXPECT_EQ(C("HOTEL")->GetMyCountryPieces().size(), 3u);
  EXPECT_EQ(WorldService::GetNumberOfCountries(), 8);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Missing evil lastname BRAVO"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Neighbour 'NOWHERE' for country 'BRAVO' is not a valid country format name."),
            1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "belongs to no defined country"), 0u);
}

// A building container elsewhere in the scene carries the country's name; the pieces are
// still the country's own.
TEST_F(WorldFixture, CountryPiecesAreFoundUnderTheCountryItself) {
  BuildWorld();
  auto* buildings = GameObject::Create("Buildings", engine::Scene::Find("Actors"));
  // The inner call makes a second ALPHA under the container, and the outer one gives it a
  // CountryPiece of its own as a decoy.
  GameObject::Create("CountryPiece", GameObject::Create("ALPHA", buildings));
  // This checks the premise: unless the search by name meets the decoy first, the rest of the test
  // would prove nothing.
  ASSERT_EQ(engine::Scene::FindByName("ALPHA")->parent(), buildings);  // a global find would go wrong
  auto pieces = C("ALPHA")->GetMyCountryPieces();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->parent(), C("ALPHA")->gameObject());
  EXPECT_EQ(CountryService::GetPositionIn(C("ALPHA"), 0.5f, 0.5f), glm::vec3(-12, 0, 6));
}

TEST_F(WorldFixture, PointsInsideAndAboveCountries) {
  BuildWorld();
  engine::LogCapture log;
  Country* alpha = C("ALPHA");  // 6 x 4 at (-12, 6)
  // Fractions are clamped to 0..1. The slab spans x -15 to -9 and z 4 to 8, so 1.5 counts as 1 and
  // gives x -9, and -1 counts as 0 and gives z 4.
  EXPECT_EQ(CountryService::GetPositionIn(alpha, 1.5f, -1.0f), glm::vec3(-9, 0, 4));
  EXPECT_EQ(CountryService::GetPositionIn(alpha, 0.0f, 1.0f), glm::vec3(-15, 0, 8));
  // A null country gives the origin and an error in the log, not a crash.
  EXPECT_EQ(CountryService::GetPositionIn(nullptr, 0.5f, 0.5f), glm::vec3(0.0f));
  EXPECT_EQ(log.Count(LogLevel::Error, "Country not found: "), 1u);

  EXPECT_TRUE(CountryService::IsAboveCountryPieces("ALPHA", {-12, 0, 6}));
  EXPECT_FALSE(CountryService::IsAboveCountryPieces("BRAVO", {-12, 0, 6}));
  EXPECT_FALSE(CountryService::IsAboveCountryPieces("ALPHA", {0, 0, 0}));  // open sea
  // DELTA's main slab ends at x = 9. The island is centred at 8 + 1 + 0.8 = 9.8, so this point can
  // be matched by the island alone.
  EXPECT_TRUE(CountryService::IsAboveCountryPieces("DELTA", {9.8f, 0, 6}));  // its island
  EXPECT_FALSE(CountryService::IsAboveCountryPieces("ZULU", {0, 0, 0}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "Country 'ZULU' not found."), 1u);
  // A hit on the country object itself, not one of its children, is not "above its pieces".
  auto* box = alpha->gameObject()->AddComponent<engine::BoxCollider>();
  box->center = {0, 0.5f, 0};
  // The same point answered true before the box was added to the country object.
  EXPECT_FALSE(CountryService::IsAboveCountryPieces("ALPHA", {-12, 0, 6}));
}

TEST_F(WorldFixture, SizeOrderScalesLeaders) {
  BuildWorld();
  // The areas are 25, 24, 12, 9, 6, 4.25, 4 and 1.5. Islands count at 0.25 each, which is what
  // puts DELTA ahead of GOLF, as both have a main slab of 4.
  auto order = WorldService::CalculateCountryFormatNamesSortedBySize();
  EXPECT_EQ(order, (std::vector<std::string>{"ECHO", "ALPHA", "BRAVO", "CHARLIE", "FOXTROT", "DELTA", "GOLF",
                                             "HOTEL"}));
  EXPECT_FLOAT_EQ(WorldService::GetScaleFactorComparedToOtherCountries("ECHO"), 1.0f);
  // The scale falls evenly with the place in the order, from 1 for the first to 0.4 for the last.
  // CHARLIE is at index 3 of 0..7, which gives about 0.743.
  EXPECT_FLOAT_EQ(WorldService::GetScaleFactorComparedToOtherCountries("CHARLIE"), 1.0f - 0.6f * 3 / 7);
  EXPECT_FLOAT_EQ(WorldService::GetScaleFactorComparedToOtherCountries("HOTEL"), 0.4f);
  EXPECT_FLOAT_EQ(WorldService::GetScaleFactorComparedToOtherCountries("NOWHERE"), 1.0f);
  EXPECT_EQ(WorldService::GetBiggestCountry(), C("ECHO"));
  EXPECT_EQ(WorldService::GetSmallestCountryFormatNames(2), (std::set<std::string>{"GOLF", "HOTEL"}));
  // Asking for more countries than there are gives all of them.
  EXPECT_EQ(WorldService::GetSmallestCountryFormatNames(15).size(), 8u);
}

TEST_F(WorldFixture, EmptyWorldAnswersSafely) {
  BuildWorld({}, MapDescription{});
  // With no countries the share must be 0, not the result of dividing by zero.
  EXPECT_EQ(WorldService::GetCorruptedCountriesPercentage(), 0.0f);
  // "All of none" would be true by plain logic, but an empty world must not count as fully
  // corrupt.
  EXPECT_FALSE(WorldService::AllWorldLeadersAreCorrupt());
  EXPECT_EQ(WorldService::GetRandomCountryFormatName(), "");
  EXPECT_FLOAT_EQ(WorldService::GetScaleFactorComparedToOtherCountries("ALPHA"), 1.0f);
  EXPECT_EQ(WorldService::GetBiggestCountry(), nullptr);
}

}  // namespace
}  // namespace graft::testing

namespace graft::testing {
namespace {

// One definition that does not read stops the whole load, and so the world build.
TEST_F(WorldFixture, ABadDefinitionFileStopsTheLoad) {
  // The files go under the fixture's own temporary directory, which TearDown removes.
  const auto root = dir_ / "assets";
  for (const char* label : {"countrydata", "vipleader", "worldevent"}) std::filesystem::create_directories(root / label);
  auto write = [&](const char* name, const char* text, const char* label = "countrydata") {
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(root / label / name) << text;
  };
  write("none.json", "null", "vipleader");
  write("none.json", "null", "worldevent");
  write("alpha.json", R"({"name": "Alpha", "formatName": "ALPHA"})");
  // The level 11 is the one bad value among these files; alpha reads well and would load without
  // it.
  write("bravo.json", R"({"name": "Bravo", "formatName": "BRAVO", "militaryLevel": 11})");
  write("empty.json", "null");
  engine::Assets::SetRoot(root);
  // Restoring in a destructor also covers an early return from a failed ASSERT. Otherwise later
  // tests in the process would look for assets in a deleted directory.
  struct RestoreRoot {
    ~RestoreRoot() { engine::Assets::SetRoot(GRAFT_ASSET_DIR); }
  } restore;
  engine::LogCapture log;
  auto load = CountryDefinitions::LoadAsync();
  EXPECT_TRUE(load.IsFaulted());
  // The failure is kept in the task and thrown when the result is asked for.
  EXPECT_THROW(load.Result(), std::runtime_error);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error parsing country file 'bravo'"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Failed to load countries via Assets."), 1u);

  // Mending the one file is enough, as a failed load does not stop a later one from succeeding.
  write("bravo.json", R"({"name": "Bravo", "formatName": "BRAVO"})");
  // The files changed under a root that was already set, so the assets are told to look again
  // before the second load.
  engine::Assets::Rescan();
  auto again = CountryDefinitions::LoadAsync();
  ASSERT_FALSE(again.IsFaulted());
  ASSERT_EQ(again.Result()->size(), 2u);  // the null definition is skipped
  // The result follows the file names, so bravo comes after alpha at index 1.
  EXPECT_EQ((*again.Result())[1]->formatName, "BRAVO");
}

}  // namespace
}  // namespace graft::testing
