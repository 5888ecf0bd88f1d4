/*
 * Holds the player component's behaviour and the static services that reach it from anywhere.
 * Start creates a fresh record, loads the preferences and subscribes to the calendar;
 * ResumeWithState then swaps in the records of a given state. The services go through
 * PlayerService::GetPlayer, which caches the component in a handle, and fall back to a neutral
 * answer when there is no player or record.
 */
#include "core/Player.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "core/DataManagerService.h"
#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/records/GameState.h"
#include "core/WorldTimer.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"

namespace graft {

// The player and the state share one record through the pointer, so later changes show up in both.
// A state without a record gets a new one stored in both places to keep that sharing.
void Player::ResumeWithState(GameState& state) {
  data = state.playerData;
  if (!data) data = state.playerData = std::make_shared<PlayerData>();
  hqData = state.hqData;
  data->RefreshMessageIntensity(TimeService::GetMonthsSinceStart());
}

int Player::GetMyAge() const {
  const long long start = data ? data->startAge : GameConfig::startAge;
  // The sum is made in long long and capped before narrowing, so a huge start age cannot overflow
  // the int. A start age of 30 after 12 years gives 42.
  return static_cast<int>(std::min<long long>(start + TimeService::GetYearsSinceStart(), INT_MAX));
}

bool Player::DeathByAge() const {
  // The random draw happens only once the unhealthy age is reached; younger players do not use one
  // up.
  return GetMyAge() >= GameConfig::unhealthyAge && engine::Random::Value() <= GameConfig::ageDeathChance;
}

bool Player::HasUnlockedBuilding(BuildingNames kind) const {
  return data && std::find(data->buildingsUnlocked.begin(), data->buildingsUnlocked.end(), kind) !=
                     data->buildingsUnlocked.end();
}

void Player::AddUnlockedBuilding(BuildingNames kind) {
  if (data && !HasUnlockedBuilding(kind)) data->buildingsUnlocked.push_back(kind);
}

bool Player::HasContinent(ContinentNames continent) const {
  return data && std::find(data->takenContinents.begin(), data->takenContinents.end(), continent) !=
                     data->takenContinents.end();
}

bool Player::HasBeenNotifiedEnough(const std::string& identity, int times) const {
  return data && data->history.GetNotificationCount(identity) >= times;
}

// Returns true when the notice has already been given often enough, and registers it otherwise.
// With times 2, calls made at a count of 0 or 1 register and return false; at 2 the call returns
// true and registers nothing.
bool Player::AddToHasBeenNotified(const std::string& identity, int times) {
  if (!data) return false;
  if (HasBeenNotifiedEnough(identity, times)) return true;
  data->history.RegisterNotification(identity);
  return false;
}

void Player::UsePreferences() {
  auto* go = engine::Scene::FindByName("WorldTimer");
  auto* timer = go ? go->GetComponent<WorldTimer>() : nullptr;
  if (!timer) return;
  timer->ChangeGameSpeed(PlayerPreferencesService::GetPreference(preferences.get(), "gamespeed", "Normal"));
}

void Player::SavePreference(const std::string& key, const std::string& value) {
  if (!preferences) preferences = std::make_shared<PlayerPreferences>();
  preferences->general[key] = value;
  DataManagerService::SavePreferences(*preferences);
  UsePreferences();
}

// True only for the call that records the unlock, so the caller can announce it once. Preferences
// are loaded first if Start has not done so, which keeps the stored ones from being replaced by an
// empty set.
bool Player::UnlockNGPlusIfNeeded() {
  if (!preferences) preferences = std::make_shared<PlayerPreferences>(DataManagerService::LoadPreferences());
  if (preferences->HasUnlockedNGPlus()) return false;
  preferences->general["ngplusunlocked"] = "yes";
  DataManagerService::SavePreferences(*preferences);
  UsePreferences();
  return true;
}

void Player::Start() {
  data = std::make_shared<PlayerData>();
  preferences = std::make_shared<PlayerPreferences>(DataManagerService::LoadPreferences());
  UsePreferences();
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &Player::OnDayChange);
  onMonthChange_ = EventManager::StartListening(GameEvents::MonthChange, this, &Player::OnMonthChange);
}

void Player::OnDayChange(TimeChangedEvent e) {
  // Keeps the death draw and the income payment off every other day of the month.
  if (e.day != 25) return;
  if (DeathByAge()) GameEngineService::GameOverAge();
  long long income = EconomyService::CalculateMonthlyIncomes();
  // Only a zero total is skipped; a negative one is recorded and passed to Collect as well.
  if (income != 0) {
    EconomyService::CreateIncomeStatement(income);
    EconomyService::Collect(income);
  }
}

void Player::OnMonthChange(TimeChangedEvent) {
  if (!data) return;
  data->RefreshMessageIntensity(TimeService::GetMonthsSinceStart());
}

// ---- services ----------------------------------------------------------------------

namespace {
struct PlayerServiceState {
  engine::Handle<Player> player;
};
engine::StaticState<PlayerServiceState> g_playerService;
}  // namespace

