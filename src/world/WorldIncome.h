#pragma once
// The monthly income of the corrupted countries, with the bonus of held continents.
namespace graft {

class WorldIncome {
 public:
  static long long MonthlyIncome();
};

}  // namespace graft
