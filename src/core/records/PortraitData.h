#pragma once
// The saved description of one leader's portrait: the catalogue address of the part in
// each layer, the accessories worn, and which mood and state variants were last applied.
// Kept in the leader's record so a leader keeps its face across saves.
//
// Addresses come from files (saves, VIP definitions) and may name parts that no longer
// exist or were never built: they are looked up only as keys of the built-in portrait part
// catalogue, never used as file paths, and an address the catalogue lacks is replaced
// when the parts are resolved. An empty address means the layer has no part.
#include <map>
#include <string>
#include <tuple>

#include "core/records/PortraitPart.h"
#include "engine/data/Record.h"

namespace graft {

struct PortraitData {
  std::string bg;
  std::string frame;
  std::string silhouette;
  std::string hair;
  std::string facial;
  std::string brows;
  std::string nose;
  std::string mouth;
  std::string eyes;
  std::string eyes_closed;
  // Accessory category -> address. Layers are numbered in key order, which a save keeps.
  std::map<std::string, std::string> accessories;
  std::string appliedMoodKey;   // a WorldLeaderMoods member name
  std::string appliedStateKey;  // "<PoliticalState member>|holy:<True|False>"

  static constexpr auto Fields() {
    using P = PortraitData;
    return engine::Fields(
        engine::Field("bg", &P::bg), engine::Field("frame", &P::frame), engine::Field("silhouette", &P::silhouette),
        engine::Field("hair", &P::hair), engine::Field("facial", &P::facial), engine::Field("brows", &P::brows),
        engine::Field("nose", &P::nose), engine::Field("mouth", &P::mouth), engine::Field("eyes", &P::eyes),
        engine::Field("eyes_closed", &P::eyes_closed), engine::Field("accessories", &P::accessories),
        engine::Field("appliedMoodKey", &P::appliedMoodKey), engine::Field("appliedStateKey", &P::appliedStateKey));
  }

  // The catalogue's parts for the addresses above, for this process only: never saved,
  // restored from the addresses after a load (null where an address is blank or unknown).
  PortraitPartRef bgPart, framePart, silhouettePart, hairPart, facialPart, browsPart, nosePart, mouthPart, eyesPart,
      eyesClosedPart;
  std::map<std::string, PortraitPartRef> accessoryParts;

  // The saved fields only: resolving parts does not change what a record is.
  bool operator==(const PortraitData& o) const {
    auto saved = [](const PortraitData& p) {
      return std::tie(p.bg, p.frame, p.silhouette, p.hair, p.facial, p.brows, p.nose, p.mouth, p.eyes, p.eyes_closed,
                      p.accessories, p.appliedMoodKey, p.appliedStateKey);
    };
    return saved(*this) == saved(o);
  }
};

}  // namespace graft
