#pragma once
// Bribing a democratic leader: the price range for the dialog's slider, the chance bought
// by the slider's place, and the bribe itself. (Stand-in until the bribes land: the range
// and chance as the game prices them; a bribe pays and corrupts on success, and nothing
// else happens either way.)
#include <utility>

namespace graft {

class WorldLeader;

class BribeService {
 public:
  static std::pair<int, int> GetBribePriceRange(WorldLeader* worldLeader);
  static float BribeChance(int percent);
  static void Bribe(WorldLeader* worldLeader, int price, int percent);
};

}  // namespace graft
