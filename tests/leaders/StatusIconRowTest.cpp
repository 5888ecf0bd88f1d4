// The status icon row: the ten templates, the layout for one to four icons, the versioned
// rebuild under slow loads and destruction, and the tweaks by the state behind an icon.
#include <cmath>

#include "../world/RulesFixture.h"
#include "core/SceneUtilities.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "leaders/StatusIcon.h"
#include "leaders/StatusIconPrefabs.h"
#include "leaders/StatusService.h"
#include "presentation/ColorService.h"

namespace graft::testing {
namespace {

using PS = PoliticalState;
using engine::GameObject;

// A load that waits for the test to open it, counting what it was asked for.
struct SlowLoads {
  // Counted on entry, before the wait, so a test can tell that a load was started while the gate
  // is still shut.
  static inline int asked = 0;
  static inline int made = 0;
  static inline bool open = false;
};
// The label is taken by value: the coroutine keeps its own copy across the frames it waits, when
// the caller's string may already be gone.
engine::Task<GameObject*> SlowLoad(std::string label) {
  ++SlowLoads::asked;
  while (!SlowLoads::open) co_await engine::NextFrame();
  // Once the gate opens, the load goes through the real asset service, so what arrives late is a
  // real icon and not a stub.
  GameObject* made = co_await AssetService::LoadAtLeastOneObject(label, nullptr, true);
  // The comparison adds 1 or 0, so a load that yields nothing shows up as asked but not made.
  SlowLoads::made += made != nullptr;
  co_return made;
}

// Reads the colour override on this one renderer, not the material's own colour.
glm::vec4 BaseColor(const engine::Renderer* renderer) {
  return renderer->propertyBlock().GetVector("_BaseColor");
}

// The helpers work on BRAVO's row: Show writes the data and refreshes, Icons reads the result back
// from the scene, and ExpectRow compares the two. With the normal loader the tests read the row
// straight after Show, without running a frame; with SlowLoad the rebuild stays pending until the
// gate opens.
class StatusIconRowTest : public RulesFixture {
 protected:
  void SetUp() override {
    engine::Assets::SetRoot(GRAFT_ASSET_DIR);
    RulesFixture::SetUp();
    // The counters and the gate are static and outlive a test. Without this reset a test would
    // start with an earlier test's counts, or with the gate already open.
    SlowLoads::asked = SlowLoads::made = 0;
    SlowLoads::open = false;
  }
  static WorldLeaderStatuses* Row() { return L("BRAVO")->Statuses(); }
  static GameObject* Holder() { return Row()->StatusHolder.get(); }
  // BRAVO's statuses replaced by these, then one refresh.
  static void Show(std::vector<CountryStatuses> country, std::vector<LeaderStatuses> leader) {
    // Both lists are written straight into the data, past the status service, so the single
    // Refresh below is the one this helper asks for; the rebuild counts depend on that.
    C("BRAVO")->data->statuses = std::move(country);
    L("BRAVO")->data->statuses = std::move(leader);
    Row()->Refresh();
  }
  struct Placed {
    std::string status;
    float x, scale;
  };
  // The live icons under the holder, in sibling order.
  static std::vector<Placed> Icons() {
    std::vector<Placed> out;
    for (GameObject* child : Holder()->children()) {
      // An icon marked for destruction can still be listed as a child until a frame has run, so it
      // must be skipped or a dropped status would seem to be on show.
      if (child->IsDestroyRequested()) continue;
      auto* icon = child->GetComponent<StatusIcon>();
      if (!icon) continue;
      // An icon stands for either a country status or a leader status; the template test checks
      // that exactly one of the two is set.
      const std::string status = icon->HasCountryStatus() ? std::string(engine::EnumName(icon->countryStatus))
                                                          : std::string(engine::EnumName(icon->worldLeaderStatus));
      out.push_back({status, child->transform().localPosition().x, child->transform().localScale().x});
    }
    return out;
  }
  // Needs an x for each status, because the size check compares the icons with the statuses and
  // not with xs. That ASSERT leaves this helper before any index runs past the end, but the
  // calling test goes on.
  static void ExpectRow(const std::vector<std::string>& statuses, const std::vector<float>& xs, float scale) {
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), statuses.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
      EXPECT_EQ(icons[i].status, statuses[i]) << i;
      EXPECT_NEAR(icons[i].x, xs[i], 1e-4f) << icons[i].status;
      EXPECT_NEAR(icons[i].scale, scale, 1e-4f) << icons[i].status;
    }
  }
};

