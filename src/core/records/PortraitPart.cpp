/*
 * Turns an image's file name into a portrait part by splitting it into words. TryParseFromName
 * cuts the name down to its stem, splits that at "--" and asks TryParsePartType about the pieces
 * until one names a type; without one there is no part. A second walk over the same pieces looks
 * each up in a fixed word table to set the attributes and keeps each as a tag. The functions share
 * nothing mutable, so calls do not affect one another.
 */
#include "core/records/PortraitPart.h"

#include <utility>

#include "engine/core/Strings.h"

namespace graft {
namespace {

// One table row. The value is a plain int because the kinds belong to four different enums; kind
// decides which enum it is cast back to, so the two must agree in each row.
struct Word {
  std::string_view word;
  enum Kind { Alignment, Sex, Mood, Colour } kind;
  int value;
};

// Tested in this order; a piece sets at most one attribute.
constexpr Word kWords[] = {
    {"evil", Word::Alignment, int(PortraitPartAlignment::evil)},
    {"good", Word::Alignment, int(PortraitPartAlignment::good)},
    {"holy", Word::Alignment, int(PortraitPartAlignment::good)},
    {"male", Word::Sex, int(Gender::male)},
    {"female", Word::Sex, int(Gender::female)},
    {"happy", Word::Mood, int(PortraitMood::Happy)},
    {"angry", Word::Mood, int(PortraitMood::Angry)},
    // "neutral" is a mood word; the neutral alignment is only ever the default.
    {"neutral", Word::Mood, int(PortraitMood::Neutral)},
    {"black", Word::Colour, int(PortraitPartColor::Black)},
    {"brown", Word::Colour, int(PortraitPartColor::Brown)},
    {"darkbrown", Word::Colour, int(PortraitPartColor::DarkBrown)},
    {"dark_brown", Word::Colour, int(PortraitPartColor::DarkBrown)},
    {"lightbrown", Word::Colour, int(PortraitPartColor::LightBrown)},
    {"light_brown", Word::Colour, int(PortraitPartColor::LightBrown)},
    {"blonde", Word::Colour, int(PortraitPartColor::Blonde)},
    {"darkblonde", Word::Colour, int(PortraitPartColor::DarkBlonde)},
    {"dark_blonde", Word::Colour, int(PortraitPartColor::DarkBlonde)},
    {"red", Word::Colour, int(PortraitPartColor::Red)},
    {"auburn", Word::Colour, int(PortraitPartColor::Auburn)},
    {"grey", Word::Colour, int(PortraitPartColor::Grey)},
    {"gray", Word::Colour, int(PortraitPartColor::Grey)},
    {"white", Word::Colour, int(PortraitPartColor::White)},
    {"blue", Word::Colour, int(PortraitPartColor::Blue)},
    {"green", Word::Colour, int(PortraitPartColor::Green)},
    {"hazel", Word::Colour, int(PortraitPartColor::Hazel)},
    {"amber", Word::Colour, int(PortraitPartColor::Amber)},
};

// The name without directory and extension; a second extension goes too
// ("mouth--angry--2.old.png"), but a dot in the first position stays.
std::string_view StemOf(std::string_view name) {
  // The directory goes first, since its dots would mislead the search below: "v1.2/hair" would be
  // cut to "v1".
  if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  for (int pass = 0; pass < 2; ++pass) {
    auto dot = name.rfind('.');
    // The first pass cuts even a leading dot, so ".png" leaves an empty stem, which yields no
    // pieces and so no part.
    if (dot == std::string_view::npos || (pass == 1 && dot == 0)) break;
    name = name.substr(0, dot);
  }
  return name;
}

}  // namespace

PortraitPart::PortraitPart(std::string address_, PortraitPartTypes partType_, PortraitPartAlignment alignment_,
                           Gender sex_, PortraitMood mood_, PortraitPartColor color_, std::vector<std::string> tags_)
    : address(std::move(address_)),
      partType(partType_),
      alignment(alignment_),
      sex(sex_),
      mood(mood_),
      color(color_),
      tags(std::move(tags_)) {}

// The whole token must match, so "hair2" names no type. A new part type needs a line here before
// file names can use it.
std::optional<PortraitPartTypes> PortraitPart::TryParsePartType(std::string_view token) {
  std::string t = engine::ToLowerAscii(engine::Trim(token));
  if (t == "bg") return PortraitPartTypes::bg;
  if (t == "silhouette") return PortraitPartTypes::silhouette;
  if (t == "eyes") return PortraitPartTypes::eyes;
  if (t == "eyes_closed" || t == "eyesclosed" || t == "closedeyes") return PortraitPartTypes::eyes_closed;
  if (t == "mouth") return PortraitPartTypes::mouth;
  if (t == "nose") return PortraitPartTypes::nose;
  if (t == "brows") return PortraitPartTypes::brows;
  if (t == "facial") return PortraitPartTypes::facial;
  if (t == "hair") return PortraitPartTypes::hair;
  if (t == "accessory") return PortraitPartTypes::accessory;
  if (t == "frame") return PortraitPartTypes::frame;
  return std::nullopt;
}

std::optional<PortraitPart> PortraitPart::TryParseFromName(std::string_view nameOrFilename,
                                                           std::optional<std::string> addressOverride) {
  if (engine::IsBlank(nameOrFilename)) return std::nullopt;
  std::string_view stem = StemOf(nameOrFilename);
  std::vector<std::string_view> pieces;
  // The bound includes the size so that a name ending in "--" makes one last pass with an empty
  // piece, which is dropped, as are those between doubled separators.
  for (std::size_t at = 0; at <= stem.size();) {
    std::size_t next = stem.find("--", at);
    std::string_view piece = stem.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (!piece.empty()) pieces.push_back(piece);
    if (next == std::string_view::npos) break;
    at = next + 2;
  }
  std::optional<PortraitPartTypes> type;
  for (auto piece : pieces)
    if ((type = TryParsePartType(piece))) break;
  if (!type) return std::nullopt;

  // Attributes without a matching word keep the defaults. "art/hair--female--dark_brown--2.png"
  // gives type hair, sex female, colour DarkBrown and the tags hair, female, dark_brown and 2.
  PortraitPart part;
  part.address = addressOverride ? std::move(*addressOverride) : std::string(nameOrFilename);
  part.partType = *type;
  for (auto piece : pieces) {
    std::string tag = engine::ToLowerAscii(engine::Trim(piece));
    for (const Word& w : kWords) {
      // Whole pieces are compared, so "female" does not also match "male", and "dark--brown" gives
      // Brown, with "dark" only a tag.
      if (w.word != tag) continue;
      switch (w.kind) {
        case Word::Alignment: part.alignment = PortraitPartAlignment(w.value); break;
        case Word::Sex: part.sex = Gender(w.value); break;
        case Word::Mood: part.mood = PortraitMood(w.value); break;
        case Word::Colour: part.color = PortraitPartColor(w.value); break;
      }
      // Leaves the word loop; the breaks above leave only the switch.
      break;
    }
    // Moved last, because the comparisons above still need the text.
    part.tags.push_back(std::move(tag));
  }
  return part;
}

}  // namespace graft
