/*
 * Answers ray, sphere and box queries for box, sphere and triangle-mesh colliders. Box and mesh
 * casts carry the ray into local space, find the hit there and carry the point back, so distances
 * are measured again in world units; spheres are tested directly in world space. A triangle mesh
 * builds its tree of boxes once, in its constructor, and is only read after that. Box and mesh
 * bounds() are const but refresh a cache tied to the transform chain. Enabling or disabling a
 * collider adds it to or removes it from the list that Physics queries walk.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Clips the ray to the slab between each pair of faces and keeps the overlap [tmin, tmax].
// Starting tmin at 0 rejects boxes behind the origin and gives 0 from inside. The result counts
// lengths of dir: with x faces at -1 and 1, origin x = -3 and dir x = 2, the slab spans 1 to 2.
std::optional<float> Aabb::IntersectRay(const glm::vec3& origin, const glm::vec3& dir) const {
  float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to the slab is between its faces for its whole length or never, so the origin
    // decides. Dividing here could give infinity, or NaN for an origin on a face.
    if (std::abs(dir[a]) < 1e-12f) {
      if (origin[a] < min[a] || origin[a] > max[a]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / dir[a];
    float t0 = (min[a] - origin[a]) * inv, t1 = (max[a] - origin[a]) * inv;
    // A ray running in the negative direction meets the max face first.
    if (t0 > t1) std::swap(t0, t1);
    tmin = std::max(tmin, t0);
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

namespace {
// Any corner can become the extreme one after a rotation, so all eight are transformed. The bits
// of i pick the corner: i = 5 (binary 101) takes max.x, min.y, max.z.
Aabb TransformBounds(const glm::mat4& m, const Aabb& local) {
  // Inside out to begin with, so that the first corner sets both ends.
  Aabb out{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                (i & 4) ? local.max.z : local.min.z);
    out.Encapsulate(glm::vec3(m * glm::vec4(c, 1.0f)));
  }
  return out;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const glm::vec3& ca, const glm::mat3& ra, const glm::vec3& ea, const glm::vec3& cb,
                  const glm::mat3& rb, const glm::vec3& eb) {
  // The columns of ra and rb are the boxes' axes and must have unit length, since project()
  // measures the half extents along them; any scale belongs in ea and eb.
  glm::vec3 d = cb - ca;
  auto project = [](const glm::mat3& r, const glm::vec3& e, const glm::vec3& axis) {
    return e.x * std::abs(glm::dot(r[0], axis)) + e.y * std::abs(glm::dot(r[1], axis)) +
           e.z * std::abs(glm::dot(r[2], axis));
  };
  auto separated = [&](glm::vec3 axis) {
    float len = glm::length(axis);
    // Parallel edges have a cross product near zero, which gives no direction to test. The face
    // axes already cover that case.
    if (len < 1e-6f) return false;
    axis /= len;
    // Strictly greater, so boxes that just touch count as overlapping.
    return std::abs(glm::dot(d, axis)) > project(ra, ea, axis) + project(rb, eb, axis);
  };
  // Face normals first, three from each box, then the nine edge pairs. One separating axis settles
  // it; overlap needs all fifteen to fail.
  for (int i = 0; i < 3; ++i)
    if (separated(ra[i]) || separated(rb[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(ra[i], rb[j]))) return false;
  return true;
}
}  // namespace

void Collider::OnEnable() { Physics::Add(this); }
void Collider::OnDisable() { Physics::Remove(this); }

void Collider::SetTrigger(bool on) {
  // Physics moves its trigger count by one on each call, so a call without a real change would
  // upset the count.
  if (isTrigger_ == on) return;
  // Set before the call below, because TriggerChanged reads the new value to choose its direction.
  isTrigger_ = on;
  Physics::TriggerChanged(this);
}

void Collider::RaycastMany(std::span<const Ray> rays, float maxDistance,
                           std::span<std::optional<RaycastHit>> hits) const {
  // Stops at the shorter span; results beyond the number of rays keep what they held.
  for (std::size_t i = 0; i < rays.size() && i < hits.size(); ++i) hits[i] = Raycast(rays[i], maxDistance);
}

// A coarse answer from world bounds alone, used by colliders without an override, such as meshes;
// it can report an overlap where only the bounds meet.
bool Collider::OverlapsBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) const {
  glm::mat3 r = glm::mat3_cast(rotation);
  glm::vec3 e(0.0f);
  // The half size along each world axis sums what every box axis adds to it. Half extents of 1
  // turned 45 degrees about z reach about 1.414 in x and y.
  for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * halfExtents[i];
  return bounds().Intersects({center - e, center + e});
}

// ---- box ---------------------------------------------------------------------------

Aabb BoxCollider::bounds() const {
  const Transform& t = gameObject()->transform();
  // center and size are public fields without setters, so they are compared by value. The chain
  // check stands first so that it runs on every call, whatever the other two say.
  if (boundsChain_.Unchanged(t) && boundsCenter_ == center && boundsSize_ == size) return bounds_;
  boundsCenter_ = center;
  boundsSize_ = size;
  bounds_ = TransformBounds(t.localToWorldMatrix(), Aabb::FromCenterSize(center, size));
  return bounds_;
}

// Tests in the box's own frame, where it is axis-aligned whatever the object's rotation. From
// inside the box the hit is the ray's origin, at distance 0.
std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Transform& t = gameObject()->transform();
  glm::mat4 inv = t.worldToLocalMatrix();
  glm::vec3 o(inv * glm::vec4(ray.origin, 1.0f));
  // The w of 0 leaves translation out. The length is not normalised, since only the point found
  // along it is used.
  glm::vec3 dir(inv * glm::vec4(ray.direction, 0.0f));
  Aabb local = Aabb::FromCenterSize(center, size);
  auto hit = local.IntersectRay(o, dir);
  if (!hit) return std::nullopt;
  glm::vec3 lp = o + dir * *hit;
  glm::vec3 wp = t.TransformPoint(lp);
  // Local lengths differ from world ones under scale, so the limit is checked against the world
  // distance.
  float dist = glm::length(wp - ray.origin);
  if (dist > maxDistance) return std::nullopt;
  // Normal: the face the local hit point lies on.
  glm::vec3 rel = (lp - center) / glm::max(size * 0.5f, glm::vec3(1e-6f));
  // On a face, that axis of rel is about 1 or -1 and the others are no larger. With size (2, 4, 2)
  // and an offset of (1, 1, 0), rel is (1, 0.5, 0) and the normal is +x. Ties go to the lower
  // axis.
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (std::abs(rel[a]) > std::abs(rel[axis])) axis = a;
  glm::vec3 n(0.0f);
  n[axis] = rel[axis] >= 0 ? 1.0f : -1.0f;
  return RaycastHit{wp, glm::normalize(t.TransformDirection(n)), dist, const_cast<BoxCollider*>(this)};
}

bool BoxCollider::OverlapsSphere(const glm::vec3& c, float radius) const {
  const Transform& t = gameObject()->transform();
  glm::vec3 lc = t.InverseTransformPoint(c);
  Aabb local = Aabb::FromCenterSize(center, size);
  // A centre inside the box clamps to itself, giving distance 0 and so an overlap.
  glm::vec3 closest = glm::clamp(lc, local.min, local.max);
  // Measured in world space, because radius is a world length.
  return glm::length(t.TransformPoint(closest) - c) <= radius;
}

bool BoxCollider::OverlapsBox(const glm::vec3& c, const glm::vec3& halfExtents, const glm::quat& rotation) const {
  const Transform& t = gameObject()->transform();
  glm::vec3 scale = t.lossyScale();
  glm::vec3 wc = t.TransformPoint(center);
  // Scale goes into the half extents so that the rotation's axes keep unit length; abs keeps the
  // extents positive under a mirroring scale.
  return BoxesOverlap(wc, glm::mat3_cast(t.rotation()), glm::abs(size * scale * 0.5f), c, glm::mat3_cast(rotation),
                      halfExtents);
}

// ---- sphere ------------------------------------------------------------------------

glm::vec3 SphereCollider::worldCenter() const { return gameObject()->transform().TransformPoint(center); }

float SphereCollider::worldRadius() const {
  glm::vec3 s = glm::abs(gameObject()->transform().lossyScale());
  // The sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
  // 2, 3) gives 1.5.
  return radius * std::max({s.x, s.y, s.z});
}

Aabb SphereCollider::bounds() const {
  float r = worldRadius();
  glm::vec3 c = worldCenter();
  return {c - glm::vec3(r), c + glm::vec3(r)};
}

// Solves t*t + 2*b*t + cc = 0, which holds only for a ray direction of unit length. From (0, 0,
// -5) along +z at a unit sphere on the origin, b = -5, cc = 24 and disc = 1, so t = 4.
std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
  glm::vec3 c = worldCenter();
  float r = worldRadius();
  glm::vec3 oc = ray.origin - c;
  float b = glm::dot(oc, ray.direction);
  float cc = glm::dot(oc, oc) - r * r;
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float s = std::sqrt(disc);
  float t = -b - s;
  // The near root lies behind an origin inside the sphere, so the far side is hit instead, unlike
  // a box, which reports distance 0.
  if (t < 0) t = -b + s;
  if (t < 0 || t > maxDistance) return std::nullopt;
  glm::vec3 p = ray.origin + ray.direction * t;
  // A sphere of almost no radius has no usable outward direction at the hit, so the normal points
  // back along the ray.
  glm::vec3 n = glm::length(p - c) > 1e-6f ? glm::normalize(p - c) : -ray.direction;
  return RaycastHit{p, n, t, const_cast<SphereCollider*>(this)};
}

bool SphereCollider::OverlapsSphere(const glm::vec3& c, float r) const {
  return glm::length(worldCenter() - c) <= worldRadius() + r;
}

bool SphereCollider::OverlapsBox(const glm::vec3& c, const glm::vec3& halfExtents, const glm::quat& rotation) const {
  // The sphere's centre in the box's frame, clamped into the box: the box's nearest point.
  glm::vec3 local = glm::inverse(rotation) * (worldCenter() - c);
  // Half extents must not be negative, or the clamp's lower limit would pass its upper one.
  glm::vec3 nearest = glm::clamp(local, -halfExtents, halfExtents);
  return glm::length(local - nearest) <= worldRadius();
}

// ---- triangle mesh -----------------------------------------------------------------

TriangleMesh::TriangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Drop a trailing partial triangle and any triangle that points outside the vertices.
  indices_.resize(indices_.size() / 3 * 3);
  std::vector<std::uint32_t> valid;
  valid.reserve(indices_.size());
  for (std::size_t i = 0; i < indices_.size(); i += 3)
    if (indices_[i] < vertices_.size() && indices_[i + 1] < vertices_.size() && indices_[i + 2] < vertices_.size())
      valid.insert(valid.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
  indices_ = std::move(valid);
  localBounds_ = {glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  for (auto& v : vertices_) localBounds_.Encapsulate(v);
  // Without vertices the inside-out starting box would remain, so it becomes a zero box.
  if (vertices_.empty()) localBounds_ = {};
  std::uint32_t tris = static_cast<std::uint32_t>(indices_.size() / 3);
  // The tree shuffles this list and leaves indices_ alone, so the triangle numbers that Raycast
  // returns still index indices_.
  order_.resize(tris);
  std::iota(order_.begin(), order_.end(), 0u);
  // No triangles means no nodes, which Raycast checks for before it reads the root.
  if (!tris) return;
  // Three times each triangle's centroid, the key the tree splits on.
  std::vector<glm::vec3> centroids(tris);
  for (std::uint32_t t = 0; t < tris; ++t)
    centroids[t] = vertices_[indices_[t * 3]] + vertices_[indices_[t * 3 + 1]] + vertices_[indices_[t * 3 + 2]];
  Build(centroids, 0, tris, 0);
}

// Splits the triangles at the median centroid on the longest axis until at most eight remain, and
// returns the node's index. Twenty triangles become two tens, then four leaves of five.
std::int32_t TriangleMesh::Build(const std::vector<glm::vec3>& centroids, std::uint32_t first, std::uint32_t count,
                                 int depth) {
  Node node;
  node.box = {glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  for (std::uint32_t i = first; i < first + count; ++i)
    for (int k = 0; k < 3; ++k) node.box.Encapsulate(vertices_[indices_[order_[i] * 3 + k]]);
  auto index = static_cast<std::int32_t>(nodes_.size());
  // Pushed before its children, which puts the root at index 0, where Raycast starts. The
  // children's pushes can move the array, so the node is reached by index afterwards, never by a
  // kept reference.
  nodes_.push_back(node);
  if (count <= 8 || depth > 40) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  glm::vec3 extent = node.box.size();
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  auto mid = order_.begin() + first + count / 2;
  // Only partitions around the middle, which is cheaper than a sort. Splitting by position keeps
  // both halves non-empty even when all centroids coincide.
  std::nth_element(order_.begin() + first, mid, order_.begin() + first + count,
                   [&](std::uint32_t a, std::uint32_t b) { return centroids[a][axis] < centroids[b][axis]; });
  std::int32_t left = Build(centroids, first, count / 2, depth + 1);
  std::int32_t right = Build(centroids, first + count / 2, count - count / 2, depth + 1);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

namespace {
// Aabb::IntersectRay for one ray against many boxes, with the reciprocal of its direction
// worked out once: the same operations in the same order, so the same answers.
struct RaySlabs {
  glm::vec3 origin, inv;
  bool parallel[3];
  RaySlabs(const glm::vec3& o, const glm::vec3& dir) : origin(o), inv(0.0f) {
    for (int a = 0; a < 3; ++a) {
      // inv stays 0 for a parallel axis, and Enter never reads it there.
      parallel[a] = std::abs(dir[a]) < 1e-12f;
      if (!parallel[a]) inv[a] = 1.0f / dir[a];
    }
  }
  // Distance along the ray to the box (0 when inside), or a negative value for a miss.
  float Enter(const Aabb& box) const {
    float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
      if (parallel[a]) {
        // tmin never falls below 0, so a negative value can only mean a miss.
        if (origin[a] < box.min[a] || origin[a] > box.max[a]) return -1.0f;
        continue;
      }
      float t0 = (box.min[a] - origin[a]) * inv[a], t1 = (box.max[a] - origin[a]) * inv[a];
      if (t0 > t1) std::swap(t0, t1);
      tmin = std::max(tmin, t0);
      tmax = std::min(tmax, t1);
      if (tmin > tmax) return -1.0f;
    }
    return tmin;
  }
};
}  // namespace

// Walks the tree with its own stack, shortening best at each hit so that later boxes beyond it are
// skipped. maxT and the result count lengths of dir, not local units.
std::optional<std::pair<float, std::uint32_t>> TriangleMesh::Raycast(const glm::vec3& origin, const glm::vec3& dir,
                                                                     float maxT) const {
  if (nodes_.empty()) return std::nullopt;
  float best = maxT;
  std::optional<std::uint32_t> bestTri;
  const RaySlabs slabs(origin, dir);
  std::int32_t stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    const float enter = slabs.Enter(n.box);
    if (enter < 0 || enter > best) continue;
    // Inner nodes have both children set, so a negative left marks a leaf.
    if (n.left < 0) {
      for (std::uint32_t i = n.first; i < n.first + n.count; ++i) {
        std::uint32_t tri = order_[i];
        const glm::vec3& a = vertices_[indices_[tri * 3]];
        const glm::vec3& b = vertices_[indices_[tri * 3 + 1]];
        const glm::vec3& c = vertices_[indices_[tri * 3 + 2]];
        // Möller-Trumbore, both faces.
        glm::vec3 e1 = b - a, e2 = c - a;
        glm::vec3 p = glm::cross(dir, e2);
        float det = glm::dot(e1, p);
        // The ray is parallel to the triangle, or the triangle has no area.
        if (std::abs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        glm::vec3 s = origin - a;
        // u and v are the hit's weights for corners b and c, and a has 1 - u - v; a negative
        // weight lies outside the triangle.
        float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        glm::vec3 q = glm::cross(s, e1);
        float v = glm::dot(dir, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float t = glm::dot(e2, q) * inv;
        if (t >= 0 && t <= best) {
          best = t;
          bestTri = tri;
        }
      }
    } else if (top + 2 <= 128) {
      // Each level takes one entry and adds two, so the stack grows by one a level, and Build's
      // depth limit keeps it far below 128.
      stack[top++] = n.left;
      stack[top++] = n.right;
    }
  }
  if (!bestTri) return std::nullopt;
  return std::make_pair(best, *bestTri);
}

// The winding sets the side: (0,0,0), (1,0,0), (0,1,0) gives +z. A triangle without area gets +y.
// The index is not checked.
glm::vec3 TriangleMesh::TriangleNormal(std::uint32_t tri) const {
  const glm::vec3& a = vertices_[indices_[tri * 3]];
  const glm::vec3& b = vertices_[indices_[tri * 3 + 1]];
  const glm::vec3& c = vertices_[indices_[tri * 3 + 2]];
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  return len > 0 ? n / len : glm::vec3(0, 1, 0);
}

namespace {
// Finds which region of the triangle p projects to: a corner, an edge or the inside.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  glm::vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // The fraction of the way from a to b. For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p =
  // (1,-1,0), d1 = 2 and d3 = -2, so it is 0.5 and the point is (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  glm::vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Inside the face, va, vb and vc are in proportion to the weights of a, b and c.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}
}  // namespace

// Checks every triangle rather than the tree, so the cost grows with the mesh. Without triangles
// it returns p itself.
glm::vec3 TriangleMesh::ClosestPoint(const glm::vec3& p) const {
  glm::vec3 best = p;
  float bestD = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    glm::vec3 q = ClosestOnTriangle(p, vertices_[indices_[i]], vertices_[indices_[i + 1]], vertices_[indices_[i + 2]]);
    float d = glm::dot(q - p, q - p);
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

Aabb MeshCollider::bounds() const {
  if (!mesh_) return {gameObject()->transform().position(), gameObject()->transform().position()};
  const Transform& t = gameObject()->transform();
  // The mesh is not compared here; SetMesh forgets the stamps instead.
  if (boundsChain_.Unchanged(t)) return bounds_;
  bounds_ = TransformBounds(t.localToWorldMatrix(), mesh_->localBounds());
  return bounds_;
}

std::optional<RaycastHit> MeshCollider::Raycast(const Ray& ray, float maxDistance) const {
  if (!mesh_) return std::nullopt;
  const glm::mat4 toWorld = gameObject()->transform().localToWorldMatrix();
  return RaycastWith(ray, maxDistance, toWorld, glm::inverse(toWorld));
}

void MeshCollider::RaycastMany(std::span<const Ray> rays, float maxDistance,
                               std::span<std::optional<RaycastHit>> hits) const {
  const std::size_t n = std::min(rays.size(), hits.size());
  if (!mesh_) {
    // Clears the results, so none left from an earlier use reads as a hit.
    std::fill_n(hits.begin(), n, std::nullopt);
    return;
  }
  const glm::mat4 toWorld = gameObject()->transform().localToWorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  for (std::size_t i = 0; i < n; ++i) hits[i] = RaycastWith(rays[i], maxDistance, toWorld, toLocal);
}

std::optional<RaycastHit> MeshCollider::RaycastWith(const Ray& ray, float maxDistance, const glm::mat4& toWorld,
                                                    const glm::mat4& inv) const {
  glm::vec3 o(inv * glm::vec4(ray.origin, 1.0f));
  glm::vec3 dir(inv * glm::vec4(ray.direction, 0.0f));
  // No limit here, because maxDistance is a world length; it is checked below. The nearest local
  // hit is also the nearest in the world, as the transform keeps the order of points along a line.
  auto hit = mesh_->Raycast(o, dir, std::numeric_limits<float>::max());
  if (!hit) return std::nullopt;
  glm::vec3 wp(toWorld * glm::vec4(o + dir * hit->first, 1.0f));
  float dist = glm::length(wp - ray.origin);
  if (dist > maxDistance) return std::nullopt;
  // Normals need the inverse transpose to stay perpendicular under uneven scale: at scale (2, 1,
  // 1), (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  glm::vec3 n = glm::normalize(glm::vec3(glm::transpose(inv) * glm::vec4(mesh_->TriangleNormal(hit->second), 0.0f)));
  if (glm::dot(n, ray.direction) > 0) n = -n;  // face the caster
  return RaycastHit{wp, n, dist, const_cast<MeshCollider*>(this)};
}

bool MeshCollider::OverlapsSphere(const glm::vec3& c, float radius) const {
  // The bounds test spares distant spheres the scan over all triangles.
  if (!mesh_ || !bounds().Intersects({c - glm::vec3(radius), c + glm::vec3(radius)})) return false;
  const Transform& t = gameObject()->transform();
  glm::vec3 q = t.TransformPoint(mesh_->ClosestPoint(t.InverseTransformPoint(c)));
  return glm::length(q - c) <= radius;
}

}  // namespace engine
