#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>


#include "engine/core/Parallel.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
struct Grid {
  bool built = false;
  std::uint64_t generation = 0;  // bumped by every Build and Clear
  float cell = 0.25f;
  glm::vec2 origin{0.0f};  // x, z of cell (0, 0)'s corner
  int width = 0, depth = 0;
  std::vector<float> height;  // NaN: not walkable
  std::vector<std::int16_t> blocked;
  std::vector<std::uint8_t> uncarved;  // cells of links that obstacles never close
  // What the path search reads, per cell of the grid with a closed ring round it (so that a
  // neighbour needs no bounds test): kPassOpen where Walkable, kPassCarved where Carved,
  // kPassGround where there is ground at all, carved or not. Kept in step by every change of
  // height, blocked or uncarved through Refresh.
  std::vector<std::uint8_t> pass;
  static constexpr std::uint8_t kPassOpen = 1, kPassCarved = 2, kPassGround = 4;
  std::uint64_t groundEdits = 0;  // bumped whenever a link lays new ground

  int Padded(int x, int z) const { return (z + 1) * (width + 2) + (x + 1); }
  void Refresh(int x, int z) {
    const int i = Index(x, z);
    const bool carved = blocked[i] > 0 && !uncarved[i];
    const bool ground = !std::isnan(height[i]);
    pass[Padded(x, z)] = static_cast<std::uint8_t>((ground && !carved ? kPassOpen : 0) | (carved ? kPassCarved : 0) |
                                                   (ground ? kPassGround : 0));
  }
  void RefreshAll() {
    pass.assign(static_cast<std::size_t>(width + 2) * (depth + 2), 0);
    for (int z = 0; z < depth; ++z)
      for (int x = 0; x < width; ++x) Refresh(x, z);
  }

  bool InBounds(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < depth; }
  int Index(int x, int z) const { return z * width + x; }
  bool Walkable(int x, int z) const {
    if (!InBounds(x, z)) return false;
    int i = Index(x, z);
    return !std::isnan(height[i]) && (blocked[i] <= 0 || uncarved[i]);
  }
  bool Carved(int x, int z) const {
    return InBounds(x, z) && blocked[Index(x, z)] > 0 && !uncarved[Index(x, z)];
  }
  glm::ivec2 CellOf(const glm::vec3& p) const {
    return {static_cast<int>(std::floor((p.x - origin.x) / cell)), static_cast<int>(std::floor((p.z - origin.y) / cell))};
  }
  glm::vec3 Center(int x, int z) const {
    return {origin.x + (x + 0.5f) * cell, height[Index(x, z)], origin.y + (z + 0.5f) * cell};
  }
};
StaticState<Grid> g_grid(1);

// Carving obstacles that are enabled; a build re-applies them to the new grid.
struct Obstacles {
  std::vector<Handle<NavMeshObstacle>> live;
};
StaticState<Obstacles> g_obstacles(1);
std::uint64_t g_nextGeneration = 1;

std::optional<glm::ivec2> NearestWalkable(const Grid& g, const glm::vec3& p, float maxDistance) {
  glm::ivec2 c = g.CellOf(p);
  if (g.Walkable(c.x, c.y)) return c;
  int reach = static_cast<int>(std::ceil(maxDistance / g.cell)) + 1;
  std::optional<glm::ivec2> best;
  float bestD = std::numeric_limits<float>::max();
  for (int r = 1; r <= reach; ++r) {
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        int x = c.x + dx, z = c.y + dz;
        if (!g.Walkable(x, z)) continue;
        glm::vec3 q = g.Center(x, z);
        float d = glm::length(glm::vec2(q.x - p.x, q.z - p.z));
        if (d <= maxDistance + g.cell * 0.5f && d < bestD) {
          bestD = d;
          best = glm::ivec2(x, z);
        }
      }
    if (best && r * g.cell > bestD + g.cell) break;
  }
  return best;
}

bool LineWalkable(const Grid& g, glm::ivec2 a, glm::ivec2 b) {
  // Supercover-ish walk: sample at quarter-cell steps.
  glm::vec2 fa(a), fb(b);
  float len = glm::length(fb - fa);
  int steps = std::max(1, static_cast<int>(std::ceil(len * 4)));
  for (int i = 0; i <= steps; ++i) {
    glm::vec2 p = fa + (fb - fa) * (static_cast<float>(i) / steps);
    if (!g.Walkable(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)))) return false;
  }
  return true;
}
}  // namespace

