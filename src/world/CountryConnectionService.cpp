/*
 * Shows the pipes between neighbouring countries: as a flow when one influences the other, in gold
 * when both are connected with the HQ, and otherwise not at all. A full refresh first works out
 * the HQ flags, then gives each pipe its material and visibility, and last recolours the borders
 * of countries whose flag changed; this order matters because the pipes read the flags.
 * g_connections holds the found pipes, their transforms as built and the running animations.
 * BuildConnections names the pipes and notes their built size before collapsing them, and showing
 * or hiding a pipe works from that noted size.
 */
#include "world/CountryConnectionService.h"

#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/GameEngine.h"
#include "core/records/SharedTypes.h"
#include "core/WorldTimer.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "headquarters/HQService.h"
#include "headquarters/HQUpgradesService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/CountryBorderService.h"
#include "core/records/CountryConfig.h"
#include "core/records/CountryData.h"
#include "world/NeighbourService.h"
#include "world/RendererCache.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using engine::GameObject;
using engine::Renderer;
using Color = glm::vec4;

constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

// The scale and position are local, but groundHeight is the world height of the pipe's lowest
// point. Without a live renderer there is no ground, and the pipe is then scaled without being
// lifted.
struct BuiltTransform {
  glm::vec3 localScale{1.0f};
  glm::vec3 localPosition{0.0f};
  bool hasGround = false;
  float groundHeight = 0;
};

