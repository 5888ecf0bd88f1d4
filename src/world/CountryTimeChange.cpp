/*
 * Turns calendar events into changes on one country's record. Awake finds the Country beside this
 * component and Start subscribes to the day and year events; the handlers then branch on the
 * political state of the country's leader. The month count raised on day 4 is the shared clock:
 * monthly and yearly rules compare it with configured limits before they move levels or end the
 * lost state. Levels and population are written straight into the record, while elections,
 * discipline and planted leaders are left to their services.
 */
#include "world/CountryTimeChange.h"

#include "core/EventManager.h"
#include "core/Phases.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "narration/TutorialService.h"
#include "operations/PlantLeaderService.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/CountryService.h"
#include "world/DisciplineService.h"
#include "world/ElectionService.h"
#include "world/NeighbourService.h"
#include "world/PopulationService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Moves at most one step. A level already past the limit is left alone, not pulled down: with a
// limit of 5, 4 becomes 5, while 5 and 7 stay.
void RaiseWhileBelow(int& level, int limit) {
  if (level < limit) ++level;
}
// The mirror case: with a limit of 2, 3 becomes 2 but 1 stays 1, so a decline never lifts a weak
// country up to the minimum.
void LowerWhileAbove(int& level, int limit) {
  if (level > limit) --level;
}
}  // namespace

void CountryTimeChange::Awake() { country = gameObject()->GetComponent<Country>(); }

// The subscriptions are kept in members, so the objects live as long as this component and do not
// end with Start.
void CountryTimeChange::Start() {
  onYearChange_ = EventManager::StartListening(GameEvents::YearChange, this, &CountryTimeChange::YearChange);
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &CountryTimeChange::DayChange);
}

void CountryTimeChange::DayChange(TimeChangedEvent data) {
  if (data.day == 15) {
    FiftheenthOfTheMonth();
  } else if (data.day == 4) {
    FourthOfTheMonth();
  }
}

// The count goes up before the state's rule runs, so the rule sees this month included: with a
// limit of 12, MonthAsLost passes its check when the count becomes 12. Aggression stops at 0.
void CountryTimeChange::FourthOfTheMonth() {
  Country* c = country.get();
  if (!c || !c->data || !c->MyWorldLeaderIsAlive()) return;
  auto& record = *c->data;
  record.monthsWithState += 1;
  if (record.aggression > 0) record.aggression -= 1;
  switch (c->GetMyWorldLeader()->data->state) {
    case PoliticalState::CORRUPTED: MonthAsCorrupt(); break;
    case PoliticalState::LOST: MonthAsLost(); break;
    // This step is a coroutine that can pause on a planted leader; the day handler goes on without
    // waiting for it.
    case PoliticalState::DEMOCRATIC: engine::Forget(MonthAsDemocracy()); break;
    default: break;
  }
}

// The homeland leaves before the influence check, so it neither spreads influence nor triggers the
// unlock.
void CountryTimeChange::MonthAsCorrupt() {
  Country* c = country.get();
  if (!c || c->IsHomeland()) return;
  if (IsDemocraticInfluenceActive()) NeighbourService::CalculateNeighbourInfluence(c);
}

// Asking can change the game: the first corrupted country to ask after enough months unlocks the
// phase, and the tutorial names that country. Later callers take the early return.
bool CountryTimeChange::IsDemocraticInfluenceActive() {
  if (PhaseService::IsUnlocked(Phases::DEMOCRATIC_INFLUENCE)) return true;
  if (!TimeService::HasMonthsPassed(CountryConfig::MonthsUntilInfluence())) return false;
  if (PhaseService::Unlock(Phases::DEMOCRATIC_INFLUENCE) && country && country->data)
    TutorialService::ShowDemocraticInfluenceTutorial(country->data->name);
  return true;
}

