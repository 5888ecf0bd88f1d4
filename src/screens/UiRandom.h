#pragma once
// The interface's own random draws (loading words, flavour sentences), kept apart from the
// global generator so that what the screens show never shifts the session's seeded draws.
namespace graft {

class UiRandom {
 public:
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
};

}  // namespace graft
