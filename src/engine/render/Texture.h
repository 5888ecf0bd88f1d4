#pragma once
// Textures live on the CPU as RGBA8 pixels, so everything works headless. A display backend
// uploads a texture when it first draws it and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::string name = {});
  static std::shared_ptr<Texture> Create(int width, int height, std::string name = {}) {
    return std::make_shared<Texture>(width, height, std::move(name));
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  // Bumped by every change of the pixels; backends re-upload when it differs.
  std::uint32_t version() const { return version_; }

  // Rows top to bottom, 4 bytes per pixel (r, g, b, a).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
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
  std::vector<std::uint8_t> pixels_;
};

// 0xRRGGBBAA packing used by draw lists and textures.
constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | std::uint32_t(a);
}

}  // namespace engine
