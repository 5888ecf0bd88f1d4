#pragma once
// Copies of UI objects made at run time (rows from a template, dropdown items, toasts).
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Copies `original` and its subtree under `parent` (the scene root when null): names,
// active flags, tags, layers, transforms and every component that is ICloneable, with
// references into the subtree pointed at the copies. The copy is named original's name +
// "(Clone)". Components that cannot be copied are left off, with a warning. All copied
// components get their first callbacks after the whole copy exists.
GameObject* Instantiate(const GameObject* original, GameObject* parent);

}  // namespace engine::ui
