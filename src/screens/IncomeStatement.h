#pragma once
// A floating income label under the cash display: "+ 1,234" or "- 1,234" in the given
// colour. An armed label shows for `showTime` seconds of real time, plays its disappearing
// animation, waits `disappearAnimTime` and destroys itself; the unarmed template does
// nothing.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace graft {

class IncomeStatement : public engine::Component, public engine::ui::ICloneable {
 public:
  float showTime = 1;
  float disappearAnimTime = 1;
  std::string disappearStateName = "incomeDisappear";

  void Setup(long long amount, const glm::vec4& colour);
  bool armed() const { return _armed; }
  // A label for `amount` from the template under the cash display, in the cash colours;
  // the economy shows its statements through these once the scene builder registers them.
  static void Show(long long amount);
  // Removes every shown label and keeps the template hidden.
  static void WipeAll();
  // A copy of the label template beside it.
  static engine::GameObject* CloneTemplate(engine::GameObject* templ);
  // Builds the template under `parent` (the scene builder calls it).
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::Component* CloneInto(engine::GameObject* target) const override;

 protected:
  void OnEnable() override;

 private:
  bool _armed = false;
};

}  // namespace graft
