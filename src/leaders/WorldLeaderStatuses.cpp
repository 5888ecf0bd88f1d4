/*
 * Keeps the icon row of a leader piece in step with the status lists of the leader and the
 * country. Refresh raises the version and starts or queues the loop; the loop runs Rebuild, which
 * removes, loads, lays out and finally tints icons. No list of icons is held: they are found by
 * searching the holder for StatusIcon markers, and each marker remembers the look last given to
 * it. The coroutines are static and take a handle because the component can be destroyed while
 * they wait, so the handle and the version must be tested again after each await.
 */
#include "leaders/WorldLeaderStatuses.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/SceneUtilities.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "leaders/StatusIcon.h"
#include "leaders/StatusIconPrefabs.h"
#include "leaders/WorldLeader.h"
#include "core/records/WorldLeaderConfig.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "core/records/CountryConfig.h"
#include "world/DisciplineService.h"

namespace graft {
namespace {
using engine::GameObject;

// An empty loader means the catalogue; LoadIcon makes that choice at each load, so a new loader
// applies from the next icon on.
struct RowState {
  WorldLeaderStatuses::IconLoader loader;
};
engine::StaticState<RowState> g_row;

constexpr glm::vec4 kGold{1.0f, 0.84f, 0.0f, 1.0f};

// Drops repeats but keeps the order, so {A, B, A} gives {A, B}. A repeated status would find the
// same icon twice in the layout, which would count it twice and shrink and shift the row.
template <class E>
std::vector<E> FirstAppearances(const std::vector<E>& list) {
  std::vector<E> out;
  for (E status : list)
    if (std::find(out.begin(), out.end(), status) == out.end()) out.push_back(status);
  return out;
}

template <class E>
bool Holds(const std::vector<E>& list, E status) {
  return std::find(list.begin(), list.end(), status) != list.end();
}

// Counts in unsigned arithmetic because signed overflow is undefined; after the largest value the
// version wraps to the smallest. That does no harm, as versions are compared for equality only,
// not for order.
std::int32_t Next(std::int32_t version) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) + 1u);
}

void ColorAll(GameObject* root, const glm::vec4& colour) {
  for (auto* renderer : root->GetComponentsInChildren<engine::Renderer>(true)) ColorService::SetColor(renderer, colour);
}

// The request may sit on an ancestor rather than on the icon itself: RemoveObsoleteIcons destroys
// the whole row entry, and the marker can be deeper inside it. Hence the walk up to the root.
bool OnItsWayOut(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o->IsDestroyRequested()) return true;
  return false;
}

// The label is taken by value so that the coroutine owns its text while it waits for the load.
engine::Task<GameObject*> LoadFromCatalogue(std::string label) {
  co_return co_await AssetService::LoadAtLeastOneObject(label, nullptr, true);
}
}  // namespace

void WorldLeaderStatuses::SetIconLoader(IconLoader loader) { g_row->loader = std::move(loader); }

// Both references are looked up once, here. If either is missing, RefreshLoop returns at once and
// the row is left untouched.
void WorldLeaderStatuses::Awake() {
  StatusIconPrefabs::EnsureRegistered();
  _worldLeader = gameObject()->GetComponent<WorldLeader>();
  StatusHolder = gameObject()->FindChild("StatusHolder");
}

// Clearing the queue flag keeps the loop from taking another pass, and the new version makes a
// waiting rebuild stop at its next check. The destroyed flag is needed as well, since it keeps
// IsValidForRefresh false whatever version is asked about.
void WorldLeaderStatuses::OnDestroy() {
  _refreshQueued = false;
  _destroyed = true;
  _refreshVersion = Next(_refreshVersion);
}

// ---- the refresh loop ---------------------------------------------------------------------

void WorldLeaderStatuses::Refresh() {
  // The version rises before the choice below, so a running rebuild becomes stale at once and a
  // new loop starts with the latest number. For example, with version 5 being rebuilt, three calls
  // raise it to 8 and set one flag; the loop then makes a single further pass, for 8.
  _refreshVersion = Next(_refreshVersion);
  if (!_isRefreshing) {
    engine::Forget(RefreshAsync());
  } else {
    _refreshQueued = true;
  }
}

