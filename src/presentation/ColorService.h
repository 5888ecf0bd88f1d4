#pragma once
// The palette. (Stand-in: the colours the core uses; the full palette and theming come with
// the presentation services.)
#include <glm/glm.hpp>

namespace graft {

class ColorService {
 public:
  static constexpr glm::vec4 CashPlusColor{0.043f, 0.871f, 0.000f, 1.0f};   // #0BDE00
  static constexpr glm::vec4 CashMinusColor{0.596f, 0.247f, 0.275f, 1.0f};  // #983F46
};

}  // namespace graft
