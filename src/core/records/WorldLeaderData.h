#pragma once
// The saved form of one world leader: the leader in office on a country, a planted
// candidate waiting for an election, or a prisoner. Reading starts from a new record, so
// a missing key keeps the default here (mood 50, in office, no successor state chosen).
#include <optional>
#include <string>
#include <vector>

#include "core/records/RecordChecks.h"
#include "core/records/SharedTypes.h"
#include "engine/data/Record.h"
#include "core/records/LeaderTypes.h"
#include "core/records/PortraitData.h"
#include "core/records/WorldLeaderConfig.h"

namespace graft {

struct WorldLeaderData {
  std::string countryFormatName;
  Gender gender = Gender::uni;
  Ethnicities ethnicity = Ethnicities::Caucasian;
  std::string firstname;
  std::string lastname;
  PoliticalState state = PoliticalState::DEMOCRATIC;
  std::vector<LeaderStatuses> statuses;  // in the order added, each at most once
  // NONE while in office; set just before the leader's exit starts.
  PoliticalState successorState = PoliticalState::NONE;
  int monthsInPower = 0;
  bool vip = false;
  int rank = 0;
  int monthsUntilPromotion = WorldLeaderConfig::MonthsUntilPromotion();
  bool alive = true;  // in office
  int mood = 50;      // unbounded; its class is a WorldLeaderMoods
  // One entry per unit of suspicion, oldest first.
  std::vector<std::string> suspectedCountriesHistory;
  std::optional<PortraitData> portraitData;

  static constexpr auto Fields() {
    using L = WorldLeaderData;
    return engine::Fields(
        engine::Field("countryFormatName", &L::countryFormatName), engine::Field("gender", &L::gender),
        engine::Field("ethnicity", &L::ethnicity), engine::Field("firstname", &L::firstname),
        engine::Field("lastname", &L::lastname), engine::Field("state", &L::state),
        engine::Field("statuses", &L::statuses), engine::Field("successorState", &L::successorState),
        engine::Field("monthsInPower", &L::monthsInPower), engine::Field("vip", &L::vip),
        engine::Field("rank", &L::rank), engine::Field("monthsUntilPromotion", &L::monthsUntilPromotion),
        engine::Field("alive", &L::alive), engine::Field("mood", &L::mood),
        engine::Field("suspectedCountriesHistory", &L::suspectedCountriesHistory),
        engine::Field("portraitData", &L::portraitData));
  }

  bool operator==(const WorldLeaderData&) const = default;

  // The status service never stores a status twice nor the icon-only None; a record that
  // does would keep a status its removal cannot clear.
  engine::ReadResult OnAfterRead() const {
    return checks::FlagList("statuses", statuses, LeaderStatuses::None);
  }
};

}  // namespace graft
