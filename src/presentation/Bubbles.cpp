/*
 * Builds three kinds of map feedback in code and runs each from its set-up to its removal. The two
 * bubbles turn a world point into a position inside their parent rectangle every frame, while the
 * big message stays put and only waits on timers. Each template carries an animator whose
 * vanishing clip ends with a named event; Awake subscribes to that event and its handler destroys
 * the object. The event names in the clips and in the Awake methods must therefore match, or a
 * faded object would stay in the scene.
 */
#include "presentation/Bubbles.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "engine/assets/Assets.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::UiAnimator;
using engine::ui::UiClip;
using engine::ui::UiCurve;

struct BubbleTemplatesState {
  bool registered = false;
};
engine::StaticState<BubbleTemplatesState> g_bubbleTemplates;

RectTransform* RectOf(GameObject* o) {
  auto* r = o->GetComponent<RectTransform>();
  return r ? r : o->AddComponent<RectTransform>();
}

// Camera pixels (y up) to the interface's screen pixels (y down).
glm::vec2 ToUiScreen(const engine::Camera& camera, const glm::vec3& screen) {
  // In a view 1080 pixels high, a camera y of 1000 becomes 80.
  return {screen.x, static_cast<float>(camera.pixelHeight()) - screen.y};
}

// A screen point in the bubble's parent space; false when it cannot be placed (no parent
// rectangle, or the point behind the camera).
bool ParentLocalPoint(RectTransform* rect, const engine::Camera& camera, const glm::vec3& world, glm::vec2& local) {
  RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return false;
  glm::vec3 screen = camera.WorldToScreenPoint(world);
  // On false the callers leave the bubble where it was, so a point passing behind the camera
  // freezes it instead of throwing it to a meaningless spot.
  if (screen.z < 0) return false;
  if (!parent->ScreenPointToLocalPoint(ToUiScreen(camera, screen), local)) return false;
  // Anchored at the parent's pivot, so the anchored position is the point itself.
  return true;
}

// Hooks the callback to the first animator found at or below the root; without one the callback is
// dropped. The handlers passed in capture their component by raw pointer, which relies on
// component and animator sharing one object, as they do in these templates.
void ListenForEnd(GameObject* root, std::function<void(const std::string&)> onEvent) {
  if (auto* animator = root->GetComponentInChildren<UiAnimator>(true)) animator->onEvent.AddListener(std::move(onEvent));
}

// ---- templates -------------------------------------------------------------------------

GameObject* BuildSpeechBubble(GameObject* parent) {
  Image* bg = engine::ui::CreateImage(parent, "SpeechBubble", ColorService::PrimaryDarkColor);
  bg->SetSprite(engine::ui::RoundedSprite());
  bg->SetType(Image::Type::Sliced);
  bg->SetRaycastTarget(false);
  GameObject* root = bg->gameObject();
  auto* rect = RectOf(root);
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The pivot is the middle of the bottom edge, so the bubble stands on the point it is given and
  // grows upward and to both sides.
  rect->SetPivot({0.5f, 0});
  rect->SetSizeDelta({120, 44});
  Text* text = engine::ui::CreateText(root, "BubbleText", "", 20, ColorService::BrightFontColor);
  text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
  text->SetRaycastTarget(false);
  RectOf(text->gameObject())->Stretch();
  auto* animator = root->AddComponent<UiAnimator>();
  // A speech bubble lives in real time, so its animation does too.
  animator->SetUseUnscaledTime(true);
  UiClip disappear = UiClip::Fade("Disappear", 1, 0, 0.3f);
  disappear.curves.push_back({UiCurve::Property::Scale, {{0, 1}, {0.3f, 0.6f}}, UiCurve::Ease::Smooth, false, ""});
  // Timed to the end of the 0.3 s fade: an earlier event would destroy the bubble while it can
  // still be seen.
  disappear.events.push_back({0.3f, "DeathAnimateDone"});
  animator->AddState(std::move(disappear));
  root->AddComponent<engine::ui::CanvasGroup>();
  root->AddComponent<SpeechBubble>();
  return root;
}

