#pragma once
// What the player reads about a country status: its name and description (the intel
// dialog lists them). One small kind per status the player can see; the status service
// keeps one of each, in the order of its registry.
#include <string>

#include "core/records/CountryData.h"

namespace graft {

class CountryStatus {
 public:
  virtual ~CountryStatus() = default;

  std::string displayName;
  std::string description;
  CountryStatuses countryStatus;

 protected:
  // Only the kinds below are descriptors.
  CountryStatus(std::string display, std::string text, CountryStatuses status);
};

class StatusAlliance final : public CountryStatus {
 public:
  StatusAlliance();
};
class StatusLostDisciplineLocked final : public CountryStatus {
 public:
  StatusLostDisciplineLocked();
};
class StatusLostPopulationLocked final : public CountryStatus {
 public:
  StatusLostPopulationLocked();
};
class StatusLowDiscipline final : public CountryStatus {
 public:
  StatusLowDiscipline();
};
class StatusMinerals final : public CountryStatus {
 public:
  StatusMinerals();
};
class StatusPlantedLeader final : public CountryStatus {
 public:
  StatusPlantedLeader();
};
class StatusSuperDemocracy final : public CountryStatus {
 public:
  StatusSuperDemocracy();
};

}  // namespace graft
