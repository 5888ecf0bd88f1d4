#include "world/WorldIncome.h"

namespace graft {

// The countries come with the world; until then nobody pays.
long long WorldIncome::MonthlyIncome() { return 0; }

}  // namespace graft
