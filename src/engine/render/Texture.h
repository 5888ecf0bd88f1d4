#pragma once
// Textures live on the CPU as RGBA8 pixels, so everything works headless. A display backend
// uploads a texture when it first draws it and again whenever its version changes.
//
// A texture read from a file may be made with a pixel source instead of pixels: it knows its
// size at once and makes its pixels when they are first read, so an image that is loaded but
// never drawn costs only its encoded bytes. A backend that keeps its own copy of such a
// texture may release the pixels after uploading them; the next read makes them again from
// the source, with the same version. Writing the pixels (or resizing) cuts the texture loose
// from its source: from then on its pixels are its own. Pixels are made on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // Fills `rgba` with width * height * 4 bytes; false when it cannot (the pixels then read
  // as transparent black).
  using PixelSource = std::function<bool(std::vector<std::uint8_t>& rgba)>;

  Texture(int width, int height, std::string name = {});
  // An alpha texture: one byte a texel, its alpha; its colour is white everywhere (glyphs and
  // shapes of the interface atlas). It has no pixel source.
  struct AlphaOnly {};
  Texture(AlphaOnly, int width, int height, std::string name);
  // With a source, the pixels are made when first read (without one, as above).
  Texture(int width, int height, std::string name, PixelSource source);
  static std::shared_ptr<Texture> Create(int width, int height, std::string name = {}) {
    return std::make_shared<Texture>(width, height, std::move(name));
  }
  static std::shared_ptr<Texture> CreateAlpha(int width, int height, std::string name = {}) {
    return std::make_shared<Texture>(AlphaOnly{}, width, height, std::move(name));
  }
  // A texture whose pixels come from `source` when first read.
  static std::shared_ptr<Texture> CreateFromSource(int width, int height, std::string name, PixelSource source);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  // Bumped by every change of the pixels; backends re-upload when it differs.
  std::uint32_t version() const { return version_; }

  bool alphaOnly() const { return alphaOnly_; }
  // Bytes a texel in pixels(): 4, or 1 for an alpha texture.
  int bytesPerTexel() const { return alphaOnly_ ? 1 : 4; }
  // Rows top to bottom, 4 bytes per pixel (r, g, b, a); an alpha texture's 1 (a).
  const std::vector<std::uint8_t>& pixels() const {
    if (pixels_.empty()) MakePixels();
    return pixels_;
  }
  std::vector<std::uint8_t>& MutablePixels();
  // Whether the pixels are in memory now (false only for a sourced texture not read yet, or
  // released).
  bool HasPixelsInMemory() const { return !pixels_.empty(); }
  bool HasPixelSource() const { return static_cast<bool>(source_); }
  // Frees the pixels when the source can make them again; otherwise does nothing.
  void ReleasePixels();
  // Makes the pixels of those `textures` that wait on their source, several at once on
  // short-lived threads, so that a frame meeting many new images (a portrait's layers) decodes
  // them side by side. No other thread may read these textures meanwhile.
  static void MakePixelsTogether(std::vector<const Texture*> textures);
  // On an alpha texture SetPixel and Fill keep only the alpha, and GetPixel reads white.
  void SetPixel(int x, int y, std::uint32_t rgba);
  std::uint32_t GetPixel(int x, int y) const;
  void Fill(std::uint32_t rgba);
  void Resize(int width, int height);

  // Sampling filter and wrap hints for backends.
  bool filterLinear = true;
  bool wrapRepeat = false;

 private:
  int width_, height_;
  std::string name_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  bool alphaOnly_ = false;
  // Empty only while a sourced texture has not made its pixels.
  mutable std::vector<std::uint8_t> pixels_;
  mutable PixelSource source_;  // dropped once it failed: its transparent pixels are then the texture's own
  void MakePixels() const;
};

// 0xRRGGBBAA packing used by draw lists and textures.
constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(a);
}

}  // namespace engine
