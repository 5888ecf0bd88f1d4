#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Axes: +x right, +y up, +z forward. Rotations are unit quaternions; Euler angles are degrees
// applied roll (z), then pitch (x), then yaw (y).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    Touch();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  // Turns the object so that its forward axis points at `target`.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

  // A watched transform is one that a UI rect mirrors. Writes to watched transforms, and
  // changes of the hierarchy around watched objects, bump one process-wide count, so that
  // the UI can tell "nothing moved behind my back" without walking its trees every frame.
  void Watch() { watched_ = true; }
  bool watched() const { return watched_; }
  // For the watcher itself, writing what it already knows: not counted.
  void SetLocalPositionUnwatched(const glm::vec3& p) {
    localPosition_ = p;
    stamp_ = NextStamp();
  }
  // Changes with every write to the local position, rotation or scale, and no two
  // transforms ever share one: equal stamps along two parent chains mean the same world
  // matrix, so that it may be kept from one frame to the next.
  std::uint64_t stamp() const { return stamp_; }
  static std::uint64_t WatchedChanges();
  static void NoteWatchedChange();

 private:
  void Touch() {
    stamp_ = NextStamp();
    if (watched_) NoteWatchedChange();
  }
  // Never reset, not even between tests: a stamp must not come back.
  static std::uint64_t NextStamp() {
    static std::uint64_t stamps = 0;
    return ++stamps;
  }

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  bool watched_ = false;
  std::uint64_t stamp_ = NextStamp();
};

}  // namespace engine
