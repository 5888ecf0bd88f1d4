#pragma once
// The glow's blur and its addition run only over the cells of the glow target near a texel
// that glows: those within the blur's reach of one are marked, and each marked run of a row
// of cells becomes a rectangle, grown by a margin for the blur. Grown rows overlap their
// neighbours, and every texel covered twice was blurred twice (13 reads each on a software
// rasteriser). So the rectangles are handed over as their union, cut into bands at every
// edge they have in y, each band's spans merged: the same pixels, each covered once, with
// the union's outer edges at exactly the coordinates the rectangles had. Bands with the
// same spans are joined into one.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GlowTiles {
  const std::uint8_t* marked;  // tilesX * tilesY, rows from the bottom of the frame; nonzero: marked
  int tilesX, tilesY;
  int tilePixels;     // a cell's side, in the grid's own units
  int width, height;  // of the grid (a frame in pixels, the glow target in texels)
};

// Marks, in `cells` (cellsX * cellsY of them, rows from the bottom), each square of `cell`
// texels of a width x height target holding a texel at most `reach` texels from a lit one
// in x and in y. A texel is lit where its word (as read back) has a bit of `litBits`.
// Returns whether any texel is lit.
bool MarkNearLit(const std::uint32_t* texels, int width, int height, std::uint32_t litBits, int reach, int cell,
                 std::vector<std::uint8_t>& cells, int& cellsX, int& cellsY);

// Appends to `quads` two triangles a rectangle (x, y pairs in clip space, counter-clockwise
// as the tiles always were) covering each marked run of a row, grown by `grow` (clip units,
// x and y), clamped to the frame; no two rectangles overlap.
void CoverGlowTiles(const GlowTiles& tiles, glm::vec2 grow, std::vector<float>& quads);

}  // namespace engine
