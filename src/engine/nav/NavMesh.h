#pragma once
// The walkable surface and navigation agents.
//
// The surface is a grid over the ground plane (x, z): a cell is walkable when a ray cast
// straight down at its centre hits a collider of the chosen layers (the map's country
// meshes on "NavMeshTerrain"), at that hit's height; links (straight walkable strips between
// two points, such as the sea crossings between neighbouring countries) are added on top.
// Paths are A* over the 8-connected grid (a diagonal step may pass the corner of open ground, never
// of a carving obstacle), bounded by distances from a few landmark cells, then shortened by
// line-of-sight. Obstacles that
// carve block the cells under them while enabled. The grid keeps the whole map (about
// 100 x 50 units) to a few hundred thousand cells at the default size.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class NavMesh {
 public:
  // Builds the grid over the bounds of the colliders in `layerMask`.
  static void Build(std::uint32_t layerMask, float cellSize = 0.25f);
  static void Clear();
  static bool IsBuilt();
  // A walkable strip from a to b, `width` wide (at least one cell), height interpolated.
  // Unless obstacles carve it, no obstacle closes its cells (a crossing that ends where a
  // figure stands stays open).
  static void AddLink(const glm::vec3& a, const glm::vec3& b, float width = 0.3f, bool obstaclesCarve = true);

  // The nearest walkable point within maxDistance (ground distance) of `position`.
  static std::optional<glm::vec3> SamplePosition(const glm::vec3& position, float maxDistance);
  // Corner points from `from` to `to` (both snapped to the surface), or empty when there is
  // no way through.
  static std::vector<glm::vec3> CalculatePath(const glm::vec3& from, const glm::vec3& to);
  static bool IsWalkable(const glm::vec3& position);
  static float cellSize();

  // For tests and benchmarks: the length in cells of the grid path that CalculatePath
  // straightens (none when there is no way), and a switch for the landmark bounds that
  // speed the search up without changing how short its paths are.
  static std::optional<double> GridPathLength(const glm::vec3& from, const glm::vec3& to);
  static void SetLandmarkBounds(bool on);

  // Carving, used by NavMeshObstacle.
  static void SetBlocked(const glm::vec3& center, const glm::vec3& halfExtents, int delta);
};

enum class ObstacleAvoidance { None, High };

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float stoppingDistance = 0.0f;
  bool updateRotation = true;  // the agent faces where it walks
  // Kept for callers that switch avoidance off when stuck; the grid paths already keep to
  // the walkable cells, and agents do not steer round each other.
  ObstacleAvoidance obstacleAvoidanceType = ObstacleAvoidance::High;

  // Moves the agent onto the surface at once, dropping its path. False when no walkable
  // point is near.
  bool Warp(const glm::vec3& position);
  // Plans a path; true when one was found (the agent then walks it on game time).
  bool SetDestination(const glm::vec3& target);
  void ResetPath();
  void SetStopped(bool stopped) { isStopped_ = stopped; }
  bool isStopped() const { return isStopped_; }
  bool isOnNavMesh() const;
  bool pathPending() const { return false; }  // paths are planned synchronously
  bool hasPath() const { return !corners_.empty(); }
  const glm::vec3& destination() const { return destination_; }
  float remainingDistance() const;
  const glm::vec3& velocity() const { return velocity_; }
  const std::vector<glm::vec3>& path() const { return corners_; }

 protected:
  void Update() override;

 private:
  std::vector<glm::vec3> corners_;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool isStopped_ = false;
};

// Blocks the cells under a box while it is enabled (carving), so that paths go round it.
class NavMeshObstacle : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  bool carving = true;
  // Carves the current grid (the build calls it for every enabled obstacle).
  void Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t appliedGeneration_ = 0;  // the grid it carved; 0 for none
  glm::vec3 appliedCenter_{0.0f}, appliedHalf_{0.0f};
};

}  // namespace engine