engine::Task<void> WorldLeaderStatuses::RefreshAsync() { return RefreshLoop(engine::Handle<WorldLeaderStatuses>(this)); }

engine::Task<void> WorldLeaderStatuses::RefreshLoop(engine::Handle<WorldLeaderStatuses> self) {
  // A direct call to RefreshAsync during a running loop finishes here without waiting for that
  // loop and without queueing a pass; only Refresh queues.
  if (!self || !self->_worldLeader || !self->StatusHolder || self->_isRefreshing) co_return;
  self->_isRefreshing = true;
  try {
    do {
      // Cleared before the rebuild, not after it, so that a request arriving while the rebuild
      // waits sets it again and earns another pass.
      self->_refreshQueued = false;
      // The version is read afresh on each pass; a queued pass therefore works for the latest
      // request, not for the one that started the loop.
      co_await Rebuild(self, self->_refreshVersion);
    } while (self && self->_refreshQueued);
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("WorldLeaderStatuses.RefreshAsync failed for {0}: {1}",
                                      self ? self->PieceName() : std::string(), std::string(e.what())));
  }
  // Reached after a logged failure too. If the flag stayed set, every later Refresh would only
  // queue a pass, with no loop left to run it.
  if (self) self->_isRefreshing = false;
}

// Stricter than comparing versions: loading also needs the leader's record and the holder, because
// a finished icon must have somewhere to go.
bool WorldLeaderStatuses::IsValidForRefresh(std::int32_t version) const {
  const WorldLeader* leader = _worldLeader.get();
  return !_destroyed && version == _refreshVersion && leader && leader->data && StatusHolder;
}

engine::Task<void> WorldLeaderStatuses::RebuildInternal(std::int32_t version) {
  return Rebuild(engine::Handle<WorldLeaderStatuses>(this), version);
}

// Without a country nothing is changed and the icons stay as they are. A country or leader without
// a record counts as having no statuses, so its icons are removed.
engine::Task<void> WorldLeaderStatuses::Rebuild(engine::Handle<WorldLeaderStatuses> self, std::int32_t version) {
  if (!self) co_return;
  self->_rebuildCount += 1;
  WorldLeader* leader = self->_worldLeader.get();
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  if (!country) co_return;
  std::vector<CountryStatuses> countryStatuses;
  if (country->data)
    for (CountryStatuses status : FirstAppearances(country->data->statuses))
      if (ShouldShowCountryIcon(country, status)) countryStatuses.push_back(status);
  std::vector<LeaderStatuses> leaderStatuses;
  if (leader->data) leaderStatuses = FirstAppearances(leader->data->statuses);
  // Runs before the first await, so outdated icons disappear at once even when loading the new
  // ones takes long or the rebuild goes stale.
  self->RemoveObsoleteIcons(countryStatuses, leaderStatuses);

  if (version != self->_refreshVersion) co_return;
  co_await CreateMissingCountryIcons(self, countryStatuses, version);
  // The handle must be tested before the version: after the await the component may be gone, and
  // reading its version would then touch a dead object.
  if (!self || version != self->_refreshVersion) co_return;
  co_await CreateMissingLeaderIcons(self, leaderStatuses, version);
  if (!self || version != self->_refreshVersion) co_return;
  // The count is of icons actually found, not of statuses wanted. A status whose icon did not load
  // leaves no gap, and the row is hidden when there is nothing to place.
  if (self->LayoutStatusesInDesiredOrder(countryStatuses, leaderStatuses) > 0) {
    self->Show();
    self->ApplyVisualTweaks();
  } else {
    self->Hide();
  }
}

engine::Task<void> WorldLeaderStatuses::CreateMissingCountryIcons(engine::Handle<WorldLeaderStatuses> self,
                                                                  std::vector<CountryStatuses> desired,
                                                                  std::int32_t version) {
  for (CountryStatuses status : desired) {
    if (!self || !self->IsValidForRefresh(version)) co_return;
    // Icons attached by an earlier rebuild that went stale are still under the holder and are
    // found here, so the next pass loads just the ones that remain.
    if (!self->GetCountryIcon(status)) co_await CreateCountryIcon(self, status, version);
  }
}

