/*
 * Holds the shared drag threshold in static state.
 */
#include "engine/input/DragRule.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct DragState {
  float threshold = DragRule::kDefaultThreshold;
};
StaticState<DragState> g_drag;
}  // namespace

float DragRule::threshold() { return g_drag->threshold; }

// With 0 as the first argument, std::max also turns NaN into 0.
void DragRule::SetThreshold(float pixels) { g_drag->threshold = std::max(0.0f, pixels); }

}  // namespace engine
