#pragma once
// The choppers built in code: "prefab_police" (the chopper with its tap collider, its
// "disappear" state, rising and shrinking for 1.5 s, and its "Gun" child with a trigger
// sphere), the tier models "prefab_policelevel1" to "3" named "PoliceHolder_Tier{n}"
// (body, tail boom, skids; a main and a tail rotor for tiers 1 and 2, two main rotors for
// tier 3, spinning by the animator booleans "hasSingleAndBackRotor" and "hasDoubleRotors"),
// and the bullet tracer "prefab_bullettracer".
namespace graft {

class PolicePrefab {
 public:
  static constexpr float kGunReach = 2.8f;  // radius of the gun's trigger sphere
  static void EnsureRegistered();
};

}  // namespace graft
