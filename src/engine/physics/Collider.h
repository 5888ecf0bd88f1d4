#pragma once
// Colliders for physics queries. A collider takes part in queries while it is active and
// enabled; its layer is its object's layer. Triggers are found by queries unless a query
// ignores them, and report OnTriggerEnter/Exit against other colliders they overlap.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/ChainStamps.h"

namespace engine {

// An axis-aligned box by its corners (colliders' world bounds; renderers use engine::Bounds).
struct Aabb {
  glm::vec3 min{0.0f}, max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  bool Intersects(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  void Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // Distance along the ray to the box (0 when inside), or nullopt.
  std::optional<float> IntersectRay(const glm::vec3& origin, const glm::vec3& dir) const;
  static Aabb FromCenterSize(const glm::vec3& c, const glm::vec3& s) { return {c - s * 0.5f, c + s * 0.5f}; }
};


class Collider;
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;
};

class Collider : public Component {
 public:
  // A set-up switch behind a setter, so that the physics step knows without a scan whether
  // any live trigger exists.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  // A trigger meets only colliders on these layers (all by default); a narrow mask keeps a
  // trigger that moves over the whole map from testing every piece of it each step.
  std::uint32_t triggerLayerMask = 0xffffffffu;
  // World-space axis-aligned bounds. Boxes and meshes keep theirs from one ask to the next,
  // so ask on the main thread only; casts from other threads go through RaycastMany, which
  // keeps nothing.
  virtual Aabb bounds() const = 0;
  // Nearest hit of a world ray within maxDistance.
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
  // The same hit as Raycast for each of many rays, cast while the collider holds still (a
  // navigation build casts one a grid cell): a mesh works out its matrices once, not once a ray.
  virtual void RaycastMany(std::span<const Ray> rays, float maxDistance,
                           std::span<std::optional<RaycastHit>> hits) const;
  // Whether the collider overlaps a world sphere.
  virtual bool OverlapsSphere(const glm::vec3& center, float radius) const = 0;
  // Whether the collider overlaps a world box (center, half extents, rotation).
  virtual bool OverlapsBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  // Kept while the box and the transforms up its chain stay as they were (the pointer's ray
  // asks every collider every frame).
  Aabb bounds() const override;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  bool OverlapsSphere(const glm::vec3& c, float radius) const override;
  bool OverlapsBox(const glm::vec3& c, const glm::vec3& halfExtents, const glm::quat& rotation) const override;

 private:
  // The world bounds last worked out, and from what (read and written on the main thread).
  mutable ChainStamps boundsChain_;
  mutable glm::vec3 boundsCenter_{0.0f}, boundsSize_{0.0f};
  mutable Aabb bounds_;
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  glm::vec3 worldCenter() const;
  float worldRadius() const;
  Aabb bounds() const override;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  bool OverlapsSphere(const glm::vec3& c, float r) const override;
  bool OverlapsBox(const glm::vec3& c, const glm::vec3& halfExtents, const glm::quat& rotation) const override;
};

// A triangle mesh in the object's local space, with a bounding-volume tree for ray casts.
class TriangleMesh {
 public:
  TriangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const Aabb& localBounds() const { return localBounds_; }
  // Local-space ray; returns distance along `dir` (not normalised) and the triangle index.
  std::optional<std::pair<float, std::uint32_t>> Raycast(const glm::vec3& origin, const glm::vec3& dir,
                                                         float maxT) const;
  glm::vec3 TriangleNormal(std::uint32_t tri) const;
  // Closest point on the surface to a local point.
  glm::vec3 ClosestPoint(const glm::vec3& p) const;

 private:
  struct Node {
    Aabb box;
    std::uint32_t first = 0, count = 0;  // leaf: triangles [first, first+count) of order_
    std::int32_t left = -1, right = -1;
  };
  std::int32_t Build(const std::vector<glm::vec3>& centroids, std::uint32_t first, std::uint32_t count, int depth);
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> order_;
  std::vector<Node> nodes_;
  Aabb localBounds_;
};

class MeshCollider : public Collider {
 public:
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    boundsChain_.Forget();
  }
  const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
  // Kept while the mesh and the transforms up its chain stay as they were.
  Aabb bounds() const override;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  void RaycastMany(std::span<const Ray> rays, float maxDistance,
                   std::span<std::optional<RaycastHit>> hits) const override;
  bool OverlapsSphere(const glm::vec3& c, float radius) const override;

 private:
  std::optional<RaycastHit> RaycastWith(const Ray& ray, float maxDistance, const glm::mat4& toWorld,
                                        const glm::mat4& toLocal) const;
  std::shared_ptr<const TriangleMesh> mesh_;
  mutable ChainStamps boundsChain_;  // what bounds_ was worked out from, with mesh_
  mutable Aabb bounds_;
};

}  // namespace engine
