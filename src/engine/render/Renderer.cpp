/*
 * Chooses the material a renderer draws with and keeps the registry lists in step with OnEnable
 * and OnDisable. Values are looked up in the property block first and then in the current
 * material. An own instance, once made by material(), hides the shared material until
 * SetSharedMaterial drops it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

RenderRegistry& RenderRegistry::Get() {
  // Entries are removed by the components themselves, also during static teardown.
  static RenderRegistry& r = *new RenderRegistry;
  return r;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  if (instance_) return instance_;
  return shared_ ? shared_ : Material::Default();
}

// Also drops the renderer's own instance, so edits made through material() are lost and its next
// call clones the new material. Null brings back Material::Default().
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_ = std::move(material);
  instance_.reset();
}

const std::shared_ptr<Material>& Renderer::material() {
  if (!instance_) instance_ = (shared_ ? shared_ : Material::Default())->Clone();
  return instance_;
}

glm::vec4 Renderer::ResolveVector(int id) const {
  if (auto* v = block_.Find(id)) return v->vector;
  return sharedMaterial()->GetVector(id);
}

std::shared_ptr<Texture> Renderer::ResolveTexture(int id) const {
  if (auto* v = block_.Find(id)) return v->texture;
  return sharedMaterial()->GetTexture(id);
}

// A box of zero size at the object's position, for renderers that do not override this.
Bounds Renderer::bounds() const { return {transform().position(), glm::vec3(0.0f)}; }

// Seen in the frame being drawn or the one before it: a pose set now shows in the next frame.
bool Renderer::isVisible() const { return seenInFrame_ != 0 && seenInFrame_ + 1 >= Graphics::framesDrawn; }
// Zero in seenInFrame_ means never seen, which isVisible tests before comparing frame numbers.
void Renderer::MarkSeen() { seenInFrame_ = Graphics::framesDrawn; }

void Renderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Get().renderers, this); }
void Renderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::Get().renderers, static_cast<Renderer*>(this)); }

Bounds MeshRenderer::bounds() const {
  // Without a mesh there is nothing to measure, so the point box of the base class is used.
  if (!mesh) return Renderer::bounds();
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void OutlineHighlight::OnEnable() { RenderRegistry::Add(RenderRegistry::Get().outlines, this); }
void OutlineHighlight::OnDisable() {
  RenderRegistry::Remove(RenderRegistry::Get().outlines, static_cast<OutlineHighlight*>(this));
}

}  // namespace engine