GameObject* BuildCostBubble(GameObject* parent) {
  GameObject* root = GameObject::Create("CostBubble", parent);
  auto* rect = RectOf(root);
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0});
  rect->SetSizeDelta({260, 48});
  Image* hit = root->AddComponent<Image>();
  hit->SetColor({0, 0, 0, 0});  // a click on the amount removes it
  Text* text = engine::ui::CreateText(root, "CostText", "", 34, ColorService::CashMinusColor);
  text->SetBold(true);
  text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
  text->SetRaycastTarget(false);
  RectOf(text->gameObject())->Stretch();
  auto* animator = root->AddComponent<UiAnimator>();
  UiClip rise = UiClip::Move("CostText", {0, 60}, CostBubble::kRiseSeconds);
  // Aims the move at the text child. The root's position is rewritten every frame to follow the
  // map, so a rise applied to the root would be overwritten.
  rise.curves.front().path = "CostText";
  animator->AddState(std::move(rise));
  UiClip disappear = UiClip::Fade("CostTextDisappear", 1, 0, 0.4f);
  disappear.events.push_back({0.4f, "DeathAnimateDone"});
  animator->AddState(std::move(disappear));
  root->AddComponent<engine::ui::CanvasGroup>();
  root->AddComponent<CostBubble>();
  return root;
}

