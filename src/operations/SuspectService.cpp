#include "operations/SuspectService.h"

#include <algorithm>
#include <map>

#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/scene/Handle.h"
#include "headquarters/HQService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "leaders/WorldLeaderService.h"
#include "operations/CovertServices.h"
#include "core/records/PoliceConfig.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
bool HasSuspicious(const WorldLeaderData& record) {
  return std::find(record.statuses.begin(), record.statuses.end(), LeaderStatuses::SUSPICIOUS) != record.statuses.end();
}

// The first listed leader's country: its name in its state colour, or "Unknown Nation".
std::string SignatureCountry(WorldLeader* leader) {
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  if (!country || !country->data) return "Unknown Nation";
  return ColorService::StateColoredText(country->data->name, country->GetMyState(), false);
}

std::string CulpritText(const std::string& culpritFormatName) {
  Country* culprit = WorldService::GetCountry(culpritFormatName);
  if (!culprit || !culprit->data) return ColorService::StateColoredText("Unknown Nation", PoliticalState::NONE, true);
  return ColorService::StateColoredText(culprit->data->name, culprit->GetMyState(), true);
}

std::string MessageKey(WorldLeader* first) {
  const std::string formatName = first && first->data ? first->data->countryFormatName : "";
  return "suspectedCountryConfirmed" + formatName + std::to_string(TimeService::GetCurrentYear());
}

std::string Signature(WorldLeader* first) { return first->GetFullName() + ", " + SignatureCountry(first); }

std::vector<WorldLeader*> WhoMaySend(const std::vector<WorldLeader*>& leaders) {
  std::vector<WorldLeader*> kept;
  for (WorldLeader* leader : leaders)
    if (SuspectService::CanSendSuspicionForces(leader)) kept.push_back(leader);
  return kept;
}
}  // namespace

int SuspectService::GetSuspectLevel(WorldLeader* leader) {
  if (!leader || !leader->data) return 0;
  const std::string homeland = HQService::GetHomelandFormatName();
  if (homeland.empty()) return 0;
  const auto& history = leader->data->suspectedCountriesHistory;
  return static_cast<int>(std::count(history.begin(), history.end(), homeland));
}

int SuspectService::GetSuspectTier(WorldLeader* leader) {
  if (!leader) return 0;
  const int level = GetSuspectLevel(leader);
  const int limit = WorldLeaderConfig::SuspectReactLimit();
  if (level < limit - 3) return 0;
  if (level < limit - 2) return 1;
  if (level < limit) return 2;
  return 3;
}

std::string SuspectService::GetSuspectLevelAsString(WorldLeader* leader) {
  if (!leader || !leader->data) return "Not";
  static const char* const kTexts[] = {"Not", "Little", "Some", "Alot"};
  return kTexts[std::clamp(GetSuspectTier(leader), 0, 3)];
}

void SuspectService::IncreaseAggressionFromSuspicion(WorldLeader* leader, int strength) {
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  if (!country || !country->data || country->GetMyState() != PoliticalState::DEMOCRATIC) return;
  country->data->aggression = std::clamp(country->data->aggression + (strength > 1 ? strength : 1), 0, 100);
}

void SuspectService::AddSuspectedCountry(WorldLeader* leader, const std::string& suspectedFormatName, int strength,
                                         bool refreshVisuals) {
  if (!leader || !leader->data) return;
  WorldLeaderData& record = *leader->data;
  const int moodChange = strength * WorldLeaderConfig::MoodChangePerSuspect();
  if (refreshVisuals) {
    leader->ChangeMood(moodChange);
  } else {
    record.mood += moodChange;
  }
  IncreaseAggressionFromSuspicion(leader, strength);
  auto& history = record.suspectedCountriesHistory;
  for (int i = 0; i < strength; ++i) history.push_back(suspectedFormatName);
  const auto keep = static_cast<std::size_t>(WorldLeaderConfig::SuspectHistoryMaxLength());
  if (history.size() > keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));

  const int level = GetSuspectLevel(leader);
  const int limit = WorldLeaderConfig::SuspectReactLimit();
  if (level < limit - 3) {
    if (refreshVisuals) {
      StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS);
    } else {
      std::erase(record.statuses, LeaderStatuses::SUSPICIOUS);
    }
    return;
  }
  if (refreshVisuals) {
    if (!StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS)) StatusService::Refresh(leader);
  } else if (!HasSuspicious(record)) {
    record.statuses.push_back(LeaderStatuses::SUSPICIOUS);
  }
  if (level >= limit - 1 && !PhaseService::IsUnlocked(Phases::BOUNTIES)) PhaseService::Unlock(Phases::BOUNTIES);
  if (level >= limit) PlayerLogService::AddOrModifyStat(StatNames::Exposed, 1);
}

void SuspectService::ForgetOneSuspectedCountry(WorldLeader* leader) {
  if (!leader || !leader->data) return;
  auto& history = leader->data->suspectedCountriesHistory;
  if (history.empty()) return;
  history.erase(history.begin() + engine::Random::Range(0, static_cast<int>(history.size())));
  RefreshWorldLeaderSuspicion(leader);
  StatusService::Refresh(leader);
}

