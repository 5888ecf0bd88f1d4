/*
 * Updates the player record in place: money, payment totals, statistics, message counts and
 * experienced events. The lists are searched from the front and hold one row per key, because a
 * row is added only after the search finds none.
 */
#include "core/records/PlayerData.h"

#include <algorithm>

#include "engine/core/Saturating.h"

namespace graft {

void RegisterLogEntryTypes() {
  engine::Polymorphic<LogEntry>::Register<AssassinationLogEntry>("AssassinationLogEntry");
  engine::Polymorphic<LogEntry>::Register<BribeLogEntry>("BribeLogEntry");
  engine::Polymorphic<LogEntry>::Register<CorruptionLogEntry>("CorruptionLogEntry");
}

using engine::SaturatingAdd;

// GetStat gives 0 for a missing key, so the first amount becomes the total.
void PlayerHistoryData::AddStat(StatNames stat, long long amount) { stats[stat] = SaturatingAdd(GetStat(stat), amount); }

long long PlayerHistoryData::GetStat(StatNames stat) const {
  auto it = stats.find(stat);
  return it == stats.end() ? 0 : it->second;
}

void PlayerHistoryData::RegisterNotification(const std::string& name) {
  for (auto& e : notificationHistory)
    if (e.name == name) {
      ++e.count;
      return;
    }
  notificationHistory.push_back({name, 1});
}

int PlayerHistoryData::GetNotificationCount(const std::string& name) const {
  for (auto& e : notificationHistory)
    if (e.name == name) return e.count;
  return 0;
}

void PlayerHistoryData::AddRecentNotification(NotificationPtr notification) {
  recentNotifications.push_back(std::move(notification));
  // Holding 80, the list grows to 81 and loses its oldest entry; one erase is enough if it was
  // within the limit before.
  if (recentNotifications.size() > static_cast<std::size_t>(MaxRecentNotifications))
    recentNotifications.erase(recentNotifications.begin());
}

void PlayerData::AddPayment(CostCategories category, long long price) {
  money = SaturatingAdd(money, -price);
  for (auto& row : history.payHistory)
    if (row.category == category) {
      row.totalPrice = SaturatingAdd(row.totalPrice, price);
      return;
    }
  history.payHistory.push_back({category, price});
}

// The month goes in before the refresh so that the new message is counted.
void PlayerData::RecordMessage(int month) {
  messageIntensityMonths.push_back(month);
  RefreshMessageIntensity(month);
}

void PlayerData::RefreshMessageIntensity(int month) {
  // Keeps three months: at month 10, entries from 8, 9 and 10 stay and 7 goes. This needs a
  // running month number that does not restart each year.
  std::erase_if(messageIntensityMonths, [month](int m) { return m < month - 2; });
  messageIntensity = static_cast<int>(messageIntensityMonths.size());
}

void PlayerData::MarkWorldEventExperienced(const std::string& id) {
  // An empty or blank id is ignored; other ids are kept untrimmed.
  if (id.find_first_not_of(" \t\r\n") == std::string::npos) return;
  if (!HasExperiencedWorldEvent(id)) worldEventsExperienced.push_back(id);
}

bool PlayerData::HasExperiencedWorldEvent(const std::string& id) const {
  return std::find(worldEventsExperienced.begin(), worldEventsExperienced.end(), id) != worldEventsExperienced.end();
}

}  // namespace graft
