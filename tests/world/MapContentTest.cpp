// Checks the shipped world content: the country definitions in
// assets/countrydata against each other and against the generated map in
// assets/map/world.json. The checks are a function over a definitions folder so
// that a copy with one broken file can be run through them; each problem names
// the file and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session/MapScene.h"
#include "world/MapAsset.h"

namespace fs = std::filesystem;
using nlohmann::json;
using graft::MapAsset;
using graft::MapObject;
using graft::MapObjectKind;

namespace {

// Taken from a macro set by the build, so the tests find the assets from whatever folder they are
// run in.
const fs::path kAssets = GRAFT_ASSET_DIR;

// ---------------------------------------------------------------------------
// What the checks need from one definition. Read from the JSON text for now;
// once the record layer reads CountrySpecification, these come from it.
struct Point {
  // ReadPoint leaves its target alone on failure, so a spot that could not be read stays at (0,
  // 0), the ground box's minimum corner.
  double x = 0, y = 0;
};

// A field that fails its check keeps the default given here. The defaults lie outside the valid
// ranges: a level of 0 is below 1..10, and continent 7 is above 0..6, so the per-continent count
// skips that country.
struct CountryFacts {
  // The bare file name without its folder, used as the start of each problem about this country.
  std::string file;
  std::string formatName;
  int developmentLevel = 0, economyLevel = 0, militaryLevel = 0;
  int continent = 7;
  Point worldLeaderPosition, headquarterPosition;
  std::vector<Point> buildingPositions;
  std::vector<std::string> neighbours;
};

constexpr int kContinents = 7;  // AFRICA 0 .. WEST_ASIA 6; NONE (7) is not a place
// Ethnicities are numbered from 0, so 3 is the highest valid number and 4 is rejected.
constexpr int kEthnicities = 4;
// Inclusive: a level of 10 passes and 11 does not.
constexpr int kMaxLevel = 10;

// The fixed spots where idle police choppers wait; they must all be over the sea.
constexpr std::array<std::array<float, 2>, 16> kIdleSpots{{
    {-1.92f, 0.78f}, {-1.82f, 0.18f}, {-1.74f, -0.48f}, {-1.48f, -1.02f}, {-0.98f, 0.48f}, {-0.82f, -0.48f},
    {-0.32f, 0.92f}, {-0.18f, -1.16f}, {0.34f, 0.9f},   {0.48f, -1.12f},  {0.86f, -0.62f}, {1.14f, 0.64f},
    {1.36f, -0.18f}, {1.62f, -0.86f},  {1.82f, 0.28f},  {1.96f, -0.42f},
}};

// Gathers problems instead of stopping at the first, so one run shows everything wrong with the
// content.
class Problems {
 public:
  // The "where: field: what" layout is relied on: the broken-file tests look for lines that begin
  // with "file: field", and some compare a whole line.
  void Add(const std::string& where, const std::string& field, const std::string& what) {
    list_.push_back(where + ": " + field + ": " + what);
  }
  const std::vector<std::string>& List() const { return list_; }
  std::string Text() const {
    std::string s;
    for (const auto& p : list_) s += p + "\n";
    return s;
  }

 private:
  std::vector<std::string> list_;
};

// An empty name fails explicitly, because all_of is true for an empty range. The plain ASCII
// ranges keep the result independent of the locale.
bool IsFormatName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// tolower is undefined for negative values other than EOF, and a char can be negative, hence the
// cast to unsigned char first.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// --- one file --------------------------------------------------------------

const std::set<std::string> kKnownKeys = {
    "name", "description", "formatName", "militaryLevel", "economyLevel", "developmentLevel", "bonusPayment",
    "worldLeaderPosition", "headquarterPosition", "buildingPositions", "firstnameMale", "firstnameMaleEvil",
    "firstnameFemale", "firstnameFemaleEvil", "lastname", "lastnameEvil", "startPopulationMillions", "ethnicities",
    "continent", "neighbours"};

// The tests run from left to right: the value must be an object and hold both keys before j["x"]
// is read, since reading a missing key of a const json is undefined. On false, p keeps what it
// held.
bool ReadPoint(const json& j, Point& p) {
  if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) return false;
  p = {j["x"].get<double>(), j["y"].get<double>()};
  return true;
}

// A spot given as fractions of the country's ground bounds. (0, 0) would mean
// "no authored spot", and the game clamps fractions to 0..1, so both are errors here.
void CheckSpot(const json& j, const std::string& file, const std::string& field, Point& out, Problems& problems) {
  // The spot is stored in out even when its range is wrong, so the map check still runs on it
  // later, where fractions are clamped.
  if (!ReadPoint(j, out)) {
    problems.Add(file, field, "needs {x, y} numbers");
  } else if (out.x < 0 || out.x > 1 || out.y < 0 || out.y > 1) {
    problems.Add(file, field, "fractions must lie in 0..1");
  } else if (out.x * out.x + out.y * out.y < 1e-10) {
    // Compares the squared distance from the corner, so anything nearer than about 0.00001 counts
    // as (0, 0). For example (0.000001, 0) gives 1e-12 and is reported, while (0.001, 0) gives
    // 1e-6 and passes.
    problems.Add(file, field, "(0, 0) means no authored spot");
  }
}

