#pragma once
// The row of status icons above a leader piece, under its child "StatusHolder". (Stand-in
// until the icon row lands: the row is shown and hidden, no icon is made.)
#include <optional>

#include "core/ModelBase.h"
#include "engine/scene/Handle.h"
#include "leaders/LeaderTypes.h"
#include "world/CountryData.h"

namespace engine {
class GameObject;
}

namespace graft {

class WorldLeader;

class WorldLeaderStatuses : public ModelBase {
 public:
  engine::Handle<engine::GameObject> StatusHolder;

  void Refresh();
  void Hide();
  void Show();
  void Pulse(std::optional<CountryStatuses> countryStatus, std::optional<LeaderStatuses> leaderStatus);
  void RefreshSuperCorruptedRankNumber();
  void UpdateLowDisciplineAnimation();
  // How many times the row was asked to rebuild.
  int refreshCount = 0;

 protected:
  void Awake() override;

 private:
  engine::Handle<WorldLeader> _worldLeader;
};

}  // namespace graft
