#pragma once
// glm vectors as record fields, written as {"x": .., "y": .., "z": ..}.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/data/RecordFields.h"

namespace engine {

template <>
struct ExternalFields<glm::vec2> {
  static constexpr auto Fields() {
    return engine::Fields(Field("x", &glm::vec2::x), Field("y", &glm::vec2::y));
  }
};

template <>
struct ExternalFields<glm::vec3> {
  static constexpr auto Fields() {
    return engine::Fields(Field("x", &glm::vec3::x), Field("y", &glm::vec3::y), Field("z", &glm::vec3::z));
  }
};

}  // namespace engine