void CountryTimeChange::MonthAsLost() {
  Country* c = country.get();
  if (!c || !c->data) return;
  if (c->data->monthsWithState < CountryConfig::MonthsAsLostUntilDemocracy()) return;
  // The upper bound is left out, so the roll is 1 to 100. With a chance of 5, rolls 1 to 5 go on
  // and 6 or more end the month.
  if (engine::Random::Range(1, 101) > CountryConfig::ChanceDemocracyWhenLost()) return;
  const std::string& name = c->data->name;
  auto* leader = c->GetMyWorldLeader();
  // Read before the conversion starts, so the news names the leader of the lost state. Without a
  // leader the name is empty.
  const std::string leaderName = leader ? leader->GetFullName() : "";
  NotificationService::News(name + " has become a democracy!",
                            "<b>" + name +
                                "</b> is not a lost state anymore. The people have agreed and formed a democracy. <b>" +
                                leaderName + "</b> is the leader who motivated the people to see 'clarity'.",
                            "lostToDemocracy", "", 0, std::nullopt, true, 1, false);
  engine::Forget(c->ConvertToDemocracy());
}

// Runs in a fixed order: planted months, election, then the super democracy roll. It holds handles
// instead of raw pointers because the country or its leader can disappear while the coroutine is
// paused.
engine::Task<void> CountryTimeChange::MonthAsDemocracy() {
  engine::Handle<Country> c = country;
  if (!c || !c->data) co_return;
  engine::Handle<WorldLeader> leader = c->GetMyWorldLeader();
  // The record outlives the piece: the message names the leader of the month's start even
  // when an election sent it out meanwhile.
  auto leaderData = leader ? leader->data : nullptr;
  if (c->data->plantedLeader) c->data->plantedMonths += 1;
  if (ElectionService::IsElectionDue(c.get())) {
    // Noted before the wait, because the planted leader's entry may have changed by the time the
    // coroutine resumes.
    const bool plantedWaited = c->data->plantedLeader.has_value();
    const bool plantedTookOver = co_await PlantLeaderService::ProcessIfPlantedLeader(c.get(), true);
    // The country is checked again after the pause. A takeover ends the month here, with no
    // ordinary election and no super democracy roll.
    if (!c || !c->data || plantedTookOver) co_return;
    // A planted leader who was waiting but did not take over costs 3 world aggression, and the
    // ordinary election still goes ahead.
    if (plantedWaited) WorldService::IncreaseWorldAggression(c.get(), 3);
    if (ElectionService::ShouldElectNewLeader(c.get())) ElectionService::ElectAndNotify(c.get());
  }
  if (c->HasStatus(CountryStatuses::SUPER_DEMOCRATIC) || !CountryService::CanBecomeSuperDemocratic(c.get())) co_return;
  const float roll = engine::Random::Range(0.0f, 100.0f);
  if (roll <= static_cast<float>(CountryConfig::ChanceSuperDemocracyMonthly())) co_return;
  if (!PhaseService::IsUnlocked(Phases::BOUNTIES)) PhaseService::Unlock(Phases::BOUNTIES);
  StatusService::AddStatus(c.get(), CountryStatuses::SUPER_DEMOCRATIC);
  const std::string leaderName = leaderData ? leaderData->firstname + " " + leaderData->lastname : "";
  // The leader's piece may be gone after an election; the view then goes to the country itself.
  const glm::vec3 focus = leader ? leader->transform().position() : c->transform().position();
  NotificationService::Intel(
      c->data->name + " has become a Super Democracy!",
      "This country's economic strength and quick development led by <b>" + leaderName + "</b> has made it a " +
          ColorService::StateColoredText("super democracy", c->GetMyState(), true) +
          ". Bribery is not possible and assassinations will be tougher. They also convert countries nearby faster.",
      "countryHasBecomeSuperDemocracy", "", 1.5f, focus, true, 1, false);
}

void CountryTimeChange::FiftheenthOfTheMonth() {
  Country* c = country.get();
  if (c && c->MyWorldLeaderIsAlive()) DisciplineService::ProcessMonthlyDiscipline(c);
}

