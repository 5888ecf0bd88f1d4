#include "leaders/PortraitPartService.h"

namespace graft {

engine::Task<void> PortraitPartService::LoadAvailablePartsAsync() { co_return; }

}  // namespace graft
