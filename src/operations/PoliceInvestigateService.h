#pragma once
// What gives the world police their purpose: where a chopper goes next (the countries its
// behaviour reaches, then a cascade of old suspicions, super-corrupt leaders, mineral
// riches for alliance choppers and political states) and the search when it arrives: a
// timed, cancellable wait with a beam to the leader, then the outcome. A search of the
// homeland ends the run unless the relocation moves the HQ away in time; a search of a
// corrupt country demolishes its propaganda tower, topples its leader or captures a
// super-corrupt one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records/HeadquarterTypes.h"
#include "core/records/SharedTypes.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/render/Color.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
}

namespace graft {

class Country;
class Police;
class PoliceInvestigationLink;

struct InvestigationRuntime {
  std::unique_ptr<engine::CancellationTokenSource> cts;
  engine::Handle<engine::AudioSource> searchAudioSource;
  bool searchFeedbackActive = false;
  engine::Handle<PoliceInvestigationLink> investigationLink;
};

class PoliceInvestigateService {
 public:
  static constexpr float kSearchSeconds = 4.0f;
  static constexpr float kHomelandSearchSeconds = 8.0f;

  static std::string FindNextTarget(Police* police, bool& idleInstead);
  static std::vector<Country*> GetReachableCountriesForPoliceType(Police* police);
  static std::string FindNextTargetByPriority(Police* police, const std::vector<Country*>& reachable);
  static std::string TryGetTargetFromSuspectedHistory(Police* police, const std::vector<Country*>& allowed);
  static std::string TryGetHighProfileLeaderTarget(Police* police, const std::vector<Country*>& allowed);
  static std::string TryGetTargetWithMinerals(Police* police, const std::vector<Country*>& allowed);
  static std::string TryGetTargetFromPoliticalStates(Police* police, const std::vector<Country*>& allowed);
  static bool ShouldIdleInsteadOfInvestigatingLowProfile(const std::string& target);
  static bool ShouldPreferCorrupted(int militaryLevel);
  static bool IsUnderInvestigation(const std::string& countryFormatName);
  static bool IsInvestigating(Police* police);
  static void StartInvestigation(Police* police);
  static void CancelInvestigation(Police* police);
  static engine::Color GetInvestigationColor(Police* police);
  static bool CanContinue(Police* police);
  static void FinishInvestigationAsNone(Police* police);
  static void ConvertCountryToState(Country* country, PoliticalState newState);
  static engine::Task<void> CaptureWorldLeader(Country* country, Police* police);
  static engine::Task<void> DemolishBuilding(Police* police, Country* country, BuildingNames building);
  static std::string GetMineralTargetMessage(const std::string& targetText, const std::string& policeName);
  static int GetCountryWealth(const Country* country);
  static float ChanceToConvertToDemocratic(Police* police);
  static float ChanceToConvertToLost(Police* police);
  static float ChanceToCaptureLeader(Police* police);
  static void NotifyAboutHighLevelTarget(Police* police, Country* target);
  static void NotifyAboutMineralsTarget(Police* police, Country* target);
  static engine::Task<bool> HandleHomelandInvestigationAsync(Police* police, engine::CancellationToken token);
  static engine::Task<void> ApplyInvestigationResultAsync(Police* police, Country* country);
  static std::size_t RunningCount();
};

}  // namespace graft
