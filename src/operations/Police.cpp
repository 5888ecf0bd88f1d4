/*
 * Drives one police chopper as a state machine. Each fixed step drops outdated targets, picks a
 * new one if none is left, and flies towards a leader, an assassin or an idle spot. Arriving
 * starts an investigation, an arrest or a short idle, each of which stops the flying until the
 * state changes again. Every exit goes through BeginExit, which sets GivingUp, and then through
 * Vanish, which destroys the object. Async steps hold a handle to the chopper, because it can be
 * destroyed while they wait.
 */
#include "operations/Police.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "core/records/CountryConfig.h"
#include "core/records/PoliceConfig.h"
#include "engine/anim/Animator.h"
#include "engine/async/Async.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQService.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/BossBossService.h"
#include "narration/TutorialService.h"
#include "operations/Assassin.h"
#include "operations/AssassinService.h"
#include "operations/AttentionArrow.h"
#include "operations/PoliceInvestigateService.h"
#include "operations/PoliceService.h"
#include "operations/SuspectService.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using State = PoliceData::State;

// Compares the squared length, so anything shorter than about 0.00001 units counts as zero.
bool IsZero(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }

engine::Animator* FirstAnimator(engine::GameObject* object) {
  return object ? object->GetComponentInChildren<engine::Animator>(true) : nullptr;
}
}  // namespace

// Only 85 percent of the configured gain is applied: a multiplier of 1.4 becomes 1.34, and 1 stays
// 1. Without data it reckons with tier 1 and military level 0.
float Police::SpeedMultiplier() const {
  const float g = PoliceConfig::GetSpeedMultiplier(data ? data->tier : 1, data ? data->militaryLevel : 0);
  return (g - 1.0f) * 0.85f + 1.0f;
}
// Chasing uses 0.7 of the base speed against 0.5 for the other two, so an assassin is pursued
// faster than a leader is approached.
float Police::chaseSpeed() const { return PoliceConfig::BaseSpeed() * 0.7f * SpeedMultiplier(); }
float Police::investigateSpeed() const { return PoliceConfig::BaseSpeed() * 0.5f * SpeedMultiplier(); }
float Police::idleSpeed() const { return PoliceConfig::BaseSpeed() * 0.5f * SpeedMultiplier(); }

// GivingUp is final: later calls, such as those of a routine finishing late, are ignored. Resume
// writes the field directly where it needs to get round this.
void Police::SetState(State next) {
  if (!data || data->currentState == State::GivingUp) return;
  data->currentState = next;
}

// The zero vector stands for "no idle target", so clearing the target means writing zero.
bool Police::HasIdleTarget() const { return data && !IsZero(data->idleTarget.ToVector3()); }

void Police::Start() {
  // The listeners are added once even if Start runs again; a second subscription would handle each
  // event twice.
  if (!onAssassinHired_) {
    onAssassinHired_ = EventManager::StartListening(GameEvents::AssassinHired, this, &Police::AssassinHired);
    onStateChange_ = EventManager::StartListening(GameEvents::StateChange, this, &Police::LeaderChangedState);
  }
  PoliceService::Register(this);
  // A chopper resumed in the middle of its exit is registered but must not pick up an assassin.
  if (IsLeaving()) return;
  if (engine::GameObject* found = PoliceService::GetClosestUnchasedAssassin(gameObject())) {
    BubbleService::CreateSpeechBubble(gameObject(), "!", 0.5f);
    if (auto* a = found->GetComponent<Assassin>(); a && a->data) SetAssassinTarget(a->data->name);
  }
}

// The investigation and the arrow are kept by services outside this object, so they have to be
// released here.
void Police::OnDestroy() {
  PoliceInvestigateService::CancelInvestigation(this);
  ClearInvestigationWarning();
  PoliceService::Unregister(this);
}

