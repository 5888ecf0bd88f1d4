#pragma once
// One world police chopper on the map. It flies level in the fixed step towards, in order
// of priority, the homeland's leader, an assassin it chases, any other leader it was sent
// to search, or a free idle spot; on arrival it searches, arrests or idles. With no target
// it asks the investigations where to go next and spends one step of its budget each
// time; when the budget is spent or nothing is left it gives up and leaves.
//
// Flight covers speed x fixed step x time scale per step. The fixed step already runs on
// game time, so the distance per game second grows with the game speed as well: the
// choppers get faster on the fast speeds, on purpose.
//
// GivingUp is final: the exits stop the chopper's routines and cancel its search, and no
// routine, search or handler moves a leaving chopper out of it, so a bribed chopper never
// comes back during its vanishing.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "core/ModelBase.h"
#include "core/records/GameEvents.h"
#include "core/records/PoliceData.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace graft {

class AttentionArrow;
class Country;
class WorldLeader;

class Police : public ModelBase {
 public:
  static constexpr int HQApproachSlotsPerRing = 8;
  static constexpr float HQApproachFirstRingRadius = 1.5f;
  static constexpr float HQApproachRingSpacing = 0.8f;
  static constexpr float kVanishSeconds = 1.5f;

  std::shared_ptr<PoliceData> data = std::make_shared<PoliceData>();
  float timeToLive = 0;  // not used
  float distanceToTarget = 200;
  engine::Handle<engine::GameObject> worldLeader;
  engine::Handle<engine::GameObject> assassin;
  bool _targetIsHomeland = false;
  engine::Handle<engine::GameObject> policeModelTier;
  engine::Handle<AttentionArrow> arrow;
  bool _hasWarnedAboutHQ = false;

  float SpeedMultiplier() const;
  float chaseSpeed() const;
  float investigateSpeed() const;
  float idleSpeed() const;

  // Pays the bribe and leaves; false (nothing paid) when it cannot be paid or the chopper
  // is already leaving.
  bool Bribe();
  void Resume(std::shared_ptr<PoliceData> resumeData);
  engine::GameObject* SetCountryTarget(const std::string& countryFormatName);
  engine::GameObject* SetAssassinTarget(const std::string& assassinFormatName);
  void IgnoreCountry(const std::string& countryFormatName);
  void CountryInvestigated(const std::string& countryFormatName);
  WorldLeader* GetMyWorldLeader() const;
  Country* GetMyCountry() const;
  int GetStepsLeft() const;
  bool MaxStepsReached() const;
  engine::Task<void> GiveUp(float delay);
  engine::Task<void> NoPurposeExitAsync(float exitTime);
  engine::Task<void> BribeExitAsync(float exitTime);
  void StopEverything();
  void ClearInvestigationWarning();
  void DisableClickBlocking();
  void Die();
  engine::Task<void> CreateMyTierModelAndActivate();
  glm::vec3 GetWorldLeaderApproachPosition() const;
  void AssassinHired(AssassinHiredEvent event);
  void LeaderChangedState(StateChangeEvent event);
  bool CanIDetectAssassin(int tierPercent) const;
  void GetNewTarget();
  void DeathAnimateDone() override;

  PoliceData::State state() const { return data ? data->currentState : PoliceData::State::None; }
  // Sets the state unless the chopper is leaving.
  void SetState(PoliceData::State next);
  bool IsLeaving() const { return state() == PoliceData::State::GivingUp; }
  bool HasIdleTarget() const;

  // The ring point of an approach slot around a leader at `leader`.
  static glm::vec3 ApproachSlotPosition(const glm::vec3& leader, int slot);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // A target leader who left office (his piece still plays its exit) is given up, with no
  // step counted: the chopper looks for a new target in the same step.
  void DropTargetLeaderOutOfOffice();
  void MoveTowardsWorldLeader();
  void MoveTowardsAssassin();
  void MoveTowardsIdleTarget();
  // One flight step towards `goal`; the ground distance left.
  float FlyTowards(const glm::vec3& goal, float speed, float turnRate);
  void StartIdling(float idleTime);
  void ArrestAssassin();
  engine::Routine IdleRoutine(float idleTime);
  engine::Routine ArrestRoutine();
  engine::Task<void> WarnMovingTowardsHeadquarter();
  engine::Task<void> Vanish();
  void BeginExit();
  EventManager::Subscription onAssassinHired_, onStateChange_;
};

}  // namespace graft