// Returns nothing only when the text is not a JSON object. Any other fault is added to the
// problems and the facts are still returned, so the checks across files and against the map can go
// on with the fields that were good.
std::optional<CountryFacts> CheckDefinition(const fs::path& path, Problems& problems) {
  const std::string file = path.filename().string();
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened leaves the text empty, which then fails to parse and is reported
  // as invalid JSON.
  text << in.rdbuf();
  json j;
  try {
    j = json::parse(text.str());
  } catch (const json::exception& e) {
    problems.Add(file, "(file)", std::string("not valid JSON: ") + e.what());
    return std::nullopt;
  }
  // The key lookups and j.value calls below need an object; on an array or a number j.value would
  // throw and end the test instead of naming the file.
  if (!j.is_object()) {
    problems.Add(file, "(file)", "is not one JSON object");
    return std::nullopt;
  }
  CountryFacts f;
  f.file = file;
  // Catches misspelt keys. A "neighbors" beside a correct "neighbours" would otherwise go
  // unnoticed, because no check below asks for it.
  for (const auto& [key, value] : j.items()) {
    if (!kKnownKeys.count(key)) problems.Add(file, key, "is not a field of a country definition");
  }
  // Reports a missing, non-string or empty text and returns an empty string for it. Only the
  // result for formatName is kept; the other two calls are made for the check alone.
  auto text_field = [&](const char* key) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
      problems.Add(file, key, "needs a non-empty text");
      return std::string();
    }
    return j[key].get<std::string>();
  };
  text_field("name");
  text_field("description");
  f.formatName = text_field("formatName");
  // An empty name has been reported already. The two tests are independent, so "PE-RU" in
  // peru.json gives two problems: the dash, and "pe-ru.json" not being the file's name.
  if (!f.formatName.empty()) {
    if (!IsFormatName(f.formatName)) problems.Add(file, "formatName", "'" + f.formatName + "' must be upper-case letters and digits, no dash");
    if (file != Lower(f.formatName) + ".json") problems.Add(file, "formatName", "'" + f.formatName + "' does not match the file name");
  }
  // The type is tested before get<int>, which would throw on a string. A level written as 5.0 is
  // refused too, because the parser stores it as a floating-point number. On failure out keeps its
  // 0.
  auto level = [&](const char* key, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<int>() < 1 || j[key].get<int>() > kMaxLevel) {
      problems.Add(file, key, "needs a whole number from 1 to " + std::to_string(kMaxLevel));
    } else {
      out = j[key].get<int>();
    }
  };
  level("developmentLevel", f.developmentLevel);
  level("economyLevel", f.economyLevel);
  level("militaryLevel", f.militaryLevel);
  // The factor may be fractional; 0 itself is refused and exactly 3 is accepted.
  if (!j.contains("bonusPayment") || !j["bonusPayment"].is_number() || j["bonusPayment"].get<double>() <= 0 ||
      j["bonusPayment"].get<double>() > 3) {
    problems.Add(file, "bonusPayment", "needs a factor above 0 and at most 3");
  }
  // A missing key is read as null, which ReadPoint refuses, so absent and malformed spots end in
  // the same message.
  CheckSpot(j.value("worldLeaderPosition", json()), file, "worldLeaderPosition", f.worldLeaderPosition, problems);
  CheckSpot(j.value("headquarterPosition", json()), file, "headquarterPosition", f.headquarterPosition, problems);
  const json spots = j.value("buildingPositions", json());
  if (!spots.is_array() || spots.size() < 2) {
    problems.Add(file, "buildingPositions", "needs at least two spots");
  } else {
    for (std::size_t i = 0; i < spots.size(); ++i) {
      Point p;
      CheckSpot(spots[i], file, "buildingPositions[" + std::to_string(i) + "]", p, problems);
      // Pushed even when the spot failed its check, so that an index in this list stays the index
      // in the file and the map check below names the right buildingPositions entry.
      f.buildingPositions.push_back(p);
    }
  }
  // Plain pools serve every leader; the Evil ones only corrupted leaders, so they can be shorter.
  const std::vector<std::pair<const char*, std::size_t>> pools = {
      {"firstnameMale", 20}, {"firstnameFemale", 20}, {"lastname", 20},
      {"firstnameMaleEvil", 6}, {"firstnameFemaleEvil", 6}, {"lastnameEvil", 6}};
  for (const auto& [key, minimum] : pools) {
    const json pool = j.value(key, json());
    // True for an empty array, because all_of has nothing to refuse there; the size comparison
    // below is what catches it. An empty lastnameEvil has size 0, which is under its minimum of 6.
    const bool names_ok = pool.is_array() && std::all_of(pool.begin(), pool.end(), [](const json& n) {
      return n.is_string() && !n.get<std::string>().empty();
    });
    if (!names_ok || pool.size() < minimum) problems.Add(file, key, "needs at least " + std::to_string(minimum) + " non-empty names");
  }
  if (!j.contains("startPopulationMillions") || !j["startPopulationMillions"].is_number_integer() ||
      j["startPopulationMillions"].get<long long>() < 1 || j["startPopulationMillions"].get<long long>() > 2000) {
    problems.Add(file, "startPopulationMillions", "needs a whole number of millions from 1 to 2000");
  }
  const json eth = j.value("ethnicities", json());
  std::set<int> seen;
  // Must be settled before the loop, which runs zero times for an empty list or a value that is
  // not an array and would leave the flag as it is.
  bool eth_ok = eth.is_array() && !eth.empty();
  for (const json& e : eth.is_array() ? eth : json::array()) {
    // The && chain stops at the first failure, so get<int> runs only on whole numbers and a number
    // enters seen only when it is in range. For [1, 1] the second insert reports that 1 is already
    // there, and the list fails.
    eth_ok = eth_ok && e.is_number_integer() && e.get<int>() >= 0 && e.get<int>() < kEthnicities && seen.insert(e.get<int>()).second;
  }
  if (!eth_ok) problems.Add(file, "ethnicities", "needs distinct ethnicity numbers 0 to " + std::to_string(kEthnicities - 1));
  if (!j.contains("continent") || !j["continent"].is_number_integer() || j["continent"].get<int>() < 0 ||
      j["continent"].get<int>() >= kContinents) {
    problems.Add(file, "continent", "needs a continent number 0 to " + std::to_string(kContinents - 1) + " (NONE is not allowed)");
  } else {
    // Stored only after the range check, so the field holds either 0..6 or the 7 it started with.
    f.continent = j["continent"].get<int>();
  }
  const json nb = j.value("neighbours", json());
  if (!nb.is_array() || nb.empty()) {
    problems.Add(file, "neighbours", "needs at least one neighbour");
  } else {
    for (const json& n : nb) {
      if (!n.is_string() || !IsFormatName(n.get<std::string>())) {
        // dump() writes the entry as JSON, so a number or an object in the list can be shown as
        // well as a string. The bad entry is left out of the facts, so later checks see
        // well-formed names only.
        problems.Add(file, "neighbours", "entry " + n.dump() + " is not a format name");
      } else {
        f.neighbours.push_back(n.get<std::string>());
      }
    }
  }
  return f;
}

