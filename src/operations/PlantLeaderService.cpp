/*
 * Runs a planted leader from placement to outcome. Planting copies the leader's record into the
 * target country and gives his home a successor. When the country's plant is processed, one
 * percent roll decides: success installs him as leader, failure has him imprisoned or sent back to
 * a corrupted country. The plant stays in the record until its outcome is complete, because the
 * later steps read it from there, and RemovePlantedLeader clears it last. Handles and copied
 * strings carry the needed values across the awaits, during which a country or leader may
 * disappear.
 */
#include "operations/PlantLeaderService.h"

#include <algorithm>
#include <memory>

#include "core/EventManager.h"
#include "core/Player.h"
#include "core/records/CountryConfig.h"
#include "core/records/GameEvents.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "operations/PrisonerService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/ElectionService.h"
#include "world/WorldService.h"

namespace graft {

std::vector<WorldLeader*> PlantLeaderService::GetPlantCandidates() {
  std::vector<WorldLeader*> out;
  for (WorldLeader* leader : WorldLeaderService::GetAll())
    if (leader && leader->data && leader->data->alive && leader->data->state == PoliticalState::CORRUPTED &&
        leader->data->rank >= WorldLeaderConfig::SuperCorruptedMinRank())
      out.push_back(leader);
  return out;
}

// Stores a copy of the leader's record, so replacing him at home later does not touch the plant. A
// country holds one plant: a new one overwrites the old and restarts its months at 0.
void PlantLeaderService::AddPlantedLeader(WorldLeader* leader, Country* target) {
  if (!leader || !leader->data) {
    engine::Log::Warning("PlantLeaderService: Tried to take null world leader.");
    return;
  }
  if (!target || !target->data) return;
  target->data->plantedMonths = 0;
  target->data->plantedLeader = *leader->data;
  ElectionService::ShortenElectionTimeAfterPlanting(target, leader->data->rank);
  StatusService::AddStatus(target, CountryStatuses::PLANTED_LEADER);
}

// AddPlantedLeader does not report whether it planted anything, so its conditions are repeated
// here. Without them a missing target would still cost the leader his home office. The copy must
// be taken before he is replaced.
void PlantLeaderService::PlantExistingLeader(WorldLeader* leader, Country* target) {
  AddPlantedLeader(leader, target);
  if (leader && leader->data && target && target->data) leader->ReplaceMeWithSameState();
}

// Does no harm when the country is null or holds no plant, which lets callers pass a handle that
// may have emptied during an await.
void PlantLeaderService::RemovePlantedLeader(Country* country) {
  if (!country || !country->data) return;
  StatusService::RemoveStatus(country, CountryStatuses::PLANTED_LEADER);
  country->data->plantedLeader.reset();
  country->data->plantedMonths = 0;
}

// The longest waiting time is tested first, so each plant gets exactly one base chance. For
// example, a base of 20, a bonus of 5 per rank and rank 4 give 40. The sum is formed in 64 bits
// and then held between 0 and the configured maximum.
int PlantLeaderService::GetElectionChance(int plantedMonths, int plantedLeaderRank) {
  int base = CountryConfig::PlantedLeaderHardBaseChance();
  if (plantedMonths >= CountryConfig::PlantedLeaderEasyMonths())
    base = CountryConfig::PlantedLeaderEasyBaseChance();
  else if (plantedMonths >= CountryConfig::PlantedLeaderMediumMonths())
    base = CountryConfig::PlantedLeaderMediumBaseChance();
  const long long sum = base + static_cast<long long>(CountryConfig::PlantedLeaderRankChanceBonus()) * plantedLeaderRank;
  return static_cast<int>(std::clamp<long long>(sum, 0, CountryConfig::PlantedLeaderMaxChance()));
}

engine::Task<bool> PlantLeaderService::ProcessIfPlantedLeader(Country* countryPtr, bool triggerStateChangeOnSuccess) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !country->data->plantedLeader) co_return false;
  // Read before the await, since installing the plant changes the state and the event reports both
  // the old and the new one.
  const PoliticalState oldState = country->GetMyState();
  const int roll = engine::Random::Range(0, 100);
  const CountryData& d = *country->data;
  // The roll runs from 0 to 99, so a chance of 40 wins on 0 to 39, exactly 40 cases in 100.
  if (roll < GetElectionChance(d.plantedMonths, d.plantedLeader->rank)) {
    const bool installed = co_await UsePlantedLeader(country.get());
    if (!installed || !country) co_return false;
    if (triggerStateChangeOnSuccess)
      EventManager::TriggerEvent(GameEvents::StateChange,
                                 StateChangeEvent{country->data->formatName, country->GetMyState(), oldState});
    PlayerLogService::AddOrModifyStat(StatNames::PlantSuccess, 1);
    co_return true;
  }
  co_await HandleFailedPlant(country.get());
  co_return false;
}

