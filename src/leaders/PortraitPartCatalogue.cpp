// The catalogue side of PortraitPartService: the listing of the label, the maps by type
// and by address, stored-part access and the tag classes.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "leaders/PortraitAssets.h"
#include "leaders/PortraitPartService.h"
#include "leaders/WorldLeader.h"

namespace graft {
namespace {

// The two part maps share the same part objects. They and factsOf are filled together by
// ListAndParse and must be cleared together.
struct Catalogue {
  std::map<PortraitPartTypes, std::vector<PortraitPartRef>> partsByType;
  std::unordered_map<std::string, PortraitPartRef> partsByAddress;
  // What every listed part's tags say, read from them once: each new leader's portrait
  // asks it of every candidate part. Only parts the catalogue holds are keyed.
  struct TagFacts {
    std::optional<Ethnicities> ethnicity;
    std::vector<std::string> visualTags;
  };
  // The key is the bare address of a part that partsByType keeps alive. An entry that outlived its
  // part could answer for a new part allocated at the same address.
  std::unordered_map<const PortraitPart*, TagFacts> factsOf;
  bool partsLoaded = false;
  // The listing in flight, shared by every caller that arrives meanwhile.
  std::optional<engine::Task<void>> loading;
};
engine::StaticState<Catalogue> g_catalogue;

// Words that GetVisualTags leaves out. They are compared whole and without regard to case, so
// "Hat" is dropped while "hatless" stays.
constexpr std::array<std::string_view, 10> kNonVisualTags = {"good", "evil", "neutral", "happy", "angry",
                                                             "male", "female", "uni", "hat", "glasses"};

bool IsNonVisual(std::string_view tag) {
  return std::any_of(kNonVisualTags.begin(), kNonVisualTags.end(),
                     [&](std::string_view w) { return engine::EqualsIgnoreCase(w, tag); });
}

// Accepts one leading sign and surrounding blanks: "-3", "+12" and " 7 " are whole numbers, while
// "1.5", "3a" and a lone "-" are not.
bool IsWholeNumber(std::string_view tag) {
  std::string_view t = engine::Trim(tag);
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Ethnicities> EthnicityOfTag(std::string_view tag) {
  if (engine::IsBlank(tag) || IsWholeNumber(tag)) return std::nullopt;
  for (const auto& entry : engine::EnumInfo<Ethnicities>::entries)
    if (engine::EqualsIgnoreCase(entry.name, engine::Trim(tag))) return entry.value;
  return std::nullopt;
}

// The first tag that names an ethnicity decides, so the order of the tags matters when a part
// carries several.
std::optional<Ethnicities> EthnicityOfTags(const PortraitPart& part) {
  for (const std::string& tag : part.tags)
    if (auto e = EthnicityOfTag(tag)) return e;
  return std::nullopt;
}

// The result is in lower case, without repeats and in order of first appearance. Tags "Scar",
// "male", "scar" and "42" give "scar" and "42": only the ethnicity test turns numbers away, so
// they remain as visual tags.
std::vector<std::string> VisualTagsOf(const PortraitPart& part) {
  std::vector<std::string> out;
  for (const std::string& tag : part.tags) {
    if (engine::IsBlank(tag) || IsNonVisual(tag) || EthnicityOfTag(tag)) continue;
    std::string lower = engine::ToLowerAscii(tag);
    if (std::find(out.begin(), out.end(), lower) == out.end()) out.push_back(std::move(lower));
  }
  return out;
}

// Null means that the catalogue does not hold the part, and the callers then work the answer out
// from its tags. The pointer is good only until the catalogue is filled again.
const Catalogue::TagFacts* FactsOf(const PortraitPart* part) {
  const auto& known = g_catalogue->factsOf;
  auto it = known.find(part);
  return it == known.end() ? nullptr : &it->second;
}

// The address and resolved fields of one layer type; both null for accessory and others.
struct Slot {
  std::string* address = nullptr;
  PortraitPartRef* part = nullptr;
};

// The one place that ties a layer type to its fields in the record. A new layer type needs a case
// here before it can be stored, read or resolved.
Slot SlotOf(PortraitData* pd, PortraitPartTypes type) {
  if (!pd) return {};
  switch (type) {
    case PortraitPartTypes::bg: return {&pd->bg, &pd->bgPart};
    case PortraitPartTypes::frame: return {&pd->frame, &pd->framePart};
    case PortraitPartTypes::silhouette: return {&pd->silhouette, &pd->silhouettePart};
    case PortraitPartTypes::hair: return {&pd->hair, &pd->hairPart};
    case PortraitPartTypes::facial: return {&pd->facial, &pd->facialPart};
    case PortraitPartTypes::brows: return {&pd->brows, &pd->browsPart};
    case PortraitPartTypes::nose: return {&pd->nose, &pd->nosePart};
    case PortraitPartTypes::mouth: return {&pd->mouth, &pd->mouthPart};
    case PortraitPartTypes::eyes: return {&pd->eyes, &pd->eyesPart};
    case PortraitPartTypes::eyes_closed: return {&pd->eyes_closed, &pd->eyesClosedPart};
    default: return {};
  }
}

engine::Task<void> ListAndParse() {
  auto listing = co_await PortraitAssets::ListTextureLocations(PortraitPartService::PortraitLabel);
  if (!listing) co_return;  // a failed listing: no message, the catalogue stays as it was
  // The old contents are dropped only once a listing is in hand, and nothing from here to
  // partsLoaded suspends, so no coroutine can resume in between on a half-filled catalogue.
  auto& c = *g_catalogue;
  c.partsByType.clear();
  c.partsByAddress.clear();
  c.factsOf.clear();
  for (const std::string& key : *listing) {
    if (key.empty()) continue;
    std::string_view last = key;
    // The part name is what follows the last slash: "portraitpart/frame--prison--1.png" is parsed
    // as "frame--prison--1.png", while the full key is passed along with it. A key without a slash
    // is parsed whole.
    if (auto slash = last.rfind('/'); slash != std::string_view::npos) last.remove_prefix(slash + 1);
    auto parsed = PortraitPart::TryParseFromName(last, key);
    if (!parsed) continue;
    auto part = std::make_shared<const PortraitPart>(std::move(*parsed));
    c.factsOf.emplace(part.get(), Catalogue::TagFacts{EthnicityOfTags(*part), VisualTagsOf(*part)});
    c.partsByType[part->partType].push_back(part);
    // If two parts share an address the later one takes this entry, though both stay in the list
    // of their type.
    c.partsByAddress[part->address] = part;
  }
  c.partsLoaded = true;
}

// Empties the loading slot on success and on error alike. After an error or a failed listing
// partsLoaded is still false, so the next request starts a fresh listing instead of joining a
// finished one.
engine::Task<void> RunListing() {
  try {
    co_await ListAndParse();
  } catch (...) {
    g_catalogue->loading.reset();
    throw;
  }
  g_catalogue->loading.reset();
}

}  // namespace

engine::Task<void> PortraitPartService::LoadAvailablePartsAsync() {
  if (g_catalogue->partsLoaded) co_return;
  if (!g_catalogue->loading) {
    // RunListing may run to its end before it returns, so its task is looked at first and stored
    // only if it is still pending.
    engine::Task<void> started = RunListing();
    // A listing that finished at once has already cleared the slot.
    if (!started.IsDone()) g_catalogue->loading = started;
    co_await started;
    co_return;
  }
  // The task is copied out because RunListing clears the slot as it ends, which would destroy the
  // object being awaited.
  engine::Task<void> shared = *g_catalogue->loading;
  co_await shared;
}

engine::Task<void> PortraitPartService::EnsurePartsLoadedAsync() {
  if (g_catalogue->partsLoaded) return engine::Task<void>::Completed();
  return LoadAvailablePartsAsync();
}

bool PortraitPartService::PartsLoaded() { return g_catalogue->partsLoaded; }

// Parts come in listing order, and a type without any gives a shared empty list, so the reference
// is always valid to read. It points into the catalogue, so copy the list before awaiting a load
// that may refill it.
const std::vector<PortraitPartRef>& PortraitPartService::PartsOfType(PortraitPartTypes type) {
  static const std::vector<PortraitPartRef> kNone;
  auto& byType = g_catalogue->partsByType;
  auto it = byType.find(type);
  return it == byType.end() ? kNone : it->second;
}

// Needs the exact full address. Until a listing has succeeded every address gives null, so callers
// await EnsurePartsLoadedAsync first, as RebuildResolvedPortraitPartsAsync does.
PortraitPartRef PortraitPartService::ResolvePartByAddress(std::string_view address) {
  if (engine::IsBlank(address)) return nullptr;
  auto& byAddress = g_catalogue->partsByAddress;
  auto it = byAddress.find(std::string(address));
  return it == byAddress.end() ? nullptr : it->second;
}

std::string PortraitPartService::GetPartAddress(const PortraitData* pd, PortraitPartTypes type) {
  // The cast only lets SlotOf serve const records too; nothing is written through it. A null
  // record or a type without a slot gives an empty string.
  Slot s = SlotOf(const_cast<PortraitData*>(pd), type);
  return s.address ? *s.address : std::string();
}

PortraitPartRef PortraitPartService::GetResolvedPart(const PortraitData* pd, PortraitPartTypes type) {
  Slot s = SlotOf(const_cast<PortraitData*>(pd), type);
  return s.part ? *s.part : nullptr;
}

std::string* PortraitPartService::MutableAddress(PortraitData* pd, PortraitPartTypes type) {
  return SlotOf(pd, type).address;
}

void PortraitPartService::SetStoredPart(PortraitData* pd, PortraitPartTypes type, PortraitPartRef part) {
  Slot s = SlotOf(pd, type);
  // A null part is ignored, so this method cannot clear a layer. Address and part are set
  // together, which keeps the saved text and the resolved pointer in step.
  if (!s.address || !part) return;
  *s.address = part->address;
  *s.part = std::move(part);
}

// The two empty answers differ: nullopt means no record, an unknown layer name or the accessory
// type, while an empty string means that the layer exists but has no address stored.
std::optional<std::string> PortraitPartService::GetTextureAddressByName(std::string_view name,
                                                                        const PortraitData* data) {
  if (!data) return std::nullopt;
  auto type = engine::EnumFromName<PortraitPartTypes>(name);
  if (!type || *type == PortraitPartTypes::accessory) return std::nullopt;
  return GetPartAddress(data, *type);
}

void PortraitPartService::ResolveStoredParts(PortraitData* pd) {
  if (!pd) return;
  // The slot is used without a null test, so every type in PartOrder must have a case in SlotOf.
  // An address the catalogue does not know resets the resolved part to null but stays in the
  // record.
  for (PortraitPartTypes type : PartOrder()) *SlotOf(pd, type).part = ResolvePartByAddress(GetPartAddress(pd, type));
  // Rebuilt from the addresses, so a category whose address is not found ends up with no resolved
  // part rather than an old one.
  pd->accessoryParts.clear();
  for (const auto& [category, address] : pd->accessories)
    if (auto part = ResolvePartByAddress(address)) pd->accessoryParts[category] = part;
}

engine::Task<void> PortraitPartService::RebuildResolvedPortraitPartsAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader || !leader->data || !leader->data->portraitData) co_return;
  co_await EnsurePartsLoadedAsync();
  // The leader can be destroyed or lose its record while the catalogue loads, so everything is
  // checked again through the handle and the raw pointer is not used after the await.
  if (!self || !self->data || !self->data->portraitData) co_return;
  ResolveStoredParts(&*self->data->portraitData);
}

