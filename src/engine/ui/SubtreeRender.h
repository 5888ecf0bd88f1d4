#pragma once
// Draws one UI subtree into a texture on the processor: every active raw image and
// sprite image under `root` (root included) in drawing order, placed by its rectangle
// relative to the root's, tinted by its colour and by the canvas groups between it and
// the root (groups above the root are ignored: the picture is of the subtree itself).
// Straight-alpha "over" blending, bilinear sampling. Works headless; the display backend
// is not needed.
#include <memory>

#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

std::shared_ptr<Texture> RenderSubtreeToTexture(const GameObject* root, int width, int height);

}  // namespace engine::ui
