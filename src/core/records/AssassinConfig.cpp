#include "core/records/AssassinConfig.h"

#include "engine/core/Statics.h"

namespace graft {
namespace {
struct AssassinTuning {
  GameMode mode = GameMode::Normal;
};
engine::StaticState<AssassinTuning> g_assassinTuning;
}  // namespace

GameMode AssassinConfig::Mode() { return g_assassinTuning->mode; }
void AssassinConfig::SetMode(GameMode mode) { g_assassinTuning->mode = mode; }

}  // namespace graft
