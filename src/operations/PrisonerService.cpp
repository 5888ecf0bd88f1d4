#include "operations/PrisonerService.h"

namespace graft {

engine::Task<bool> PrisonerService::ReleasePrisoners(Country*) { co_return false; }
engine::Task<void> PrisonerService::TakePrisoner(WorldLeader*, Country*) { co_return; }

}  // namespace graft
