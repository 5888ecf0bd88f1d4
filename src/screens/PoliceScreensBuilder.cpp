/*
 * Adds the stretched holder for the attention arrows to the game interface and builds the police
 * modal inside its existing object, if there is one.
 */
#include "screens/PoliceScreensBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Factory.h"
#include "engine/ui/RectTransform.h"
#include "operations/PoliceModal.h"

namespace graft {

void BuildPoliceScreens(engine::GameObject* gui, engine::GameObject* modals) {
  auto* arrows = engine::ui::CreateRect(gui, "AttentionArrows");
  arrows->Stretch(0);
  // Over the map and the toolbars, under the modals.
  if (modals) {
    const auto children = gui->children();
    // Taking the modals' own index moves them one place up, so they still draw over the arrows.
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
      if (children[static_cast<std::size_t>(i)] == modals) arrows->gameObject()->SetSiblingIndex(i);
  }
  if (engine::GameObject* modal = modals ? modals->FindChild("PoliceModal") : nullptr) PoliceModal::Build(modal);
}

}  // namespace graft
