#include "screens/IncomeStatement.h"

#include "core/EconomyService.h"
#include "core/UiText.h"
#include "presentation/ColorService.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace graft {

void IncomeStatement::Setup(long long amount, const glm::vec4& colour) {
  colour_ = colour;
  if (auto* text = gameObject()->GetComponent<engine::ui::Text>()) text->SetColor(colour);
  long long magnitude = amount < 0 ? -amount : amount;
  SetObjectText(gameObject(), std::string(amount >= 0 ? "+ " : "- ") + EconomyService::ProperFormat(magnitude, false));
}

void IncomeStatement::OnEnable() {
  // Real time: the label must leave even while the game is paused behind a screen.
  StartRoutine([](engine::GameObject* self) -> engine::Routine {
    co_await engine::wait::RealSeconds{kDisplaySeconds};
    engine::Scene::Destroy(self);
  }(gameObject()));
}

namespace {
struct IncomeTemplateState {
  engine::Handle<engine::GameObject> incomeTemplate;
};
engine::StaticState<IncomeTemplateState> g_incomeTemplate;

engine::GameObject* IncomeTemplate() {
  if (auto* t = g_incomeTemplate->incomeTemplate.get()) return t;
  auto* t = engine::Scene::Find("GameGUI/Top/Economy/Cash/IncomeStatements/IncomeStatement");
  if (t) {
    t->SetActive(false);
    g_incomeTemplate->incomeTemplate = t;
  }
  return t;
}
}  // namespace

void IncomeStatement::Show(long long amount) {
  engine::GameObject* t = IncomeTemplate();
  if (!t) return;
  engine::GameObject* copy = CloneTemplate(t);
  if (!copy) return;
  if (auto* label = copy->GetComponent<IncomeStatement>())
    label->Setup(amount, amount > 0 ? ColorService::CashPlusColor : ColorService::CashMinusColor);
  copy->SetActive(true);
}

void IncomeStatement::WipeAll() {
  engine::GameObject* t = IncomeTemplate();
  if (!t || !t->parent()) return;
  for (auto* child : t->parent()->children())
    if (child != t) engine::Scene::Destroy(child);
  t->SetActive(false);
}

engine::GameObject* IncomeStatement::CloneTemplate(engine::GameObject* templ) {
  engine::Scene::BuildBatch batch;
  auto* copy = engine::GameObject::Create(templ->name() + "(Clone)", templ->parent());
  copy->SetActive(false);
  copy->transform().SetLocalPosition(templ->transform().localPosition());
  copy->AddComponent<IncomeStatement>();
  return copy;
}

engine::GameObject* IncomeStatement::BuildTemplate(engine::GameObject* parent) {
  auto* t = engine::GameObject::Create("IncomeStatement", parent);
  t->SetActive(false);
  t->AddComponent<IncomeStatement>();
  return t;
}

}  // namespace graft
