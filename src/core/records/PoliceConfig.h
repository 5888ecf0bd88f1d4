#pragma once
// The police tuning the world's monthly phases read. (Stand-in: the four phase thresholds and the alliance leaders' chance;
// the full table comes with the police.)
namespace graft {

class PoliceConfig {
 public:
  static int MonthsUntilTierTwoPolice() { return 50; }
  static int PartsTakenOverUntilTierTwoPolice() { return 30; }  // corrupted percent
  static int MonthsUntilTierThreePolice() { return 80; }
  static int PartsTakenOverUntilTierThreePolice() { return 50; }
  // The monthly chance of an alliance member's leader to send a guardian chopper.
  static float AllianceChanceToSpawnPolice() { return 0.0022f; }
};

}  // namespace graft
