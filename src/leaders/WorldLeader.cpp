/*
 * Carries a leader piece from its first frame on a country to its exit. The record in data drives
 * it: the questions, the model choice and the state changes read it, and the country is looked up
 * anew through its countryFormatName on each use. An exit runs in a fixed order: successorState is
 * set, ExitAnimate clears alive and plays a state, then DeathAnimateDone destroys the piece and
 * asks WorldLeaderService for the successor. GetPortrait and CallThePoliceAsync hold handles for
 * what they touch after an await, since it may be gone by then.
 */
#include "leaders/WorldLeader.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/EventManager.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "core/SceneUtilities.h"
#include "engine/anim/Animator.h"
#include "engine/async/Scheduler.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQService.h"
#include "leaders/PortraitPartService.h"
#include "leaders/PortraitService.h"
#include "leaders/StatusService.h"
#include "core/records/WorldLeaderConfig.h"
#include "leaders/WorldLeaderService.h"
#include "leaders/WorldLeaderStatuses.h"
#include "narration/BountyService.h"
#include "operations/CovertServices.h"
#include "operations/PrisonerService.h"
#include "operations/SuspectService.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/AllianceService.h"
#include "world/CorruptionSmokeService.h"
#include "world/Country.h"
#include "world/DisciplineService.h"
#include "world/PopulationService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// A child asked to be destroyed this frame is on its way out and no longer counts.
engine::GameObject* LiveChild(engine::GameObject* parent, std::string_view name) {
  // A null parent simply has no match, so callers may pass Visual() unchecked.
  if (!parent) return nullptr;
  for (auto* child : parent->children())
    if (child->name() == name && !child->IsDestroyRequested()) return child;
  return nullptr;
}
}  // namespace

// Registration here is paired with the Unregister in OnDestroy, so the service knows the piece for
// as long as the object lives.
void WorldLeader::Awake() {
  WorldLeaderService::Register(this);
  _statuses = gameObject()->GetComponent<WorldLeaderStatuses>();
}

// ScaleAccordingToCamera has two overloads; the cast picks the one that takes the event. The
// subscription is kept in a member.
void WorldLeader::Start() {
  onZoomChange_ = EventManager::StartListening(
      GameEvents::ZoomChange, this,
      static_cast<void (WorldLeader::*)(ZoomChangedEvent)>(&WorldLeader::ScaleAccordingToCamera));
}

void WorldLeader::OnDestroy() {
  WorldLeaderService::Unregister(this);
}

void WorldLeader::SetStatuses(WorldLeaderStatuses* statuses) { _statuses = statuses; }

// ---- set-up -------------------------------------------------------------------------------

