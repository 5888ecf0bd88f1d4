#pragma once
// Internal to the renderer: the live renderable components, kept by their OnEnable and
// OnDisable so the backend never walks the scene. Lists are in enable order.
#include <algorithm>
#include <vector>

namespace engine {

class Renderer;
class Camera;
class Light;
class DecalProjector;
class OutlineHighlight;

struct RenderRegistry {
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<DecalProjector*> decals;
  std::vector<OutlineHighlight*> outlines;

  static RenderRegistry& Get();
  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
};

}  // namespace engine
