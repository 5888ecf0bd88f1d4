#pragma once
// On the cash text: a tap posts a Boss-Boss message with the monthly income and, with
// three or more corrupted countries, the best and the weakest earner.
#include <string>
#include <vector>

#include "core/ModelBase.h"
#include "engine/ui/EventSystem.h"

namespace graft {

class Country;

class EconomyClickHandler : public ModelBase, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  static std::string IncomeMessage(long long income, int corruptedCount, const std::vector<Country*>& corrupted);
};

}  // namespace graft
