#pragma once
// The built-in definition of a VIP leader, one per "vipleader" text asset; the leaders'
// VIPWorldLeaderService makes leaders from it.
#include <string>
#include <utility>
#include <vector>

#include "core/records/ContinentNames.h"
#include "core/records/LeaderTypes.h"
#include "core/records/PortraitData.h"
#include "core/records/RecordChecks.h"
#include "engine/data/Record.h"

namespace graft {

// A hand-authored leader that may take power in a country just turned corrupted. Its
// identity is firstname + "|" + lastname, kept in the world record once used.
struct VIPWorldLeaderSpecification {
  std::string firstname;
  std::string lastname;
  Gender gender = Gender::uni;  // definitions give female or male: the piece has no other model
  Ethnicities ethnicity = Ethnicities::Caucasian;
  int rank = 10;  // rank on taking power, and the weight of the draw (below 2 weighs 1)
  std::string description;
  std::vector<ContinentNames> preferredContinents;  // empty: any continent
  PortraitData portraitData;  // parts the leader always has; blank ones are drawn

  static constexpr auto Fields() {
    using V = VIPWorldLeaderSpecification;
    return engine::Fields(engine::Field("firstname", &V::firstname), engine::Field("lastname", &V::lastname),
                          engine::Field("gender", &V::gender), engine::Field("ethnicity", &V::ethnicity),
                          engine::Field("rank", &V::rank), engine::Field("description", &V::description),
                          engine::Field("preferredContinents", &V::preferredContinents),
                          engine::Field("portraitData", &V::portraitData));
  }

  // The two names are the definition's identity in saved games: both must be there, and
  // neither may hold the key's separator.
  engine::ReadResult OnAfterRead() const {
    const std::pair<const char*, const std::string*> names[] = {{"firstname", &firstname}, {"lastname", &lastname}};
    for (const auto& [field, value] : names) {
      if (value->find_first_not_of(" \t\r\n") == std::string::npos)
        return engine::ReadResult::Fail(std::string(field) + " is blank");
      if (value->find('|') != std::string::npos)
        return engine::ReadResult::Fail(std::string(field) + " holds '|', the separator of the used-VIP key");
    }
    return engine::ReadResult::Ok();
  }
};

}  // namespace graft
