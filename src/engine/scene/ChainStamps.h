#pragma once
// What a world matrix was worked out from: the stamps up a transform's parent chain. The same
// stamps mean the same world matrix (see Transform::stamp), so what follows from it (a
// renderer's or a collider's world box) may be kept from one frame to the next.
#include <array>
#include <cstdint>

#include "engine/scene/Transform.h"

namespace engine {

class ChainStamps {
 public:
  static constexpr int kDepth = 8;  // deeper chains are never taken for unchanged
  // Whether `t`'s chain has the stamps recorded last; records its own either way.
  bool Unchanged(const Transform& t) {
    std::array<std::uint64_t, kDepth> now;
    int depth = 0;
    for (const Transform* c = &t; c; c = c->parent()) {
      if (depth == kDepth) {
        depth_ = 0;
        return false;
      }
      now[std::size_t(depth++)] = c->stamp();
    }
    bool same = depth == depth_;
    for (int i = 0; same && i < depth; ++i) same = now[std::size_t(i)] == stamps_[std::size_t(i)];
    stamps_ = now;
    depth_ = depth;
    return same;
  }
  void Forget() { depth_ = 0; }

 private:
  std::array<std::uint64_t, kDepth> stamps_{};
  int depth_ = 0;  // 0: nothing recorded
};

}  // namespace engine
