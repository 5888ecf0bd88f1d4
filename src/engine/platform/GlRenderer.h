#pragma once
// Internal to the platform: the OpenGL 3.3 renderer behind engine::Graphics. Needs a
// current GL context for every call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine::platform {

class GlRenderer : public RenderBackend {
 public:
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer() override = default;
  // The frame just drawn into the window's back buffer (call before the swap): rows top
  // to bottom, RGBA8.
  virtual bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Create builds only what the first picture needs; this builds the other fixed programs
  // and the plain surface, so that a shader that does not build still fails the start
  // (call it once the first picture is shown). Each is otherwise built when first used.
  virtual bool FinishSetUp(std::string& error) = 0;
  // Called once in each RenderFrame, after the targets off the window are drawn and before
  // anything is drawn into its back buffer: the moment to present the frame before, whose
  // rasterising then overlaps this frame's work up to here. Unset: nothing is called.
  // Returns the presenter it replaces.
  virtual std::function<void()> SetPresenter(std::function<void()> presentPrevious) = 0;
};

}  // namespace engine::platform