void Police::FixedUpdate() {
  if (!data) return;
  // Stands before the state check so that the arrow also goes while the chopper is idling or
  // searching.
  if (arrow && _targetIsHomeland && HQService::GetHomelandFormatName() != data->countryTargetName)
    ClearInvestigationWarning();  // the HQ has moved away
  const State s = data->currentState;
  // In these states a routine, a service or the exit is in charge, and flying on would pull the
  // chopper away from its place.
  if (s == State::Idling || s == State::Searching || s == State::GivingUp || s == State::ArrestingAssassin) return;
  DropTargetLeaderOutOfOffice();
  if (!assassin && !worldLeader && !HasIdleTarget()) GetNewTarget();
  // GetNewTarget may just have begun the exit, so this is asked again before moving.
  if (IsLeaving()) return;
  // A leader at the headquarters goes before an assassin, while any other leader comes after one.
  if (worldLeader && _targetIsHomeland) MoveTowardsWorldLeader();
  else if (assassin) MoveTowardsAssassin();
  else if (worldLeader) MoveTowardsWorldLeader();
  else if (HasIdleTarget()) MoveTowardsIdleTarget();
  if (data) data->currentPosition = SerializableVector3(transform().position());
}

// Moves one fixed step and returns the horizontal distance left. At speed 2 and a dt of 0.02 the
// step is 0.04; a goal nearer than that is taken exactly, so the chopper does not overshoot. The
// height stays as it was, whatever the goal's height.
float Police::FlyTowards(const glm::vec3& goal, float speed, float turnRate) {
  const float dt = static_cast<float>(engine::Time::kFixedDeltaTime) * engine::Time::timeScale();
  const glm::vec3 from = transform().position();
  const glm::vec3 delta = goal - from;
  const float length = glm::length(delta);
  const float maxStep = speed * dt;
  glm::vec3 next = length <= maxStep || length <= 0 ? goal : from + delta / length * maxStep;
  next.y = from.y;
  transform().SetPosition(next);
  glm::vec3 look = goal - next;
  look.y = 0;
  // Directly at the goal there is no direction left, and normalising a zero vector would give an
  // invalid rotation. The turn factor is capped at 1 so a large dt cannot turn past the target.
  if (glm::dot(look, look) > 1e-8f) {
    const glm::quat target = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
    transform().SetRotation(glm::slerp(transform().rotation(), target, std::min(1.0f, dt * turnRate)));
  }
  distanceToTarget = DistanceService::CalculateDistance2D(next, goal);
  return distanceToTarget;
}

void Police::DropTargetLeaderOutOfOffice() {
  engine::GameObject* piece = worldLeader.get();
  const WorldLeader* leader = piece ? piece->GetComponent<WorldLeader>() : nullptr;
  if (!leader || leader->IsInPower()) return;
  // The abandoned country stays the chopper's target name, so it is not the next pick:
  // the successor is not in office yet.
  ClearInvestigationWarning();
  worldLeader.Reset();
}

void Police::MoveTowardsWorldLeader() {
  SetState(State::Moving);
  // Called on every step; the flag inside lets it act once per target.
  if (_targetIsHomeland) engine::Forget(WarnMovingTowardsHeadquarter());
  glm::vec3 goal = GetWorldLeaderApproachPosition();
  goal.y = transform().position().y;
  if (FlyTowards(goal, investigateSpeed(), 10.0f) <= 0.1f) PoliceInvestigateService::StartInvestigation(this);
}

void Police::MoveTowardsAssassin() {
  if (arrow) ClearInvestigationWarning();
  engine::GameObject* target = assassin.get();
  if (!target) return;
  glm::vec3 goal = target->transform().position();
  goal.y = transform().position().y;  // only the horizontal part of the step is applied
  if (FlyTowards(goal, chaseSpeed(), 15.0f) <= 0.1f) ArrestAssassin();
}

// Arrival within 0.4 is enough, a wider margin than the 0.1 for leaders and assassins. The idle
// target stays set until IdleRoutine clears it.
void Police::MoveTowardsIdleTarget() {
  if (arrow) ClearInvestigationWarning();
  glm::vec3 goal = data->idleTarget.ToVector3();
  goal.y += transform().position().y;
  if (FlyTowards(goal, idleSpeed(), 10.0f) <= 0.4f) StartIdling(4.0f);
}

