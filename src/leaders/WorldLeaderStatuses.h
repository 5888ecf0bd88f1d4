#pragma once
// The row of status icons above a leader piece, under its child "StatusHolder": one icon
// for each status of the leader's country and of the leader (HAS_ALLIANCE has none; it
// shows in the super democracy icon's colour). A rebuild loads the icons that are
// missing, destroys those whose status is gone, lays them out centred in a row that
// shrinks as it grows, and tints or animates some by the state behind them.
//
// Rebuilds are asynchronous (icons load from assets) and versioned: every request raises
// the version, a rebuild stops at its next check once its version is stale, and a burst
// of requests during one rebuild costs at most one more, for the latest version. The
// piece's destruction makes every running rebuild stale; an icon that arrives afterwards
// is destroyed at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "core/records/LeaderTypes.h"
#include "core/records/CountryData.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;
class StatusIcon;
class WorldLeader;

class WorldLeaderStatuses : public ModelBase {
 public:
  engine::Handle<engine::GameObject> StatusHolder;
  // Distance between icon centres at full size, the size factor for every icon beyond the
  // first, and the smallest size factor; the piece template may set others.
  float baseStatusSpacing = 1.3f;
  float scalePerAdditionalStatus = 0.67f;
  float minStatusScale = 0.35f;

  void Refresh();
  engine::Task<void> RefreshAsync();
  bool IsValidForRefresh(std::int32_t version) const;
  engine::Task<void> RebuildInternal(std::int32_t version);
  // False only for HAS_MINERALS in a country with a mineral mine: the mine shows instead.
  static bool ShouldShowCountryIcon(const Country* country, CountryStatuses status);
  void RemoveObsoleteIcons(const std::vector<CountryStatuses>& desiredCountryStatuses,
                           const std::vector<LeaderStatuses>& desiredLeaderStatuses);
  // The number of icons placed.
  int LayoutStatusesInDesiredOrder(const std::vector<CountryStatuses>& desiredCountryStatuses,
                                   const std::vector<LeaderStatuses>& desiredLeaderStatuses);
  void CleanupScaleCache();
  // The first icon under the holder (inactive ones included, ones on their way out not)
  // that shows the status.
  StatusIcon* GetCountryIcon(CountryStatuses status) const;
  StatusIcon* GetLeaderIcon(LeaderStatuses status) const;
  std::vector<StatusIcon*> GetAllIcons() const;
  void Hide();
  void Show();
  // Sets the trigger "pulse" on the country status's icon when given and shown, else on
  // the leader status's icon.
  void Pulse(std::optional<CountryStatuses> countryStatus, std::optional<LeaderStatuses> leaderStatus);
  void ApplyVisualTweaks();
  void UpdateLowDisciplineAnimation();
  void UpdateSuspiciousColor();
  void UpdateSuperDemocracyColor();
  void UpdateSuperCorruptedColor();
  void RefreshSuperCorruptedRankNumber();

  bool isRefreshing() const { return _isRefreshing; }
  std::int32_t refreshVersion() const { return _refreshVersion; }
  // How many rebuilds have started (diagnostics).
  int rebuildCount() const { return _rebuildCount; }

  // Where icons come from: the label's first template, instantiated active with no
  // parent. Tests put a slower or failing source in; null restores the catalogue.
  using IconLoader = std::function<engine::Task<engine::GameObject*>(std::string label)>;
  static void SetIconLoader(IconLoader loader);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> RefreshLoop(engine::Handle<WorldLeaderStatuses> self);
  static engine::Task<void> Rebuild(engine::Handle<WorldLeaderStatuses> self, std::int32_t version);
  // One after the other, each status without an icon; stops once the version is stale.
  static engine::Task<void> CreateMissingCountryIcons(engine::Handle<WorldLeaderStatuses> self,
                                                      std::vector<CountryStatuses> desired, std::int32_t version);
  static engine::Task<void> CreateMissingLeaderIcons(engine::Handle<WorldLeaderStatuses> self,
                                                     std::vector<LeaderStatuses> desired, std::int32_t version);
  static engine::Task<void> CreateCountryIcon(engine::Handle<WorldLeaderStatuses> self, CountryStatuses status,
                                              std::int32_t version);
  static engine::Task<void> CreateLeaderIcon(engine::Handle<WorldLeaderStatuses> self, LeaderStatuses status,
                                             std::int32_t version);
  // Loads the label's icon and puts it under the holder; a stale arrival is destroyed.
  static engine::Task<engine::GameObject*> LoadIcon(engine::Handle<WorldLeaderStatuses> self, std::string label,
                                                    std::int32_t version);
  // The object directly under the holder that carries the icon.
  engine::GameObject* RowEntryOf(StatusIcon* icon) const;
  std::string PieceName() const;

  engine::Handle<WorldLeader> _worldLeader;
  std::vector<std::pair<engine::Handle<engine::GameObject>, glm::vec3>> _baseIconScales;
  bool _isRefreshing = false;
  bool _refreshQueued = false;
  std::int32_t _refreshVersion = 0;
  bool _destroyed = false;
  int _rebuildCount = 0;
};

}  // namespace graft
