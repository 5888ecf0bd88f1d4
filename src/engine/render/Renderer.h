#pragma once
// Renderer components. A renderer draws while it is enabled and its object is active in
// the hierarchy, with its material (shared unless the renderer made its own instance) and
// an optional per-renderer property block whose values override the material's.
//
//   engine::PropertyBlock block;
//   renderer->GetPropertyBlock(block);              // read, so other values survive
//   block.SetColor(kBaseColorId, color);
//   renderer->SetPropertyBlock(block);              // write back
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  // The shared material; Material::Default() when none was set.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own instance: cloned from the shared material on first use, then kept.
  const std::shared_ptr<Material>& material();

  void GetPropertyBlock(PropertyBlock& out) const { out = block_; }
  void SetPropertyBlock(const PropertyBlock& block) { block_ = block; }
  bool HasPropertyBlock() const { return !block_.empty(); }
  const PropertyBlock& propertyBlock() const { return block_; }

  // Resolved value: property block, else material, else shader default.
  glm::vec4 ResolveVector(int id) const;
  float ResolveFloat(int id) const { return ResolveVector(id).x; }
  std::shared_ptr<Texture> ResolveTexture(int id) const;

  // World-space box around what the renderer draws.
  virtual Bounds bounds() const;
  // In some camera's view in the frame drawn last (never without a display backend): lets
  // what only moves the looks of an object skip the work while nobody sees it.
  bool isVisible() const;
  void MarkSeen();  // for the backend, while it draws a frame
  // Within a queue, lower orders draw first (transparent queues: before depth sorting).
  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t seenInFrame_ = 0;
  std::shared_ptr<Material> shared_;
  std::shared_ptr<Material> instance_;
  PropertyBlock block_;
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  // Promises that the object does not move (the map's land and strips): opaque static
  // renderers with one material, texture and layer near each other are drawn as one merged
  // mesh, their colours and emissions still their own. One that moves anyway is redrawn
  // right, at the cost of rebuilding its merged mesh.
  bool isStatic = false;
  Bounds bounds() const override;
};

// The outline highlight for a selected object: while on, every mesh renderer on this
// object and its descendants is drawn with a bright rim around its silhouette.
class OutlineHighlight : public Component {
 public:
  void SetOn(bool on) { on_ = on; }
  bool isOn() const { return on_ && isActiveAndEnabled(); }
  Color color{1.0f, 0.92f, 0.45f, 1.0f};
  float width = 3.0f;  // pixels

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool on_ = false;
};

}  // namespace engine