// --- across files and against the map ---------------------------------------

// A country's pieces and the ground box of all of them, which the spots' fractions span.
struct CountryGround {
  // Points into the map's object list. The spot check compares these addresses with the object a
  // ray hits, so the ground and the raycaster must come from the same MapAsset, and it must
  // outlive both.
  std::vector<const MapObject*> pieces;
  graft::MapBounds box;
};
CountryGround GroundOf(const MapAsset& map, const std::string& formatName) {
  CountryGround g{graft::CountryPieces(map, formatName), {}};
  // front() below needs at least one piece. OverOwnCountry tests for the empty list before it uses
  // the box.
  if (g.pieces.empty()) return g;
  // The box starts as the first piece's own bounds, so the union below spans the pieces and
  // nothing else. Every further piece can shift where all of the country's fractions land.
  g.box = graft::WorldBounds(*g.pieces.front());
  for (const MapObject* p : g.pieces) {
    const auto b = graft::WorldBounds(*p);
    g.box.min = glm::min(g.box.min, b.min);
    g.box.max = glm::max(g.box.max, b.max);
  }
  return g;
}

// Turns the fraction into a world point and asks which piece lies under it. The box is a rectangle
// around an irregular country, so a fraction within 0..1 can still fall in the sea or on a
// neighbour. why is written on each false return and left alone on true.
bool OverOwnCountry(const graft::MapRaycaster& rays, const CountryGround& ground, Point fraction, std::string& why) {
  if (ground.pieces.empty()) {
    why = "the country has no map piece";
    return false;
  }
  const auto& box = ground.box;
  // Linear from the box's minimum to its maximum: with x from 10 to 12, a fraction of 0.25 gives
  // 10.5. The fraction's y runs along world z, since the ground is the x-z plane.
  const float x = box.min.x + static_cast<float>(std::clamp(fraction.x, 0.0, 1.0)) * (box.max.x - box.min.x);
  const float z = box.min.z + static_cast<float>(std::clamp(fraction.y, 0.0, 1.0)) * (box.max.z - box.min.z);
  // The same ray the game casts to ask whether a point lies on a country.
  const auto hit = rays.CastDown(x, z, 2.0f, 10.0f);
  const std::string at = "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
  if (!hit) {
    why = "world point " + at + " is over the sea";
    return false;
  }
  // Any of the country's pieces will do, so a spot on an outlying piece such as CUBA-1 passes for
  // CUBA.
  if (std::find(ground.pieces.begin(), ground.pieces.end(), hit->object) == ground.pieces.end()) {
    why = "world point " + at + " is over " + hit->object->name;
    return false;
  }
  return true;
}

// Splits "F-BORDER-G" / "F-CONNECTION-G" into F and G; false for other names.
bool SplitPairName(const std::string& name, const std::string& infix, std::string& a, std::string& b) {
  // For "CUBA-BORDER-HAITI" the infix is found at 4, giving "CUBA" and "HAITI". When it is not
  // found, a and b are left untouched, which lets the caller try a second infix without losing the
  // result of the first.
  const auto at = name.find(infix);
  if (at == std::string::npos || at == 0) return false;
  a = name.substr(0, at);
  b = name.substr(at + infix.size());
  return !b.empty();
}

