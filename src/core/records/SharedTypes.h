#pragma once
// Small types that every subsystem shares.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Format.h"
#include "engine/data/Record.h"

namespace graft {

// A leader's (and so its country's) political state; saved as numbers.
GRAFT_ENUM(PoliticalState, DEMOCRATIC = 0, CORRUPTED = 1, LOST = 2, NONE = 3)

// The difficulty of a run, kept in the player record.
GRAFT_ENUM(GameMode, Normal = 0, NGPlus = 1)

// A saved map position.
struct SerializableVector3 {
  float x = 0, y = 0, z = 0;

  SerializableVector3() = default;
  SerializableVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit SerializableVector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
  glm::vec3 ToVector3() const { return {x, y, z}; }
  // The zero vector for a missing record.
  static glm::vec3 ToVector3(const SerializableVector3* v) { return v ? v->ToVector3() : glm::vec3(0.0f); }
  std::string ToString() const { return engine::Format("({0}, {1}, {2})", x, y, z); }
  bool operator==(const SerializableVector3&) const = default;

  static constexpr auto Fields() {
    return engine::Fields(engine::Field("x", &SerializableVector3::x), engine::Field("y", &SerializableVector3::y),
                          engine::Field("z", &SerializableVector3::z));
  }
};

// A mutable integer that an operation fills in addition to its result.
class IntValue {
 public:
  explicit IntValue(int value = 0) : value_(value) {}
  int Value() const { return value_; }
  void SetValue(int value) { value_ = value; }

 private:
  int value_;
};

}  // namespace graft
