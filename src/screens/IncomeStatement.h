#pragma once
// A floating income label under the cash display: "+ 1,234" or "- 1,234" in the given
// colour; shown for a while, then it destroys itself.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace graft {

class IncomeStatement : public engine::Component {
 public:
  static constexpr double kDisplaySeconds = 2.0;
  void Setup(long long amount, const glm::vec4& colour);
  const glm::vec4& colour() const { return colour_; }
  // A copy of the label template under the template's parent.
  static engine::GameObject* CloneTemplate(engine::GameObject* templ);
  // Builds the template under `parent` (the scene builder calls it).
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

 protected:
  void OnEnable() override;

 private:
  glm::vec4 colour_{1.0f};
};

}  // namespace graft
