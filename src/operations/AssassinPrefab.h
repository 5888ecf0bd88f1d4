#pragma once
// The assassin template "prefab_assassin", built in code: Assassin, AssassinInteract, a
// navigation agent, a collider for taps, an outline (off), and under the child "Visual" a
// hooded figure with its animator: the boolean "isMoving" bobs it as it walks, and the
// state "disappear" shrinks it away in 0.6 s, its end relayed to DeathAnimateDone.
namespace graft {

class AssassinPrefab {
 public:
  static constexpr float kDisappearSeconds = 0.6f;
  // Once per reset of the statics; a template registered under the key before is replaced.
  static void EnsureRegistered();
};

}  // namespace graft
