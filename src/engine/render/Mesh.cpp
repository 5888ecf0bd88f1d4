/*
 * Builds CPU triangle meshes from code, outlines or OBJ text, and keeps their bounds and version
 * in step with the arrays. The builders fill positions, normals and uvs side by side, so one index
 * addresses all three, add triangles as index triples, and finish with MarkChanged, which
 * recomputes the box and bumps the version. ExtrudePolygon takes its caps from TriangulatePolygon,
 * which settles the winding of the outline first. FromObj falls back on RecalculateNormals when
 * the text names no normals. Code that edits the public arrays by hand has to call MarkChanged
 * itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// Atomic, so meshes built on several threads at once still get distinct ids; counting starts at 1.
std::atomic<std::uint64_t> g_nextMeshId{1};

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise, zero when
// the points are in line. For (0,0), (2,0), (0,1) it gives 2 * 1 - 0 * 0 = 2.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise; for a clockwise triangle the signs flip and inner points
// fail. Points on an edge count as inside, so ear clipping refuses an ear that another vertex
// merely touches.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  float d1 = Cross2(a, b, p), d2 = Cross2(b, c, p), d3 = Cross2(c, a, p);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

void AddTri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}
}  // namespace

// --- Bounds ---------------------------------------------------------------------------

void Bounds::Encapsulate(const glm::vec3& point) {
  *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}
// Both overloads grow the box they find, so a default box, which is a point at the origin, keeps
// the origin inside. Seed it with the first point or box to get a tight fit.
void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}
bool Bounds::Contains(const glm::vec3& p) const {
  auto lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}
// The boxes meet when their ranges overlap on all three axes. Comparisons are inclusive, so boxes
// that just share a face count as intersecting.
bool Bounds::Intersects(const Bounds& o) const {
  auto a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}
Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Centre moves; extents become the sum of absolute axis contributions.
  glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  // glm stores columns first, so m[j][i] is row i of column j. The absolute values pick the
  // farthest-reaching corner per axis without visiting all eight: a quarter turn about y takes
  // extents (1, 2, 3) to (3, 2, 1). The matrix must be affine, since w is dropped.
  glm::vec3 e(0.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * extents[j];
  return {c, e};
}

// --- Mesh ---------------------------------------------------------------------------

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(g_nextMeshId++) {}

// Returns a reference either to the caller's `self` or into `levels`, so it stays valid only while
// that pointer lives and `levels` is not resized.
const std::shared_ptr<Mesh>& Mesh::LevelWithin(float error, const std::shared_ptr<Mesh>& self) const {
  const std::shared_ptr<Mesh>* best = &self;
  // The last match wins, which is the coarsest because levels run from finest to coarsest. With
  // errors 0.1, 0.5 and 2, an allowance of 1 picks the 0.5 level. Slots with no mesh or no
  // triangles are passed over, so drawing falls back to a finer one.
  for (const Level& level : levels)
    if (level.mesh && level.error <= error && !level.mesh->indices.empty()) best = &level.mesh;
  return *best;
}

void Mesh::MarkChanged() {
  ++version_;
  // Without points there is no first one to seed the box with, so the bounds go back to a zero box
  // at the origin.
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 lo = positions[0], hi = positions[0];
  for (auto& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Smooths only across triangles that share an index; vertices duplicated at a seam or hard edge
// keep separate normals. Bumps the version but leaves the bounds alone, since positions do not
// move.
void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Left unnormalised on purpose: the length is twice the triangle's area, so larger triangles
    // weigh more in the sum.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // A vertex no triangle uses, or whose contributions cancel, has no direction to normalise; it
    // gets +y instead of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  ++version_;
}

// Faces: (b - a) x (c - a) points out of the solid. In this left-handed frame that is
// clockwise as seen from outside, which is the face the backend keeps.
std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
  // Each face has four vertices of its own, 24 in all, so normals stay flat and edges sharp.
  auto m = std::make_shared<Mesh>("Box");
  glm::vec3 h = size * 0.5f;
  const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto n : dirs) {
    // Two axes spanning the face, u x v = n.
    glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    u = glm::cross(v, n);
    auto base = static_cast<std::uint32_t>(m->positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      // The corner is built on the cube from -1 to 1 and scaled per axis: for size (2, 4, 6) the
      // +x face starts at (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
      m->positions.push_back((n + u * c[0] + v * c[1]) * h);
      m->normals.push_back(n);
      m->uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    AddTri(*m, base, base + 1, base + 2);
    AddTri(*m, base, base + 2, base + 3);
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Cylinder");
  // Fewer than three sides would enclose no volume.
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  const float tau = 2.0f * std::numbers::pi_v<float>;
  // Side: a ring of vertex pairs with outward normals (the seam is duplicated for uvs).
  for (int i = 0; i <= segments; ++i) {
    float t = float(i) / float(segments), a = t * tau;
    glm::vec3 n(std::cos(a), 0, std::sin(a));
    m->positions.push_back(n * radius + glm::vec3(0, -h, 0));
    m->positions.push_back(n * radius + glm::vec3(0, h, 0));
    m->normals.insert(m->normals.end(), {n, n});
    m->uvs.push_back({t, 0});
    m->uvs.push_back({t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Pairs are stored bottom then top, so segment i starts at vertex 2i: segment 0 uses 0 and 1
    // with 2 and 3. The extra pair at i == segments lets the last segment read ahead without
    // wrapping.
    std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddTri(*m, b0, t0, t1);
    AddTri(*m, b0, t1, b1);
  }
  // Each cap a fan from its first rim vertex: two triangles fewer than a fan from the middle,
  // the same disc (its texture coordinates follow its positions either way).
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
    // The caps repeat the rim positions because their normals point along y, not outwards as on
    // the side.
    auto rim = static_cast<std::uint32_t>(m->positions.size());
    for (int i = 0; i < segments; ++i) {
      float a = float(i) / float(segments) * tau;
      m->positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
      m->normals.push_back(n);
      m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 1; i + 1 < segments; ++i) {
      std::uint32_t a = rim + i, b = rim + i + 1;
      // Rising angles run from +x towards +z, and x cross z is -y, so the natural order faces
      // down; the top cap swaps two corners to face up.
      if (cap)
        AddTri(*m, rim, b, a);
      else
        AddTri(*m, rim, a, b);
    }
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>("Sphere");
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  const float pi = std::numbers::pi_v<float>;
  for (int r = 0; r <= rings; ++r) {
    float v = float(r) / float(rings), phi = v * pi;
    for (int s = 0; s <= segments; ++s) {
      float u = float(s) / float(segments), theta = u * 2.0f * pi;
      // Ring 0 is the bottom pole and the last ring the top one, so v rises with y. The column at
      // s == segments repeats the first with u = 1, to keep the texture from running backwards
      // across the seam.
      glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  auto idx = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
  // The ring at each pole is one point: its half of the pole's quads would be triangles
  // without area, which cost the rasteriser as much as any other.
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // The first triangle has two corners on ring r + 1 and collapses at the top pole; the second
      // has two on ring r and collapses at the bottom one. With 24 segments and 16 rings that
      // leaves 720 triangles of 768.
      if (r + 1 < rings) AddTri(*m, idx(r, s), idx(r + 1, s), idx(r + 1, s + 1));
      if (r > 0) AddTri(*m, idx(r, s), idx(r + 1, s + 1), idx(r, s + 1));
    }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
  auto m = std::make_shared<Mesh>("Plane");
  float w = width * 0.5f, d = depth * 0.5f;
  m->positions = {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}};
  m->normals.assign(4, glm::vec3(0, 1, 0));
  m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->indices = {0, 2, 1, 0, 3, 2};
  m->MarkChanged();
  return m;
}

std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon) {
  std::vector<std::uint32_t> out;
  std::size_t n = polygon.size();
  if (n < 3) return out;
  // Twice the signed area by the shoelace sum, in double to limit cancellation for outlines far
  // from the origin. Its sign tells the winding.
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto& a = polygon[i];
    auto& b = polygon[(i + 1) % n];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  std::vector<std::uint32_t> ring(n);
  // A clockwise outline is walked backwards, so the corner tests below can assume
  // counter-clockwise order. The entries remain indices into the caller's polygon.
  for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(area >= 0 ? i : n - 1 - i);
  // Ear clipping, O(n^2): fine for outlines of a few thousand points built once.
  std::size_t guard = 0;
  // Each pass removes one vertex, by an ear or by the fallback, so n points give n - 2 triangles.
  // A counter-clockwise square yields (3, 0, 1), then the remaining (1, 2, 3).
  while (ring.size() > 3 && guard < n * n) {
    ++guard;
    bool clipped = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      std::size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
      const auto &a = polygon[ring[ip]], &b = polygon[ring[i]], &c = polygon[ring[in]];
      if (Cross2(a, b, c) <= 0) continue;  // reflex or degenerate corner
      bool inside = false;
      for (std::size_t j = 0; j < ring.size() && !inside; ++j) {
        if (j == ip || j == i || j == in) continue;
        const auto& p = polygon[ring[j]];
        // An outline may visit one position twice, for instance where a cut joins a hole to the
        // rim. Such a twin lies on the ear's corner and would otherwise block it, as InTriangle
        // includes the border.
        if (p == a || p == b || p == c) continue;
        inside = InTriangle(p, a, b, c);
      }
      if (inside) continue;
      out.insert(out.end(), {ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Self-touching or degenerate outline: clip the first corner anyway rather than loop.
      out.insert(out.end(), {ring[ring.size() - 1], ring[0], ring[1]});
      ring.erase(ring.begin());
    }
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

std::shared_ptr<Mesh> Mesh::ExtrudePolygon(const std::vector<glm::vec2>& outline, float height, bool bottom) {
  auto m = std::make_shared<Mesh>("Extrusion");
  auto tris = TriangulatePolygon(outline);
  // An outline of fewer than three points gives an empty mesh, not null.
  if (tris.empty()) return m;
  std::size_t n = outline.size();
  // Top cap: the triangulation is counter-clockwise in (x, z); facing +y needs the reverse.
  for (auto& p : outline) {
    m->positions.push_back({p.x, height, p.y});
    m->normals.push_back({0, 1, 0});
    m->uvs.push_back(p);
  }
  for (std::size_t i = 0; i < tris.size(); i += 3) AddTri(*m, tris[i], tris[i + 2], tris[i + 1]);
  if (bottom) {
    auto base = static_cast<std::uint32_t>(m->positions.size());
    for (auto& p : outline) {
      m->positions.push_back({p.x, 0, p.y});
      m->normals.push_back({0, -1, 0});
      m->uvs.push_back(p);
    }
    for (std::size_t i = 0; i < tris.size(); i += 3) AddTri(*m, base + tris[i], base + tris[i + 1], base + tris[i + 2]);
  }
  // Walls, in the triangulation's counter-clockwise order so that each faces outwards.
  double area = 0;
  for (std::size_t i = 0; i < n; ++i)
    area += double(outline[i].x) * outline[(i + 1) % n].y - double(outline[(i + 1) % n].x) * outline[i].y;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = area >= 0 ? k : n - 1 - k;
    // For a clockwise outline j is the point before i, wrapped: with n = 4, k = 0 joins 3 to 2 and
    // k = 3 joins 0 to 3. Adding n before the remainder keeps the unsigned value from going below
    // zero.
    std::size_t j = area >= 0 ? (k + 1) % n : (2 * n - 2 - k) % n;
    glm::vec3 a(outline[i].x, 0, outline[i].y), b(outline[j].x, 0, outline[j].y);
    glm::vec3 edge = b - a;
    // Repeated points, such as a closing copy of the first, make an edge without a direction,
    // which normalize would turn into NaN.
    if (glm::length(edge) < 1e-9f) continue;
    // The edge turned a quarter towards its right, which is outwards on a counter-clockwise
    // outline: an edge along +x gives -z. The triangles below agree with it when height is
    // positive.
    glm::vec3 normal = glm::normalize(glm::vec3(edge.z, 0, -edge.x));
    auto base = static_cast<std::uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(), {a, b, b + glm::vec3(0, height, 0), a + glm::vec3(0, height, 0)});
    m->normals.insert(m->normals.end(), {normal, normal, normal, normal});
    m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    AddTri(*m, base, base + 2, base + 1);
    AddTri(*m, base, base + 3, base + 2);
  }
  m->MarkChanged();
  return m;
}

namespace {
// Consumes the number from the front of `s`, so successive calls read x, y and z in turn.
// from_chars ignores the locale but does not skip blanks, hence the loop.
bool ParseFloat(std::string_view& s, float& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc{}) return false;
  s.remove_prefix(static_cast<std::size_t>(p - s.data()));
  return true;
}
}  // namespace

// Reads line by line and ignores other statements. A face can refer only to v, vt and vn lines
// above it, because indices are checked against what has been read so far.
std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string& error, std::string name) {
  std::vector<glm::vec3> v, vn;
  std::vector<glm::vec2> vt;
  auto m = std::make_shared<Mesh>(std::move(name));
  bool anyNormals = false;
  std::size_t lineNo = 0;
  while (!text.empty()) {
    auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("v ")) {
      line.remove_prefix(2);
      glm::vec3 p;
      if (!ParseFloat(line, p.x) || !ParseFloat(line, p.y) || !ParseFloat(line, p.z)) {
        error = "bad vertex on line " + std::to_string(lineNo);
        return nullptr;
      }
      v.push_back(p);
    } else if (line.starts_with("vn ")) {
      line.remove_prefix(3);
      glm::vec3 p;
      if (!ParseFloat(line, p.x) || !ParseFloat(line, p.y) || !ParseFloat(line, p.z)) {
        error = "bad normal on line " + std::to_string(lineNo);
        return nullptr;
      }
      vn.push_back(p);
    } else if (line.starts_with("vt ")) {
      line.remove_prefix(3);
      glm::vec2 p;
      if (!ParseFloat(line, p.x) || !ParseFloat(line, p.y)) {
        error = "bad uv on line " + std::to_string(lineNo);
        return nullptr;
      }
      vt.push_back(p);
    } else if (line.starts_with("f ")) {
      line.remove_prefix(2);
      std::vector<std::uint32_t> face;
      while (true) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) break;
        auto end = line.find_first_of(" \t");
        std::string_view tok = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
        // Zero stands for an absent part, which OBJ's 1-based numbering leaves free. "7//3" gives
        // {7, 0, 3}: position 7, no uv, normal 3.
        long idx[3] = {0, 0, 0};
        for (int k = 0; k < 3 && !tok.empty(); ++k) {
          auto slash = tok.find('/');
          std::string_view part = tok.substr(0, slash);
          if (!part.empty()) std::from_chars(part.data(), part.data() + part.size(), idx[k]);
          tok = slash == std::string_view::npos ? std::string_view{} : tok.substr(slash + 1);
        }
        auto resolve = [](long i, std::size_t count) -> long {
          return i < 0 ? long(count) + i : i - 1;  // OBJ is 1-based; negatives count back
        };
        long pi = resolve(idx[0], v.size()), ti = idx[1] ? resolve(idx[1], vt.size()) : -1,
             ni = idx[2] ? resolve(idx[2], vn.size()) : -1;
        // Checked before the lookups below. -1 also marks an absent uv or normal, so a part that
        // was given but resolves below zero needs its own test: -9 with eight uvs gives -1.
        if (pi < 0 || pi >= long(v.size()) || ti >= long(vt.size()) || ni >= long(vn.size()) ||
            (idx[1] && ti < 0) || (idx[2] && ni < 0)) {
          error = "index out of range on line " + std::to_string(lineNo);
          return nullptr;
        }
        // Every face corner becomes a new vertex, with no sharing between faces, so computed
        // normals do not blend from one face to the next.
        face.push_back(static_cast<std::uint32_t>(m->positions.size()));
        m->positions.push_back(v[pi]);
        m->uvs.push_back(ti >= 0 ? vt[ti] : glm::vec2(0.0f));
        m->normals.push_back(ni >= 0 ? vn[ni] : glm::vec3(0.0f));
        anyNormals |= ni >= 0;
      }
      // Fans from the first corner in file order, keeping the file's winding; a quad gives (0, 1,
      // 2) and (0, 2, 3). This suits convex polygons.
      for (std::size_t k = 1; k + 1 < face.size(); ++k) AddTri(*m, face[0], face[k], face[k + 1]);
    }
  }
  if (m->indices.empty()) {
    error = "no faces";
    return nullptr;
  }
  if (!anyNormals) m->RecalculateNormals();
  // Needed even after RecalculateNormals, which does not compute the bounds.
  m->MarkChanged();
  return m;
}

}  // namespace engine
