#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
}

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), name_(std::move(name)), id_(g_nextTextureId++) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = rgba >> 24;
  p[1] = (rgba >> 16) & 0xff;
  p[2] = (rgba >> 8) & 0xff;
  p[3] = rgba & 0xff;
  ++version_;
}

std::uint32_t Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return PackRgba(p[0], p[1], p[2], p[3]);
}

void Texture::Fill(std::uint32_t rgba) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = rgba >> 24;
    pixels_[i + 1] = (rgba >> 16) & 0xff;
    pixels_[i + 2] = (rgba >> 8) & 0xff;
    pixels_[i + 3] = rgba & 0xff;
  }
  ++version_;
}

void Texture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  ++version_;
}

}  // namespace engine
