// The HQ search and the pipes' looks and growth; the border strips' looks, fades, their
// neighbours' recolouring and the flash.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../world/RulesFixture.h"
#include "engine/render/Renderer.h"
#include "headquarters/HQ.h"
#include "world/CountryBorderService.h"
#include "world/CountryConnectionService.h"
#include "world/NeighbourService.h"

namespace graft::testing {
namespace {

using V = ConnectionVisualType;
using BorderVisual = ColorService::BorderVisual;

// Drives a small fixture world through state changes, upgrades, dates and frames, then reads back
// what the connection and border services decided and what the renderers show. The pipe tests
// start from an all-democratic map with BRAVO as homeland, corrupt some countries and grant
// upgrades. RefreshAllConnections then marks the connected countries and shows or hides their
// pipes, so checks on those flags come after it. The border tests reuse that start and look at two
// things: the look stored for a strip and the colour in its property block. Frames are run by
// hand, mostly with fixed steps, so the times of growth, fades and flashes can be counted.
class PipesTest : public RulesFixture {
 protected:
  // Exits are finished before BRAVO becomes the homeland, so no leader is still leaving office
  // when a test starts its own changes.
  void SetUp() override {
    RulesFixture::SetUp();
    MakeAll(PoliticalState::DEMOCRATIC);
    FinishExits();
    SetHomeland("BRAVO");
  }
  // Replaces the whole list in the HQ's data without going through a purchase, so upgrades from an
  // earlier call do not carry over.
  static void Buy(std::initializer_list<UpgradeNames> upgrades) {
    auto& bought = engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->upgradesBought;
    bought.assign(upgrades);
  }
  // Runs no exits itself; a test that needs the change of leaders completed calls FinishExits
  // afterwards.
  static void Corrupt(std::initializer_list<const char*> names) {
    for (const char* n : names) Make(n, PoliticalState::CORRUPTED);
  }
  // The set sorts the names, so expected strings are alphabetical with single spaces, whatever
  // order GetCountries returns. No connected country gives an empty string.
  static std::string Connected() {
    std::set<std::string> names;
    for (Country* c : WorldService::GetCountries())
      if (c->IsConnectedWithHQ()) names.insert(c->data->formatName);
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
  static V Look(const char* a, const char* b) { return CountryConnectionService::GetConnectionVisual(C(a), C(b)).Type; }
  static engine::GameObject* Pipe(const char* a, const char* b) {
    return CountryConnectionService::FindConnectionBetween(C(a), C(b));
  }
};

TEST_F(PipesTest, TheSearchReachesAsFarAsThePipeUpgradesAllow) {
  Corrupt({"BRAVO", "ALPHA", "CHARLIE", "DELTA", "ECHO"});
  struct Case {
    const char* name;
    std::vector<UpgradeNames> upgrades;
    std::vector<const char*> democratic;
    int depth;
    std::string connected;
  };
  using U = UpgradeNames;
  // The cases share one world and run in order; only the last changes a state. One step from BRAVO
  // reaches ALPHA and CHARLIE, two steps add DELTA and ECHO. With CHARLIE democratic, DELTA drops
  // out although it is corrupted and 20 steps are allowed, because the search does not pass
  // through a democracy; ECHO is still reached through ALPHA.
  const std::vector<Case> cases = {
      {"no pipes", {}, {}, 0, "BRAVO"},
      {"first pipes", {U::HQ_PIPES_MK1}, {}, 1, "ALPHA BRAVO CHARLIE"},
      {"two", {U::HQ_PIPES_MK1, U::HQ_PIPES_MK2}, {}, 2, "ALPHA BRAVO CHARLIE DELTA ECHO"},
      {"all six, a democracy in the way",
       {U::HQ_PIPES_MK1, U::HQ_PIPES_MK2, U::HQ_PIPES_MK3, U::HQ_PIPES_MK4, U::HQ_PIPES_MK5, U::HQ_PIPES_MK6},
       {"CHARLIE"}, 20, "ALPHA BRAVO ECHO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene::FindByName("HQ")->GetComponent<HQ>()->data->upgradesBought = c.upgrades;
    for (const char* d : c.democratic) Make(d, PoliticalState::DEMOCRATIC);
    FinishExits();
    EXPECT_EQ(CountryConnectionService::GetStepsFromUpgrades(), c.depth);
    CountryConnectionService::RefreshAllConnections(false);
    EXPECT_EQ(Connected(), c.connected);
  }
  // Both ends connected: gold, even between two of the homeland's neighbours.
  EXPECT_EQ(Look("ALPHA", "BRAVO"), V::Gold);
  // CHARLIE is still democratic from the last case, so this pipe has only one connected end.
  EXPECT_EQ(Look("BRAVO", "CHARLIE"), V::Hidden);
  EXPECT_TRUE(Pipe("ALPHA", "BRAVO")->activeSelf());
  EXPECT_FALSE(Pipe("BRAVO", "CHARLIE")->activeSelf());
  // No homeland: no flags, every pipe hidden.
  SetHomeland("");
  // The connected flags are stored on the countries, so clearing the homeland is followed by a new
  // search before they are read.
  CountryConnectionService::RefreshAllConnections(false);
  EXPECT_EQ(Connected(), "");
  EXPECT_FALSE(Pipe("ALPHA", "BRAVO")->activeSelf());
}

TEST_F(PipesTest, ADemocracyPushingShowsAFlowFromMonthSixteen) {
  Corrupt({"BRAVO", "ALPHA"});
  Buy({UpgradeNames::HQ_PIPES_MK1});
  auto* echo = C("ECHO");
  echo->data->statuses.push_back(CountryStatuses::SUPER_DEMOCRATIC);  // pressure 4 against protection 1
  CountryConnectionService::RefreshAllConnections(false);
  // Proves that ECHO already pushes ALPHA, so the hidden pipe below is due to the date and not to
  // missing pressure.
  ASSERT_GT(NeighbourService::CountDemocraticInfluenceFromNeighbour(C("ALPHA"), echo), 0);
  EXPECT_EQ(Look("ALPHA", "ECHO"), V::Hidden);  // before month 16 nothing flows
  EXPECT_EQ(Look("ALPHA", "BRAVO"), V::Gold);
  SetDate(6, 1961);  // the run began in January 1960
  EXPECT_EQ(Look("ALPHA", "ECHO"), V::DemocraticFlow);
  // The order of the two arguments does not change the kind of look.
  EXPECT_EQ(Look("ECHO", "ALPHA"), V::DemocraticFlow);
  auto flow = CountryConnectionService::GetConnectionVisual(C("ECHO"), C("ALPHA"));
  EXPECT_EQ(flow.Source, echo);
  EXPECT_EQ(flow.Target, C("ALPHA"));
  echo->AddToAllianceAndUpdateColor();
  // The pressure and the date stay as they were; membership of the pushing country alone turns the
  // flow into the alliance's.
  EXPECT_EQ(Look("ALPHA", "ECHO"), V::AllianceFlow);
  // The homeland is never pushed in a flow.
  EXPECT_FALSE(CountryConnectionService::IsActivelyInfluencing(C("ALPHA"), C("BRAVO")));
}

TEST_F(PipesTest, RingFrequencyFallsWithDistanceAndPropertiesFollowTheLook) {
  struct Case {
    float distance, frequency;
  };
  // The frequency is 4 divided by the distance, held between 0.08 and 3.5: 4 / 4 = 1, 4 / 100 =
  // 0.04 is raised to 0.08, and 4 / 0.5 = 8 is cut to 3.5. At distance 0 the data has no world
  // direction, so nothing is divided and the fixed 4 is used.
  for (const Case& c : {Case{4, 1}, Case{100, 0.08f}, Case{0.5f, 3.5f}, Case{0, 4}}) {
    ConnectionFlowData data{c.distance > 0, {1, 0, 0}, c.distance, 0};
    EXPECT_FLOAT_EQ(CountryConnectionService::GetRingFrequency(data), c.frequency) << c.distance;
  }
  Corrupt({"BRAVO", "ALPHA"});
  Buy({UpgradeNames::HQ_PIPES_MK1});
  CountryConnectionService::RefreshAllConnections(false);
  auto renderers = CountryConnectionService::GetConnectionRenderers(Pipe("ALPHA", "BRAVO"));
  ASSERT_FALSE(renderers.empty());
  const auto& block = renderers[0]->propertyBlock();
  EXPECT_EQ(renderers[0]->sharedMaterial(), engine::Material::Find(CountryConnectionService::GoldPipeMaterialPath));
  EXPECT_EQ(block.GetVector("_BaseColor"), glm::vec4(1, 0.64f, 0.16f, 1));
  // Gold pipes take a fixed frequency and leave the world axis off, so the distance between the
  // two countries plays no part here.
  EXPECT_FLOAT_EQ(block.GetFloat("_FlowFrequency"), 5);
  EXPECT_FLOAT_EQ(block.GetFloat("_FlowWidth"), 0.34f);
  EXPECT_FLOAT_EQ(block.GetFloat("_UseWorldFlowAxis"), 0);
  // A flow runs from the democracy to the pushed country: ECHO sits 12 units south.
  ConnectionVisual flow{V::DemocraticFlow, C("ECHO"), C("ALPHA")};
  // The look is built by hand, so neither pressure nor date matters. ECHO at z = -6 and ALPHA 12
  // units further along +z give the axis (0, 0, 1). The offset is the source's position measured
  // along that axis, -6, and the frequency 4 / 12 lies inside the limits, so it is not clamped.
  auto data = CountryConnectionService::ApplyConnectionMaterial(Pipe("ALPHA", "ECHO"), flow);
  ASSERT_TRUE(data.HasWorldDirection);
  EXPECT_NEAR(data.WorldDistance, 12.0f, 1e-4);
  auto flowBlock = CountryConnectionService::GetConnectionRenderers(Pipe("ALPHA", "ECHO"))[0]->propertyBlock();
  EXPECT_EQ(flowBlock.GetVector("_WorldFlowAxis"), glm::vec4(0, 0, 1, 0));
  EXPECT_FLOAT_EQ(flowBlock.GetFloat("_FlowFrequency"), 4.0f / 12.0f);
  EXPECT_FLOAT_EQ(flowBlock.GetFloat("_FlowOffset"), -6.0f);  // ECHO at z = -6 along +z
  EXPECT_FLOAT_EQ(flowBlock.GetFloat("_UseWorldFlowAxis"), 1);
}

TEST_F(PipesTest, APipeGrowsOnGameTimeStandingOnTheGround) {
  Corrupt({"BRAVO", "ALPHA"});
  Buy({UpgradeNames::HQ_PIPES_MK1});
  auto* pipe = Pipe("ALPHA", "BRAVO");
  const glm::vec3 full(2, 0.2f, 0.2f);
  EXPECT_EQ(pipe->transform().localScale(), glm::vec3(2, 0, 0.2f));  // collapsed along y
  // The time scale is set after the menu is closed, so the value in force during the frames below
  // is the test's own.
  GameEngineService::GetGameGUI()->ToggleGameMenu(false);
  engine::Time::SetTimeScale(0);
  // Passing true asks for growth instead of an immediate change. The pipe becomes active at once,
  // still at height 0, and only its scale waits for game time.
  CountryConnectionService::RefreshAllConnections(true);
  EXPECT_TRUE(pipe->activeSelf());
  EXPECT_TRUE(CountryConnectionService::IsAnimating(pipe));
  engine::FrameLoop::RunFrames(30);
  EXPECT_EQ(pipe->transform().localScale().y, 0.0f);  // paused: it waits
  engine::Time::SetTimeScale(1);
  // The growth must take longer than these 0.4 s, and the ten further frames below bring it to 0.6
  // s, by which time the scale must equal the full size exactly.
  engine::FrameLoop::RunFrames(20, 0.02);  // 0.4 s
  const float middle = pipe->transform().localScale().y;
  EXPECT_GT(middle, 0.0f);
  EXPECT_LT(middle, 0.2f);
  // Its lowest point stays where the map put it while it grows.
  auto lowest = [&] {
    float y = 1e9f;
    for (auto* r : CountryConnectionService::GetConnectionRenderers(pipe)) y = std::min(y, r->bounds().min().y);
    return y;
  };
  // Measured at part height and compared with the full height later. Scaling alone would move the
  // bottom edge of a mesh centred on its pivot, so the position has to follow the scale.
  const float growing = lowest();
  engine::FrameLoop::RunFrames(10, 0.02);
  EXPECT_EQ(pipe->transform().localScale(), full);
  EXPECT_NEAR(growing, lowest(), 1e-5);
  EXPECT_FALSE(CountryConnectionService::IsAnimating(pipe));
  // Showing a fully shown pipe starts nothing; hiding an inactive one does nothing.
  CountryConnectionService::SetConnectionVisible(pipe, true, true);
  EXPECT_FALSE(CountryConnectionService::IsAnimating(pipe));
  auto* hidden = Pipe("ALPHA", "ECHO");
  CountryConnectionService::SetConnectionVisible(hidden, false, true);
  EXPECT_FALSE(CountryConnectionService::IsAnimating(hidden));
}

// Inherits the start of the pipe tests: every country democratic, exits finished and BRAVO the
// homeland.
class BordersTest : public PipesTest {
 protected:
  // The game running on a stopped calendar, once the fades of the set-up's changes ended.
  static void SettleFades() {
    GameEngineService::GetGameGUI()->ToggleGameMenu(false);
    // With the calendar stopped, no new month can change states or looks while the frames run.
    TimeService::GetWorldTimer()->SetEnabled(false);
    engine::Time::SetTimeScale(1);
    // 40 frames of 0.05 s make 2 s, longer than the 1.4 s a colour fade takes.
    engine::FrameLoop::RunFrames(40, 0.05);
  }
  static engine::Renderer* StripRenderer(engine::GameObject* strip) {
    return strip ? strip->GetComponentInChildren<engine::Renderer>() : nullptr;
  }
  static bool Stored(engine::GameObject* strip, BorderVisual& out) {
    return CountryBorderService::TryGetStoredVisual(StripRenderer(strip), out);
  }
  // Compares the stored look, not the colour on screen, so it can hold while a fade is still
  // running. A strip without a stored look gives false, even when the wanted look equals the
  // initial value here.
  static bool Is(engine::GameObject* strip, const BorderVisual& look) {
    BorderVisual stored = ColorService::DemocraticBorder;
    return Stored(strip, stored) && CountryBorderService::BorderVisualEquals(stored, look);
  }
};

TEST_F(BordersTest, SharedStripsAreFoundFromBothSidesOnce) {
  auto* strip = CountryBorderService::FindBorderBetween(C("BRAVO"), C("ALPHA"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->parent(), C("ALPHA")->gameObject());  // under the first of the pair
  EXPECT_EQ(CountryBorderService::FindBorderBetween(C("ALPHA"), C("BRAVO")), strip);
  EXPECT_EQ(CountryBorderService::FindBorderBetween(C("ALPHA"), C("DELTA")), nullptr);
  // The strip shared with ALPHA counts as BRAVO's too, although its object hangs under ALPHA.
  // Shared strips come first and the outer one last.
  auto own = CountryBorderService::GetBordersBelongingToCountry(C("BRAVO"));
  ASSERT_EQ(own.size(), 3u);  // ALPHA, CHARLIE, then the outer strip
  EXPECT_EQ(own[2], CountryBorderService::FindSoloBorder(C("BRAVO")));
}

TEST_F(BordersTest, LooksFollowTheStatesPressureAndProtection) {
  using S = PoliticalState;
  struct Case {
    const char* name;
    S a, b;
    bool connectB;  // b connected with the HQ (protection 1)
    int bDevelopment;
    BorderVisual look;
  };
  // ECHO (a) beside ALPHA (b).
  const Case cases[] = {
      {"two democracies", S::DEMOCRATIC, S::DEMOCRATIC, false, 5, ColorService::DemocraticBorder},
      {"two lost", S::LOST, S::LOST, false, 5, ColorService::LostBorder},
      {"lost beside corrupted takes its outer look", S::LOST, S::CORRUPTED, false, 5,
       CountryBorderService::ResolveSoloBorderVisual(nullptr)},
      {"two corrupted, one unprotected", S::CORRUPTED, S::CORRUPTED, true, 5, ColorService::CorruptedNeutralBorder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make("ECHO", c.a);
    Make("ALPHA", c.b);
    FinishExits();
    C("ALPHA")->SetConnectedWithHQ(c.connectB);
    const BorderVisual look = CountryBorderService::ResolveBorderVisual(C("ECHO"), C("ALPHA"));
    // ALPHA's outer look depends on the state it was given in this pass, so for that row it is
    // resolved here and the table's look is not used.
    const BorderVisual expected =
        std::string(c.name).starts_with("lost beside") ? CountryBorderService::ResolveSoloBorderVisual(C("ALPHA")) : c.look;
    EXPECT_TRUE(CountryBorderService::BorderVisualEquals(look, expected));
  }
  struct Balance {
    int balance;
    BorderVisual look;
  };
  // The sign picks the look: above zero corrupted, zero neutral, below zero protected.
  for (const Balance& b : {Balance{1, ColorService::CorruptedBorder}, Balance{0, ColorService::CorruptedNeutralBorder},
                           Balance{-2, ColorService::CorruptedProtectedBorder}})
    EXPECT_TRUE(CountryBorderService::BorderVisualEquals(CountryBorderService::ResolveCorruptedVisual(b.balance), b.look))
        << b.balance;
}

TEST_F(BordersTest, ANewLookFadesFromThePreviousTargetAndAnEqualOneStartsNoFade) {
  SettleFades();
  auto* strip = CountryBorderService::FindSoloBorder(C("DELTA"));
  auto* renderer = StripRenderer(strip);
  ASSERT_TRUE(Is(strip, ColorService::DemocraticBorder));  // the first look showed at once
  const glm::vec4 shown = renderer->propertyBlock().GetVector("_BaseColor");
  // The strip already has this look, so its colour must stay exactly the same over the next
  // frames.
  CountryBorderService::ApplyVisualToBorder(strip, ColorService::DemocraticBorder, C("DELTA"));
  engine::FrameLoop::RunFrames(5);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_BaseColor"), shown);
  CountryBorderService::ApplyVisualToBorder(strip, ColorService::LostBorder, C("DELTA"));
  engine::FrameLoop::RunFrames(10, 0.05);  // half way
  CountryBorderService::ApplyVisualToBorder(strip, ColorService::AllianceBorder, C("DELTA"));
  // The second fade starts from the first one's target, not from where it had reached
  // (its first step is one frame of 0.05 s out of 1.4).
  const glm::vec4 lost = ColorService::LostBorder.BaseColor * ColorService::LostBorder.Intensity;
  const glm::vec4 alliance = ColorService::AllianceBorder.BaseColor * ColorService::AllianceBorder.Intensity;
  // No frame runs after the second look is applied, so this reads the fade's first step. 0.05 /
  // 1.4 is about 4 % of the way from lost to alliance, inside the 10 % allowed below; a start from
  // the half-faded colour would lie further off.
  const glm::vec4 now = renderer->propertyBlock().GetVector("_BaseColor");
  EXPECT_LT(glm::length(now - lost), 0.1f * glm::length(alliance - lost));
  engine::FrameLoop::RunFrames(40, 0.05);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_BaseColor"), alliance);
}

TEST_F(BordersTest, AStateChangeRecoloursTheNeighboursStrips) {
  Corrupt({"BRAVO", "ALPHA"});
  Buy({UpgradeNames::HQ_PIPES_MK1});
  FinishExits();
  CountryConnectionService::RefreshAllConnections(false);
  // ECHO's outer look reads its neighbours' pressure; ALPHA's protection reads the HQ.
  Make("CHARLIE", PoliticalState::CORRUPTED);
  FinishExits();
  auto* charlieDelta = CountryBorderService::FindBorderBetween(C("CHARLIE"), C("DELTA"));
  // The test calls no border method that recolours; the stored look must have followed from the
  // state change. The expected look is resolved afresh, from the states as they are now.
  EXPECT_TRUE(Is(charlieDelta, CountryBorderService::ResolveBorderVisual(C("CHARLIE"), C("DELTA"))));
  auto* deltaOuter = CountryBorderService::FindSoloBorder(C("DELTA"));
  // DELTA itself did not change. Its outer strip is checked because a neighbour's change can alter
  // the pressure on it.
  EXPECT_TRUE(Is(deltaOuter, CountryBorderService::ResolveSoloBorderVisual(C("DELTA"))));
  for (Country* n : NeighbourService::GetNeighbourCountries("CHARLIE"))
    for (auto* strip : CountryBorderService::GetBordersBelongingToCountry(n)) {
      SCOPED_TRACE(strip->Path());
      // Only the presence of a stored look is checked in this loop; the initial value is never
      // compared.
      BorderVisual stored = ColorService::DemocraticBorder;
      ASSERT_TRUE(Stored(strip, stored));
    }
}

TEST_F(BordersTest, AFlashEndsOnTheCurrentLookEvenWhenItChangedDuringTheFlash) {
  SettleFades();
  auto* outer = CountryBorderService::FindSoloBorder(C("DELTA"));
  auto* renderer = StripRenderer(outer);
  // Three flashes, each 0.2 s white and 0.2 s back, last 1.2 s. The first white shows at once,
  // before any frame has run.
  CountryBorderService::FlashCountryBorders(C("DELTA"), 3, 0.2f);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_BaseColor"), glm::vec4(1, 1, 1, 1));
  engine::Time::SetTimeScale(0);
  engine::FrameLoop::RunFrames(60);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_BaseColor"), glm::vec4(1, 1, 1, 1));  // paused: waits
  engine::Time::SetTimeScale(1);
  engine::FrameLoop::RunFrames(10, 0.05);  // 0.5 s
  Make("DELTA", PoliticalState::CORRUPTED);
  // With the 0.5 s before, 2 s have passed since the flash began. The 1.5 s since the state change
  // also cover the 1.4 s fade.
  engine::FrameLoop::RunFrames(30, 0.05);  // past 1.2 s and the colour fade
  const BorderVisual now = CountryBorderService::ResolveSoloBorderVisual(C("DELTA"));
  EXPECT_TRUE(Is(outer, now));
  // Makes sure the look really changed; otherwise a flash that restored the old colour would pass
  // as well.
  EXPECT_FALSE(CountryBorderService::BorderVisualEquals(now, ColorService::DemocraticBorder));
  EXPECT_EQ(renderer->propertyBlock().GetVector("_BaseColor"), now.BaseColor * now.Intensity);
}

}  // namespace
}  // namespace graft::testing
