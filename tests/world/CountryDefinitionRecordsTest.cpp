/*
 * Lists the countrydata assets, parses each .json file into a CountrySpecification and checks that
 * it names a continent.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "core/records/CountrySpecification.h"

using namespace graft;

// Every shipped definition reads through the record layer the game loads it with.
TEST(CountryDefinitionRecords, EveryShippedDefinitionParses) {
  engine::Assets::SetRoot(GRAFT_ASSET_DIR);
  auto entries = engine::Assets::List("countrydata");
  std::size_t definitions = 0;
  for (auto& e : entries) {
    // The length is tested first because substr would throw on a key shorter than five characters.
    if (e.key.size() < 5 || e.key.substr(e.key.size() - 5) != ".json") continue;
    auto text = engine::Assets::LoadText(e.key);
    ASSERT_TRUE(text) << e.key;
    CountrySpecification spec;
    auto r = engine::FromJsonText(*text, spec);
    EXPECT_TRUE(r) << e.key << ": " << r.error;
    EXPECT_NE(spec.continent, ContinentNames::NONE) << e.key;
    ++definitions;
  }
  // Without this floor an empty listing would pass with nothing checked.
  EXPECT_GE(definitions, 60u);
}
