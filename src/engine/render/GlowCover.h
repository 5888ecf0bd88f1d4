#pragma once
// The glow's blur and its addition run over the screen tiles near something that glows,
// each marked run of a row of tiles as a rectangle grown by a margin. Grown rows overlap
// their neighbours, and every texel of the blur covered twice was blurred twice (13 reads
// each on a software rasteriser). So the rectangles are handed over as their union, cut
// into bands at every edge they have in y, each band's spans merged: the same pixels, each
// covered once, with the union's outer edges at exactly the coordinates the rectangles
// had. Bands with the same spans are joined into one.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct GlowTiles {
  const std::uint8_t* marked;  // tilesX * tilesY, rows from the bottom of the frame; nonzero: marked
  int tilesX, tilesY;
  int tilePixels;
  int width, height;  // of the frame, in pixels
};

// Appends to `quads` two triangles a rectangle (x, y pairs in clip space, counter-clockwise
// as the tiles always were) covering each marked run of a row, grown by `grow` (clip units,
// x and y), clamped to the frame; no two rectangles overlap.
void CoverGlowTiles(const GlowTiles& tiles, glm::vec2 grow, std::vector<float>& quads);

}  // namespace engine
