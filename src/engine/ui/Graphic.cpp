/*
 * Builds the quads of UI graphics and tracks when they go stale. Setters that change shape or
 * texture coordinates mark the mesh dirty, while colour, material and tint only ask for a redraw.
 * Mesh() rebuilds lazily: on the next request it calls OnPopulateMesh, where Image and RawImage
 * turn their sprite or texture into quads. Quads cut from the shared UI atlas carry pixel
 * coordinates, others carry fractions of their own texture.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/CanvasInternals.h"
#include "engine/ui/Font.h"

namespace engine::ui {

void UiMesh::AddSolidRect(const Rect& r) {
  // All four corners take the same white texel, so the fill has no gradient and can share the
  // atlas texture with text.
  glm::vec2 w = GlyphAtlas::Get().WhitePixel();
  atlasUv = true;
  UiQuad q;
  q.pos[0] = {r.xMin(), r.yMax()};
  q.pos[1] = {r.xMax(), r.yMax()};
  q.pos[2] = {r.xMax(), r.yMin()};
  q.pos[3] = {r.xMin(), r.yMin()};
  for (auto& uv : q.uv) uv = w;
  q.solid = true;
  quads.push_back(q);
}

// Corners run from top left clockwise. Canvas y points up and texture rows run down, so uvMin
// belongs to the top left corner. The caller sets the texture or the atlas flag on the mesh
// itself.
void UiMesh::AddRect(const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax) {
  UiQuad q;
  q.pos[0] = {r.xMin(), r.yMax()};
  q.pos[1] = {r.xMax(), r.yMax()};
  q.pos[2] = {r.xMax(), r.yMin()};
  q.pos[3] = {r.xMin(), r.yMin()};
  q.uv[0] = {uvMin.x, uvMin.y};
  q.uv[1] = {uvMax.x, uvMin.y};
  q.uv[2] = {uvMax.x, uvMax.y};
  q.uv[3] = {uvMin.x, uvMax.y};
  quads.push_back(q);
}

// ---- Graphic ----------------------------------------------------------------------------------

void Graphic::Awake() {
  UIBehaviour::Awake();
  SetMeshDirty();
}

void Graphic::OnEnable() {
  UIBehaviour::OnEnable();
  // Showing or hiding changes what is drawn, not the shape, so the mesh is kept for later.
  SetDrawDirty();
}

void Graphic::OnDisable() {
  UIBehaviour::OnDisable();
  SetDrawDirty();
}

void Graphic::SetColor(const Color& c) {
  if (GraphicData::color == c) return;
  GraphicData::color = c;
  SetDrawDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  if (material_ == m) return;
  material_ = std::move(m);
  SetDrawDirty();
}

void Graphic::SetTint(const Color& c) {
  // Stops a running fade even when the tint is already equal; otherwise the next Update would move
  // it away again.
  fading_ = false;
  if (tint_ == c) return;
  tint_ = c;
  SetDrawDirty();
}

void Graphic::CrossFadeTint(const Color& target, float duration, bool ignoreTimeScale) {
  // Applied at once when inactive, as the fade is advanced by Update. This also keeps a zero
  // duration out of the division there.
  if (duration <= 0 || !isActiveAndEnabled()) {
    SetTint(target);
    return;
  }
  if (tint_ == target) {
    fading_ = false;
    return;
  }
  // Starts from the tint shown now, so a fade that interrupts another at 0.5 goes on from 0.5
  // without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
  fadeRealTime_ = ignoreTimeScale;
  fading_ = true;
}

void Graphic::Update() {
  if (!fading_) return;
  fadeElapsed_ += float(fadeRealTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
  // Clamped so that a long frame does not overshoot: with a duration of 0.2, 0.05 elapsed gives a
  // quarter of the way and 0.3 gives the end.
  float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
  tint_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
  if (t >= 1) fading_ = false;
  SetDrawDirty();
}

void Graphic::SetMeshDirty() {
  meshDirty_ = true;
  SetDrawDirty();
}

const UiMesh& Graphic::Mesh(const Rect& rect, float pixelScale) {
  std::uint64_t gen = GlyphAtlas::Get().generation();
  // Growth of the atlas is not a reason to rebuild, since atlas quads hold pixel coordinates; only
  // a new generation is. The returned reference is to the member, so the next rebuild changes its
  // contents.
  if (meshDirty_ || !(meshRect_ == rect) || meshScale_ != pixelScale || meshAtlas_ != gen) {
    mesh_.Clear();
    OnPopulateMesh(mesh_, rect, pixelScale);
    meshDirty_ = false;
    meshRect_ = rect;
    meshScale_ = pixelScale;
    // Read again because populating may rasterise glyphs and raise the generation itself; keeping
    // the earlier number would cause a rebuild on the next call.
    meshAtlas_ = GlyphAtlas::Get().generation();
    ++CanvasInternals::MutableStats().meshBuilds;
  }
  return mesh_;
}

// ---- Sprite -------------------------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Ensures a positive divisor for the preferred size and the border scale.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border = border;
  if (s->texture) s->name = s->texture->name();
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  // The size is read before the texture is moved from. A null texture gives an empty rect, and an
  // Image then draws a solid fill.
  Rect r{0, 0, texture ? float(texture->width()) : 0, texture ? float(texture->height()) : 0};
  return Create(std::move(texture), r);
}

// ---- Image --------------------------------------------------------------------------------------

void Image::SetSprite(std::shared_ptr<const Sprite> s) {
  if (ImageData::sprite == s) return;
  ImageData::sprite = std::move(s);
  SetMeshDirty();
  // The preferred size comes from the sprite, so layout must run again; the other image setters
  // leave it alone.
  SetLayoutDirty();
}
void Image::SetType(Type t) {
  if (ImageData::type == t) return;
  ImageData::type = t;
  SetMeshDirty();
}
void Image::SetPreserveAspect(bool on) {
  if (ImageData::preserveAspect == on) return;
  ImageData::preserveAspect = on;
  SetMeshDirty();
}
void Image::SetFillMethod(FillMethod m) {
  if (ImageData::fillMethod == m) return;
  ImageData::fillMethod = m;
  SetMeshDirty();
}
void Image::SetFillOrigin(int origin) {
  if (ImageData::fillOrigin == origin) return;
  ImageData::fillOrigin = origin;
  SetMeshDirty();
}
void Image::SetFillAmount(float amount) {
  // Clamped before comparing, so setting 1.5 on a full image changes nothing and costs no rebuild.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (ImageData::fillAmount == amount) return;
  ImageData::fillAmount = amount;
  SetMeshDirty();
}

float Image::preferredWidth() const {
  auto& s = ImageData::sprite;
  // At 100 pixels per unit one pixel is one canvas unit; a 64 pixel sprite at 200 takes 32 units.
  return s ? s->rect.width * 100.0f / s->pixelsPerUnit : 0;
}
float Image::preferredHeight() const {
  auto& s = ImageData::sprite;
  return s ? s->rect.height * 100.0f / s->pixelsPerUnit : 0;
}

void Image::SetNativeSize() {
  if (!ImageData::sprite || !rectTransform()) return;
  rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
  rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rectIn, float) {
  Rect r = rectIn;
  const Sprite* s = ImageData::sprite.get();
  if (!s || !s->texture) {
    if (ImageData::type == Type::Filled) {
      if (ImageData::fillMethod == FillMethod::Horizontal) {
        float w = r.width * ImageData::fillAmount;
        // Origin 1 fills from the right: 200 wide at 0.25 moves x by 150 and leaves 50. The
        // vertical branch does the same from the top.
        if (ImageData::fillOrigin == 1) r.x += r.width - w;
        r.width = w;
      } else {
        float h = r.height * ImageData::fillAmount;
        if (ImageData::fillOrigin == 1) r.y += r.height - h;
        r.height = h;
      }
    }
    mesh.AddSolidRect(r);
    return;
  }
  // Sprites cut from the UI atlas keep pixel coordinates: the atlas may grow.
  bool inAtlas = s->texture == GlyphAtlas::Get().texture();
  if (inAtlas)
    mesh.atlasUv = true;
  else
    mesh.texture = s->texture;
  // Dividing by 1 leaves atlas coordinates in pixels.
  float tw = inAtlas ? 1.0f : float(s->texture->width()), th = inAtlas ? 1.0f : float(s->texture->height());
  glm::vec2 uv0{s->rect.x / tw, s->rect.y / th};
  glm::vec2 uv1{(s->rect.x + s->rect.width) / tw, (s->rect.y + s->rect.height) / th};
  if (ImageData::preserveAspect && s->rect.width > 0 && s->rect.height > 0 && r.width > 0 && r.height > 0) {
    float aspect = s->rect.width / s->rect.height;
    // Fits the sprite inside the rect and centres it: a square sprite in 200 x 100 becomes 100 x
    // 100, moved right by 50. Slicing and filling below work on this smaller rect.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  // A sliced image whose sprite has no border falls through to a single stretched quad.
  if (ImageData::type == Type::Sliced && s->border != glm::vec4(0)) {
    // Nine cells: borders keep their size (in canvas units), the middle stretches.
    float unit = 100.0f / s->pixelsPerUnit;
    float bl = s->border.x * unit, bb = s->border.y * unit, br = s->border.z * unit, bt = s->border.w * unit;
    // Shrinks the borders when the rect cannot hold them: two borders of 10 in a width of 10 are
    // scaled by 0.5 to 5 each. The tiny minimum avoids dividing by zero when an axis has no
    // border.
    float sx = std::min(1.0f, r.width / std::max(bl + br, 1e-6f)), sy = std::min(1.0f, r.height / std::max(bb + bt, 1e-6f));
    bl *= sx;
    br *= sx;
    bb *= sy;
    bt *= sy;
    float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.yMax(), r.yMax() - bt, r.yMin() + bb, r.yMin()};  // top to bottom
    // Texture cuts use the unscaled borders, so squeezed corners show their whole picture smaller
    // rather than cropped. Both ys and vs run from the top, one falling and the other rising.
    float us[4] = {uv0.x, uv0.x + s->border.x / tw, uv1.x - s->border.z / tw, uv1.x};
    float vs[4] = {uv0.y, uv0.y + s->border.w / th, uv1.y - s->border.y / th, uv1.y};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        // Skips cells without area, such as the middle column once the borders fill the width.
        if (xs[x + 1] <= xs[x] || ys[y] <= ys[y + 1]) continue;
        mesh.AddRect(Rect::MinMax({xs[x], ys[y + 1]}, {xs[x + 1], ys[y]}), {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
      }
    return;
  }
  if (ImageData::type == Type::Filled) {
    float f = ImageData::fillAmount;
    if (ImageData::fillMethod == FillMethod::Horizontal) {
      // The texture range is cut by the same fraction as the rect, so filling reveals the picture
      // instead of squashing it.
      float w = r.width * f, du = (uv1.x - uv0.x) * f;
      if (ImageData::fillOrigin == 1) {
        r.x += r.width - w;
        uv0.x = uv1.x - du;
      } else {
        uv1.x = uv0.x + du;
      }
      r.width = w;
    } else {
      float h = r.height * f, dv = (uv1.y - uv0.y) * f;
      if (ImageData::fillOrigin == 1) {  // from the top
        r.y += r.height - h;
        uv1.y = uv0.y + dv;
      } else {
        // Filling from the bottom keeps the lower edge of the picture, which is the larger v, and
        // moves the upper one.
        uv0.y = uv1.y - dv;
      }
      r.height = h;
    }
  }
  mesh.AddRect(r, uv0, uv1);
}

Component* Image::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<Image>();
  c->CopyGraphic(*this);
  // Copies the image settings as one block, bypassing the setters; both images then share the same
  // sprite.
  static_cast<ImageData&>(*c) = static_cast<const ImageData&>(*this);
  return c;
}

// ---- RawImage ------------------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  if (RawImageData::texture == t) return;
  RawImageData::texture = std::move(t);
  SetMeshDirty();
}

void RawImage::SetUvRect(const Rect& r) {
  if (RawImageData::uvRect == r) return;
  RawImageData::uvRect = r;
  SetMeshDirty();
}

void RawImage::OnPopulateMesh(UiMesh& mesh, const Rect& rect, float) {
  if (!RawImageData::texture) {
    mesh.AddSolidRect(rect);
    return;
  }
  mesh.texture = RawImageData::texture;
  const Rect& uv = RawImageData::uvRect;
  // The uv rect goes in unchanged, as fractions of the texture, with its minimum corner at the top
  // left of the image.
  mesh.AddRect(rect, uv.min(), uv.max());
}

Component* RawImage::CloneInto(GameObject* target) const {
  auto* c = target->AddComponent<RawImage>();
  c->CopyGraphic(*this);
  static_cast<RawImageData&>(*c) = static_cast<const RawImageData&>(*this);
  return c;
}

}  // namespace engine::ui
