#pragma once
// Internal to the platform: the OpenGL 3.3 renderer behind engine::Graphics. Needs a
// current GL context for every call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine::platform {

class GlRenderer : public RenderBackend {
 public:
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer() override = default;
  // The last frame as shown (overlay included): rows top to bottom, RGBA8.
  virtual bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Copies the finished frame to the window's framebuffer (before the swap).
  virtual void PresentToDefault(int drawableWidth, int drawableHeight) = 0;
};

}  // namespace engine::platform