engine::Task<void> WorldLeaderStatuses::CreateMissingLeaderIcons(engine::Handle<WorldLeaderStatuses> self,
                                                                 std::vector<LeaderStatuses> desired,
                                                                 std::int32_t version) {
  for (LeaderStatuses status : desired) {
    if (!self || !self->IsValidForRefresh(version)) co_return;
    if (!self->GetLeaderIcon(status)) co_await CreateLeaderIcon(self, status, version);
  }
}

engine::Task<void> WorldLeaderStatuses::CreateCountryIcon(engine::Handle<WorldLeaderStatuses> self,
                                                          CountryStatuses status, std::int32_t version) {
  // A status without a label has no icon of its own and is passed over without a warning.
  const auto label = StatusIconPrefabs::LabelOf(status);
  if (!label || !self || !self->IsValidForRefresh(version)) co_return;
  GameObject* icon = co_await LoadIcon(self, std::string(*label), version);
  // Null means that nothing was loaded or that the icon arrived too late; neither is reported
  // here.
  if (!icon) co_return;
  // The template must carry a marker with the right status, since GetCountryIcon finds icons by
  // marker and not by label. Without one the status would still count as missing at the next
  // rebuild.
  for (auto* marker : icon->GetComponentsInChildren<StatusIcon>(true))
    if (marker->HasCountryStatus() && marker->countryStatus == status) co_return;
  engine::Log::Warning(engine::Format(
      "Loaded status prefab '{0}', but no StatusIcon with HasCountryStatus=true and countryStatus={1} was found.",
      std::string(*label), std::string(engine::EnumName(status))));
}

engine::Task<void> WorldLeaderStatuses::CreateLeaderIcon(engine::Handle<WorldLeaderStatuses> self,
                                                         LeaderStatuses status, std::int32_t version) {
  const auto label = StatusIconPrefabs::LabelOf(status);
  if (!label || !self || !self->IsValidForRefresh(version)) co_return;
  GameObject* icon = co_await LoadIcon(self, std::string(*label), version);
  if (!icon) co_return;
  // The same check as for country icons, made against the leader side of the marker.
  for (auto* marker : icon->GetComponentsInChildren<StatusIcon>(true))
    if (marker->HasWorldLeaderStatus() && marker->worldLeaderStatus == status) co_return;
  engine::Log::Warning(engine::Format(
      "Loaded status prefab '{0}', but no StatusIcon with HasWorldLeaderStatus=true and worldLeaderStatus={1} was "
      "found.",
      std::string(*label), std::string(engine::EnumName(status))));
}

engine::Task<GameObject*> WorldLeaderStatuses::LoadIcon(engine::Handle<WorldLeaderStatuses> self, std::string label,
                                                        std::int32_t version) {
  // A copy is kept in this coroutine so that the loader, with anything it captured, lives until
  // the load ends, even if SetIconLoader replaces it meanwhile.
  IconLoader loader = g_row->loader;
  engine::Task<GameObject*> load = loader ? loader(label) : LoadFromCatalogue(label);
  engine::Handle<GameObject> loaded(co_await std::move(load));
  if (!self || !self->IsValidForRefresh(version)) {
    // The icon has not been put under the holder yet, so the piece's own destruction would not
    // take it along; it has to be destroyed here.
    if (loaded) engine::Scene::Destroy(loaded.get());
    co_return nullptr;
  }
  if (!loaded) co_return nullptr;
  GameObject* icon = loaded.get();
  // The position is provisional, as the layout spreads the icons later. The scale is left alone
  // because the layout takes it as the icon's full size.
  icon->SetParent(self->StatusHolder.get(), false);
  icon->transform().SetLocalPosition(glm::vec3(0.0f));
  icon->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  co_return icon;
}

// ---- the row ----------------------------------------------------------------------------------

bool WorldLeaderStatuses::ShouldShowCountryIcon(const Country* country, CountryStatuses status) {
  return !(status == CountryStatuses::HAS_MINERALS && country && country->HasBuilding(BuildingNames::MINERAL_MINE));
}

