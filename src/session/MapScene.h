#pragma once
// The map you play on, added to the game scene: the game camera with its model and the
// player's controls, the world's extent, the sea, the clouds and their shadows under the
// sun, the leaders' idle scheduler and the pipe materials. Headless too, so seeded draws
// are the same in every mode.
namespace graft {

struct MapSceneTuning {
  // Fitted to the built-in map (about 101 x 39 units): the farthest zoom shows most of the
  // land, the closest lets a small country's leader be tapped.
  float minZoom = 4.0f;
  float maxZoom = 24.0f;
  float fieldOfView = 55.0f;
  float pitch = 72.0f;             // degrees below the horizon, looking north
  float orthographicSize = 20.0f;  // sets the camera's margins (and the phone's extra reach)
  float edgeWest = 14.63f, edgeEast = 14.63f, edgeSouth = 4.47f, edgeNorth = 17.87f;
  // How far, in pixels, a far view's coarser map may stray from the full one: the full map
  // itself strays about this far at the closest zoom.
  float levelPixels = 2.0f;
};

void BuildMapScene();
const MapSceneTuning& MapTuning();

}  // namespace graft
