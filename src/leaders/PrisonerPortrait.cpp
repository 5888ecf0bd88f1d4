/*
 * Shows a captured leader's portrait flying out of one country and into another. Setup builds the
 * portrait from the saved record, puts the prison frame on it and starts the flattening as a
 * routine, which runs beside the first movement. Both movements share one frame loop on real time,
 * and their far end is the country's place on screen, kept inside a margin of the canvas. Objects
 * can vanish during the waits, so handles are checked after them and the flow ends early when one
 * is gone.
 */
#include "leaders/PrisonerPortrait.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SubtreeRender.h"
#include "engine/ui/UiAnimator.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitService.h"
#include "leaders/WorldLeader.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using engine::GameObject;
using engine::ui::RectTransform;

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

engine::ui::CanvasGroup* GroupOf(GameObject* o) {
  auto* g = o->GetComponent<engine::ui::CanvasGroup>();
  return g ? g : o->AddComponent<engine::ui::CanvasGroup>();
}

// The canvas this object is drawn in: the nearest one above it.
engine::ui::Canvas* CanvasAbove(const GameObject* o) {
  return o ? o->GetComponentInParent<engine::ui::Canvas>() : nullptr;
}

}  // namespace

// Fills only what is still unset, so references assigned beforehand are kept.
void PrisonerPortrait::Awake() {
  if (!animator) animator = gameObject()->GetComponentInChildren<engine::ui::UiAnimator>();
  if (!portraitHolder) portraitHolder = gameObject()->Find("PortraitHolder/AnimationHolder");
}

// Completes when the whole flight is over, about 0.75 + 2 + 0.75 = 3.5 seconds after the portrait
// is ready, so a caller that awaits it can destroy the object afterwards. Without a holder or a
// portrait it returns early and nothing moves.
engine::Task<void> PrisonerPortrait::Setup(WorldLeaderData data, Country* imprisonedInCountry) {
  engine::Handle<PrisonerPortrait> self(this);
  engine::Handle<Country> prison(imprisonedInCountry);
  // The component keeps its own record, because the country name is read from it again after the
  // awaits.
  worldLeaderData = std::make_shared<WorldLeaderData>(std::move(data));
  if (!portraitHolder) {
    engine::Log::Warning("PrisonerPortrait: Missing portraitHolder.");
    co_return;
  }
  // Removes a portrait left by an earlier Setup, which would otherwise show together with the new
  // one.
  ClearPortraitHolder();
  auto portrait = co_await PortraitService::GeneratePortraitFromData(portraitHolder.get(), *worldLeaderData, true);
  if (!self || !portrait) co_return;
  portrait->HideEyesClosed();
  co_await PortraitRenderService::ApplyTemporaryFrameAsync(portrait, kPrisonFrame);
  if (!self) co_return;
  // Not awaited: the flattening waits for the end of a frame on its own while the portrait already
  // grows. The routine holds the portrait by shared pointer, so it outlives this call's local.
  self->StartRoutine(self->FlattenPortraitOffscreen(portrait, 0.35f));
  co_await self->PlayAppearFromCountryAsync(self->worldLeaderData->countryFormatName);
  if (!self) co_return;
  co_await engine::DelayReal(2.0);
  if (!self) co_return;
  // A prison country destroyed during the flight gives null here, and the last movement is then
  // skipped.
  co_await self->PlayDisappearIntoCountryAsync(prison.get());
}

// Without the country, a rect or a main camera there is no starting point; the portrait then
// simply stays where it is, at full size.
engine::Task<void> PrisonerPortrait::PlayAppearFromCountryAsync(std::string countryFormatName) {
  Country* country = WorldService::GetCountry(countryFormatName);
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!country || !rect || !engine::Camera::main()) co_return;
  co_await PlayGrowFromAsync(rect, GetClampedCanvasPositionFromCountry(country), kMoveSeconds);
}

engine::Task<void> PrisonerPortrait::PlayDisappearIntoCountryAsync(Country* country) {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!country || !rect || !engine::Camera::main()) co_return;
  co_await PlaySpinShrinkToAsync(rect, GetClampedCanvasPositionFromCountry(country), kMoveSeconds);
}

