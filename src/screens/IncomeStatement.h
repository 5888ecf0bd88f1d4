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
  // A label for `amount` from the template under the cash display, in the cash colours;
  // the economy shows its statements through these once the scene builder registers them.
  static void Show(long long amount);
  // Removes every shown label and keeps the template hidden.
  static void WipeAll();
  // Builds the template under `parent` (the scene builder calls it).
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

 protected:
  void OnEnable() override;

 private:
  glm::vec4 colour_{1.0f};
};

}  // namespace graft