TEST_F(StatusIconRowTest, TheTenTemplatesCarryTheirStatus) {
  // The labels must be registered before the first load below asks for one.
  StatusIconPrefabs::EnsureRegistered();
  const std::pair<const char*, std::string> templates[] = {
      {"prefab_status_super_democracy", "SUPER_DEMOCRATIC"},
      {"prefab_status_minerals", "HAS_MINERALS"},
      {"prefab_status_low_discipline", "LOW_DISCIPLINE"},
      {"prefab_status_lost_population_locked", "LOST_POPULATION_LOCKED"},
      {"prefab_status_lost_discipline_locked", "LOST_DISCIPLINE_LOCKED"},
      {"prefab_status_planted_leader", "PLANTED_LEADER"},
      {"prefab_status_assassinating", "ASSASSINATING"},
      {"prefab_status_wanted", "WANTED"},
      {"prefab_status_suspicious", "SUSPICIOUS"},
      {"prefab_status_super_corrupted", "SUPER_CORRUPTED"},
  };
  for (const auto& [label, status] : templates) {
    SCOPED_TRACE(label);
    auto task = AssetService::LoadAtLeastOneObject(label, nullptr, true);
    // The result is read without running a frame, so this test relies on the load finishing within
    // the call.
    GameObject* object = task.Result();
    ASSERT_NE(object, nullptr);
    auto* icon = object->GetComponent<StatusIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->HasCountryStatus() ? std::string(engine::EnumName(icon->countryStatus))
                                       : std::string(engine::EnumName(icon->worldLeaderStatus)),
              status);
    // Comparing two booleans for inequality means exactly one is true: an icon with both statuses
    // fails, and so does an icon with neither.
    EXPECT_NE(icon->HasCountryStatus(), icon->HasWorldLeaderStatus());
    // Every picture has its image.
    for (auto* renderer : object->GetComponentsInChildren<engine::Renderer>(true))
      EXPECT_NE(renderer->ResolveTexture(engine::ShaderProperty::Id("_BaseMap")), nullptr) << renderer->gameObject()->name();
    engine::Scene::Destroy(object);
  }
  auto low = AssetService::LoadAtLeastOneObject("prefab_status_low_discipline", nullptr, true).Result();
  auto* machine = low->GetComponent<engine::Animator>();
  // The state names are built from the tier number, LowDiscipline1 to LowDiscipline5; the tier
  // test further down expects the first and the last of them by name.
  for (int tier = 1; tier <= 5; ++tier)
    EXPECT_TRUE(machine->HasState(0, engine::Animator::StringToHash("LowDiscipline" + std::to_string(tier))));
  auto star = AssetService::LoadAtLeastOneObject("prefab_status_super_corrupted", nullptr, true).Result();
  // The star and rank test below follows this same path without a null check, so a renamed node
  // should be caught here first.
  EXPECT_NE(star->Find("Visual/statusSuperCorrupted/Star"), nullptr);
  auto* rank = star->FindDescendant("RankText");
  ASSERT_NE(rank, nullptr);
  EXPECT_NE(rank->GetComponent<engine::ui::Text>(), nullptr);
  // The alliance is a status without a template. An empty label is the answer for it, and the row
  // then has nothing to show.
  EXPECT_FALSE(StatusIconPrefabs::LabelOf(CountryStatuses::HAS_ALLIANCE).has_value());
}