// Works in stages that build on each other: read the files, index them by name, check the
// neighbour graph and the mix of countries, then hold the map's objects against the definitions
// and the definitions against the map. An empty result means that no check failed.
std::vector<std::string> CheckWorldContent(const fs::path& definitions, const MapAsset& map, const std::string& mapName) {
  Problems problems;
  std::vector<CountryFacts> countries;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(definitions)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // The order of a directory listing is unspecified. Sorting makes the output repeatable and fixes
  // which of two files with the same format name counts as the first.
  std::sort(files.begin(), files.end());
  if (files.empty()) problems.Add(definitions.string(), "(folder)", "holds no definitions");
  for (const auto& path : files) {
    if (auto f = CheckDefinition(path, problems)) countries.push_back(std::move(*f));
  }

  // Holds pointers into countries, so that vector must be complete here and must not grow
  // afterwards, or they would dangle.
  std::map<std::string, const CountryFacts*> byName;
  for (const auto& c : countries) {
    if (c.formatName.empty()) continue;
    // emplace keeps the entry already there, so the earlier file owns the name and the later one
    // is reported.
    if (!byName.emplace(c.formatName, &c).second) problems.Add(c.file, "formatName", "'" + c.formatName + "' is used by another file too");
  }
  for (const char* required : {"CUBA", "MIDDLEEAST"}) {
    // Reported against the folder, since there is no file to blame.
    if (!byName.count(required)) problems.Add(definitions.filename().string(), "formatName", std::string("no definition for ") + required);
  }
  for (const auto& c : countries) {
    std::set<std::string> seen;
    for (const auto& n : c.neighbours) {
      if (!seen.insert(n).second) problems.Add(c.file, "neighbours", n + " is listed twice");
      if (n == c.formatName) {
        problems.Add(c.file, "neighbours", "lists the country itself");
      } else if (!byName.count(n)) {
        problems.Add(c.file, "neighbours", n + " is not a defined country");
      } else {
        // The problem is filed under the country that does the listing, not the one that left it
        // out: when usa.json drops CUBA, it is cuba.json that is named.
        const auto& back = byName.at(n)->neighbours;
        if (std::find(back.begin(), back.end(), c.formatName) == back.end()) {
          problems.Add(c.file, "neighbours", n + " does not list " + c.formatName + " back");
        }
      }
    }
  }
  // Walks the neighbour lists breadth first from the alphabetically first country; whatever is not
  // reached is cut off from it. The guard is needed because begin() of an empty map cannot be
  // read.
  if (!byName.empty()) {
    std::set<std::string> reached{byName.begin()->first};
    std::queue<std::string> queue;
    queue.push(byName.begin()->first);
    while (!queue.empty()) {
      // Copied rather than referenced, because pop() destroys the front element.
      const std::string at = queue.front();
      queue.pop();
      for (const auto& n : byName.at(at)->neighbours) {
        // Names without a definition are skipped, as at() above would throw for them; they have
        // been reported already. insert() succeeds once per name, so each country is queued once
        // and the walk ends even though the graph has cycles.
        if (byName.count(n) && reached.insert(n).second) queue.push(n);
      }
    }
    for (const auto& [name, c] : byName) {
      if (!reached.count(name)) problems.Add(c->file, "neighbours", name + " cannot be reached from " + byName.begin()->first);
    }
  }
  // The mix the rules need: homeland candidates on several continents, and
  // countries rich enough to become super democracies.
  std::array<int, kContinents> perContinent{};
  std::set<int> candidateContinents;
  int candidates = 0, rich = 0;
  for (const auto& c : countries) {
    // Guards the array index below: a country whose continent failed its check still has 7, one
    // past the end.
    if (c.continent < 0 || c.continent >= kContinents) continue;
    ++perContinent[c.continent];
    // All three limits must hold: levels of 3 development, 4 military and 3 economy just qualify,
    // and one more in any of them does not.
    if (c.developmentLevel <= 3 && c.militaryLevel <= 4 && c.economyLevel <= 3) {
      ++candidates;
      candidateContinents.insert(c.continent);
    }
    if (c.economyLevel >= 9 && c.developmentLevel >= 8) ++rich;
  }
  for (int k = 0; k < kContinents; ++k) {
    if (perContinent[k] < 3) problems.Add(definitions.filename().string(), "continent", "continent " + std::to_string(k) + " has fewer than three countries");
  }
  // Both the number and the spread count: eight candidates on four continents still fail. The
  // message gives the number alone, so 8 or more in it means that the spread was too small.
  if (candidates < 8 || candidateContinents.size() < 5) {
    problems.Add(definitions.filename().string(), "developmentLevel", "too few homeland candidates (" + std::to_string(candidates) + ")");
  }
  if (rich < 2) problems.Add(definitions.filename().string(), "economyLevel", "too few countries that can become super democracies");

  const graft::MapRaycaster rays(map);
  std::set<std::pair<std::string, std::string>> pipes;
  for (const MapObject& o : map.objects) {
    // The part before the first dash: "CUBA-BORDER-HAITI" and "CUBA-99" both give CUBA. Without a
    // dash find() returns npos and substr takes the whole name.
    const std::string owner = o.name.substr(0, o.name.find('-'));
    if (!byName.count(owner)) {
      problems.Add(mapName, o.name, "belongs to no defined country");
      continue;
    }
    std::string a, b;
    const bool shared = SplitPairName(o.name, "-BORDER-", a, b);
    const bool pipe = SplitPairName(o.name, "-CONNECTION-", a, b);
    if (shared || pipe) {
      const auto& nb = byName.at(a)->neighbours;
      // One direction is enough here, because the neighbour lists have already been checked for
      // listing each other back.
      if (std::find(nb.begin(), nb.end(), b) == nb.end()) problems.Add(mapName, o.name, b + " is not a neighbour of " + a);
    }
    if (pipe) {
      // minmax puts the pair in alphabetical order, so CUBA-CONNECTION-USA and USA-CONNECTION-CUBA
      // are the same entry and the second one is reported. The lookup for missing pipes further
      // down relies on this order.
      if (!pipes.insert(std::minmax(a, b)).second) problems.Add(mapName, o.name, "a second pipe for the pair");
      const MapObject* from = map.Find(a);
      const MapObject* to = map.Find(b);
      // Without both main pieces there is no direction to compare with. A defined country that
      // lacks its piece is reported in the loop over the countries.
      if (from && to) {
        // Length along local x towards the other country, height along local y,
        // standing on the land top: the pipe grows and collapses along y.
        const glm::vec3 axis = o.rotation * glm::vec3(1, 0, 0);
        glm::vec3 dir = to->position - from->position;
        dir.y = 0;
        // The length test keeps normalize from dividing by zero when the two pieces share a
        // position. The dot product of two unit vectors is the cosine of the angle between them,
        // so 0.999 allows about 2.6 degrees. It is signed: a pipe pointing from G to F gives about
        // -1 and is reported.
        if (glm::length(dir) > 1e-4f && glm::dot(axis, glm::normalize(dir)) < 0.999f) {
          problems.Add(mapName, o.name, "local x does not point from " + a + " to " + b);
        }
        if (std::abs(glm::dot(o.rotation * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0))) < 0.999f) {
          problems.Add(mapName, o.name, "local y is not up");
        }
        const auto bounds = graft::WorldBounds(o);
        // Uses the lowest point of the placed pipe, so its position, scale and mesh all play a
        // part; up to 0.02 units above or below the land top is accepted.
        if (std::abs(bounds.min.y - map.meta.landTop) > 0.02f) problems.Add(mapName, o.name, "does not stand on the land top");
      }
    }
  }
  for (const auto& c : countries) {
    if (c.formatName.empty()) continue;
    const MapObject* main = map.Find(c.formatName);
    // A piece without triangles cannot be hit by a ray, so it is treated like a missing one.
    // Skipping the rest of the loop then avoids a further problem for every pipe and spot of the
    // same country.
    if (!main || main->kind != MapObjectKind::Piece || main->mesh.indices.empty()) {
      problems.Add(c.file, "formatName", "the map has no piece named " + c.formatName);
      continue;
    }
    for (const auto& n : c.neighbours) {
      // Asks for each pair once, from the country that sorts first, which also matches the order
      // the pairs are stored in: CUBA looks for {CUBA, USA}, and USA does not ask about CUBA.
      if (c.formatName < n && !pipes.count({c.formatName, n})) problems.Add(c.file, "neighbours", "the map has no pipe between " + c.formatName + " and " + n);
    }
    std::string why;
    // The ground is worked out once per country and shared by all of its spots.
    const CountryGround ground = GroundOf(map, c.formatName);
    if (!OverOwnCountry(rays, ground, c.worldLeaderPosition, why)) problems.Add(c.file, "worldLeaderPosition", why);
    if (!OverOwnCountry(rays, ground, c.headquarterPosition, why)) problems.Add(c.file, "headquarterPosition", why);
    for (std::size_t i = 0; i < c.buildingPositions.size(); ++i) {
      if (!OverOwnCountry(rays, ground, c.buildingPositions[i], why)) problems.Add(c.file, "buildingPositions[" + std::to_string(i) + "]", why);
    }
  }
  for (std::size_t i = 0; i < kIdleSpots.size(); ++i) {
    const auto [x, z] = kIdleSpots[i];
    // Here a hit is the error, the reverse of the spots above. The numbers in the messages count
    // from 1, so "idle spot 1" is kIdleSpots[0].
    if (const auto hit = rays.CastDown(x, z, 8.0f, 20.0f)) {
      problems.Add(mapName, "idle spot " + std::to_string(i + 1), "lies over " + hit->object->name);
    }
  }
  return problems.List();
}