void SuspectService::ForgetOneSpecificSuspectedCountry(WorldLeader* leader, const std::string& formatName) {
  if (!leader || !leader->data) return;
  auto& history = leader->data->suspectedCountriesHistory;
  if (history.empty()) return;
  if (auto it = std::find(history.begin(), history.end(), formatName); it != history.end()) history.erase(it);
  RefreshWorldLeaderSuspicion(leader);
  StatusService::Refresh(leader);
}

bool SuspectService::RefreshWorldLeaderSuspicion(WorldLeader* leader) {
  if (!leader || !leader->data) return false;
  const bool had = HasSuspicious(*leader->data);
  if (leader->IsDemocratic()) {
    const bool suspicious = GetSuspectTier(leader) > 0;
    if (suspicious) {
      StatusService::AddStatus(leader, LeaderStatuses::SUSPICIOUS);
    } else {
      StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS);
    }
    return had != suspicious;
  }
  StatusService::RemoveStatus(leader, LeaderStatuses::SUSPICIOUS);
  return had;
}

engine::Task<bool> SuspectService::RefreshAllCountriesSuspicion() {
  // The registry changes while the walk waits a frame per leader (successions, resets), so
  // the walk goes over handles taken at its start.
  std::vector<engine::Handle<WorldLeader>> leaders;
  for (WorldLeader* leader : WorldLeaderService::GetAll()) leaders.emplace_back(leader);
  bool changed = false;
  for (auto& handle : leaders) {
    if (WorldLeader* leader = handle.get()) changed = RefreshWorldLeaderSuspicion(leader) || changed;
    co_await engine::NextFrame();
  }
  co_return changed;
}

std::vector<WorldLeader*> SuspectService::GetWorldLeadersSuspectingPlayer(int suspectLevel) {
  std::vector<std::pair<int, WorldLeader*>> found;
  for (WorldLeader* leader : WorldLeaderService::GetAll())
    if (const int level = GetSuspectLevel(leader); level > suspectLevel) found.emplace_back(level, leader);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<WorldLeader*> leaders;
  for (auto& [level, leader] : found) leaders.push_back(leader);
  return leaders;
}

bool SuspectService::CanSendSuspicionForces(WorldLeader* leader) {
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  return country && country->GetMyState() == PoliticalState::DEMOCRATIC;
}

bool SuspectService::CheckSuspicion(WorldLeader* leader, std::string& culpritFormatName) {
  culpritFormatName.clear();
  if (!leader || !leader->data) return false;
  const auto& history = leader->data->suspectedCountriesHistory;
  const int limit = WorldLeaderConfig::SuspectReactLimit();
  if (static_cast<int>(history.size()) < limit) return false;
  std::vector<std::pair<std::string, int>> groups;  // in order of first appearance
  for (const auto& name : history) {
    auto it = std::find_if(groups.begin(), groups.end(), [&name](const auto& g) { return g.first == name; });
    if (it == groups.end()) {
      groups.emplace_back(name, 1);
    } else {
      ++it->second;
    }
  }
  std::erase_if(groups, [limit](const auto& g) { return g.second < limit; });
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (groups.empty() || groups.front().first.empty()) return false;
  if (groups.front().first != HQService::GetHomelandFormatName()) return false;
  culpritFormatName = groups.front().first;
  return true;
}

bool SuspectService::ShouldSpawnPoliceFromSuspicion(WorldLeader* leader, bool hasPoliceOnMap) {
  if (!hasPoliceOnMap) return true;
  const CountryData* record = leader ? leader->GetMyCountryData() : nullptr;
  const float a = static_cast<float>(WorldService::GetCombinedAggression(record));
  return engine::Random::Value() <= std::clamp(0.016f * a + PoliceConfig::SuspicionChanceToSpawnPolice(), 0.0f, 1.0f);
}

int SuspectService::SendPoliceBecauseSuspect(WorldLeader* leader, const std::string& culpritFormatName) {
  if (!CanSendSuspicionForces(leader)) return 0;
  Country* country = leader->GetMyCountry();
  const float a = static_cast<float>(WorldService::GetCombinedAggression(country->data.get()));
  const float bounds[] = {a / 100.0f, std::clamp((a - 40.0f) / 60.0f, 0.0f, 1.0f),
                          std::clamp((a - 65.0f) / 35.0f, 0.0f, 1.0f), std::clamp((a - 78.0f) / 22.0f, 0.0f, 1.0f)};
  int n = 1;
  for (float bound : bounds)
    if (engine::Random::Value() < bound) ++n;
  const std::string origin = country->data->formatName;
  const int military = country->data->militaryLevel;
  for (int order = 0; order < n; ++order)
    engine::Forget(PoliceService::CreateWorldPolice(origin, military, PoliceService::GetAvailableMaxTier(country), 1,
                                                    order, culpritFormatName, PoliceBehaviours::GUARDIAN));
  return n;
}

