#include "presentation/CorruptionReading.h"

#include "engine/core/Statics.h"

namespace graft {
namespace {
struct ReadingState {
  CorruptionReading::Source source;
};
engine::StaticState<ReadingState> g_reading;
}  // namespace

void CorruptionReading::SetSource(Source source) { g_reading->source = std::move(source); }

int CorruptionReading::CachedPercent() {
  auto& source = g_reading->source;
  return source ? source() : 0;
}

}  // namespace graft
