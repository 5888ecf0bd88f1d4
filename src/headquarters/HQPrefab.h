#pragma once
// The HQ's piece, built in code on the scene's "Actors/HQ": its tap handler, a box
// collider whose footprint the placement keeps clear of the leader, an outline (off), and
// the model under the child "hq": the main block with "Base2", "Base3", "Antenna" and a
// turning "Radar", and an animator whose state "changecountry" pops the model.
namespace engine {
class GameObject;
}

namespace graft {

class HQPrefab {
 public:
  // Local scale of the piece before the zoom's factor: about 1.2 units tall on the map.
  static constexpr float kPieceScale = 0.25f;
  static void Build(engine::GameObject* hq);
};

}  // namespace graft