// When the map cannot be loaded, that is the single problem returned and the definitions are not
// looked at. The line has the same "file: field: what" form as the others.
std::vector<std::string> CheckWorldContent(const fs::path& definitions, const fs::path& mapFile) {
  std::string error;
  const auto map = graft::LoadMapAsset(mapFile, &error);
  if (!map) return {mapFile.filename().string() + ": (file): " + error};
  return CheckWorldContent(definitions, *map, mapFile.filename().string());
}

// The shipped map, read once for the tests that break definitions.
const MapAsset& ShippedMap() {
  // Runs once, on first use. If loading fails, the failure is recorded in whichever test asked
  // first, and later tests get an empty map without a second message.
  static const MapAsset map = [] {
    std::string error;
    auto m = graft::LoadMapAsset(kAssets / "map" / "world.json", &error);
    if (!m) ADD_FAILURE() << error;
    return m ? std::move(*m) : MapAsset{};
  }();
  return map;
}

// The map as a view allowing `error` world units draws it: each object's coarsest level
// within that error in place of its mesh (the full map at 0).
MapAsset AtLevel(const MapAsset& map, float error) {
  // Works on a copy, because the shipped map is shared between the tests.
  MapAsset out = map;
  for (MapObject& o : out.objects) {
    // A later match overwrites an earlier one, and the reader demands that errors grow from level
    // to level, so the last match is the coarsest allowed. With levels at 0.01, 0.02 and 0.05 and
    // an allowance of 0.02, the second one stays.
    for (const graft::MapLevel& level : o.levels)
      if (level.error <= error) o.mesh = level.mesh;
    // Cleared only after the mesh has been copied out of the list; the result then stands as a
    // full map of its own.
    o.levels.clear();
  }
  return out;
}

// The errors of the levels the land is drawn at, the full map's 0 first.
std::vector<float> LandLevels(const MapAsset& map) {
  // The coarser errors are read from CUBA alone, which stands for the rest of the land. Without
  // that object the list is just the full map's 0.
  std::vector<float> errors{0.0f};
  if (const MapObject* cuba = map.Find("CUBA"))
    for (const graft::MapLevel& level : cuba->levels) errors.push_back(level.error);
  return errors;
}

std::string Joined(const std::vector<std::string>& list) {
  std::string s;
  for (const auto& p : list) s += p + "\n";
  return s;
}

// ---------------------------------------------------------------------------

TEST(MapContent, ShippedDefinitionsAndMapPass) {
  const auto problems = CheckWorldContent(kAssets / "countrydata", kAssets / "map" / "world.json");
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// Every level the map is drawn at holds what the full map holds: each spot over its own
// country, the idle spots over open sea, the pieces, strips and pipes of the same pairs.
TEST(MapContent, EveryLevelPassesAsTheFullMapDoes) {
  const std::vector<float> levels = LandLevels(ShippedMap());
  // The full map counts as one, so this asks for at least two coarser levels. Without it the loop
  // below could run zero times and the test would pass without checking anything.
  EXPECT_GE(levels.size(), 3u) << "the shipped map has coarser levels";
  for (std::size_t k = 1; k < levels.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "level " << k << ", error " << levels[k]);
    // Two equal errors would select the same meshes twice, so the list has to rise strictly.
    EXPECT_GT(levels[k], levels[k - 1]);
    const auto problems = CheckWorldContent(kAssets / "countrydata", AtLevel(ShippedMap(), levels[k]), "world.json");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
  }
}

// A copy of the shipped definitions in which a test breaks one file.
class MapContentBroken : public ::testing::Test {
 public:
  // The random suffix keeps test processes running at the same time out of each other's folder.
  // The shipped files are only read; a test changes the copy.
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("graft-countrydata-" + std::to_string(rd()));
    fs::create_directories(dir_);
    for (const auto& e : fs::directory_iterator(kAssets / "countrydata")) fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }

  json Read(const std::string& file) {
    std::ifstream in(dir_ / file);
    return json::parse(in);
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a check reads it back.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file, std::ios::trunc) << text; }
  // Rewrites the whole file from the changed JSON, so its layout may differ from the shipped one.
  // The checks look at the parsed content and are not affected.
  void Edit(const std::string& file, const std::function<void(json&)>& change) {
    json j = Read(file);
    change(j);
    Write(file, j.dump(2));
  }

  fs::path dir_;
};

