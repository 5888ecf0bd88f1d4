// The raid fixture: a seeded game on the built-in map with five choppers out (two heading
// for the HQ, one searching, one idling, one of tier 3), saved. The committed file is what
// the screenshots of a raid load; GRAFT_UPDATE_POLICE_RAID=1 writes it again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../core/SessionSupport.h"
#include "core/GameStateService.h"
#include "core/Phases.h"
#include "engine/data/Record.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "operations/Police.h"
#include "operations/PoliceService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft::testing {
namespace {
namespace fs = std::filesystem;
using State = PoliceData::State;

class PoliceRaidSave : public SessionFixture {
 protected:
  PoliceRaidSave() : SessionFixture(World::BuiltIn) {}
  Police* Send(const std::string& origin, int tier, int steps, int order, const std::string& target) {
    Country* c = WorldService::GetCountry(origin);
    auto task = PoliceService::CreateWorldPolice(origin, c->data->militaryLevel, tier, steps, order, target,
                                                 PoliceBehaviours::GUARDIAN);
    EXPECT_TRUE(RunFramesUntil([&] { return task.IsDone(); }));
    engine::GameObject* made = task.Result();
    return made ? made->GetComponent<Police>() : nullptr;
  }
  // Frames of play with every message that shows closed at once.
  static bool Play(const std::function<bool()>& done) {
    return RunFramesUntil([&] {
      if (NotificationService::DisplayedNotification()) NotificationService::OnNotificationHidden();
      return done();
    }, 1200);
  }
};

TEST_F(PoliceRaidSave, FiveChoppersOutOverCuba) {
  StartNewGame(kSessionA);
  PhaseService::Unlock(Phases::POLICE_TIER_THREE);
  // The searches find democracies, so no outcome message covers the raid after a load.
  for (const char* f : {"VENEZUELA", "GUINEACOAST"}) {
    Country* c = WorldService::GetCountry(f);
    if (c->GetMyState() != PoliticalState::DEMOCRATIC) c->GetMyWorldLeader()->ChangePoliticalState(PoliticalState::DEMOCRATIC);
  }
  // Dispatched as raids are: the cap is not consulted.

  Police* idling = Send("CENTRALAMERICA", 1, 3, 0, "");
  Police* armed = Send("NIGERIA", 3, 3, 0, "GUINEACOAST");
  ASSERT_TRUE(idling && armed);
  idling->StopEverything();
  idling->data->idleTarget = SerializableVector3(PoliceService::GetFreeSpot());
  idling->data->numberOfSteps = 1;
  ASSERT_TRUE(Play([&] { return idling->state() == State::Idling; }));
  // The search and the approach start while it idles (four seconds).
  Police* searching = Send("COLOMBIA", 2, 3, 0, "VENEZUELA");
  Police* near = Send("USA", 1, 2, 0, "CUBA");
  Police* far = Send("EGYPT", 2, 2, 0, "CUBA");
  ASSERT_TRUE(searching && near && far);
  ASSERT_TRUE(Play([&] { return searching->state() == State::Searching; }));
  ASSERT_EQ(idling->state(), State::Idling);
  // The armed one a few seconds short of its target, so that its beam shows a while after a load.
  armed->StopEverything();
  armed->SetCountryTarget("GUINEACOAST");
  armed->transform().SetPosition(armed->GetWorldLeaderApproachPosition() + glm::vec3(armed->investigateSpeed() * 2.5f, 2.5f, 0));
  armed->data->currentPosition = SerializableVector3(armed->transform().position());
  EXPECT_TRUE(near->arrow);
  EXPECT_TRUE(far->arrow);
  EXPECT_EQ(armed->data->tier, 3);

  GameEngineService::SaveGame();
  const auto names = SaveNames();
  ASSERT_EQ(names.size(), 1u);
  const std::string text = ReadFile(DataManagerService::SavesFolder() / names[0]);
  GameState saved;
  ASSERT_TRUE(engine::FromJsonText(text, saved));
  ASSERT_EQ(saved.worldPoliceDataList.size(), 5u);
  int toHQ = 0, searchingCount = 0, idlingCount = 0, tierThree = 0;
  for (const auto& d : saved.worldPoliceDataList) {
    toHQ += d->countryTargetName == "CUBA";
    searchingCount += d->currentState == State::Searching;
    idlingCount += d->currentState == State::Idling;
    tierThree += d->tier == 3;
  }
  EXPECT_EQ(toHQ, 2);
  EXPECT_EQ(searchingCount, 1);
  EXPECT_EQ(idlingCount, 1);
  EXPECT_EQ(tierThree, 1);
  const fs::path fixture = fs::path(GRAFT_TEST_FIXTURES) / "sessions" / "police_raid.json";
  if (std::getenv("GRAFT_UPDATE_POLICE_RAID")) WriteFile(fixture, text);
  ASSERT_TRUE(fs::exists(fixture));
  // The committed fixture still reads as a raid of five.
  GameState committed;
  ASSERT_TRUE(engine::FromJsonText(ReadFile(fixture), committed));
  EXPECT_EQ(committed.worldPoliceDataList.size(), 5u);
  EXPECT_EQ(committed.hqData->homelandFormatName, "CUBA");
}

}  // namespace
}  // namespace graft::testing