// Steps e = smoothstep(elapsed / duration) each frame on real time until the duration has
// passed; `step` places the rect for e. Ends early when the rect or group goes.
static engine::Task<void> Animate(engine::Handle<RectTransform> rect, engine::Handle<engine::ui::CanvasGroup> group,
                           float duration, std::function<void(RectTransform&, engine::ui::CanvasGroup&, float)> step) {
  // The check comes after each frame's wait, since the rect can be destroyed between frames. A
  // duration of zero runs no step at all, so the callers set the end state themselves.
  double elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame();
    if (!rect || !group) co_return;
    elapsed += engine::Time::unscaledDeltaTime();
    // The last frame usually overshoots, and the clamp holds it at the end: 0.76 s of 0.75 s
    // counts as 1. Halfway, at 0.375 s, e is 0.5.
    step(*rect, *group, SmoothStep(std::clamp(float(elapsed / duration), 0.0f, 1.0f)));
  }
}

engine::Task<void> PrisonerPortrait::PlayGrowFromAsync(RectTransform* rectPtr, glm::vec2 start, float duration) {
  engine::Handle<RectTransform> rect(rectPtr);
  engine::Handle<engine::ui::CanvasGroup> group(GroupOf(gameObject()));
  if (!rect) co_return;
  // The resting place is the position the rect has now, so it must be read before the rect is
  // moved to the start.
  const glm::vec2 target = rect->anchoredPosition();
  rect->SetAnchoredPosition(start);
  rect->SetLocalScale({0, 0, 0});
  rect->SetLocalRotationZ(0);
  group->SetAlpha(0);
  co_await Animate(rect, group, duration, [start, target](RectTransform& r, engine::ui::CanvasGroup& g, float e) {
    r.SetAnchoredPosition(start + (target - start) * e);
    r.SetLocalScale({e, e, e});
    r.SetLocalRotationZ(0);
    g.SetAlpha(e);
  });
  // Sets the exact end values, whatever the last step left; the loop may also have ended because
  // the rect or group was destroyed.
  if (!rect || !group) co_return;
  rect->SetAnchoredPosition(target);
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalRotationZ(0);
  group->SetAlpha(1);
}

engine::Task<void> PrisonerPortrait::PlaySpinShrinkToAsync(RectTransform* rectPtr, glm::vec2 target, float duration) {
  engine::Handle<RectTransform> rect(rectPtr);
  engine::Handle<engine::ui::CanvasGroup> group(GroupOf(gameObject()));
  if (!rect) co_return;
  const glm::vec2 start = rect->anchoredPosition();
  // Shrinking starts from the present scale, so a portrait that isn't at scale 1 doesn't jump.
  const glm::vec3 startScale = rect->localScale();
  co_await Animate(rect, group, duration, [start, target, startScale](RectTransform& r, engine::ui::CanvasGroup& g,
                                                                      float e) {
    r.SetAnchoredPosition(start + (target - start) * e);
    r.SetLocalScale(startScale * (1 - e));
    // Two full turns over the movement: at e = 0.5 it has turned once, at half its scale and half
    // its alpha.
    r.SetLocalRotationZ(-720 * e);
    g.SetAlpha(1 - e);
  });
  if (!rect || !group) co_return;
  rect->SetAnchoredPosition(target);
  rect->SetLocalScale({0, 0, 0});
  group->SetAlpha(0);
}

// Aims at the leader's piece when the country has one, else at the country object. When the
// canvas, country, camera or conversion is lacking, the result is the canvas origin.
glm::vec2 PrisonerPortrait::GetClampedCanvasPositionFromCountry(Country* country) const {
  engine::ui::Canvas* canvas = CanvasAbove(gameObject());
  engine::Camera* camera = engine::Camera::main();
  if (!canvas || !country || !camera) return {0, 0};
  auto* canvasRect = canvas->gameObject()->GetComponent<RectTransform>();
  WorldLeader* leader = country->GetMyWorldLeader();
  const glm::vec3 world = leader ? leader->gameObject()->transform().position()
                                 : country->gameObject()->transform().position();
  glm::vec3 screen = camera->WorldToScreenPoint(world);
  // A negative z means the point lies behind the camera, where the projection comes out mirrored.
  // Turning it round the screen centre restores the side: on a 1920 wide screen x = 300 becomes
  // 1620.
  if (screen.z < 0) {
    screen.x = float(engine::Screen::width()) - screen.x;
    screen.y = float(engine::Screen::height()) - screen.y;
  }
  glm::vec2 local{0, 0};
  if (!canvasRect || !canvasRect->ScreenPointToLocalPoint(engine::Screen::ToTopLeft({screen.x, screen.y}), local))
    return {0, 0};
  return ClampToCanvasEdge(canvasRect->rect(), local);
}