void WorldLeaderStatuses::RemoveObsoleteIcons(const std::vector<CountryStatuses>& desiredCountryStatuses,
                                              const std::vector<LeaderStatuses>& desiredLeaderStatuses) {
  for (StatusIcon* icon : GetAllIcons()) {
    // One marker can stand for a country status, a leader status or both; a single match is enough
    // to keep it.
    const bool wanted = (icon->HasCountryStatus() && Holds(desiredCountryStatuses, icon->countryStatus)) ||
                        (icon->HasWorldLeaderStatus() && Holds(desiredLeaderStatuses, icon->worldLeaderStatus));
    if (wanted) continue;
    GameObject* entry = RowEntryOf(icon);
    // Destruction is only requested on the next line and may take effect later, so the entry is
    // hidden first to vanish from the row immediately.
    entry->SetActive(false);
    engine::Scene::Destroy(entry);
  }
}

int WorldLeaderStatuses::LayoutStatusesInDesiredOrder(const std::vector<CountryStatuses>& desiredCountryStatuses,
                                                      const std::vector<LeaderStatuses>& desiredLeaderStatuses) {
  // Country icons come first, then leader icons, each group in the order of its status list.
  std::vector<GameObject*> entries;
  for (CountryStatuses status : desiredCountryStatuses)
    if (StatusIcon* icon = GetCountryIcon(status)) entries.push_back(RowEntryOf(icon));
  for (LeaderStatuses status : desiredLeaderStatuses)
    if (StatusIcon* icon = GetLeaderIcon(status)) entries.push_back(RowEntryOf(icon));
  const int n = static_cast<int>(entries.size());
  if (n == 0) return 0;
  CleanupScaleCache();
  // With the default fields, three icons give 0.67 squared, about 0.449, a step of about 0.584 and
  // positions -0.584, 0 and 0.584. Four would give 0.301, which the minimum lifts to 0.35; the
  // step is then 0.455 and the row runs from -0.6825 to 0.6825.
  const float s = std::max(minStatusScale, std::pow(scalePerAdditionalStatus, static_cast<float>(n - 1)));
  const float step = baseStatusSpacing * s;
  const float middle = static_cast<float>(n - 1) / 2.0f;
  for (int i = 0; i < n; ++i) {
    GameObject* entry = entries[static_cast<std::size_t>(i)];
    entry->SetSiblingIndex(i);
    // The size an entry had at its first layout is remembered and used as the base each time.
    // Scaling the current size instead would shrink the icon further with every rebuild.
    auto cached = std::find_if(_baseIconScales.begin(), _baseIconScales.end(),
                               [entry](const auto& e) { return e.first.get() == entry; });
    if (cached == _baseIconScales.end()) {
      _baseIconScales.emplace_back(engine::Handle<GameObject>(entry), entry->transform().localScale());
      // Adding an element can move the vector's storage, so the iterator has to be fetched again.
      cached = std::prev(_baseIconScales.end());
    }
    entry->transform().SetLocalScale(cached->second * s);
    entry->transform().SetLocalPosition({step * (static_cast<float>(i) - middle), 0, 0});
    entry->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
  return n;
}

// Entries are dropped once their object is gone or about to go, which keeps the cache from growing
// as icons come and go.
void WorldLeaderStatuses::CleanupScaleCache() {
  std::erase_if(_baseIconScales, [](const auto& e) { return !e.first || e.first->IsDestroyRequested(); });
}

std::vector<StatusIcon*> WorldLeaderStatuses::GetAllIcons() const {
  std::vector<StatusIcon*> icons;
  GameObject* holder = StatusHolder.get();
  if (!holder) return icons;
  for (GameObject* child : holder->children())
    for (StatusIcon* icon : child->GetComponentsInChildren<StatusIcon>(true))
      if (!OnItsWayOut(icon->gameObject())) icons.push_back(icon);
  return icons;
}

StatusIcon* WorldLeaderStatuses::GetCountryIcon(CountryStatuses status) const {
  for (StatusIcon* icon : GetAllIcons())
    if (icon->HasCountryStatus() && icon->countryStatus == status) return icon;
  return nullptr;
}

StatusIcon* WorldLeaderStatuses::GetLeaderIcon(LeaderStatuses status) const {
  for (StatusIcon* icon : GetAllIcons())
    if (icon->HasWorldLeaderStatus() && icon->worldLeaderStatus == status) return icon;
  return nullptr;
}

// The marker may sit deep inside the icon's template, while moving, scaling and destroying must
// act on the whole icon. The climb stops just below the holder, or at the root if the holder is
// not among the ancestors.
GameObject* WorldLeaderStatuses::RowEntryOf(StatusIcon* icon) const {
  GameObject* entry = icon->gameObject();
  const GameObject* holder = StatusHolder.get();
  while (entry->parent() && entry->parent() != holder) entry = entry->parent();
  return entry;
}

std::string WorldLeaderStatuses::PieceName() const { return gameObject() ? gameObject()->name() : ""; }

void WorldLeaderStatuses::Hide() {
  if (auto* holder = StatusHolder.get()) holder->SetActive(false);
}

void WorldLeaderStatuses::Show() {
  if (auto* holder = StatusHolder.get()) holder->SetActive(true);
}

void WorldLeaderStatuses::Pulse(std::optional<CountryStatuses> countryStatus,
                                std::optional<LeaderStatuses> leaderStatus) {
  StatusIcon* icon = countryStatus ? GetCountryIcon(*countryStatus) : nullptr;
  if (!icon && leaderStatus) icon = GetLeaderIcon(*leaderStatus);
  // With neither icon in the row the request is dropped; it is not kept for an icon that is still
  // loading.
  if (!icon) return;
  if (auto* animator = icon->gameObject()->GetComponentInChildren<engine::Animator>(true)) animator->SetTrigger("pulse");
}

// ---- the tweaks ---------------------------------------------------------------------------------

void WorldLeaderStatuses::ApplyVisualTweaks() {
  UpdateLowDisciplineAnimation();
  UpdateSuspiciousColor();
  UpdateSuperDemocracyColor();
  UpdateSuperCorruptedColor();
  RefreshSuperCorruptedRankNumber();
}

void WorldLeaderStatuses::UpdateLowDisciplineAnimation() {
  StatusIcon* icon = GetCountryIcon(CountryStatuses::LOW_DISCIPLINE);
  WorldLeader* leader = _worldLeader.get();
  if (!icon || !leader) return;
  Country* country = leader->GetMyCountry();
  const int months = DisciplineService::MonthsUntilDisciplineLostAsCorrupted(
      country, DisciplineService::GetMonthlyDisciplineChange(country));
  // Five or more months left is tier 1, one month left tier 5. (In 64 bits: "never" is the
  // largest int.)
  const long long raw = static_cast<long long>(CountryConfig::LowDisciplineWarningMonths) - months + 1;
  // With a warning period of 5 months, 3 months left give 5 - 3 + 1 = 3. No months left would give
  // 6 and is held at 5, and a very large number of months goes far below zero and is held at 1.
  const int tier = static_cast<int>(std::clamp<long long>(raw, 1, 5));
  // Playing the clip again would restart it from its beginning, so an unchanged tier leaves the
  // running animation alone.
  if (tier == icon->lowDisciplineAnimationTier) return;
  auto* animator = icon->gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!animator) return;
  // Stored only once an animator has been found; without one, the next rebuild tries again.
  icon->lowDisciplineAnimationTier = tier;
  animator->Play("LowDiscipline" + std::to_string(tier), 0, 0);
}