void WorldLeader::SetModelAfterGender() {
  auto* holder = Visual();
  if (!holder || !data) return;
  auto* female = LiveChild(holder, "WorldLeaderFemale");
  auto* male = LiveChild(holder, "WorldLeaderMale");
  const bool wantFemale = data->gender == Gender::female;
  // The right model already stands, so a repeated call changes nothing and keeps its animation
  // state.
  if ((wantFemale && female) || (!wantFemale && male)) return;
  if (auto* other = wantFemale ? male : female) engine::Scene::Destroy(other);
  auto* model = engine::Scene::Instantiate(wantFemale ? femaleModelTemplate : maleModelTemplate, holder);
  if (!model) return;
  // LiveChild and GetModelAnimator find the model by this name. Without it the next call would
  // make a second model and no animation would find its state machine.
  model->SetName(wantFemale ? "WorldLeaderFemale" : "WorldLeaderMale");
  // Zero position and the identity rotation (w = 1) seat the model exactly on its holder, whatever
  // offset the template carried.
  model->transform().SetLocalPosition(glm::vec3(0.0f));
  model->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// Always computed from baseScale, so repeated calls do not pile up: a base of 1 and a country
// factor of 0.5 give 0.5 each time. SetBaseScale must therefore come first.
void WorldLeader::FigureOutMyScale() {
  const std::string country = data ? data->countryFormatName : "";
  originalScale = baseScale * WorldService::GetScaleFactorComparedToOtherCountries(country);
  ScaleAccordingToCamera();
}

// Hands over the scale before zoom, not the current one, so each zoom event starts from the same
// base.
void WorldLeader::ScaleAccordingToCamera() { CameraService::ScaleAccordingToCamera(gameObject(), originalScale); }

void WorldLeader::ScaleAccordingToCamera(ZoomChangedEvent) { ScaleAccordingToCamera(); }

engine::Task<void> WorldLeader::InitializeAfterLoad() {
  engine::Handle<WorldLeader> self(this);
  // The clean-up goes first, so the refresh below works on the statuses that are left after it.
  CleanUpLegacyInCountry();
  if (auto* statuses = Statuses()) statuses->Refresh();
  if (auto* country = GetMyCountry(); country && data) country->ChangeStateAndColor(data->state, true);
  auto* engine = GameEngine::Instance();
  // The flag is true only while a game is running; without an engine instance it is false.
  WorldLeaderService::UpdatePieceColor(this, engine && engine->GameIsRunning);
  co_await PortraitPartService::RebuildResolvedPortraitPartsAsync(self.get());
}

// ---- questions ------------------------------------------------------------------------------

bool WorldLeader::IsCorrupt() const { return data && data->state == PoliticalState::CORRUPTED; }
bool WorldLeader::IsDemocratic() const { return data && data->state == PoliticalState::DEMOCRATIC; }
bool WorldLeader::IsLost() const { return data && data->state == PoliticalState::LOST; }
// alive turns false when the exit starts, so a piece still playing its exit is no longer in power
// although its state is unchanged.
bool WorldLeader::IsInPower() const { return data && data->alive; }

// Alliance is asked of the country and is not a value of the record's state, so it can hold beside
// one.
bool WorldLeader::IsAlliance() const {
  auto* country = GetMyCountry();
  return country && country->IsAlliance();
}

bool WorldLeader::IsHomeland() const { return data && data->countryFormatName == HQService::GetHomelandFormatName(); }

bool WorldLeader::HasStatus(LeaderStatuses status) const {
  return data && std::find(data->statuses.begin(), data->statuses.end(), status) != data->statuses.end();
}

bool WorldLeader::IsWanted() const { return HasStatus(LeaderStatuses::WANTED); }

Country* WorldLeader::GetMyCountry() const { return data ? WorldService::GetCountry(data->countryFormatName) : nullptr; }

// The pointer is borrowed from the country's record; do not keep it beyond the country's life.
CountryData* WorldLeader::GetMyCountryData() const {
  auto* country = GetMyCountry();
  return country ? country->data.get() : nullptr;
}

std::string WorldLeader::GetFullName() const { return data ? data->firstname + " " + data->lastname : ""; }

// Without a record this gives "Mr. " with nothing after it.
std::string WorldLeader::GetFancyName() const {
  const bool female = data && data->gender == Gender::female;
  return std::string(female ? "Ms." : "Mr.") + " " + (data ? data->lastname : "");
}

std::string WorldLeader::GetHeShe() const { return data && data->gender == Gender::female ? "she" : "he"; }

std::string WorldLeader::GetTitle() const {
  const auto& titles = WorldLeaderConfig::corruptedTitles();
  // A missing record is treated like a rank that is not in the table, so one test below covers
  // both.
  auto it = data ? titles.find(data->rank) : titles.end();
  return it == titles.end() ? "Unknown" : it->second;
}

// Both bounds belong to Neutral: a mood equal to Happy() is not yet happy and one equal to Angry()
// is not yet angry. Without a record the mood counts as 50.
WorldLeaderMoods WorldLeader::GetMyMood() const {
  const int mood = data ? data->mood : 50;
  if (mood > WorldLeaderConfig::Happy()) return WorldLeaderMoods::Happy;
  if (mood >= WorldLeaderConfig::Angry()) return WorldLeaderMoods::Neutral;
  return WorldLeaderMoods::Angry;
}

engine::Task<std::shared_ptr<Portrait>> WorldLeader::GetPortrait() {
  if (portrait) co_return portrait;
  // The piece may be destroyed while the portrait is being generated; the handle tells whether
  // there is still a cache to fill.
  engine::Handle<WorldLeader> self(this);
  auto made = co_await PortraitService::GeneratePortrait(this);
  // A failed generation leaves null in the cache, so the next request tries again.
  if (self) self->portrait = made;
  // Returns the local result, not the member, so the caller gets its portrait even when the piece
  // is gone.
  co_return made;
}

// ---- changes ---------------------------------------------------------------------------------

void WorldLeader::ChangePoliticalState(PoliticalState newState) {
  if (!data) return;
  // Taken before the overwrite; the smoke test and the event below both need the old state.
  const PoliticalState oldState = data->state;
  data->state = newState;
  // Must follow the assignment, because the clean-up reads data->state. Run earlier, a leader
  // turning away from DEMOCRATIC would keep the bounty and the suspicion.
  CleanUpLegacyInCountry();
  Country* country = GetMyCountry();
  if (country) country->ChangeStateAndColor(data->state, true);
  WorldLeaderService::UpdatePieceColor(this, true);
  PortraitService::ChangeStatePortrait(this);
  // Only a real change to CORRUPTED smokes; setting the state again does not. Loading goes through
  // InitializeAfterLoad, which plays none.
  if (newState == PoliticalState::CORRUPTED && oldState != PoliticalState::CORRUPTED)
    CorruptionSmokeService::Play(country, this);
  EventManager::TriggerEvent(GameEvents::StateChange, StateChangeEvent{data->countryFormatName, newState, oldState});
}

// Decides by the state now in the record, so it serves both a change and a load, and does nothing
// for a democratic leader.
void WorldLeader::CleanUpLegacyInCountry() {
  if (!data) return;
  Country* country = GetMyCountry();
  if (data->state != PoliticalState::DEMOCRATIC) {
    BountyService::ClearBountyIfExisting(this);
    StatusService::RemoveStatus(this, LeaderStatuses::SUSPICIOUS);
    StatusService::RemoveStatus(country, CountryStatuses::SUPER_DEMOCRATIC);
    if (country && country->IsAlliance()) {
      StatusService::RemoveStatus(country, CountryStatuses::HAS_ALLIANCE);
      AllianceService::RemoveFromAlliance(data->countryFormatName);
    }
  }
  // A LOST country keeps its prisoners; only corruption frees them. The release is started without
  // waiting, so it may still be running when this returns.
  if (data->state == PoliticalState::CORRUPTED && country) engine::Forget(PrisonerService::ReleasePrisoners(country));
}

// The portrait is redrawn only when the mood crosses into another band. If Happy() were 70, going
// from 60 to 65 would change just the number, while going from 65 to 75 would redraw.
void WorldLeader::ChangeMood(int delta) {
  if (!data) return;
  const WorldLeaderMoods before = GetMyMood();
  data->mood += delta;
  const WorldLeaderMoods after = GetMyMood();
  if (before == after) return;
  engine::Log::Info(engine::Format("[Mood] {0} changed mood from {1} to {2}", GetFullName(), engine::EnumName(before),
                                   engine::EnumName(after)));
  PortraitService::ChangeMoodPortrait(this);
}

void WorldLeader::StopSuspecting(const std::string& countryFormatName) {
  if (!data) return;
  // Removes every entry of that name; a name not in the history changes nothing.
  std::erase(data->suspectedCountriesHistory, countryFormatName);
  StatusService::RemoveStatus(this, LeaderStatuses::SUSPICIOUS);
}

void WorldLeader::AddSuspectedCountryAndReact(const std::string& formatName, int strength) {
  // Read before the call below, which may itself give the leader the status; afterwards a new
  // suspicion could not be told from an old one.
  const bool wasSuspicious = HasStatus(LeaderStatuses::SUSPICIOUS);
  SuspectService::AddSuspectedCountry(this, formatName, strength, true);
  ShowSuspicionReaction(wasSuspicious);
}

// Shakes in every case. A leader without the status also gets a "!" bubble, one who had it before
// gets its icon pulsed, and one who has only just received it gets nothing more.
void WorldLeader::ShowSuspicionReaction(bool pulseExistingStatus) {
  ShakeAnimation();
  if (!HasStatus(LeaderStatuses::SUSPICIOUS)) {
    BubbleService::CreateSpeechBubble(gameObject(), "!", 1.0f);
  } else if (pulseExistingStatus) {
    if (auto* statuses = Statuses()) statuses->Pulse(std::nullopt, LeaderStatuses::SUSPICIOUS);
  }
}

void WorldLeader::ShakeAnimation() {
  // Starts at time 0 of layer 0, so a second call begins the shake again.
  if (auto* animator = GetModelAnimator()) animator->Play("shake", 0, 0);
}

void WorldLeader::DanceAnimation() {
  if (auto* animator = GetModelAnimator()) animator->Play("dance", 0, 0);
}

// Going through LiveChild skips a model that SetModelAfterGender replaced this frame. The first
// live model decides: if it has no animator the result is null and the other name is not tried.
engine::Animator* WorldLeader::GetModelAnimator() const {
  for (const char* name : {"WorldLeaderMale", "WorldLeaderFemale"})
    if (auto* model = LiveChild(Visual(), name)) return model->GetComponentInChildren<engine::Animator>();
  return nullptr;
}

bool WorldLeader::PlayInAnyLayer(const std::string& state) {
  auto* animator = GetModelAnimator();
  if (!animator) return false;
  const auto hash = engine::Animator::StringToHash(state);
  for (int layer = 0; layer < animator->layerCount(); ++layer) {
    // Play is reached only for a layer that has the state; when none has it, the caller gets
    // false.
    if (!animator->HasState(layer, hash)) continue;
    animator->Play(hash, layer, 0);
    return true;
  }
  return false;
}

void WorldLeader::ExitAnimate(bool killed) {
  if (!data) return;
  // Cleared before any animation starts, so a second bribe or a look-around is refused while the
  // exit plays.
  data->alive = false;
  if (auto* statuses = Statuses()) statuses->Hide();
  if (!GetModelAnimator()) {
    // Without a state machine no exit ever ends and the country would never get its
    // successor: leave at once instead.
    engine::Log::Warning("WorldLeader '" + GetFullName() + "' has no animation state machine; leaving at once.");
    DeathAnimateDone();
    return;
  }
  if (killed) {
    TryPlayRandomDeathAnimation();
  } else {
    PlayInAnyLayer("deathnospace");
  }
}

// Each death state needs free space on its own sides, and "deathnospace" is left when none has it.
// With only west and north free, the draw is between "death" and "death3".
void WorldLeader::TryPlayRandomDeathAnimation() {
  std::vector<std::string> options;
  if (CanAnimateDeath1()) options.emplace_back("death");
  if (CanAnimateDeath2()) options.emplace_back("death2");
  if (CanAnimateDeath3()) options.emplace_back("death3");
  if (options.empty()) {
    PlayInAnyLayer("deathnospace");
    return;
  }
  // The draw is an index, with Range's upper bound exclusive: two options give 0 or 1.
  PlayInAnyLayer(options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))]);
}