// Scales the direction to the nearer edge instead of clamping each axis, which keeps the bearing
// from the origin. On a 1920 x 1080 rect centred on the origin the box is ±880 by ±460; (1200,
// 300) meets the right edge first and becomes (880, 220).
glm::vec2 PrisonerPortrait::ClampToCanvasEdge(const engine::ui::Rect& r, glm::vec2 p) {
  const glm::vec2 lo{r.xMin() + kEdgeMargin, r.yMin() + kEdgeMargin};
  const glm::vec2 hi{r.xMax() - kEdgeMargin, r.yMax() - kEdgeMargin};
  if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return p;
  const float length = std::sqrt(p.x * p.x + p.y * p.y);
  // A point at the origin has no direction, so straight down is used instead of dividing by zero.
  glm::vec2 d = length > 0 ? p / length : glm::vec2(0, -1);
  constexpr float kFar = std::numeric_limits<float>::max();
  // An axis the ray doesn't move along can never reach its edge; the huge value leaves the choice
  // to the other axis.
  const float tx = d.x == 0 ? kFar : std::fabs((d.x > 0 ? hi.x : lo.x) / d.x);
  const float ty = d.y == 0 ? kFar : std::fabs((d.y > 0 ? hi.y : lo.y) / d.y);
  return d * std::min(tx, ty);
}

// Replaces the stacked layers by one picture, so the alpha fades the face as a whole and covered
// layers don't show through the upper ones.
engine::Routine PrisonerPortrait::FlattenPortraitOffscreen(std::shared_ptr<Portrait> portrait, float alpha) {
  if (!portrait || !portrait->GetPortraitObject()) co_return;
  co_await engine::wait::EndOfFrame{};
  // Read again after the wait, because the portrait object may have been destroyed by the end of
  // the frame.
  engine::Handle<GameObject> object(portrait->GetPortraitObject());
  if (!object) co_return;
  auto* rect = object->GetComponent<RectTransform>();
  if (!rect) co_return;
  const int width = int(std::nearbyint(rect->rect().width));
  const int height = int(std::nearbyint(rect->rect().height));
  // An empty rect can't be rendered; the portrait then keeps its separate layers.
  if (width <= 0 || height <= 0) co_return;
  // Must come before the layers are switched off, or the picture would lack them.
  auto texture = engine::ui::RenderSubtreeToTexture(object.get(), width, height);
  for (auto* image : object->GetComponentsInChildren<engine::ui::RawImage>(true)) image->gameObject()->SetActive(false);
  for (auto* image : object->GetComponentsInChildren<engine::ui::Image>(true)) image->gameObject()->SetActive(false);
  object->SetActive(true);  // the root keeps showing, now with the flat picture
  auto* own = object->GetComponent<engine::ui::RawImage>();
  // The leader template's root has no image of its own, so one is added to carry the picture.
  if (!own) own = object->AddComponent<engine::ui::RawImage>();
  own->SetTexture(texture);
  own->SetColor({1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
  own->SetRaycastTarget(false);
}

void PrisonerPortrait::ClearPortraitHolder() {
  GameObject* holder = portraitHolder.get();
  if (!holder) return;
  auto children = holder->children();
  // Goes through a list taken beforehand, last child first; the holder itself stays for the next
  // portrait.
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Scene::Destroy(*it);
}

// Waits 1.2 seconds of real time even when no animator or no "Appear" state is found, so the
// caller's timing stays the same.
engine::Task<void> PrisonerPortrait::PlayAppearAnimationAsync() {
  if (!animator) animator = gameObject()->GetComponentInChildren<engine::ui::UiAnimator>();
  if (animator && animator->HasState("Appear")) animator->Play("Appear");
  co_await engine::DelayReal(1.2);
}

}  // namespace graft
