#include "core/EconomyService.h"

#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Saturating.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "presentation/ColorService.h"
#include "screens/IncomeStatement.h"
#include "world/WorldIncome.h"

namespace graft {
namespace {
struct EconomyState {
  engine::Handle<engine::GameObject> incomeTemplate;
};
engine::StaticState<EconomyState> g_economy;

engine::GameObject* IncomeTemplate() {
  if (auto* t = g_economy->incomeTemplate.get()) return t;
  auto* t = engine::Scene::Find("GameGUI/Top/Economy/Cash/IncomeStatements/IncomeStatement");
  if (t) {
    t->SetActive(false);
    g_economy->incomeTemplate = t;
  }
  return t;
}
}  // namespace

bool EconomyService::CanAfford(long long price) {
  auto* data = PlayerService::GetPlayerData();
  return data && data->money >= price;
}

bool EconomyService::Pay(long long price, CostCategories category) {
  auto* data = PlayerService::GetPlayerData();
  if (!data || data->money < price) return false;
  data->AddPayment(category, price);
  data->history.AddStat(StatNames::MoneySpentTotal, price);
  return true;
}

void EconomyService::Collect(long long income) {
  auto* data = PlayerService::GetPlayerData();
  if (!data) return;
  data->money = engine::SaturatingAdd(data->money, income);
  data->history.AddStat(StatNames::MoneyEarnedTotal, income);
}

long long EconomyService::CalculateMonthlyIncomes() { return WorldIncome::MonthlyIncome(); }

std::string EconomyService::ProperFormat(long long amount, bool currency) {
  return (currency ? "$ " : "") + engine::FormatN0(amount);
}

void EconomyService::CreateIncomeStatement(long long amount) {
  if (amount == 0) return;
  engine::GameObject* t = IncomeTemplate();
  if (!t) return;
  engine::GameObject* copy = IncomeStatement::CloneTemplate(t);
  if (!copy) return;
  if (auto* label = copy->GetComponent<IncomeStatement>())
    label->Setup(amount, amount > 0 ? ColorService::CashPlusColor : ColorService::CashMinusColor);
  copy->SetActive(true);
}

void EconomyService::WipeIncomeStatements() {
  engine::GameObject* t = IncomeTemplate();
  if (!t || !t->parent()) return;
  for (auto* child : t->parent()->children())
    if (child != t) engine::Scene::Destroy(child);
  t->SetActive(false);
}

}  // namespace graft
