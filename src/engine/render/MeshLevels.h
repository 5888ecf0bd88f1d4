#pragma once
// Which level of detail a view draws. A view allows one error, in world units, for every
// levelled mesh it draws in a frame: what `Graphics::levelPixels` pixels cover at the nearest
// levelled thing in view. One error for the whole view keeps neighbours that share an edge on
// the same level, so no seam opens between them.
//
// The error is kept from frame to frame, so that a view resting at a level's edge does not
// flicker between two: a view that needs finer detail gets it at once, one that could take
// coarser waits until it may take a quarter more than it keeps.
namespace engine {

class Camera;

// World units that one pixel covers `distance` in front of the camera, on a target `height`
// pixels tall.
float UnitsPerPixel(const Camera& camera, int height, float distance);

// The error a view keeps this frame, from the one it kept last frame (negative: none yet)
// and the one it may take now.
float KeptLevelError(float kept, float allowed);

// How much coarser a view's allowance must grow before the view takes it.
inline constexpr float kLevelHysteresis = 1.25f;

}  // namespace engine