Player* PlayerService::GetPlayer() {
  // The scene search runs only when the handle yields no player. A failed search stores null, so
  // the next call searches again.
  if (auto* p = g_playerService->player.get()) return p;
  auto* go = engine::Scene::Find("Actors/HQ");
  auto* p = go ? go->GetComponent<Player>() : nullptr;
  g_playerService->player = p;
  return p;
}

// The pointer is borrowed from the player's shared record. Start and ResumeWithState replace that
// record, so do not keep the pointer across them.
PlayerData* PlayerService::GetPlayerData() {
  auto* p = GetPlayer();
  return p ? p->data.get() : nullptr;
}

PlayerHistoryData* PlayerService::GetPlayerHistoryData() {
  auto* d = GetPlayerData();
  return d ? &d->history : nullptr;
}

bool PlayerLogService::IsFirstTime(StatNames stat) {
  auto* h = PlayerService::GetPlayerHistoryData();
  // Without a history this is false, so first-time reactions do not fire before a player exists.
  return h && h->GetStat(stat) == 0;
}

void PlayerLogService::AddOrModifyStat(StatNames stat, long long value) {
  if (auto* h = PlayerService::GetPlayerHistoryData()) h->AddStat(stat, value);
}

namespace {
struct LogObserverState {
  PlayerLogService::EntryObserver observer;
};
engine::StaticState<LogObserverState> g_logObserver;
}  // namespace

void PlayerLogService::SetEntryObserver(EntryObserver observer) { g_logObserver->observer = std::move(observer); }

long long PlayerLogService::GetStat(StatNames stat) {
  auto* h = PlayerService::GetPlayerHistoryData();
  return h ? h->GetStat(stat) : 0;
}

// Homeland and date are overwritten here, so whatever the caller put in those fields is lost. A
// null entry or a missing history drops the event without telling the observer.
void PlayerLogService::LogEvent(std::shared_ptr<LogEntry> entry) {
  auto* h = PlayerService::GetPlayerHistoryData();
  if (!h || !entry) return;
  auto* player = PlayerService::GetPlayer();
  entry->homelandFormatName = player && player->hqData ? player->hqData->homelandFormatName : std::string();
  entry->year = TimeService::GetCurrentYear();
  entry->month = TimeService::GetCurrentMonth();
  entry->day = TimeService::GetCurrentDay();
  h->log.push_back(entry);
  // Runs before the trimming, when the entry is already in the log; the local shared pointer keeps
  // it alive whatever happens to the list.
  if (auto& observer = g_logObserver->observer) observer(*entry);
  // Removes the oldest entries from the front. With a limit of 100 and 101 entries, one goes.
  if (h->log.size() > static_cast<std::size_t>(GameConfig::maxLogSize))
    h->log.erase(h->log.begin(), h->log.begin() + (h->log.size() - GameConfig::maxLogSize));
}

// ---- preferences -------------------------------------------------------------------

std::string PlayerPreferencesService::GetPreference(const PlayerPreferences* prefs, const std::string& key,
                                                    const std::string& fallback) {
  if (!prefs) return fallback;
  auto it = prefs->general.find(key);
  // A value of nothing but whitespace counts as missing.
  if (it == prefs->general.end() || it->second.find_first_not_of(" \t\r\n") == std::string::npos) return fallback;
  return it->second;
}

// Accepts a value only if the whole text is a plain finite number, then limits it to 0 through 1:
// "0.5" stays 0.5 and "2" becomes 1, while "0.5x" gives the fallback because text is left over.
// The fallback itself is not clamped.
float PlayerPreferencesService::GetFloatPreference(const PlayerPreferences* prefs, const std::string& key,
                                                   float fallback) {
  std::string text = GetPreference(prefs, key, "");
  if (text.empty()) return fallback;
  // Invariant culture: digits, one '.', an optional sign and exponent; no commas, no words.
  std::size_t used = 0;
  float v = 0;
  // stof throws when the text does not start with a number or the number is out of range.
  try {
    v = std::stof(text, &used);
  } catch (...) {
    return fallback;
  }
  while (used < text.size() && (text[used] == ' ' || text[used] == '\t')) ++used;
  if (used != text.size() || !std::isfinite(v)) return fallback;
  // stof also reads hexadecimal such as "0x1" to the end; its letter x is refused here.
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return fallback;
  return std::clamp(v, 0.0f, 1.0f);
}

bool PlayerPreferencesService::IsTutorialEnabled() {
  auto* p = PlayerService::GetPlayer();
  return GetPreference(p ? p->preferences.get() : nullptr, TutorialPreferenceKey, "no") == "yes";
}

void PlayerPreferencesService::SetTutorialEnabled(bool enabled) {
  auto* p = PlayerService::GetPlayer();
  // Without loaded preferences the change is dropped rather than written over the stored file.
  if (!p || !p->preferences) return;
  p->preferences->general[TutorialPreferenceKey] = enabled ? "yes" : "no";
  DataManagerService::SavePreferences(*p->preferences);
}


}  // namespace graft
