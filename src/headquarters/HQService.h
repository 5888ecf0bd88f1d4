#pragma once
// The headquarters' service: the one registered HQ, the homeland it holds, where the HQ
// stands beside the homeland's leader, and the three ways it comes to a country (the
// placement after the welcome pick, a paid move, the automatic move), with the price of a
// paid move.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class Collider;
class GameObject;
}

namespace graft {

class BossBoss;
class HQ;

class HQService {
 public:
  // The gap left between the footprints of the leader's piece and the HQ's.
  static constexpr float HQ_GAP = 0.21f;

  static void Register(HQ* hq);
  static void Unregister(HQ* hq);
  // The registered HQ; none with the log line "HQ script is not registered.".
  static HQ* GetHQ();
  // "" before a homeland is picked (and without an HQ).
  static std::string GetHomelandFormatName();
  static BossBoss* GetBossBoss();
  static void ResetHQ();
  // The HQ overview lives with the screens above; the scene hands over how to open it.
  static void SetOverviewOpener(std::function<void()> open);
  static void OpenOverview();

  // Pays the price under MOVE and moves only when the payment went through; otherwise
  // logs and nothing moves.
  static void HireMovingFirm(const std::string& targetFormatName);
  // d × ((base × corrupted count) div 10) + base, rounded half to even; 0 unless both the
  // homeland and the target have a leader standing on the map.
  static int GetPriceToMove(const std::string& targetFormatName);
  // The move flow; started without being awaited.
  static engine::Task<void> MoveHQToNewCountry(std::string formatName);
  // The authored spot, else the first point of 10 rings of 16 round the leader that lies
  // over the country, else the country's position with a warning.
  static engine::Task<glm::vec3> CalculateNewHQPosition(std::string formatName, float separationDistance,
                                                        engine::GameObject* worldLeader);
  static float GetHorizontalRadius(const engine::Collider* collider);
  // A random other corrupted country (the homeland's name compared without case); false
  // when there is none.
  static bool MoveHQToRandomCorruptedCountry();
  // Places the HQ, turns it to a new yaw in [-35, 35] degrees and records the position.
  static void MoveHQToPosition(const glm::vec3& position);
  // After the world has resumed: an HQ whose record names a homeland but has no position
  // is placed beside the homeland's leader by the placement search, with nothing else of a
  // move (no upgrades cleared, no buildings removed, no refreshes).
  static engine::Task<void> PlaceUnplacedHQ();
};

}  // namespace graft
