#include "headquarters/HQUpgradesService.h"

namespace graft {

bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames, Country*) { return false; }
bool HQUpgradesService::RunUpgradeIfExisting(UpgradeNames, IntValue&) { return false; }

}  // namespace graft
