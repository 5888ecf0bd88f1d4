// The portrait part catalogue (names, maps, stored parts) and the selection of a leader's
// parts (filters, weights, mood variants, the flows and their warnings).
#include <map>

#include "PortraitFixture.h"

namespace graft::testing {
namespace {
using T = PortraitPartTypes;
using Mode = PortraitPartService::PortraitAlignmentMode;

// Parsing needs no catalogue or scene, so this runs without the fixture.
TEST(PortraitPartNames, GrammarCases) {
  struct Case {
    const char* name;
    bool parses;
    T type;
    PortraitPartAlignment alignment;
    Gender sex;
    PortraitMood mood;
    PortraitPartColor color;
    std::vector<std::string> tags;
  };
  using A = PortraitPartAlignment;
  using M = PortraitMood;
  using C = PortraitPartColor;
  // The folder and everything from the first dot of the file name are dropped, so "2.old.png"
  // leaves the tag 2. Tags are trimmed and lowercased, and empty ones vanish: "bg----3" gives bg
  // and 3. Only the first tag names the type, so "hair--bg--2" is hair and "12--good--male" is no
  // part. When alignment tags disagree the last one wins: good then evil is evil, evil then holy
  // is good.
  const Case cases[] = {
      {"frame--prison--1", true, T::frame, A::neutral, Gender::uni, M::Neutral, C::Unknown, {"frame", "prison", "1"}},
      {"dir/eyes--male--happy--blue--3.png", true, T::eyes, A::neutral, Gender::male, M::Happy, C::Blue,
       {"eyes", "male", "happy", "blue", "3"}},
      {" Hair --x", true, T::hair, A::neutral, Gender::uni, M::Neutral, C::Unknown, {"hair", "x"}},
      {"hair--bg--2", true, T::hair, A::neutral, Gender::uni, M::Neutral, C::Unknown, {"hair", "bg", "2"}},
      {"bg--good--x--evil", true, T::bg, A::evil, Gender::uni, M::Neutral, C::Unknown, {"bg", "good", "x", "evil"}},
      {"bg--evil--holy", true, T::bg, A::good, Gender::uni, M::Neutral, C::Unknown, {"bg", "evil", "holy"}},
      {"mouth--neutral--uni", true, T::mouth, A::neutral, Gender::uni, M::Neutral, C::Unknown,
       {"mouth", "neutral", "uni"}},
      {"bg----3", true, T::bg, A::neutral, Gender::uni, M::Neutral, C::Unknown, {"bg", "3"}},
      {"mouth--angry--2.old.png", true, T::mouth, A::neutral, Gender::uni, M::Angry, C::Unknown,
       {"mouth", "angry", "2"}},
      {"closedeyes--dark_brown", true, T::eyes_closed, A::neutral, Gender::uni, M::Neutral, C::DarkBrown,
       {"closedeyes", "dark_brown"}},
      {"silhouette--black", true, T::silhouette, A::neutral, Gender::uni, M::Neutral, C::Black,
       {"silhouette", "black"}},
      {"12--good--male", false, T::bg, A::neutral, Gender::uni, M::Neutral, C::Unknown, {}},
      {"   ", false, T::bg, A::neutral, Gender::uni, M::Neutral, C::Unknown, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto part = PortraitPart::TryParseFromName(c.name);
    ASSERT_EQ(part.has_value(), c.parses);
    // The remaining fields of a rejected name are fillers and are not compared.
    if (!part) continue;
    // The address stays exactly as given, folder, blanks and extension included, since stored
    // parts are looked up by it.
    EXPECT_EQ(part->address, c.name);
    EXPECT_EQ(part->partType, c.type);
    EXPECT_EQ(part->alignment, c.alignment);
    EXPECT_EQ(part->sex, c.sex);
    EXPECT_EQ(part->mood, c.mood);
    EXPECT_EQ(part->color, c.color);
    EXPECT_EQ(part->tags, c.tags);
  }
  // "black" is read as a colour and as an ethnicity. The visual tags drop it here, leaving what
  // identifies the design.
  auto black = PortraitPart::TryParseFromName("silhouette--black--7");
  EXPECT_EQ(PortraitPartService::TryGetEthnicityTag(&*black), Ethnicities::Black);
  EXPECT_EQ(PortraitPartService::GetVisualTags(&*black), (std::vector<std::string>{"silhouette", "7"}));
  auto prison = PortraitPart::TryParseFromName("frame--prison--1");
  EXPECT_TRUE(PortraitPartService::IsExcludedFromNormalSelection(&*prison));
  // Sex and mood are left out of the visual tags but the colour stays, so the mood variants of one
  // pair of blue eyes share the same tags.
  auto eyes = PortraitPart::TryParseFromName("eyes--male--happy--blue--3.png");
  EXPECT_EQ(PortraitPartService::GetVisualTags(&*eyes), (std::vector<std::string>{"eyes", "blue", "3"}));
}

class PortraitPartsTest : public PortraitFixture {};

// A failed listing must not count as loaded, or the catalogue would stay empty for good.
TEST_F(PortraitPartsTest, CatalogueListsOnceKeepsDuplicatesAndRetriesAFailedListing) {
  Fake().listingFails = true;
  LoadCatalogue();
  EXPECT_FALSE(PortraitPartService::PartsLoaded());
  Fake().listingFails = false;
  // The repeated key gives two hair parts; the name of no known type and the empty key give none.
  Fake().listing = {"portraitpart/hair--male--1.png", "portraitpart/hair--male--1.png", "portraitpart/notapart.png",
                    ""};
  // Two callers while the listing is in flight share it.
  auto a = PortraitPartService::EnsurePartsLoadedAsync();
  auto b = PortraitPartService::EnsurePartsLoadedAsync();
  Run(std::move(a));
  Run(std::move(b));
  // One listing for the failed attempt and one for both callers together.
  EXPECT_EQ(Fake().listings, 2);
  EXPECT_EQ(PortraitPartService::PartsOfType(T::hair).size(), 2u);
  // With a duplicated address the later part is the one found.
  EXPECT_EQ(PortraitPartService::ResolvePartByAddress("portraitpart/hair--male--1.png"),
            PortraitPartService::PartsOfType(T::hair)[1]);
  // The lookup wants the full address; a bare name without folder and extension does not match.
  EXPECT_EQ(PortraitPartService::ResolvePartByAddress("hair--male--1"), nullptr);
  // A loaded catalogue is not listed again, so the count stays at 2.
  LoadCatalogue();
  EXPECT_EQ(Fake().listings, 2);
}

// A save may name images that are gone. Resolving fills the part pointers from the stored
// addresses and leaves the addresses themselves alone.
TEST_F(PortraitPartsTest, StoredPartsResolveByExactAddressAndAccessoriesStayWhenUnknown) {
  LoadCatalogue();
  PortraitData pd;
  pd.hair = "hair--male--brown--1.png";
  pd.nose = "nose--gone.png";
  // The hat's address matches nothing, so it stays in accessories but gets no entry in
  // accessoryParts.
  pd.accessories = {{"glasses", "accessory--glasses--neutral--1.png"}, {"hat", "accessory--gone.png"}};
  PortraitPartService::ResolveStoredParts(&pd);
  ASSERT_TRUE(pd.hairPart);
  EXPECT_EQ(pd.hairPart->address, pd.hair);
  EXPECT_FALSE(pd.nosePart);
  EXPECT_EQ(pd.accessories.size(), 2u);
  EXPECT_EQ(pd.accessoryParts.size(), 1u);
  EXPECT_TRUE(pd.accessoryParts.count("glasses"));

  EXPECT_EQ(PortraitPartService::GetTextureAddressByName("hair", &pd), pd.hair);
  // Layer names are case-sensitive, and "accessory" has no single address because accessories are
  // kept in a map.
  EXPECT_FALSE(PortraitPartService::GetTextureAddressByName("Hair", &pd));
  EXPECT_FALSE(PortraitPartService::GetTextureAddressByName("accessory", &pd));
  // Accessories are not stored through this call, so the map keeps its two entries.
  PortraitPartService::SetStoredPart(&pd, T::accessory, pd.hairPart);
  EXPECT_EQ(pd.accessories.size(), 2u);
}

// The eyes A (Blue), B (Brown) and C ("black": colour and ethnicity) of one mood.
TEST_F(PortraitPartsTest, DarkEyesAndEthnicityWeighTheEyes) {
  // No image has a sex or mood tag, so only colour and ethnicity can tell them apart.
  Fake().listing = {"eyes--blue--a.png", "eyes--brown--b.png", "eyes--black--c.png"};
  LoadCatalogue();
  auto* black = MakeLeader(Gender::male, Ethnicities::Black, PoliticalState::DEMOCRATIC);
  auto list = PortraitPartService::GetAvailableParts(black, T::eyes, Mode::StateLoose, false);
  std::map<std::string, int> counts;
  for (const auto& a : Addresses(list)) ++counts[a];
  // 12 entries for the black eyes, 1 for the blue and 4 for the brown make 17. The brown ones gain
  // only from being dark, the black ones from the matching ethnicity as well.
  EXPECT_EQ(list.size(), 17u);
  EXPECT_EQ(Addresses(list).front(), "eyes--black--c.png");
  EXPECT_EQ(counts["eyes--black--c.png"], 12);
  EXPECT_EQ(counts["eyes--brown--b.png"], 4);
  // Index 12 is the first entry after the twelve copies of the black eyes: the parts of the
  // leader's own ethnicity come first, then the rest in listing order.
  EXPECT_EQ(list[12]->address, "eyes--blue--a.png");

  // The fixed seed makes the draws repeatable. The expected share is 12/17, about 0.706, or 2400
  // of 3400 draws; the tolerance of 0.03 allows about 100 draws either way.
  engine::Random::InitState(7);
  int c = 0;
  constexpr int kDraws = 3400;
  for (int i = 0; i < kDraws; ++i) c += PortraitPartService::PickPart(black, T::eyes, nullptr)->address == "eyes--black--c.png";
  EXPECT_NEAR(double(c) / kDraws, 12.0 / 17, 0.03);

  // For an Asian leader dark eyes get no extra weight. With no Asian eyes listed, the black ones
  // stay in as ordinary candidates.
  auto* asian = MakeLeader(Gender::male, Ethnicities::Asian, PoliticalState::DEMOCRATIC);
  EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(asian, T::eyes, Mode::StateLoose, false)),
            (std::vector<std::string>{"eyes--blue--a.png", "eyes--brown--b.png", "eyes--black--c.png"}));
}

// Once one part matches the leader's ethnicity, parts tagged with another are dropped while
// untagged ones stay. The match counts three times, so the list has 3 + 1 + 1 = 5 entries and the
// black eyes are missing.
TEST_F(PortraitPartsTest, AnAsianPartPushesOutOtherEthnicities) {
  Fake().listing = {"eyes--blue--a.png", "eyes--brown--b.png", "eyes--black--c.png", "eyes--asian--d.png"};
  LoadCatalogue();
  auto* asian = MakeLeader(Gender::female, Ethnicities::Asian, PoliticalState::DEMOCRATIC);
  EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(asian, T::eyes, Mode::StateLoose, false)),
            (std::vector<std::string>{"eyes--asian--d.png", "eyes--asian--d.png", "eyes--asian--d.png",
                                      "eyes--blue--a.png", "eyes--brown--b.png"}));
}

