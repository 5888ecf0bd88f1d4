/*
 * Answers a tap with a message about the monthly income. OnPointerClick gathers the income, the
 * corrupted count and the corrupted countries; IncomeMessage turns them into rich text that
 * OnPointerClick posts.
 */
#include "screens/EconomyClickHandler.h"

#include "core/EconomyService.h"
#include "engine/core/Format.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {

std::string EconomyClickHandler::IncomeMessage(long long income, int n, const std::vector<Country*>& corrupted) {
  const std::string c = ColorService::ToHex(ColorService::CashColor);
  std::string text = engine::Format(
      "At the current rate, <b>{0}</b> {1} fills your pockets with <color=#{2}><b>{3}</b></color> a month.", n,
      n == 1 ? "country" : "countries", c, EconomyService::ProperFormat(income, true));
  std::vector<Country*> earners;
  // Null entries and countries without data are dropped here, because the name lambda below reads
  // country->data unchecked.
  for (Country* country : corrupted)
    if (country && country->data) earners.push_back(country);
  // Counts the usable countries, not n. Returning here also keeps earners[0] from reading an empty
  // list.
  if (earners.size() < 3) return text;
  Country* best = earners[0];
  Country* weakest = earners[0];
  for (Country* country : earners) {
    // Strict comparisons let the first of equal payments keep its place: with 5, 9, 9, 5 the
    // second country is best and the first weakest. If all pay the same, one country is named
    // twice.
    if (country->GetPayment() > best->GetPayment()) best = country;
    if (country->GetPayment() < weakest->GetPayment()) weakest = country;
  }
  auto amount = [&](Country* country) {
    return "<color=#" + c + "><b>" + EconomyService::ProperFormat(country->GetPayment(), true) + "</b></color>";
  };
  auto name = [](Country* country) {
    return ColorService::StateColoredText(country->data->name, country->GetMyState(), true);
  };
  return text + "\n\nBest earner: " + name(best) + " at " + amount(best) + " a month.\nWeakest earner: " +
         name(weakest) + " at " + amount(weakest) + " a month.";
}

void EconomyClickHandler::OnPointerClick(engine::ui::PointerEventData&) {
  const std::string message =
      IncomeMessage(EconomyService::CalculateMonthlyIncomes(), WorldService::GetCorruptedCountriesCount(),
                    WorldService::GetCountries(PoliticalState::CORRUPTED));
  NotificationService::BossMessage("Monthly Income", message, "", "", 0, std::nullopt, true, 1, false, nullptr, false,
                                   false);
}

}  // namespace graft
