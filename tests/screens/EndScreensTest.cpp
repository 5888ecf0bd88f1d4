// The victory and game-over screens, shown headless on a small world: texts, the portrait
// columns, the fade that keeps the menu button inert, and one close for two presses.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "core/GUIService.h"
#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/async/Scheduler.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "narration/GameOverService.h"
#include "presentation/AudioService.h"
#include "screens/EndScreens.h"
#include "screens/GameGUI.h"
#include "core/Phases.h"
#include "leaders/WorldLeaderService.h"
#include "screens/ScreenPaths.h"
#include "world/AllianceService.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft::testing {
namespace {

class EndScreensTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    BuildWorld();
    Play("FOXTROT");
  }
  static Win* WinScreen() { return engine::Scene::Find(paths::Win)->GetComponent<Win>(); }
  static GameOver* Over() { return engine::Scene::Find(paths::GameOver)->GetComponent<GameOver>(); }
  static std::string TextAt(const char* path) {
    return engine::Scene::Find(path)->GetComponent<engine::ui::Text>()->text();
  }
  static engine::ui::Button* Menu(const char* path) {
    return engine::Scene::Find(path)->GetComponent<engine::ui::Button>();
  }
  static void Await(engine::Task<void> task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) Frames(1);
    ASSERT_TRUE(task.IsDone());
    task.Result();
  }
  static std::vector<std::string> Column(const char* path) {
    std::vector<std::string> out;
    for (auto* holder : engine::Scene::Find(path)->children())
      if (holder->activeSelf())
        out.push_back(holder->Find("LeaderNameHolder/LeaderName")->GetComponent<engine::ui::Text>()->text());
    return out;
  }
};

TEST_F(EndScreensTest, WinShowsStoryAndTopSixAndClosesOnce) {
  // Months in power give the order; equal months keep registry order.
  const int months[] = {5, 40, 12, 40, 3, 12, 1, 0};
  std::vector<WorldLeader*> all = WorldLeaderService::GetAll();
  for (std::size_t i = 0; i < all.size(); ++i) all[i]->data->monthsInPower = months[i];
  auto name = [&](int i) {
    return all[static_cast<std::size_t>(i)]->data->lastname + " (Rank <b>" +
           std::to_string(all[static_cast<std::size_t>(i)]->data->rank) + "</b>)";
  };
  Await(WinScreen()->Show());
  EXPECT_EQ(TextAt("GameGUI/GameModals/Win/Middle/WinHeader"), "WORLD CORRUPTED");
  const std::string title = TextAt("GameGUI/GameModals/Win/Middle/SummaryText/YourTitle");
  EXPECT_EQ(title.rfind("They call you: <b>", 0), 0u) << title;
  EXPECT_GT(title.size(), std::string("They call you: <b></b>").size());
  const std::string story = TextAt("GameGUI/GameModals/Win/Middle/SummaryText/ResultText");
  EXPECT_NE(story.find(Win::Congratulations), std::string::npos);
  EXPECT_NE(story.find(Win::NGPlusNote), std::string::npos);  // the first win ever
  EXPECT_EQ(Column("GameGUI/GameModals/Win/Left/Portraits"), (std::vector<std::string>{name(1), name(3), name(2)}));
  EXPECT_EQ(Column("GameGUI/GameModals/Win/Right/Portraits"), (std::vector<std::string>{name(5), name(0), name(4)}));
  EXPECT_EQ(Gui()->OpenCount("Win"), 1);

  // Shown while shown: still one opening.
  Await(WinScreen()->Show());
  EXPECT_EQ(Gui()->OpenCount("Win"), 1);
  // Inert through the fade: a press does nothing until the text is in.
  WinScreen()->StartMiddleFadeIn();
  Menu("GameGUI/GameModals/Win/Middle/MenuButton")->Click();
  Frames(1);
  EXPECT_TRUE(WinScreen()->IsShown());
  for (int i = 0; i < 70; ++i) Frames(1);
  EXPECT_FALSE(WinScreen()->IsFading());
  Menu("GameGUI/GameModals/Win/Middle/MenuButton")->Click();
  Menu("GameGUI/GameModals/Win/Middle/MenuButton")->Click();
  for (int i = 0; i < 120 && WinScreen()->IsShown(); ++i) Frames(1);
  EXPECT_FALSE(WinScreen()->IsShown());
  EXPECT_EQ(Gui()->OpenCount("Win"), 0);
  EXPECT_TRUE(Gui()->IsMenuShown());
  EXPECT_EQ(Gui()->OpenModalCount(), 1);  // the menu alone

  // A later win says nothing of the second mode; a win in it says so in the header.
  NewGame(8);
  DifficultyService::SetCurrentMode(GameMode::NGPlus);
  Gui()->ToggleGameMenu(false);
  Await(WinScreen()->Show());
  EXPECT_EQ(TextAt("GameGUI/GameModals/Win/Middle/WinHeader"), "WORLD CORRUPTED NG+");
  EXPECT_EQ(TextAt("GameGUI/GameModals/Win/Middle/SummaryText/ResultText").find(Win::NGPlusNote), std::string::npos);
}

