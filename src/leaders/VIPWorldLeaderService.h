#pragma once
// VIP leaders: hand-authored leaders ("vipleader" definitions) that may take power in a
// country that has just turned corrupted. They unlock the first time 15 percent of the
// countries are corrupted; after that each corrupted succession has an 8 percent chance.
// The candidate is drawn among the definitions not used yet in this run that accept the
// country's continent, weighted by rank. A definition's key ("firstname|lastname") is
// kept in the world record once a leader was made from it, so it is used once per run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Specifications.h"
#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;

class VIPWorldLeaderService {
 public:
  using SpecRef = std::shared_ptr<const VIPWorldLeaderSpecification>;

  // Unlocks the VIP phase at the threshold, then draws the chance.
  static bool ShouldCreateVIPLeader(Country* country);
  // True only when a VIP leader object was made; never right after a leaving VIP.
  static engine::Task<bool> TryCreateVIPLeader(Country* country);
  static engine::Task<SpecRef> GetCandidateForCountry(Country* country);
  static engine::Task<engine::GameObject*> CreateVIPWorldLeader(Country* country, SpecRef spec, PoliticalState state);
  static engine::Task<SpecRef> GetSpecification(std::string firstname, std::string lastname);
  static void ApplyVIPPortraitData(const VIPWorldLeaderSpecification* spec, PortraitData& target);

  // The world record's list, in the order of use; empty (and not kept) without a world.
  static std::vector<std::string> UsedVIPKeys();
  static std::string GetVIPKey(const std::string& firstname, const std::string& lastname);
  static std::optional<std::string> GetVIPKey(const VIPWorldLeaderSpecification* spec);
  static bool IsVIPUsed(const VIPWorldLeaderSpecification* spec);
  static void MarkVIPUsed(const VIPWorldLeaderSpecification* spec);

  // Tests and developer scenes: definitions of their own instead of the loaded ones
  // (null goes back to the loaded ones).
  static void UseDefinitions(std::shared_ptr<const std::vector<VIPWorldLeaderSpecification>> definitions);
};

}  // namespace graft
