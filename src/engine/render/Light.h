#pragma once
// The sun: a directional light shining along its transform's +z. An optional cookie
// texture tiles across the world in the light's own plane (size in world units per tile,
// offset in tiles) and scales the light by the cookie's red channel times its alpha, which
// is how drifting cloud shadows are made. Ambient light comes from Graphics::ambientColor.
#include <memory>

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  std::shared_ptr<Texture> cookie;
  glm::vec2 cookieSize{10.0f, 10.0f};
  glm::vec2 cookieOffset{0.0f, 0.0f};

  // The first enabled light; null when none (surfaces then get ambient light only).
  static Light* sun();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Projects a texture onto the opaque surfaces inside its box: the box is `size` around the
// object, and the texture runs along local x and y, projected along local +z (point the
// projector's forward at the ground). Its material is a "Decal" material (_BaseMap,
// _BaseColor); fadeFactor scales the decal's opacity; uvScale and uvOffset place the
// texture inside the box (the offset scrolls it).
class DecalProjector : public Component {
 public:
  std::shared_ptr<Material> material;
  glm::vec3 size{10.0f, 10.0f, 10.0f};
  float fadeFactor = 1.0f;
  glm::vec2 uvScale{1.0f, 1.0f};
  glm::vec2 uvOffset{0.0f, 0.0f};
  std::uint32_t receiverMask = 0xffffffffu;  // layers whose renderers receive the decal

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
