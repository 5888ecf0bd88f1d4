#include "presentation/MessageFolder.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "presentation/CameraService.h"
#include "presentation/ColorService.h"
#include "presentation/MessageLinks.h"
#include "presentation/NotificationFolderService.h"
#include "presentation/NotificationService.h"

namespace graft {
namespace {

using engine::GameObject;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::MeshText;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

RectTransform* RectOf(GameObject* o) {
  auto* r = o->GetComponent<RectTransform>();
  return r ? r : o->AddComponent<RectTransform>();
}

GameObject* ChildOrNew(GameObject* parent, const char* name) {
  GameObject* found = parent->FindChild(name);
  return found ? found : GameObject::Create(name, parent);
}

}  // namespace

// ---- the folder ----------------------------------------------------------------------------

void MessageFolder::Awake() {
  if (!shakeTarget) shakeTarget = gameObject()->GetComponent<RectTransform>();
}

void MessageFolder::Start() { UpdateFolderVisibility(); }

void MessageFolder::UpdateFolderVisibility() {
  const bool any = NotificationService::HasAnyNotifications();
  if (auto* image = folderImage.get()) {
    auto colour = image->color();
    colour.a = any ? 1.0f : 0.2f;
    image->SetColor(colour);
  }
  if (auto* group = canvasGroup.get()) {
    group->SetInteractable(any);
    group->SetBlocksRaycasts(any);
  }
  Shake();
}

void MessageFolder::Shake() {
  RectTransform* target = shakeTarget.get();
  if (!target || !target->gameObject()->activeInHierarchy() || isShaking) return;
  isShaking = true;
  shakeScaleBefore_ = target->localScale();
  shakeRotationBefore_ = target->localRotationZ();
  shakeRoutine_ = StartRoutine([](MessageFolder* self, engine::Handle<RectTransform> rect) -> engine::Routine {
    float elapsed = 0;
    while (elapsed < self->shakeDuration && rect) {
      elapsed += static_cast<float>(engine::Time::unscaledDeltaTime());
      const float damp = 1 - elapsed / self->shakeDuration;
      rect->SetLocalRotationZ(self->shakeRotationBefore_ +
                              std::sin(elapsed * 55) * self->shakeAngle * damp);
      rect->SetLocalScale(self->shakeScaleBefore_ * (1 + damp * std::sin(elapsed * 35) * self->shakeScale));
      co_await engine::wait::NextFrame{};
    }
    if (auto* r = rect.get()) {
      r->SetLocalRotationZ(self->shakeRotationBefore_);
      r->SetLocalScale(self->shakeScaleBefore_);
    }
    self->isShaking = false;
    self->shakeRoutine_ = {};
  }(this, target));
}

void MessageFolder::OnDisable() {
  // The routine has stopped with the component; what it changed is put back here.
  if (!isShaking) return;
  if (auto* r = shakeTarget.get()) {
    r->SetLocalRotationZ(shakeRotationBefore_);
    r->SetLocalScale(shakeScaleBefore_);
  }
  isShaking = false;
  shakeRoutine_ = {};
}

void MessageFolder::OnPointerClick(engine::ui::PointerEventData&) {
  if (auto* log = messageLog.get()) log->Toggle();
}

// ---- the toast -----------------------------------------------------------------------------

void MessageFolderSummary::Awake() {
  if (!canvasGroup) canvasGroup = gameObject()->GetComponent<CanvasGroup>();
  if (!text) text = gameObject()->GetComponentInChildren<MeshText>(true);
  SetHiddenInstant();
}

engine::Component* MessageFolderSummary::CloneInto(GameObject* target) const {
  return target->AddComponent<MessageFolderSummary>();
}

void MessageFolderSummary::SetShown(float k) {
  if (auto* group = canvasGroup.get()) group->SetAlpha(k);
  if (auto* rect = gameObject()->GetComponent<RectTransform>()) rect->SetLocalScale({k, k, k});
}

void MessageFolderSummary::SetHiddenInstant() { SetShown(0); }

void MessageFolderSummary::Show(const std::string& message, const std::string& link) {
  if (_isCleaningUp) return;
  countryLink = link;
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (!isActiveAndEnabled()) return;
  if (routine) StopRoutine(routine);
  routine = StartRoutine(Animate(this, message));
}

engine::Routine MessageFolderSummary::Animate(MessageFolderSummary* self, std::string message) {
  if (!self->text || !self->canvasGroup) {
    self->CleanupAndDestroy();
    co_return;
  }
  self->text->SetText(message);
  self->text->ForceMeshUpdate();
  self->SetHiddenInstant();
  float t = 0;
  while (t < kFadeSeconds) {
    if (self->_isCleaningUp) co_return;
    t += static_cast<float>(engine::Time::unscaledDeltaTime());
    self->SetShown(std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
    co_await engine::wait::NextFrame{};
  }
  self->SetShown(1);
  co_await engine::wait::RealSeconds{kShowSeconds};
  t = 0;
  while (t < kFadeSeconds) {
    if (self->_isCleaningUp) co_return;
    t += static_cast<float>(engine::Time::unscaledDeltaTime());
    self->SetShown(1 - std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
    co_await engine::wait::NextFrame{};
  }
  self->CleanupAndDestroy();
}

void MessageFolderSummary::CleanupAndDestroy() {
  if (_isCleaningUp) return;
  _isCleaningUp = true;
  if (routine) StopRoutine(routine);
  routine = {};
  SetHiddenInstant();
  engine::Scene::Destroy(gameObject());
}

void MessageFolderSummary::OnDisable() {
  if (routine) StopRoutine(routine);
  routine = {};
}

void MessageFolderSummary::OnPointerClick(engine::ui::PointerEventData&) {
  if (_isCleaningUp || engine::IsBlank(countryLink)) return;
  auto country = MessageLinks::FindCountry(countryLink);
  if (!country) return;
  CameraService::FocusOn(country->position);
  CleanupAndDestroy();
}

// ---- the log -------------------------------------------------------------------------------

void MessageLog::Awake() {
  Instance = this;
  if (GameObject* bkg = gameObject()->FindChild("MessageLogBkg")) messageLogBkg = bkg->GetComponent<RectTransform>();
  if (GameObject* view = gameObject()->Find("MessageLogBkg/Scroll View")) {
    scroll = view->GetComponent<engine::ui::ScrollRect>();
    if (auto* s = scroll.get()) content = s->content();
  }
  if (auto* c = content.get(); c && c->gameObject()->childCount() > 0) {
    notificationTemplate = c->gameObject()->child(0);
    notificationTemplate->SetActive(false);
  }
  ColorService::ColorScrollbar(scrollbarLog.get());
}

void MessageLog::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MessageLog::Toggle() {
  const bool show = !gameObject()->activeSelf();
  gameObject()->SetActive(show);
  if (!show) return;
  LoadMessages();
  engine::ui::Canvas::ForceUpdateCanvases();
  if (auto* s = scroll.get()) s->SetVerticalNormalizedPosition(1);
}

void MessageLog::LoadMessages() {
  GameObject* holder = content ? content->gameObject() : nullptr;
  GameObject* templ = notificationTemplate.get();
  if (!holder || !templ) return;
  for (GameObject* child : holder->children())
    if (child != templ) engine::Scene::DestroyImmediate(child);
  auto addLine = [&](const std::string& line, TextAnchor align) {
    GameObject* copy = engine::ui::Instantiate(templ, holder);
    copy->SetActive(true);
    if (auto* text = copy->GetComponentInChildren<Text>(true)) {
      text->SetText(line);
      text->SetAlignment(align);
    }
  };
  const auto lines = NotificationFolderService::GetPreviousMessagesSummerized();
  if (lines.empty()) {
    addLine("<i>No notifications to read yet!</i>", TextAnchor::MiddleLeft);
    if (auto* s = scroll.get()) s->SetVerticalNormalizedPosition(1);
    return;
  }
  for (const std::string& line : lines) {
    if (engine::StartsWith(line, "<YEAR>")) {
      std::string year = line.substr(6);
      if (engine::EndsWith(year, "</YEAR>")) year.resize(year.size() - 7);
      addLine("<size=50%><b>" + year + "</b></size>", TextAnchor::MiddleCenter);
    } else {
      addLine(line, TextAnchor::MiddleLeft);
    }
  }
}

bool MessageLog::IsPointerInsidePanel(glm::vec2 screenPosition) const {
  auto* bkg = messageLogBkg.get();
  return bkg && gameObject()->activeInHierarchy() && bkg->ContainsScreenPoint(screenPosition);
}

void MessageLog::OnPointerClick(engine::ui::PointerEventData& e) {
  auto* bkg = messageLogBkg.get();
  if (bkg && !bkg->ContainsScreenPoint(e.position)) gameObject()->SetActive(false);
}

// ---- scene ---------------------------------------------------------------------------------

void BuildMessageFolder(GameObject* bottom, GameObject* modals) {
  if (!bottom || !modals) return;
  engine::Scene::BuildBatch batch;

  // The log: a panel on the right half, a line template first in its content.
  GameObject* logRoot = ChildOrNew(modals, "MessageLog");
  RectOf(logRoot)->Stretch();
  Image* cover = logRoot->GetComponent<Image>() ? logRoot->GetComponent<Image>() : logRoot->AddComponent<Image>();
  cover->SetColor({0, 0, 0, 0});  // a click outside the background closes the log
  Image* bkg = engine::ui::CreateImage(logRoot, "MessageLogBkg", ColorService::Hex("#241A17"));
  bkg->SetSprite(engine::ui::RoundedSprite());
  bkg->SetType(Image::Type::Sliced);
  auto* bkgRect = RectOf(bkg->gameObject());
  bkgRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  bkgRect->SetSizeDelta({860, 760});
  Text* heading = engine::ui::CreateText(bkg->gameObject(), "Heading", "MESSAGES", 36, ColorService::BrightFontColor);
  heading->SetBold(true);
  heading->SetAlignment(TextAnchor::MiddleCenter);
  heading->SetRaycastTarget(false);
  RectOf(heading->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 60});
  auto* scroll = engine::ui::CreateScrollView(bkg->gameObject(), "Scroll View");
  scroll->gameObject()->GetComponent<Image>()->SetColor({0, 0, 0, 0.25f});
  RectOf(scroll->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {-48, -116});
  scroll->SetScrollSensitivity(30);
  auto* viewport = scroll->viewport();
  viewport->SetOffsetMax({-28, 0});
  if (auto* bar = scroll->verticalScrollbar()) RectOf(bar->gameObject())->Set({1, 0}, {1, 1}, {1, 1}, {0, 0}, {28, 0});
  RectTransform* content = scroll->content();
  auto* layout = content->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
  layout->SetPadding({16, 16, 12, 12});
  layout->SetSpacing(10);
  layout->SetChildForceExpandHeight(false);
  auto* fitter = content->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
  fitter->SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  Text* line = engine::ui::CreateText(content->gameObject(), "Line", "", 28, ColorService::BrightFontColor);
  line->SetRaycastTarget(false);
  line->gameObject()->SetActive(false);
  auto* log = logRoot->AddComponent<MessageLog>();
  log->scrollbarLog = scroll->verticalScrollbar();
  ColorService::ColorScrollbar(scroll->verticalScrollbar());
  logRoot->SetActive(false);

  // The folder: an icon with its toasts stacked to its left.
  GameObject* folder = ChildOrNew(bottom, "MessageFolder");
  folder->SetActive(true);  // shown and hidden with the bottom toolbar
  auto* folderRect = RectOf(folder);
  folderRect->Set({1, 0}, {1, 0}, {0.5f, 0.5f}, {-90, 90}, {120, 120});
  auto* group = folder->GetComponent<CanvasGroup>() ? folder->GetComponent<CanvasGroup>()
                                                    : folder->AddComponent<CanvasGroup>();
  Image* icon = engine::ui::CreateImage(folder, "FolderImage", ColorService::White);
  icon->SetPreserveAspect(true);
  RectOf(icon->gameObject())->Stretch();
  if (auto texture = engine::Assets::LoadTexture("icons/ui/message_folder.png"))
    icon->SetSprite(engine::ui::Sprite::FromTexture(texture));
  else
    icon->SetColor(ColorService::BrightFontColor);
  GameObject* left = GameObject::Create("Left", folder);
  RectOf(left)->Set({0, 0}, {0, 1}, {1, 0.5f}, {-10, 0}, {560, 0});
  GameObject* summaries = GameObject::Create("MessageSummaryHolder", left);
  RectOf(summaries)->Stretch();
  auto* stack = summaries->AddComponent<engine::ui::VerticalLayoutGroup>();
  stack->SetChildAlignment(TextAnchor::LowerRight);
  stack->SetSpacing(6);
  stack->SetChildForceExpandHeight(false);
  stack->SetChildForceExpandWidth(false);
  Image* toast = engine::ui::CreateImage(summaries, "MessageFolderSummary", ColorService::PrimaryDarkColor);
  toast->SetSprite(engine::ui::RoundedSprite());
  toast->SetType(Image::Type::Sliced);
  RectOf(toast->gameObject())->SetSizeDelta({540, 56});
  auto* toastSize = toast->gameObject()->AddComponent<engine::ui::LayoutElement>();
  toastSize->SetPreferredWidth(540);
  toastSize->SetPreferredHeight(56);
  toast->gameObject()->AddComponent<CanvasGroup>();
  GameObject* toastLabel = GameObject::Create("Text", toast->gameObject());
  RectOf(toastLabel)->Stretch(14);
  auto* toastText = toastLabel->AddComponent<MeshText>();
  toastText->SetFontSize(24);
  toastText->SetColor(ColorService::BrightFontColor);
  toastText->SetAlignment(TextAnchor::MiddleLeft);
  toastText->SetBestFit(true, 14, 24);
  toastText->SetRaycastTarget(false);
  toast->gameObject()->AddComponent<MessageFolderSummary>();
  toast->gameObject()->SetActive(false);  // the template of every toast
  auto* folderComponent = folder->AddComponent<MessageFolder>();
  folderComponent->messageLog = log;
  folderComponent->folderImage = icon;
  folderComponent->canvasGroup = group;
  folderComponent->shakeTarget = RectOf(icon->gameObject());
}

}  // namespace graft
