#include "engine/render/DrawRuns2D.h"

#include <algorithm>

namespace engine {
namespace {

// How far back a quad looks for a run to join, and how many quads of a run it compares
// itself with one by one before it gives up and counts the run as in the way.
constexpr std::size_t kLookBack = 32;
constexpr std::size_t kComparedOneByOne = 256;

const std::shared_ptr<Texture> kPlain;

// A quad reads only opaque white when every texel its samples may touch is white and it
// is drawn no smaller than its texels (so the full-size level is the one sampled).
bool ReadsOnlyWhite(const DrawList2D& list, std::uint32_t firstIndex, const Texture& t) {
  if (!t.HasPixelsInMemory()) return false;  // not decoded again just to look
  const auto q = list.UprightQuadAt(firstIndex);
  if (!q) return false;
  const float texels = std::max((q->u1 - q->u0) * float(t.width()), (q->v1 - q->v0) * float(t.height()));
  if (texels > std::min(q->x1 - q->x0, q->y1 - q->y0)) return false;
  return TexelsAllHave(t, q->u0, q->v0, q->u1, q->v1, 0xFFFFFFFFu, 1024);
}

}  // namespace

bool DrawRuns2D::TexturesUnchanged() const {
  return std::all_of(read_.begin(), read_.end(), [](const auto& r) { return r.first->version() == r.second; });
}

void DrawRuns2D::Build(const DrawList2D& list, std::uint32_t from) {
  vertices.clear();
  runs.clear();
  pieces_.clear();
  read_.clear();
  used_ = 0;
  const auto nIdx = static_cast<std::uint32_t>(list.indices.size());
  const auto nVert = static_cast<std::uint32_t>(list.vertices.size());

  auto place = [&](std::uint32_t command, std::uint32_t firstIndex, std::uint32_t count) {
    const DrawCommand2D& cmd = list.commands[command];
    const std::shared_ptr<Texture>* texture = &cmd.texture;
    if (cmd.texture && cmd.effect == DrawEffect2D::None && count == 6) {
      if (std::none_of(read_.begin(), read_.end(), [&](const auto& r) { return r.first == cmd.texture; }))
        read_.emplace_back(cmd.texture, cmd.texture->version());
      if (ReadsOnlyWhite(list, firstIndex, *cmd.texture)) texture = &kPlain;
    }
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    const std::uint32_t rgba = list.vertices[list.indices[firstIndex]].rgba;
    bool oneColour = true, opaque = !*texture && cmd.effect == DrawEffect2D::None;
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
      if (*p.texture == *texture && *p.clip == cmd.clip && p.effect == cmd.effect) {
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
      fresh.texture = texture;
      fresh.clip = &cmd.clip;
      fresh.effect = cmd.effect;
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
    DrawRun2D run{*p.texture, *p.clip, p.effect, static_cast<std::uint32_t>(vertices.size()), 0};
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
