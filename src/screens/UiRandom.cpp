/*
 * Keeps one generator with a fixed seed behind UiRandom, so a fresh state repeats the same
 * sequence of draws.
 */
#include "screens/UiRandom.h"

#include "engine/core/Random.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {
struct UiRandomState {
  engine::Xorshift128 generator{0x6A7F};
};
engine::StaticState<UiRandomState> g_uiRandom;
}  // namespace

int UiRandom::Range(int minInclusive, int maxExclusive) { return g_uiRandom->generator.Range(minInclusive, maxExclusive); }

}  // namespace graft
