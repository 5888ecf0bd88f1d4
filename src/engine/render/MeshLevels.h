#pragma once
// Which level of detail a view draws. A view allows one error, in world units, for every
// levelled mesh it draws in a frame: what `Graphics::levelPixels` pixels cover at the nearest
// levelled thing in view. One error for the whole view keeps neighbours that share an edge on
// the same level, so no seam opens between them.
//
// The error is kept from frame to frame, so that a view resting at a level's edge does not
// flicker between two: a view that needs finer detail gets it at once, one that could take
// coarser takes only what it would still allow with a fifth less (kLevelHysteresis), so a
// level comes in a little past its edge and goes out at it.
namespace engine {

class Camera;

// World units that one pixel covers `distance` in front of the camera, on a target `height`
// pixels tall.
float UnitsPerPixel(const Camera& camera, int height, float distance);

// The error a view keeps this frame, from the one it kept last frame (negative: none yet)
// and the one it may take now.
float KeptLevelError(float kept, float allowed);

// How far past a level's edge a view that grows coarser takes it.
inline constexpr float kLevelHysteresis = 1.2f;

}  // namespace engine