TEST_F(StatusIconRowTest, LayoutForOneToFourIcons) {
  using C = CountryStatuses;
  using LS = LeaderStatuses;
  Show({C::LOW_DISCIPLINE}, {});
  // A lone icon sits in the centre at full size; the larger rows below shrink and spread around
  // that same centre.
  ExpectRow({"LOW_DISCIPLINE"}, {0}, 1);
  EXPECT_TRUE(Holder()->activeSelf());
  Show({C::LOW_DISCIPLINE, C::PLANTED_LEADER}, {});
  // The expected places fit a spacing of 1.3 times the scale. For two icons that is 1.3 × 0.67 =
  // 0.871, half of it to each side, which gives ±0.4355.
  ExpectRow({"LOW_DISCIPLINE", "PLANTED_LEADER"}, {-0.4355f, 0.4355f}, 0.67f);
  Show({C::LOW_DISCIPLINE, C::PLANTED_LEADER}, {LS::WANTED});
  // The scale is 0.67 × 0.67 = 0.4489 and the spacing 1.3 × 0.4489 = 0.58357, with the middle icon
  // at 0.
  ExpectRow({"LOW_DISCIPLINE", "PLANTED_LEADER", "WANTED"}, {-0.58357f, 0, 0.58357f}, 0.4489f);
  Show({C::LOW_DISCIPLINE, C::PLANTED_LEADER}, {LS::WANTED, LS::SUSPICIOUS});
  // Four icons use 0.35 and not a third power of 0.67, which would be about 0.30. The spacing is
  // 1.3 × 0.35 = 0.455, so the icons sit at 0.5 and 1.5 spacings either side of the centre:
  // ±0.2275 and ±0.6825.
  ExpectRow({"LOW_DISCIPLINE", "PLANTED_LEADER", "WANTED", "SUSPICIOUS"}, {-0.6825f, -0.2275f, 0.2275f, 0.6825f},
            0.35f);
  // Country statuses first, each in the order of its list; icons are kept, not reloaded.
  GameObject* wanted = Holder()->child(2);
  Show({C::PLANTED_LEADER}, {LS::SUSPICIOUS, LS::WANTED});
  ExpectRow({"PLANTED_LEADER", "SUSPICIOUS", "WANTED"}, {-0.58357f, 0, 0.58357f}, 0.4489f);
  EXPECT_EQ(Icons().size(), 3u);
  // WANTED is third of four before the change and last of three after it, so it has index 2 both
  // times. The same pointer shows that the object was kept while its neighbours changed.
  EXPECT_EQ(Holder()->child(2), wanted);
  // Back to one: full size again, from the icon's own scale.
  Show({}, {LS::WANTED});
  engine::FrameLoop::RunFrame(1.0 / 60);
  // This icon was last laid out at 0.4489. A layout that multiplied the current scale instead of
  // starting from the icon's own would leave it small here.
  ExpectRow({"WANTED"}, {0}, 1);
}

TEST_F(StatusIconRowTest, StatusesWithoutAnIconHideTheRow) {
  Show({CountryStatuses::HAS_ALLIANCE}, {});
  EXPECT_TRUE(Icons().empty());
  // The country does hold a status here; the holder is switched off because none of its statuses
  // has an icon.
  EXPECT_FALSE(Holder()->activeSelf());
  // A country with a mineral mine shows the mine, not the minerals icon.
  C("BRAVO")->data->buildingNames = {BuildingNames::MINERAL_MINE};
  Show({CountryStatuses::HAS_MINERALS}, {});
  EXPECT_TRUE(Icons().empty());
  // Changing the buildings does not touch the row by itself. The Refresh that follows makes the
  // same status show its icon.
  C("BRAVO")->data->buildingNames.clear();
  Row()->Refresh();
  ExpectRow({"HAS_MINERALS"}, {0}, 1);
  EXPECT_TRUE(Holder()->activeSelf());
}

