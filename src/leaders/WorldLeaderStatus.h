#pragma once
// What the player reads about a leader status: its name and description. One small kind
// per leader status; the status service keeps one of each, in the order of its registry.
#include <string>

#include "core/records/LeaderTypes.h"

namespace graft {

class WorldLeaderStatus {
 public:
  virtual ~WorldLeaderStatus() = default;

  std::string displayName;
  std::string description;
  LeaderStatuses worldLeaderStatus;

 protected:
  // Only the kinds below are descriptors.
  WorldLeaderStatus(std::string display, std::string text, LeaderStatuses status);
};

class StatusAssassinating final : public WorldLeaderStatus {
 public:
  StatusAssassinating();
};
class StatusSuperCorrupted final : public WorldLeaderStatus {
 public:
  StatusSuperCorrupted();
};
class StatusSuspicious final : public WorldLeaderStatus {
 public:
  StatusSuspicious();
};
class StatusWanted final : public WorldLeaderStatus {
 public:
  StatusWanted();
};

}  // namespace graft