void WorldLeaderStatuses::UpdateSuspiciousColor() {
  StatusIcon* icon = GetLeaderIcon(LeaderStatuses::SUSPICIOUS);
  if (!icon) return;
  const int tier = SuspectService::GetSuspectTier(_worldLeader.get());
  if (tier == 0) {
    // The colour stays as it is, but the remembered tier is cleared, so the next suspicion
    // repaints the icon even at the tier it had before.
    icon->suspiciousColorTier = 0;
    return;
  }
  if (tier == icon->suspiciousColorTier) return;
  icon->suspiciousColorTier = tier;
  const glm::vec4 colour = tier == 1   ? ColorService::SuspiciousOrange
                           : tier == 2 ? ColorService::SuspiciousMid
                                       : ColorService::SuspiciousRed;
  ColorAll(icon->gameObject(), colour);
}

void WorldLeaderStatuses::UpdateSuperDemocracyColor() {
  StatusIcon* icon = GetCountryIcon(CountryStatuses::SUPER_DEMOCRATIC);
  WorldLeader* leader = _worldLeader.get();
  Country* country = leader ? leader->GetMyCountry() : nullptr;
  if (!icon || !country) return;
  const bool alliance = country->IsAlliance();
  // Repaints only when the country's alliance state differs from what the icon remembers. Unlike
  // the other tints, this one colours just the first renderer found.
  if (icon->isAllianceColor == alliance) return;
  icon->isAllianceColor = alliance;
  if (auto* renderer = icon->gameObject()->GetComponentInChildren<engine::Renderer>(true))
    ColorService::SetColor(renderer, alliance ? ColorService::SuspiciousRed : ColorService::SuspiciousMid);
}