// One request starts a slow load; three more arrive while it waits. The first rebuild
// stops at its next check (its icon destroyed on arrival) and exactly one more runs.
TEST_F(StatusIconRowTest, RefreshesDuringASlowLoadCostOneMoreRebuild) {
  // Empties the row with the normal loader first, so that the slow loader is asked for the WANTED
  // icon alone and the holder starts without children.
  Show({}, {});
  WorldLeaderStatuses::SetIconLoader(SlowLoad);
  const int rebuilds = Row()->rebuildCount();
  Show({}, {LeaderStatuses::WANTED});
  EXPECT_TRUE(Row()->isRefreshing());
  EXPECT_EQ(SlowLoads::asked, 1);
  for (int i = 0; i < 3; ++i) Row()->Refresh();
  // Frames pass with the gate shut: the three requests must not start loads of their own, so the
  // count stays at 1.
  engine::FrameLoop::RunFrames(3);
  EXPECT_EQ(SlowLoads::asked, 1);
  SlowLoads::open = true;
  engine::FrameLoop::RunFrames(5);
  EXPECT_FALSE(Row()->isRefreshing());
  // Two rebuilds for four requests: the one that was waiting and a single rerun that covers the
  // other three.
  EXPECT_EQ(Row()->rebuildCount(), rebuilds + 2);
  EXPECT_EQ(SlowLoads::asked, 2);
  // Both loads delivered an icon, so the first rebuild's icon did arrive and had to be thrown
  // away.
  EXPECT_EQ(SlowLoads::made, 2);
  ExpectRow({"WANTED"}, {0}, 1);
  // Counts the raw children, including any still waiting to be destroyed, so this is stricter than
  // ExpectRow: the discarded icon must really be gone.
  EXPECT_EQ(Holder()->childCount(), 1u);
}

TEST_F(StatusIconRowTest, AnIconArrivingAfterThePieceWentIsDestroyed) {
  WorldLeaderStatuses::SetIconLoader(SlowLoad);
  Show({}, {LeaderStatuses::ASSASSINATING});
  ASSERT_EQ(SlowLoads::asked, 1);
  WorldLeader* leader = L("BRAVO");
  // The country lets go of its leader before the piece is destroyed, so it is not left pointing at
  // a dead object during the frames below.
  C("BRAVO")->SetMyWorldLeader(nullptr);
  engine::Scene::Destroy(leader->gameObject());
  // Carries out the destruction while the load is still waiting; the gate opens only after the row
  // has gone.
  engine::FrameLoop::RunFrame(1.0 / 60);
  SlowLoads::open = true;
  engine::FrameLoop::RunFrames(3);
  // Shows that the icon was created. Without this, finding nothing in the scene could just mean
  // that the load never finished.
  EXPECT_EQ(SlowLoads::made, 1);
  EXPECT_EQ(engine::Scene::FindByName("StatusAssassinating(Clone)"), nullptr);
}

TEST_F(StatusIconRowTest, SuperCorruptedStarAndRankNumber) {
  Make("BRAVO", PS::CORRUPTED);
  auto& d = *L("BRAVO")->data;
  d.rank = 13;
  Show({}, {LeaderStatuses::SUPER_CORRUPTED});
  auto* icon = Row()->GetLeaderIcon(LeaderStatuses::SUPER_CORRUPTED);
  ASSERT_NE(icon, nullptr);
  auto* star = icon->gameObject()->Find("Visual/statusSuperCorrupted/Star")->GetComponent<engine::Renderer>();
  auto* text = icon->gameObject()->FindDescendant("RankText")->GetComponent<engine::ui::Text>();
  const glm::vec4 red = ColorService::SuspiciousRed, mid = ColorService::SuspiciousMid;
  // The expected colours fit a scale that starts at rank 8 and spans 12 ranks, with red to mid as
  // its first half. Rank 13 is 5/12 along, doubled to 0.83 of the way from red to mid; rank 14 is
  // 6/12, doubled to 1, which is mid itself.
  const glm::vec4 at13 = red + (mid - red) * (2.0f * 5.0f / 12.0f);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(BaseColor(star)[c], at13[c], 1e-5f);
  EXPECT_EQ(text->text(), "13");
  EXPECT_TRUE(text->gameObject()->activeSelf());

  d.rank = 14;  // the promotion
  // Updates the number without a row refresh; the colour is checked after the Refresh further
  // down.
  StatusService::RefreshSuperCorruptedRankNumber(L("BRAVO"));
  EXPECT_EQ(text->text(), "14");
  Row()->Refresh();
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(BaseColor(star)[c], mid[c], 1e-5f);
  // The same rank again recolours nothing.
  engine::PropertyBlock block;
  // Paints the star blue, which the rank scale would not give. If the refresh recoloured the star,
  // the blue would be gone.
  block.SetColor("_BaseColor", engine::Color(0, 0, 1, 1));
  star->SetPropertyBlock(block);
  Row()->Refresh();
  EXPECT_EQ(BaseColor(star), glm::vec4(0, 0, 1, 1));
  d.rank = 20;
  Row()->Refresh();
  EXPECT_NEAR(BaseColor(star).g, 0.84f, 1e-5f);
}