std::optional<Ethnicities> PortraitPartService::TryGetEthnicityTag(const PortraitPart* part) {
  if (!part) return std::nullopt;
  if (const auto* facts = FactsOf(part)) return facts->ethnicity;
  return EthnicityOfTags(*part);
}

// Catalogue parts answer from the facts gathered at listing time, others from their tags on the
// spot. The caller gets its own copy in both cases.
std::vector<std::string> PortraitPartService::GetVisualTags(const PortraitPart* part) {
  if (!part) return {};
  if (const auto* facts = FactsOf(part)) return facts->visualTags;
  return VisualTagsOf(*part);
}

// Only a whole tag "prison", in any case, excludes a part; a null part counts as not excluded.
bool PortraitPartService::IsExcludedFromNormalSelection(const PortraitPart* part) {
  if (!part) return false;
  return std::any_of(part->tags.begin(), part->tags.end(),
                     [](const std::string& t) { return engine::EqualsIgnoreCase(t, "prison"); });
}

// Accessories are absent because they live in maps keyed by category and have no slot.
// ResolveStoredParts walks this list, so a layer type missing here would keep its old resolved
// part.
const std::vector<PortraitPartTypes>& PortraitPartService::PartOrder() {
  using T = PortraitPartTypes;
  static const std::vector<T> order = {T::bg,    T::frame, T::silhouette,  T::hair,  T::facial,
                                       T::nose,  T::mouth, T::eyes, T::eyes_closed, T::brows};
  return order;
}

// A subset of PartOrder in the same relative order, so changes to one should be matched in the
// other.
const std::vector<PortraitPartTypes>& PortraitPartService::MoodOrder() {
  using T = PortraitPartTypes;
  static const std::vector<T> order = {T::mouth, T::eyes, T::eyes_closed, T::brows};
  return order;
}

}  // namespace graft
