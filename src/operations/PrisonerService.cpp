#include "operations/PrisonerService.h"

namespace graft {

engine::Task<bool> PrisonerService::ReleasePrisoners(Country*) { co_return false; }

}  // namespace graft