TEST_F(StatusIconRowTest, LowDisciplineTierAndSuspicionColour) {
  Make("BRAVO", PS::CORRUPTED);
  Country* bravo = C("BRAVO");
  // The link to the HQ, the buildings and both levels are all pinned, because the expected tiers
  // need the monthly loss noted below to be exact.
  bravo->SetConnectedWithHQ(false);
  bravo->data->buildingNames.clear();
  bravo->data->militaryLevel = 5;
  bravo->data->developmentLevel = 5;
  L("BRAVO")->data->rank = 4;  // −6 a month
  // At 6 a month, 40 falls to 10 in five months and 16 falls to 10 in one. Five months left gives
  // tier 1 and one month gives tier 5, so the tier rises as time runs out.
  bravo->data->discipline = 40;  // five months
  Show({CountryStatuses::LOW_DISCIPLINE}, {});
  auto* animator = Row()->GetCountryIcon(CountryStatuses::LOW_DISCIPLINE)->gameObject()->GetComponent<engine::Animator>();
  EXPECT_EQ(animator->currentStateName(), "LowDiscipline1");
  bravo->data->discipline = 16;  // one month
  Row()->Refresh();
  EXPECT_EQ(animator->currentStateName(), "LowDiscipline5");
  // Moves the clip off its start, so that a refresh which restarted the state would show as a time
  // of 0.
  animator->Step(0.3f);
  Row()->Refresh();
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);  // not replayed

  Make("ALPHA", PS::DEMOCRATIC);
  SetHomeland("GOLF");
  auto& alpha = *L("ALPHA")->data;
  auto* row = L("ALPHA")->Statuses();
  alpha.statuses = {LeaderStatuses::SUSPICIOUS};
  for (auto [level, colour] : {std::pair{1, ColorService::SuspiciousOrange}, {3, ColorService::SuspiciousMid},
                               {4, ColorService::SuspiciousRed}}) {
    // The suspicion level is the number of entries in the history, here all naming the homeland
    // set above: one entry gives orange, three the middle colour and four red.
    alpha.suspectedCountriesHistory.assign(static_cast<std::size_t>(level), "GOLF");
    row->Refresh();
    auto* icon = row->GetLeaderIcon(LeaderStatuses::SUSPICIOUS);
    ASSERT_NE(icon, nullptr);
    for (auto* renderer : icon->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
      EXPECT_EQ(BaseColor(renderer), colour) << level << " " << renderer->gameObject()->name();
  }
  // The pulse plays on the icon's machine.
  row->Pulse(std::nullopt, LeaderStatuses::SUSPICIOUS);
  auto* machine = row->GetLeaderIcon(LeaderStatuses::SUSPICIOUS)->gameObject()->GetComponent<engine::Animator>();
  // A short step lets the machine move on before its state is read, while the pulse is still
  // playing.
  machine->Step(0.01f);
  EXPECT_EQ(machine->currentStateName(), "pulse");
}

TEST_F(StatusIconRowTest, SuperDemocracyTurnsRedInTheAlliance) {
  Make("BRAVO", PS::DEMOCRATIC);
  Show({CountryStatuses::SUPER_DEMOCRATIC}, {});
  auto* icon = Row()->GetCountryIcon(CountryStatuses::SUPER_DEMOCRATIC);
  auto* renderer = icon->gameObject()->GetComponentInChildren<engine::Renderer>(true);
  EXPECT_EQ(BaseColor(renderer), ColorService::SuspiciousMid);
  // No Refresh call follows: the service refreshes the row itself. The alliance has no icon, so
  // the existing icon stays and the renderer taken above can be read again.
  StatusService::AddStatus(C("BRAVO"), CountryStatuses::HAS_ALLIANCE);
  EXPECT_EQ(BaseColor(renderer), ColorService::SuspiciousRed);
  EXPECT_EQ(icon->isAllianceColor, std::optional<bool>(true));
}

}  // namespace
}  // namespace graft::testing