// Silhouettes are stricter than eyes: one tagged with another ethnicity is left out even when none
// matches the leader.
TEST_F(PortraitPartsTest, SilhouettesOfTheLeadersEthnicityOrUntagged) {
  Fake().listing = {"silhouette--male--black--1.png", "silhouette--male--2.png", "silhouette--male--asian--3.png",
                    "silhouette--female--caucasian--4.png"};
  LoadCatalogue();
  auto* caucasian = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  // The black and Asian ones fail on ethnicity and the female one on sex, although its ethnicity
  // matches, so just the untagged male one is left.
  EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(caucasian, T::silhouette, Mode::StateLoose, false)),
            (std::vector<std::string>{"silhouette--male--2.png"}));
  auto* black = MakeLeader(Gender::male, Ethnicities::Black, PoliticalState::DEMOCRATIC);
  auto list = PortraitPartService::GetAvailableParts(black, T::silhouette, Mode::StateLoose, false);
  EXPECT_EQ(list.size(), 9u);  // the Black silhouette eight times, then the untagged one
  EXPECT_EQ(list.back()->address, "silhouette--male--2.png");
}

// Backgrounds and frames take the leader's alignment alone when it is available, while hair mixes
// it with neutral parts.
TEST_F(PortraitPartsTest, AlignmentByStateAndAlliance) {
  LoadCatalogue();
  struct Case {
    PoliticalState state;
    bool alliance;
    T type;
    std::vector<std::string> expected;
  };
  // For the corrupted man's hair, two neutral styles count once and the evil one three times,
  // giving five entries; the lost leader gets no evil hair. The state NONE sets no limit, so all
  // four backgrounds are candidates.
  const Case cases[] = {
      {PoliticalState::CORRUPTED, false, T::bg, {"bg--evil--1.png"}},
      {PoliticalState::DEMOCRATIC, false, T::frame, {"frame--neutral--1.png"}},
      {PoliticalState::DEMOCRATIC, true, T::frame, {"frame--good--1.png"}},
      {PoliticalState::LOST, false, T::hair, {"hair--male--brown--1.png", "hair--male--red--2.png"}},
      {PoliticalState::CORRUPTED, false, T::hair,
       {"hair--male--brown--1.png", "hair--male--red--2.png", "hair--male--evil--white--5.png",
        "hair--male--evil--white--5.png", "hair--male--evil--white--5.png"}},
      {PoliticalState::NONE, false, T::bg,
       {"bg--good--1.png", "bg--neutral--1.png", "bg--neutral--2.png", "bg--evil--1.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.state)) + (c.alliance ? " allied " : " ") +
                 std::string(engine::EnumName(c.type)));
    auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, c.state, 50, c.alliance);
    // The mode comes from the part type, as in a normal selection, so the cases also cover that
    // mapping.
    auto mode = PortraitPartService::GetAlignmentMode(c.type);
    EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(leader, c.type, mode, true)), c.expected);
  }
  // No evil background at all: a corrupted leader falls back to the neutral ones; an ally
  // without good frames to neutral frames; the prison frame never.
  engine::ResetStatics();
  // The first catalogue is already loaded and would be kept, so a different listing needs the
  // statics reset and the fake loader installed again.
  Fake().Reset({"bg--neutral--1.png", "bg--good--1.png", "frame--neutral--1.png", "frame--prison--1.png"});
  LoadCatalogue();
  auto* corrupted = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::CORRUPTED);
  // The fallback goes to neutral and not to the good background, which is also listed.
  EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(corrupted, T::bg, Mode::StateStrict, true)),
            (std::vector<std::string>{"bg--neutral--1.png"}));
  auto* ally = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC, 50, true);
  EXPECT_EQ(Addresses(PortraitPartService::GetAvailableParts(ally, T::frame, Mode::StateStrict, true)),
            (std::vector<std::string>{"frame--neutral--1.png"}));
}

