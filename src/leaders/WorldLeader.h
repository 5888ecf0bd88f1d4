#pragma once
// The leader piece standing on a country: it holds the leader's record and is the one
// place through which a leader in office changes political state. It picks its model by
// gender, scales itself by country size and zoom, plays its animations (shake, dance, the
// exit when the leader leaves office), reacts to suspicion, buys a lost country for the
// player and calls the police after a failed murder. WorldLeaderService makes, places,
// colours and replaces pieces.
//
// The piece template ("prefab_worldleader") carries, on its root, this component first
// (so the exit relay's nearest ModelBase is this one), WorldLeaderInteract,
// WorldLeaderTimeChange, WorldLeaderIdle, WorldLeaderStatuses and a collider; a child
// "Visual" with exactly one model ("WorldLeaderMale" or "WorldLeaderFemale") holding the
// animation state machine and the renderers "Body" and "Hat"; a child "StatusHolder".
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "core/records/GameEvents.h"
#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "leaders/Portrait.h"
#include "core/records/WorldLeaderData.h"

namespace engine {
class Animator;
class GameObject;
}

namespace graft {

class Country;
struct CountryData;
class WorldLeaderStatuses;

class WorldLeader : public ModelBase {
 public:
  std::shared_ptr<WorldLeaderData> data;
  engine::Handle<engine::GameObject> visual;
  // Template keys of the two models.
  std::string maleModelTemplate;
  std::string femaleModelTemplate;
  std::shared_ptr<Portrait> portrait;
  glm::vec3 baseScale{1.0f};
  // baseScale times the country's size factor: the scale before zoom.
  glm::vec3 originalScale{1.0f};

  WorldLeaderStatuses* Statuses() const { return _statuses.get(); }
  void SetStatuses(WorldLeaderStatuses* statuses);
  engine::GameObject* Visual() const { return visual.get(); }

  // ---- set-up (called by WorldLeaderService in this order)
  void SetModelAfterGender();
  void SetBaseScale(const glm::vec3& scale) { baseScale = scale; }
  void FigureOutMyScale();
  void ScaleAccordingToCamera();
  void ScaleAccordingToCamera(ZoomChangedEvent eventData);
  // Brings the country and the piece in line with the record; started without waiting.
  engine::Task<void> InitializeAfterLoad();

  // ---- questions
  bool IsCorrupt() const;
  bool IsDemocratic() const;
  bool IsLost() const;
  bool IsInPower() const;
  bool IsAlliance() const;
  bool IsHomeland() const;
  bool HasStatus(LeaderStatuses status) const;
  bool IsWanted() const;
  Country* GetMyCountry() const;
  CountryData* GetMyCountryData() const;
  std::string GetFullName() const;
  std::string GetFancyName() const;
  std::string GetHeShe() const;
  // The rank's title, "Unknown" for a rank without one.
  std::string GetTitle() const;
  WorldLeaderMoods GetMyMood() const;
  engine::Task<std::shared_ptr<Portrait>> GetPortrait();

  // ---- changes
  // In this order: the state, the clean-up, the country's counters and colour, the piece's
  // colour, the portrait, the smoke for a newly corrupted country, and one StateChange
  // (raised also when the state did not change).
  void ChangePoliticalState(PoliticalState newState);
  // Removes what only a democratic leader may keep.
  void CleanUpLegacyInCountry();
  void ChangeMood(int delta);
  void StopSuspecting(const std::string& countryFormatName);
  void AddSuspectedCountryAndReact(const std::string& formatName, int strength);
  void ShowSuspicionReaction(bool pulseExistingStatus);
  void ShakeAnimation();
  void DanceAnimation();
  engine::Animator* GetModelAnimator() const;
  // Leaves office: no longer alive from now on; the successor is made when the exit state
  // ends (DeathAnimateDone). The caller sets data->successorState first.
  void ExitAnimate(bool killed);
  void TryPlayRandomDeathAnimation();
  bool CanAnimateDeath1() const;
  bool CanAnimateDeath2() const;
  bool CanAnimateDeath3() const;
  // The end of the exit: the piece goes and its successor is made.
  void DeathAnimateDone() override;
  // Buys the lost country for the player; false when the player cannot pay (or the leader
  // is already leaving).
  bool ReplaceMeForCorruptionBribe();
  bool CanCorruptPopulation() const;
  void AutoCorrupt();
  void ReplaceMeWithSameState();
  engine::Task<void> StartInvestigation();
  engine::Task<void> CallThePoliceAsync(int numberOfSteps, float delay);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Plays a state from its start in the first layer that has it.
  bool PlayInAnyLayer(const std::string& state);
  engine::Handle<WorldLeaderStatuses> _statuses;
  EventManager::Subscription onZoomChange_;
};

}  // namespace graft
