#include "world/CountryDefinitions.h"

#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Record.h"

namespace graft {
namespace {
struct DefinitionState {
  std::shared_ptr<const CountryDefinitions::List> loaded;
};
engine::StaticState<DefinitionState> g_definitions;
}  // namespace

engine::Task<std::shared_ptr<const CountryDefinitions::List>> CountryDefinitions::LoadAsync() {
  if (g_definitions->loaded) co_return g_definitions->loaded;
  auto list = std::make_shared<List>();
  std::string failure;
  try {
    co_await engine::Assets::LoadTextAssetsAsync(
        "countrydata", [&list](const engine::AssetEntry& entry, const std::string& text) {
          nlohmann::json json;
          engine::ReadResult result = engine::ParseJsonText(text, json);
          if (result && json.is_null()) return;  // a definition of nothing is skipped
          auto definition = std::make_shared<CountrySpecification>();
          if (result) result = engine::FromJson(json, *definition);
          if (!result) {
            engine::Log::Error("Error parsing country file '" + entry.name + "'");
            throw std::runtime_error(result.error);
          }
          list->push_back(std::move(definition));
        });
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    engine::Log::Error("Failed to load countries via " + engine::Assets::LoaderName() + ". " + failure);
    throw std::runtime_error("Country " + engine::Assets::LoaderName() + " load failed");
  }
  g_definitions->loaded = list;
  co_return g_definitions->loaded;
}

void CountryDefinitions::Use(std::vector<CountrySpecification> definitions) {
  auto list = std::make_shared<List>();
  for (auto& definition : definitions) list->push_back(std::make_shared<CountrySpecification>(std::move(definition)));
  g_definitions->loaded = std::move(list);
}

}  // namespace graft
