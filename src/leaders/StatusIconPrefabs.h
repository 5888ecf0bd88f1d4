#pragma once
// The ten status icon templates, built in code over the images of assets/icons/status
// (drawn by tools/iconsgen). Each template's key is also its label, and its root carries
// the StatusIcon of its status. An icon is a flat picture one unit wide at scale 1, tilted
// toward the map camera; the row above the leader sizes and places it.
//
// The icons the row recolours use the grey "_tint" images, so the renderer colour shows as
// itself. The low-discipline icon plays LowDiscipline1..5 (one frame per state, throbbing
// faster as the tier rises); the suspicion icon answers the trigger "pulse" with a ring
// that grows and fades behind the eye; the super-corrupted icon has its star at
// "Visual/statusSuperCorrupted/Star" and the text element "RankText" on the star's plate.
#include <optional>
#include <string_view>

#include "core/records/LeaderTypes.h"
#include "core/records/CountryData.h"

namespace graft {

class StatusIconPrefabs {
 public:
  // The asset label of a status's icon; none for a status without one (HAS_ALLIANCE,
  // None).
  static std::optional<std::string_view> LabelOf(CountryStatuses status);
  static std::optional<std::string_view> LabelOf(LeaderStatuses status);

  // Registers the ten templates, once after every reset of the statics.
  static void EnsureRegistered();
};

}  // namespace graft