// Checks the record and the leader for the three yearly methods, which use them without checks of
// their own. Call those through here.
void CountryTimeChange::YearChange(TimeChangedEvent) {
  Country* c = country.get();
  if (!c || !c->data) return;
  auto* leader = c->GetMyWorldLeader();
  if (!leader || !leader->data) return;
  switch (leader->data->state) {
    case PoliticalState::DEMOCRATIC: YearAsDemocratic(); break;
    case PoliticalState::CORRUPTED: YearAsCorrupted(); break;
    case PoliticalState::LOST: YearAsLost(); break;
    default: break;
  }
}

void CountryTimeChange::YearAsDemocratic() {
  Country* c = country.get();
  auto& record = *c->data;
  // Comes before the month check, so the population moves even in a young democracy whose levels
  // do not grow yet.
  record.populationThousands += PopulationService::GetPopulationChange(c);
  if (record.monthsWithState < CountryConfig::MonthsAsDemocraticUntilStatGrowth()) return;
  const int top = CountryConfig::MaxCountryLevel();
  RaiseWhileBelow(record.developmentLevel, top);
  RaiseWhileBelow(record.economyLevel, top);
  auto* leader = c->GetMyWorldLeader();
  // The military grows only under a leader in power whose suspect level is above 2.
  if (leader && leader->IsInPower() && SuspectService::GetSuspectLevel(leader) > 2)
    RaiseWhileBelow(record.militaryLevel, top);
}

// A chain of early returns, each sparing the country the losses below it. Military growth comes
// before the headquarters check, so an HQ country still gains it but loses no development, economy
// or population.
void CountryTimeChange::YearAsCorrupted() {
  Country* c = country.get();
  auto& record = *c->data;
  if (record.monthsWithState < CountryConfig::MonthsAsCorruptedUntilStatDecrease()) return;
  // With an interval of 3, year 6 raises the military and years 7 and 8 do not.
  if (TimeService::GetYearsSinceStart() % CountryConfig::CorruptedMilitaryGrowthIntervalYears() == 0)
    RaiseWhileBelow(record.militaryLevel, CountryConfig::MaxCountryLevel());
  if (c->HasHeadQuarter()) return;
  LowerWhileAbove(record.developmentLevel, CountryConfig::MinimumDevelopmentAsCorrupted());
  auto* leader = c->GetMyWorldLeader();
  // A high enough rank or enough discipline is each sufficient to stop here; economy and
  // population shrink only when both are lacking.
  if (leader->data->rank >= WorldLeaderConfig::RankRequiredStopShrinkPopulation()) return;
  if (record.discipline >= CountryConfig::MinimumDisciplineToKeepPopulation()) return;
  LowerWhileAbove(record.economyLevel, CountryConfig::MinimumEconomyAsCorrupted());
  record.populationThousands += PopulationService::GetPopulationChange(c);
  // Comes last, so nothing here touches the country or its old leader after the conversion.
  if (PopulationService::IsLostPopulation(c)) PopulationService::ConvertToLostBecauseOfLackOfPopulation(c);
}

void CountryTimeChange::YearAsLost() {
  Country* c = country.get();
  auto& record = *c->data;
  record.populationThousands += PopulationService::GetPopulationChange(c);
  // Tested after this year's population change, so the lock comes off in the same year the
  // population recovers.
  if (c->HasStatus(CountryStatuses::LOST_POPULATION_LOCKED) && !PopulationService::IsLostPopulation(c))
    StatusService::RemoveStatus(c, CountryStatuses::LOST_POPULATION_LOCKED);
  if (record.monthsWithState < CountryConfig::MonthsAsLostUntilStatIncrease()) return;
  // Levels rise only in even years since the start: in years 4 and 6, not in 5.
  if (TimeService::GetYearsSinceStart() % 2 != 0) return;
  RaiseWhileBelow(record.developmentLevel, CountryConfig::MaximumDevelopmentAsLost());
  RaiseWhileBelow(record.economyLevel, CountryConfig::MaximumEconomyAsLost());
}

}  // namespace graft