// Used-up steps end the tour first. After the first step, one pick in four is a detour to a free
// spot, which does not count as a step. If no free spot is found, the choice falls through to the
// investigation service. When that asks for idling, the pick does count, so endless idling is not
// possible.
void Police::GetNewTarget() {
  if (!data) return;
  if (data->numberOfSteps >= data->maxSteps) {
    engine::Forget(GiveUp(1.0f));
    return;
  }
  if (data->numberOfSteps >= 1 && engine::Random::Value() <= 0.25f) {
    data->idleTarget = SerializableVector3(PoliceService::GetFreeSpot());
    if (HasIdleTarget()) {
      SetState(State::Moving);
      return;
    }
  }
  bool idleInstead = false;
  const std::string target = PoliceInvestigateService::FindNextTarget(this, idleInstead);
  if (idleInstead) {
    data->numberOfSteps += 1;
    data->idleTarget = SerializableVector3(PoliceService::GetFreeSpot());
    if (HasIdleTarget()) SetState(State::Moving);
    return;
  }
  if (!target.empty()) SetCountryTarget(target);
  else engine::Forget(GiveUp(3.0f));
}

// Slots fill rings around the leader, and each odd ring is turned by half a slot so its choppers
// hang in the gaps of the ring before. With eight slots per ring, slot 10 is index 2 on ring 1, at
// 90 + 22.5 = 112.5 degrees and one spacing further out.
glm::vec3 Police::ApproachSlotPosition(const glm::vec3& leader, int slot) {
  constexpr float kPi = 3.14159265358979f;
  const int ring = slot / HQApproachSlotsPerRing;
  const float angle = static_cast<float>(slot % HQApproachSlotsPerRing) * 2.0f * kPi / HQApproachSlotsPerRing +
                      (ring % 2 == 1 ? kPi / HQApproachSlotsPerRing : 0.0f);
  const float radius = HQApproachFirstRingRadius + HQApproachRingSpacing * static_cast<float>(ring);
  return {leader.x + radius * std::cos(angle), leader.y, leader.z + radius * std::sin(angle)};
}

glm::vec3 Police::GetWorldLeaderApproachPosition() const {
  const engine::GameObject* leader = worldLeader.get();
  // Without a leader the chopper's own position is returned, so there is nowhere to fly.
  if (!leader) return transform().position();
  const glm::vec3 at = leader->transform().position();
  if (_targetIsHomeland && data && data->hqApproachSlot >= 0) return ApproachSlotPosition(at, data->hqApproachSlot);
  return at;
}

// An empty name or a country without a leader changes nothing and gives null. Otherwise the
// warning flag is reset, so a new approach to the headquarters warns again.
engine::GameObject* Police::SetCountryTarget(const std::string& countryFormatName) {
  if (countryFormatName.empty() || !data) return nullptr;
  WorldLeader* leader = WorldLeaderService::GetWorldLeader(countryFormatName);
  if (!leader) return nullptr;
  worldLeader = leader->gameObject();
  _targetIsHomeland = leader->IsHomeland();
  _hasWarnedAboutHQ = false;
  data->countryTargetName = countryFormatName;
  // Leaving the headquarters as a target frees the slot, while a slot already held is kept, as
  // after loading. This has to precede the distance below, which is measured to the slot's
  // position.
  if (!_targetIsHomeland) data->hqApproachSlot = -1;
  else if (data->hqApproachSlot < 0)
    data->hqApproachSlot = PoliceService::GetAvailableHQApproachSlot(this, countryFormatName);
  data->targetTotalDistance = DistanceService::CalculateDistance2D(transform().position(), GetWorldLeaderApproachPosition());
  return leader->gameObject();
}

engine::GameObject* Police::SetAssassinTarget(const std::string& assassinFormatName) {
  if (!data) return nullptr;
  engine::GameObject* found = AssassinService::GetByFormatName(assassinFormatName);
  assassin = found;
  if (found) {
    data->assassinTargetName = assassinFormatName;
    SetState(State::Chasing);
  } else {
    // No such assassin: the name is forgotten, and a chase falls back to None so the next step
    // looks for other work. Other states are left alone, which ArrestAssassin depends on.
    data->assassinTargetName.clear();
    if (data->currentState == State::Chasing) SetState(State::None);
  }
  return found;
}

