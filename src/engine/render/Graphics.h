#pragma once
// The renderer's front door: the display backend slot, 2D overlays and scene-wide settings.
//
// Each frame (LoopPhase::Render) the backend draws every enabled screen camera in depth
// order (opaque queue front to back, outlines, decals, transparent queue back to front:
// transparent renderers, lines, particles), then the overlays in order of `order` over
// everything. Without a backend (headless, tests) nothing is drawn and Camera::Render only
// fills its target with the clear colour.
#include <cstdint>
#include <functional>

#include "engine/render/Color.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Camera;
class RenderTexture;

// Where an overlay is being drawn: the screen (camera null) or a camera's target texture.
struct OverlayContext {
  const Camera* camera = nullptr;
  int width = 0, height = 0;  // pixels of the target
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame() = 0;
  virtual void RenderToTexture(Camera& camera, RenderTexture& target) = 0;
};

struct FrameStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;  // submitted, every pass counted
  int meshes = 0;
  int lines = 0;
  int particles = 0;
  int overlayQuads = 0;
};

class Graphics {
 public:
  // Not owned; null goes back to drawing nothing.
  static void SetBackend(RenderBackend* backend);
  static RenderBackend* backend();

  // A 2D source: appends its triangles (screen pixels, top-left origin) to the list. The UI
  // toolkit registers one for its screen canvases; for a camera's texture the context names
  // the camera, so a source can draw the canvases of the layers that camera sees.
  using OverlaySource = std::function<void(const OverlayContext&, DrawList2D&)>;
  static int AddOverlay(OverlaySource source, int order = 0);
  static void RemoveOverlay(int id);
  // Runs every source in order into `out` (cleared first).
  static void BuildOverlay(const OverlayContext& context, DrawList2D& out);

  // Scene settings, back to these defaults when the statics reset.
  // Light added to every lit surface, whatever its orientation.
  static Color ambientColor;
  // Emission and lit colours above this brightness bleed into a soft glow.
  static float bloomThreshold;
  static float bloomIntensity;

  // Off: every renderer is drawn whether or not it is in view, and a merged mesh's walls
  // whether or not they face away (to test that culling never drops anything visible).
  static bool frustumCulling;
  // How many pixels a mesh's coarser level may stray on screen from its true shape; 0 draws
  // every mesh at full detail (see MeshLevels.h).
  static float levelPixels;
  // At most this many renderers share one merged mesh; 0: as many as the backend's member
  // table holds (a test lowers it to show a cell split in parts).
  static int batchMembersMax;
  // Merged static meshes built since the start (a colour change must not add one).
  static std::uint64_t staticBatchBuilds;
  // Shader programs the backend holds now. A software driver keeps about a megabyte for
  // each, so a kind of drawing must not add one where an existing program serves.
  static int programsHeld;

  static FrameStats lastFrame;
  // Frames the backend has drawn (counted at the start of each).
  static std::uint64_t framesDrawn;
};

}  // namespace engine
