#include "engine/render/DrawRuns2D.h"

#include <algorithm>

namespace engine {
namespace {

// How far back a quad looks for a run to join, and how many quads of a run it compares
// itself with one by one before it gives up and counts the run as in the way.
constexpr std::size_t kLookBack = 32;
constexpr std::size_t kComparedOneByOne = 256;

bool SameState(const DrawCommand2D& a, const DrawCommand2D& b) {
  return a.texture == b.texture && a.clip == b.clip && a.effect == b.effect;
}

}  // namespace

void DrawRuns2D::Build(const DrawList2D& list, std::uint32_t from) {
  vertices.clear();
  runs.clear();
  pieces_.clear();
  used_ = 0;
  const auto nIdx = static_cast<std::uint32_t>(list.indices.size());
  const auto nVert = static_cast<std::uint32_t>(list.vertices.size());

  auto place = [&](std::uint32_t command, std::uint32_t firstIndex, std::uint32_t count) {
    const DrawCommand2D& cmd = list.commands[command];
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    const std::uint32_t rgba = list.vertices[list.indices[firstIndex]].rgba;
    bool oneColour = true, opaque = !cmd.texture && cmd.effect == DrawEffect2D::None;
    for (std::uint32_t i = firstIndex; i < firstIndex + count; ++i) {
      const Vertex2D& v = list.vertices[list.indices[i]];
      box = {std::min(box.x0, v.x), std::min(box.y0, v.y), std::max(box.x1, v.x), std::max(box.y1, v.y)};
      oneColour = oneColour && v.rgba == rgba;
      opaque = opaque && (v.rgba & 0xFFu) == 0xFFu;
    }
    // Only what the scissor lets through can be in another quad's way (a pixel of margin
    // for the scissor's rounding to whole pixels).
    const ClipRect& c = cmd.clip;
    box = {std::max(box.x0, c.x - 1), std::max(box.y0, c.y - 1), std::min(box.x1, c.x + c.width + 1),
           std::min(box.y1, c.y + c.height + 1)};
    if (box.x0 > box.x1 || box.y0 > box.y1) return;
    auto piece = static_cast<std::uint32_t>(pieces_.size());
    pieces_.push_back({firstIndex, count, box, oneColour, opaque});

    std::size_t target = used_;
    for (std::size_t back = 0; back < std::min(used_, kLookBack); ++back) {
      const Pending& p = pending_[used_ - 1 - back];
      if (SameState(list.commands[p.command], cmd)) {
        target = used_ - 1 - back;
        break;
      }
      if (!p.box.Touches(box)) continue;
      if (p.pieces.size() > kComparedOneByOne) break;
      bool inTheWay = std::any_of(p.pieces.begin(), p.pieces.end(),
                                  [&](std::uint32_t other) { return pieces_[other].box.Touches(box); });
      if (inTheWay) break;
    }
    if (target == used_) {
      if (used_ == pending_.size()) pending_.emplace_back();
      Pending& fresh = pending_[used_++];
      fresh.command = command;
      fresh.box = box;
      fresh.pieces.clear();
    }
    Pending& p = pending_[target];
    p.box = {std::min(p.box.x0, box.x0), std::min(p.box.y0, box.y0), std::max(p.box.x1, box.x1),
             std::max(p.box.y1, box.y1)};
    p.pieces.push_back(piece);
  };
  auto valid = [&](std::uint32_t firstIndex, std::uint32_t count) {
    for (std::uint32_t i = firstIndex; i < firstIndex + count; ++i)
      if (list.indices[i] >= nVert) return false;
    return true;
  };

  for (std::uint32_t command = 0; command < list.commands.size(); ++command) {
    const DrawCommand2D& cmd = list.commands[command];
    if (cmd.indexCount == 0 || cmd.firstIndex >= nIdx) continue;
    std::uint32_t end = cmd.firstIndex + std::min(cmd.indexCount, nIdx - cmd.firstIndex) / 3 * 3;
    if (end <= from) continue;
    // Quads as AddQuad makes them; anything else triangle by triangle.
    std::uint32_t begin = std::max(cmd.firstIndex, from);
    std::uint32_t step = (end - begin) % 6 == 0 && (begin - cmd.firstIndex) % 6 == 0 ? 6 : 3;
    for (std::uint32_t i = begin; i < end; i += step) {
      if (valid(i, step)) {
        place(command, i, step);
        continue;
      }
      for (std::uint32_t t = i; t < i + step; t += 3)
        if (valid(t, 3)) place(command, t, 3);
    }
  }

  for (std::size_t r = 0; r < used_; ++r) {
    const Pending& p = pending_[r];
    const DrawCommand2D& cmd = list.commands[p.command];
    DrawRun2D run{cmd.texture, cmd.clip, cmd.effect, static_cast<std::uint32_t>(vertices.size()), 0};
    for (std::uint32_t piece : p.pieces) {
      const Piece& q = pieces_[piece];
      run.oneColourEach = run.oneColourEach && q.oneColour;
      run.opaque = run.opaque && q.opaque;
      for (std::uint32_t i = q.firstIndex; i < q.firstIndex + q.indexCount; ++i)
        vertices.push_back(list.vertices[list.indices[i]]);
    }
    run.vertexCount = static_cast<std::uint32_t>(vertices.size()) - run.firstVertex;
    runs.push_back(std::move(run));
  }
}

}  // namespace engine