void NavMesh::Build(std::uint32_t layerMask, float cellSize) {
  Grid g;
  g.cell = std::max(cellSize, 0.01f);
  Aabb all{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  std::vector<Collider*> colliders;
  for (Collider* c : Physics::Colliders())
    if (!c->isTrigger() && (layerMask & (1u << (c->gameObject()->layer() & 31)))) {
      colliders.push_back(c);
      Aabb b = c->bounds();
      all.Encapsulate(b.min);
      all.Encapsulate(b.max);
    }
  if (colliders.empty()) {
    *g_grid = Grid{};
    return;
  }
  // One cell of margin on every side, so that links may end just off the land.
  g.origin = {all.min.x - g.cell, all.min.z - g.cell};
  g.width = static_cast<int>(std::ceil((all.max.x - all.min.x) / g.cell)) + 2;
  g.depth = static_cast<int>(std::ceil((all.max.z - all.min.z) / g.cell)) + 2;
  g.height.assign(static_cast<std::size_t>(g.width) * g.depth, std::numeric_limits<float>::quiet_NaN());
  g.blocked.assign(g.height.size(), 0);
  g.uncarved.assign(g.height.size(), 0);
  float top = all.max.y + 1.0f;
  float drop = all.max.y - all.min.y + 2.0f;
  // The cells under each collider's bounds.
  struct Span {
    const Collider* collider;
    int x0, x1, z0, z1;
  };
  std::vector<Span> spans;
  for (Collider* c : colliders) {
    Aabb b = c->bounds();
    glm::ivec2 lo = g.CellOf(b.min), hi = g.CellOf(b.max);
    Span s{c, std::max(lo.x, 0), std::min(hi.x, g.width - 1), std::max(lo.y, 0), std::min(hi.y, g.depth - 1)};
    if (s.x0 <= s.x1 && s.z0 <= s.z1) spans.push_back(s);
  }
  // A cell's height is the highest hit of the colliders in their order. Rows of cells are
  // cast on a few threads, each row by one thread and against the colliders in that order:
  // the colliders are only read, and the grid is the same whichever thread cast a row.
  constexpr int kRowsPerJob = 4;
  const auto jobs = static_cast<std::size_t>((g.depth + kRowsPerJob - 1) / kRowsPerJob);
  RunJobsTogether(jobs, 4, [&](std::size_t job) {
    std::vector<Ray> rays;
    std::vector<std::optional<RaycastHit>> hits;
    const int firstRow = static_cast<int>(job) * kRowsPerJob;
    for (int z = firstRow; z < std::min(firstRow + kRowsPerJob, g.depth); ++z)
      for (const Span& s : spans) {
        if (z < s.z0 || z > s.z1) continue;
        rays.clear();
        for (int x = s.x0; x <= s.x1; ++x)
          rays.push_back({{g.origin.x + (x + 0.5f) * g.cell, top, g.origin.y + (z + 0.5f) * g.cell}, {0, -1, 0}});
        hits.resize(rays.size());
        s.collider->RaycastMany(rays, drop, hits);
        for (int x = s.x0; x <= s.x1; ++x)
          if (const auto& hit = hits[static_cast<std::size_t>(x - s.x0)]) {
            float& h = g.height[g.Index(x, z)];
            if (std::isnan(h) || hit->point.y > h) h = hit->point.y;
          }
      }
  });
  g.RefreshAll();
  g.built = true;
  g.generation = g_nextGeneration++;
  *g_grid = std::move(g);
  for (auto& h : g_obstacles->live)
    if (auto* o = h.get()) o->Apply();
}

void NavMesh::Clear() {
  *g_grid = Grid{};
  g_grid->generation = g_nextGeneration++;
}
bool NavMesh::IsBuilt() { return g_grid->built; }
float NavMesh::cellSize() { return g_grid->cell; }

void NavMesh::AddLink(const glm::vec3& a, const glm::vec3& b, float width, bool obstaclesCarve) {
  Grid& g = *g_grid;
  if (!g.built) return;
  float len = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
  int steps = std::max(1, static_cast<int>(std::ceil(len / (g.cell * 0.5f))));
  int half = std::max(0, static_cast<int>(std::ceil(width * 0.5f / g.cell)) - 1);
  for (int i = 0; i <= steps; ++i) {
    glm::vec3 p = a + (b - a) * (static_cast<float>(i) / steps);
    glm::ivec2 c = g.CellOf(p);
    for (int dz = -half; dz <= half; ++dz)
      for (int dx = -half; dx <= half; ++dx)
        if (g.InBounds(c.x + dx, c.y + dz)) {
          float& h = g.height[g.Index(c.x + dx, c.y + dz)];
          if (std::isnan(h)) {
            h = p.y;
            ++g.groundEdits;
          }
          if (!obstaclesCarve) g.uncarved[g.Index(c.x + dx, c.y + dz)] = 1;
          g.Refresh(c.x + dx, c.y + dz);
        }
  }
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& position, float maxDistance) {
  const Grid& g = *g_grid;
  if (!g.built) return std::nullopt;
  auto c = NearestWalkable(g, position, maxDistance);
  if (!c) return std::nullopt;
  glm::ivec2 own = g.CellOf(position);
  // Inside a walkable cell keep the exact x, z; otherwise the nearest cell's centre.
  if (*c == own) return glm::vec3(position.x, g.height[g.Index(c->x, c->y)], position.z);
  return g.Center(c->x, c->y);
}

bool NavMesh::IsWalkable(const glm::vec3& position) {
  const Grid& g = *g_grid;
  glm::ivec2 c = g.CellOf(position);
  return g.built && g.Walkable(c.x, c.y);
}

namespace {
// Step costs in millionths of a cell, so that equal paths cost exactly the same and the
// search can prefer the deeper of two equal candidates (which expands far fewer cells on open
// ground) without giving up the shortest path.
constexpr std::int64_t kStraight = 1'000'000, kDiagonal = 1'414'214;

// Scratch of the path search, kept between calls and sized to the grid: a cell's cost and
// parent count only when its mark is the current search's, so a call touches only the
// cells it reaches and allocates nothing once warm.
struct SearchScratch {
  struct Cell {
    std::uint32_t mark;  // 2 * search when reached, 2 * search + 1 once settled
    int came;
    std::int64_t cost;
  };
  struct Node {
    std::int64_t f, h;
    int cell;
  };
  std::vector<Cell> cells;  // per padded cell
  std::vector<Node> heap;
  // Cells reached at the f of the cell being expanded, which no open cell undercuts: they
  // are expanded next without going through the heap (most steps on open ground are such).
  std::vector<int> lane;
  std::uint32_t search = 0;

  void Begin(std::size_t count) {
    if (cells.size() != count) {
      cells.assign(count, Cell{0, -1, 0});
      search = 0;
    }
    if (++search >= 0x7fffffffu) {  // marks would wrap: old ones could match again
      std::fill(cells.begin(), cells.end(), Cell{0, -1, 0});
      search = 1;
    }
    heap.clear();
    lane.clear();
  }
};
StaticState<SearchScratch> g_search(1);

// Octile distance: the exact cost on open ground, so never more than any path.
std::int64_t Octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  const int lo = std::min(dx, dz), hi = std::max(dx, dz);
  return kStraight * (hi - lo) + kDiagonal * lo;
}

// Landmark distances: from a few cells at the far corners of the ground, the exact cost to
// every cell over all ground with no obstacle carved. Obstacles only take cells and corners
// away, so by the triangle inequality |d(L, t) - d(L, v)| never exceeds the cost from v to t
// on the grid as it is, and it falls by at most a step's cost per step: a consistent bound,
// far tighter than the octile one where seas force detours. Made again after a build or a
// link that lays new ground, on the first search that needs them.
struct Landmarks {
  static constexpr int kCount = 4;
  static constexpr std::int64_t kUnreached = std::numeric_limits<std::int64_t>::max();
  std::uint64_t generation = 0, groundEdits = 0;
  std::vector<std::int64_t> distance;  // per padded cell, kCount in a row
};
StaticState<Landmarks> g_landmarks(1);
bool g_landmarkBounds = true;
const bool kLandmarkBoundsReset = RegisterResetToInitial(g_landmarkBounds);

void GroundDistances(const Grid& g, int from, std::vector<std::int64_t>& out, int slot) {
  const int pw = g.width + 2;
  const std::uint8_t* pass = g.pass.data();
  const int offsets[8] = {-pw - 1, -pw, -pw + 1, -1, 1, pw - 1, pw, pw + 1};
  using Item = std::pair<std::int64_t, int>;
  std::vector<Item> heap{{0, from}};
  out[static_cast<std::size_t>(from) * Landmarks::kCount + slot] = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const auto [d, i] = heap.back();
    heap.pop_back();
    if (d > out[static_cast<std::size_t>(i) * Landmarks::kCount + slot]) continue;
    for (int k = 0; k < 8; ++k) {
      const int j = i + offsets[k];
      if (!(pass[j] & Grid::kPassGround)) continue;
      const std::int64_t next = d + (k == 1 || k == 3 || k == 4 || k == 6 ? kStraight : kDiagonal);
      std::int64_t& dj = out[static_cast<std::size_t>(j) * Landmarks::kCount + slot];
      if (next < dj) {
        dj = next;
        heap.push_back({next, j});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      }
    }
  }
}

