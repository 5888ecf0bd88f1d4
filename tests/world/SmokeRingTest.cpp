// The corruption smoke on the built-in map: the ring has 10 pillars for the smallest
// country, 14 half-way down the size order and 18 for the biggest; every pillar stands over
// its own country's land (a ray down from it meets that country) or at the leader; the ring
// lives 3.5 s of game time, and a pause keeps it.
#include <cmath>

#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "world/CorruptionSmokeService.h"

namespace graft::testing {
namespace {

bool OverCountry(Country* country, const glm::vec3& at) {
  auto hit = engine::Physics::Raycast({at + glm::vec3(0, 2, 0), glm::vec3(0, -1, 0)}, 10.0f);
  if (!hit || !hit->collider) return false;
  for (auto* o = hit->collider->gameObject(); o; o = o->parent())
    if (o == country->gameObject()) return true;
  return false;
}

TEST_F(WorldFixture, SmokeRingsFollowTheCountrysSizeAndStandOverIt) {
  BuildBuiltInWorld();
  NewGame(11);
  Country* biggest = WorldService::GetBiggestCountry();
  Country* smallest = WorldService::GetCountry(*WorldService::GetSmallestCountryFormatNames(1).begin());
  Country* middle = nullptr;  // the scale nearest 0.7, half-way between 1 and 0.4
  for (Country* c : WorldService::GetCountries()) {
    const float s = WorldService::GetScaleFactorComparedToOtherCountries(c->data->formatName);
    if (!middle || std::abs(s - 0.7f) <
                       std::abs(WorldService::GetScaleFactorComparedToOtherCountries(middle->data->formatName) - 0.7f))
      middle = c;
  }
  const std::pair<Country*, int> rows[] = {{smallest, 10}, {middle, 14}, {biggest, 18}};
  int kept = 0;
  for (auto [country, pillars] : rows) {
    SCOPED_TRACE(country->data->formatName);
    WorldLeader* leader = country->GetMyWorldLeader();
    ASSERT_NE(leader, nullptr);
    engine::GameObject* ring = CorruptionSmokeService::Play(country, leader);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->name(), "CorruptionSmoke_" + country->data->formatName);
    ASSERT_EQ(static_cast<int>(ring->childCount()), pillars);
    const glm::vec3 home = leader->transform().position() + glm::vec3(0, 0.05f, 0);
    for (auto* pillar : ring->children()) {
      const glm::vec3 p = pillar->transform().position();
      EXPECT_NE(pillar->GetComponent<engine::ParticleSystem>(), nullptr);
      if (glm::length(p - home) < 1e-5f) continue;  // no point on the way lay over the land
      EXPECT_TRUE(OverCountry(country, p)) << pillar->name() << " at " << p.x << ", " << p.z;
      ++kept;
    }
  }
  EXPECT_GT(kept, 0);
  // Game time: paused, the rings stay; 3.5 s on, they are gone.
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 300; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_NE(engine::Scene::FindByName("CorruptionSmoke_" + biggest->data->formatName), nullptr);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 3.6 * 60; ++i) engine::FrameLoop::RunFrame(1.0 / 60);
  EXPECT_EQ(engine::Scene::FindByName("CorruptionSmoke_" + biggest->data->formatName), nullptr);
}

}  // namespace
}  // namespace graft::testing