bool WorldLeader::CanAnimateDeath1() const {
  return DistanceService::SpaceIsFree(gameObject(), "west") && DistanceService::SpaceIsFree(gameObject(), "north");
}

bool WorldLeader::CanAnimateDeath2() const {
  return DistanceService::SpaceIsFree(gameObject(), "east") && DistanceService::SpaceIsFree(gameObject(), "south");
}

bool WorldLeader::CanAnimateDeath3() const { return DistanceService::SpaceIsFree(gameObject(), "north"); }

void WorldLeader::DeathAnimateDone() {
  // The exit ends once; a second relay of the same exit makes no second successor.
  if (gameObject()->IsDestroyRequested()) return;
  // Looked up while the record is still at hand, since the replacement needs to know which country
  // to fill.
  Country* country = GetMyCountry();
  // Takes the piece out of its present parent at once. Destroy only marks it, so it would
  // otherwise stay listed among that parent's children for the rest of the frame.
  if (auto* world = engine::Scene::Find("World")) gameObject()->SetParent(world, true);
  engine::Scene::Destroy(gameObject());
  engine::Forget(WorldLeaderService::ReplaceWorldLeaderWithNew(this, country));
}

bool WorldLeader::ReplaceMeForCorruptionBribe() {
  Country* country = GetMyCountry();
  // The alive test keeps the player from paying twice: once the exit has begun, another attempt
  // returns false before any money moves.
  if (!country || !country->data || !data || !data->alive) return false;
  const int price = country->GetCorruptionPrice();
  if (!EconomyService::CanAfford(price)) return false;
  EconomyService::Pay(price, CostCategories::CORRUPT_COUNTRY);
  // The payment takes the price as a positive amount, the statement as a negative one: 500 is paid
  // as 500 and stated as -500.
  EconomyService::CreateIncomeStatement(-static_cast<long long>(price));
  AudioService::PlayCorruptedCountry();
  // Must be set before ExitAnimate, which ends the exit within the call when there is no state
  // machine and so starts the replacement right away.
  data->successorState = PoliticalState::CORRUPTED;
  ExitAnimate(false);
  const std::string formatName = country->data->formatName;
  const std::string name = country->data->name;
  PlayerLogService::LogEvent(std::make_shared<CorruptionLogEntry>(formatName));
  PlayerLogService::AddOrModifyStat(StatNames::LostCorrupted, 1);
  NotificationService::Intel(name + " corrupted",
                             name + " has been successfully " +
                                 ColorService::StateColoredText("corrupted", PoliticalState::CORRUPTED) +
                                 ", providing you with loyalty and " + "<color=#" +
                                 ColorService::ToHex(ColorService::CashColor) + ">" +
                                 EconomyService::ProperFormat(country->GetPayment(), true) + "</color>" +
                                 " a month. A new world leader has been selected by us!",
                             "succesfulCorruption", "", 0, std::nullopt, false, 1, false);
  // True means paid and leaving; the successor may still be waiting for the exit to end.
  return true;
}