const Landmarks& LandmarksOf(const Grid& g) {
  Landmarks& l = *g_landmarks;
  if (l.generation == g.generation && l.groundEdits == g.groundEdits && !l.distance.empty()) return l;
  l.generation = g.generation;
  l.groundEdits = g.groundEdits;
  l.distance.assign(g.pass.size() * Landmarks::kCount, Landmarks::kUnreached);
  // The ground cell nearest each corner of the grid.
  const glm::ivec2 corners[Landmarks::kCount] = {{0, 0}, {g.width - 1, 0}, {0, g.depth - 1}, {g.width - 1, g.depth - 1}};
  for (int k = 0; k < Landmarks::kCount; ++k) {
    int best = -1;
    std::int64_t bestDistance = Landmarks::kUnreached;
    for (int z = 0; z < g.depth; ++z)
      for (int x = 0; x < g.width; ++x)
        if (g.pass[g.Padded(x, z)] & Grid::kPassGround) {
          const std::int64_t d = Octile(x - corners[k].x, z - corners[k].y);
          if (d < bestDistance) {
            bestDistance = d;
            best = g.Padded(x, z);
          }
        }
    if (best >= 0) GroundDistances(g, best, l.distance, k);
  }
  return l;
}

// A* over the padded cells from s to t; fills `cells` with the path from t back to s, or
// returns false when t cannot be reached.
bool SearchCells(const Grid& g, glm::ivec2 s, glm::ivec2 t, std::vector<glm::ivec2>& cells) {
  SearchScratch& w = *g_search;
  const int pw = g.width + 2;
  w.Begin(g.pass.size());
  const std::uint32_t reached = 2 * w.search, settled = reached + 1;
  const int start = g.Padded(s.x, s.y), goal = g.Padded(t.x, t.y);
  const std::uint8_t* pass = g.pass.data();
  SearchScratch::Cell* info = w.cells.data();
  // The worse of two open nodes: larger f, or on equal f the one farther from the goal.
  const auto worse = [](const SearchScratch::Node& a, const SearchScratch::Node& b) {
    return a.f > b.f || (a.f == b.f && a.h > b.h);
  };
  struct Step {
    int offset, dx, dz;
    std::int64_t cost;
  };
  const Step steps[8] = {{-pw - 1, -1, -1, kDiagonal}, {-pw, 0, -1, kStraight}, {-pw + 1, 1, -1, kDiagonal},
                         {-1, -1, 0, kStraight},        {1, 1, 0, kStraight},     {pw - 1, -1, 1, kDiagonal},
                         {pw, 0, 1, kStraight},         {pw + 1, 1, 1, kDiagonal}};
  const Landmarks* marks = g_landmarkBounds ? &LandmarksOf(g) : nullptr;
  const std::int64_t* toGoal = marks ? &marks->distance[static_cast<std::size_t>(goal) * Landmarks::kCount] : nullptr;
  std::int64_t expandingF = -1;
  auto reach = [&](int cell, std::int64_t cost, int from, int x, int z) {
    std::int64_t h = Octile(t.x - x, t.y - z);
    if (marks) {
      const std::int64_t* here = &marks->distance[static_cast<std::size_t>(cell) * Landmarks::kCount];
      for (int k = 0; k < Landmarks::kCount; ++k) {
        const bool cellReached = here[k] != Landmarks::kUnreached, goalReached = toGoal[k] != Landmarks::kUnreached;
        if (cellReached != goalReached) return;  // no ground at all joins this cell to the goal
        if (cellReached) h = std::max(h, here[k] > toGoal[k] ? here[k] - toGoal[k] : toGoal[k] - here[k]);
      }
    }
    info[cell] = {reached, from, cost};
    if (cost + h == expandingF) {
      w.lane.push_back(cell);
      return;
    }
    w.heap.push_back({cost + h, h, cell});
    std::push_heap(w.heap.begin(), w.heap.end(), worse);
  };
  reach(start, 0, -1, s.x, s.y);
  bool found = false;
  while (!w.lane.empty() || !w.heap.empty()) {
    int i;
    if (!w.lane.empty()) {
      i = w.lane.back();
      w.lane.pop_back();
    } else {
      std::pop_heap(w.heap.begin(), w.heap.end(), worse);
      i = w.heap.back().cell;
      expandingF = w.heap.back().f;
      w.heap.pop_back();
    }
    if (info[i].mark == settled) continue;  // an older, costlier entry of a settled cell
    info[i].mark = settled;
    if (i == goal) {
      found = true;
      break;
    }
    const int x = i % pw - 1, z = i / pw - 1;
    const std::int64_t here = info[i].cost;
    for (const Step& st : steps) {
      const int j = i + st.offset;
      if (!(pass[j] & Grid::kPassOpen)) continue;
      // No corner of a carved obstacle is cut. Open ground may be: a strait, an isthmus or
      // a link narrower than a cell leaves only diagonal steps through it.
      if (st.dx && st.dz && ((pass[i + st.dx] | pass[i + st.dz * pw]) & Grid::kPassCarved)) continue;
      const std::int64_t next = here + st.cost;
      const SearchScratch::Cell& c = info[j];
      if (c.mark == settled || (c.mark == reached && c.cost <= next)) continue;
      reach(j, next, i, x + st.dx, z + st.dz);
    }
  }
  if (!found) return false;
  cells.clear();
  for (int i = goal; i != -1; i = info[i].came) cells.push_back({i % pw - 1, i / pw - 1});
  return true;
}

