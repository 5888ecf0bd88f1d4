/*
 * Points arrows at objects in the world: above a target that is in view, at the edge of the canvas
 * towards one that is not. The service keeps a shared registry with one arrow per target
 * transform; ShowAsync loads the template once, makes a copy under the holder in GameGUI and gives
 * it its target. After that each arrow steers itself in LateUpdate: it projects the target to the
 * screen, chooses the on-screen or the edge position and glides there. Arrows leave the registry
 * when they are removed or destroyed, or when a look-up finds the owner or arrow gone.
 */
#include "operations/AttentionArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/SceneUtilities.h"
#include "core/records/HeadquarterTypes.h"
#include "engine/assets/Assets.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "headquarters/HQUpgradesService.h"
#include "operations/Police.h"
#include "presentation/CameraModel.h"
#include "presentation/CameraService.h"

namespace graft {
namespace {
namespace ui = engine::ui;

// The raw transform pointer beside this entry is a key for comparison only and cannot tell whether
// the target still lives; the owner handle can.
struct ArrowEntry {
  engine::Handle<engine::GameObject> owner;  // the target transform's object
  engine::Handle<AttentionArrow> arrow;
};

struct ArrowRegistry {
  std::vector<std::pair<engine::Transform*, ArrowEntry>> arrows;
  engine::Handle<engine::GameObject> arrowTemplate;
  engine::Handle<engine::GameObject> cachedParent;
  bool loading = false;
  bool templateRegistered = false;
  std::shared_ptr<const ui::Sprite> sprite;
  // The atlas generation the sprite was drawn for. When the atlas moves on, the sprite's place in
  // it no longer holds the arrow, and ArrowSprite draws it again.
  std::uint64_t spriteGeneration = 0;
};
engine::StaticState<ArrowRegistry> g_arrows;

constexpr int kSpriteSize = 32;

// A downward arrow (head below, shaft above), drawn once into the interface atlas so it
// batches with the text; drawn again when the atlas has been emptied.
std::shared_ptr<const ui::Sprite> ArrowSprite() {
  auto& atlas = ui::GlyphAtlas::Get();
  if (g_arrows->sprite && g_arrows->spriteGeneration == atlas.generation()) return g_arrows->sprite;
  std::vector<std::uint8_t> coverage(kSpriteSize * kSpriteSize, 0);
  // Each pixel is sampled at 4 x 4 points, and the share inside the shape becomes its coverage,
  // which smooths the slanted edges: 8 of 16 points give 8 * 255 / 16 = 127.
  constexpr int kSub = 4;
  for (int y = 0; y < kSpriteSize; ++y)
    for (int x = 0; x < kSpriteSize; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const float px = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) / kSpriteSize - 0.5f;
          const float py = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) / kSpriteSize;  // 0 top
          // In units of the sprite's size, with px counted from the middle and py from the top.
          // The head narrows to a point at py 0.96: at 0.46 it reaches 0.5 * 0.85 = 0.425 to each
          // side. Shaft and head overlap between 0.42 and 0.5, so no gap shows.
          const bool shaft = py >= 0.04f && py <= 0.5f && std::fabs(px) <= 0.13f;
          const bool head = py >= 0.42f && py <= 0.96f && std::fabs(px) <= (0.96f - py) * 0.85f;
          if (shaft || head) ++inside;
        }
      coverage[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<std::uint8_t>(inside * 255 / (kSub * kSub));
    }
  int ox = 0, oy = 0;
  // A failed placement is tried once more. If that fails as well, the cached sprite and generation
  // are left alone and the next call starts over.
  if (!atlas.Place(kSpriteSize, kSpriteSize, coverage.data(), ox, oy) &&
      !atlas.Place(kSpriteSize, kSpriteSize, coverage.data(), ox, oy))
    return nullptr;
  g_arrows->sprite = ui::Sprite::Create(atlas.texture(), {static_cast<float>(ox), static_cast<float>(oy),
                                                          static_cast<float>(kSpriteSize), static_cast<float>(kSpriteSize)});
  g_arrows->spriteGeneration = atlas.generation();
  return g_arrows->sprite;
}

