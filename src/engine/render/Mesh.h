#pragma once
// Triangle meshes on the CPU. Like textures, a mesh carries an id and a version; a display
// backend uploads it when first drawn and again after MarkChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);
  bool Contains(const glm::vec3& point) const;
  bool Intersects(const Bounds& other) const;
  // The box around this box after `matrix` (the eight corners transformed).
  Bounds Transformed(const glm::mat4& matrix) const;
};

class Mesh {
 public:
  explicit Mesh(std::string name = {});

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty: flat normals are computed by RecalculateNormals
  std::vector<glm::vec2> uvs;      // empty: zeros
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  // Coarser stand-ins for views that cannot tell them from this mesh, finest first: each
  // strays at most `error` (in this mesh's units) from the true shape. Only drawing uses
  // them: bounds, colliders and picking keep this mesh. See MeshLevels.h.
  struct Level {
    float error = 0.0f;
    std::shared_ptr<Mesh> mesh;
  };
  std::vector<Level> levels;
  // The coarsest level within `error` of the true shape, or this mesh's own slot when none
  // is (`self` is the pointer that holds this mesh).
  const std::shared_ptr<Mesh>& LevelWithin(float error, const std::shared_ptr<Mesh>& self) const;

  // Call after editing the arrays: recomputes the bounds and bumps the version.
  void MarkChanged();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  const Bounds& bounds() const { return bounds_; }

  // Built in code; all centred on the origin unless said otherwise.
  static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
  // Upright along y, base at y = -height/2.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // A flat quad in the x-z plane facing +y.
  static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f);
  // A simple polygon given in the x-z plane (either winding), extruded from y = 0 up to
  // `height`: a top cap, side walls and, when `bottom`, a bottom cap. uvs: x, z.
  static std::shared_ptr<Mesh> ExtrudePolygon(const std::vector<glm::vec2>& outline, float height,
                                              bool bottom = false);
  // Wavefront OBJ text (v, vt, vn, f with polygons fanned). Null, with `error` set, when it
  // has no triangles or an index is out of range.
  static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string& error, std::string name = {});

 private:
  std::string name_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  Bounds bounds_;
};

// Triangulates a simple polygon (ear clipping); returns index triples into `polygon`,
// counter-clockwise in (x, y). Empty for fewer than three points.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon);

}  // namespace engine
