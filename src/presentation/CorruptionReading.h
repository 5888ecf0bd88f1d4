#pragma once
// The world's corrupted-country percentage (0..100, as the world keeps it cached) for the
// map's moods, which sit below the world: the world registers where to read it.
#include <functional>

namespace graft {

class CorruptionReading {
 public:
  using Source = std::function<int()>;
  static void SetSource(Source source);
  // 0 while nothing is registered.
  static int CachedPercent();
};

}  // namespace graft
