#include "screens/IncomeStatement.h"

#include "core/EconomyService.h"
#include "core/UiText.h"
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