TEST_F(MapContentBroken, OneBadFileIsNamedWithItsField) {
  struct Case {
    const char* what;
    std::function<void(MapContentBroken&)> breakIt;
    // The file expected to be named, which need not be the file the case edits.
    const char* file;
    const char* field;
  };
  // Each entry does one edit on an otherwise intact copy and gives the file and field the
  // resulting problem must start with.
  const std::vector<Case> cases = {
      {"level above the scale", [](auto& t) { t.Edit("cuba.json", [](json& j) { j["militaryLevel"] = 11; }); }, "cuba.json", "militaryLevel"},
      {"continent left out (reads as NONE)", [](auto& t) { t.Edit("cuba.json", [](json& j) { j.erase("continent"); }); }, "cuba.json", "continent"},
      {"continent NONE", [](auto& t) { t.Edit("peru.json", [](json& j) { j["continent"] = 7; }); }, "peru.json", "continent"},
      {"dash in the format name", [](auto& t) { t.Edit("peru.json", [](json& j) { j["formatName"] = "PE-RU"; }); }, "peru.json", "formatName"},
      {"unknown neighbour", [](auto& t) { t.Edit("peru.json", [](json& j) { j["neighbours"].push_back("ATLANTIS"); }); }, "peru.json", "neighbours"},
      {"one-sided neighbour", [](auto& t) { t.Edit("usa.json", [](json& j) {
         auto& n = j["neighbours"];
         // Relies on usa.json listing CUBA: if find() returned end(), erase would have nothing
         // valid to remove.
         n.erase(std::find(n.begin(), n.end(), "CUBA"));
       }); }, "cuba.json", "neighbours"},
      {"leader in the sea", [](auto& t) { t.Edit("chile.json", [](json& j) { j["worldLeaderPosition"] = json::object({{"x", 0.99}, {"y", 0.99}}); }); }, "chile.json", "worldLeaderPosition"},
      {"HQ spot (0, 0)", [](auto& t) { t.Edit("chile.json", [](json& j) { j["headquarterPosition"] = json::object({{"x", 0}, {"y", 0}}); }); }, "chile.json", "headquarterPosition"},
      {"single building spot", [](auto& t) { t.Edit("japan.json", [](json& j) { j["buildingPositions"] = json::array({j["buildingPositions"][0]}); }); }, "japan.json", "buildingPositions"},
      {"unknown ethnicity", [](auto& t) { t.Edit("japan.json", [](json& j) { j["ethnicities"] = json::array({4}); }); }, "japan.json", "ethnicities"},
      {"misspelt key", [](auto& t) { t.Edit("japan.json", [](json& j) { j["neighbors"] = j["neighbours"]; }); }, "japan.json", "neighbors"},
      {"empty evil pool", [](auto& t) { t.Edit("japan.json", [](json& j) { j["lastnameEvil"] = json::array(); }); }, "japan.json", "lastnameEvil"},
      {"not JSON", [](auto& t) { t.Write("india.json", "{\"name\": \"India\","); }, "india.json", "(file)"},
      {"definition without map piece", [](auto& t) { t.Edit("india.json", [](json& j) { j["formatName"] = "HINDUSTAN"; }); }, "india.json", "formatName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's own SetUp ran once for the whole test, so the copy is renewed by hand for each
    // case; otherwise the breaks would pile up. The copy of the last case is removed by the
    // fixture's own TearDown.
    TearDown();
    SetUp();
    c.breakIt(*this);
    const auto problems = CheckWorldContent(dir_, ShippedMap(), "world.json");
    const std::string prefix = std::string(c.file) + ": " + c.field;
    // rfind with position 0 can match at the start only, which makes it a starts-with test. Other
    // problems are allowed beside the expected one, because one break often has several effects:
    // renaming PERU also leaves its map objects without an owner.
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
    EXPECT_TRUE(named) << "expected a problem starting with '" << prefix << "', got:\n" << Joined(problems);
  }
}

TEST_F(MapContentBroken, DeletedDefinitionLeavesItsMapPiecesUnowned) {
  fs::remove(dir_ / "cuba.json");
  const auto problems = CheckWorldContent(dir_, ShippedMap(), "world.json");
  const std::string text = Joined(problems);
  // Checks both directions of the loss: the map still has the object without a definition, and the
  // list of required countries has a gap.
  EXPECT_NE(text.find("world.json: CUBA: belongs to no defined country"), std::string::npos) << text;
  EXPECT_NE(text.find("no definition for CUBA"), std::string::npos) << text;
}

TEST(MapContent, LandUnderAnIdleSpotIsReported) {
  MapAsset map = ShippedMap();
  MapObject island;
  // The part before the dash is CUBA, a defined country, so the island is not reported as unowned.
  island.name = "CUBA-99";
  island.position = {-1.9f, 0.0f, 0.8f};
  // A flat square of 0.2 units around the position, covering x -2.0 to -1.8 and z 0.7 to 0.9. The
  // first idle spot at (-1.92, 0.78) lies inside and the second at (-1.82, 0.18) does not. The
  // index order makes both triangles face up.
  island.mesh.vertices = {-0.1f, 0, -0.1f, 0.1f, 0, -0.1f, 0.1f, 0, 0.1f, -0.1f, 0, 0.1f};
  island.mesh.indices = {0, 2, 1, 0, 3, 2};
  map.objects.push_back(island);
  // (The island also stretches Cuba's ground bounds, which moves its spots off the land.)
  const auto problems = CheckWorldContent(kAssets / "countrydata", map, "world.json");
  EXPECT_EQ(std::count(problems.begin(), problems.end(), "world.json: idle spot 1: lies over CUBA-99"), 1) << Joined(problems);
  // Together with the exact line above, this shows that no other idle spot was reported.
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [](const std::string& p) { return p.find("idle spot") != std::string::npos; }), 1);
}

// The outlines are simplified at a tolerance the closest zoom cannot tell from the source's
// at a glance: a couple of pixels in the middle of a 720-line screen. A camera that comes
// closer needs the map made again, finer.
TEST(MapContent, OutlinesStayWithinAFewPixelsAtTheClosestZoom) {
  const auto& camera = graft::MapTuning();
  const double rad = std::acos(-1.0) / 180.0;
  // The camera's height divided by the sine of its pitch is the distance to the ground along the
  // view axis. Twice that times the tangent of half the field of view is the height seen there,
  // and 720 lines share it. For example height 1, pitch 90 and field of view 60 give 1.155 / 720,
  // about 0.0016 units per pixel.
  const double pixel = camera.minZoom / std::sin(camera.pitch * rad) * 2.0 * std::tan(camera.fieldOfView / 2.0 * rad) / 720.0;
  const float tolerance = ShippedMap().meta.outlineTolerance;
  // A tolerance of 0 would slip under the upper limit below without saying anything about the
  // outlines.
  EXPECT_GT(tolerance, 0.0f);
  EXPECT_LE(tolerance, 2.5 * pixel) << "a pixel at the closest zoom is " << pixel << " map units";
}

