#include "headquarters/HQService.h"

#include <cmath>

#include "core/EconomyService.h"
#include "core/records/GameState.h"
#include "core/SceneUtilities.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQ.h"
#include "core/records/HQConfig.h"
#include "headquarters/HQUpgradesService.h"
#include "leaders/WorldLeader.h"
#include "narration/BossBoss.h"
#include "operations/SuspectService.h"
#include "presentation/CameraService.h"
#include "world/Country.h"
#include "world/CountryBorderService.h"
#include "world/CountryConnectionService.h"
#include "world/CountryService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct HQState {
  engine::Handle<HQ> hq;
  std::function<void()> openOverview;
};
engine::StaticState<HQState> g_hq;

constexpr int kRingPoints = 16;
constexpr float kRingStep = 0.75f;  // of the separation, between rings
constexpr float kLastRing = 8.0f;   // the outermost ring's radius, in separations

// Leader and HQ footprints plus the gap between them.
float SeparationFor(engine::GameObject* leaderObject) {
  HQ* hq = g_hq->hq.get();
  const auto* hqCollider = hq ? hq->gameObject()->GetComponent<engine::Collider>() : nullptr;
  const auto* leaderCollider = leaderObject ? leaderObject->GetComponent<engine::Collider>() : nullptr;
  return HQService::GetHorizontalRadius(leaderCollider) + HQService::GetHorizontalRadius(hqCollider) + HQService::HQ_GAP;
}
}  // namespace

void HQService::Register(HQ* hq) { g_hq->hq = hq; }
void HQService::Unregister(HQ* hq) {
  if (g_hq->hq.get() == hq) g_hq->hq.Reset();
}

HQ* HQService::GetHQ() {
  HQ* hq = g_hq->hq.get();
  if (!hq) engine::Log::Info("HQ script is not registered.");
  return hq;
}

std::string HQService::GetHomelandFormatName() {
  HQ* hq = g_hq->hq.get();
  return hq ? hq->GetHomelandFormatName() : std::string();
}

BossBoss* HQService::GetBossBoss() {
  HQ* hq = g_hq->hq.get();
  return hq ? hq->gameObject()->GetComponent<BossBoss>() : nullptr;
}

void HQService::SetOverviewOpener(std::function<void()> open) { g_hq->openOverview = std::move(open); }
void HQService::OpenOverview() {
  if (g_hq->openOverview) g_hq->openOverview();
}

void HQService::ResetHQ() {
  auto* hq = engine::Scene::FindByName("HQ");
  auto* actors = engine::Scene::Find("Actors");
  if (hq && actors && hq->parent() != actors) hq->SetParent(actors);
}

void HQService::HireMovingFirm(const std::string& targetFormatName) {
  const int price = GetPriceToMove(targetFormatName);
  if (!EconomyService::Pay(price, CostCategories::MOVE)) {
    engine::Log::Warning("Cannot pay the moving firm for " + targetFormatName + ": the HQ stays.");
    return;
  }
  engine::Forget(MoveHQToNewCountry(targetFormatName));
}

int HQService::GetPriceToMove(const std::string& targetFormatName) {
  Country* homeland = WorldService::GetCountry(GetHomelandFormatName());
  Country* target = WorldService::GetCountry(targetFormatName);
  WorldLeader* from = homeland ? homeland->GetMyWorldLeader() : nullptr;
  WorldLeader* to = target ? target->GetMyWorldLeader() : nullptr;
  if (!from || !to) return 0;
  const float d = DistanceService::CalculateDistance2D(from->transform().position(), to->transform().position());
  const int base = HQConfig::MovingHQBaseCost();
  const int n = WorldService::GetCorruptedCountriesCount();
  const float perUnit = static_cast<float>(static_cast<long long>(base) * n / 10);
  return engine::RoundToIntHalfEven(d * perUnit + static_cast<float>(base));
}

float HQService::GetHorizontalRadius(const engine::Collider* collider) {
  if (!collider) return 0.0f;
  const engine::Aabb b = collider->bounds();
  const glm::vec3 half = (b.max - b.min) * 0.5f;
  return std::max(half.x, half.z);
}