GameObject* BuildMegaMessageTemplate(GameObject* container) {
  GameObject* root = GameObject::Create("MegaMessage", container);
  auto* rect = RectOf(root);
  // Anchored to the parent's left and right edges, so the size delta below means the parent's full
  // width, with nothing added, and a height of 200.
  rect->SetAnchors({0, 0.5f}, {1, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 80});
  rect->SetSizeDelta({0, 200});
  Image* band = root->AddComponent<Image>();
  band->SetColor({0, 0, 0, 0.45f});  // the band catches the presses that dismiss it
  Text* text = engine::ui::CreateText(root, "Text", "", 120, ColorService::White);
  text->SetBold(true);
  text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->SetBestFit(true, 40, 120);
  text->SetRaycastTarget(false);
  RectOf(text->gameObject())->Stretch(20);
  auto* animator = root->AddComponent<UiAnimator>();
  UiClip appear;
  appear.name = "appear";
  appear.curves.push_back({UiCurve::Property::Scale, {{0, 0.6f}, {0.25f, 1}}, UiCurve::Ease::Smooth, false, ""});
  animator->AddState(std::move(appear));
  animator->SetDefaultState("appear");
  UiClip disappear = UiClip::Fade("disappear", 1, 0, 0.6f);
  disappear.events.push_back({0.6f, "Die"});
  animator->AddState(std::move(disappear));
  root->AddComponent<engine::ui::CanvasGroup>();
  root->AddComponent<MegaMessage>();
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterBubbleTemplates() {
  // The flag lives in engine static state, so BuildBubbleContainers can call this for every canvas
  // and only the first call after a reset registers anything.
  if (g_bubbleTemplates->registered) return;
  g_bubbleTemplates->registered = true;
  engine::Assets::RegisterTemplate(SpeechBubble::kTemplateKey, {SpeechBubble::kTemplateKey}, BuildSpeechBubble);
  engine::Assets::RegisterTemplate(CostBubble::kTemplateKey, {CostBubble::kTemplateKey}, BuildCostBubble);
}

void BuildBubbleContainers(GameObject* canvasRoot) {
  if (!canvasRoot) return;
  RegisterBubbleTemplates();
  engine::Scene::BuildBatch batch;
  for (const char* name : {"CostBubbles", "SpeechBubbles"}) {
    GameObject* container = GameObject::Create(name, canvasRoot);
    RectOf(container)->Stretch();
    // Each container goes to the front of the child list in turn, so SpeechBubbles, made last,
    // ends up before CostBubbles, and paid amounts draw over speech.
    container->SetAsFirstSibling();
  }
  // A GameModals object that is already there is reused, so the message template joins it instead
  // of a second object of the same name.
  GameObject* modals = canvasRoot->FindChild("GameModals");
  if (!modals) {
    modals = GameObject::Create("GameModals", canvasRoot);
    RectOf(modals)->Stretch();
  }
  GameObject* megaMessages = GameObject::Create("MegaMessages", modals);
  RectOf(megaMessages)->Stretch();
  BuildMegaMessageTemplate(megaMessages);
}

// ---- speech bubble -----------------------------------------------------------------------

void SpeechBubble::Awake() {
  _camera = engine::Camera::main();
  _rectTransform = gameObject()->GetComponent<RectTransform>();
  _canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
  ListenForEnd(gameObject(), [this](const std::string& name) {
    if (name == "DeathAnimateDone") DeathAnimateDone();
  });
}

void SpeechBubble::Start() {
  if (GameObject* holder = gameObject()->FindChild("BubbleText"))
    if (auto* text = holder->GetComponent<Text>()) {
      // Scales with the screen: 1920 pixels give size 30 in place of the template's 20. It must be
      // set before FitToText, which measures the text at this size.
      text->SetFontSize(engine::ui::Screen::width() / 64);
      text->SetColor(ColorService::BrightFontColor);
    }
  FitToText();
}

// Sizes the background from the current text and font size. Start calls it once, so a text changed
// after that needs another call.
void SpeechBubble::FitToText() {
  GameObject* holder = gameObject()->FindChild("BubbleText");
  auto* text = holder ? holder->GetComponent<Text>() : nullptr;
  auto* rect = _rectTransform.get();
  if (!text || !rect) return;
  const float size = static_cast<float>(text->fontSize());
  // At font size 30 the box is 66 high and as wide as the text plus 42, but at least 75, so a
  // single letter still gets a proper bubble.
  rect->SetSizeDelta({std::max(size * 2.5f, text->preferredWidth() + size * 1.4f), size * 2.2f});
}

void SpeechBubble::LateUpdate() {
  GameObject* followed = target.get();
  // A target that is gone, or already marked to go, takes the bubble with it at once, without the
  // fade.
  if (!followed || followed->IsDestroyRequested()) {
    engine::Scene::Destroy(gameObject());
    return;
  }
  timeToLive -= static_cast<float>(engine::Time::unscaledDeltaTime());
  // The time keeps falling below zero while the fade runs, so this is called again each frame;
  // isDying lets only the first call act. The bubble goes on following its target until the end
  // event arrives.
  if (timeToLive < 0) HideAndDestroy();
  SetPositionToTarget(followed);
}

void SpeechBubble::SetPositionToTarget(GameObject* wanted) {
  // Awake may have found no main camera, or the one it found may be gone by now, so an empty
  // handle is looked up again.
  if (!_camera) _camera = engine::Camera::main();
  auto* camera = _camera.get();
  if (!wanted || !camera) return;
  glm::vec2 local;
  if (!ParentLocalPoint(_rectTransform.get(), *camera, GetTopOfObject(wanted) + worldOffset, local)) return;
  _rectTransform->SetAnchoredPosition(local);
}

// Searches the target's children only when the target changes, because GetTopOfObject needs the
// result every frame. A renderer or collider added later to the same target is not noticed.
void SpeechBubble::CacheTargetBoundsComponents(GameObject* wanted) {
  if (_cachedTarget == wanted) return;
  _cachedTarget = wanted;
  _targetRenderer = wanted ? wanted->GetComponentInChildren<engine::Renderer>(true) : nullptr;
  _targetCollider = wanted ? wanted->GetComponentInChildren<engine::Collider>(true) : nullptr;
}

// Takes the top from the renderer's bounds, else from the collider's, else uses the bare position.
// A centre at y 2 with a half height of 1.5 gives 3.5, and the default worldOffset then lifts the
// bubble's foot to 4.
glm::vec3 SpeechBubble::GetTopOfObject(GameObject* wanted) {
  if (!wanted) return glm::vec3(0);
  CacheTargetBoundsComponents(wanted);
  if (auto* renderer = _targetRenderer.get()) {
    auto b = renderer->bounds();
    return b.center + glm::vec3(0, b.extents.y, 0);
  }
  if (auto* collider = _targetCollider.get()) {
    auto b = collider->bounds();
    return b.center() + glm::vec3(0, b.extents().y, 0);
  }
  return wanted->transform().position();
}

void SpeechBubble::HideAndDestroy() {
  if (isDying) return;
  isDying = true;
  auto* animator = gameObject()->GetComponentInChildren<UiAnimator>(true);
  // Without this state no end event would ever come, so the bubble is then destroyed directly.
  if (animator && animator->HasState("Disappear")) {
    animator->Play("Disappear");
    return;
  }
  DeathAnimateDone();
}

void SpeechBubble::DeathAnimateDone() { engine::Scene::Destroy(gameObject()); }

// ---- cost bubble -------------------------------------------------------------------------

void CostBubble::Awake() {
  _camera = engine::Camera::main();
  _rectTransform = gameObject()->GetComponent<RectTransform>();
  _text = gameObject()->GetComponentInChildren<Text>(true);
  ListenForEnd(gameObject(), [this](const std::string& name) {
    if (name == "DeathAnimateDone") DeathAnimateDone();
  });
}

void CostBubble::Update() {
  if (GameObject* followed = target.get(); followed && !followed->IsDestroyRequested()) {
    _lastWorldPosition = followed->transform().position();
    _hasWorldPosition = true;
  }
  // Repeated even after the target has gone, because the camera may still move: the bubble stays
  // fixed to the map, not to the screen. Nothing is placed until a first position is known.
  if (_hasWorldPosition) SetPositionToWorld(_lastWorldPosition);
}

void CostBubble::SetPositionToWorld(const glm::vec3& worldPosition) {
  if (!_camera) _camera = engine::Camera::main();
  auto* camera = _camera.get();
  auto* rect = _rectTransform.get();
  if (!camera || !rect) return;
  glm::vec2 local;
  if (!ParentLocalPoint(rect, *camera, worldPosition, local)) return;
  // Shifted by the bubble's own height, 48 in the template, to keep the amount off the object's
  // position.
  rect->SetAnchoredPosition(local + glm::vec2(0, rect->rect().height));
}

// Places the bubble once and remembers the point, but does not set target; following a moving
// object needs target set as well.
void CostBubble::SetPositionToTarget(GameObject* wanted) {
  if (!wanted) return;
  _lastWorldPosition = wanted->transform().position();
  _hasWorldPosition = true;
  SetPositionToWorld(_lastWorldPosition);
}

void CostBubble::SetPriceAndDisplay(long long price) {
  SetPrice(price);
  StartLifecycle();
}

void CostBubble::SetPrice(long long price) {
  // The minus sign is added here, so the price is passed as a positive amount.
  if (auto* text = _text.get()) text->SetText("- " + EconomyService::ProperFormat(price, true));
}

void CostBubble::StartLifecycle() {
  auto* animator = gameObject()->GetComponentInChildren<UiAnimator>(true);
  if (!animator) return;
  animator->Play("CostText");
  // The lambda captures nothing and takes the animator as a parameter: parameters are copied into
  // the coroutine frame, while captures would die with the temporary lambda at the end of this
  // statement. The handle comes up empty if the animator goes during the wait.
  StartRoutine([](engine::Handle<UiAnimator> anim) -> engine::Routine {
    co_await engine::wait::Seconds{CostBubble::kRiseSeconds};
    if (auto* a = anim.get()) a->Play("CostTextDisappear");
  }(animator));
}

void CostBubble::OnPointerClick(engine::ui::PointerEventData&) {
  // Switched off first, so the amount disappears and takes no more clicks even if the destroy
  // request is carried out later.
  gameObject()->SetActive(false);
  engine::Scene::Destroy(gameObject());
}

// ---- big centre message --------------------------------------------------------------------

void MegaMessage::Awake() {
  ListenForEnd(gameObject(), [this](const std::string& name) {
    if (name == "Die") Die();
  });
}

// Starts both timers at the same moment. With clickKills set, presses count from 1.2 s; the fade
// begins at 4.2 s and, with the template's 0.6 s clip, the message is gone at about 4.8 s. Each
// call starts another pair of timers, so call it once per message.
void MegaMessage::Init(const std::string& text, const glm::vec4& textColor, bool clickKills) {
  if (auto* t = gameObject()->GetComponentInChildren<Text>(true)) {
    t->SetText(text);
    t->SetColor(textColor);
  }
  _clickKills = clickKills;
  StartLifecycle();
  EnableKillAfterDelay(kKillDelay);
}

void MegaMessage::SetText(const std::string& text) {
  if (auto* t = gameObject()->GetComponentInChildren<Text>(true)) t->SetText(text);
}

void MegaMessage::StartLifecycle() {
  StartRoutine([](MegaMessage* self) -> engine::Routine {
    co_await engine::wait::Seconds{MegaMessage::kDisappearAfter};
    if (auto* animator = self->gameObject()->GetComponentInChildren<UiAnimator>(true)) animator->Play("disappear");
  }(this));
}

void MegaMessage::EnableKillAfterDelay(float delay) {
  StartRoutine([](MegaMessage* self, float seconds) -> engine::Routine {
    co_await engine::wait::Seconds{seconds};
    self->_canBeKilled = true;
  }(this, delay));
}

void MegaMessage::OnPointerDown(engine::ui::PointerEventData&) { TryKill(); }
void MegaMessage::OnPointerClick(engine::ui::PointerEventData&) { TryKill(); }

// Reached from both the press and the click. A press at 1.1 s is too early and ignored, but
// releasing it at 1.3 s still dismisses the message through the click.
void MegaMessage::TryKill() {
  if (_clickKills && _canBeKilled) Die();
}

engine::Component* MegaMessage::CloneInto(GameObject* target) const {
  auto* copy = target->AddComponent<MegaMessage>();
  // Only the click setting is carried over; _canBeKilled starts false in the copy, which has to
  // wait out its own delay.
  copy->_clickKills = _clickKills;
  return copy;
}

void MegaMessage::Die() { engine::Scene::Destroy(gameObject()); }

}  // namespace graft