// The expected texts are compared in full, so a change to the wording, the field order or the
// leader's name breaks this test.
TEST_F(PortraitPartsTest, WarningsForNoAndSingleCandidates) {
  Fake().listing = {"hair--male--1.png", "hair--female--evil--2.png", "bg--neutral--1.png"};
  LoadCatalogue();
  engine::LogCapture log;
  auto* man = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  // The female style fails on sex, which leaves one entry and so the warning.
  EXPECT_EQ(PortraitPartService::PickPart(man, T::hair, nullptr)->address, "hair--male--1.png");
  EXPECT_TRUE(log.Contains("[Portrait][hair] ONLY ONE CANDIDATE for Ana Leader1\n  mode=StateLoose, "
                           "applyMoodFilter=True\n  leader state=DEMOCRATIC, alliance=False, sex=male, mood=Neutral, "
                           "ethnicity=Caucasian\n  selected pool size=1\n  only candidate=hair--male--1.png | sex:male "
                           "| align:neutral | mood:Neutral | tags:[hair, male, 1]"));
  log.Clear();
  auto* corrupt = MakeLeader(Gender::female, Ethnicities::Caucasian, PoliticalState::CORRUPTED);
  // There is one female style, but as an evil part for a corrupted leader it is in the pool three
  // times. The pool size is 3, so the pick below gives no single-candidate warning.
  EXPECT_EQ(PortraitPartService::GetAvailableParts(corrupt, T::hair, Mode::StateLoose, true).size(), 3u);
  PortraitPartService::PickPart(corrupt, T::hair, nullptr);
  // The corrupted leader falls back to the one neutral background, and this pick gives no warning
  // either.
  PortraitPartService::PickPart(corrupt, T::bg, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  // No nose is listed at all: the pick returns null and the warning says that the loaded pool is
  // empty.
  EXPECT_EQ(PortraitPartService::PickPart(corrupt, T::nose, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("[Portrait][nose] NO CANDIDATES for Ana Leader2\n  tried mode=StateLoose, "
                           "applyMoodFilter=True\n  leader state=CORRUPTED, alliance=False, sex=female, mood=Neutral, "
                           "ethnicity=Caucasian\n  loaded pool:\n<none loaded>"));
}

// Parts are picked at random, so the test checks properties that hold for any pick instead of
// exact names.
TEST_F(PortraitPartsTest, InitialisationFillsEveryLayerAndMatchesTheClosedEyes) {
  LoadCatalogue();
  engine::Random::InitState(3);
  for (int i = 0; i < 20; ++i) {
    // Sex follows i % 2, state and mood follow i % 3, so all six combinations occur within the
    // first six leaders. The moods are 10, 50 and 90, and only the leaders with mood 10 are
    // democratic.
    auto* leader = MakeLeader(i % 2 ? Gender::female : Gender::male, Ethnicities::Caucasian,
                              i % 3 ? PoliticalState::CORRUPTED : PoliticalState::DEMOCRATIC, 50 + (i % 3) * 40 - 40);
    Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
    const PortraitData& pd = *leader->data->portraitData;
    for (T type : PortraitPartService::PartOrder()) EXPECT_FALSE(PortraitPartService::GetPartAddress(&pd, type).empty());
    // Closed eyes of the same design and colour as the eyes.
    EXPECT_EQ(pd.eyes_closed.substr(pd.eyes_closed.rfind("--")), pd.eyes.substr(pd.eyes.rfind("--")));
    // The applied keys record which state and mood the parts were chosen for.
    EXPECT_EQ(pd.appliedStateKey, PortraitPartService::GetStateKey(leader));
    EXPECT_EQ(pd.appliedMoodKey, PortraitPartService::GetMoodKey(leader));
  }
}

// Which eyes and mouth the leader got is random, so the design is read from the first pick and
// then looked for in the new one.
TEST_F(PortraitPartsTest, MoodChangeKeepsTheDesign) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  // A reference, not a copy, so the checks below see what the mood flow writes.
  PortraitData& pd = *leader->data->portraitData;
  // The search starts at 6, just past "eyes--", and so finds the separator after the mood:
  // "eyes--neutral--blue--1.png" gives "--blue--1.png". This relies on the mood being the second
  // tag.
  const std::string design = pd.eyes.substr(pd.eyes.find("--", 6));
  const std::string mouthNumber = pd.mouth.substr(pd.mouth.rfind("--"));
  leader->data->mood = 100;  // Happy
  Run(PortraitPartService::ApplyMoodSelectionAsync(leader));
  EXPECT_EQ(pd.appliedMoodKey, "Happy");
  // Putting the new mood in front of the old design gives the full expected address, such as
  // "eyes--happy--blue--1.png".
  EXPECT_EQ(pd.eyes, "eyes--happy" + design);
  EXPECT_EQ(pd.eyes_closed, "eyes_closed--happy" + design);
  EXPECT_EQ(pd.mouth.substr(pd.mouth.rfind("--")), mouthNumber);
  EXPECT_NE(pd.brows.find("happy"), std::string::npos);
  // No Happy variant: a Neutral one; neither: any candidate.
  auto a = std::make_shared<const PortraitPart>(*PortraitPart::TryParseFromName("mouth--angry--7"));
  auto n = std::make_shared<const PortraitPart>(*PortraitPart::TryParseFromName("mouth--neutral--8"));
  // The neutral part is chosen although the angry one comes first in the list.
  EXPECT_EQ(PortraitPartService::PickBestMoodVariant({a, n}, PortraitMood::Happy, nullptr), n);
  EXPECT_EQ(PortraitPartService::PickBestMoodVariant({a}, PortraitMood::Happy, nullptr), a);
}

// The key joins the state and the alliance, so a change in either makes a new key.
TEST_F(PortraitPartsTest, StateSelectionFollowsTheStateKey) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::female, Ethnicities::Asian, PoliticalState::DEMOCRATIC);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  PortraitData& pd = *leader->data->portraitData;
  EXPECT_EQ(pd.appliedStateKey, "DEMOCRATIC|holy:False");
  leader->data->state = PoliticalState::CORRUPTED;
  Run(PortraitPartService::ApplyStateSelectionAsync(leader));
  EXPECT_EQ(pd.appliedStateKey, "CORRUPTED|holy:False");
  // The fixture has one evil background and one evil frame, so the exact names can be expected
  // whatever the seed.
  EXPECT_EQ(pd.bg, "bg--evil--1.png");
  EXPECT_EQ(pd.frame, "frame--evil--1.png");
  // Joining the alliance turns holy to True, and with the democratic state the frame becomes the
  // good one.
  leader->data->countryFormatName = AllianceCountry();
  leader->data->state = PoliticalState::DEMOCRATIC;
  Run(PortraitPartService::ApplyStateSelectionAsync(leader));
  EXPECT_EQ(pd.appliedStateKey, "DEMOCRATIC|holy:True");
  EXPECT_EQ(pd.frame, "frame--good--1.png");
}