// Two neighbours, either way round; looked up a few hundred times on each change of state.
using CountryPair = std::pair<const Country*, const Country*>;
// The result depends on the order of the two halves, as does the equality of pairs, so keys have
// to come from KeyOf. The shifts keep the halves from simply cancelling each other out.
struct CountryPairHash {
  std::size_t operator()(const CountryPair& p) const {
    const std::size_t a = std::hash<const Country*>{}(p.first), b = std::hash<const Country*>{}(p.second);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
};

// A country's pipes to its neighbours, in neighbour order; the neighbours without a pipe
// are left out, as they stay without one until connections are built again.
struct PipeTo {
  engine::Handle<Country> neighbour;
  engine::Handle<GameObject> pipe;
};
struct PipeList {
  engine::Handle<Country> owner;  // the country the list was made for, while it lives
  std::vector<PipeTo> pipes;
};

struct ConnectionState {
  // Keyed through KeyOf, so one entry serves both directions. An empty handle means the pipe was
  // destroyed, and it is searched for again.
  std::unordered_map<CountryPair, engine::Handle<GameObject>, CountryPairHash> connectionCache;
  // Every refresh walks every country's pipes on each change of state: made once a country.
  std::unordered_map<const Country*, PipeList> pipesOf;
  // Neighbours with no pipe between them, until connections are built again: most pairs.
  std::unordered_set<CountryPair, CountryPairHash> noConnection;
  RendererCache rendererCache;
  // Noted once per pipe and kept until ClearCaches. These values are the only record of the full
  // size while a pipe is collapsed.
  std::unordered_map<const GameObject*, BuiltTransform> built;
  // At most one routine per pipe: SetConnectionVisible stops the old one before it starts another.
  std::unordered_map<const GameObject*, engine::RoutineId> activeAnimations;
  std::shared_ptr<engine::Material> gold, democratic, alliance;
  // One flag serves all three materials, so only the first missing one is reported.
  bool warnedMissingMaterial = false;
};
engine::StaticState<ConnectionState> g_connections;

struct PropertyIds {
  int baseColor = engine::ShaderProperty::Id("_BaseColor");
  int flowColor = engine::ShaderProperty::Id("_FlowColor");
  int emissionColor = engine::ShaderProperty::Id("_EmissionColor");
  int flowDirection = engine::ShaderProperty::Id("_FlowDirection");
  int flowSpeed = engine::ShaderProperty::Id("_FlowSpeed");
  int flowFrequency = engine::ShaderProperty::Id("_FlowFrequency");
  int flowWidth = engine::ShaderProperty::Id("_FlowWidth");
  int flowIntensity = engine::ShaderProperty::Id("_FlowIntensity");
  int objectFlowAxis = engine::ShaderProperty::Id("_ObjectFlowAxis");
  int useWorldFlowAxis = engine::ShaderProperty::Id("_UseWorldFlowAxis");
  int worldFlowAxis = engine::ShaderProperty::Id("_WorldFlowAxis");
  int worldFlowScale = engine::ShaderProperty::Id("_WorldFlowScale");
  int flowOffset = engine::ShaderProperty::Id("_FlowOffset");
};
// Made on the first call rather than at program start, then shared by every pipe.
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

bool Usable(const Country* c) { return c && c->data; }

// std::less orders any two pointers, which the plain operator does not promise for unrelated
// objects.
CountryPair KeyOf(const Country* a, const Country* b) {
  return std::less<const Country*>{}(a, b) ? CountryPair{a, b} : CountryPair{b, a};
}

const RendererCache::List& CachedRenderers(GameObject* connection) {
  return g_connections->rendererCache.Of(connection);
}

// The first live renderer sets the box and the others widen it; starting from an empty box would
// pull the origin into the result. Returns false and leaves the output alone when no renderer is
// alive.
bool TryGetConnectionBounds(GameObject* connection, engine::Bounds& out) {
  bool any = false;
  for (const auto& handle : CachedRenderers(connection)) {
    Renderer* r = handle.get();
    if (!r) continue;
    if (!any) {
      out = r->bounds();
      any = true;
    } else {
      out.Encapsulate(r->bounds());
    }
  }
  return any;
}

// The pipe's transform as built, noted the first time it is asked for.
const BuiltTransform& BuiltOf(GameObject* connection) {
  // Whatever the pipe looks like on the first call is taken as built, so that call has to come
  // before any collapse or lift. The reference stays valid while other pipes are added, since the
  // map doesn't move its elements.
  auto& built = g_connections->built;
  if (auto it = built.find(connection); it != built.end()) return it->second;
  BuiltTransform t{connection->transform().localScale(), connection->transform().localPosition(), false, 0};
  engine::Bounds bounds;
  if (TryGetConnectionBounds(connection, bounds)) {
    t.hasGround = true;
    t.groundHeight = bounds.min().y;
  }
  return built.emplace(connection, t).first->second;
}

void CacheOriginalScale(GameObject* connection) { (void)BuiltOf(connection); }

// The tolerance is relative, about 0.000002 at a scale of 2. The tiny floor lets 0 equal 0 under
// the strict comparison, which a collapsed axis needs.
bool Approximately(const glm::vec3& a, const glm::vec3& b) {
  auto near = [](float x, float y) {
    return std::fabs(y - x) < std::max(1e-6f * std::max(std::fabs(x), std::fabs(y)), kSmallestPositive * 8);
  };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

glm::vec3 FullScale(GameObject* connection) { return BuiltOf(connection).localScale; }

// The slot is the cached pointer itself. A failed search leaves it null, so the next call tries
// again.
std::shared_ptr<engine::Material> LoadMaterial(std::shared_ptr<engine::Material>& slot, const char* path) {
  if (slot) return slot;
  slot = engine::Material::Find(path);
  if (!slot && !g_connections->warnedMissingMaterial) {
    g_connections->warnedMissingMaterial = true;
    engine::Log::Warning(std::string("Connection pipe material missing at Resources/") + path + ".");
  }
  return slot;
}

// Only the colour channels are scaled; alpha becomes 1 whatever it was. Factors above 1 may push a
// channel past 1, as the emission colours do.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }

// The id is compared so that a routine that ends can't remove the entry of a newer one on the same
// pipe.
void ForgetAnimation(const GameObject* connection, engine::RoutineId id) {
  auto& active = g_connections->activeAnimations;
  auto it = active.find(connection);
  if (it != active.end() && it->second == id) active.erase(it);
}

// Moves the scale from where it stands now, not from an end position, so a pipe turned round
// halfway doesn't jump. The easing starts and ends slowly: a quarter of the way through the time,
// 0.0625 x 2.5 gives about 0.16 of the change.
engine::Routine AnimateConnection(engine::Handle<GameObject> pipe, bool visible, std::shared_ptr<engine::RoutineId> self) {
  GameObject* connection = pipe.get();
  const glm::vec3 target = visible ? FullScale(connection) : CountryConnectionService::GetCollapsedScale(connection);
  const glm::vec3 start = connection->transform().localScale();
  if (visible) connection->SetActive(true);
  float elapsed = 0;
  do {
    elapsed += static_cast<float>(engine::Time::deltaTime());
    const float t = std::clamp(elapsed / CountryConnectionService::AnimationDuration, 0.0f, 1.0f);
    CountryConnectionService::SetConnectionScaleAnchored(pipe.get(), start + (target - start) * (t * t * (3 - 2 * t)));
    co_await engine::wait::NextFrame{};
    // The pipe may have been destroyed during the wait, and the steps after this need a live
    // object.
    if (!pipe) co_return;
  } while (elapsed < CountryConnectionService::AnimationDuration);
  // Sets the exact target, which the interpolation may miss by rounding.
  CountryConnectionService::SetConnectionScaleAnchored(pipe.get(), target);
  if (visible) {
    CountryConnectionService::RestoreOriginalTransform(pipe.get());
  } else {
    pipe->SetActive(false);
  }
  // Reached only after at least one wait, by which time the starter has filled in the id.
  ForgetAnimation(pipe.get(), *self);
}

// The material comes first, so a pipe that appears grows in its new look. For a hidden visual the
// material step does nothing, and the pipe shrinks in the look it had.
void RefreshPipe(Country* country, Country* neighbour, GameObject* pipe, bool animate) {
  const ConnectionVisual visual = CountryConnectionService::GetConnectionVisual(country, neighbour);
  CountryConnectionService::ApplyConnectionMaterial(pipe, visual);
  CountryConnectionService::SetConnectionVisible(pipe, visual.Visible(), animate);
}

// The country's pipe list, or null while one of its neighbours has no record yet (the
// list would then miss that neighbour's pipe).
PipeList* PipesOf(Country* country) {
  // A country without pipes gets an empty list, which is kept as well and saves the search next
  // time.
  auto& all = g_connections->pipesOf;
  if (auto it = all.find(country); it != all.end()) {
    if (it->second.owner == country) return &it->second;
    all.erase(it);  // another country at a freed one's address
  }
  PipeList list{country, {}};
  for (Country* neighbour : NeighbourService::GetNeighbourCountries(country->data->formatName)) {
    if (!Usable(neighbour)) return nullptr;
    if (GameObject* pipe = CountryConnectionService::FindConnectionBetween(country, neighbour))
      list.pipes.push_back({neighbour, pipe});
  }
  // The pointer stays valid while lists for other countries are added, because the map doesn't
  // move its elements.
  return &all.emplace(country, std::move(list)).first->second;
}

void RefreshPipes(Country* country, bool animate) {
  if (!Usable(country)) return;
  if (PipeList* list = PipesOf(country)) {
    for (PipeTo& to : list->pipes) {
      Country* neighbour = to.neighbour.get();
      if (!Usable(neighbour)) continue;
      GameObject* pipe = to.pipe.get();
      if (!pipe) {  // gone: looked for again, as a first refresh would
        pipe = CountryConnectionService::FindConnectionBetween(country, neighbour);
        if (!pipe) continue;
        to.pipe = pipe;
      }
      RefreshPipe(country, neighbour, pipe, animate);
    }
    return;
  }
  // No list could be made yet, so the neighbours are walked directly and those without a record
  // are passed over. The next refresh tries to make the list again.
  for (Country* neighbour : NeighbourService::GetNeighbourCountries(country->data->formatName)) {
    if (!Usable(neighbour)) continue;
    if (GameObject* pipe = CountryConnectionService::FindConnectionBetween(country, neighbour))
      RefreshPipe(country, neighbour, pipe, animate);
  }
}

}  // namespace

// "Chad-CONNECTION-Niger" becomes "CONNECTION-Niger" under Chad, the name FindConnectionBetween
// searches for.
GameObject* CountryConnectionService::BuildConnections(GameObject* countryGameObject,
                                                       const std::string& countryFormatName,
                                                       const std::vector<GameObject*>& all) {
  g_connections->noConnection.clear();  // pipes named CONNECTION-... appear only here
  // The lists leave out neighbours without a pipe, so an old list would miss the pipes added here.
  g_connections->pipesOf.clear();
  const std::string prefix = countryFormatName + "-";
  for (auto* object : all) {
    if (!object || !engine::StartsWith(object->name(), prefix)) continue;
    std::string remainder = object->name().substr(prefix.size());
    if (!engine::StartsWith(remainder, "CONNECTION")) continue;
    object->SetName(std::move(remainder));
    object->SetParent(countryGameObject, true);
    // The size has to be noted while the pipe is still full; noted after the next step, the flat
    // scale would pass for the built one.
    CacheOriginalScale(object);
    object->transform().SetLocalScale(GetCollapsedScale(object));
    object->SetActive(false);
  }
  return countryGameObject;
}

// The old flags are copied first because the recount resets them all. Only countries whose flag
// really changed have their borders recoloured, together with their neighbours', after all flags
// are final.
void CountryConnectionService::RefreshAllConnections(bool animate) {
  std::vector<std::pair<Country*, bool>> before;
  for (Country* country : WorldService::GetCountries()) before.emplace_back(country, country->IsConnectedWithHQ());
  RefreshConnectedWithHQFlags(GetStepsFromUpgrades());
  ShowOrHideAllConnections(animate);
  for (auto [country, was] : before)
    if (country->IsConnectedWithHQ() != was) CountryBorderService::ColorBordersWithNeighbours(country);
}

// One value passes through all six calls, so each upgrade works on what the earlier ones left. It
// stays 0 when none of them changes it.
int CountryConnectionService::GetStepsFromUpgrades() {
  IntValue steps(0);
  for (UpgradeNames upgrade : {UpgradeNames::HQ_PIPES_MK1, UpgradeNames::HQ_PIPES_MK2, UpgradeNames::HQ_PIPES_MK3,
                               UpgradeNames::HQ_PIPES_MK4, UpgradeNames::HQ_PIPES_MK5, UpgradeNames::HQ_PIPES_MK6})
    HQUpgradesService::RunUpgradeIfExisting(upgrade, steps);
  return steps.Value();
}

// Spreads outward from the homeland, one ring of neighbours per step, and only through countries
// with a corrupt leader. With 2 steps, a neighbour at depth 1 is flagged and so is its neighbour
// at depth 2, but depth 2 is not expanded further. Without a homeland all flags stay false; with 0
// steps only the homeland is flagged.
void CountryConnectionService::RefreshConnectedWithHQFlags(int maxSteps) {
  const std::string homelandName = HQService::GetHomelandFormatName();
  for (Country* country : WorldService::GetCountries()) country->SetConnectedWithHQ(false);
  Country* homeland = homelandName.empty() ? nullptr : WorldService::GetCountry(homelandName);
  if (!homeland) return;
  homeland->SetConnectedWithHQ(true);
  if (maxSteps <= 0) return;
  std::set<std::string> visited{homelandName};
  std::deque<std::pair<Country*, int>> queue{{homeland, 0}};
  while (!queue.empty()) {
    auto [country, depth] = queue.front();
    queue.pop_front();
    if (depth >= maxSteps) continue;
    for (Country* neighbour : NeighbourService::GetNeighbourCountries(country->data->formatName)) {
      if (!Usable(neighbour) || !neighbour->HasCorruptLeader()) continue;
      // Marked when queued, not when taken out, so a country enters the queue once, at its
      // smallest depth, and rings of neighbours can't loop.
      if (!visited.insert(neighbour->data->formatName).second) continue;
      neighbour->SetConnectedWithHQ(true);
      queue.emplace_back(neighbour, depth + 1);
    }
  }
}

void CountryConnectionService::ShowOrHideAllConnections(bool animate) {
  for (Country* country : WorldService::GetCountries()) RefreshPipes(country, animate);
}

// Uses the HQ flags as they stand and doesn't work them out again. A change that may alter the
// reach of the HQ needs RefreshAllConnections.
void CountryConnectionService::RefreshConnections(Country* country, bool animate) {
  if (!Usable(country)) return;
  RefreshPipes(country, animate);
  CountryBorderService::ColorBordersWithNeighbours(country);
}

// Tries the cached pipe, then the pairs known to have none, and only then searches under both
// countries. A pipe destroyed since it was cached leads to a new search, and if that fails the
// pair is noted as having none until connections are built again.
GameObject* CountryConnectionService::FindConnectionBetween(Country* a, Country* b) {
  if (!Usable(a) || !Usable(b)) return nullptr;
  const auto key = KeyOf(a, b);
  auto& cache = g_connections->connectionCache;
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second.get();
  if (g_connections->noConnection.contains(key)) return nullptr;
  GameObject* found = a->gameObject()->FindDescendant("CONNECTION-" + b->data->formatName);
  if (!found) found = b->gameObject()->FindDescendant("CONNECTION-" + a->data->formatName);
  if (!found) {
    g_connections->noConnection.insert(key);
    return nullptr;
  }
  cache[key] = found;
  CachedRenderers(found);
  // Noted as soon as the pipe is found, before a caller can scale it.
  CacheOriginalScale(found);
  return found;
}

// This has a direction: the target must have a corrupt leader and not be the homeland, and the
// source must exert influence on it. Nothing flows before the set number of months has passed. The
// counting call takes the target first, the reverse of the order here.
bool CountryConnectionService::IsActivelyInfluencing(Country* source, Country* target) {
  if (!Usable(source) || !Usable(target)) return false;
  if (!target->HasCorruptLeader() || target->IsHomeland()) return false;
  if (!TimeService::HasMonthsPassed(CountryConfig::MonthsUntilInfluence())) return false;
  return NeighbourService::CountDemocraticInfluenceFromNeighbour(target, source) > 0;
}

ConnectionVisual CountryConnectionService::CreateFlowVisual(Country* source, Country* target) {
  const bool alliance = source && source->HasStatus(CountryStatuses::HAS_ALLIANCE);
  return {alliance ? ConnectionVisualType::AllianceFlow : ConnectionVisualType::DemocraticFlow, source, target};
}

// A flow in either direction wins over gold, so a pipe between two countries connected with the HQ
// still shows an influence running through it.
ConnectionVisual CountryConnectionService::GetConnectionVisual(Country* a, Country* b) {
  if (IsActivelyInfluencing(a, b)) return CreateFlowVisual(a, b);
  if (IsActivelyInfluencing(b, a)) return CreateFlowVisual(b, a);
  if (Usable(a) && Usable(b) && a->IsConnectedWithHQ() && b->IsConnectedWithHQ()) return {ConnectionVisualType::Gold};
  return {};
}

// Hidden has no material; the null result makes ApplyConnectionMaterial leave the pipe as it is.
std::shared_ptr<engine::Material> CountryConnectionService::GetMaterial(ConnectionVisualType type) {
  auto& s = *g_connections;
  switch (type) {
    case ConnectionVisualType::Gold: return LoadMaterial(s.gold, GoldPipeMaterialPath);
    case ConnectionVisualType::DemocraticFlow: return LoadMaterial(s.democratic, DemocraticPipeMaterialPath);
    case ConnectionVisualType::AllianceFlow: return LoadMaterial(s.alliance, AlliancePipeMaterialPath);
    case ConnectionVisualType::Hidden: break;
  }
  return nullptr;
}

// The material is shared by all pipes of a type, so the values of a single pipe go into a property
// block on its renderers; written into the material, they would change the other pipes too. When
// the material is missing, nothing is changed.
ConnectionFlowData CountryConnectionService::ApplyConnectionMaterial(GameObject* connection,
                                                                     const ConnectionVisual& visual) {
  if (!connection || !visual.Visible()) return {};
  auto material = GetMaterial(visual.Type);
  if (!material) return {};
  const ConnectionFlowData flow = CreateConnectionFlowData(visual);
  engine::PropertyBlock block;
  for (const auto& handle : CachedRenderers(connection)) {
    Renderer* renderer = handle.get();
    if (!renderer) continue;
    if (renderer->sharedMaterial() != material) renderer->SetSharedMaterial(material);
    // One block serves all renderers in turn, so each renderer's own values are read into it
    // before the changes.
    renderer->GetPropertyBlock(block);
    ApplyVisualProperties(block, &renderer->transform(), visual, flow);
    renderer->SetPropertyBlock(block);
  }
  return flow;
}

ConnectionFlowData CountryConnectionService::CreateConnectionFlowData(const ConnectionVisual& visual) {
  ConnectionFlowData data;
  if (!visual.IsFlow()) return data;
  glm::vec3 direction(0.0f);
  float distance = 0, projection = 0;
  if (!TryGetWorldFlowDirection(visual.Source, visual.Target, direction, distance, projection)) return data;
  return {true, direction, distance, projection};
}

// The direction is level, so a difference in height doesn't count. From (1, 5, 2) to (4, 0, 6) the
// offset is (3, 0, 4): distance 5, direction (0.6, 0, 0.8), and the source's projection is 0.6 +
// 1.6 = 2.2.
bool CountryConnectionService::TryGetWorldFlowDirection(Country* source, Country* target, glm::vec3& direction,
                                                        float& distance, float& sourceProjection) {
  direction = glm::vec3(0.0f);
  distance = sourceProjection = 0;
  if (!source || !target) return false;
  const glm::vec3 p = source->transform().position(), q = target->transform().position();
  glm::vec3 d(q.x - p.x, 0.0f, q.z - p.z);
  const float squared = glm::dot(d, d);
  // Written as a negation so that a NaN is refused too, as are two countries on the same spot.
  if (!(squared > kSmallestPositive)) return false;
  distance = std::sqrt(squared);
  if (distance > 0.00001f) d /= distance;
  direction = d;
  sourceProjection = glm::dot(p, d);
  return true;
}

float CountryConnectionService::GetRingFrequency(const ConnectionFlowData& flowData) {
  if (!flowData.HasWorldDirection || !(flowData.WorldDistance > kSmallestPositive)) return 4.0f;
  return std::clamp(4.0f / flowData.WorldDistance, 0.08f, 3.5f);
}

void CountryConnectionService::ApplyVisualProperties(engine::PropertyBlock& block, engine::Transform*,
                                                     const ConnectionVisual& visual,
                                                     const ConnectionFlowData& flowData) {
  const auto& id = Ids();
  Color base, flow, emission;
  float speed, frequency, width, intensity;
  // Gold keeps these zeros, and they are still written below. The block carries over earlier
  // values, so a pipe turning from flow to gold would otherwise keep its old world axis.
  float useWorld = 0, offset = 0;
  glm::vec4 worldAxis(0.0f);
  if (visual.Type == ConnectionVisualType::Gold) {
    base = {1, 0.64f, 0.16f, 1};
    flow = {1, 0.86f, 0.36f, 1};
    emission = {1, 0.58f, 0.12f, 1};
    speed = 0.18f;
    frequency = 5;
    width = 0.34f;
    intensity = 0.22f;
  } else {
    const bool alliance = visual.Type == ConnectionVisualType::AllianceFlow;
    const Color c = alliance ? ColorService::AlliedColor : ColorService::DemocraticBaseColor;
    base = Scaled(c, alliance ? 0.68f : 0.62f);
    flow = alliance ? ColorService::Toward(c, {0, 1, 1, 1}, 0.32f) : ColorService::Toward(c, {1, 1, 1, 1}, 0.35f);
    // Scaled from the flow colour, already shifted towards cyan or white, not from the country
    // colour.
    emission = Scaled(flow, alliance ? 1.45f : 1.35f);
    speed = alliance ? 1.2f : 1.15f;
    frequency = GetRingFrequency(flowData);
    width = 0.055f;
    intensity = alliance ? 1.05f : 0.95f;
    if (flowData.HasWorldDirection) {
      useWorld = 1;
      worldAxis = glm::vec4(flowData.WorldDirection, 0.0f);
      offset = flowData.SourceProjection;
    }
  }
  block.SetVector(id.baseColor, base);
  block.SetVector(id.flowColor, flow);
  block.SetVector(id.emissionColor, emission);
  // The same for every type: the way a flow runs lies in the world axis, which already points from
  // source to target.
  block.SetFloat(id.flowDirection, 1);
  block.SetFloat(id.flowSpeed, speed);
  block.SetFloat(id.flowFrequency, frequency);
  block.SetFloat(id.flowWidth, width);
  block.SetFloat(id.flowIntensity, intensity);
  block.SetVector(id.objectFlowAxis, {1, 0, 0, 0});
  block.SetFloat(id.useWorldFlowAxis, useWorld);
  block.SetVector(id.worldFlowAxis, worldAxis);
  block.SetFloat(id.worldFlowScale, 1);
  block.SetFloat(id.flowOffset, offset);
}

// Turns the level world direction into the renderer's own space, for a pipe that may be rotated.
// The length is checked and made 1 again after the turn; a missing transform or direction gives
// the default result.
ObjectFlowData CountryConnectionService::GetObjectFlowTowardsTarget(engine::Transform* rendererTransform,
                                                                    const ConnectionFlowData& flowData) {
  if (!rendererTransform || !flowData.HasWorldDirection) return {};
  glm::vec3 d(flowData.WorldDirection.x, 0.0f, flowData.WorldDirection.z);
  float length = glm::length(d);
  if (!(length > kSmallestPositive)) return {};
  glm::vec3 local = rendererTransform->InverseTransformDirection(d / length);
  length = glm::length(local);
  if (!(length > kSmallestPositive)) return {};
  local /= length;
  return {{local, 0.0f}, 1.0f};
}

void CountryConnectionService::SetConnectionVisible(GameObject* connection, bool visible, bool animate) {
  if (!connection) return;
  const glm::vec3 fullScale = BuiltOf(connection).localScale;
  auto& active = g_connections->activeAnimations;
  // The running routine is stopped first, or two of them would scale the same pipe in opposite
  // directions.
  if (auto it = active.find(connection); it != active.end()) {
    GameEngine::Stop(it->second);
    active.erase(it);
  }
  if (animate) {
    // Nothing to do when the pipe is already in the wanted end state. One stopped halfway is not,
    // so it gets a new routine that goes on from its present scale.
    const bool fullyShown =
        connection->activeSelf() && Approximately(connection->transform().localScale(), fullScale);
    if (visible ? fullyShown : !connection->activeSelf()) return;
    // The routine needs its own id to sign off at the end, but the id is known only once Run
    // returns. The shared pointer lets it be filled in afterwards.
    auto self = std::make_shared<engine::RoutineId>();
    const engine::RoutineId id = GameEngine::Run(AnimateConnection(connection, visible, self));
    *self = id;
    if (id) active[connection] = id;
    return;
  }
  // Without animation the pipe goes straight to the end state the routine would leave: restored as
  // built, or collapsed and switched off.
  connection->SetActive(true);
  SetConnectionScaleAnchored(connection, visible ? FullScale(connection) : GetCollapsedScale(connection));
  if (visible) {
    RestoreOriginalTransform(connection);
  } else {
    connection->SetActive(false);
  }
}

std::vector<Renderer*> CountryConnectionService::GetConnectionRenderers(GameObject* connection) {
  std::vector<Renderer*> out;
  if (!connection) return out;
  for (const auto& r : CachedRenderers(connection))
    if (r) out.push_back(r.get());
  return out;
}

// Only the upright axis goes to zero, so the pipe keeps its length and width and sinks flat: a
// built scale of (1, 2, 3) with axis 1 becomes (1, 0, 3).
glm::vec3 CountryConnectionService::GetCollapsedScale(GameObject* connection) {
  glm::vec3 scale = FullScale(connection);
  scale[GetVerticalScaleAxis(connection)] = 0.0f;
  return scale;
}

// Returns the index of the local axis that stands most upright, since pipes may be rotated.
// Pointing down counts as much as pointing up. Shares of 0, 0.2 and 0.98 give 2; on a tie the
// lower index wins, and an axis of no length counts as 0.
int CountryConnectionService::GetVerticalScaleAxis(GameObject* connection) {
  if (!connection) return 1;
  const glm::vec3 up(0, 1, 0);
  auto along = [&](glm::vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > 0.00001f)) return 0.0f;
    return std::abs(glm::dot(axis / length, up));
  };
  const auto& t = connection->transform();
  const float r = along(t.right()), u = along(t.up()), f = along(t.forward());
  if (r >= u && r >= f) return 0;
  return u >= f ? 1 : 2;
}

