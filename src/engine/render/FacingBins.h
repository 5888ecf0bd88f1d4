#pragma once
// Triangles sorted by the way they face, so that a view can leave out at once every
// triangle of a group that faces away from it (culling would drop each of them anyway, but
// a software rasteriser shades and sets up a triangle before it finds that out).
//
// A triangle's facing is its geometric normal, (b - a) x (c - a), which points at the viewer
// of a triangle that is drawn. Those within 60 degrees of straight up or down go in one bin
// each; the rest (walls) by their direction round the vertical, in kFacingSectors sectors.
// A group of triangles of one bin keeps the box round them and a few normals between which
// every normal of theirs lies (its positive hull holds them all), widened by half a degree
// for the rounding of the driver's own test. A wall's normal is level or nearly so, so the
// walls of a group face away from an eye high above them as from one level with them.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

inline constexpr int kFacingSectors = 16;
inline constexpr int kFacingBins = kFacingSectors + 2;  // the sectors, then up, then down
inline constexpr int kFacingUp = kFacingSectors, kFacingDown = kFacingSectors + 1;

// The way a triangle faces: its geometric normal, or zero for a sliver so thin that the
// driver's rounding may turn it either way.
glm::vec3 FacingOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
// The bin of a triangle facing `normal` (any length; zero goes with the upward).
int FacingBinOf(const glm::vec3& normal);
// The middle direction of a bin's normals.
glm::vec3 FacingAxis(int bin);

// The triangles of one bin that a draw may leave out together.
class FacingGroup {
 public:
  class Builder {
   public:
    explicit Builder(int bin);
    void Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    FacingGroup Build() const;

   private:
    int bin_;
    bool empty_ = true, sliver_ = false;
    float turnMin_ = 0.0f, turnMax_ = 0.0f;  // sectors: radians round the vertical from the axis
    float tilt_ = 0.0f;                      // sectors: the largest sine of a tilt from level
    float minCos_ = 1.0f;                    // up and down: the least cosine from the axis
    glm::vec3 min_{0.0f}, max_{0.0f};
  };

  const Bounds& box() const { return box_; }
  // Whether every triangle of the group faces away from an eye at `eye` (a perspective
  // view), or from a view looking along `forward` (orthographic). Errs towards "no".
  bool FacesAwayFrom(const glm::vec3& eye) const;
  bool FacesAwayAlong(const glm::vec3& forward) const;

 private:
  Bounds box_;
  glm::vec3 normals_[8];
  float reach_[8];  // how far n . p goes past n . centre over the box, for each normal
  int count_ = 0;  // kept normals; 0: may face any way
};

}  // namespace engine
