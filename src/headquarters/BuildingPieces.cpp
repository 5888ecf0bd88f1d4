/*
 * Runs placed buildings from tap to demolition. A press, drag and release are sorted into taps,
 * which make a building speak and, for the tower and the mine, play an idle animation. A
 * shoot-down marks the building as dying, removes its record through BuildingService and then
 * calls a hook; DestroyWithAnimation plays the death, raises smoke and destroys the object after a
 * wait. Towers register in a shared list while enabled, and the idle manager picks from that list
 * at intervals. Code that resumes after a wait reaches the building through a handle, since it may
 * be gone by then.
 */
#include "headquarters/BuildingPieces.h"

#include <algorithm>

#include "core/GUIService.h"
#include "engine/anim/Animator.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "headquarters/BuildingService.h"
#include "leaders/WorldLeader.h"
#include "presentation/BubbleService.h"
#include "world/Country.h"
#include "world/CorruptionSmokeService.h"
#include "world/CountryService.h"
#include "world/NeighbourService.h"
#include "world/WorldService.h"

namespace graft {
namespace {

// Holds plain pointers and owns none of them, so a building must unregister before it is
// destroyed.
struct IdleState {
  std::vector<IIdleAnimatedBuilding*> buildings;
};
engine::StaticState<IdleState> g_idle;

// The search resumes behind the inserted text, so a value that contains the key itself does not
// loop forever. The key must not be empty.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// The placeholders in their order, each with its fallback when the value is missing.
std::string FormatLine(std::string line, const std::optional<std::string>& leader,
                       const std::optional<std::string>& country, const std::optional<std::string>& neighbour,
                       const std::optional<std::string>& neighbourLeader) {
  // The braces belong to each key, so "{neighbour}" does not match the start of
  // "{neighbourLeader}" and neither spoils the other.
  line = Replace(line, "{leader}", leader.value_or("our leader"));
  line = Replace(line, "{country}", country.value_or("our nation"));
  line = Replace(line, "{neighbour}", neighbour.value_or("the neighbours"));
  return Replace(line, "{neighbourLeader}", neighbourLeader.value_or("their leader"));
}

// Looks at layer 0 only. A state that has run through once counts as finished even if the animator
// still sits in it, so the animation can be started again.
bool IsPlayingIdle(const engine::Animator* animator, const char* idleState) {
  if (!animator) return false;
  const auto info = animator->GetCurrentAnimatorStateInfo(0);
  return info.shortNameHash == engine::Animator::StringToHash(idleState) && info.normalizedTime < 1.0f;
}

// Waits on the game clock, checking once per frame, so the wait stretches while game time stands
// still and can overrun by part of a frame. Zero or negative seconds return without suspending.
engine::Task<void> AwaitGameSeconds(float seconds) {
  const double end = engine::Time::time() + std::max(0.0f, seconds);
  while (engine::Time::time() < end) co_await engine::NextFrame();
}
}  // namespace

std::string GetRandomUniqueLine(const std::vector<std::string>& lines, int& lastIndex) {
  if (lines.empty()) return "...";
  if (lines.size() == 1) return lines.front();
  int index = 0;
  do {
    index = engine::Random::Range(0, static_cast<int>(lines.size()));
  } while (index == lastIndex);
  lastIndex = index;
  return lines[static_cast<std::size_t>(index)];
}

// ---- taps ---------------------------------------------------------------------------

void BuildingInteractionBase::OnPointerDown(const engine::PointerEvent& e) {
  if (!CanInteract()) return;
  // The release does not reset the flag, so each new press has to clear what the previous drag
  // left.
  _isDragging = false;
  _pointerDownPos = e.position;
}

void BuildingInteractionBase::OnDrag(const engine::PointerEvent& e) {
  // Measured from the press point, not from the last move, so slow drags add up. At a threshold of
  // 15 an offset of (9, 12) has length 15 and is still a tap; (12, 12), about 17, is a drag. Once
  // set, the flag stays, so returning to the start does not make a tap.
  if (!_isDragging && glm::length(e.position - _pointerDownPos) > dragThreshold) _isDragging = true;
}

void BuildingInteractionBase::OnPointerUp(const engine::PointerEvent&) {
  // A blocking screen stops taps on the map's pieces.
  if (!CanInteract() || _isDragging || GUIService::OverlayIsActive()) return;
  ClickedOnce();
}

// ---- the building -------------------------------------------------------------------

std::string BuildingBase::ClassName() const {
  return BuildingName() == BuildingNames::PROPAGANDA_TOWER ? "PropagandaTower" : "MineralMine";
}

void BuildingBase::ClickedOnce() {
  BubbleService::CreateSpeechBubble(gameObject(), "This is a " + std::string(engine::EnumName(BuildingName())), 0.5f);
}

// Looks the country up by name on each call instead of keeping a pointer. Returns null, with a
// warning, when the name is blank or unknown, so callers have to check.
Country* BuildingBase::GetMyCountry() const {
  const std::string kind(engine::EnumName(BuildingName()));
  if (engine::IsBlank(countryFormatName)) {
    engine::Log::Warning(ClassName() + ".GetMyCountry: '" + gameObject()->name() + "' (" + kind +
                         ") has no countryFormatName set.");
    return nullptr;
  }
  Country* country = WorldService::GetCountry(countryFormatName);
  if (!country)
    engine::Log::Warning(ClassName() + ".GetMyCountry: Could not find Country '" + countryFormatName + "' for '" +
                         gameObject()->name() + "' (" + kind + ").");
  return country;
}

void BuildingBase::PlayImpact(std::optional<glm::vec3> hit, engine::Transform* parent) { SpawnImpactFx(hit, parent); }

void BuildingBase::SpawnImpactFx(std::optional<glm::vec3> hit, engine::Transform* parent) {
  if (impactFxTemplate.empty() || !engine::Scene::HasTemplate(impactFxTemplate)) {
    engine::Log::Warning(gameObject()->name() + ": impactFxPrefab is null.");
    return;
  }
  // Without a hit point the effect appears above the building: at (2, 0, 3) with an offset of 0.6
  // it goes to (2, 0.6, 3).
  const glm::vec3 at = hit.value_or(transform().position() + glm::vec3(0, impactYOffset, 0));
  engine::GameObject* fx = engine::Scene::Instantiate(impactFxTemplate, parent ? parent->gameObject() : nullptr);
  if (!fx) return;
  fx->transform().SetPosition(at);
  // Switched on explicitly before the particles start, so the template itself may be kept
  // inactive.
  fx->SetActive(true);
  for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
  // The effect is not tracked after this, so the lifetime has to cover the particles' whole run or
  // they are cut short.
  engine::Scene::Destroy(fx, impactFxLifetimeSeconds);
}

engine::Task<void> BuildingBase::ShootDown(std::optional<glm::vec3>) {
  if (_dying) {
    engine::Log::Info(ClassName() + ".ShootDown ignored because '" + gameObject()->name() + "' is already dying.");
    co_return;
  }
  // Set before the first suspension, so a second call during the removal takes the early return
  // above. It also turns CanInteract false, which stops further taps.
  _dying = true;
  OnBeforeShootDown();
  Country* country = GetMyCountry();
  if (!country) {
    engine::Log::Warning(ClassName() + ".ShootDown: Could not resolve country for '" + gameObject()->name() + "' (" +
                         std::string(engine::EnumName(BuildingName())) + "). Destroying anyway.");
    // Without a country there is no record to remove, so the object goes at once, without the
    // death animation or OnAfterShootDown.
    engine::Scene::Destroy(gameObject());
    co_return;
  }
  // The building may be destroyed while the removal is awaited; the handle then tests false and
  // the hook is skipped.
  engine::Handle<BuildingBase> self(this);
  co_await BuildingService::RemoveBuilding(country, BuildingName(), true);
  if (self) self->OnAfterShootDown();
}

// The animator must not be null. The key is tried as a trigger first, and otherwise played as a
// state on layer 0 from its beginning.
void BuildingBase::PlayDeath(engine::Animator* animator) {
  if (animator->HasTriggerParameter(deathKey))
    animator->SetTrigger(deathKey);
  else
    animator->Play(deathKey, 0, 0.0f);
}

// The clip is looked up under deathKey too, so a clip with another name falls back to
// defaultDeathSeconds. Very short clips are raised to 0.05: a length of 0.02 waits 0.05 seconds,
// one of 1.4 waits 1.4.
float BuildingBase::GetDeathDuration(const engine::Animator* animator) const {
  if (!animator || !animator->HasController()) return defaultDeathSeconds;
  if (auto length = animator->ClipLength(deathKey)) return std::max(0.05f, *length);
  return defaultDeathSeconds;
}

engine::Task<void> BuildingBase::DestroyWithAnimation() {
  engine::Handle<BuildingBase> self(this);
  engine::GameObject* object = gameObject();
  auto* animator = object->GetComponent<engine::Animator>();
  // The object's own animator takes precedence; one on a child is the fallback.
  if (!animator) animator = object->GetComponentInChildren<engine::Animator>(true);
  if (!animator) {
    engine::Log::Warning(ClassName() + ".DestroyWithAnimation: " + object->name() + " (" +
                         std::string(engine::EnumName(BuildingName())) + ") has no Animator, destroying immediately.");
    engine::Scene::Destroy(object);
    co_return;
  }
  PlayDeath(animator);
  glm::vec3 smokeAt = transform().position();
  if (auto* collider = object->GetComponentInChildren<engine::Collider>(true)) {
    const engine::Aabb b = collider->bounds();
    // The smoke rises from the middle of the collider's underside: a centre at height 2 with a
    // vertical extent of 2 gives height 0. Without a collider the building's own position serves.
    smokeAt = b.center() - glm::vec3(0, b.extents().y, 0);
  }
  CorruptionSmokeService::PlayDemolition(smokeAt);
  // Read before the wait, because the animator may no longer exist afterwards.
  const float seconds = GetDeathDuration(animator);
  co_await AwaitGameSeconds(seconds);
  if (self) engine::Scene::Destroy(self->gameObject());
}

// ---- the tower ----------------------------------------------------------------------

void PropagandaTower::Awake() {
  animator_ = gameObject()->GetComponentInChildren<engine::Animator>(true);
  // A missing animator is only reported; the tower still speaks when tapped, and the idle checks
  // test the pointer.
  if (!animator_) engine::Log::Warning(gameObject()->name() + " is missing an Animator component!");
}

// Registration follows the enabled state, and OnDisable must stay its counterpart, since the list
// keeps a plain pointer to this tower.
void PropagandaTower::OnEnable() { BuildingIdleManager::Register(this); }
void PropagandaTower::OnDisable() { BuildingIdleManager::Unregister(this); }

void PropagandaTower::WhenBuilt(Country* country) { CountryService::UpdateColor(country, true); }
void PropagandaTower::WhenRemoved(Country* country) { CountryService::UpdateColor(country, true); }

void PropagandaTower::ClickedOnce() {
  // The country may be null here; the line is then just "...".
  BubbleService::CreateSpeechBubble(gameObject(), GetRandomPropagandaLine(GetMyCountry()), 2.2f);
  PlayIdleAnimation();
}

bool PropagandaTower::CanPlayIdleAnimation() const {
  return gameObject()->activeInHierarchy() && enabled() && animator_ && !IsPlayingIdle(animator_, IdleState);
}

// Tests again itself, so a tap can call it directly and does not restart an animation that is
// still running.
void PropagandaTower::PlayIdleAnimation() {
  if (CanPlayIdleAnimation()) animator_->Play(engine::Animator::StringToHash(IdleState), 0, 0.0f);
}

// The country and its data must not be null; GetRandomPropagandaLine checks both first. Returns 9
// lines, or 19 when a democratic neighbour exists. The extra lines go at the end, so an index
// remembered from an earlier call still means the same line among the first nine.
std::vector<std::string> PropagandaTower::PropagandaLines(Country* country) {
  std::vector<std::string> lines{"Bla, bla, fake news!",
                                 "Trust me, it's true!",
                                 "Everything is under control in {country}!",
                                 "{leader} is totally healthy!",
                                 "Nothing to see here!",
                                 "{country} is superior!",
                                 "We are winning!",
                                 "All thanks to {leader}, the #1 leader!",
                                 "{leader} is making {country} glorious!"};
  std::vector<Country*> democratic;
  for (Country* n : NeighbourService::GetNeighbourCountries(country->data->formatName))
    if (n && n->data && n->IsDemocratic()) democratic.push_back(n);
  if (democratic.empty()) return lines;
  // The neighbour is drawn here; its lines carry the placeholders until FormatLine.
  lines.insert(lines.end(), {"{neighbour} is collapsing!", "People are fleeing from {neighbour} to admire {country}!",
                             "{neighbourLeader} wishes they were {leader}!", "{neighbour} cannot compete with {country}!",
                             "Even {neighbour} knows {country} is better!", "{neighbourLeader} is afraid of {leader}!",
                             "{neighbour} spreads lies because they envy us!",
                             "{country} stands strong while {neighbour} falls apart!",
                             "The future belongs to {country}, not {neighbour}!",
                             "{neighbour} should stop embarrassing itself!"});
  return lines;
}

std::string PropagandaTower::GetRandomPropagandaLine(Country* country) {
  if (!country || !country->data) return "...";
  WorldLeader* leader = country->GetMyWorldLeader();
  const std::string leaderName = leader ? leader->GetFullName() : "our glorious leader";
  const std::string countryName = country->data->name;
  std::optional<std::string> neighbour, neighbourLeader;
  std::vector<Country*> democratic;
  for (Country* n : NeighbourService::GetNeighbourCountries(country->data->formatName))
    if (n && n->data && n->IsDemocratic()) democratic.push_back(n);
  // Uses the same filter as PropagandaLines, so lines about a neighbour are offered just when
  // there is one to name. Change both together, or such lines fall back to "the neighbours".
  if (!democratic.empty()) {
    // One draw supplies both the country and its leader, so a line cannot pair a leader with the
    // wrong nation.
    Country* pick = democratic[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(democratic.size())))];
    neighbour = pick->data->name;
    WorldLeader* theirs = pick->GetMyWorldLeader();
    neighbourLeader = theirs ? theirs->GetFullName() : "their leader";
  }
  // The index refers to the unfilled line, so the same sentence is not repeated at once even if
  // another neighbour was drawn.
  const std::string line = GetRandomUniqueLine(PropagandaLines(country), _lastQuoteIndex);
  return FormatLine(line, leaderName, countryName, neighbour, neighbourLeader);
}

