/*
 * Keeps the renderer's process-wide state: the installed backend, the overlay sources and the
 * scene settings. Adding an overlay sorts the list, so building one only has to walk it in order
 * and let each source append to the same draw list. The backend and the overlays sit apart from
 * the settings, because only the settings return to their initial values on a reset.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <vector>

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct Overlay {
  int id;
  int order;
  Graphics::OverlaySource source;
};
struct GraphicsState {
  RenderBackend* backend = nullptr;
  std::vector<Overlay> overlays;
  int nextId = 1;
};
// Wiring of the engine's parts: survives ResetStatics, like frame hooks.
GraphicsState& State() {
  // Allocated and never freed, so it is still there for code that runs while other statics are
  // destroyed.
  static GraphicsState& s = *new GraphicsState;
  return s;
}
}  // namespace

Color Graphics::ambientColor{0.36f, 0.38f, 0.42f, 1.0f};
float Graphics::bloomThreshold = 1.0f;
float Graphics::bloomIntensity = 1.0f;
bool Graphics::frustumCulling = true;
float Graphics::levelPixels = 1.0f;
int Graphics::batchMembersMax = 0;
// Not in the reset list below, and neither are programsHeld and framesDrawn: these carry on across
// scenes.
std::uint64_t Graphics::staticBatchBuilds = 0;
int Graphics::programsHeld = 0;
FrameStats Graphics::lastFrame;
std::uint64_t Graphics::framesDrawn = 0;
namespace {
// Scene settings: a scene or test that changes them does not leave them to the next.
const bool kSettingsReset = RegisterResetToInitial(Graphics::ambientColor, Graphics::bloomThreshold,
                                                   Graphics::bloomIntensity, Graphics::frustumCulling, Graphics::levelPixels,
                                                   Graphics::batchMembersMax, Graphics::lastFrame);
}  // namespace

void Graphics::SetBackend(RenderBackend* backend) { State().backend = backend; }
RenderBackend* Graphics::backend() { return State().backend; }

int Graphics::AddOverlay(OverlaySource source, int order) {
  auto& s = State();
  int id = s.nextId++;
  s.overlays.push_back({id, order, std::move(source)});
  // Stable, so sources of equal order run in the order they were added: a new 0 joining 0 and 5
  // lands between them.
  std::stable_sort(s.overlays.begin(), s.overlays.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void Graphics::RemoveOverlay(int id) {
  std::erase_if(State().overlays, [id](const Overlay& o) { return o.id == id; });
}

void Graphics::BuildOverlay(const OverlayContext& context, DrawList2D& out) {
  out.Clear();
  // A source removed during the pass therefore still runs in it, and one added waits for the next.
  auto copy = State().overlays;  // a source may add or remove sources
  for (auto& o : copy) o.source(context, out);
}

}  // namespace engine
