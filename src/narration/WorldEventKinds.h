#pragma once
// The nine world event kinds. Each picks its targets at set-up from the definition's
// countries (or the world), writes its paragraphs after the definition's own text, and
// applies the player's answer; no kind ever turns the HQ country out of its state.
#include <memory>
#include <vector>

#include "engine/scene/Handle.h"
#include "narration/WorldEventBase.h"

namespace graft {

class WorldLeader;

// A corrupted country offers its democratic and lost neighbours for free, loudly.
class CorruptedNeighbourSpread : public WorldEventBase {
 public:
  static constexpr int WorldAggressionIncreasePerCountry = 2;
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal*) override {}
  int GetAggressionIncrease() const;
  Country* _targetCountry = nullptr;
  std::vector<Country*> _candidateCountries;
};

// A democratic country offered on a silver plate.
class CorruptedTakeover : public WorldEventBase {
 public:
  static constexpr int WorldAggressionIncrease = 4;
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal*) override {}
  Country* _targetCountry = nullptr;
};

// Democratic pressure from a country on its corrupted neighbours.
class DemocraticNeighbourSpread : public WorldEventBase {
 public:
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal* modal) override;
  // The seeded source among the definition's countries, whatever its state.
  Country* PickOneCountry(const std::vector<std::string>& countryFormatNames) const;
  void ConvertNeighbourCountries();
  Country* _targetCountry = nullptr;
  std::vector<Country*> _candidateCountries;
};

// A democratic uprising in a corrupted country, stopped by paying the army.
class DemocraticTakeover : public WorldEventBase {
 public:
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal* modal) override;
  static int CalculateProtectionPrice(Country* country);
  Country* _targetCountry = nullptr;
  int _protectionPrice = 0;
};

// A democratic leader eager to change sides, with the definition's own answers.
class LunaticInspiration : public WorldEventBase {
 public:
  static constexpr int WorldAggressionIncrease = 4;
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal*) override {}
  Country* _targetCountry = nullptr;
  // The modal waits for the player; a leader gone meanwhile reads as none.
  engine::Handle<WorldLeader> _targetLeader;
};

// A democratic wave over several corrupted countries, halved for a price.
class DemocraticBomb : public WorldEventBase {
 public:
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal* modal) override;
  static std::vector<Country*> GetEligibleCountries();
  int DetermineRandomAmount(const WorldEventSpecification* specification, const std::vector<Country*>& eligible) const;
  int GetReducedCount(int count) const;
  static int CalculateReductionPrice(const std::vector<Country*>& countries);
  static void FocusFirstCountry(const std::vector<Country*>& countries);
  std::vector<Country*> _candidateCountries;
  std::vector<Country*> _reducedCountries;
  int _reductionPrice = 0;
  int _maxAffected = 10;
  int _reductionDivider = 2;
};

// Money for letting corrupted countries' schools and roads decay.
class DevelopmentDecrease : public WorldEventBase {
 public:
  static constexpr int MinimumDevelopmentLevel = 1;
  static constexpr int WorldAggressionIncreasePerCountry = 2;
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal*) override {}
  static std::vector<Country*> GetCandidateSource(const WorldEventSpecification* specification);
  std::vector<Country*> GetEligibleCountries(const WorldEventSpecification* specification) const;
  int GetAggressionIncrease() const;
  void FocusFirstCountry() const;
  std::vector<Country*> _affectedCountries;
  int _moneyAmount = 0;
  int _affectedCountryCount = 3;
  int _developmentDecrease = 1;
};

// Discipline lost in a corrupted country and its corrupted neighbours; paying lessens it.
class DisciplineChaos : public WorldEventBase {
 public:
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal* modal) override;
  static int CalculateProtectionPrice(Country* country, const std::vector<Country*>& neighbours);
  std::vector<Country*> GetAffectedCountries() const;
  void ApplyDisciplineLoss(int amount);
  std::vector<Country*> _neighbourCountries;
  Country* _targetCountry = nullptr;
  int _protectionPrice = 0;
  int _disciplineLoss = 20;
  int _disciplineLossWithPayment = 10;
};

// Oligarchs' money, at the cost of aggression and suspicion around the country.
class OligarchMoney : public WorldEventBase {
 public:
  static constexpr int WorldAggressionIncrease = 2;
  static constexpr int SuspicionSpreadSteps = 2;
  void Setup(std::shared_ptr<const WorldEventSpecification> specification) override;
  std::unique_ptr<WorldEventPresentation> BuildPresentation() override;
  void ApplyPrimaryChoice(WorldEventModal* modal) override;
  void ApplySecondaryChoice(WorldEventModal*) override {}
  bool HasSuspicionReceiver() const;
  static bool CanReceiveSuspicion(const Country* country);
  static bool BlocksSuspicionSpread(const Country* country);
  Country* _targetCountry = nullptr;
  int _moneyAmount = 0;
  int _suspicionSteps = SuspicionSpreadSteps;
  int _suspicionStrength = 1;
};

// The kind that runs a definition's type; null for a type without one.
std::unique_ptr<WorldEventBase> MakeWorldEvent(WorldEventTypes type);

}  // namespace graft
