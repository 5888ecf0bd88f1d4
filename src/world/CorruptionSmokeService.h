#pragma once
// The ring of smoke around a newly corrupted leader. (Stand-in until the smoke lands: the
// play is logged, nothing is drawn.)
namespace graft {

class Country;
class WorldLeader;

class CorruptionSmokeService {
 public:
  // Nothing when either is missing.
  static void Play(Country* country, WorldLeader* leader);
};

}  // namespace graft