bool SuspectService::ProcessWorldSuspicion() {
  std::vector<WorldLeader*> attackers, suspectors;
  std::string culprit;
  bool hasPolice = !PoliceService::GetPolices().empty();
  for (WorldLeader* leader : WorldLeaderService::GetAll()) {
    std::string named;
    if (!CanSendSuspicionForces(leader) || !CheckSuspicion(leader, named)) continue;
    culprit = named;
    suspectors.push_back(leader);
    if (ShouldSpawnPoliceFromSuspicion(leader, hasPolice) && SendPoliceBecauseSuspect(leader, named) > 0) {
      hasPolice = true;
      attackers.push_back(leader);
    }
  }
  attackers = WhoMaySend(attackers);
  suspectors = WhoMaySend(suspectors);
  if (attackers.empty() && suspectors.empty()) return false;
  if (attackers.empty()) {
    ShowSuspicionNotification(suspectors, culprit);
    return true;
  }
  std::vector<WorldLeader*> nonSenders;
  for (WorldLeader* leader : suspectors)
    if (std::find(attackers.begin(), attackers.end(), leader) == attackers.end()) nonSenders.push_back(leader);
  ShowCombinedPoliceNotification(attackers, nonSenders, culprit);
  return true;
}

std::string SuspectService::BuildCountrySummary(const std::vector<WorldLeader*>& leaders) {
  std::vector<WorldLeader*> democrats;
  for (WorldLeader* leader : leaders)
    if (Country* country = leader ? leader->GetMyCountry() : nullptr; country && country->IsDemocratic())
      democrats.push_back(leader);
  if (democrats.size() > 6) return engine::Format("<b>{0}</b> countries", democrats.size());
  std::string text;
  for (WorldLeader* leader : democrats) {
    Country* country = leader->GetMyCountry();
    if (!text.empty()) text += ", ";
    text += country->data ? ColorService::StateColoredText(country->data->name, country->GetMyState(), true)
                          : "Unknown Nation";
  }
  return text;
}

std::string SuspectService::BuildNonSenderText(const std::vector<WorldLeader*>& leaders) {
  if (leaders.empty()) return "";
  const std::string summary = BuildCountrySummary(leaders);
  if (summary.empty()) return "";
  return "\n\n" + summary + " also raised suspicion but did not send forces.";
}

void SuspectService::ShowCombinedPoliceNotification(const std::vector<WorldLeader*>& senders,
                                                    const std::vector<WorldLeader*>& nonSenders,
                                                    const std::string& culpritFormatName) {
  if (senders.empty() || !senders.front()) return;
  WorldLeader* first = senders.front();
  const std::string c = CulpritText(culpritFormatName);
  const std::string s = SignatureCountry(first);
  const std::string portrait = first->data->countryFormatName;
  if (senders.size() == 1) {
    Country* country = first->GetMyCountry();
    const std::string sender = country && country->data ? ColorService::GetColored(country->data->name, country, true)
                                                         : std::string("Unknown Nation");
    NotificationService::LeaderMessage(
        s + " will send forces after you!",
        "By all the clumpsy mistakes you have done We have concluded that " + c + " is " +
            ColorService::StateColoredText("corrupt", PoliticalState::CORRUPTED, true) + ". " + sender +
            " is deploying forces immediately." + BuildNonSenderText(nonSenders) + "\n\n\n-- " + Signature(first),
        MessageKey(first), portrait, portrait, 0, std::nullopt, false, 1, std::nullopt, false,
        std::string("worldleader_suspects"));
    return;
  }
  NotificationService::LeaderMessage(
      "Several nations take action!",
      "Several nations have concluded " + c + " is corrupt.\n\nThe following countries are sending forces: " +
          BuildCountrySummary(senders) + BuildNonSenderText(nonSenders) + "\n\n-- " + Signature(first),
      MessageKey(first), portrait, "", 0, std::nullopt, false, 1, std::nullopt, false,
      std::string("worldleader_suspects"));
}

void SuspectService::ShowSuspicionNotification(const std::vector<WorldLeader*>& suspectors,
                                               const std::string& culpritFormatName) {
  if (suspectors.empty() || !suspectors.front()) return;
  WorldLeader* first = suspectors.front();
  const std::string c = CulpritText(culpritFormatName);
  const std::string portrait = first->data->countryFormatName;
  if (suspectors.size() == 1) {
    NotificationService::LeaderMessage(
        "It is you!",
        "We strongly suspect " + c + " is corrupt and may send forces to investigate.\n\n-- " + Signature(first),
        MessageKey(first), portrait, "", 0, std::nullopt, false, 1, std::nullopt, false, std::nullopt);
    return;
  }
  NotificationService::LeaderMessage("Several nations suspect you!",
                                     "We suspect " + c +
                                         " is corrupt and may send forces to investigate.\n\nCountries raising the "
                                         "alarm:\n" +
                                         BuildCountrySummary(suspectors) + "\n\n-- " + Signature(first),
                                     MessageKey(first), portrait, "", 0, std::nullopt, false, 1, std::nullopt, false,
                                     std::nullopt);
}

}  // namespace graft