engine::GameObject* BuildArrow(engine::GameObject* parent) {
  auto* image = ui::CreateImage(parent, "AttentionArrow", {1.0f, 0.22f, 0.16f, 1});
  image->SetSprite(ArrowSprite());
  auto* rect = image->gameObject()->GetComponent<ui::RectTransform>();
  // Anchored at the parent's centre, because the edge positions are offsets from the centre of the
  // canvas.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({36, 36});
  auto* arrow = image->gameObject()->AddComponent<AttentionArrow>();
  arrow->hideWhenOnScreen = false;
  return image->gameObject();
}

void EnsureTemplateRegistered() {
  if (g_arrows->templateRegistered) return;
  g_arrows->templateRegistered = true;
  engine::Assets::RegisterTemplate(AttentionArrowService::ArrowTemplateKey, {AttentionArrowService::ArrowTemplateKey},
                                   BuildArrow);
}

// Removes entries whose owner or arrow is gone before it compares, so a new transform at the
// address of a destroyed one does not inherit the old arrow. The pointer returned goes into the
// vector and is invalid after the next insertion or removal.
ArrowEntry* FindEntry(engine::Transform* target) {
  auto& list = g_arrows->arrows;
  std::erase_if(list, [](const auto& e) { return !e.second.owner || !e.second.arrow; });
  for (auto& e : list)
    if (e.first == target) return &e.second;
  return nullptr;
}

// Angles in degrees, turning the short way round: from 350 to 10 the difference of -340 becomes
// 20, and t = 0.5 gives 360, not 180.
float ShortestArcLerp(float from, float to, float t) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * t;
}
}  // namespace

// ---- service ------------------------------------------------------------------------------

engine::Task<engine::GameObject*> AttentionArrowService::GetTemplateAsync() {
  if (g_arrows->arrowTemplate) co_return g_arrows->arrowTemplate.get();
  // One load however many arrows are asked for at once: later callers wait for the first.
  while (g_arrows->loading) co_await engine::NextFrame();
  // Checked again after the wait. If the first load failed, one waiting caller gets past the loop
  // and sets the flag before it suspends, so the others go on waiting for that new attempt.
  if (g_arrows->arrowTemplate) co_return g_arrows->arrowTemplate.get();
  g_arrows->loading = true;
  EnsureTemplateRegistered();
  engine::GameObject* loaded = nullptr;
  try {
    loaded = co_await AssetService::LoadAtLeastOneObject(ArrowTemplateKey, nullptr, true);
  } catch (...) {
    // Without this reset a load that throws would leave the flag set and later callers waiting for
    // ever.
    g_arrows->loading = false;
    throw;
  }
  g_arrows->loading = false;
  if (loaded) {
    // The loaded object serves as the template, outside any canvas, out of sight.
    loaded->SetActive(false);
    g_arrows->arrowTemplate = loaded;
  }
  co_return loaded;
}

// The holder is kept by handle, so it is searched for again once it has been destroyed or Clear
// has dropped it. A failed search is not remembered; the next call looks anew.
engine::GameObject* AttentionArrowService::ResolveParent() {
  if (g_arrows->cachedParent) return g_arrows->cachedParent.get();
  engine::GameObject* gui = engine::Scene::Find("GameGUI");
  if (!gui) {
    engine::Log::Error("[AttentionArrowService] GameGUI not found in scene!");
    return nullptr;
  }
  engine::GameObject* holder = gui->FindChild("AttentionArrows");
  if (!holder) {
    engine::Log::Error("[AttentionArrowService] AttentionArrows holder not found!");
    return nullptr;
  }
  g_arrows->cachedParent = holder;
  return holder;
}