// Either loss alone, of discipline or of population, rules corruption out.
bool WorldLeader::CanCorruptPopulation() const {
  Country* country = GetMyCountry();
  return !DisciplineService::IsLostDiscipline(country) && !PopulationService::IsLostPopulation(country);
}

void WorldLeader::AutoCorrupt() {
  // This refusal comes before any payment and is shown by a shake alone.
  if (!CanCorruptPopulation()) {
    ShakeAnimation();
    return;
  }
  if (!ReplaceMeForCorruptionBribe()) BubbleService::CreateSpeechBubble(gameObject(), "Can't afford", 0.8f);
}

void WorldLeader::ReplaceMeWithSameState() {
  if (!data) return;
  data->successorState = PoliticalState::CORRUPTED;
  ExitAnimate(false);
}

engine::Task<void> WorldLeader::StartInvestigation() {
  engine::Handle<WorldLeader> self(this);
  CountryData* record = GetMyCountryData();
  if (!record) co_return;
  const int development = record->developmentLevel;
  // Below level 2 the draw would have no range, so one step is fixed. Otherwise level 4 draws 1 to
  // 3 and gives 2 to 4 countries.
  const int steps = development < 2 ? 1 : engine::Random::Range(1, development) + 1;
  NotificationService::NewsWithPortrait(
      "World leader survived murder!",
      "<b>" + GetFullName() + "</b> of <b>" + record->name +
          "</b> managed to escape death. The level of alert has increased. " +
          engine::Format("The world police has started to search for the guilty and will go through {0} countries.",
                         steps),
      record->formatName, "assassinationFailed", "", 0, std::nullopt, false, 1, false);
  co_await CallThePoliceAsync(steps, 0.3f);
}