// The map's pieces leave out the walls of land borders, which the neighbour's top hides, but a
// coast without its wall would show the sea under the land's edge: every outline edge of a
// piece's top that no other piece's top shares has a wall hanging from it.
// At every level too: there, a border that two neighbours no longer drew alike would show as
// an outline edge of one piece only, and walls are left out only under borders both share.
TEST(MapContent, EveryCoastHasItsWall) {
  for (float level : LandLevels(ShippedMap())) {
  SCOPED_TRACE(::testing::Message() << "level error " << level);
  const MapAsset map = AtLevel(ShippedMap(), level);
  const float top = map.meta.landTop;
  using Key = std::array<long, 2>;
  // Rounds world x and z to thousandths, so corners of two pieces that differ by a tiny float
  // error get the same key: 1.2341 and 1.2344 both become 1234. The height is left out because
  // only points at the land top are keyed.
  auto key = [](glm::vec3 w) { return Key{std::lround(w.x * 1000.0), std::lround(w.z * 1000.0)}; };
  // Puts the two ends in a fixed order, since two triangles that share an edge usually run along
  // it in opposite directions.
  auto edge = [](Key a, Key b) { return a < b ? std::array<Key, 2>{a, b} : std::array<Key, 2>{b, a}; };
  std::map<std::array<Key, 2>, int> outlineUsers;                      // pieces whose top ends at the edge
  // Keyed by pointers into this level's map, so both are built afresh for each level along with
  // it.
  std::map<const MapObject*, std::set<std::array<Key, 2>>> outlines, walled;
  for (const MapObject& o : map.objects) {
    if (o.kind != MapObjectKind::Piece) continue;
    std::map<std::array<Key, 2>, int> topEdges;
    const auto& ix = o.mesh.indices;
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
      const glm::vec3 v[3] = {o.ToWorld(o.mesh.Vertex(ix[t])), o.ToWorld(o.mesh.Vertex(ix[t + 1])),
                              o.ToWorld(o.mesh.Vertex(ix[t + 2]))};
      // The number of corners exactly at the land top tells the triangles apart: 3 make a piece of
      // the top, and 2 make a wall triangle that hangs from an edge.
      int up = 0;
      for (const auto& p : v) up += p.y == top;
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 a = v[k], b = v[(k + 1) % 3];
        // Skips a wall triangle's edges that lead down. A wall triangle with just one corner at
        // the top adds nothing.
        if (a.y != top || b.y != top) continue;
        if (up == 3) ++topEdges[edge(key(a), key(b))];
        else walled[&o].insert(edge(key(a), key(b)));  // a wall triangle's edge along the top
      }
    }
    // An edge inside the top is used by two of the piece's triangles and counts 2; one used once
    // is where the top ends.
    for (const auto& [e, n] : topEdges)
      if (n == 1) {
        outlines[&o].insert(e);
        // Goes up at most once per piece, so the value is the number of pieces that end at this
        // edge: 1 is coast, 2 is a border drawn alike on both sides.
        ++outlineUsers[e];
      }
  }
  std::vector<std::string> bare;
  std::size_t coastEdges = 0;
  for (const auto& [piece, edges] : outlines)
    for (const auto& e : edges) {
      if (outlineUsers[e] > 1) continue;
      ++coastEdges;
      // Keeps the first five for the message; coastEdges still counts the rest.
      if (!walled[piece].count(e) && bare.size() < 5)
        bare.push_back(piece->name + " at (" + std::to_string(e[0][0] / 1000.0) + ", " + std::to_string(e[0][1] / 1000.0) + ") to (" + std::to_string(e[1][0] / 1000.0) + ", " + std::to_string(e[1][1] / 1000.0) + ")");
    }
  // Shows that the search found coast at all. If no corner matched the land top exactly, there
  // would be no outline edges and the test for bare ones would pass on nothing.
  EXPECT_GT(coastEdges, 1000u);
  EXPECT_TRUE(bare.empty()) << "coast without a wall: " << ::testing::PrintToString(bare);
  }
}

// ---------------------------------------------------------------------------
// The map reader on small hand-made maps.

std::string MiniMap(const std::string& object) {
  // Wraps the text in a valid meta block and an object list. The argument goes in unchanged, so
  // several objects can be passed joined by commas, and a malformed one reaches the reader as
  // written.
  return R"({"meta":{"format":1,"unitsPerDegree":0.28,"landTop":0,"landBottom":-0.15,"stripHeight":0.01,
             "bounds":{"min":[0,0,0],"max":[1,0,1]}},"objects":[)" + object + "]}";
}
const std::string kTriangle =
    R"({"name":"LAND","kind":"piece","position":[10,0,20],"rotation":[0,0,0,1],"scale":[2,1,2],
        "mesh":{"vertices":[0,0,0, 1,0,0, 0,0,1],"indices":[0,2,1]}})";