// Shows the arrow that exists or makes one. Null means no arrow: no target, a target that died
// during the load, or a template or parent that could not be had. Those paths leave no entry
// behind, so a later call can try again.
engine::Task<AttentionArrow*> AttentionArrowService::ShowAsync(engine::Transform* target) {
  if (!target) co_return nullptr;
  if (ArrowEntry* e = FindEntry(target)) {
    e->arrow->gameObject()->SetActive(true);
    co_return e->arrow.get();
  }
  // Taken before the wait, since the raw target pointer cannot be tested afterwards; it is used
  // again only once the owner has proved alive.
  engine::Handle<engine::GameObject> owner(target->gameObject());
  engine::Handle<engine::GameObject> templ = co_await GetTemplateAsync();
  if (!owner || !templ) co_return nullptr;
  // Another call may have made the target's arrow while this one waited.
  if (ArrowEntry* e = FindEntry(target)) {
    e->arrow->gameObject()->SetActive(true);
    co_return e->arrow.get();
  }
  engine::GameObject* parent = ResolveParent();
  if (!parent) {
    engine::Log::Error("[AttentionArrowService] Could not resolve AttentionArrows parent. Arrow will not be created.");
    co_return nullptr;
  }
  engine::GameObject* copy = engine::Scene::Instantiate(ArrowTemplateKey, parent);
  if (!copy) co_return nullptr;
  copy->SetActive(true);
  auto* arrow = copy->GetComponent<AttentionArrow>();
  if (!arrow) {
    engine::Log::Error("[AttentionArrowService] Prefab 'prefab_attentionarrow' is missing AttentionArrow component.");
    engine::Scene::Destroy(copy);
    co_return nullptr;
  }
  arrow->SetTarget(target);
  g_arrows->arrows.push_back({target, ArrowEntry{owner, arrow}});
  co_return arrow;
}

// Only switches the arrow off. It keeps its entry, and ShowAsync switches the same one on again,
// gliding on from its last position because firstFrame is not set anew.
void AttentionArrowService::Hide(engine::Transform* target) { SetActive(target, false); }

void AttentionArrowService::SetActive(engine::Transform* target, bool active) {
  if (ArrowEntry* e = FindEntry(target)) e->arrow->gameObject()->SetActive(active);
}

void AttentionArrowService::Remove(engine::Transform* target) {
  ArrowEntry* e = FindEntry(target);
  if (!e) return;
  // The object has to be fetched before Unregister, which erases the entry that e points to.
  engine::GameObject* object = e->arrow->gameObject();
  Unregister(target);
  engine::Scene::Destroy(object);
}

// Forgets the arrow without destroying it; Remove does both.
void AttentionArrowService::Unregister(engine::Transform* target) {
  std::erase_if(g_arrows->arrows, [target](const auto& e) { return e.first == target; });
}

void AttentionArrowService::Clear() {
  for (auto& e : g_arrows->arrows)
    if (AttentionArrow* a = e.second.arrow.get()) engine::Scene::Destroy(a->gameObject());
  g_arrows->arrows.clear();
  // The holder is looked up afresh after a clear, while the loaded template is kept for the next
  // arrow.
  g_arrows->cachedParent.Reset();
}

AttentionArrow* AttentionArrowService::Get(engine::Transform* target) {
  ArrowEntry* e = FindEntry(target);
  return e ? e->arrow.get() : nullptr;
}

std::size_t AttentionArrowService::Count() {
  // Called for its pruning alone: a null target matches no entry, as ShowAsync refuses null, but
  // the dead ones are gone before the size is read.
  FindEntry(nullptr);
  return g_arrows->arrows.size();
}

// ---- one arrow ----------------------------------------------------------------------------

void AttentionArrow::SetTarget(engine::Transform* t) {
  target = t ? t->gameObject() : nullptr;
  registeredTarget = t;
  // Looks among inactive children too, so a target whose visuals are switched off still gives a
  // size to measure.
  targetRenderer = t ? t->gameObject()->GetComponentInChildren<engine::Renderer>(true) : nullptr;
  // Makes the next update jump straight to the new target instead of gliding across from the old
  // place.
  firstFrame = true;
  gameObject()->SetActive(t != nullptr);
}

// The references are kept until one of them goes null, for instance when the camera is replaced,
// and then all are fetched again. False means a piece is still missing; LateUpdate then skips the
// frame and tries again on the next.
bool AttentionArrow::EnsureWired() {
  if (wired && arrow && cam && canvasRect) return true;
  arrow = gameObject()->GetComponent<engine::ui::RectTransform>();
  cam = engine::Camera::main();
  canvasRect = nullptr;
  auto* canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
  while (canvas && !canvas->isRootCanvas()) {
    // The search goes on from the canvas's parent, since starting at the canvas itself would find
    // the same one again. Only the root canvas will do, as its rectangle sets the edges.
    engine::Transform* up = canvas->transform().parent();
    canvas = up ? up->gameObject()->GetComponentInParent<engine::ui::Canvas>() : nullptr;
  }
  if (canvas) canvasRect = canvas->gameObject()->GetComponent<engine::ui::RectTransform>();
  wired = arrow && cam && canvasRect;
  return wired;
}