double CellsLength(const std::vector<glm::ivec2>& cells) {
  std::int64_t total = 0;
  for (std::size_t k = 1; k < cells.size(); ++k)
    total += cells[k].x != cells[k - 1].x && cells[k].y != cells[k - 1].y ? kDiagonal : kStraight;
  return static_cast<double>(total) / static_cast<double>(kStraight);
}
}  // namespace

std::vector<glm::vec3> NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
  const Grid& g = *g_grid;
  if (!g.built) return {};
  auto s = NearestWalkable(g, from, 2.0f);
  auto t = NearestWalkable(g, to, 2.0f);
  if (!s || !t) return {};
  std::vector<glm::ivec2> cells;
  if (!SearchCells(g, *s, *t, cells)) return {};
  std::reverse(cells.begin(), cells.end());
  // Keep only the corners that line of sight cannot skip.
  std::vector<glm::ivec2> corners{cells.front()};
  std::size_t anchor = 0;
  for (std::size_t k = 2; k < cells.size(); ++k)
    if (!LineWalkable(g, cells[anchor], cells[k])) {
      anchor = k - 1;
      corners.push_back(cells[anchor]);
    }
  if (cells.size() > 1) corners.push_back(cells.back());
  std::vector<glm::vec3> out;
  for (auto& c : corners) out.push_back(g.Center(c.x, c.y));
  out.front() = glm::vec3(from.x, out.front().y, from.z);
  if (NavMesh::IsWalkable(to)) out.back() = glm::vec3(to.x, out.back().y, to.z);
  return out;
}

