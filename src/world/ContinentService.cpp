#include "world/ContinentService.h"

#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Statics.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct ContinentState {
  std::vector<std::unique_ptr<Continent>> owned;
  std::vector<Continent*> list;
};
engine::StaticState<ContinentState> g_continents;

template <class Kind>
void Add(ContinentState& state) {
  state.owned.push_back(std::make_unique<Kind>());
  state.list.push_back(state.owned.back().get());
}
}  // namespace

const std::vector<Continent*>& ContinentService::GetContinents() {
  auto& state = *g_continents;
  if (!state.list.empty()) return state.list;
  Add<Africa>(state);
  Add<Asia>(state);
  Add<Europe>(state);
  Add<NorthAmerica>(state);
  Add<SouthAmerica>(state);
  Add<SouthEastAsia>(state);
  Add<WestAsia>(state);
  for (Continent* continent : state.list)
    for (Country* country : WorldService::GetCountries())
      if (country->data && country->data->continent == continent->continentName)
        continent->Countries.emplace_back(country);
  return state.list;
}

Continent* ContinentService::GetContinent(ContinentNames name) {
  for (Continent* continent : GetContinents())
    if (continent->continentName == name) return continent;
  throw std::runtime_error(engine::Format("Continent '{0}' was not found. This is bad!", engine::EnumName(name)));
}

// Like the full check, it starts from the continent, so an unknown one raises here too.
void ContinentService::ContinentCheck(ContinentNames name) { GetContinent(name); }

}  // namespace graft