glm::vec3 AttentionArrow::GetTargetScreenPoint() const {
  glm::vec3 p = cam->WorldToScreenPoint(target->transform().position());
  // A point behind the camera is projected mirrored, so it is turned about the screen's centre: on
  // 1920 x 1080, (500, 300) becomes (1420, 780). With z at 0 it fails IsOnScreen even when x and y
  // lie inside, and the arrow goes to the edge.
  if (p.z < 0) p = {static_cast<float>(cam->pixelWidth()) - p.x, static_cast<float>(cam->pixelHeight()) - p.y, 0.0f};
  return p;
}

bool AttentionArrow::IsOnScreen(const glm::vec3& p, float width, float height) {
  return p.z > 0 && p.x > 0 && p.x < width && p.y > 0 && p.y < height;
}

glm::vec2 AttentionArrow::GetScreenDirection(const glm::vec3& screenPoint, float width, float height) {
  const glm::vec2 d = glm::vec2(screenPoint.x, screenPoint.y) - glm::vec2(width, height) * 0.5f;
  // A target almost exactly at the centre has no usable direction, and normalising a zero vector
  // would divide by zero; up is the default.
  if (glm::dot(d, d) < 0.001f) return {0, 1};
  return glm::normalize(d);
}

float AttentionArrow::GetTargetScreenRadius(const glm::vec3& centre) const {
  const engine::Renderer* r = targetRenderer.get();
  if (!r) return FallbackScreenRadius;
  const engine::Bounds b = r->bounds();
  float radius = 0;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs, so 0 to 7 covers all eight corners: i = 5 is binary 101 and
    // gives +x, -y, +z. The farthest projected corner sets the radius in pixels.
    const glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 s = cam->WorldToScreenPoint(corner);
    radius = std::max(radius, glm::length(glm::vec2(s.x - centre.x, s.y - centre.y)));
  }
  return radius;
}

glm::vec2 AttentionArrow::ScreenToCanvas(const glm::vec2& screen) const {
  glm::vec2 local(0.0f);
  // Camera points count from the bottom left, the interface's from the top left.
  if (auto* c = canvasRect.get()) c->ScreenPointToLocalPoint(engine::Screen::ToTopLeft(screen), local);
  return local;
}

glm::vec2 AttentionArrow::GetOnScreenPosition(const glm::vec3& screenPoint) const {
  // Screen y grows upwards here, so adding the radius and the offset puts the arrow above the
  // target, clear of its outline.
  const float lift = GetTargetScreenRadius(screenPoint) + onScreenOffsetY;
  return ScreenToCanvas({screenPoint.x, screenPoint.y + lift});
}

// Half width and half height of the upright box around the turned arrow: 36 x 36 at scale 1 and 45
// degrees gives about 25.5 each way instead of 18.
glm::vec2 AttentionArrow::GetRotatedArrowExtents(float scale, float angleDegrees) const {
  const glm::vec2 size = arrow ? arrow->rect().size() : glm::vec2(0.0f);
  const float w = size.x * scale / 2, h = size.y * scale / 2;
  const float r = glm::radians(angleDegrees);
  const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  return {c * w + s * h, s * w + c * h};
}

// Stretches the direction until it meets the nearer side of the rectangle. With dir (0.6, 0.8) and
// half size (900, 500) the factors are 1500 and 625; the smaller gives (375, 500), on the top
// edge. An axis with almost no direction returns the largest float, so the other one decides.
glm::vec2 AttentionArrow::EdgePosition(const glm::vec2& dir, const glm::vec2& halfSize) {
  const auto axis = [](float half, float d) {
    return std::fabs(d) < 1e-6f ? std::numeric_limits<float>::max() : half / std::fabs(d);
  };
  return dir * std::min(axis(halfSize.x, dir.x), axis(halfSize.y, dir.y));
}

