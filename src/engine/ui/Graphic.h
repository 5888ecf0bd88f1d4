#pragma once
// Things that draw: the Graphic base, images with sprites, raw textures.
//
// A graphic keeps its geometry in its own local space (UiMesh) and regenerates it only
// when it says its mesh is dirty or its rectangle changed size; colour, tint and group
// alpha are applied when the canvas writes the draw list, so fades cost no geometry.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Material;
}

namespace engine::ui {

// Corners top-left, top-right, bottom-right, bottom-left in local space (y up).
struct UiQuad {
  glm::vec2 pos[4];
  glm::vec2 uv[4];            // 0..1 in the texture, or atlas pixels when the mesh says so
  Color color{1, 1, 1, 1};    // used when !useGraphicColor; its alpha is still multiplied
  bool useGraphicColor = true;
  bool snap = false;          // glyphs: drawn on whole screen pixels when unrotated
  bool solid = false;         // the atlas's white: drawn as plain colour, nothing sampled
};

struct UiMesh {
  std::vector<UiQuad> quads;
  std::shared_ptr<Texture> texture;  // null: the UI atlas (solid fills and glyphs)
  bool atlasUv = false;              // uv given in atlas pixels
  void Clear() {
    quads.clear();
    texture.reset();
    atlasUv = false;
  }
  // A solid quad over `r` (atlas white).
  void AddSolidRect(const Rect& r);
  void AddRect(const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax);  // uv y: 0 top
};

struct GraphicData {
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

class Graphic : public UIBehaviour, protected GraphicData {
 public:
  const Color& color() const { return GraphicData::color; }
  void SetColor(const Color& c);
  bool raycastTarget() const { return GraphicData::raycastTarget; }
  void SetRaycastTarget(bool on) { GraphicData::raycastTarget = on; }

  // A second colour multiplied with `color`, owned by transitions (button tints); kept
  // apart so that a transition never overwrites the colour the game set.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c);
  // Fades the tint to `target` over `duration` seconds of real time (or game time).
  void CrossFadeTint(const Color& target, float duration, bool ignoreTimeScale = true);

  // What the graphic is drawn with; null: the interface's plain textured colour. Kept as
  // it is by copies of the graphic.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);

  // The geometry must be regenerated before it is next drawn.
  void SetMeshDirty();
  // Geometry for a rectangle, regenerated when needed. `pixelScale` is screen pixels per
  // local unit (text renders its glyphs at that resolution).
  const UiMesh& Mesh(const Rect& rect, float pixelScale);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) = 0;
  void CopyGraphic(const Graphic& from) {
    static_cast<GraphicData&>(*this) = static_cast<const GraphicData&>(from);
    material_ = from.material_;
  }

 private:
  UiMesh mesh_;
  bool meshDirty_ = true;
  Rect meshRect_{};
  float meshScale_ = 0;
  std::uint64_t meshAtlas_ = 0;
  Color tint_{1, 1, 1, 1};
  std::shared_ptr<Material> material_;
  Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
  float fadeDuration_ = 0, fadeElapsed_ = 0;
  bool fading_ = false, fadeRealTime_ = true;
};

// A picture cut from a texture. Rect is in texture pixels, (x, y) from the top-left.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  glm::vec4 border{0};  // left, bottom, right, top, in pixels (sliced images)
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, glm::vec4 border = glm::vec4(0));
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
};

struct ImageData {
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };
  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: left / bottom, 1: right / top
  float fillAmount = 1;
};

// A sprite (or a plain colour without one). Layout size: the sprite's size in canvas
// units (100 pixels per unit are one canvas unit per pixel).
class Image : public Graphic, public ILayoutElement, protected ImageData {
 public:
  using Type = ImageData::Type;
  using FillMethod = ImageData::FillMethod;
  const std::shared_ptr<const Sprite>& sprite() const { return ImageData::sprite; }
  void SetSprite(std::shared_ptr<const Sprite> s);
  Type type() const { return ImageData::type; }
  void SetType(Type t);
  bool preserveAspect() const { return ImageData::preserveAspect; }
  void SetPreserveAspect(bool on);
  FillMethod fillMethod() const { return ImageData::fillMethod; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return ImageData::fillOrigin; }
  void SetFillOrigin(int origin);
  float fillAmount() const { return ImageData::fillAmount; }
  void SetFillAmount(float amount);
  // Sizes the rect to the sprite's size.
  void SetNativeSize();

  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;
  float preferredHeight() const override;

  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
};

struct RawImageData {
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};  // (x, y) from the top-left, in 0..1
};

// A whole texture (or part of it by uvRect), e.g. a render target.
class RawImage final : public Graphic, protected RawImageData {
 public:
  const std::shared_ptr<Texture>& texture() const { return RawImageData::texture; }
  void SetTexture(std::shared_ptr<Texture> t);
  const Rect& uvRect() const { return RawImageData::uvRect; }
  void SetUvRect(const Rect& r);
  Component* CloneInto(GameObject* target) const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
};

}  // namespace engine::ui