std::optional<double> NavMesh::GridPathLength(const glm::vec3& from, const glm::vec3& to) {
  const Grid& g = *g_grid;
  if (!g.built) return std::nullopt;
  auto s = NearestWalkable(g, from, 2.0f);
  auto t = NearestWalkable(g, to, 2.0f);
  std::vector<glm::ivec2> cells;
  if (!s || !t || !SearchCells(g, *s, *t, cells)) return std::nullopt;
  return CellsLength(cells);
}

void NavMesh::SetLandmarkBounds(bool on) { g_landmarkBounds = on; }

void NavMesh::SetBlocked(const glm::vec3& center, const glm::vec3& halfExtents, int delta) {
  Grid& g = *g_grid;
  if (!g.built) return;
  glm::ivec2 lo = g.CellOf(center - halfExtents), hi = g.CellOf(center + halfExtents);
  for (int z = std::max(lo.y, 0); z <= std::min(hi.y, g.depth - 1); ++z)
    for (int x = std::max(lo.x, 0); x <= std::min(hi.x, g.width - 1); ++x) {
      g.blocked[g.Index(x, z)] += delta;
      g.Refresh(x, z);
    }
}

// ---- agent -------------------------------------------------------------------------

bool NavMeshAgent::Warp(const glm::vec3& position) {
  auto p = NavMesh::SamplePosition(position, 1.0f);
  corners_.clear();
  velocity_ = glm::vec3(0.0f);
  if (!p) {
    transform().SetPosition(position);
    return false;
  }
  transform().SetPosition(*p);
  return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  destination_ = target;
  auto path = NavMesh::CalculatePath(transform().position(), target);
  if (path.empty()) {
    corners_.clear();
    return false;
  }
  corners_.assign(path.begin() + 1, path.end());
  if (corners_.empty()) corners_.push_back(path.front());
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  velocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const { return NavMesh::IsWalkable(transform().position()); }

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0.0f;
  glm::vec3 at = transform().position();
  float d = 0;
  for (auto& c : corners_) {
    d += glm::length(c - at);
    at = c;
  }
  return d;
}

