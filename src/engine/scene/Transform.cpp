#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // Inverse of EulerToQuat (yaw * pitch * roll), angles in [0, 360).
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  float cx = std::hypot(m[2][0], m[2][2]);
  float x = std::atan2(sx, cx);
  float y, z;
  if (cx > 1e-6f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

namespace {
std::uint64_t g_watchedChanges = 0;  // only ever compared for equality: never reset
}  // namespace

std::uint64_t Transform::WatchedChanges() { return g_watchedChanges; }
void Transform::NoteWatchedChange() { ++g_watchedChanges; }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  Touch();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

// T·R·S written out: the same values as multiplying the three matrices (whose other terms
// are products with exact zeros and ones), for a fraction of the work; the renderer asks for
// every object's matrix every frame.
glm::mat4 Transform::localMatrix() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  return glm::mat4(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                   glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
}

namespace {
// a * b for matrices whose last row is (0, 0, 0, 1): the terms left out are the products
// with that row's zeros, so each sum keeps the order and value of the full product.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = glm::vec4(glm::vec3(a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2]), 0.0f);
  m[3] = glm::vec4(glm::vec3(a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3]), 1.0f);
  return m;
}
}  // namespace

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = AffineProduct(p->localMatrix(), m);
  return m;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  Transform* p = parent();
  return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = parent();
  localPosition_ = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
  Touch();
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* p = parent();
  localRotation_ = p ? glm::inverse(p->rotation()) * world : world;
  Touch();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
  // glm's quatLookAt looks down -z; our forward is +z.
  SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace engine
