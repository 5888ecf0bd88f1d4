/*
 * Decides when and where rare minerals turn up. The phase test, the monthly roll and the pick are
 * separate calls: CreateMineralFinding checks neither the phase nor the roll nor the maximum, so
 * its caller has to ask the other two first. The HAS_MINERALS status is what links them, since the
 * pick sets it and the roll counts it.
 */
#include "world/MineralsService.h"

#include <set>
#include <string>

#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "headquarters/BuildingService.h"
#include "leaders/StatusService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/CountryService.h"
#include "world/WorldConfig.h"
#include "world/WorldService.h"

namespace graft {
namespace {
constexpr int kSmallestLeftOut = 15;
constexpr int kLevelLimit = 5;
}  // namespace

bool MineralsService::IsMineralsPhase(World*) {
  // Asking has an effect: the first call after the months have passed unlocks the phase, and later
  // calls end here.
  if (PhaseService::IsUnlocked(Phases::MINERALS)) return true;
  if (!TimeService::HasMonthsPassed(WorldConfig::MonthsUntilMinerals())) return false;
  PhaseService::Unlock(Phases::MINERALS);
  return true;
}

bool MineralsService::ShouldCreateMineralFinding() {
  const bool roll = engine::Random::Value() <= WorldConfig::ChanceToCreateMineralFindingMonthly();
  // The maximum is exclusive: with a maximum of 3, a count of 2 still allows a finding and a count
  // of 3 does not.
  return roll && CountryService::CountStatus(CountryStatuses::HAS_MINERALS) < WorldConfig::MaxCountriesWithMinerals();
}

Country* MineralsService::CreateMineralFinding() {
  const auto candidates = GetMineralCandidates();
  if (candidates.empty()) return nullptr;
  // The index relies on Range leaving out its upper bound: 4 candidates give 0 to 3. The empty
  // list has to be turned away before this.
  Country* country = candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  StatusService::AddStatus(country, CountryStatuses::HAS_MINERALS);
  const std::string& name = country->data->name;
  auto* player = PlayerService::GetPlayer();
  // Without a player the finding also takes the unlocking branch.
  if (player && player->HasUnlockedBuilding(BuildingNames::MINERAL_MINE)) {
    NotificationService::NewsWithPortrait(
        "Rare mineral resources discovered",
        "Significant rare mineral resources have been discovered in <b>" + name +
            "</b>. This could greatly boost their economy and ensure independence. It also puts the country in the "
            "attention span of democratic superpowers and greedy corrupt leaders.",
        country->data->formatName, "mineralDiscovery", "", 0, std::nullopt, true, 1, false);
  } else {
    BuildingService::UnlockMineralMineAndNotify(name);
  }
  return country;
}

std::vector<Country*> MineralsService::GetMineralCandidates() {
  const std::set<std::string> smallest = WorldService::GetSmallestCountryFormatNames(kSmallestLeftOut);
  std::vector<Country*> candidates;
  for (Country* country : WorldService::GetCountries()) {
    if (!country->data) continue;
    const CountryData& c = *country->data;
    // Either level alone rules a country out: development 2 with economy 5 fails, 4 with 4 passes.
    if (smallest.count(c.formatName) || c.developmentLevel >= kLevelLimit || c.economyLevel >= kLevelLimit) continue;
    if (country->HasCorruptLeader() || country->HasStatus(CountryStatuses::HAS_ALLIANCE) ||
        country->HasStatus(CountryStatuses::SUPER_DEMOCRATIC))
      continue;
    candidates.push_back(country);
  }
  return candidates;
}

}  // namespace graft
