#pragma once
// The renderers under a map object (a border strip, a pipe), looked up once and kept as weak
// handles. The list is walked again when it was empty or one of its renderers has gone, so
// a rebuilt child is picked up and a destroyed one is never touched.
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace graft {

class RendererCache {
 public:
  using List = std::vector<engine::Handle<engine::Renderer>>;

  const List& Of(engine::GameObject* root) {
    auto& cached = lists_[root];
    bool stale = cached.empty();
    for (const auto& r : cached) stale = stale || !r;
    if (stale) {
      cached.clear();
      for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) cached.emplace_back(r);
    }
    return cached;
  }
  void Clear() { lists_.clear(); }

 private:
  std::unordered_map<const engine::GameObject*, List> lists_;
};

}  // namespace graft
