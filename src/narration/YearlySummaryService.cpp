#include "narration/YearlySummaryService.h"

namespace graft {

void YearlySummaryService::CreateYearlySummary(int) {}

}  // namespace graft