void WorldLeaderStatuses::UpdateSuperCorruptedColor() {
  StatusIcon* icon = GetLeaderIcon(LeaderStatuses::SUPER_CORRUPTED);
  WorldLeader* leader = _worldLeader.get();
  if (!icon || !leader || !leader->data) return;
  const int rank = leader->data->rank;
  const int lowest = WorldLeaderConfig::SuperCorruptedMinRank();
  const int highest = WorldLeaderConfig::MaxRank();
  // Below the minimum rank the star keeps its colour. At an unchanged rank there is nothing to
  // repaint.
  if (rank < lowest || rank == icon->lastSuperCorruptedRank) return;
  // Noted before the star is searched for, so a template without one is warned about once per rank
  // and not at every rebuild.
  icon->lastSuperCorruptedRank = rank;
  // Equal bounds would divide by zero, so they give 0, the red end.
  const float t = highest == lowest ? 0.0f
                                    : std::clamp(static_cast<float>(rank - lowest) /
                                                     static_cast<float>(highest - lowest), 0.0f, 1.0f);
  const glm::vec4 red = ColorService::SuspiciousRed, mid = ColorService::SuspiciousMid;
  // Two blends joined at the middle: red to mid, then mid to gold. If the ranks ran from 4 to 6,
  // rank 4 would give t = 0 and red, rank 5 t = 0.5 and exactly mid, and rank 6 t = 1 and gold.
  const glm::vec4 colour = t < 0.5f ? red + (mid - red) * (2 * t) : mid + (kGold - mid) * (2 * t - 1);
  GameObject* star = nullptr;
  // The paths go from the deepest nesting to the shallowest and the first hit wins; star is null
  // after the loop if none fits.
  for (const char* path : {"VisualHolder/Visual/statusSuperCorrupted/Star", "Visual/statusSuperCorrupted/Star",
                           "statusSuperCorrupted/Star", "Star"})
    if ((star = icon->gameObject()->Find(path))) break;
  if (!star) {
    engine::Log::Warning("Super corrupted icon for " + PieceName() + " has no Star child.");
    return;
  }
  ColorAll(star, colour);
}

void WorldLeaderStatuses::RefreshSuperCorruptedRankNumber() {
  StatusIcon* icon = GetLeaderIcon(LeaderStatuses::SUPER_CORRUPTED);
  WorldLeader* leader = _worldLeader.get();
  if (!icon || !leader || !leader->data) return;
  engine::ui::Text* rankText = nullptr;
  // Inactive texts are searched too, because the last line of this method may have hidden the
  // number earlier.
  for (auto* text : icon->gameObject()->GetComponentsInChildren<engine::ui::Text>(true))
    if (text->gameObject()->name() == "RankText") {
      rankText = text;
      break;
    }
  if (!rankText) {
    engine::Log::Warning("Super corrupted icon for " + PieceName() + " has no RankText child.");
    return;
  }
  const int rank = leader->data->rank;
  rankText->SetText(std::to_string(rank));
  rankText->gameObject()->SetActive(rank >= WorldLeaderConfig::SuperCorruptedMinRank());
}

}  // namespace graft
