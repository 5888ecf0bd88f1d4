// The built-in definitions and scenarios of DataManagerService.
#include <stdexcept>

#include "core/DataManagerService.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {
// Shared by the loader, CachedGameInitData and UseGameInitData; null until a load succeeds or a
// caller supplies a set.
struct SpecificationState {
  std::shared_ptr<const GameInitData> cached;
};
engine::StaticState<SpecificationState> g_specs;

constexpr const char* kScenarioFolder = "Scenarios";

// Parses one definition text; a text holding null is skipped. A failure names the file in
// the log and is thrown on to the loader, which fails the label.
template <class Spec, class Read>
void ParseDefinition(const engine::AssetEntry& asset, const std::string& text, const char* what,
                     std::vector<Spec>& into, Read read) {
  nlohmann::json json;
  engine::ReadResult result = engine::ParseJsonText(text, json);
  if (result && json.is_null()) return;
  Spec spec;
  std::string error = result.error;
  // The short circuit keeps `read` away from text that did not parse; `error` then still holds the
  // parser's message. Otherwise `read` is expected to fill it.
  bool ok = result && read(json, spec, error);
  if (!ok) {
    engine::Log::Error(std::string("Error parsing ") + what + " file '" + asset.name + "'");
    throw std::runtime_error(error);
  }
  // Appended only after a full read, so a failed definition leaves no half-filled entry in the
  // list.
  into.push_back(std::move(spec));
}

// Adapts engine::FromJson to the (json, spec, error) shape ParseDefinition calls, the same shape
// as ReadWorldEventSpecification, which is passed there directly.
template <class Spec>
bool ReadRecord(const nlohmann::json& json, Spec& spec, std::string& error) {
  auto read = engine::FromJson(json, spec);
  if (!read) error = read.error;
  return static_cast<bool>(read);
}

// Waits for a load without letting its failure escape; true when it succeeded.
engine::Task<bool> Succeeded(engine::Task<void> load) {
  try {
    co_await load;
    co_return true;
  } catch (const std::exception&) {
    // The exception's text is dropped here; the caller learns only that the load failed and throws
    // its own message.
    co_return false;
  }
}
}  // namespace

engine::Task<std::shared_ptr<const GameInitData>> DataManagerService::LoadGameInitDataAsync() {
  // Once a set is cached, later calls return that same object and start no loads.
  if (auto cached = g_specs->cached) co_return cached;
  auto data = std::make_shared<GameInitData>();
  // The three loads start together; each parses its texts as they arrive.
  auto countries = Succeeded(engine::Assets::LoadTextAssetsAsync(
      "countrydata", [data](const engine::AssetEntry& asset, const std::string& text) {
        // Each callback holds `data` by shared pointer, so the lists stay alive for as long as a
        // load may still append to them.
        ParseDefinition(asset, text, "country", data->countrySpecifications, ReadRecord<CountrySpecification>);
      }));
  auto vips = Succeeded(engine::Assets::LoadTextAssetsAsync(
      "vipleader", [data](const engine::AssetEntry& asset, const std::string& text) {
        ParseDefinition(asset, text, "VIP leader", data->vipWorldLeaderSpecifications,
                        ReadRecord<VIPWorldLeaderSpecification>);
      }));
  auto events = Succeeded(engine::Assets::LoadTextAssetsAsync(
      "worldevent", [data](const engine::AssetEntry& asset, const std::string& text) {
        ParseDefinition(asset, text, "world event", data->worldEventSpecifications, ReadWorldEventSpecification);
      }));
  // All three results are collected before any failure is thrown, so no load is left running
  // behind an exception. The checks below then go in a fixed order: if countries and events both
  // fail, the country error is the one thrown.
  const bool countriesOk = co_await countries;
  const bool vipsOk = co_await vips;
  const bool eventsOk = co_await events;
  const std::string loader = engine::Assets::LoaderName();
  if (!countriesOk) {
    engine::Log::Error("Failed to load countries via " + loader + ".");
    throw std::runtime_error("Country " + loader + " load failed");
  }
  if (!vipsOk) {
    engine::Log::Error("Failed to load VIP leaders via " + loader + ".");
    throw std::runtime_error("VIP " + loader + " load failed");
  }
  if (!eventsOk) {
    engine::Log::Error("Failed to load world events via " + loader + ".");
    throw std::runtime_error("World events " + loader + " load failed");
  }
  // Cached only when all three loads succeeded, so a failed attempt leaves the cache as it was and
  // a later call can try again.
  g_specs->cached = data;
  co_return data;
}

std::shared_ptr<const GameInitData> DataManagerService::CachedGameInitData() { return g_specs->cached; }
// Replaces the set for later readers, while those already holding the old one keep it. Passing
// null makes the next LoadGameInitDataAsync load afresh.
void DataManagerService::UseGameInitData(std::shared_ptr<const GameInitData> data) { g_specs->cached = std::move(data); }

std::vector<std::string> DataManagerService::BuiltInScenarioNames() {
  std::vector<std::string> names;
  // Filtered with the check LoadGameScenario uses, so a listed name is also one that it will try
  // to load.
  for (const std::string& name : engine::Assets::ListTextResources(kScenarioFolder))
    if (IsBuiltInScenario(name)) names.push_back(name);
  return names;
}

bool DataManagerService::IsBuiltInScenario(const std::string& name) {
  // Only a name that is one plain path component and names a catalogue entry directly in
  // the scenario folder: a name from the preferences file never reaches a path otherwise.
  if (!engine::Files::IsPlainFileName(name)) return false;
  const std::string base = std::string(kScenarioFolder) + "/" + name;
  // A scenario may be catalogued with either extension or none: "Foo" matches
  // "Scenarios/Foo.json", "Scenarios/Foo.txt" or "Scenarios/Foo".
  return engine::Assets::HasKey(base + ".json") || engine::Assets::HasKey(base + ".txt") ||
         engine::Assets::HasKey(base);
}

std::shared_ptr<GameState> DataManagerService::LoadGameScenario(const std::string& name) {
  // Choosing no scenario is normal and logged as information. This path and the failures below all
  // give a default GameState, so the caller gets no null pointer from here.
  if (name.empty() || name == "None") {
    engine::Log::Info("No scenario selected — using default empty GameState.");
    return std::make_shared<GameState>();
  }
  std::optional<std::string> text;
  // `text` stays empty for an unknown name, so a refused name and a failed read end in the same
  // error below.
  if (IsBuiltInScenario(name)) text = engine::Assets::LoadTextResource(std::string(kScenarioFolder) + "/" + name);
  if (!text) {
    engine::Log::Error("Scenario file '" + name + "' not found in Resources/Scenarios.");
    return std::make_shared<GameState>();
  }
  nlohmann::json json;
  if (auto parsed = engine::ParseJsonText(*text, json); !parsed) {
    engine::Log::Error("Failed to parse scenario '" + name + "': " + parsed.error);
    return std::make_shared<GameState>();
  }
  // A file holding just null counts as an empty scenario, without an error.
  if (json.is_null()) return std::make_shared<GameState>();
  auto state = std::make_shared<GameState>();
  if (auto read = engine::FromJson(json, *state); !read) {
    engine::Log::Error("Failed to parse scenario '" + name + "': " + read.error);
    // A fresh object, because the failed read may already have filled part of `state`.
    return std::make_shared<GameState>();
  }
  return state;
}

}  // namespace graft
