#include "engine/render/GlowCover.h"

#include <algorithm>
#include <cstring>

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

bool MarkNearLit(const std::uint32_t* texels, int width, int height, std::uint32_t litBits, int reach, int cell,
                 std::vector<std::uint8_t>& cells, int& cellsX, int& cellsY) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  cell = std::max(cell, 1);
  reach = std::max(reach, 0);
  cellsX = (width + cell - 1) / cell;
  cellsY = (height + cell - 1) / cell;
  cells.assign(std::size_t(cellsX) * std::size_t(cellsY), 0);
  // One bit a texel, a row of words a row.
  const int words = (width + 63) / 64;
  thread_local std::vector<std::uint64_t> lit, near;
  lit.assign(std::size_t(words) * std::size_t(height), 0);
  bool any = false;
  for (int y = 0; y < height; ++y) {
    std::uint64_t* row = &lit[std::size_t(y) * std::size_t(words)];
    const std::uint32_t* from = texels + std::size_t(y) * std::size_t(width);
    bool rowLit = false;
    for (int i = 0; i < words; ++i) {
      // Most of the target is dark: a word's texels are looked at one by one only when one is lit.
      const int x0 = i * 64, n = std::min(64, width - x0);
      std::uint32_t seen = 0;
      if (n == 64)
        for (int k = 0; k < 64; ++k) seen |= from[x0 + k];  // a fixed count, which the compiler widens
      else
        for (int k = 0; k < n; ++k) seen |= from[x0 + k];
      if (!(seen & litBits)) continue;
      for (int k = 0; k < n; ++k) row[i] |= std::uint64_t((from[x0 + k] & litBits) != 0) << k;
      rowLit = true;
    }
    if (!rowLit) continue;
    any = true;
    // Spread along the row, a texel a step each way (past its end too, where nothing reads).
    for (int step = 0; step < reach; ++step) {
      std::uint64_t carry = 0;
      for (int i = 0; i < words; ++i) {
        const std::uint64_t word = row[i], next = i + 1 < words ? row[i + 1] : 0;
        row[i] = word | word << 1 | carry | word >> 1 | next << 63;
        carry = word >> 63;
      }
    }
  }
  if (!any) return false;
  near.assign(std::size_t(words), 0);
  for (int cy = 0; cy < cellsY; ++cy) {
    // Every row a texel of this row of cells is within reach of.
    const int y0 = std::max(cy * cell - reach, 0), y1 = std::min(cy * cell + cell - 1 + reach, height - 1);
    std::fill(near.begin(), near.end(), 0);
    std::uint64_t seen = 0;
    for (int y = y0; y <= y1; ++y)
      for (int i = 0; i < words; ++i) seen |= near[std::size_t(i)] |= lit[std::size_t(y) * std::size_t(words) + std::size_t(i)];
    if (!seen) continue;
    std::uint8_t* marks = &cells[std::size_t(cy) * std::size_t(cellsX)];
    if (64 % cell == 0) {
      // Cells that split a word evenly: each word's bits folded to one a cell.
      const int perWord = 64 / cell;
      for (int i = 0; i < words; ++i) {
        std::uint64_t folded = near[std::size_t(i)];
        for (int span = 1; span < cell; span *= 2) folded |= folded >> span;
        if (!folded) continue;
        const int first = i * perWord, count = std::min(perWord, cellsX - first);
        for (int k = 0; k < count; ++k) marks[first + k] = std::uint8_t(folded >> (k * cell) & 1);
      }
      continue;
    }
    for (int cx = 0; cx < cellsX; ++cx) {
      // Any bit of the cell's texels, a word's share at a time.
      const int end = std::min(cx * cell + cell, width);
      for (int x = cx * cell; x < end;) {
        const int bit = x % 64, take = std::min(64 - bit, end - x);
        const std::uint64_t mask = (take == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << take) - 1) << bit;
        if (near[std::size_t(x / 64)] & mask) {
          marks[cx] = 1;
          break;
        }
        x += take;
      }
    }
  }
  return true;
}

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
    const std::uint8_t* marked = t.marked + std::size_t(y) * std::size_t(t.tilesX);
    for (int x = 0; x < t.tilesX;) {
      if (std::uint64_t eight = 0; x + 8 <= t.tilesX && (std::memcpy(&eight, marked + x, 8), eight == 0)) {
        x += 8;  // most cells are not marked: eight at a time
        continue;
      }
      if (!marked[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < t.tilesX && marked[end]) ++end;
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
  // Between two neighbouring edges every row either covers the whole band or none of it;
  // as both ends of the rows rise with the row, those covering a band are a run of them.
  open.clear();
  float openFrom = 0.0f;
  std::size_t from = 0, to = 0;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const float y0 = edges[i], y1 = edges[i + 1];
    while (from < rows.size() && rows[from].hi < y1) ++from;
    while (to < rows.size() && rows[to].lo <= y0) ++to;
    band.clear();
    for (std::size_t r = from; r < to; ++r)
      band.insert(band.end(), spans.begin() + std::ptrdiff_t(rows[r].first),
                  spans.begin() + std::ptrdiff_t(rows[r].first + rows[r].count));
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