void Police::IgnoreCountry(const std::string& countryFormatName) {
  if (!data) return;
  for (const auto& name : data->ignoreCountries)
    if (name == countryFormatName) return;
  data->ignoreCountries.push_back(countryFormatName);
}

// The origin's leader stops suspecting the country, and this chopper also remembers it, so its own
// list holds even if that leader is gone.
void Police::CountryInvestigated(const std::string& countryFormatName) {
  if (WorldLeader* origin = GetMyWorldLeader()) origin->StopSuspecting(countryFormatName);
  IgnoreCountry(countryFormatName);
}

WorldLeader* Police::GetMyWorldLeader() const {
  return data ? WorldLeaderService::GetWorldLeader(data->originName) : nullptr;
}
Country* Police::GetMyCountry() const { return data ? WorldService::GetCountry(data->originName) : nullptr; }
int Police::GetStepsLeft() const { return data ? data->maxSteps - data->numberOfSteps : 0; }
bool Police::MaxStepsReached() const { return data && data->numberOfSteps >= data->maxSteps; }

engine::Task<void> Police::WarnMovingTowardsHeadquarter() {
  if (_hasWarnedAboutHQ) co_return;
  // Set before the await, because the next fixed steps call this again while the arrow is still
  // loading.
  _hasWarnedAboutHQ = true;
  engine::Handle<Police> self(this);
  AttentionArrow* shown = co_await AttentionArrowService::ShowAsync(&transform());
  if (!self || !self->data) co_return;
  // A chopper that turned away or left meanwhile keeps no arrow.
  if (!self->_targetIsHomeland || self->IsLeaving()) {
    if (shown) AttentionArrowService::Remove(&self->transform());
    co_return;
  }
  self->arrow = shown;
  if (TutorialService::TryBeginTutorialStep(TutorialSteps::POLICE_MOVING_TOWARDS_HQ)) {
    const std::string& name = self->data->name;
    const Country* origin = self->GetMyCountry();
    const std::string originName = origin && origin->data ? origin->data->name : self->data->originName;
    const std::string message =
        "The police <b>" + name + "</b> from " + "<color=#" + ColorService::ToHex(ColorService::GetColor(origin, false)) +
        ">" + originName + "</color>" +
        " is moving towards your headquarters and will capture you on sight. If they investigate the location, we "
        "are screwed and everything will be over. \n\nBribe <b>" +
        name + "</b> or move the headquarters!";
    // The preview is wanted only for the first chopper on its way there, not for each one that
    // follows.
    const bool preview = !PoliceService::IsOtherPoliceHeadingForHQ(self.get(), self->data->countryTargetName);
    NotificationService::BossMessage("Police " + name + " incoming!", message, "worldPoliceMovingTowardsHeadquarter",
                                     "", 0, std::nullopt, preview, 1, true, nullptr, true, false);
  }
  BossBossService::WarnIfHQMoveRecommended(self.get());
}

void Police::StartIdling(float idleTime) {
  SetState(State::Idling);
  BubbleService::CreateSpeechBubble(gameObject(), "Idling a little", 1.5f);
  StartRoutine(IdleRoutine(idleTime));
}

engine::Routine Police::IdleRoutine(float idleTime) {
  co_await engine::wait::Seconds{idleTime};
  if (!data || IsLeaving()) co_return;
  // Clearing the target and the state makes the next fixed step choose something new.
  data->idleTarget = SerializableVector3(glm::vec3(0.0f));
  SetState(State::None);
}

// An assassin who is gone or cannot be caught puts the chopper back to Moving, and the next step
// decides again.
void Police::ArrestAssassin() {
  auto* a = assassin ? assassin->GetComponent<Assassin>() : nullptr;
  if (!a || !a->IsCaptureAble()) {
    SetState(State::Moving);
    return;
  }
  // Set first, so no fixed step moves the chopper during the arrest. Clearing the assassin
  // afterwards does not undo it, since that resets only Chasing.
  SetState(State::ArrestingAssassin);
  BubbleService::CreateSpeechBubble(gameObject(), "Halt!", 0.5f);
  const std::string origin = a->GiveUp();
  SetAssassinTarget("");
  assassin.Reset();
  // The captured assassin gives away who sent him, and that country becomes the next target.
  SetCountryTarget(origin);
  StartRoutine(ArrestRoutine());
}

