/*
 * Checks and changes the player's money, and passes income queries and income labels on to
 * registered callbacks. Payments and income are also added to the totals in the player's history.
 * Without player data, paying fails and collecting does nothing.
 */
#include "core/EconomyService.h"

#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Saturating.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"

namespace graft {
namespace {
struct EconomyState {
  EconomyService::IncomeSource incomeSource;
  EconomyService::IncomeStatementView statements;
};
engine::StaticState<EconomyState> g_economy;
}  // namespace

void EconomyService::SetIncomeSource(IncomeSource source) { g_economy->incomeSource = std::move(source); }
void EconomyService::SetIncomeStatementView(IncomeStatementView view) { g_economy->statements = std::move(view); }

bool EconomyService::CanAfford(long long price) {
  auto* data = PlayerService::GetPlayerData();
  return data && data->money >= price;
}

// Checks the funds itself, so no CanAfford call is needed first, and records nothing when it
// returns false. With 100 in hand, a price of 100 passes and 101 fails.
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
  // Saturating, so a sum past the 64-bit limit stays at the limit instead of overflowing.
  data->money = engine::SaturatingAdd(data->money, income);
  data->history.AddStat(StatNames::MoneyEarnedTotal, income);
}

long long EconomyService::CalculateMonthlyIncomes() {
  return g_economy->incomeSource ? g_economy->incomeSource() : 0;
}

std::string EconomyService::ProperFormat(long long amount, bool currency) {
  return (currency ? "$ " : "") + engine::FormatN0(amount);
}

void EconomyService::CreateIncomeStatement(long long amount) {
  // A month that brings nothing shows no label; a negative amount does.
  if (amount != 0 && g_economy->statements.show) g_economy->statements.show(amount);
}

void EconomyService::WipeIncomeStatements() {
  if (g_economy->statements.wipe) g_economy->statements.wipe();
}

}  // namespace graft
