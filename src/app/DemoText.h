#pragma once
// Just enough text for the developer demo scenes: one font baked into an atlas, drawn as
// textured quads into a 2D draw list. The game's own text comes from the UI toolkit.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/DrawList2D.h"

namespace graft::app {

class DemoFont {
 public:
  DemoFont();
  ~DemoFont();
  // Bakes ASCII and the few symbols the demo shows; false when the font file is missing.
  bool Load(const std::string& path, float pixelHeight);
  // UTF-8 text with its baseline at y (top-left screen space); returns the advance.
  float Draw(engine::DrawList2D& list, float x, float y, std::string_view text, std::uint32_t rgba) const;
  const std::shared_ptr<engine::Texture>& atlas() const { return atlas_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<engine::Texture> atlas_;
};

// The first of the system's DejaVu Sans files that exists, or empty.
std::string FindDemoFont();

}  // namespace graft::app