// An address that no longer resolves gets a new pick on the next initialisation, while the parts
// that still resolve are kept.
TEST_F(PortraitPartsTest, AVanishedHairIsReplacedWithAWarning) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::female, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  // A copy, because the second run changes the leader's record in place.
  PortraitData before = *leader->data->portraitData;
  leader->data->portraitData->hair = "hair--female--gone--9.png";
  engine::LogCapture log;
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  const PortraitData& after = *leader->data->portraitData;
  EXPECT_NE(after.hair, "hair--female--gone--9.png");
  // The replacement is random, so the expected text is built from the hair that was actually
  // chosen.
  EXPECT_TRUE(log.Contains("[Portrait] Stored portrait part 'hair--female--gone--9.png' for " +
                           leader->GetFullName() + " no longer exists. Replacing it with '" + after.hair + "'."));
  EXPECT_EQ(after.eyes, before.eyes);
  EXPECT_EQ(after.bg, before.bg);
}

// The flow holds a leader across a suspension, so it has to notice on waking that the leader is
// gone.
TEST_F(PortraitPartsTest, AFlowWhoseLeaderIsDestroyedWhileTheCatalogueLoadsEndsQuietly) {
  Fake().held.clear();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  // The catalogue's first listing is made to wait for a frame by a listing that suspends.
  PortraitAssets::SetLoader({[](std::string k) -> engine::Task<std::optional<std::vector<std::string>>> {
                               // This wait opens the gap in which the leader is destroyed; the
                               // fixture's own List finishes without suspending.
                               co_await engine::NextFrame();
                               co_return co_await FakePortraitAssets::List(k);
                             },
                             FakePortraitAssets::Load});
  auto flow = PortraitPartService::EnsurePortraitDataInitializedAsync(leader);
  // Destroyed before a frame has run, so the listing is still pending at this point.
  engine::Scene::Destroy(leader->gameObject());
  // One frame wakes the listing; the others leave room for the flow to resume and end.
  Frames(3);
  ASSERT_TRUE(flow.IsDone());
  flow.Result();
}

}  // namespace
}  // namespace graft::testing