engine::Task<void> WorldLeader::CallThePoliceAsync(int numberOfSteps, float delay) {
  // After the delay only the country is used, not the piece, so the police still come when the
  // leader is gone by then.
  engine::Handle<Country> country = GetMyCountry();
  co_await engine::DelayReal(delay);
  if (!country || !country->data) co_return;
  // The smaller number wins: three wanted with two free slots sends two, and no free slot sends
  // none.
  const int count =
      std::min(PoliceService::GetNumberOfPolices(country.get()), PoliceService::GetAvailablePoliceSlots());
  const int maxTier = PoliceService::GetAvailableMaxTier(country.get());
  const PoliceBehaviours behaviour = PoliceService::GetPoliceBehaviour(country.get());
  std::vector<engine::Task<engine::GameObject*>> sent;
  // The tier cap and behaviour are shared, but each officer draws a tier of its own; order counts
  // them from 0.
  for (int order = 0; order < count; ++order) {
    const int tier = PoliceService::GetRandomTier(country.get(), maxTier);
    sent.push_back(PoliceService::CreateWorldPolice(country->data->formatName, country->data->militaryLevel, tier,
                                                    numberOfSteps, order, "", behaviour));
  }
  // The tasks are gathered first and awaited together, so this ends when the last officer has been
  // made.
  co_await engine::WhenAll(std::move(sent));
}

}  // namespace graft
