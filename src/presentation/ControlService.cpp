#include "presentation/ControlService.h"

#include <set>

#include "engine/core/Statics.h"

namespace graft {
namespace {
struct ControlState {
  std::set<std::string> blocks;
};
engine::StaticState<ControlState> g_control;
}  // namespace

void ControlService::DisableInput(const std::string& key) { g_control->blocks.insert(key); }
void ControlService::EnableInput(const std::string& key) { g_control->blocks.erase(key); }
bool ControlService::IsInputBlocked(const std::string& key) { return g_control->blocks.count(key) > 0; }
bool ControlService::IsInputBlocked() { return !g_control->blocks.empty(); }

}  // namespace graft
