/*
 * Stretches an interface rectangle over its parent and past each edge by px; an object without a
 * RectTransform is left alone.
 */
#include "core/RectLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace graft {

void SetFullscreenOverscan(engine::GameObject* rect, float px) {
  auto* rt = rect ? rect->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->SetOffsetMin({-px, -px});
  rt->SetOffsetMax({px, px});
}

}  // namespace graft
