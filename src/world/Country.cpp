/*
 * Answers questions about one country and carries out its changes of leader, status, discipline
 * and income. Most answers come from two sources that may be absent, the country's record and its
 * current leader, so the methods check for both. The longer operations are coroutines that hold a
 * handle to the country and test it after waiting, since the country may be gone by then. Colours,
 * statuses, buildings and new leaders are left to the services, which are called once the
 * country's own values are set.
 */
#include "world/Country.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "engine/async/WhenAll.h"
#include "core/records/Tuning.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "core/records/HQConfig.h"
#include "headquarters/HQService.h"
#include "leaders/StatusService.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/CameraService.h"
#include "world/ContinentService.h"
#include "world/CountryBorderService.h"
#include "world/CountryService.h"

namespace graft {

WorldLeader* Country::GetMyWorldLeader() const { return _myWorldLeader.get(); }

void Country::SetMyWorldLeader(WorldLeader* leader) { _myWorldLeader = leader; }

bool Country::MyWorldLeaderIsAlive() const {
  auto* leader = GetMyWorldLeader();
  return leader && leader->data && leader->data->alive;
}

// A leader who is no longer alive already counts as his successor's state, and a country without a
// leader counts as democratic.
PoliticalState Country::GetMyState() const {
  auto* leader = GetMyWorldLeader();
  if (!leader || !leader->data) return PoliticalState::DEMOCRATIC;
  return leader->data->alive ? leader->data->state : leader->data->successorState;
}

bool Country::IsDemocratic() const { return GetMyState() == PoliticalState::DEMOCRATIC; }

namespace {
// Looks at the leader's own state and ignores whether he is alive. A dead corrupt leader with a
// democratic successor therefore still passes HasCorruptLeader while GetMyState says DEMOCRATIC,
// and without a leader all three checks below are false.
bool LeaderStateIs(const WorldLeader* leader, PoliticalState state) {
  return leader && leader->data && leader->data->state == state;
}
}  // namespace

bool Country::HasCorruptLeader() const { return LeaderStateIs(GetMyWorldLeader(), PoliticalState::CORRUPTED); }
bool Country::HasDemocraticLeader() const { return LeaderStateIs(GetMyWorldLeader(), PoliticalState::DEMOCRATIC); }
bool Country::HasLostLeader() const { return LeaderStateIs(GetMyWorldLeader(), PoliticalState::LOST); }

void Country::RemoveMyWorldLeader() {
  if (auto* leader = GetMyWorldLeader()) engine::Scene::Destroy(leader->gameObject());
  // The reference is cleared at once, so GetMyWorldLeader gives null from here on, whenever the
  // scene actually removes the object.
  _myWorldLeader.Reset();
}

std::string Country::WipeMyWorldLeader() {
  auto* leader = GetMyWorldLeader();
  if (!leader) return "";
  // The name has to be read before the removal, while the leader is still attached.
  std::string name = leader->GetFullName();
  RemoveMyWorldLeader();
  return name;
}

void Country::ReplaceLeader(PoliticalState state) {
  auto* leader = GetMyWorldLeader();
  if (!leader || !leader->data) {
    engine::Log::Warning("Country '" + name() + "' has no leader to replace.");
    return;
  }
  // The successor's state is written before the exit starts, so GetMyState has it ready as soon as
  // the leader stops being alive.
  leader->data->successorState = state;
  leader->ExitAnimate(false);
}

engine::Task<void> Country::ConvertToDemocracy() {
  engine::Handle<Country> self(this);
  // The old state must be read before the wipe, because without a leader GetMyState would answer
  // DEMOCRATIC and the event would report no change.
  const PoliticalState oldState = GetMyState();
  WipeMyWorldLeader();
  co_await WorldLeaderService::CreateWorldLeader(this, PoliticalState::DEMOCRATIC, false);
  if (!self || !self->data) co_return;
  // The removal of buildings is started but not awaited, so it may still be running when the event
  // below goes out.
  engine::Forget(BuildingService::RemoveAllBuildings(self.get(), true));
  auto& record = *self->data;
  // Discipline is only ever raised here. With a limit of 40, a value of 25 becomes 40 and loses
  // its low status, while 55 stays as it is.
  if (record.discipline < CountryConfig::DisciplineRecoveryLimit()) {
    record.discipline = CountryConfig::DisciplineRecoveryLimit();
    StatusService::RemoveStatus(self.get(), CountryStatuses::LOW_DISCIPLINE);
  }
  // The event comes last, so listeners find the new leader and the restored discipline in place.
  EventManager::TriggerEvent(GameEvents::StateChange,
                             StateChangeEvent{record.formatName, PoliticalState::DEMOCRATIC, oldState});
}

void Country::ChangeStateAndColor(PoliticalState, bool fade) {
  // Both counters belong to the state just left and start again from zero; without a record only
  // the colour is updated.
  if (data) {
    data->monthsWithState = 0;
    data->democraticInfluenceTotal = 0;
  }
  CountryService::UpdateColor(this, fade);
}

bool Country::HasStatus(CountryStatuses status) const {
  return data && std::find(data->statuses.begin(), data->statuses.end(), status) != data->statuses.end();
}

bool Country::IsAlliance() const { return HasStatus(CountryStatuses::HAS_ALLIANCE); }
bool Country::IsSuperDemocratic() const { return HasStatus(CountryStatuses::SUPER_DEMOCRATIC); }

bool Country::HasBuilding(BuildingNames building) const {
  return data &&
         std::find(data->buildingNames.begin(), data->buildingNames.end(), building) != data->buildingNames.end();
}

bool Country::HasHeadQuarter() const { return data && data->formatName == HQService::GetHomelandFormatName(); }
bool Country::IsHomeland() const { return HasHeadQuarter(); }
bool Country::IsProtected() const { return HasBuilding(BuildingNames::PROPAGANDA_TOWER) || HasHeadQuarter(); }

void Country::AddToAllianceAndUpdateColor() {
  // The status changes before the colours, so both updates run with the new membership in place.
  // The leader's piece is recoloured only while he is alive.
  StatusService::AddStatus(this, CountryStatuses::HAS_ALLIANCE);
  if (MyWorldLeaderIsAlive()) WorldLeaderService::UpdatePieceColor(GetMyWorldLeader(), true);
  CountryService::UpdateColor(this, true);
}

void Country::RemoveAllianceStatusAndUpdateColor() {
  StatusService::RemoveStatus(this, CountryStatuses::HAS_ALLIANCE);
  if (MyWorldLeaderIsAlive()) WorldLeaderService::UpdatePieceColor(GetMyWorldLeader(), true);
  CountryService::UpdateColor(this, true);
}

void Country::ChangeDiscipline(int amount) {
  if (!data) return;
  // The sum is formed in a wider type, so a very large amount cannot overflow before it is
  // clamped. A discipline of 5 changed by -20 ends at 0.
  const long long next = static_cast<long long>(data->discipline) + amount;
  data->discipline = static_cast<int>(std::clamp<long long>(next, 0, CountryConfig::MaxDiscipline()));
}

// The continent is looked up once and then kept. Without a record the name is NONE, for which
// GetContinent throws, so nothing is stored and the next call looks again.
Continent* Country::GetMyContinent() {
  if (!_myContinent) _myContinent = ContinentService::GetContinent(data ? data->continent : ContinentNames::NONE);
  return _myContinent;
}

std::vector<engine::GameObject*> Country::GetMyCountryPieces() const {
  std::vector<engine::GameObject*> pieces;
  for (auto* child : gameObject()->children())
    if (child->name() == "CountryPiece") pieces.push_back(child);
  return pieces;
}

// The steps build on each other, so their order matters. With a base of 100, economy 3,
// development 2, a bonus of 1.5 and 3800 thousand people, the sum is 450 + 200 + 100 = 750. A
// corrupt leader at half the top rank makes it 1125, and 15% from the pipes 1293.75, which is paid
// as 1300.
int Country::GetPayment() const {
  if (!data) return 0;
  const CountryData& c = *data;
  const int incomeBase = CountryConfig::IncomeBase();
  // The two products of the base are whole numbers and the population share drops its
  // remainder; the sum is a float from there on.
  float d = c.bonusPayment * static_cast<float>(incomeBase * c.economyLevel) +
            static_cast<float>(incomeBase * c.developmentLevel) + static_cast<float>(c.populationThousands / 38);
  // The flat mine bonus is added after the factor of 8, so it is not multiplied by it, but the
  // rank and headquarters factors below do raise it.
  if (HasBuilding(BuildingNames::MINERAL_MINE)) d = d * 8.0f + static_cast<float>(BuildingConfig::flatRateBonusMines);
  // Rank adds from nothing at 0 up to a doubling at the top rank. Both sides are cast because a
  // whole-number division would give 0 for every rank below the top.
  if (auto* leader = GetMyWorldLeader(); leader && leader->data && leader->data->state == PoliticalState::CORRUPTED)
    d = d * (1.0f + static_cast<float>(leader->data->rank) / static_cast<float>(WorldLeaderConfig::MaxRank()));
  if (IsConnectedWithHQ()) {
    // The homeland gets its own multiplier instead of the pipe percentage, never both.
    if (IsHomeland()) {
      d = d * HQConfig::HeadquarterBonusMultiplier;
    } else {
      // A percentage: 15 adds 15 %, so the division is in floating point.
      d = d * (1.0f + static_cast<float>(HQConfig::HQPipesPaymentIncrease()) / 100.0f);
    }
  }
  // In the default rounding mode halves go to the even hundred: 1250 becomes 1200 and 1350 becomes
  // 1400.
  const float hundreds = std::nearbyint(d / 100.0f);
  return static_cast<int>(hundreds) * 100;
}

// The price follows the full payment with its bonuses, so a mine or a better connection makes the
// country dearer too. A payment of 1300 at development 2 adds 2600 to the base price; without a
// record only the base price is left.
int Country::GetCorruptionPrice() const {
  const int development = data ? data->developmentLevel : 0;
  return CountryConfig::CorruptionBasePrice() + GetPayment() * development;
}

engine::Task<void> Country::ResetMyself() {
  engine::Handle<Country> self(this);
  // The name is copied into the coroutine, so it stays valid through the wait whatever happens to
  // the country or its record.
  const std::string formatName = data ? data->formatName : name();
  std::vector<engine::Task<void>> steps;
  steps.push_back(BuildingService::RemoveAllBuildings(this, false));
  steps.push_back(CountryService::ResetCountryData(formatName));
  co_await engine::WhenAll(std::move(steps));
  // The leader goes only after both the buildings and the record have been dealt with.
  if (self) self->WipeMyWorldLeader();
}

engine::Task<void> Country::DisplayCountry() {
  engine::Handle<Country> self(this);
  const std::string formatName = data ? data->formatName : name();
  co_await CameraService::FocusCountryLeaderAsync(formatName);
  if (!self) co_return;
  // The leader is looked up after the camera has arrived, because he may have been replaced or
  // removed during the wait.
  if (auto* leader = self->GetMyWorldLeader()) leader->DanceAnimation();
  CountryBorderService::FlashCountryBorders(self.get(), 3, 0.2f);
}

void Country::Start() { CountryService::InitializeColors(this); }

}  // namespace graft
