#pragma once
// The police tuning the world's monthly phases, the suspicion raid and the music read. (Stand-in:
// the four phase thresholds, the alliance leaders' chance, the raid's base chance and the music
// threshold; the full table comes with the police.)
namespace graft {

class PoliceConfig {
 public:
  static int MonthsUntilTierTwoPolice() { return 50; }
  static int PartsTakenOverUntilTierTwoPolice() { return 30; }  // corrupted percent
  static int MonthsUntilTierThreePolice() { return 80; }
  static int PartsTakenOverUntilTierThreePolice() { return 50; }
  // The monthly chance of an alliance member's leader to send a guardian chopper.
  static float AllianceChanceToSpawnPolice() { return 0.0022f; }
  // The base chance of a convinced democracy to join a suspicion raid once a chopper is out.
  static float SuspicionChanceToSpawnPolice() { return 0.5f; }
  // Live choppers at which the chaos theme plays (5 in the normal mode).
  static int CountryPoliceMusicThreshold() { return 5; }
};

}  // namespace graft
