/*
 * Stores texture pixels and makes them on demand. An empty pixels_ is the sign that a source has
 * yet to run: MakePixels then fills it, whether reached by a read, a write or MakePixelsTogether.
 * Writing goes through MutablePixels, which cuts the source and raises the version, while
 * ReleasePixels empties the buffer again only as long as the source is kept.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Parallel.h"

namespace engine {
namespace {
// Atomic, so textures made on several threads still get different ids; counting starts at 1.
std::atomic<std::uint64_t> g_nextTextureId{1};
}

// Sizes below 1 become 1, so the buffer is never empty here and cannot be mistaken for one that
// waits on its source.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), name_(std::move(name)), id_(g_nextTextureId++) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

Texture::Texture(AlphaOnly, int width, int height, std::string name)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      name_(std::move(name)),
      id_(g_nextTextureId++),
      alphaOnly_(true) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

Texture::Texture(int width, int height, std::string name, PixelSource source)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      name_(std::move(name)),
      id_(g_nextTextureId++),
      source_(std::move(source)) {
  if (!source_) pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

std::shared_ptr<Texture> Texture::CreateFromSource(int width, int height, std::string name, PixelSource source) {
  return std::make_shared<Texture>(width, height, std::move(name), std::move(source));
}

void Texture::MakePixels() const {
  const std::size_t size = static_cast<std::size_t>(width_) * height_ * std::size_t(bytesPerTexel());
  // A source that reports success but leaves the wrong number of bytes counts as failed: a 2 x 2
  // RGBA texture must get exactly 16.
  if (source_ && source_(pixels_) && pixels_.size() == size) return;
  source_ = nullptr;
  pixels_.assign(size, 0);
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
  // Must come before the source is dropped, or a small write would start from blank pixels instead
  // of the image.
  if (pixels_.empty()) MakePixels();
  source_ = nullptr;
  // Raised when the buffer is handed out, whether or not the caller then changes a byte.
  ++version_;
  return pixels_;
}

void Texture::ReleasePixels() {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  if (source_) std::vector<std::uint8_t>().swap(pixels_);
}

void Texture::MakePixelsTogether(std::vector<const Texture*> textures) {
  std::erase_if(textures, [](const Texture* t) { return !t || !t->pixels_.empty() || !t->source_; });
  // Sorting by address brings duplicates together for unique, so that no two jobs fill the same
  // texture's buffer at once.
  std::sort(textures.begin(), textures.end());
  textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
  RunJobsTogether(textures.size(), 4, [&](std::size_t i) { textures[i]->MakePixels(); });
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (alphaOnly_) {
    MutablePixels()[static_cast<std::size_t>(y) * width_ + x] = rgba & 0xff;
    ++version_;
    return;
  }
  auto* p = &MutablePixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // The highest byte is red: 0x11223344 is stored as 0x11, 0x22, 0x33, 0x44.
  p[0] = rgba >> 24;
  p[1] = (rgba >> 16) & 0xff;
  p[2] = (rgba >> 8) & 0xff;
  p[3] = rgba & 0xff;
  ++version_;
}

std::uint32_t Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (alphaOnly_) return PackRgba(255, 255, 255, pixels()[static_cast<std::size_t>(y) * width_ + x]);
  auto* p = &pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return PackRgba(p[0], p[1], p[2], p[3]);
}

void Texture::Fill(std::uint32_t rgba) {
  auto& px = MutablePixels();
  if (alphaOnly_) {
    std::fill(px.begin(), px.end(), std::uint8_t(rgba & 0xff));
    return;
  }
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = rgba >> 24;
    px[i + 1] = (rgba >> 16) & 0xff;
    px[i + 2] = (rgba >> 8) & 0xff;
    px[i + 3] = rgba & 0xff;
  }
}

// The old image is not kept or scaled: every byte is zero afterwards, even when the size stays the
// same.
void Texture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  source_ = nullptr;
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * std::size_t(bytesPerTexel()), 0);
  ++version_;
}

}  // namespace engine