void NavMeshAgent::Update() {
  float dt = static_cast<float>(Time::deltaTime());
  if (corners_.empty() || isStopped_ || dt <= 0) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  glm::vec3 pos = transform().position();
  float budget = speed * dt;
  glm::vec3 heading(0.0f);
  while (budget > 0 && !corners_.empty()) {
    glm::vec3 to = corners_.front() - pos;
    float len = glm::length(to);
    bool last = corners_.size() == 1;
    float stopAt = last ? stoppingDistance : 0.0f;
    if (len <= stopAt) {  // already close enough: arrive without stepping back
      corners_.erase(corners_.begin());
      continue;
    }
    if (len - stopAt <= budget) {
      pos += len > 1e-6f ? to * ((len - stopAt) / len) : glm::vec3(0.0f);
      budget -= std::max(0.0f, len - stopAt);
      if (len > 1e-6f) heading = to / len;
      corners_.erase(corners_.begin());
    } else {
      heading = to / len;
      pos += heading * budget;
      budget = 0;
    }
  }
  velocity_ = heading * speed;
  if (corners_.empty()) velocity_ = glm::vec3(0.0f);
  transform().SetPosition(pos);
  if (updateRotation && glm::length(glm::vec2(heading.x, heading.z)) > 1e-4f)
    transform().LookAt(pos + glm::vec3(heading.x, 0, heading.z));
}

// ---- obstacle ----------------------------------------------------------------------

void NavMeshObstacle::OnEnable() {
  if (!carving) return;
  g_obstacles->live.emplace_back(this);
  Apply();
}

void NavMeshObstacle::Apply() {
  if (!g_grid->built) return;
  appliedCenter_ = transform().TransformPoint(center);
  appliedHalf_ = glm::abs(size * transform().lossyScale() * 0.5f);
  NavMesh::SetBlocked(appliedCenter_, appliedHalf_, 1);
  appliedGeneration_ = g_grid->generation;
}

void NavMeshObstacle::OnDisable() {
  std::erase_if(g_obstacles->live, [this](const Handle<NavMeshObstacle>& h) { return !h || h.get() == this; });
  // Only the grid it was carved into remembers the carving.
  if (appliedGeneration_ != 0 && appliedGeneration_ == g_grid->generation)
    NavMesh::SetBlocked(appliedCenter_, appliedHalf_, -1);
  appliedGeneration_ = 0;
}

}  // namespace engine
