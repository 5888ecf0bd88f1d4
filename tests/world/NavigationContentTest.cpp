// The walkable map of the built-in world: from every leader an assassin can walk to each
// neighbouring country's leader, across the sea links where the neighbours face each other
// over water or over a country's own nearby island.
#include "WorldFixture.h"
#include "engine/nav/NavMesh.h"
#include "leaders/WorldLeaderInteract.h"
#include "world/NeighbourService.h"

namespace graft::testing {
namespace {

TEST_F(WorldFixture, EveryLeaderCanWalkToEachNeighboursLeader) {
  BuildBuiltInWorld();
  NewGame(5);
  ASSERT_TRUE(engine::NavMesh::IsBuilt());
  int paths = 0;
  auto obstacle = [](WorldLeader* l, bool on) {
    if (auto* interact = l->gameObject()->GetComponent<WorldLeaderInteract>())
      on ? interact->TurnOnObstacle() : interact->TurnOffObstacle();
  };
  for (Country* country : WorldService::GetCountries()) {
    WorldLeader* from = country->GetMyWorldLeader();
    ASSERT_NE(from, nullptr) << country->data->formatName;
    for (Country* neighbour : NeighbourService::GetNeighbourCountries(country->data->formatName)) {
      WorldLeader* to = neighbour->GetMyWorldLeader();
      ASSERT_NE(to, nullptr) << neighbour->data->formatName;
      // The walker starts beside the HQ next to its own leader, and the target's obstacle
      // is off while it is hunted.
      obstacle(from, false);
      obstacle(to, false);
      const auto path = engine::NavMesh::CalculatePath(from->transform().position(), to->transform().position());
      obstacle(from, true);
      obstacle(to, true);
      EXPECT_FALSE(path.empty()) << country->data->formatName << " -> " << neighbour->data->formatName;
      if (!path.empty()) {
        const glm::vec3 end = path.back(), goal = to->transform().position();
        EXPECT_LT(glm::length(glm::vec2(end.x - goal.x, end.z - goal.z)), 0.5f)
            << country->data->formatName << " -> " << neighbour->data->formatName;
      }
      ++paths;
    }
  }
  EXPECT_GT(paths, 100);
}

}  // namespace
}  // namespace graft::testing