// ---- the mine -----------------------------------------------------------------------

void MineralMine::Awake() {
  animator_ = gameObject()->GetComponentInChildren<engine::Animator>(true);
  if (!animator_) engine::Log::Warning(gameObject()->name() + " is missing an Animator component!");
}

std::string MineralMine::GetRandomDiggingLine() {
  static const std::vector<std::string> lines{"Digging a hole!",
                                              "Can we at least get a candle down here?",
                                              "{country} is rich in minerals!",
                                              "Diggity diggy!",
                                              "Treasure, treasure, treasure!",
                                              "Working hard underground!"};
  Country* country = GetMyCountry();
  // A missing country or an empty name still gives a full sentence, with "Unknown" in place of the
  // name.
  const std::string name = country && country->data && !country->data->name.empty() ? country->data->name : "Unknown";
  return Replace(GetRandomUniqueLine(lines, _lastQuoteIndex), "{country}", name);
}

void MineralMine::ClickedOnce() {
  BubbleService::CreateSpeechBubble(gameObject(), GetRandomDiggingLine(), 1.2f);
  // The bubble appears on each tap, but a running idle animation is left to finish.
  if (animator_ && !IsPlayingIdle(animator_, IdleState)) animator_->Play(IdleState, 0, 0.0f);
}

// ---- idle scheduler -----------------------------------------------------------------