engine::Routine Police::ArrestRoutine() {
  co_await engine::wait::Seconds{1.5};
  SetState(State::Moving);
}

// A chopper with a warning arrow is not distracted. Each tier point lowers the threshold by 0.01:
// at military level 0, tier 30 gives 0.2 and tier 50 gives 0, which no roll passes.
bool Police::CanIDetectAssassin(int tierPercent) const {
  if (arrow || !data) return false;
  const float r = engine::Random::Range(0.0f, 1.0f);
  const float threshold = static_cast<float>(data->militaryLevel / CountryConfig::MaxCountryLevel()) + 0.5f -
                          static_cast<float>(tierPercent) / 100.0f;
  return r < threshold;
}

void Police::AssassinHired(AssassinHiredEvent event) {
  if (IsLeaving()) return;
  if (CanIDetectAssassin(event.tierPercent) && PoliceService::AmIClosest(gameObject(), event.assassinName)) {
    BubbleService::CreateSpeechBubble(gameObject(), "!", 0.5f);
    SetAssassinTarget(event.assassinName);
  }
}

// Only the chopper's own country matters. Once that is no longer democratic, nobody is left to
// report to and the chopper leaves.
void Police::LeaderChangedState(StateChangeEvent event) {
  if (!data || IsLeaving() || event.countryFormatName != data->originName) return;
  const Country* origin = GetMyCountry();
  if (origin && origin->GetMyState() != PoliticalState::DEMOCRATIC) engine::Forget(NoPurposeExitAsync(0.9f));
}

bool Police::Bribe() {
  if (!data || IsLeaving()) return false;
  // Pay both tests and takes the money, so a false answer means nothing was started. The exit then
  // runs on its own while the caller already has its answer.
  if (!EconomyService::Pay(PoliceService::GetBribePrice(this), CostCategories::BRIBE_WORLDPOLICE)) return false;
  engine::Forget(BribeExitAsync(0));
  return true;
}

void Police::BeginExit() {
  // Stopped first, so a pending idle or arrest routine cannot act during the exit. The collider
  // goes last, so the leaving chopper no longer blocks clicks.
  StopAllRoutines();
  SetState(State::GivingUp);
  DisableClickBlocking();
}

engine::Task<void> Police::BribeExitAsync(float exitTime) {
  engine::Handle<Police> self(this);
  StopEverything();
  PlayerLogService::AddOrModifyStat(StatNames::PoliceBribe, 1);
  BeginExit();
  AudioService::PlayPolicePaidOff();
  // StopEverything empties the target handles but not this name, so the origin can still be made
  // to forget the country that was being visited.
  if (!data->countryTargetName.empty())
    if (WorldLeader* origin = GetMyWorldLeader())
      SuspectService::ForgetOneSpecificSuspectedCountry(origin, data->countryTargetName);
  const int price = PoliceService::GetBribePrice(this);
  BubbleService::CreateCostBubble(gameObject(), price, 0.7f);
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  if (exitTime > 0) co_await engine::Delay(exitTime);
  if (self) co_await self->Vanish();
}

engine::Task<void> Police::GiveUp(float delay) {
  engine::Handle<Police> self(this);
  BeginExit();
  BubbleService::CreateSpeechBubble(gameObject(), "I give up", delay);
  if (delay > 0) co_await engine::Delay(delay);
  if (self) co_await self->Vanish();
}

engine::Task<void> Police::NoPurposeExitAsync(float exitTime) {
  engine::Handle<Police> self(this);
  StopEverything();
  BeginExit();
  BubbleService::CreateSpeechBubble(gameObject(), "What am I doing?", 1.0f);
  if (exitTime > 0) co_await engine::Delay(exitTime);
  if (self) co_await self->Vanish();
}

