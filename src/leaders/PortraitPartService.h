#pragma once
// Portrait parts: the catalogue of the part images listed under the asset label
// "portraitpart", read from their file names once per process, and the choice of each
// leader's parts by sex, mood, ethnicity and political standing.
//
// Candidate lists may hold a part several times: each repetition is one more chance in a
// uniform draw from the global generator, which is how the weights are expressed.
//
// The flows take a leader piece and keep only a weak handle across their awaits: a piece
// destroyed meanwhile ends the flow without touching its record.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/PortraitData.h"
#include "core/records/PortraitPart.h"
#include "engine/async/Task.h"

namespace graft {

class WorldLeader;

class PortraitPartService {
 public:
  static constexpr const char* PortraitLabel = "portraitpart";
  static constexpr int BlackEthnicityDarkEyeWeight = 4;
  // StateStrict for backgrounds and frames: an alignment must match, else neutral ones.
  enum class PortraitAlignmentMode { StateStrict = 0, StateLoose = 1 };

  // ---- the catalogue
  // Lists the label once; a failed listing leaves the catalogue as it was and the next
  // use lists again. Concurrent callers share the listing in flight.
  static engine::Task<void> LoadAvailablePartsAsync();
  static engine::Task<void> EnsurePartsLoadedAsync();
  static bool PartsLoaded();
  // Parts of one type in listing order (empty for a type with none).
  static const std::vector<PortraitPartRef>& PartsOfType(PortraitPartTypes type);
  // Exact, case-sensitive address; none for a blank or unknown one.
  static PortraitPartRef ResolvePartByAddress(std::string_view address);
  // The ten layer types only (not accessory); empty / none otherwise.
  static std::string GetPartAddress(const PortraitData* pd, PortraitPartTypes type);
  static PortraitPartRef GetResolvedPart(const PortraitData* pd, PortraitPartTypes type);
  static void SetStoredPart(PortraitData* pd, PortraitPartTypes type, PortraitPartRef part);
  // The address field of a layer type, or null.
  static std::string* MutableAddress(PortraitData* pd, PortraitPartTypes type);
  // The address stored for the layer of exactly that name ("bg" ... "eyes_closed").
  static std::optional<std::string> GetTextureAddressByName(std::string_view name, const PortraitData* data);
  static void ResolveStoredParts(PortraitData* pd);
  static engine::Task<void> RebuildResolvedPortraitPartsAsync(WorldLeader* leader);
  static std::optional<Ethnicities> TryGetEthnicityTag(const PortraitPart* part);
  // Tags that describe the look: without blanks, role words and ethnicity tags.
  static std::vector<std::string> GetVisualTags(const PortraitPart* part);
  static bool IsExcludedFromNormalSelection(const PortraitPart* part);

  // ---- the leader's attributes
  static Gender GetLeaderSex(const WorldLeader* leader);
  static PortraitMood GetLeaderMood(const WorldLeader* leader);
  static std::optional<Ethnicities> GetLeaderEthnicity(const WorldLeader* leader);
  static std::string GetMoodKey(const WorldLeader* leader);   // "Angry", "Neutral" or "Happy"
  static std::string GetStateKey(const WorldLeader* leader);  // "CORRUPTED|holy:False"

  // ---- filters and choice
  static bool UsesMoodVariants(PortraitPartTypes type);
  static PortraitAlignmentMode GetAlignmentMode(PortraitPartTypes type);
  static bool PassesSex(const WorldLeader* leader, const PortraitPart& part);
  static bool PassesMood(const WorldLeader* leader, const PortraitPart& part);
  static bool PassesAlignment(const WorldLeader* leader, const PortraitPart& part, PortraitAlignmentMode mode);
  static std::vector<PortraitPartRef> GetAvailableParts(const WorldLeader* leader, PortraitPartTypes type,
                                                        PortraitAlignmentMode mode, bool applyMoodFilter);
  static std::vector<PortraitPartRef> ApplyEthnicityEyeColorWeighting(const WorldLeader* leader,
                                                                      PortraitPartTypes type,
                                                                      std::vector<PortraitPartRef> candidates);
  static std::vector<PortraitPartRef> ApplyStateWeighting(const WorldLeader* leader, PortraitAlignmentMode mode,
                                                          std::vector<PortraitPartRef> candidates);
  static PortraitPartRef PickPart(const WorldLeader* leader, PortraitPartTypes type, const PortraitPart* referencePart);
  static PortraitPartRef PickBestMoodVariant(const std::vector<PortraitPartRef>& candidates, PortraitMood requestedMood,
                                             const PortraitPart* currentPart);
  static PortraitPartRef PickBestVisualMatch(const std::vector<PortraitPartRef>& candidates,
                                             const PortraitPart* currentPart);
  static int CountSharedVisualTags(const PortraitPart* currentPart, const PortraitPart* candidate);
  static PortraitPartRef GetReferencePartForMoodSwap(const PortraitData* pd, PortraitPartTypes type);

  // ---- per-leader flows
  // Fills every blank part of the leader's portrait record (and replaces vanished ones).
  static engine::Task<void> EnsurePortraitDataInitializedAsync(WorldLeader* leader);
  // Chooses background and frame again when the state key changed.
  static engine::Task<void> ApplyStateSelectionAsync(WorldLeader* leader);
  // Chooses mouth, eyes, closed eyes and brows again when the mood key changed.
  static engine::Task<void> ApplyMoodSelectionAsync(WorldLeader* leader);
  static void ReplaceMissingStoredParts(const WorldLeader* leader, PortraitData* pd);
  static void LogNoCandidates(const WorldLeader* leader, PortraitPartTypes type, PortraitAlignmentMode mode,
                              bool applyMoodFilter);
  static void LogSingleCandidate(const WorldLeader* leader, PortraitPartTypes type, PortraitAlignmentMode mode,
                                 bool applyMoodFilter, const PortraitPart& candidate);

  // The ten layer types in the order parts are chosen, and the four mood types.
  static const std::vector<PortraitPartTypes>& PartOrder();
  static const std::vector<PortraitPartTypes>& MoodOrder();
};

}  // namespace graft
