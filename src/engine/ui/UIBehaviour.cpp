/*
 * Ties each UI component to the RectTransform of its object and reports its life cycle to the
 * canvas machinery. Waking, enabling, disabling and destroying share three steps: flag the rect's
 * roles, note a structure change, mark the layout dirty. Nothing is laid out here.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasInternals.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::LookUpRect() const {
  GameObject* o = gameObject();
  return o ? o->GetComponent<RectTransform>() : nullptr;
}

void UIBehaviour::Awake() {
  rect_ = gameObject()->GetComponent<RectTransform>();
  if (!rect_) rect_ = gameObject()->AddComponent<RectTransform>();
  rect_->rolesDirty_ = true;
  CanvasInternals::NoteStructureChange();
  SetLayoutDirty();
}

void UIBehaviour::OnEnable() {
  if (rect_) rect_->rolesDirty_ = true;
  CanvasInternals::NoteStructureChange();
  SetLayoutDirty();
}

void UIBehaviour::OnDisable() {
  if (rect_) rect_->rolesDirty_ = true;
  CanvasInternals::NoteStructureChange();
  SetLayoutDirty();
}

void UIBehaviour::OnDestroy() {
  if (rect_ && rect_ != this) rect_->rolesDirty_ = true;
  CanvasInternals::NoteStructureChange();
  SetLayoutDirty();
}

// Walks up to the top object and overwrites the result on the way, so the outermost enabled canvas
// wins; a canvas asking for itself counts even while disabled.
Canvas* UIBehaviour::rootCanvas() const {
  Canvas* top = nullptr;
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>())
      if (c->isActiveAndEnabled() || c == this) top = c;
  return top;
}

void UIBehaviour::SetLayoutDirty() const { detail::MarkLayoutDirty(gameObject()); }
void UIBehaviour::SetDrawDirty() const { detail::MarkDrawDirty(gameObject()); }

}  // namespace engine::ui
