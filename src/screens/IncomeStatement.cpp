/*
 * Shows money changes as short-lived signed labels cloned from one hidden template. Show finds the
 * template, clones it inactive, gives the copy its text and colour through Setup, and only then
 * activates it. Activation runs OnEnable, which starts the timed removal for labels that Setup has
 * armed, so Setup must come before activation. The template's handle is shared by all calls
 * through a static state, and WipeAll uses the same handle to tell the template from the labels
 * beside it.
 */
#include "screens/IncomeStatement.h"

#include <algorithm>
#include <climits>

#include "core/EconomyService.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Clone.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "presentation/ColorService.h"
#include "screens/ScreenPaths.h"

namespace graft {
namespace ui = engine::ui;

void IncomeStatement::Setup(long long amount, const glm::vec4& colour) {
  // Negating in unsigned arithmetic keeps LLONG_MIN defined, where -amount would overflow: -5
  // gives 5, LLONG_MIN gives 2^63. The min below then caps the value so that it fits a signed long
  // long again.
  const unsigned long long magnitude =
      amount < 0 ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
  const std::string digits = EconomyService::ProperFormat(static_cast<long long>(std::min<unsigned long long>(
                                                              magnitude, static_cast<unsigned long long>(LLONG_MAX))),
                                                          false);
  if (auto* text = gameObject()->GetComponent<ui::Text>()) {
    text->SetText(std::string(amount < 0 ? "- " : "+ ") + digits);
    text->SetColor(colour);
  }
  _armed = true;
}

void IncomeStatement::OnEnable() {
  if (!_armed) return;
  // Enabling an armed label again restarts its full wait instead of leaving two routines that
  // would both destroy it.
  StopAllRoutines();
  // Real time: the label leaves even while a screen pauses the game.
  StartRoutine([](IncomeStatement* self) -> engine::Routine {
    // self comes in as a parameter, not a capture: parameters are copied into the coroutine frame,
    // while captures would die with the temporary lambda.
    co_await engine::wait::RealSeconds{self->showTime};
    if (auto* anim = self->gameObject()->GetComponent<ui::UiAnimator>();
        anim && !self->disappearStateName.empty() && anim->HasState(self->disappearStateName))
      anim->Play(self->disappearStateName);
    co_await engine::wait::RealSeconds{self->disappearAnimTime};
    engine::Scene::Destroy(self->gameObject());
  }(this));
}

// The armed flag is left out on purpose of the copy: a clone stays inert until Setup is called on
// it.
engine::Component* IncomeStatement::CloneInto(engine::GameObject* target) const {
  auto* c = target->AddComponent<IncomeStatement>();
  c->showTime = showTime;
  c->disappearAnimTime = disappearAnimTime;
  c->disappearStateName = disappearStateName;
  return c;
}

namespace {
struct IncomeTemplateState {
  engine::Handle<engine::GameObject> incomeTemplate;
};
engine::StaticState<IncomeTemplateState> g_incomeTemplate;

engine::GameObject* IncomeTemplate() {
  // The scene is searched only while the handle yields nothing, so a template that has gone is
  // looked up afresh.
  if (auto* t = g_incomeTemplate->incomeTemplate.get()) return t;
  auto* t = engine::Scene::Find(paths::IncomeStatementTemplate);
  if (t) {
    t->SetActive(false);
    g_incomeTemplate->incomeTemplate = t;
  }
  return t;
}
}  // namespace

void IncomeStatement::Show(long long amount) {
  if (amount == 0) return;
  engine::GameObject* t = IncomeTemplate();
  if (!t) return;
  engine::GameObject* copy = CloneTemplate(t);
  if (!copy) return;
  if (auto* label = copy->GetComponent<IncomeStatement>())
    label->Setup(amount, amount > 0 ? ColorService::CashPlusColor : ColorService::CashMinusColor);
  copy->SetActive(true);
}

// Destroys every sibling of the template, whatever its type, so the template's parent should hold
// labels only.
void IncomeStatement::WipeAll() {
  engine::GameObject* t = IncomeTemplate();
  if (!t || !t->parent()) return;
  for (auto* child : t->parent()->children())
    if (child != t) engine::Scene::Destroy(child);
  t->SetActive(false);
}

engine::GameObject* IncomeStatement::CloneTemplate(engine::GameObject* templ) {
  engine::GameObject* copy = ui::Instantiate(templ, templ->parent());
  if (copy) copy->SetActive(false);
  return copy;
}

engine::GameObject* IncomeStatement::BuildTemplate(engine::GameObject* parent) {
  engine::Scene::BuildBatch batch;
  auto* text = ui::CreateText(parent, "IncomeStatement", "", 32, ColorService::CashPlusColor);
  engine::GameObject* t = text->gameObject();
  t->SetActive(false);
  text->SetBold(true);
  text->SetAlignment(ui::TextAnchor::MiddleRight);
  text->SetRaycastTarget(false);
  text->rectTransform()->Stretch(0);
  text->rectTransform()->SetOffsetMax({-16, 0});
  auto* anim = t->AddComponent<ui::UiAnimator>();
  // Unscaled time keeps the fade in step with the RealSeconds waits in OnEnable when the game is
  // paused.
  anim->SetUseUnscaledTime(true);
  ui::UiClip fade;
  // Must equal disappearStateName; otherwise HasState fails and the label vanishes without a fade.
  fade.name = "incomeDisappear";
  fade.curves.push_back({ui::UiCurve::Property::GraphicAlpha, {{0, 1}, {1, 0}}, ui::UiCurve::Ease::Linear, false, ""});
  fade.curves.push_back({ui::UiCurve::Property::PositionY, {{0, 0}, {1, -30}}, ui::UiCurve::Ease::Smooth, true, ""});
  anim->AddState(fade);
  t->AddComponent<IncomeStatement>();
  return t;
}

}  // namespace graft
