#pragma once
// Buying a democratic leader: the price range the bribe dialog offers, the chance its
// slider buys, and what a paid bribe or a refusal sets off. No state of its own.
#include <utility>

namespace graft {

class WorldLeader;

class BribeService {
 public:
  // (min, max), in single precision and rounded up; a development level of 1 makes both
  // 0. A result too large for an int saturates at its largest value, never a negative
  // price.
  static std::pair<int, int> GetBribePriceRange(WorldLeader* worldLeader);
  // 0.45 at 0 % up to 0.9 at 100 %; the percent is clamped first.
  static float BribeChance(int percent);
  // Nothing when the price is not affordable; otherwise one roll against the chance.
  static void Bribe(WorldLeader* worldLeader, int price, int percent);
  static void HandleBribeSuccess(WorldLeader* worldLeader, int price);
  static void HandleBribeFailed(WorldLeader* worldLeader, int price);
};

}  // namespace graft
