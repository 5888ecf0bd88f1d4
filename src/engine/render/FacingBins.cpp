#include "engine/render/FacingBins.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958f;
constexpr float kMargin = 0.0087f;  // half a degree, in radians
}  // namespace

glm::vec3 FacingOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float longest = std::max({glm::dot(b - a, b - a), glm::dot(c - b, c - b), glm::dot(a - c, a - c)});
  // |n| is the longest edge squared times the sine of an angle at its end, at most.
  return glm::length(n) > 1e-3f * longest ? n : glm::vec3(0.0f);
}

int FacingBinOf(const glm::vec3& normal) {
  const float length = glm::length(normal);
  if (!(length > 0.0f)) return kFacingUp;
  const float y = normal.y / length;
  if (y >= 0.5f) return kFacingUp;
  if (y <= -0.5f) return kFacingDown;
  float turn = std::atan2(normal.z, normal.x) / kTwoPi;  // -1/2 .. 1/2
  if (turn < 0.0f) turn += 1.0f;
  return std::min(int(turn * float(kFacingSectors)), kFacingSectors - 1);
}

glm::vec3 FacingAxis(int bin) {
  if (bin == kFacingUp) return {0, 1, 0};
  if (bin == kFacingDown) return {0, -1, 0};
  const float a = (float(bin) + 0.5f) / float(kFacingSectors) * kTwoPi;
  return {std::cos(a), 0.0f, std::sin(a)};
}

FacingGroup::Builder::Builder(int bin) : bin_(bin) {}

void FacingGroup::Builder::Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
  min_ = empty_ ? lo : glm::min(min_, lo);
  max_ = empty_ ? hi : glm::max(max_, hi);
  const glm::vec3 n = FacingOf(a, b, c), axis = FacingAxis(bin_);
  const float length = glm::length(n);
  if (!(length > 0.0f) || FacingBinOf(n) != bin_) {
    sliver_ = true;  // faces no way for sure (or was put in the wrong bin): never left out
  } else if (bin_ < kFacingSectors) {
    const float turn = std::atan2(axis.x * n.z - axis.z * n.x, axis.x * n.x + axis.z * n.z);
    turnMin_ = empty_ ? turn : std::min(turnMin_, turn);
    turnMax_ = empty_ ? turn : std::max(turnMax_, turn);
    tilt_ = std::max(tilt_, std::fabs(n.y) / length);
  } else {
    minCos_ = std::min(minCos_, glm::dot(axis, n) / length);
  }
  empty_ = false;
}

FacingGroup FacingGroup::Builder::Build() const {
  FacingGroup g;
  g.box_ = Bounds::FromMinMax(min_, max_);
  if (empty_ || sliver_) return g;
  const glm::vec3 axis = FacingAxis(bin_);
  if (bin_ < kFacingSectors) {
    // The level normals at both ends of the turn; tilted up and down by the largest tilt
    // when there is one (the pair's hull then holds every tilt up to it).
    const float base = std::atan2(axis.z, axis.x);
    const float ends[2] = {base + turnMin_ - kMargin, base + turnMax_ + kMargin};
    const float tilt = std::asin(std::min(tilt_, 1.0f));
    const float rise = tilt_ > 0.0f ? std::tan(tilt + kMargin) : 0.0f;
    for (float end : ends)
      for (float up : {rise, -rise}) {
        g.normals_[g.count_++] = {std::cos(end), up, std::sin(end)};
        if (rise == 0.0f) break;
      }
  } else {
    // An eight-sided cone round the round one: the axis, leaning towards the corners of an
    // octagon round the circle the spread draws on the plane one unit along it.
    const float spread = std::acos(std::clamp(minCos_, -1.0f, 1.0f)) + kMargin;
    if (spread >= 1.5f) return g;
    const float lean = std::tan(spread) / std::cos(kTwoPi / 16.0f);
    for (int k = 0; k < 8; ++k) {
      const float a = float(k) * kTwoPi / 8.0f;
      g.normals_[g.count_++] = axis + lean * glm::vec3(std::cos(a), 0.0f, std::sin(a));
    }
  }
  for (int i = 0; i < g.count_; ++i) {
    const glm::vec3 n = g.normals_[i];
    g.reach_[i] = std::fabs(n.x) * g.box_.extents.x + std::fabs(n.y) * g.box_.extents.y +
                  std::fabs(n.z) * g.box_.extents.z;
  }
  return g;
}

// A triangle with normal n at p faces away from the eye e when n . (e - p) < 0. Every normal
// of the group is a positive sum of the kept ones, so it is enough that each kept one faces
// away from e at the box's corner that comes nearest to facing it.
bool FacingGroup::FacesAwayFrom(const glm::vec3& eye) const {
  if (count_ == 0) return false;
  for (int i = 0; i < count_; ++i)
    if (!(glm::dot(normals_[i], eye - box_.center) + reach_[i] < 0.0f)) return false;
  return true;
}

bool FacingGroup::FacesAwayAlong(const glm::vec3& forward) const {
  if (count_ == 0) return false;
  for (int i = 0; i < count_; ++i)
    if (!(glm::dot(normals_[i], -forward) < 0.0f)) return false;
  return true;
}

}  // namespace engine