// Keeps the foot of the pipe on its ground while it is scaled about its pivot. A pipe from height
// 0 to 2 with its pivot at 1 spans 0.5 to 1.5 at half scale, so it is moved by -0.5 and spans 0 to
// 1.
void CountryConnectionService::SetConnectionScaleAnchored(GameObject* connection, const glm::vec3& scale) {
  if (!connection) return;
  CacheOriginalScale(connection);
  const BuiltTransform& built = g_connections->built.at(connection);
  // Each call starts from the built position; otherwise the lifts of successive frames would add
  // up.
  connection->transform().SetLocalPosition(built.localPosition);
  connection->transform().SetLocalScale(scale);
  engine::Bounds bounds;
  if (!built.hasGround || !TryGetConnectionBounds(connection, bounds)) return;
  const float lift = built.groundHeight - bounds.min().y;
  connection->transform().SetPosition(connection->transform().position() + glm::vec3(0, lift, 0));
}

// Puts the noted values back exactly, which also drops any lift left by the anchored scaling.
void CountryConnectionService::RestoreOriginalTransform(GameObject* connection) {
  if (!connection) return;
  CacheOriginalScale(connection);
  const BuiltTransform& built = g_connections->built.at(connection);
  connection->transform().SetLocalScale(built.localScale);
  connection->transform().SetLocalPosition(built.localPosition);
}

bool CountryConnectionService::IsAnimating(GameObject* connection) {
  return g_connections->activeAnimations.contains(connection);
}

// The next request notes a pipe's transform as it stands then, so a pipe that lives on past this
// call has to be at its full size, or its collapsed scale would count as built.
void CountryConnectionService::ClearCaches() {
  auto& s = *g_connections;
  s.connectionCache.clear();
  s.noConnection.clear();
  s.pipesOf.clear();
  s.rendererCache.Clear();
  s.built.clear();
  s.activeAnimations.clear();
  s.gold.reset();
  s.democratic.reset();
  s.alliance.reset();
}

}  // namespace graft
