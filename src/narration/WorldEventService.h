#pragma once
// World events: every random choice an event makes (the probability roll, the order in
// which definitions are tried, which countries it picks and how many) comes from one
// 32-bit key of the run's seed, the calendar date, the definition's identifier and a
// label. An event shown again after a load (same seed, same date) picks the same targets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/WorldEventSpecification.h"

namespace graft {

class Country;

class WorldEventService {
 public:
  // FNV-1a over the UTF-16 units of each present part, each part closed by "|"; absent
  // parts add nothing; 0 and 1 become 1. Read as a signed 32-bit value.
  static std::int32_t HashDeterministic(const std::vector<std::optional<std::string>>& parts);
  // The key of (seed, identifier, year, month, day, salt).
  static std::int32_t GetDeterministicSortKey(const WorldEventSpecification* specification,
                                              const std::optional<std::string>& salt);
  // Seeded integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int GetDeterministicRange(const WorldEventSpecification* specification, const std::string& salt,
                                   int minInclusive, int maxExclusive);
  // A new list in the seeded order of (salt + ":" + format name); countries without a
  // record are dropped, ties go by format name.
  static std::vector<Country*> OrderDeterministically(const std::vector<Country*>& countries,
                                                      const WorldEventSpecification* specification,
                                                      const std::string& salt);
  // The definition's probability, or the base one when 0, against a seeded roll 0..99.
  static bool RollEventProbability(const WorldEventSpecification* specification);

  // The seed the keys use: the game state's, else the one its session id gives.
  static int CurrentSeed();
};

}  // namespace graft
