// The selection side of PortraitPartService: candidates by sex, mood, alignment,
// ethnicity and state, the draw, mood variants that keep the design, and the flows that
// fill, replace and re-choose a leader's parts.
#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "leaders/PortraitPartService.h"
#include "leaders/WorldLeader.h"

namespace graft {
namespace {
using Mode = PortraitPartService::PortraitAlignmentMode;
using T = PortraitPartTypes;

// A null leader and a leader without a record both give null, so callers need one check, and a
// record in hand also means the leader pointer can be used.
const WorldLeaderData* RecordOf(const WorldLeader* leader) { return leader ? leader->data.get() : nullptr; }

// PickPart leaves the mood filter off for these types and narrows them by mood itself, with
// fallbacks.
bool IsMoodType(T type) { return type == T::eyes || type == T::eyes_closed || type == T::mouth || type == T::brows; }

// An empty list gives null. Entries count, not distinct parts: one part listed three times beside
// another listed once is drawn three times in four.
PortraitPartRef Draw(const std::vector<PortraitPartRef>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The prefix becomes part of the format string, so it must hold no braces of its own. The tags are
// joined first and passed as one argument.
std::string PartLine(const char* prefix, const PortraitPart& p) {
  std::string tags;
  for (std::size_t i = 0; i < p.tags.size(); ++i) tags += (i ? ", " : "") + p.tags[i];
  return engine::Format(std::string(prefix) + "={0} | sex:{1} | align:{2} | mood:{3} | tags:[{4}]", p.address,
                        std::string(engine::EnumName(p.sex)), std::string(engine::EnumName(p.alignment)),
                        std::string(engine::EnumName(p.mood)), tags);
}

// Both branches end with a line break, because the warnings append their next line directly.
std::string LeaderLine(const WorldLeader* leader) {
  const WorldLeaderData* d = RecordOf(leader);
  if (!d) return "  leader state=<null>, alliance=<null>, sex=<null>, mood=<null>, ethnicity=<none>\n";
  return engine::Format("  leader state={0}, alliance={1}, sex={2}, mood={3}, ethnicity={4}\n",
                        std::string(engine::EnumName(d->state)), std::string(TrueFalse(leader->IsAlliance())),
                        std::string(engine::EnumName(d->gender)),
                        std::string(engine::EnumName(PortraitPartService::GetLeaderMood(leader))),
                        std::string(engine::EnumName(d->ethnicity)));
}

std::string LeaderName(const WorldLeader* leader) { return leader ? leader->GetFullName() : "<null leader>"; }

// The pointer leads into the optional inside the leader's data, so it is good only while that data
// and its record stay in place.
PortraitData* EnsureRecord(WorldLeader* leader) {
  if (!leader || !leader->data) return nullptr;
  if (!leader->data->portraitData) leader->data->portraitData.emplace();
  return &*leader->data->portraitData;
}

// The leader's portrait record (made when missing) with its parts resolved, once the
// catalogue is there; null when the leader went meanwhile.
engine::Task<PortraitData*> ResolvedRecord(engine::Handle<WorldLeader> self) {
  co_await PortraitPartService::EnsurePartsLoadedAsync();
  PortraitData* pd = EnsureRecord(self.get());
  // ReplaceMissingStoredParts depends on this step: afterwards, a stored address without a
  // resolved part counts as vanished.
  if (pd) PortraitPartService::ResolveStoredParts(pd);
  co_return pd;
}

// Closed eyes are matched to the open eyes the record holds at that moment, so open eyes chosen
// earlier in the same pass are the ones followed. For the other types the null makes the choice a
// plain draw.
PortraitPartRef ReferenceFor(const PortraitData* pd, T type) {
  return type == T::eyes_closed ? PortraitPartService::GetResolvedPart(pd, T::eyes) : nullptr;
}

}  // namespace

// ---- the leader's attributes ----------------------------------------------------------

Gender PortraitPartService::GetLeaderSex(const WorldLeader* leader) {
  // Without a record the answer is uni, and PassesSex then lets only uni parts through.
  const WorldLeaderData* d = RecordOf(leader);
  return d ? d->gender : Gender::uni;
}

PortraitMood PortraitPartService::GetLeaderMood(const WorldLeader* leader) {
  if (!leader || !leader->data) return PortraitMood::Neutral;
  // The two mood enums are joined by spelling, not by value. A mood name that PortraitMood lacks
  // falls back to Neutral.
  auto mood = engine::EnumFromName<PortraitMood>(engine::EnumName(leader->GetMyMood()));
  return mood.value_or(PortraitMood::Neutral);
}

// With no value, GetAvailableParts skips its ethnicity step and keeps the list as it is.
std::optional<Ethnicities> PortraitPartService::GetLeaderEthnicity(const WorldLeader* leader) {
  const WorldLeaderData* d = RecordOf(leader);
  if (!d) return std::nullopt;
  return d->ethnicity;
}

// The key uses the leader's own mood name, so a mood that GetLeaderMood turns into Neutral still
// has a key of its own. A missing leader or record gives an empty key.
std::string PortraitPartService::GetMoodKey(const WorldLeader* leader) {
  if (!leader || !leader->data) return {};
  return std::string(engine::EnumName(leader->GetMyMood()));
}

// The alliance flag belongs in the key because PassesAlignment asks for it before the state.
// Without it, a leader entering an alliance with an unchanged state would keep the old background
// and frame.
std::string PortraitPartService::GetStateKey(const WorldLeader* leader) {
  const WorldLeaderData* d = RecordOf(leader);
  if (!d) return {};
  return engine::Format("{0}|holy:{1}", std::string(engine::EnumName(d->state)),
                        std::string(TrueFalse(leader->IsAlliance())));
}

// ---- filters ----------------------------------------------------------------------------

bool PortraitPartService::UsesMoodVariants(PortraitPartTypes type) { return IsMoodType(type); }

PortraitPartService::PortraitAlignmentMode PortraitPartService::GetAlignmentMode(PortraitPartTypes type) {
  return type == T::bg || type == T::frame ? Mode::StateStrict : Mode::StateLoose;
}

bool PortraitPartService::PassesSex(const WorldLeader* leader, const PortraitPart& part) {
  return part.sex == Gender::uni || part.sex == GetLeaderSex(leader);
}

// The match is exact: a Neutral part does not pass for an Angry leader. The fallback to Neutral
// belongs to PickBestMoodVariant.
bool PortraitPartService::PassesMood(const WorldLeader* leader, const PortraitPart& part) {
  return part.mood == GetLeaderMood(leader);
}

bool PortraitPartService::PassesAlignment(const WorldLeader* leader, const PortraitPart& part,
                                          PortraitAlignmentMode mode) {
  using A = PortraitPartAlignment;
  const WorldLeaderData* d = RecordOf(leader);
  // With no record there is nothing to judge by, so every alignment passes.
  if (!d) return true;
  const bool strict = mode == Mode::StateStrict;
  // Alliance outranks the state: a CORRUPTED leader in an alliance gets good parts, plus neutral
  // ones in loose mode, and no evil ones.
  if (leader->IsAlliance()) return part.alignment == A::good || (!strict && part.alignment == A::neutral);
  // DEMOCRATIC and LOST take neutral parts in both modes; the mode matters only for CORRUPTED
  // here. States not named accept every alignment.
  switch (d->state) {
    case PoliticalState::DEMOCRATIC:
    case PoliticalState::LOST: return part.alignment == A::neutral;
    case PoliticalState::CORRUPTED: return part.alignment == A::evil || (!strict && part.alignment == A::neutral);
    default: return true;
  }
}

// ---- candidates -------------------------------------------------------------------------

std::vector<PortraitPartRef> PortraitPartService::GetAvailableParts(const WorldLeader* leader, PortraitPartTypes type,
                                                                    PortraitAlignmentMode mode,
                                                                    bool applyMoodFilter) {
  const auto& pool = PartsOfType(type);
  if (pool.empty()) return {};
  std::vector<PortraitPartRef> list;
  list.reserve(pool.size());
  // Backgrounds and frames are chosen whatever sex they are marked with.
  const bool sexFilter = type != T::bg && type != T::frame;
  // The flag has an effect only on the four mood types and accessories. PickPart sets it for hair,
  // for instance, and hair is still not filtered by mood.
  const bool moodFilter = applyMoodFilter && (IsMoodType(type) || type == T::accessory);
  // The filters' questions about the leader, answered once for the whole pool: the same
  // answers PassesSex, PassesMood and PassesAlignment give part by part.
  const Gender sex = GetLeaderSex(leader);
  const PortraitMood mood = moodFilter ? GetLeaderMood(leader) : PortraitMood::Neutral;
  constexpr auto kAlignments = engine::EnumInfo<PortraitPartAlignment>::entries;
  bool alignmentPasses[kAlignments.size()] = {};
  for (std::size_t i = 0; i < kAlignments.size(); ++i) {
    // A probe carrying nothing but an alignment is enough because PassesAlignment reads no other
    // field of the part. If it ever reads another, this table no longer gives the same answers and
    // the check must go back to each part.
    PortraitPart probe;
    probe.alignment = kAlignments[i].value;
    alignmentPasses[i] = PassesAlignment(leader, probe, mode);
  }
  auto passesAlignment = [&](const PortraitPart& part) {
    for (std::size_t i = 0; i < kAlignments.size(); ++i)
      if (kAlignments[i].value == part.alignment) return alignmentPasses[i];
    // Reached only for an alignment value that the enum's entry list does not name.
    return PassesAlignment(leader, part, mode);
  };
  for (const auto& p : pool) {
    if (sexFilter && !(p->sex == Gender::uni || p->sex == sex)) continue;
    if (moodFilter && p->mood != mood) continue;
    if (type == T::frame && IsExcludedFromNormalSelection(p.get())) continue;
    list.push_back(p);
  }
  std::vector<PortraitPartRef> aligned;
  aligned.reserve(list.size());
  for (const auto& p : list)
    if (passesAlignment(*p)) aligned.push_back(p);
  // An alliance leader with no good background in the pool gets the neutral ones, while a pool of
  // evil ones alone still yields nothing. Loose mode needs no such step, since each of its rules
  // already admits neutral parts.
  if (aligned.empty() && mode == Mode::StateStrict)
    for (const auto& p : list)
      if (p->alignment == PortraitPartAlignment::neutral) aligned.push_back(p);

  // The weights multiply, as each later step repeats the entries it receives. For a CORRUPTED
  // leader outside an alliance whose ethnicity is Black, dark eyes with a matching tag and evil
  // alignment get 4 entries here, 12 after the ethnicity step and 36 after the state step.
  aligned = ApplyEthnicityEyeColorWeighting(leader, type, std::move(aligned));

  if (auto ethnicity = GetLeaderEthnicity(leader); ethnicity && !aligned.empty()) {
    std::vector<PortraitPartRef> matching, untagged;
    // Parts tagged for another ethnicity enter neither list, so they drop out whenever the
    // weighted list replaces the aligned one.
    for (const auto& p : aligned) {
      auto tag = TryGetEthnicityTag(p.get());
      if (!tag) {
        untagged.push_back(p);
      } else if (*tag == *ethnicity) {
        matching.push_back(p);
      }
    }
    const bool silhouette = type == T::silhouette;
    // With no matching part, the aligned list stays whole, other ethnicities' parts included, so
    // that the choice does not run dry. Silhouettes are stricter: untagged ones alone are enough
    // to push out those tagged for another ethnicity.
    if (!matching.empty() || (silhouette && !untagged.empty())) {
      std::vector<PortraitPartRef> weighted;
      // With 2 matching and 4 untagged parts, the usual weight gives 6 + 4 entries, a 60% chance
      // of a match; for silhouettes it is 16 + 4, or 80%.
      const int copies = silhouette ? 8 : 3;
      weighted.reserve(matching.size() * copies + untagged.size());
      for (int i = 0; i < copies; ++i) weighted.insert(weighted.end(), matching.begin(), matching.end());
      weighted.insert(weighted.end(), untagged.begin(), untagged.end());
      aligned = std::move(weighted);
    }
  }
  return ApplyStateWeighting(leader, mode, std::move(aligned));
}

std::vector<PortraitPartRef> PortraitPartService::ApplyEthnicityEyeColorWeighting(
    const WorldLeader* leader, PortraitPartTypes type, std::vector<PortraitPartRef> candidates) {
  // An absent ethnicity also compares unequal to Black, so a leader without a record gets the list
  // back unchanged.
  if (type != T::eyes || GetLeaderEthnicity(leader) != Ethnicities::Black) return candidates;
  std::vector<PortraitPartRef> out;
  out.reserve(candidates.size() * BlackEthnicityDarkEyeWeight);
  // The dark test goes by enum order, so a colour added with a value at or below DarkBrown would
  // also get four entries.
  for (const auto& p : candidates) {
    // Unknown, Black, Brown and DarkBrown are the dark colours.
    const int copies = static_cast<int>(p->color) <= static_cast<int>(PortraitPartColor::DarkBrown)
                           ? BlackEthnicityDarkEyeWeight
                           : 1;
    for (int i = 0; i < copies; ++i) out.push_back(p);
  }
  return out;
}

std::vector<PortraitPartRef> PortraitPartService::ApplyStateWeighting(const WorldLeader* leader,
                                                                      PortraitAlignmentMode mode,
                                                                      std::vector<PortraitPartRef> candidates) {
  const WorldLeaderData* d = RecordOf(leader);
  // Strict lists keep equal chances, so backgrounds and frames are never weighted by state.
  if (mode != Mode::StateLoose || !d || d->state != PoliticalState::CORRUPTED) return candidates;
  auto isEvil = [](const PortraitPartRef& p) { return p->alignment == PortraitPartAlignment::evil; };
  // This is also the way out for a CORRUPTED leader in an alliance, whose evil parts
  // PassesAlignment has already removed.
  if (std::none_of(candidates.begin(), candidates.end(), isEvil)) return candidates;
  std::vector<PortraitPartRef> out;
  out.reserve(candidates.size() * 3);
  // One evil part among three neutral ones becomes 3 of 6 entries, raising its chance from a
  // quarter to a half.
  for (const auto& p : candidates)
    for (int i = 0, n = isEvil(p) ? 3 : 1; i < n; ++i) out.push_back(p);
  return out;
}

// ---- choice -----------------------------------------------------------------------------

PortraitPartRef PortraitPartService::PickPart(const WorldLeader* leader, PortraitPartTypes type,
                                              const PortraitPart* referencePart) {
  const Mode mode = GetAlignmentMode(type);
  // Mood types come unfiltered because an exact mood match could leave nothing;
  // PickBestMoodVariant narrows them afterwards and can fall back.
  const bool applyMoodFilter = !IsMoodType(type);
  auto candidates = GetAvailableParts(leader, type, mode, applyMoodFilter);
  // Null tells the flows to leave the stored address as it is; they test the result before storing
  // it.
  if (candidates.empty()) {
    LogNoCandidates(leader, type, mode, applyMoodFilter);
    return nullptr;
  }
  // The four types named here may have a single candidate without a warning.
  if (candidates.size() == 1 && type != T::bg && type != T::silhouette && type != T::eyes_closed && type != T::frame)
    LogSingleCandidate(leader, type, mode, applyMoodFilter, *candidates.front());
  // Both narrowing steps copy repeated entries one by one, so the weights still count in the final
  // draw.
  if (IsMoodType(type)) return PickBestMoodVariant(candidates, GetLeaderMood(leader), referencePart);
  return Draw(candidates);
}

PortraitPartRef PortraitPartService::PickBestMoodVariant(const std::vector<PortraitPartRef>& candidates,
                                                         PortraitMood requestedMood, const PortraitPart* currentPart) {
  std::vector<PortraitPartRef> kept;
  // The requested mood is tried first, then Neutral, and one match is enough to stop. If neither
  // has a part, the whole list goes on, so a non-empty list always yields a part.
  for (PortraitMood mood : {requestedMood, PortraitMood::Neutral}) {
    for (const auto& p : candidates)
      if (p->mood == mood) kept.push_back(p);
    if (!kept.empty()) break;
  }
  return PickBestVisualMatch(kept.empty() ? candidates : kept, currentPart);
}

PortraitPartRef PortraitPartService::PickBestVisualMatch(const std::vector<PortraitPartRef>& candidates,
                                                         const PortraitPart* currentPart) {
  if (candidates.empty()) return nullptr;
  if (!currentPart) return Draw(candidates);
  const auto reference = GetVisualTags(currentPart);
  std::vector<PortraitPartRef> best;
  // Starting below zero lets a first candidate with no shared tag in, so the final draw always has
  // something to draw from.
  int bestScore = -1;
  for (const auto& p : candidates) {
    int score = 0;
    // Without reference tags all candidates score 0 and tie, which makes the result a plain draw
    // over the full list.
    if (!reference.empty())
      for (const std::string& tag : GetVisualTags(p.get()))
        score += std::find(reference.begin(), reference.end(), tag) != reference.end();
    // A higher score discards the earlier leaders and an equal one joins them. Scores of 1, 2, 0,
    // 2 end in a draw between the second and fourth candidates.
    if (score > bestScore) {
      bestScore = score;
      best.clear();
    }
    if (score == bestScore) best.push_back(p);
  }
  return Draw(best);
}

// The current part's tags are walked, so a tag listed twice there would count twice. Null on
// either side gives 0.
int PortraitPartService::CountSharedVisualTags(const PortraitPart* currentPart, const PortraitPart* candidate) {
  if (!currentPart || !candidate) return 0;
  const auto mine = GetVisualTags(currentPart);
  const auto theirs = GetVisualTags(candidate);
  int shared = 0;
  for (const std::string& tag : mine) shared += std::find(theirs.begin(), theirs.end(), tag) != theirs.end();
  return shared;
}

// Taking the present part as reference lets the new mood's variant keep its design. Closed eyes
// that do not resolve follow the open eyes, which may already have been swapped in the same pass.
PortraitPartRef PortraitPartService::GetReferencePartForMoodSwap(const PortraitData* pd, PortraitPartTypes type) {
  if (type == T::eyes_closed) {
    auto closed = GetResolvedPart(pd, T::eyes_closed);
    return closed ? closed : GetResolvedPart(pd, T::eyes);
  }
  return GetResolvedPart(pd, type);
}

// ---- warnings ---------------------------------------------------------------------------

void PortraitPartService::LogNoCandidates(const WorldLeader* leader, PortraitPartTypes type,
                                          PortraitAlignmentMode mode, bool applyMoodFilter) {
  std::string pool;
  // The whole pool of the type is listed, before any filter, so the log shows what was there to be
  // rejected.
  const auto& parts = PartsOfType(type);
  for (std::size_t i = 0; i < parts.size(); ++i) pool += (i ? "\n" : "") + PartLine("    candidate", *parts[i]);
  if (parts.empty()) pool = "<none loaded>";
  // The leader line and pool are appended after formatting, so braces in an address are not taken
  // for placeholders.
  engine::Log::Warning(
      engine::Format("[Portrait][{0}] NO CANDIDATES for {1}\n", std::string(engine::EnumName(type)),
                     LeaderName(leader)) +
      engine::Format("  tried mode={0}, applyMoodFilter={1}\n",
                     std::string(mode == Mode::StateStrict ? "StateStrict" : "StateLoose"),
                     std::string(TrueFalse(applyMoodFilter))) +
      LeaderLine(leader) + "  loaded pool:\n" + pool);
}

void PortraitPartService::LogSingleCandidate(const WorldLeader* leader, PortraitPartTypes type,
                                             PortraitAlignmentMode mode, bool applyMoodFilter,
                                             const PortraitPart& candidate) {
  engine::Log::Warning(
      engine::Format("[Portrait][{0}] ONLY ONE CANDIDATE for {1}\n", std::string(engine::EnumName(type)),
                     LeaderName(leader)) +
      engine::Format("  mode={0}, applyMoodFilter={1}\n",
                     std::string(mode == Mode::StateStrict ? "StateStrict" : "StateLoose"),
                     std::string(TrueFalse(applyMoodFilter))) +
      LeaderLine(leader) + "  selected pool size=1\n" + PartLine("  only candidate", candidate));
}

// ---- flows ------------------------------------------------------------------------------

void PortraitPartService::ReplaceMissingStoredParts(const WorldLeader* leader, PortraitData* pd) {
  // Call this only after ResolveStoredParts; before it, parts that do exist would look vanished
  // and be replaced.
  if (!pd) return;
  for (T type : PartOrder()) {
    std::string old = GetPartAddress(pd, type);
    // Blank addresses are not missing parts; EnsurePortraitDataInitializedAsync fills them in its
    // own loop.
    if (engine::IsBlank(old) || GetResolvedPart(pd, type)) continue;
    auto replacement = PickPart(leader, type, ReferenceFor(pd, type).get());
    const std::string name = leader ? leader->GetFullName() : std::string();
    if (replacement) {
      engine::Log::Warning("[Portrait] Stored portrait part '" + old + "' for " + name +
                           " no longer exists. Replacing it with '" + replacement->address + "'.");
      SetStoredPart(pd, type, replacement);
    } else {
      // The old address stays in the record, so a later initialisation tries again.
      engine::Log::Warning("[Portrait] Stored portrait part '" + old + "' for " + name +
                           " no longer exists, and no replacement was available.");
    }
  }
}

engine::Task<void> PortraitPartService::EnsurePortraitDataInitializedAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  // After this await the raw pointer may dangle, so the rest goes through the handle. No further
  // await follows, so control is not given up while the record is in use.
  PortraitData* pd = co_await ResolvedRecord(self);
  if (!pd) co_return;
  ReplaceMissingStoredParts(self.get(), pd);
  for (T type : PartOrder()) {
    if (!engine::IsBlank(GetPartAddress(pd, type))) continue;
    if (auto part = PickPart(self.get(), type, ReferenceFor(pd, type).get())) SetStoredPart(pd, type, part);
  }
  // A key already present tells which state the stored parts were chosen for. Overwriting it here
  // would make ApplyStateSelectionAsync take an old background for a current one when the state
  // has changed since.
  if (pd->appliedStateKey.empty()) pd->appliedStateKey = GetStateKey(self.get());
  if (pd->appliedMoodKey.empty()) pd->appliedMoodKey = GetMoodKey(self.get());
}

engine::Task<void> PortraitPartService::ApplyStateSelectionAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  PortraitData* pd = co_await ResolvedRecord(self);
  if (!pd) co_return;
  const std::string key = GetStateKey(self.get());
  // An equal key is not enough: a blank background or frame also leads to a new choice, and then
  // both are drawn again.
  if (key == pd->appliedStateKey && !engine::IsBlank(pd->bg) && !engine::IsBlank(pd->frame)) co_return;
  for (T type : {T::bg, T::frame})
    if (auto part = PickPart(self.get(), type, nullptr)) SetStoredPart(pd, type, part);
  // The key is stored even when a draw found nothing. A type still blank then brings the next call
  // past the check above.
  pd->appliedStateKey = key;
}

engine::Task<void> PortraitPartService::ApplyMoodSelectionAsync(WorldLeader* leader) {
  engine::Handle<WorldLeader> self(leader);
  if (!leader) co_return;
  PortraitData* pd = co_await ResolvedRecord(self);
  if (!pd) co_return;
  const std::string key = GetMoodKey(self.get());
  // One blank mood part makes the flow choose all of the mood types again, even under an unchanged
  // mood.
  const bool complete = !engine::IsBlank(pd->mouth) && !engine::IsBlank(pd->eyes) &&
                        !engine::IsBlank(pd->eyes_closed) && !engine::IsBlank(pd->brows);
  if (key == pd->appliedMoodKey && complete) co_return;
  for (T type : MoodOrder()) {
    auto reference = GetReferencePartForMoodSwap(pd, type);
    if (auto part = PickPart(self.get(), type, reference.get())) SetStoredPart(pd, type, part);
  }
  // Written after the loop, so the key stands for a finished pass.
  pd->appliedMoodKey = key;
}

}  // namespace graft
