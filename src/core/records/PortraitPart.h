#pragma once
// One portrait part image of the catalogue, described by its file name: which layer it
// fills, which leaders it fits (sex, mood, moral alignment), its colour and its free tags.
// Parts are made once when the catalogue is listed and never change; portrait records
// point at them through their resolved fields.
//
// Name grammar: pieces joined by "--" after the directory and extension are dropped; the
// first piece that names a part type sets the type; each piece is also a tag (trimmed,
// lower case); attribute words set alignment, sex, mood or colour, the last one winning.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/LeaderTypes.h"
#include "engine/data/Record.h"

namespace graft {

// The member names are the portrait's layer names and PortraitData's address fields.
GRAFT_ENUM(PortraitPartTypes, bg = 0, silhouette = 1, eyes = 2, eyes_closed = 3, mouth = 4, nose = 5, brows = 6,
           facial = 7, hair = 8, accessory = 9, frame = 10)

// good: the democracies' alliance; evil: corrupted leaders; neutral: everyone else.
GRAFT_ENUM(PortraitPartAlignment, good = 0, evil = 1, neutral = 2)

// Not the order of WorldLeaderMoods: the two are matched by member name.
GRAFT_ENUM(PortraitMood, Neutral = 0, Happy = 1, Angry = 2)

GRAFT_ENUM(PortraitPartColor, Unknown = 0, Black = 1, Brown = 2, DarkBrown = 3, LightBrown = 4, Blonde = 5,
           DarkBlonde = 6, Red = 7, Auburn = 8, Grey = 9, White = 10, Blue = 11, Green = 12, Hazel = 13, Amber = 14)

class PortraitPart {
 public:
  std::string address;  // the asset key, exactly as listed
  PortraitPartTypes partType = PortraitPartTypes::bg;
  PortraitPartAlignment alignment = PortraitPartAlignment::neutral;
  Gender sex = Gender::uni;  // uni: either sex
  PortraitMood mood = PortraitMood::Neutral;
  PortraitPartColor color = PortraitPartColor::Unknown;
  std::vector<std::string> tags;  // every piece of the name, lower case, in name order

  PortraitPart() = default;
  PortraitPart(std::string address, PortraitPartTypes partType, PortraitPartAlignment alignment, Gender sex,
               PortraitMood mood, PortraitPartColor color, std::vector<std::string> tags);

  // The part a file name describes, or none when the name does not follow the grammar.
  // Its address is `addressOverride` when given, else the name as given.
  static std::optional<PortraitPart> TryParseFromName(std::string_view nameOrFilename,
                                                      std::optional<std::string> addressOverride = std::nullopt);
  // The type a single piece names (trimmed, any case), or none.
  static std::optional<PortraitPartTypes> TryParsePartType(std::string_view token);
};

using PortraitPartRef = std::shared_ptr<const PortraitPart>;

}  // namespace graft