TEST_F(EndScreensTest, OldAgeAt85WithAndWithoutAnAlliance) {
  Player* player = PlayerService::GetPlayer();
  PlayerService::GetPlayerData()->startAge += 85 - player->GetMyAge();
  const std::string opening =
      "The years passed and so did you (at the age of <b>85</b> to be precise). The Grim Reaper always wins.\n\n";
  // The story's wording is drawn from the global generator: the same seed, the same words.
  engine::Random::InitState(5);
  const std::string stats = GameOverService::GetEndStatisticsAsAStory();
  engine::Random::InitState(5);
  Over()->GameOverAge();
  EXPECT_EQ(TextAt("GameGUI/GameModals/GameOver/TextHolder/Summery/ResultText"), opening + stats);
  Over()->StopTextFadeIn();

  WorldService::GetWorld()->data->allianceName = "FREE";
  engine::Random::InitState(6);
  const std::string alliance = GameOverService::GetWinningAllianceSentence();
  const std::string stats2 = GameOverService::GetEndStatisticsAsAStory();
  ASSERT_FALSE(alliance.empty());
  engine::Random::InitState(6);
  Over()->GameOverAge();
  EXPECT_EQ(TextAt("GameGUI/GameModals/GameOver/TextHolder/Summery/ResultText"),
            opening + alliance + "\n\n" + stats2);
  EXPECT_EQ(Gui()->OpenCount("GameOver"), 1);
}

TEST_F(EndScreensTest, GameOverFadesThenClosesToAnUnpausedMenu) {
  GameEngineService::Engine()->Pause();
  Over()->GameOverWorldPolice();
  const std::string text = TextAt("GameGUI/GameModals/GameOver/TextHolder/Summery/ResultText");
  bool known = false;
  for (const char* s : GameOver::WorldPoliceSentences) known = known || text.rfind(std::string(s) + "\n\n", 0) == 0;
  EXPECT_TRUE(known) << text;
  auto* menu = Menu("GameGUI/GameModals/GameOver/TextHolder/MenuButton");
  auto* rt = engine::Scene::Find("GameGUI/GameModals/GameOver/TextHolder/Summery/ResultText")
                 ->GetComponent<engine::ui::RectTransform>();
  const glm::vec2 rest = rt->anchoredPosition() + glm::vec2(0, 18);
  menu->Click();  // inert during the fade
  Frames(1);
  EXPECT_TRUE(Over()->IsShown());
  for (int i = 0; i < 70; ++i) Frames(1);
  EXPECT_FALSE(Over()->IsFading());
  EXPECT_NEAR(rt->anchoredPosition().y, rest.y, 0.01f);
  menu->Click();
  menu->Click();
  for (int i = 0; i < 120 && Over()->IsShown(); ++i) Frames(1);
  EXPECT_FALSE(Over()->IsShown());
  EXPECT_TRUE(Gui()->IsMenuShown());
  EXPECT_EQ(Gui()->OpenModalCount(), 1);
  // The menu holds the pause now; leaving it for a new run runs the game again.
  Gui()->ToggleGameMenu(false);
  EXPECT_FALSE(GameEngineService::Engine()->IsPaused);
}

// A reset wipes the leaders; their pieces go at the frame's end. A screen lining up
// portraits as the run resets completes, and one shown after the reset lines up none of them.
TEST_F(EndScreensTest, WinAndAResetOfTheRunMeetWithoutTheGoneLeaders) {
  auto show = WinScreen()->Show();
  ASSERT_FALSE(show.IsDone());
  auto reset = GameEngineService::ResetGame();
  ASSERT_TRUE(reset.IsDone());
  Await(std::move(show));
  Await(WinScreen()->Close());

  reset = GameEngineService::ResetGame();
  ASSERT_TRUE(reset.IsDone());
  Await(WinScreen()->Show());
  Frames(1);  // the last run's holders go at the frame's end
  EXPECT_TRUE(Column("GameGUI/GameModals/Win/Left/Portraits").empty());
  EXPECT_TRUE(Column("GameGUI/GameModals/Win/Right/Portraits").empty());
}

// Each portrait lies inside its holder, on a wide screen (holders taller than a portrait) and
// on a phone (three holders to a column, each shorter than one).
TEST_F(EndScreensTest, PortraitsStayInsideTheirHolders) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(size.x);
    engine::Screen::SetSize(size.x, size.y);
    engine::ui::Screen::SetSize(size.x, size.y);
    Frames(2);
    Await(WinScreen()->Show());
    Frames(2);
    engine::ui::Canvas::ForceUpdateCanvases();
    int seen = 0;
    for (const char* side : {"GameGUI/GameModals/Win/Left/Portraits", "GameGUI/GameModals/Win/Right/Portraits"})
      for (auto* holder : engine::Scene::Find(side)->children()) {
        if (!holder->activeSelf()) continue;
        auto* picture = holder->FindChild("Portrait");
        ASSERT_NE(picture, nullptr);
        const engine::ui::Rect room = holder->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const engine::ui::Rect r = picture->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_GE(r.y, room.y - 0.5f) << holder->Path();
        EXPECT_LE(r.yMax(), room.yMax() + 0.5f) << holder->Path();
        EXPECT_GE(r.x, room.x - 0.5f) << holder->Path();
        EXPECT_LE(r.xMax(), room.xMax() + 0.5f) << holder->Path();
        EXPECT_GT(r.height, room.height * 0.6f) << "drawn far smaller than its holder: " << holder->Path();
        ++seen;
      }
    EXPECT_EQ(seen, 6);
    Await(WinScreen()->Close());
    NewGame(9);
    Gui()->ToggleGameMenu(false);
  }
}

}  // namespace
}  // namespace graft::testing
