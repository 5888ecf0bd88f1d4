/*
 * Composites a UI subtree in software: RenderSubtreeToTexture walks the objects, hands active raw
 * images and sprites to one drawing lambda, and blends sampled texels into a float RGBA buffer
 * that is turned into bytes at the end. GroupAlpha supplies the fading and Sample the filtered
 * texel. The result depends on visiting order, since later objects are blended over what the
 * buffer already holds. Canvas y runs up while pixel and texture rows run down, so vertical
 * positions are measured from top edges.
 */
#include "engine/ui/SubtreeRender.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

struct Source {
  const Texture* texture;
  Rect uv;  // 0..1, (x, y) from the top-left
};

// Multiplies the enabled groups from the object up to and including the root, so two nested groups
// at 0.5 give 0.25.
float GroupAlpha(const GameObject* object, const GameObject* root) {
  float alpha = 1;
  for (const GameObject* o = object; o; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    if (o == root) break;
  }
  return alpha;
}

// Texel centres sit at half positions, hence the shift by 0.5: with u = 0.5 and a width of 4, x is
// 1.5 and texels 1 and 2 weigh the same. Clamping repeats the border texels outside the texture.
void Sample(const Texture& t, float u, float v, float out[4]) {
  const float x = std::clamp(u * t.width() - 0.5f, 0.0f, float(t.width() - 1));
  const float y = std::clamp(v * t.height() - 0.5f, 0.0f, float(t.height() - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, t.width() - 1), y1 = std::min(y0 + 1, t.height() - 1);
  const float fx = x - x0, fy = y - y0;
  const auto& p = t.pixels();
  const int n = t.bytesPerTexel();  // an alpha texture is white
  auto at = [&](int xx, int yy, int c) {
    return n == 1 && c < 3 ? 1.0f : p[(std::size_t(yy) * t.width() + xx) * std::size_t(n) + std::size_t(n == 1 ? 0 : c)] / 255.0f;
  };
  for (int c = 0; c < 4; ++c) {
    const float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
    const float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
    out[c] = top * (1 - fy) + bottom * fy;
  }
}

}  // namespace

std::shared_ptr<Texture> RenderSubtreeToTexture(const GameObject* root, int width, int height) {
  auto out = Texture::Create(width, height, "SubtreeRender");
  if (!root || width <= 0 || height <= 0) return out;
  auto* rootRect = root->GetComponent<RectTransform>();
  if (!rootRect) return out;
  const Rect frame = rootRect->WorldRect();
  if (frame.width <= 0 || frame.height <= 0) return out;
  std::vector<float> buffer(std::size_t(width) * height * 4, 0.0f);

  auto draw = [&](const GameObject* object, const Graphic& graphic, const Source& src) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect || !src.texture) return;
    const Rect r = rect->WorldRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color tint = graphic.color();
    const Color& t2 = graphic.tint();
    tint = {tint.r * t2.r, tint.g * t2.g, tint.b * t2.b, tint.a * t2.a * GroupAlpha(object, root)};
    // Target pixels covered by the rectangle (texture rows run top to bottom, canvas y up).
    const float sx = width / frame.width, sy = height / frame.height;
    // Rounding outwards takes in partly covered pixels, and clamping to the target leaves an empty
    // loop for a rectangle that lies outside it.
    const int px0 = std::max(0, int(std::floor((r.xMin() - frame.xMin()) * sx)));
    const int px1 = std::min(width, int(std::ceil((r.xMax() - frame.xMin()) * sx)));
    const int py0 = std::max(0, int(std::floor((frame.yMax() - r.yMax()) * sy)));
    const int py1 = std::min(height, int(std::ceil((frame.yMax() - r.yMin()) * sy)));
    for (int py = py0; py < py1; ++py) {
      const float cy = frame.yMax() - (py + 0.5f) / sy;  // canvas y of the pixel centre
      const float v = src.uv.y + src.uv.height * ((r.yMax() - cy) / r.height);
      for (int px = px0; px < px1; ++px) {
        const float cx = frame.xMin() + (px + 0.5f) / sx;
        const float u = src.uv.x + src.uv.width * ((cx - r.xMin()) / r.width);
        float s[4];
        Sample(*src.texture, u, v, s);
        const float a = s[3] * tint.a;
        // This also keeps outA above zero for the division below.
        if (a <= 0) continue;
        float* d = &buffer[(std::size_t(py) * width + px) * 4];
        const float k = 1 - a, outA = a + k * d[3];
        const float tc[3] = {tint.r, tint.g, tint.b};
        // The stored colour is not premultiplied, so it is weighted by the old d[3], which must
        // stay unchanged until this loop ends. Red at 0.5 over opaque white gives outA 1 and a
        // green of 0.5.
        for (int c = 0; c < 3; ++c) d[c] = (s[c] * tc[c] * a + d[c] * d[3] * k) / outA;
        d[3] = outA;
      }
    }
  };

  const_cast<GameObject*>(root)->Walk([&](GameObject* o) {
    if (!o->activeInHierarchy()) return false;
    if (auto* raw = o->GetComponent<RawImage>(); raw && raw->enabled() && raw->texture())
      draw(o, *raw, {raw->texture().get(), raw->uvRect()});
    if (auto* image = o->GetComponent<Image>(); image && image->enabled() && image->sprite() &&
                                               image->sprite()->texture) {
      // Sprite rectangles are in texels: x = 64 in a texture 256 wide becomes 0.25.
      const auto& sp = *image->sprite();
      const float tw = float(sp.texture->width()), th = float(sp.texture->height());
      draw(o, *image, {sp.texture.get(), {sp.rect.x / tw, sp.rect.y / th, sp.rect.width / tw, sp.rect.height / th}});
    }
    return true;
  });

  // The buffer has four floats per pixel, so the loop relies on the texture storing four bytes per
  // pixel in the same order.
  auto& px = out->MutablePixels();
  for (std::size_t i = 0; i < buffer.size(); ++i)
    px[i] = static_cast<std::uint8_t>(std::nearbyint(std::clamp(buffer[i], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace engine::ui
