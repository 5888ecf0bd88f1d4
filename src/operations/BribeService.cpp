/*
 * Prices and carries out the bribing of a leader. The price range grows with the country's three
 * levels, its aggression multiplier and an angry mood, and is discounted for low development. The
 * slider's percent then becomes a chance, and one random roll against that chance decides whether
 * the bribe is paid and the leader corrupted.
 */
#include "operations/BribeService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/EconomyService.h"
#include "core/records/PlayerData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "core/records/CountryData.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// NaN and values of 2^31 or more fail the comparison and give INT_MIN, because casting them to int
// is undefined.
int CeilToInt(float v) {
  const float c = std::ceil(v);
  if (!(c < 2147483648.0f)) return std::numeric_limits<int>::min();
  return static_cast<int>(c);
}
}  // namespace

std::pair<int, int> BribeService::GetBribePriceRange(WorldLeader* leader) {
  CountryData* d = leader ? leader->GetMyCountryData() : nullptr;
  if (!d) return {0, 0};
  float a = WorldService::GetCombinedAggressionPriceMultiplier(d);
  if (leader->GetMyMood() == WorldLeaderMoods::Angry) a += 2;
  const float e = (static_cast<float>(d->militaryLevel) / 1.5f) * static_cast<float>(d->developmentLevel / 2) *
                  static_cast<float>(d->economyLevel * 2);
  const int full = WorldLeaderConfig::FullBribePriceDevelopmentLevel();
  // A full level of 1 would divide by zero. With full 5 and development 3, f is 0.5, so m lies
  // halfway between low and 1.
  const float f = full == 1 ? 0.0f
                            : std::clamp(static_cast<float>(d->developmentLevel - 1) / static_cast<float>(full - 1),
                                         0.0f, 1.0f);
  const float low = WorldLeaderConfig::UnderdevelopedBribePriceMultiplier();
  const float m = low + (1 - low) * f;
  return {CeilToInt(m * (a * (e * static_cast<float>(WorldLeaderConfig::PriceBribeModifierMin())))),
          CeilToInt(m * (a * (e * static_cast<float>(WorldLeaderConfig::PriceBribeModifierMax()))))};
}

// Before the modifier, percent 0 gives 0.5, 50 gives 0.75 and 100 gives 1.
float BribeService::BribeChance(int percent) {
  const float p = static_cast<float>(std::clamp(percent, 0, 100));
  return std::clamp((p / 200.0f + 0.5f) * WorldLeaderConfig::BribeChanceModifier(), 0.0f, 1.0f);
}

void BribeService::Bribe(WorldLeader* leader, int price, int percent) {
  if (!leader || !EconomyService::CanAfford(price)) return;
  const float chance = BribeChance(percent);
  const float roll = engine::Random::Value();
  engine::Log::Info(engine::Format("Bribe roll: {0}, success chance: {1}", roll, chance));
  // A failed roll leaves before payment, so it costs nothing.
  if (!(roll < chance)) return;
  EconomyService::Pay(price, CostCategories::BRIBE_WORLDLEADER);
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  leader->ChangePoliticalState(PoliticalState::CORRUPTED);
}

}  // namespace graft
