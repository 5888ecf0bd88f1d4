#pragma once
// One run of a world event definition: the kind picks its targets at set-up, writes what the
// modal shows, and applies the player's choice. The shared target choices live here: one
// seeded country of the definition's list, the neighbours of a country in given states,
// and the guard that keeps every world event from turning the HQ country.
#include <memory>
#include <string>
#include <vector>

#include "core/records/SharedTypes.h"
#include "core/records/WorldEventSpecification.h"

namespace graft {

class Country;
class WorldEventModal;

struct WorldEventPresentation {
  std::string title;
  std::string descriptionLeft;  // rich text
  std::string pictureKey;
  std::string primaryButtonText;
  std::string secondaryButtonText;
  bool showSecondaryButton = true;
};

class WorldEventBase {
 public:
  virtual ~WorldEventBase() = default;

  WorldEventTypes worldEventType = WorldEventTypes::CorruptedNeighbourSpread;
  std::shared_ptr<const WorldEventSpecification> worldEventSpecification;

  virtual void Setup(std::shared_ptr<const WorldEventSpecification> specification);
  // The definition's own texts; the kinds append their paragraphs.
  virtual std::unique_ptr<WorldEventPresentation> BuildPresentation();
  virtual void ApplyPrimaryChoice(WorldEventModal* modal) = 0;
  virtual void ApplySecondaryChoice(WorldEventModal* modal) = 0;

  Country* PickOneCountry(const std::vector<std::string>& countryFormatNames, PoliticalState state,
                          bool excludeHQ = false) const;
  Country* PickOneCountryExcludingHQ(const std::vector<std::string>& names, PoliticalState state) const {
    return PickOneCountry(names, state, true);
  }
  std::vector<Country*> GetNeighbourCandidates(Country* sourceCountry, bool excludeHQ,
                                               const std::vector<PoliticalState>& allowedStates) const;
  std::vector<Country*> GetNeighbourCandidates(Country* source, const std::vector<PoliticalState>& states) const {
    return GetNeighbourCandidates(source, false, states);
  }
  std::vector<Country*> GetNeighbourCandidatesExcludingHQ(Country* source,
                                                          const std::vector<PoliticalState>& states) const {
    return GetNeighbourCandidates(source, true, states);
  }
  // False, with a warning, for turning the HQ country out of its state.
  bool CanWorldEventConvertCountry(Country* country, PoliticalState targetState) const;
  static bool IsHQCountry(const Country* country);
  // "A", "A and B", "A, B and C": display names, each once, in list order.
  static std::string JoinCountryNames(const std::vector<Country*>& countries);

 protected:
  // Display name of a country with a record ("" otherwise).
  static std::string NameOf(const Country* country);
  static void FocusCountry(const Country* country);
  const WorldEventSpecification* Spec() const { return worldEventSpecification.get(); }
};

}  // namespace graft