// The object has to outlive the animation, hence the wait before destroying it. If something else
// destroys it meanwhile, the handle is empty and Die is skipped.
engine::Task<void> Police::Vanish() {
  engine::Handle<Police> self(this);
  if (auto* animator = FirstAnimator(gameObject())) animator->Play("disappear", 0, 0);
  co_await engine::Delay(kVanishSeconds);
  if (self) self->Die();
}

void Police::StopEverything() {
  PoliceInvestigateService::CancelInvestigation(this);
  BubbleService::RemoveSpeechBubble(gameObject());
  ClearInvestigationWarning();
  worldLeader.Reset();
  assassin.Reset();
  if (data) data->idleTarget = SerializableVector3(glm::vec3(0.0f));
  SetState(State::None);
}

// Also drops the homeland flag when no arrow is shown, which ends both the priority of the
// headquarters and the use of the approach slot.
void Police::ClearInvestigationWarning() {
  if (arrow) {
    AttentionArrowService::Remove(&transform());
    arrow.Reset();
  }
  _targetIsHomeland = false;
}

void Police::DisableClickBlocking() {
  if (auto* collider = gameObject()->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void Police::Die() { engine::Scene::Destroy(gameObject()); }
void Police::DeathAnimateDone() { Die(); }

engine::Task<void> Police::CreateMyTierModelAndActivate() {
  engine::Handle<Police> self(this);
  engine::GameObject* object = gameObject();
  const auto children = object->children();
  // Earlier models are removed before the new one loads, so two never hang under the chopper at
  // once.
  for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i)
    if (children[static_cast<std::size_t>(i)]->name().find("PoliceHolder") != std::string::npos)
      engine::Scene::DestroyImmediate(children[static_cast<std::size_t>(i)]);
  const int tier = data ? data->tier : 1;
  engine::Handle<engine::GameObject> model =
      co_await AssetService::LoadAtLeastOneObject(engine::Format(PoliceService::kTierTemplateKey, tier), object, true);
  if (!self) co_return;
  self->policeModelTier = model;
  if (!model) {
    engine::Log::Error(engine::Format("Failed to load police model for tier {0}", tier));
    co_return;
  }
  model->AddComponent<engine::OutlineHighlight>()->SetOn(false);
  // The chopper is shown only once its model is there; a failed load returns above and does not
  // activate it.
  self->gameObject()->SetActive(true);
  auto* animator = model->GetComponentInChildren<engine::Animator>(true);
  if (!animator) {
    engine::Log::Error("Animator not found on police model!");
    co_return;
  }
  animator->SetBool("hasSingleAndBackRotor", tier == 1 || tier == 2);
  animator->SetBool("hasDoubleRotors", tier == 3);
}

// Takes over a saved record and restarts whatever it was doing. The data comes first because every
// call below reads it. Restoring an assassin switches to Chasing, except for a chopper giving up,
// whose state SetState protects, so the checks at the end look at the state after the targets are
// back.
void Police::Resume(std::shared_ptr<PoliceData> resumeData) {
  if (!resumeData) return;
  data = std::move(resumeData);
  gameObject()->SetName(data->name);
  transform().SetPosition(data->currentPosition.ToVector3());
  if (!data->countryTargetName.empty()) SetCountryTarget(data->countryTargetName);
  if (!data->assassinTargetName.empty()) SetAssassinTarget(data->assassinTargetName);
  if (data->currentState == State::Idling) {
    data->currentState = State::None;  // StartIdling sets it again
    StartIdling(4.0f);
  }
  if (data->currentState == State::GivingUp) {
    // Put back to None so that GiveUp can run its whole course again, with a delay of 2 seconds.
    data->currentState = State::None;
    engine::Forget(GiveUp(2.0f));
  }
  if (data->currentState == State::Searching) PoliceInvestigateService::StartInvestigation(this);
  // Still in this state means no assassin was found again, so ArrestAssassin falls back to Moving
  // and the chopper does not hang there for good.
  if (data->currentState == State::ArrestingAssassin) ArrestAssassin();
}

}  // namespace graft