engine::Task<bool> PlantLeaderService::UsePlantedLeader(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !country->data->plantedLeader) co_return false;
  // Copied now because the messages below need it after the country may have gone.
  const std::string formatName = country->data->formatName;
  engine::GameObject* piece = co_await PrisonerService::ReplaceWithLeader(country.get(), *country->data->plantedLeader);
  auto* leader = piece ? piece->GetComponent<WorldLeader>() : nullptr;
  if (!leader || !country || !country->data) co_return false;  // the plant keeps waiting
  // Loading the portrait suspends again, so the new leader needs a handle of his own. If he is
  // gone afterwards, the message is still sent, with an empty name.
  engine::Handle<WorldLeader> planted(leader);
  std::shared_ptr<Portrait> portrait = co_await leader->GetPortrait();
  // A missing portrait is only logged; the takeover itself has already happened.
  if (!portrait) engine::Log::Warning("PlantLeaderService: Failed to prepare portrait for planted leader in " + formatName + ".");
  // The leader was installed before the country vanished, so the answer is still true, but there
  // is nobody left to announce or clean up.
  if (!country || !country->data) co_return true;
  const std::string C = ColorService::StateColoredText(country->data->name, PoliticalState::CORRUPTED, true);
  const std::string fullName = planted ? planted->GetFullName() : "";
  NotificationService::LeaderMessage(fullName + " has taken power!",
                                     "The plan succeeded, I have risen from within and now lead " + C + "! " +
                                         GetPlantedLeaderQuote(planted.get(), C) + "— " + fullName + ", " + C,
                                     "", formatName, formatName, 0, std::nullopt, true, 1, std::nullopt, false,
                                     std::nullopt);
  // Cleared only after success. The early return for a missing piece skips this, which is what
  // leaves the plant in place for another try.
  RemovePlantedLeader(country.get());
  co_return true;
}

// A null leader, or one without data, gets the female wording. `N` is inserted as given, so it may
// already carry colour markup.
std::string PlantLeaderService::GetPlantedLeaderQuote(const WorldLeader* leader, const std::string& N) {
  const bool male = leader && leader->data && leader->data->gender == Gender::male;
  const std::string P = male ? "man of the people" : "woman of the people";
  const std::string quotes[] = {
      "The people believe we are not the 'establishment' and they love 'Make " + N + " Great Again'.\n\n",
      "They actually cheered when I promised to 'drain the swamp', little do they know, I'm the one supplying the "
      "alligators! The crowd size at the inauguration was historic. They love 'Make " +
          N + " Pure Again'.\n\n",
      "I told them 'I alone can fix it,' and bless their hearts, they bought it. I could tax their oxygen right now "
      "and they'd just thank me for filtering out the smog. Long live the new era!\n\n",
      "The fake news media claims the election was rigged, but winning 114% of the popular vote is simply a "
      "testament to my charm. The old establishment is gone, and the re-education camps are booked solid!\n\n",
      "They keep chanting that I'm a 'political outsider.' It's technically true, I haven't paid taxes in " + N +
          " for over a decade. Remember: if the Supreme Leader does it, it's not corruption!\n\n",
      "I've promised them absolute freedom and lower grocery prices. I didn't specify *which* decade they'd get "
      "them, but a massive military parade has successfully distracted everyone for now!\n\n",
      "They love that I'm a billionaire '" + P +
          ".' I told them I'm too rich to be bribed, which just means my baseline rate is much higher. Time to "
          "deregulate my private businesses!\n\n",
  };
  // The upper bound is exclusive and must equal the number of quotes above: change both together.
  return quotes[engine::Random::Range(0, 7)];
}

