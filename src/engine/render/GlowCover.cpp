#include "engine/render/GlowCover.h"

#include <algorithm>

namespace engine {
namespace {

struct Span {
  float a, b;
  bool operator==(const Span&) const = default;
};

struct Row {
  float lo, hi;
  std::size_t first, count;  // its spans
};

void Rect(std::vector<float>& quads, const Span& s, float y0, float y1) {
  quads.insert(quads.end(), {s.a, y0, s.b, y0, s.b, y1, s.a, y0, s.b, y1, s.a, y1});
}

}  // namespace

void CoverGlowTiles(const GlowTiles& t, glm::vec2 grow, std::vector<float>& quads) {
  const float w = float(std::max(t.width, 1)), h = float(std::max(t.height, 1));
  auto clip = [](float pixel, float size) { return std::clamp(pixel / size * 2 - 1, -1.0f, 1.0f); };
  thread_local std::vector<Row> rows;
  thread_local std::vector<Span> spans, band, open;
  thread_local std::vector<float> edges;
  rows.clear();
  spans.clear();
  edges.clear();
  for (int y = 0; y < t.tilesY; ++y) {
    Row row{std::max(clip(float(y * t.tilePixels), h) - grow.y, -1.0f),
            std::min(clip(float((y + 1) * t.tilePixels), h) + grow.y, 1.0f), spans.size(), 0};
    for (int x = 0; x < t.tilesX;) {
      if (!t.marked[std::size_t(y * t.tilesX + x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < t.tilesX && t.marked[std::size_t(y * t.tilesX + end)]) ++end;
      spans.push_back({std::max(clip(float(x * t.tilePixels), w) - grow.x, -1.0f),
                       std::min(clip(float(end * t.tilePixels), w) + grow.x, 1.0f)});
      x = end;
    }
    row.count = spans.size() - row.first;
    if (row.count == 0 || !(row.lo < row.hi)) {
      spans.resize(row.first);
      continue;
    }
    rows.push_back(row);
    edges.push_back(row.lo);
    edges.push_back(row.hi);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Between two neighbouring edges every row either covers the whole band or none of it.
  open.clear();
  float openFrom = 0.0f;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const float y0 = edges[i], y1 = edges[i + 1];
    band.clear();
    for (const Row& row : rows)
      if (row.lo <= y0 && row.hi >= y1) band.insert(band.end(), spans.begin() + std::ptrdiff_t(row.first),
                                                    spans.begin() + std::ptrdiff_t(row.first + row.count));
    std::sort(band.begin(), band.end(), [](const Span& p, const Span& q) { return p.a < q.a; });
    std::size_t merged = 0;
    for (const Span& s : band) {
      if (merged > 0 && s.a <= band[merged - 1].b)
        band[merged - 1].b = std::max(band[merged - 1].b, s.b);
      else
        band[merged++] = s;
    }
    band.resize(merged);
    if (band == open) continue;
    for (const Span& s : open) Rect(quads, s, openFrom, y0);
    std::swap(open, band);
    openFrom = y0;
  }
  if (!edges.empty())
    for (const Span& s : open) Rect(quads, s, openFrom, edges.back());
}

}  // namespace engine
