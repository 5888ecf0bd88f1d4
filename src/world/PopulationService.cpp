/*
 * Derives population figures from a country's record and political state, leaving the stored
 * population itself untouched. The yearly change feeds the recovery forecast, and the recovery
 * limit serves both the collapse test and the minimum a lost country must regain. The conversion
 * tells the player first and then hands the state change to CountryService. A missing country or
 * record gives 0, false or no action.
 */
#include "world/PopulationService.h"

#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/CountryService.h"
#include "core/records/CountrySpecification.h"

namespace graft {
namespace {
constexpr int kMaxRecoveryForecastMonths = 600;
}  // namespace

// A start of 83 million becomes 83000 with a margin of 8300, so the draw lies between 74700 and
// 91299.
int PopulationService::GetStartPopulation(const CountrySpecification& definition) {
  const int a = definition.startPopulationMillions * 1000;
  return engine::Random::Range(a - a / 10, a + a / 10);
}

int PopulationService::GetPopulationChange(Country* country) {
  if (!country || !country->data) return 0;
  const CountryData& c = *country->data;
  // Each development level short of the maximum adds a tenth of a percent to the yearly rate.
  float b = static_cast<float>(CountryConfig::MaxCountryLevel() - c.developmentLevel) / 10.0f;
  float sign;
  switch (country->GetMyState()) {
    case PoliticalState::DEMOCRATIC:
    case PoliticalState::LOST:
      b += CountryConfig::PopulationGrowthRate();
      sign = 100.0f;
      break;
    case PoliticalState::CORRUPTED:
      b += CountryConfig::PopulationShrinkRate();
      sign = -100.0f;
      break;
    default: return 0;
  }
  const float p = static_cast<float>(c.populationThousands);
  const float grown = (b / sign + 1.0f) * p;
  // Rounding up favours the population both ways: at 1.5 percent, 1010 grows by 16 but shrinks by
  // only 15, and a loss smaller than one becomes 0.
  return static_cast<int>(std::ceil(grown - p));
}

bool PopulationService::IsLostPopulation(Country* country) {
  if (!country || !country->data) return false;
  const CountryData& c = *country->data;
  if (c.startPopulationThousands <= 0) return false;
  const float start = static_cast<float>(c.startPopulationThousands);
  const float lossPercent = (start - static_cast<float>(c.populationThousands)) / start * 100.0f;
  // The limit depends on the present state, and a loss exactly at the limit still counts as lost.
  const int limit = country->GetMyState() == PoliticalState::LOST ? CountryConfig::PopulationRecoveryLimit()
                                                                  : CountryConfig::PopulationDecreaseLeaveCorrupted();
  return lossPercent >= static_cast<float>(limit);
}

void PopulationService::ConvertToLostBecauseOfLackOfPopulation(Country* country) {
  if (!country || !country->data || CountryService::IsProtectedFromLost(country)) return;
  const std::string& name = country->data->name;
  std::optional<glm::vec3> focus;
  // Read before the handover below, while the departing leader is still in office; without a
  // leader the memo has no focus.
  if (auto* leader = country->GetMyWorldLeader()) focus = leader->transform().position();
  NotificationService::BossMessage(
      name + " Lost: Population Collapse",
      "We have lost control of " + name +
          ".The country has had enough, starvation and death has lead to a state which cannot be corrupted. The "
          "population has decreased so much that it can not be corrupted, a strong leader could have balanced "
          "this.\n\n",
      "lostBecauseOfPopulationDecrease", "", 1.5f, focus, true, 1, true, nullptr, false, false);
  CountryService::LeaveCorruptedFor(country, PoliticalState::LOST);
  StatusService::AddStatus(country, CountryStatuses::LOST_POPULATION_LOCKED);
}

int PopulationService::GetMinimumPopulation(Country* country) {
  if (!country || !country->data) return 0;
  const float share = 1.0f - static_cast<float>(CountryConfig::PopulationRecoveryLimit()) / 100.0f;
  // With a limit of 60 and a start of 1001 the share is 400.4, so 401 is needed.
  return static_cast<int>(std::ceil(share * static_cast<float>(country->data->startPopulationThousands)));
}

int PopulationService::MonthsUntilPopulationRecovered(Country* country) {
  if (!country || !country->data) return 0;
  const int minimum = GetMinimumPopulation(country);
  long long population = country->data->populationThousands;
  if (population >= minimum) return 0;
  const int change = GetPopulationChange(country);
  if (change <= 0) return kMaxRecoveryForecastMonths;
  int months = 0;
  while (population < minimum && months < kMaxRecoveryForecastMonths) {
    // The change stays fixed over the forecast: from 380 with a minimum of 401 and a change of 10,
    // three steps reach 410, giving 36 months.
    population += change;
    months += 12;
  }
  return months;
}

}  // namespace graft