void BuildingIdleManager::Register(IIdleAnimatedBuilding* building) {
  auto& list = g_idle->buildings;
  // Null and repeated registrations are ignored; a building listed twice would get two chances per
  // tick.
  if (building && std::find(list.begin(), list.end(), building) == list.end()) list.push_back(building);
}

void BuildingIdleManager::Unregister(IIdleAnimatedBuilding* building) {
  auto& list = g_idle->buildings;
  list.erase(std::remove(list.begin(), list.end(), building), list.end());
}

const std::vector<IIdleAnimatedBuilding*>& BuildingIdleManager::Buildings() { return g_idle->buildings; }

void BuildingIdleManager::Update() {
  // The surplus is dropped at the reset rather than carried over: with an interval of 2, a timer
  // at 2.3 starts again from 0. A long frame therefore causes one tick, not several.
  timer_ += static_cast<float>(engine::Time::deltaTime());
  if (timer_ < checkInterval) return;
  timer_ = 0;
  Tick();
}

// Goes from the newest registration to the oldest, so erasing an entry does not shift those still
// to be visited. Only animations that really start count towards the limit: with a limit of 1 and
// three buildings, if the last one starts, the other two are not asked in this tick. Returns the
// number started.
int BuildingIdleManager::Tick() {
  auto& list = g_idle->buildings;
  int started = 0;
  for (int i = static_cast<int>(list.size()) - 1; i >= 0 && started < maxAnimationsPerTick; --i) {
    IIdleAnimatedBuilding* building = list[static_cast<std::size_t>(i)];
    if (!building) {
      list.erase(list.begin() + i);
      continue;
    }
    // The chance is drawn first, so a building that fails the draw is not asked whether it can
    // play.
    if (engine::Random::Value() <= chancePerBuilding && building->CanPlayIdleAnimation()) {
      building->PlayIdleAnimation();
      ++started;
    }
  }
  return started;
}

}  // namespace graft
