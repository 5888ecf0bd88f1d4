#include "narration/WorldEventService.h"

#include <algorithm>

#include "core/GameEngine.h"
#include "core/GameStateService.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"
#include "narration/WorldEventConfig.h"
#include "world/Country.h"

namespace graft {

std::int32_t WorldEventService::HashDeterministic(const std::vector<std::optional<std::string>>& parts) {
  std::uint32_t h = engine::kFnv1aOffsetBasis;
  for (const auto& part : parts) {
    if (!part) continue;
    h = engine::Fnv1a32Utf8(*part, h);
    h = (h ^ 0x7Cu) * engine::kFnv1aPrime;
  }
  if (h == 0 || h == 1) h = 1;
  return static_cast<std::int32_t>(h);
}

int WorldEventService::CurrentSeed() {
  auto* engine = GameEngine::Instance();
  const GameState* state = engine ? engine->CurrentGameState.get() : nullptr;
  if (state && state->seed != 0) return state->seed;
  return GameStateService::GenerateSeed(state ? state->sessionId.value_or("") : "");
}

std::int32_t WorldEventService::GetDeterministicSortKey(const WorldEventSpecification* specification,
                                                        const std::optional<std::string>& salt) {
  // A definition's identifier is a plain text here, never absent; without a definition it
  // is the empty text.
  std::optional<std::string> identifier = specification ? specification->identifier : std::string();
  return HashDeterministic({std::to_string(CurrentSeed()), identifier, std::to_string(TimeService::GetCurrentYear()),
                            std::to_string(TimeService::GetCurrentMonth()),
                            std::to_string(TimeService::GetCurrentDay()), salt.value_or("")});
}

int WorldEventService::GetDeterministicRange(const WorldEventSpecification* specification, const std::string& salt,
                                             int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto key = static_cast<std::uint32_t>(GetDeterministicSortKey(specification, salt));
  engine::Xorshift128 generator(key);
  return generator.Range(minInclusive, maxExclusive);
}

std::vector<Country*> WorldEventService::OrderDeterministically(const std::vector<Country*>& countries,
                                                                const WorldEventSpecification* specification,
                                                                const std::string& salt) {
  struct Keyed {
    std::int32_t key;
    Country* country;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(countries.size());
  for (Country* country : countries) {
    if (!country || !country->data) continue;
    keyed.push_back({GetDeterministicSortKey(specification, salt + ":" + country->data->formatName), country});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.country->data->formatName < b.country->data->formatName;
  });
  std::vector<Country*> ordered;
  ordered.reserve(keyed.size());
  for (const auto& k : keyed) ordered.push_back(k.country);
  return ordered;
}

bool WorldEventService::RollEventProbability(const WorldEventSpecification* specification) {
  if (!specification) return false;
  const int threshold = specification->probability == 0 ? WorldEventConfig::baseProbability : specification->probability;
  return GetDeterministicRange(specification, "probability", 0, 100) < threshold;
}

}  // namespace graft
