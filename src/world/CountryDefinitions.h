#pragma once
// The built-in country definitions as the world reads them: the countrySpecifications of
// the game's loaded definitions (DataManagerService::LoadGameInitDataAsync, label
// "countrydata"), in load order, shared read-only. One definition that does not read fails
// the whole load, and so the world build.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "core/records/CountrySpecification.h"

namespace graft {

class CountryDefinitions {
 public:
  using List = std::vector<std::shared_ptr<const CountrySpecification>>;

  // The definitions at once when loaded; else waits for the load, which throws
  // std::runtime_error "Country Assets load failed" (and logs what went wrong) when a label
  // loads nothing or a file does not read.
  static engine::Task<std::shared_ptr<const List>> LoadAsync();
  // Tests and tools: these definitions instead of the built-in ones, until the statics
  // are reset.
  static void Use(std::vector<CountrySpecification> definitions);
};

}  // namespace graft