glm::vec2 AttentionArrow::GetOffScreenPosition(const glm::vec2& dir, float angle, float scale) const {
  const glm::vec2 extents = GetRotatedArrowExtents(scale, angle + SpriteForwardAngle);
  const glm::vec2 canvas = canvasRect ? canvasRect->rect().size() : glm::vec2(0.0f);
  // Padding and the arrow's own extents shrink the rectangle so the arrow stays inside: a 1920 x
  // 1080 canvas, padding 40, extents 25 and factor 1 leave 895 x 475. The floor of 0 matters on a
  // tiny canvas, where a negative half size would throw the arrow to the opposite side.
  const glm::vec2 half = glm::max(canvas * 0.5f - glm::vec2(edgePadding) - extents * offScreenBoundsFactor, glm::vec2(0.0f));
  return EdgePosition(dir, half);
}

void AttentionArrow::ApplyVisuals(const glm::vec2& position, float angle, float scale) {
  engine::ui::RectTransform* rect = arrow.get();
  const float rotation = angle + SpriteForwardAngle;
  if (firstFrame) {
    rect->SetAnchoredPosition(position);
    rect->SetLocalRotationZ(rotation);
    rect->SetLocalScale(glm::vec3(scale));
    firstFrame = false;
    return;
  }
  // Unscaled time keeps the arrows moving while the game's time scale is 0. Each factor is clamped
  // to 1, because after a long frame dt * lerp could exceed it and overshoot the goal.
  const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
  const glm::vec2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition(at + (position - at) * std::clamp(dt * positionLerp, 0.0f, 1.0f));
  rect->SetLocalRotationZ(ShortestArcLerp(rect->localRotationZ(), rotation, std::clamp(dt * rotationLerp, 0.0f, 1.0f)));
  const float s = rect->localScale().x;
  rect->SetLocalScale(glm::vec3(s + (scale - s) * std::clamp(dt * scaleLerp, 0.0f, 1.0f)));
}

void AttentionArrow::LateUpdate() {
  if (!EnsureWired() || !target) return;
  if (auto* image = gameObject()->GetComponent<engine::ui::Image>()) {
    // Asked for every frame, because a new atlas generation brings a new sprite, and an image left
    // with the old one would show whatever now lies at that place in the atlas.
    auto sprite = ArrowSprite();
    if (sprite && image->sprite() != sprite) image->SetSprite(sprite);
  }
  const float width = static_cast<float>(cam->pixelWidth()), height = static_cast<float>(cam->pixelHeight());
  const glm::vec3 p = GetTargetScreenPoint();
  if (IsOnScreen(p, width, height)) {
    // Hidden by shrinking to scale 0 where it stands. The object stays active, so this update
    // keeps running and can grow the arrow back once the target leaves the screen.
    if (hideWhenOnScreen) ApplyVisuals(arrow->anchoredPosition(), -90, 0);
    else ApplyVisuals(GetOnScreenPosition(p), -90, onScreenScale);
    return;
  }
  const glm::vec2 dir = GetScreenDirection(p, width, height);
  // Degrees counted from the right, anticlockwise: 0 points right, 90 up, and the -90 used above
  // points down at the target.
  const float angle = glm::degrees(std::atan2(dir.y, dir.x));
  ApplyVisuals(GetOffScreenPosition(dir, angle, offScreenScale), angle, offScreenScale);
}

void AttentionArrow::OnPointerClick(engine::ui::PointerEventData&) {
  engine::GameObject* t = target.get();
  if (!t) return;
  if (auto* police = t->GetComponent<Police>())
    if (HQUpgradesService::RunUpgradeIfExisting(UpgradeNames::ARROW_BRIBE, police)) return;
  if (CameraModel* camera = CameraService::GetCameraModel()) camera->Focus(t->transform().position());
}

void AttentionArrow::OnDestroy() {
  // Compares the stored key, not the target handle, because the target may already be gone by the
  // time its arrow is destroyed.
  if (registeredTarget) {
    // Only the entry that is this arrow's: a newer arrow of the same target stays.
    std::erase_if(g_arrows->arrows, [this](const auto& e) { return e.first == registeredTarget && (!e.second.arrow || e.second.arrow.get() == this); });
  }
}

}  // namespace graft
