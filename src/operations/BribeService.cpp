#include "operations/BribeService.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "core/EconomyService.h"
#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "narration/BountyService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Rounded up to a whole price. The sums are positive whenever they are not 0, so the only
// way out of range is upwards: an overflow (or infinity) saturates at the largest int
// rather than wrapping round to a negative price that Pay would turn into a gift.
int CeilingPrice(float value) {
  if (std::isnan(value)) return 0;
  const float up = std::ceil(value);
  if (up >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (up <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(up);
}
}  // namespace

std::pair<int, int> BribeService::GetBribePriceRange(WorldLeader* worldLeader) {
  CountryData* country = worldLeader ? worldLeader->GetMyCountryData() : nullptr;
  if (!country) return {0, 0};
  float a = WorldService::GetCombinedAggressionPriceMultiplier(country);
  if (worldLeader->GetMyMood() == WorldLeaderMoods::Angry) a += 2.0f;
  const float e = (static_cast<float>(country->militaryLevel) / 1.5f) *
                  static_cast<float>(country->developmentLevel / 2) * static_cast<float>(country->economyLevel * 2);
  const int full = WorldLeaderConfig::FullBribePriceDevelopmentLevel();
  const float f = full == 1 ? 0.0f
                            : std::clamp(static_cast<float>(country->developmentLevel - 1) / static_cast<float>(full - 1),
                                         0.0f, 1.0f);
  const float under = WorldLeaderConfig::UnderdevelopedBribePriceMultiplier();
  const float m = under + (1.0f - under) * f;
  const float lo = m * (a * (e * static_cast<float>(WorldLeaderConfig::PriceBribeModifierMin())));
  const float hi = m * (a * (e * static_cast<float>(WorldLeaderConfig::PriceBribeModifierMax())));
  return {CeilingPrice(lo), CeilingPrice(hi)};
}

float BribeService::BribeChance(int percent) {
  const float p = static_cast<float>(std::clamp(percent, 0, 100));
  return std::clamp((p / 200.0f + 0.5f) * WorldLeaderConfig::BribeChanceModifier(), 0.0f, 1.0f);
}

void BribeService::Bribe(WorldLeader* worldLeader, int price, int percent) {
  if (!EconomyService::CanAfford(price)) return;
  const float chance = BribeChance(percent);
  const float roll = engine::Random::Value();
  engine::Log::Info(engine::Format("Bribe roll: {0}, success chance: {1}", roll, chance));
  if (roll < chance) {
    HandleBribeSuccess(worldLeader, price);
  } else {
    HandleBribeFailed(worldLeader, price);
  }
}

void BribeService::HandleBribeSuccess(WorldLeader* worldLeader, int price) {
  if (!worldLeader || !worldLeader->data) return;
  Country* country = worldLeader->GetMyCountry();
  if (!country || !country->data) return;
  engine::Handle<WorldLeader> leader(worldLeader);
  EconomyService::Pay(price, CostCategories::BRIBE_WORLDLEADER);
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  const std::string homeland = HQService::GetHomelandFormatName();
  const std::string formatName = country->data->formatName;
  const std::string fullName = worldLeader->GetFullName();
  PlayerLogService::LogEvent(std::make_shared<BribeLogEntry>(formatName, fullName, true));
  PlayerLogService::AddOrModifyStat(StatNames::WorldLeaderBribeSuccessful, 1);
  WorldService::IncreaseWorldAggression(country, WorldLeaderConfig::AggressionIncreaseSuccessfulBribe());
  // Claimed before the change of state, which would end the bounty without pay.
  if (BountyService::HasBounty(formatName)) BountyService::ClaimBounty(formatName);
  worldLeader->ChangePoliticalState(PoliticalState::CORRUPTED);
  NeighbourService::SpreadSuspicionToNeighbours(formatName, homeland, 1, 1, false);
  const std::string payment = "<color=#" + ColorService::ToHex(ColorService::CashColor) + ">" +
                              EconomyService::ProperFormat(country->GetPayment(), true) + "</color>";
  NotificationService::Intel(fullName + " was bribed!",
                             fullName + " is now on your side, providing you with " + payment +
                                 " a month in taxpayer money. Expect increased loyalty and income from <b>" +
                                 country->data->name + "</b>.",
                             "successfulBribe", "", 0, std::nullopt, true, 1, false);
}

void BribeService::HandleBribeFailed(WorldLeader* worldLeader, int) {
  if (!worldLeader || !worldLeader->data) return;
  Country* country = worldLeader->GetMyCountry();
  if (!country || !country->data) return;
  const std::string homeland = HQService::GetHomelandFormatName();
  const std::string formatName = country->data->formatName;
  const std::string fullName = worldLeader->GetFullName();
  // Logging the refusal raises world aggression itself.
  PlayerLogService::LogEvent(std::make_shared<BribeLogEntry>(formatName, fullName, false));
  PlayerLogService::AddOrModifyStat(StatNames::WorldLeaderBribeFailed, 1);
  // Aggression is a 0..100 value everywhere else; the refusal keeps it there.
  country->data->aggression =
      std::min(100, country->data->aggression + WorldLeaderConfig::AggressionIncreaseFailedBribe());
  worldLeader->ChangeMood(WorldLeaderConfig::AlignmentChangeFailedBribe());
  NeighbourService::SpreadSuspicionToNeighbours(formatName, homeland, 3, 1, false);
  NotificationService::NewsWithPortrait(fullName + " refused money!",
                                        fullName + " is not pleased. The leader of " + country->data->name +
                                            " was offered a bribe but refused. " + fullName +
                                            " is now more determined to find crookedness in the world.",
                                        formatName, "bribe_refused", "", 0, std::nullopt, true, 1, false);
}

}  // namespace graft
