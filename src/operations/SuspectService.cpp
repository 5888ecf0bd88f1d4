#include "operations/SuspectService.h"

namespace graft {

int SuspectService::GetSuspectLevel(WorldLeader*) { return 0; }
int SuspectService::GetSuspectTier(WorldLeader*) { return 0; }
bool SuspectService::RefreshWorldLeaderSuspicion(WorldLeader*) { return false; }
void SuspectService::AddSuspectedCountry(WorldLeader*, const std::string&, int, bool) {}
bool SuspectService::ProcessWorldSuspicion() { return false; }

}  // namespace graft