engine::Task<void> PlantLeaderService::HandleFailedPlant(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !country->data->plantedLeader) co_return;
  PlayerLogService::AddOrModifyStat(StatNames::PlantFailed, 1);
  // The roll picks prison or return. Either path reads the plant from the country again, so it may
  // only be removed after the chosen one has finished.
  if (engine::Random::Range(0.0f, 1.0f) < CountryConfig::PlantedLeaderFailImprisonChance())
    co_await ImprisonFailedPlantLeader(country.get());
  else
    co_await ReturnFailedPlantLeader(country.get());
  RemovePlantedLeader(country.get());
}

engine::Task<void> PlantLeaderService::ImprisonFailedPlantLeader(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !country->data->plantedLeader) co_return;
  // A copy, because the message below needs the names after the await, when the country's own
  // record may have changed.
  const WorldLeaderData plant = *country->data->plantedLeader;
  // Signed before the await: on the succession path the old leader is gone by then.
  WorldLeader* current = country->GetMyWorldLeader();
  const std::string signature = current && current->data ? current->GetFullName() : country->data->name;
  const std::string name = country->data->name;
  const std::string formatName = country->data->formatName;
  co_await PrisonerService::AddPrisonerWithVisual(country.get(), plant);
  // The name and format name were copied earlier, so only the country itself has to be alive, for
  // its current state's colour.
  if (!country) co_return;
  NotificationService::LeaderMessage(
      "Planted leader imprisoned in " + name + "!",
      "Your planted idiot <b>" + plant.firstname + " " + plant.lastname +
          "</b> was discovered before doing any damage and has been imprisoned by us.\n\n\n-- " + signature + ", " +
          ColorService::StateColoredText(name, country->GetMyState(), true),
      "", formatName, formatName, 0, std::nullopt, false, 1, std::nullopt, false, std::nullopt);
}

engine::Task<void> PlantLeaderService::ReturnFailedPlantLeader(Country* countryPtr) {
  engine::Handle<Country> country(countryPtr);
  if (!country || !country->data || !country->data->plantedLeader) co_return;
  const WorldLeaderData plant = *country->data->plantedLeader;
  Country* home = FindReturnCountryForPlantedLeader(&plant);
  // With no country able to take him back he goes to prison instead. That path sends its own
  // message, hence the return before the one below.
  if (!home) {
    co_await ImprisonFailedPlantLeader(country.get());
    co_return;
  }
  const std::string homeName = home->data->name;
  co_await PrisonerService::ReplaceWithLeader(home, plant);
  if (!country || !country->data) co_return;
  NotificationService::BossMessage("Plant Failed: " + country->data->name,
                                   "The planted leader <b>" + plant.firstname + " " + plant.lastname +
                                       "</b> failed to win power in <b>" + country->data->name +
                                       "</b> and has returned to lead <b>" + homeName + "</b>.",
                                   "", country->data->formatName, 0, std::nullopt, false, 1, true, nullptr, false,
                                   false);
}

// His own country comes first. Otherwise the lowest-ranked leader who may be displaced gives way,
// and on a tie the first country found is kept. A plant of rank 4 facing leaders of rank 5, 3, 2
// and 2 skips the first and takes the third country.
Country* PlantLeaderService::FindReturnCountryForPlantedLeader(const WorldLeaderData* record) {
  if (!record) return nullptr;
  if (Country* home = WorldService::GetCountry(record->countryFormatName); home && CanReturnToCountry(home, record))
    return home;
  Country* best = nullptr;
  for (Country* c : WorldService::GetCountries()) {
    if (!CanReturnToCountry(c, record)) continue;
    // Both leaders can be dereferenced because CanReturnToCountry has already checked that they
    // and their data exist.
    if (!best || c->GetMyWorldLeader()->data->rank < best->GetMyWorldLeader()->data->rank) best = c;
  }
  return best;
}

// Only a corrupted country qualifies, and its leader must not outrank the returning one. Equal
// rank is enough.
bool PlantLeaderService::CanReturnToCountry(Country* country, const WorldLeaderData* record) {
  if (!country || !record || country->GetMyState() != PoliticalState::CORRUPTED) return false;
  WorldLeader* leader = country->GetMyWorldLeader();
  return leader && leader->data && record->rank >= leader->data->rank;
}

}  // namespace graft
