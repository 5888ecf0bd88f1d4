// Taps on a leader piece through the pointer router and the piece's collider: single and
// double taps by their real-time gaps, drags, taps while paused or behind a modal, and the
// double tap's action for each state.
#include <gtest/gtest.h>

#include "../presentation/MapFixture.h"
#include "core/GUIService.h"
#include "core/records/AssassinData.h"
#include "engine/render/Renderer.h"
#include "leaders/WorldLeaderInteract.h"
#include "operations/CovertServices.h"
#include "screens/CountryModal.h"

namespace graft::testing {
namespace {

using engine::Input;
using engine::MouseButton;

// Drives leader taps end to end: a mouse press and release are injected at the piece's projected
// screen point, frames are stepped, and the outline, waiting flag, modal and player stats are read
// back. SetUp builds a running game with the camera on ALPHA, which the taps need in order to hit
// the piece. Tap and Wait advance in frames of 0.05 s, so the gap between two releases is an exact
// count of frames. Wait(0.1) between two taps gives 2 frames of waiting, 1 of press and 1 of
// release, or 0.2 s.
class LeaderTapsTest : public MapFixture {
 protected:
  // The order matters: the world must exist before a game starts in it, and the camera can focus a
  // leader only after NewGame has made one. The world timer is switched off so that its ticks
  // cannot disturb the stats or the leader during the waits.
  void SetUp() override {
    MapFixture::SetUp();
    BuildWorld();
    NewGame(3);
    Play();
    TimeService::GetWorldTimer()->SetEnabled(false);
    engine::Time::SetTimeScale(1);
    Focus("ALPHA");
  }
  // The camera over the country, its leader in the middle of the screen.
  static void Focus(const char* formatName) {
    CameraService::FocusCountryLeader(formatName);
    Frames(60);
  }
  // Aims 0.6 local units above the piece's origin, at the figure rather than its feet.
  // TransformPoint applies the piece's scale, so the aim follows its size.
  static glm::vec2 PieceOnScreen(const char* formatName) {
    auto* leader = L(formatName);
    const glm::vec3 p = OnScreen(leader->transform().TransformPoint({0, 0.6f, 0}));
    return {p.x, p.y};
  }
  // Press and release on the piece, one frame each; `drag` pixels of movement between.
  static void Tap(const char* formatName, float drag = 0) {
    // Taken once per tap, so the drag is measured from the press point even if the piece shifts on
    // screen meanwhile.
    const glm::vec2 p = PieceOnScreen(formatName);
    Input::InjectMouseMove(p);
    Input::InjectMouseButton(MouseButton::Left, true);
    Frames(1, 0.05);
    // The move gets a frame of its own while the button is down, so the movement is seen before
    // the release. A dragging tap therefore lasts three frames instead of two.
    if (drag > 0) {
      Input::InjectMouseMove(p + glm::vec2(drag, 0));
      Frames(1, 0.05);
    }
    Input::InjectMouseButton(MouseButton::Left, false);
    Frames(1, 0.05);
  }
  // Adding 0.5 rounds to the nearest frame. Without it 0.3 / 0.05, which is just under 6 in
  // double, would be cut to 5 frames and the gaps would be short.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }
  static CountryModal* Modal() { return engine::Scene::FindComponent<CountryModal>(); }
  // A piece without an outline component counts as off.
  static bool OutlineOn(const char* formatName) {
    auto* outline = L(formatName)->gameObject()->GetComponentInChildren<engine::OutlineHighlight>();
    return outline && outline->isOn();
  }
  static void Make(const char* formatName, PoliticalState state) { L(formatName)->ChangePoliticalState(state); }
  static long long Stat(StatNames stat) { return PlayerService::GetPlayerHistoryData()->GetStat(stat); }
  static WorldLeaderInteract* Interact(const char* f) { return L(f)->gameObject()->GetComponent<WorldLeaderInteract>(); }
};

// The first tap only lights the outline and starts a wait for a second one. The modal is still
// closed 0.25 s after the release and open at 0.45 s, so the wait ends between the two, and it
// runs on although the game is paused.
TEST_F(LeaderTapsTest, OneTapOpensTheCountryModalAfterItsWaitEvenWhilePaused) {
  GameEngine::Instance()->Pause();
  Tap("ALPHA");
  EXPECT_TRUE(OutlineOn("ALPHA"));
  EXPECT_TRUE(Interact("ALPHA")->IsWaitingOnSecondClick());
  Wait(0.25);
  EXPECT_EQ(Modal()->ShownCountry(), nullptr);
  Wait(0.2);
  EXPECT_EQ(Modal()->ShownCountry(), C("ALPHA"));
  EXPECT_TRUE(OutlineOn("ALPHA"));  // the modal holds it
  Modal()->Hide();
  EXPECT_FALSE(OutlineOn("ALPHA"));
}

// Gaps are counted from release to release: 0.2 s makes a double tap, 0.3 s after a double tap is
// swallowed, and 0.4 s after it starts a new first tap. The stat is compared with its starting
// value, so the two double taps give builds + 2 and the taps between them add nothing.
TEST_F(LeaderTapsTest, GapsDecideBetweenDoubleTapsIgnoredTapsAndNewOnes) {
  Make("ALPHA", PoliticalState::CORRUPTED);
  const long long builds = Stat(StatNames::DoubleTouchBuild);
  Tap("ALPHA");
  Wait(0.1);  // the second release 0.2 s after the first
  Tap("ALPHA");
  EXPECT_EQ(Stat(StatNames::DoubleTouchBuild), builds + 1);
  EXPECT_FALSE(Interact("ALPHA")->IsWaitingOnSecondClick());
  Wait(0.2);  // 0.3 s after the double tap: ignored
  Tap("ALPHA");
  EXPECT_FALSE(Interact("ALPHA")->IsWaitingOnSecondClick());
  EXPECT_FALSE(OutlineOn("ALPHA"));
  Wait(1.0);
  EXPECT_EQ(Modal()->ShownCountry(), nullptr);  // no modal came of any of them
  Tap("ALPHA");
  Wait(0.1);
  Tap("ALPHA");  // another double tap
  Wait(0.3);  // 0.4 s after it: a new first tap
  Tap("ALPHA");
  EXPECT_TRUE(Interact("ALPHA")->IsWaitingOnSecondClick());
  EXPECT_EQ(Stat(StatNames::DoubleTouchBuild), builds + 2);
}

// The limit is inclusive: 16 pixels cancel the tap, exactly 15 still count. The pause of 1 s
// between them keeps the second press from being judged by its gap to the first.
TEST_F(LeaderTapsTest, APressThatMovesPastFifteenPixelsIsADrag) {
  Tap("ALPHA", 16);
  EXPECT_FALSE(Interact("ALPHA")->IsWaitingOnSecondClick());
  EXPECT_FALSE(OutlineOn("ALPHA"));
  Wait(1.0);
  Tap("ALPHA", 15);
  EXPECT_TRUE(Interact("ALPHA")->IsWaitingOnSecondClick());
  EXPECT_LE(Interact("ALPHA")->dragThreshold, 15.0f);
}

TEST_F(LeaderTapsTest, NothingHappensBehindAnOpenModal) {
  // Only the modal's name is reported as open; no such dialog is built. That is enough to block
  // both the single tap and the double tap below.
  GUIService::ModalOpened("HQModal");
  Make("ALPHA", PoliticalState::CORRUPTED);
  const long long builds = Stat(StatNames::DoubleTouchBuild);
  Tap("ALPHA");
  Wait(0.5);
  EXPECT_EQ(Modal()->ShownCountry(), nullptr);
  EXPECT_FALSE(OutlineOn("ALPHA"));
  Tap("ALPHA");
  Wait(0.1);
  Tap("ALPHA");
  Wait(0.5);
  EXPECT_EQ(Stat(StatNames::DoubleTouchBuild), builds);  // nothing bought behind a dialog
  EXPECT_FALSE(OutlineOn("ALPHA"));
  GUIService::ModalClosed("HQModal");
}

// Each row sets the leader's state, double taps and expects one more count in the matching stat.
// The stat counts the double tap itself, not its success: the democrat row adds one although the
// bubble says the player can't afford it.
TEST_F(LeaderTapsTest, ADoubleTapRunsTheActionOfTheLeadersState) {
  struct Case {
    const char* name;
    PoliticalState state;
    bool targeted;
    StatNames stat;
    const char* bubble;  // "" for none
  };
  const Case cases[] = {
      {"a democrat gets an assassin", PoliticalState::DEMOCRATIC, false, StatNames::DoubleTouchAssassinate,
       "Can't afford"},
      {"a targeted democrat", PoliticalState::DEMOCRATIC, true, StatNames::DoubleTouchAssassinate,
       "Already a target!"},
      {"corrupted builds", PoliticalState::CORRUPTED, false, StatNames::DoubleTouchBuild, ""},
      {"lost is bought", PoliticalState::LOST, false, StatNames::DoubleTouchCorrupt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make("ALPHA", c.state);
    FinishExits();
    Focus("ALPHA");
    // The target is set by resuming a made-up save instead of by buying an assassin, so it needs
    // no money. IsDone() is required because the tap follows at once.
    if (c.targeted) {
      GameState state;
      auto assassin = std::make_shared<AssassinData>();
      assassin->countryTargetName = "ALPHA";
      state.assassinDataList = {assassin};
      auto resume = AssassinService::ResumeAssassins(state);
      ASSERT_TRUE(resume.IsDone());
    }
    // Opened after the setup, so the counts below see only messages from this row's taps.
    engine::LogCapture log;
    const long long before = Stat(c.stat);
    Tap("ALPHA");
    Wait(0.1);
    Tap("ALPHA");
    Wait(0.5);
    EXPECT_EQ(Stat(c.stat), before + 1);
    if (*c.bubble) {
      EXPECT_EQ(log.Count(engine::LogLevel::Info, c.bubble), 1u);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Already a target!"), c.targeted ? 1u : 0u);
    EXPECT_EQ(Modal()->ShownCountry(), nullptr);
    // Clears the target before the next row; otherwise ALPHA would still be targeted there and the
    // check for zero "Already a target!" messages could fail.
    AssassinService::ResetAssassins();
  }
}

}  // namespace
}  // namespace graft::testing
