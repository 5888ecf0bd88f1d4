// Groups of triangles left out by their facing: never one that faces the eye, and the walls
// that face away from it, whether the eye is high above them or level with them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/FacingBins.h"

using namespace engine;

namespace {

struct Tri {
  glm::vec3 a, b, c;
};

std::vector<FacingGroup> GroupsOf(const std::vector<Tri>& tris, std::vector<std::vector<Tri>>& members) {
  std::vector<FacingGroup::Builder> builders;
  for (int bin = 0; bin < kFacingBins; ++bin) builders.emplace_back(bin);
  members.assign(kFacingBins, {});
  for (const Tri& t : tris) {
    const int bin = FacingBinOf(FacingOf(t.a, t.b, t.c));
    builders[std::size_t(bin)].Add(t.a, t.b, t.c);
    members[std::size_t(bin)].push_back(t);
  }
  std::vector<FacingGroup> groups;
  for (const auto& b : builders) groups.push_back(b.Build());
  return groups;
}

// A wall of a coast: from y = 0 down to -0.15 along a to b, facing out of the land on its
// right (seen from above).
void Wall(std::vector<Tri>& out, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 down(0, -0.15f, 0);
  out.push_back({a, a + down, b});
  out.push_back({b, a + down, b + down});
}

TEST(FacingBins, AGroupFacesAwayOnlyWhenEveryTriangleOfItDoes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int away = 0, checked = 0;
  for (int round = 0; round < 60; ++round) {
    // Walls, slopes and flats of every way, a few units across, some tilted a little.
    std::vector<Tri> tris;
    const glm::vec3 centre(unit(random) * 20, 0, unit(random) * 20);
    for (int i = 0; i < 40; ++i) {
      const glm::vec3 p = centre + glm::vec3(unit(random), unit(random) * 0.2f, unit(random)) * 3.0f;
      const glm::vec3 e1(unit(random), unit(random) * (i % 3 == 0 ? 1.0f : 0.02f), unit(random));
      const glm::vec3 e2(unit(random) * 0.1f, i % 2 ? -0.15f : 0.4f * unit(random), unit(random) * 0.1f);
      tris.push_back({p, p + e1, p + e2});
    }
    std::vector<std::vector<Tri>> members;
    const auto groups = GroupsOf(tris, members);
    for (int e = 0; e < 40; ++e) {
      const glm::vec3 eye(unit(random) * 40, unit(random) * 30 + (e % 2 ? 20.0f : 0.0f), unit(random) * 40);
      for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g].FacesAwayFrom(eye)) continue;
        ++away;
        for (const Tri& t : members[g]) {
          const glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
          for (const glm::vec3& p : {t.a, t.b, t.c}) {
            ++checked;
            EXPECT_LT(glm::dot(n, eye - p), 0.0f) << "a triangle of bin " << g << " faces the eye";
          }
        }
      }
    }
  }
  EXPECT_GT(away, 500) << "groups that face away are hardly ever left out";
  EXPECT_GT(checked, 0);
}

TEST(FacingBins, WallsFacingAwayAreLeftOutFromAboveAndFromTheSide) {
  // A square island 4 across, walls facing out; the up bin holds its top.
  std::vector<Tri> tris;
  const glm::vec3 sw(-2, 0, -2), se(2, 0, -2), ne(2, 0, 2), nw(-2, 0, 2);
  Wall(tris, se, sw);  // south coast, facing -z
  Wall(tris, ne, se);  // east, +x
  Wall(tris, nw, ne);  // north, +z
  Wall(tris, sw, nw);  // west, -x
  tris.push_back({sw, nw, ne});
  tris.push_back({sw, ne, se});
  std::vector<std::vector<Tri>> members;
  const auto groups = GroupsOf(tris, members);
  const int east = FacingBinOf({1, 0, 0}), west = FacingBinOf({-1, 0, 0}), north = FacingBinOf({0, 0, 1});
  ASSERT_EQ(members[std::size_t(east)].size(), 2u);
  ASSERT_EQ(members[std::size_t(kFacingUp)].size(), 2u);
  struct Case {
    const char* what;
    glm::vec3 eye;
    bool eastAway, westAway, northAway, upAway;
  } cases[] = {
      {"high above the middle: every wall faces away", {0, 24, 0}, true, true, true, false},
      {"high above, far to the east", {30, 24, 0}, false, true, true, false},
      {"level with it, to the east", {30, -0.05f, 0}, false, true, true, false},
      {"level with it, to the north-east", {30, -0.05f, 30}, false, true, false, false},
      {"above its east coast: the east wall is seen edge on", {2, 24, 0}, false, true, true, false},
      {"below it", {0, -10, 0}, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(groups[std::size_t(east)].FacesAwayFrom(c.eye), c.eastAway);
    EXPECT_EQ(groups[std::size_t(west)].FacesAwayFrom(c.eye), c.westAway);
    EXPECT_EQ(groups[std::size_t(north)].FacesAwayFrom(c.eye), c.northAway);
    EXPECT_EQ(groups[std::size_t(kFacingUp)].FacesAwayFrom(c.eye), c.upAway);
  }
  // Looking straight down, the walls are edge on; looking down and east, the east wall faces
  // away and the west one is seen.
  EXPECT_FALSE(groups[std::size_t(east)].FacesAwayAlong({0, -1, 0}));
  EXPECT_TRUE(groups[std::size_t(east)].FacesAwayAlong(glm::normalize(glm::vec3(0.3f, -1, 0))));
  EXPECT_FALSE(groups[std::size_t(west)].FacesAwayAlong(glm::normalize(glm::vec3(0.3f, -1, 0))));
  // An empty group, and one with a sliver in it, are never left out.
  EXPECT_FALSE(FacingGroup::Builder(east).Build().FacesAwayFrom({0, 24, 0}));
  FacingGroup::Builder withSliver(east);
  withSliver.Add({2, 0, 0}, {2, -0.15f, 0}, {2, 0, 1});
  withSliver.Add({2, 0, 0}, {2, 0, 0.5f}, {2, 0, 1});
  EXPECT_FALSE(withSliver.Build().FacesAwayFrom({-30, 24, 0}));
}

}  // namespace
