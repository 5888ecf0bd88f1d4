#pragma once
// The built-in country definitions: one JSON object per text asset of the label
// "countrydata", read once per process and shared read-only, in load order (asset key
// order). A text that does not parse, or a definition the rules could not run on, fails
// the whole load: one bad file stops the world build.
//
// (The world's own loader until the core's definitions loader lands; then LoadAsync
// hands over to it.)
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "world/CountrySpecification.h"

namespace graft {

class CountryDefinitions {
 public:
  using List = std::vector<std::shared_ptr<const CountrySpecification>>;

  // Loads on the first call; later calls give the same list at once. Throws
  // std::runtime_error "Country Assets load failed" after logging what went wrong.
  static engine::Task<std::shared_ptr<const List>> LoadAsync();
  // Tests and tools: these definitions instead of the built-in ones, until the statics
  // are reset.
  static void Use(std::vector<CountrySpecification> definitions);
};

}  // namespace graft