TEST(MapAsset, ReadsPlacementAndCastsRaysInWorldSpace) {
  std::string error;
  const auto map = graft::ParseMapAsset(MiniMap(kTriangle), &error);
  // ASSERT rather than EXPECT, because the lines below dereference the map.
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->objects.size(), 1u);
  const MapObject& o = map->objects[0];
  EXPECT_EQ(o.kind, MapObjectKind::Piece);
  // Scale comes before position: local x 1 times 2 plus 10 is 12, while z stays at 20.
  EXPECT_EQ(o.ToWorld({1, 0, 0}), glm::vec3(12, 0, 20));
  const graft::MapRaycaster rays(*map);
  // Scaled by 2 and moved to (10, 20): the triangle covers x 10..12, z 20..22 below the diagonal.
  const auto hit = rays.CastDown(10.5f, 20.5f, 2.0f, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &o);
  // The ray starts at height 2 and the triangle lies at 0, so the distance is measured from the
  // start of the ray.
  EXPECT_FLOAT_EQ(hit->distance, 2.0f);
  // In local units this is (0.9, 0.9), whose sum 1.8 is past the diagonal at 1. The hit above was
  // at (0.25, 0.25), with a sum of 0.5.
  EXPECT_FALSE(rays.CastDown(11.8f, 21.8f, 2.0f, 10.0f));  // beyond the diagonal
  EXPECT_FALSE(rays.CastDown(0.5f, 0.5f, 2.0f, 10.0f));    // the untransformed spot
  // Starting at height 1 with a length of 0.5, the ray ends at 0.5, above the triangle.
  EXPECT_FALSE(rays.CastDown(10.5f, 20.5f, 1.0f, 0.5f));   // ray too short to reach
  // The map holds a piece only, so a raycaster limited to borders finds nothing at the same point.
  EXPECT_FALSE(graft::MapRaycaster(*map, MapObjectKind::Border).CastDown(10.5f, 20.5f, 2.0f, 10.0f));
}

TEST(MapAsset, RotatedObjectIsPlacedByItsQuaternion) {
  // A quarter turn about +y takes local +x to world -z.
  const std::string rotated =
      R"({"name":"A-CONNECTION-B","kind":"connection","position":[0,0,0],"rotation":[0,0.70710678,0,0.70710678],
          "mesh":{"vertices":[],"indices":[]}})";
  std::string error;
  const auto map = graft::ParseMapAsset(MiniMap(rotated), &error);
  ASSERT_TRUE(map) << error;
  // The quaternion is written x, y, z, w: sine and cosine of 45 degrees make a turn of 90. The
  // object gives no scale, and the results below show that its length stays 1.
  const glm::vec3 w = map->objects[0].ToWorld({1, 0, 0});
  EXPECT_NEAR(w.x, 0.0f, 1e-6f);
  EXPECT_NEAR(w.z, -1.0f, 1e-6f);
}

TEST(MapAsset, RejectsMalformedMapsWithTheObjectNamed) {
  struct Case {
    std::string text;
    // A part of the message, not all of it, so the reader may add context around it.
    const char* expected;
  };
  // Where a case is about one field, the rest of the object is kept valid; an empty mesh is
  // allowed, so it can stand in there. Vertices are a flat list of numbers: [0,0,0] is one vertex,
  // which makes 0 the only valid index.
  const std::vector<Case> cases = {
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[0,0,0],"indices":[0,0,1]}})"), "'LAND': index 1 is out of range"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[0,0],"indices":[]}})"), "'LAND': vertex count 2"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[0,0,0],"indices":[0,0]}})"), "'LAND': index count 2"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[0,0,0],"indices":[0,0,-1]}})"), "index -1 is out of range"},
      {MiniMap(R"({"name":"../LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]}})"), "not a plain map name"},
      {MiniMap(R"({"name":"land","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]}})"), "not a plain map name"},
      {MiniMap(R"({"name":"LAND","kind":"lake","position":[0,0,0],"mesh":{"vertices":[],"indices":[]}})"), "unknown kind"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0],"mesh":{"vertices":[],"indices":[]}})"), "position needs 3 numbers"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"rotation":[0,0,0,2],"mesh":{"vertices":[],"indices":[]}})"), "not a unit quaternion"},
      {MiniMap(kTriangle + "," + kTriangle), "'LAND' is used twice"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]},
                   "levels":[{"error":0.1,"mesh":{"vertices":[0,0,0],"indices":[0,0,3]}}]})"),
       "'LAND': level 0: index 3 is out of range"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]},
                   "levels":[{"error":0.2,"mesh":{"vertices":[],"indices":[]}},{"error":0.1,"mesh":{"vertices":[],"indices":[]}}]})"),
       "'LAND': level 1: error must grow from level to level"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]},
                   "levels":[{"mesh":{"vertices":[],"indices":[]}}]})"),
       "'LAND': level 0: 'error' is missing"},
      {MiniMap(R"({"name":"LAND","kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]},"levels":{}})"),
       "'LAND': levels is not an array"},
      {R"({"meta":{"format":2},"objects":[]})", "unsupported format"},
      {"[1,2", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left from the case before cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(graft::ParseMapAsset(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "error was: " << error;
  }
}

TEST(MapAsset, PlainNamesAndCountryPieces) {
  EXPECT_TRUE(graft::IsPlainMapName("CUBA-BORDER-HAITI"));
  EXPECT_FALSE(graft::IsPlainMapName("CUBA--1"));
  EXPECT_FALSE(graft::IsPlainMapName("CUBA-"));
  EXPECT_FALSE(graft::IsPlainMapName("CU BA"));
  // The shared tail of every object in the list; the loop puts the name in front of it.
  const std::string empty = R"(,"kind":"piece","position":[0,0,0],"mesh":{"vertices":[],"indices":[]}})";
  std::string objects;
  // CUBAX-1 tests that the match is on the whole name before the dash, not on its first letters.
  // CUBA-BORDER-2 ends in a number but is still not a numbered piece.
  for (const char* n : {"CUBA", "CUBA-1", "CUBA-12", "CUBAX-1", "CUBA-BORDER-2"}) objects += std::string(objects.empty() ? "" : ",") + R"({"name":")" + n + "\"" + empty;
  const auto map = graft::ParseMapAsset(MiniMap(objects), nullptr);
  ASSERT_TRUE(map);
  std::vector<std::string> names;
  for (const MapObject* p : graft::CountryPieces(*map, "CUBA")) names.push_back(p->name);
  // The comparison includes the order, which is that of the objects in the map.
  EXPECT_EQ(names, (std::vector<std::string>{"CUBA", "CUBA-1", "CUBA-12"}));
}

}  // namespace
