#pragma once
// Turns a 2D draw list into as few draw calls as the picture allows. A quad may join an
// earlier run of the same texture, effect and clip when nothing drawn between that run and
// the quad touches the pixels the quad covers: blending only has to keep the painter's
// order where things overlap. So a panel's fills and its labels, alternating in the list,
// become one run of fills and one run of text; a label over its own button still waits for
// the button.
//
// A textured quad that reads nothing but opaque white (the middle of a panel cut from the
// interface atlas) draws as its plain colour: the same pixels, nothing sampled.
//
// The runs' vertices are spelt out (three per triangle, no index list), in drawing order.
// Triangles with an index outside the list, or wholly outside their clip rectangle, are
// left out: they would draw nothing or garbage.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

struct DrawRun2D {
  std::shared_ptr<Texture> texture;  // null: plain colour, nothing sampled
  ClipRect clip;
  DrawEffect2D effect = DrawEffect2D::None;
  std::uint32_t firstVertex = 0, vertexCount = 0;
  bool oneColourEach = true;  // each triangle's corners share one colour: none to blend
  bool opaque = true;         // plain colour at full alpha: covers what is under it
};

class DrawRuns2D {
 public:
  // Replaces the runs with those of `list`, leaving out the indices before `from` (what a
  // covering quad hides).
  void Build(const DrawList2D& list, std::uint32_t from = 0);
  // Whether the textures whose pixels the build read are unchanged since.
  bool TexturesUnchanged() const;

  std::vector<Vertex2D> vertices;
  std::vector<DrawRun2D> runs;

 private:
  struct Box {
    float x0, y0, x1, y1;
    bool Touches(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  };
  struct Piece {  // a quad, or a lone triangle
    std::uint32_t firstIndex, indexCount;
    Box box;
    bool oneColour;
    bool opaque;
  };
  struct Pending {
    const std::shared_ptr<Texture>* texture;  // the run's state
    const ClipRect* clip;
    DrawEffect2D effect;
    Box box;  // around all its pieces
    std::vector<std::uint32_t> pieces;
  };
  std::vector<std::pair<std::shared_ptr<Texture>, std::uint32_t>> read_;  // and their versions
  std::vector<Piece> pieces_;
  std::vector<Pending> pending_;
  std::size_t used_ = 0;  // entries of pending_ in use; the rest keep their buffers
};

}  // namespace engine
