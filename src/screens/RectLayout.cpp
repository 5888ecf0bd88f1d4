#include "screens/RectLayout.h"

namespace graft {

// The interface toolkit's rectangles come with the screens; until then there is nothing to place.
void SetFullscreenOverscan(engine::GameObject*, float) {}

}  // namespace graft
