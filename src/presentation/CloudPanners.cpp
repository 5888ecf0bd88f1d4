/*
 * Scrolls a decal and a light cookie every frame and rolls a chance at each month change to flip
 * between cloudy and clear. Both panners work alike: Awake applies the starting look at once,
 * Update moves the texture offset, and OnMonthChange hands a successful roll to SetCloudy, which
 * replaces any running fade with a new EaseTo routine. The isCloudy flag flips immediately while
 * the visible value follows over seconds, so the flag tells the target and not the present look.
 * The month subscription lasts from OnEnable to OnDisable.
 */
#include "presentation/CloudPanners.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "presentation/CorruptionReading.h"

namespace graft {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Uniform in [lo, hi].
float Uniform(engine::SeededRandom& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng.NextDouble());
}

// Eases in and out: 0 and 1 stay put and the slope is zero at both ends; 0.25 gives 0.0625 × 2.5 =
// 0.156.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
// The floor makes negative values wrap too: −0.25 becomes 0.75, so a drift in either direction
// stays in range.
float Wrap01(float v) { return v - std::floor(v); }

// An eased move of a value from where it is to `to` over `duration` game seconds.
template <class T, class Get, class Set>
engine::Routine EaseTo(Get get, Set set, T to, float duration) {
  // Read when the routine first runs, so a fade that replaces another goes on from the value
  // reached so far instead of jumping.
  const T from = get();
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::wait::NextFrame{};
    elapsed += static_cast<float>(engine::Time::deltaTime());
    const float t = std::clamp(duration > 0 ? elapsed / duration : 1.0f, 0.0f, 1.0f);
    set(from + (to - from) * Smooth(t));
  }
  set(to);
}

}  // namespace

// ---- CloudDecalPanner ------------------------------------------------------------------

void CloudDecalPanner::Awake() {
  decalProjector = gameObject()->GetComponent<engine::DecalProjector>();
  isCloudy = startCloudy;
  if (auto* decal = decalProjector.get()) {
    decal->fadeFactor = isCloudy ? 1.0f : 0.0f;
    // Drifting goes on from the offset the decal was set up with.
    currentOffset = decal->uvOffset;
  }
  if (isCloudy) RandomizeScrollDirection();
}

void CloudDecalPanner::OnEnable() {
  onMonthChange_ = EventManager::StartListening(GameEvents::MonthChange, this, &CloudDecalPanner::OnMonthChange);
}

void CloudDecalPanner::OnDisable() {
  onMonthChange_.Reset();
  fadeRoutine = {};
}

void CloudDecalPanner::Update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  // Advances even without a decal; wrapping keeps the offset small, so float precision does not
  // fade over a long session.
  currentOffset = {Wrap01(currentOffset.x + scrollSpeed.x * dt), Wrap01(currentOffset.y + scrollSpeed.y * dt)};
  if (auto* decal = decalProjector.get()) decal->uvOffset = currentOffset;
}

void CloudDecalPanner::OnMonthChange(TimeChangedEvent) {
  if (Uniform(rng_, 0.0f, 1.0f) <= GetMonthlyToggleChance()) SetCloudy(!isCloudy);
}

float CloudDecalPanner::GetMonthlyToggleChance() const {
  // Only clearing is slowed by high corruption, never gathering: with the defaults a cloudy month
  // clears with 0.35 × 0.45 = 0.1575, a clear one clouds over with 0.35.
  if (isCloudy && CorruptionReading::CachedPercent() >= highCorruptionThreshold)
    return chanceToToggleOnMonthChange * highCorruptionCloudyMonthMultiplier;
  return chanceToToggleOnMonthChange;
}

void CloudDecalPanner::RandomizeScrollDirection() {
  const float angle = Uniform(rng_, 0.0f, kTwoPi);
  // Keeps the speed and changes only the heading, as cosine and sine form a vector of length 1.
  scrollSpeed = glm::length(scrollSpeed) * glm::vec2(std::cos(angle), std::sin(angle));
}

void CloudDecalPanner::SetCloudy(bool cloudy) {
  // A repeated request leaves a running fade and the scroll direction alone.
  if (cloudy == isCloudy) return;
  isCloudy = cloudy;
  if (fadeRoutine) StopRoutine(fadeRoutine);
  fadeRoutine = {};
  // A new heading is drawn only when clouds gather; clearing clouds keep theirs to the end.
  if (cloudy) RandomizeScrollDirection();
  auto* decal = decalProjector.get();
  if (!decal) return;
  // The fade outlives this call, so its lambdas hold a handle and test it each time rather than
  // keep a raw pointer to a decal that may be destroyed.
  engine::Handle<engine::DecalProjector> target(decal);
  fadeRoutine = StartRoutine(EaseTo<float>([target] { return target ? target->fadeFactor : 0.0f; },
                                           [target](float v) {
                                             if (target) target->fadeFactor = v;
                                           },
                                           cloudy ? 1.0f : 0.0f, Uniform(rng_, minFadeDelay, maxFadeDelay)));
}

// ---- CloudShadowPanner -----------------------------------------------------------------

void CloudShadowPanner::Awake() {
  sunLight = gameObject()->GetComponent<engine::Light>();
  auto* light = sunLight.get();
  if (light && !cloudCookie) cloudCookie = light->cookie;
  isCloudy = startCloudy;
  if (!light) return;
  light->cookie = cloudCookie;
  light->cookieSize = isCloudy ? activeCloudSize : dispersedCloudSize;
}

void CloudShadowPanner::OnEnable() {
  onMonthChange_ = EventManager::StartListening(GameEvents::MonthChange, this, &CloudShadowPanner::OnMonthChange);
}

void CloudShadowPanner::OnDisable() {
  onMonthChange_.Reset();
  fakeFadeRoutine = {};
}

void CloudShadowPanner::Update() {
  auto* light = sunLight.get();
  // Without a cookie there is nothing to move, so the offset stands still as well.
  if (!light || !light->cookie) return;
  currentOffset += scrollSpeed * static_cast<float>(engine::Time::deltaTime());
  light->cookieOffset = currentOffset;
}

void CloudShadowPanner::OnMonthChange(TimeChangedEvent) {
  if (Uniform(rng_, 0.0f, 1.0f) <= chanceToToggleOnMonthChange) SetCloudy(!isCloudy);
}

void CloudShadowPanner::SetCloudy(bool cloudy) {
  // Unlike the decal's version this one has no early return: asking for the present state restarts
  // the fade from the current cookie size.
  isCloudy = cloudy;
  if (fakeFadeRoutine) StopRoutine(fakeFadeRoutine);
  fakeFadeRoutine = {};
  auto* light = sunLight.get();
  if (!light) return;
  engine::Handle<engine::Light> target(light);
  fakeFadeRoutine = StartRoutine(EaseTo<glm::vec2>([target] { return target ? target->cookieSize : glm::vec2(0.0f); },
                                                   [target](glm::vec2 v) {
                                                     if (target) target->cookieSize = v;
                                                   },
                                                   cloudy ? activeCloudSize : dispersedCloudSize,
                                                   Uniform(rng_, minFadeDelay, maxFadeDelay)));
}

}  // namespace graft