engine::Task<glm::vec3> HQService::CalculateNewHQPosition(std::string formatName, float separationDistance,
                                                          engine::GameObject* worldLeader) {
  engine::Handle<engine::GameObject> leader(worldLeader);
  Country* country = WorldService::GetCountry(formatName);
  engine::Handle<Country> countryHandle(country);
  auto specification = co_await CountryService::GetCountrySpecification(formatName);
  country = countryHandle.get();
  if (!country) co_return glm::vec3(0.0f);
  if (specification) {
    const glm::vec2 spot = specification->headquarterPosition;
    if (spot.x * spot.x + spot.y * spot.y >= 1e-10f) co_return CountryService::GetPositionIn(country, spot.x, spot.y);
  }
  if (leader && separationDistance >= 0.0f) {
    // The rays look for the land under each point; the HQ's own piece, wherever it stands
    // now, must not hide it.
    HQ* hq = g_hq->hq.get();
    auto* own = hq ? hq->gameObject()->GetComponent<engine::Collider>() : nullptr;
    const bool ownWasEnabled = own && own->enabled();
    if (own) own->SetEnabled(false);
    struct Restore {
      engine::Collider* collider;
      bool enabled;
      ~Restore() {
        if (collider) collider->SetEnabled(enabled);
      }
    } restore{own, ownWasEnabled};
    const glm::vec3 p = leader->transform().position();
    constexpr float kTwoPi = 6.28318530718f;
    for (int ring = 0;; ++ring) {
      const float r = separationDistance + static_cast<float>(ring) * kRingStep * separationDistance;
      if (r > kLastRing * separationDistance || ring >= 10) break;
      for (int i = 0; i < kRingPoints; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / kRingPoints;
        const glm::vec3 candidate(p.x + r * std::cos(angle), p.y, p.z + r * std::sin(angle));
        if (CountryService::IsAboveCountryPieces(formatName, candidate)) co_return candidate;
      }
    }
  }
  engine::Log::Warning("HQ fallback used for " + formatName);
  co_return country->transform().position();
}

engine::Task<void> HQService::MoveHQToNewCountry(std::string formatName) {
  if (formatName.empty()) co_return;
  Country* country = WorldService::GetCountry(formatName);
  HQ* hq = g_hq->hq.get();
  if (!country || !hq) co_return;
  engine::Handle<Country> countryHandle(country);
  engine::Handle<HQ> hqHandle(hq);
  WorldLeader* leader = country->GetMyWorldLeader();
  if (!leader) {
    engine::Log::Warning("No worldleader found for " + formatName + ", using country center fallback.");
    hq->data->homelandFormatName = formatName;
    MoveHQToPosition(country->transform().position());
    hq->data->currentState = HQData::State::None;
    co_return;
  }
  engine::Forget(BuildingService::RemoveAllBuildings(country, true));
  hq->data->currentState = HQData::State::Moving;
  HQUpgradesService::RemoveAllUpgradesFromHQ();
  const float separation = SeparationFor(leader->gameObject());
  const glm::vec3 position = co_await CalculateNewHQPosition(formatName, separation, leader->gameObject());
  if (!hqHandle || !countryHandle) co_return;
  hqHandle->data->homelandFormatName = formatName;
  MoveHQToPosition(position);
  engine::Forget(SuspectService::RefreshAllCountriesSuspicion());
  CountryConnectionService::RefreshAllConnections(true);
  CameraService::FocusCountryLeader(formatName);
  hqHandle->PopupAnimate();
  hqHandle->SetStateNoneWithDelayExternally(0.9f);
  CountryBorderService::ColorBorders(countryHandle.get());
}

bool HQService::MoveHQToRandomCorruptedCountry() {
  const std::string homeland = GetHomelandFormatName();
  std::vector<std::string> candidates;
  for (CountryData* data : WorldService::GetCountriesData(PoliticalState::CORRUPTED, false))
    if (data && !engine::EqualsIgnoreCase(data->formatName, homeland)) candidates.push_back(data->formatName);
  if (candidates.empty()) return false;
  const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
  engine::Forget(MoveHQToNewCountry(candidates[static_cast<std::size_t>(pick)]));
  return true;
}

void HQService::MoveHQToPosition(const glm::vec3& position) {
  HQ* hq = g_hq->hq.get();
  if (!hq) return;
  hq->transform().SetPosition(position);
  hq->transform().SetEulerAngles({0.0f, engine::Random::Range(-35.0f, 35.0f), 0.0f});
  if (hq->data) hq->data->position = SerializableVector3(position);
}

engine::Task<void> HQService::PlaceUnplacedHQ() {
  HQ* hq = g_hq->hq.get();
  if (!hq || !hq->data || hq->data->homelandFormatName.empty() || hq->data->position) co_return;
  const std::string formatName = hq->data->homelandFormatName;
  Country* country = WorldService::GetCountry(formatName);
  WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
  engine::Handle<HQ> hqHandle(hq);
  glm::vec3 position = country ? country->transform().position() : glm::vec3(0.0f);
  if (leader) position = co_await CalculateNewHQPosition(formatName, SeparationFor(leader->gameObject()),
                                                         leader->gameObject());
  if (!hqHandle || !country) co_return;
  MoveHQToPosition(position);
}

}  // namespace graft
