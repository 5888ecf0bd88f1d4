#include "headquarters/HQService.h"

#include "engine/core/Statics.h"

namespace graft {
namespace {
struct HQState {
  std::string homeland;
};
engine::StaticState<HQState> g_hq;
}  // namespace

std::string HQService::GetHomelandFormatName() { return g_hq->homeland; }
void HQService::SetHomelandFormatName(const std::string& formatName) { g_hq->homeland = formatName; }
void HQService::ResetHQ() {}

}  // namespace graft
