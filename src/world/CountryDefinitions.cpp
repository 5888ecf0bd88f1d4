#include "world/CountryDefinitions.h"

#include "core/DataManagerService.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {
struct DefinitionState {
  std::shared_ptr<const CountryDefinitions::List> used;  // set by Use
  // The list over the loaded definitions, and the load it was made from.
  std::shared_ptr<const GameInitData> source;
  std::shared_ptr<const CountryDefinitions::List> loaded;
};
engine::StaticState<DefinitionState> g_definitions;
}  // namespace

engine::Task<std::shared_ptr<const CountryDefinitions::List>> CountryDefinitions::LoadAsync() {
  if (g_definitions->used) co_return g_definitions->used;
  auto data = co_await DataManagerService::LoadGameInitDataAsync();
  auto& state = *g_definitions;
  if (state.source != data || !state.loaded) {
    // Pointers into the loaded data that keep all of it alive.
    auto list = std::make_shared<List>();
    for (const auto& definition : data->countrySpecifications)
      list->push_back(std::shared_ptr<const CountrySpecification>(data, &definition));
    state.source = data;
    state.loaded = std::move(list);
  }
  co_return state.loaded;
}

void CountryDefinitions::Use(std::vector<CountrySpecification> definitions) {
  auto list = std::make_shared<List>();
  for (auto& definition : definitions) list->push_back(std::make_shared<CountrySpecification>(std::move(definition)));
  g_definitions->used = std::move(list);
}

}  // namespace graft
