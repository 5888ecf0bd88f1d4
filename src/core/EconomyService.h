#pragma once
// The one place where the player's money changes. Money is 64-bit: running totals never
// overflow (the save file still holds plain JSON numbers).
#include <functional>
#include <string>

#include "core/records/PlayerData.h"

namespace graft {

class EconomyService {
 public:
  static bool CanAfford(long long price);
  static bool Pay(long long price, CostCategories category);
  static void Collect(long long income);
  static long long CalculateMonthlyIncomes();
  // Grouped whole number ("N0"), "$ " first when `currency`.
  static std::string ProperFormat(long long amount, bool currency);
  static void CreateIncomeStatement(long long amount);
  static void WipeIncomeStatements();

  // The money sources and the labels live above the core; they register here. Without a
  // source the month brings nothing; without a view no label shows.
  using IncomeSource = std::function<long long()>;
  struct IncomeStatementView {
    std::function<void(long long)> show;
    std::function<void()> wipe;
  };
  static void SetIncomeSource(IncomeSource source);
  static void SetIncomeStatementView(IncomeStatementView view);
};

}  // namespace graft
