// The portrait texture cache and preloading, drawing a portrait's layers, the state and
// mood redraws, accessories, and the portrait handle.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaders/Portrait.h"
#include "leaders/PortraitService.h"
#include "leaders/PortraitTemplates.h"
#include "PortraitFixture.h"

namespace graft::testing {
namespace {
using engine::GameObject;
using T = PortraitPartTypes;

// Drives portrait drawing against the fixture's fake texture loader and checks which keys are
// loaded, how loads are shared and which layers end up visible. A leader's portrait data is filled
// in first, then drawn onto an object made from the registered template, and the tests read back
// layer activity, texture names and the stored record. The fake is steered through shared lists:
// listing says what exists, held keeps loads pending, failing and throwing make them fail, while
// loads and loadOrder record the attempts. Held keys have to be released before the tasks waiting
// on them can finish.
class PortraitRenderTest : public PortraitFixture {
 protected:
  // Runs the generation task to its end, so a caller can inspect the layers at once without
  // stepping frames itself.
  std::shared_ptr<Portrait> Generate(WorldLeader* leader) {
    return Run(PortraitService::GeneratePortrait(leader));
  }
  // A layer that does not exist counts as not shown. The layer's own flag is read, so a hidden
  // parent makes no difference to the answer.
  static bool Shown(const std::shared_ptr<Portrait>& p, const char* layer) {
    GameObject* o = p->FindChild(layer);
    return o && o->activeSelf();
  }
  // Gives an empty string for an image without a texture. The layer and its RawImage must exist,
  // since neither pointer is checked here.
  static std::string TextureOf(const std::shared_ptr<Portrait>& p, const char* layer) {
    auto* image = p->FindChild(layer)->GetComponent<engine::ui::RawImage>();
    return image->texture() ? image->texture()->name() : "";
  }
};

TEST_F(PortraitRenderTest, FallbackKeysInOrder) {
  // The first address is listed only with its ".png" ending, so the load has to come from the
  // second candidate key. The loader never sees the unlisted address itself, which is why
  // loadOrder holds one entry.
  Fake().listing = {"frame--prison--1.png", "portraitpart/hair--1.PNG", "hair--1"};
  engine::LogCapture log;
  EXPECT_TRUE(Run(PortraitRenderService::LoadTextureCachedAsync("frame--prison--1")));
  // The bare name equals the address, so only the address and address + ".png" are tried.
  EXPECT_EQ(Fake().loadOrder, (std::vector<std::string>{"frame--prison--1.png"}));
  // ".PNG" counts as ".png": not tried with ".png" added, but its bare name is.
  Fake().loadOrder.clear();
  // The full address now fails although it is listed, which forces the step to the bare name: the
  // part after the slash, without its extension, "hair--1".
  Fake().failing = {"portraitpart/hair--1.PNG"};
  EXPECT_TRUE(Run(PortraitRenderService::LoadTextureCachedAsync("portraitpart/hair--1.PNG")));
  EXPECT_EQ(Fake().loadOrder, (std::vector<std::string>{"portraitpart/hair--1.PNG", "hair--1"}));
  // With no candidate key listed the result is null, and the warning names the address as it was
  // passed in.
  EXPECT_FALSE(Run(PortraitRenderService::LoadTextureCachedAsync("../../etc/passwd")));
  EXPECT_TRUE(log.Contains("[Portrait] Failed to load texture: ../../etc/passwd"));
}

TEST_F(PortraitRenderTest, OneLoadServesConcurrentRequestsAndAFailureIsRetried) {
  Fake().listing = {"nose--1.png"};
  // Holding the key keeps the first load unfinished while the other two requests arrive, so the
  // three really overlap.
  Fake().held = {"nose--1.png"};
  std::vector<engine::Task<std::shared_ptr<engine::Texture>>> requests;
  for (int i = 0; i < 3; ++i) requests.push_back(PortraitRenderService::TryLoad("nose--1.png"));
  Frames(2);
  Fake().held.clear();
  Frames(2);
  ASSERT_TRUE(requests[2].IsDone());
  EXPECT_EQ(Fake().loads["nose--1.png"], 1);
  // Equal pointers show that the requests share one texture object, not three copies of the same
  // picture.
  EXPECT_EQ(requests[0].Result(), requests[1].Result());
  EXPECT_EQ(requests[1].Result(), requests[2].Result());

  Fake().listing.push_back("mouth--1.png");
  // An exception in the loader must not reach the caller: the request ends with null, and the
  // exception's text is added to the log line.
  Fake().throwing = {"mouth--1.png"};
  engine::LogCapture log;
  EXPECT_FALSE(Run(PortraitRenderService::TryLoad("mouth--1.png")));
  EXPECT_TRUE(log.Contains("[Portrait] Missing or unreadable texture 'mouth--1.png': broken file"));
  Fake().throwing.clear();
  EXPECT_TRUE(Run(PortraitRenderService::TryLoad("mouth--1.png")));
  // One failed load and one good one. Had the failure been cached, the second request would have
  // returned null and the count would have stayed at 1.
  EXPECT_EQ(Fake().loads["mouth--1.png"], 2);
}

TEST_F(PortraitRenderTest, SevenLeadersPreloadSixAtATime) {
  LoadCatalogue();
  // With each listed texture held, no preload can finish and give its slot back, so the seventh
  // leader has to wait.
  for (const auto& key : Fake().listing) Fake().held.insert(key);
  std::vector<engine::Task<void>> preloads;
  for (int i = 0; i < 7; ++i)
    preloads.push_back(PortraitRenderService::PreloadLeaderPortraitTexturesAsync(
        MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC), false));
  Frames(2);
  EXPECT_EQ(PortraitRenderService::FreePreloadSlots(), 0);
  // Each preload waits on its first texture: six loads started, one per leader holding a slot.
  int started = 0;
  for (auto& [key, n] : Fake().loads) started += n;
  // An upper bound and not an exact count, because leaders that ask for the same texture share one
  // load.
  EXPECT_LE(started, 6);
  Fake().held.clear();
  Frames(40);
  for (auto& p : preloads) EXPECT_TRUE(p.IsDone());
  // The slots come back as preloads finish; the seventh leader takes a freed one and returns it
  // too. A slot lost on the way would leave fewer than six here.
  EXPECT_EQ(PortraitRenderService::FreePreloadSlots(), 6);
  for (auto& [key, n] : Fake().loads) EXPECT_EQ(n, 1) << key;
}

TEST_F(PortraitRenderTest, AWholeDrawHidesBlankAndMissingLayers) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  // The record is completed first, so the two fields overwritten below are the only ones that
  // differ from a normal portrait.
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  // The two ways a layer goes blank: an empty name, for which there is nothing to load, and a name
  // whose texture does not exist. The second also leaves a warning.
  leader->data->portraitData->facial = "";
  leader->data->portraitData->hair = "hair--male--gone.png";
  engine::LogCapture log;
  auto portrait = std::make_shared<Portrait>();
  // The handle is put together by hand instead of through GeneratePortrait, so that just the
  // drawing step runs. It needs both the owner, whose record names the textures, and the object
  // that holds the layers.
  portrait->SetOwner(leader);
  PortraitTemplates::EnsureRegistered();
  portrait->SetPortraitObject(engine::Scene::Instantiate(PortraitService::kTemplateKey));
  Run(PortraitRenderService::ApplyPortraitTexturesAsync(portrait));
  EXPECT_FALSE(Shown(portrait, "facial"));
  EXPECT_FALSE(Shown(portrait, "hair"));
  EXPECT_TRUE(log.Contains("[Portrait] Failed to load texture: hair--male--gone.png"));
  for (const char* layer : {"bg", "silhouette", "nose", "mouth", "eyes", "eyes_closed", "brows", "frame"})
    EXPECT_TRUE(Shown(portrait, layer)) << layer;
  // The root carries no image of its own.
  EXPECT_EQ(portrait->GetPortraitObject()->GetComponent<engine::ui::RawImage>(), nullptr);
}

TEST_F(PortraitRenderTest, StateRedrawTurnsEvilAndFallsBackToAnotherBackground) {
  // A second evil background, so that one that loads is left when the first one fails.
  Fake().listing.push_back("bg--evil--2.png");
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::female, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  auto portrait = Generate(leader);
  ASSERT_TRUE(portrait && portrait->GetPortraitObject());
  // The prisoner portrait test finds the portrait under its holder by this object name.
  EXPECT_EQ(portrait->GetPortraitObject()->name(), "Portrait");
  leader->data->state = PoliticalState::CORRUPTED;
  // A fixed seed makes the choice of background the same on each run.
  engine::Random::InitState(11);
  Fake().failing = {"bg--evil--1.png"};
  Fake().listing.erase(std::find(Fake().listing.begin(), Fake().listing.end(), "bg--evil--1.png"));
  Fake().listing.push_back("bg--evil--1.png");  // still listed, its load fails
  Run(PortraitRenderService::ChangeStatePortraitAsync(leader));
  const PortraitData& pd = *leader->data->portraitData;
  // The redraw writes the new choice into the leader's record as well as onto the layer, so the
  // two must agree.
  EXPECT_EQ(pd.frame, "frame--evil--1.png");
  EXPECT_EQ(TextureOf(portrait, "frame"), "frame--evil--1.png");
  // Whichever evil background was chosen, the one shown and stored is one that loads.
  EXPECT_EQ(pd.bg, "bg--evil--2.png");
  EXPECT_EQ(TextureOf(portrait, "bg"), "bg--evil--2.png");
}

TEST_F(PortraitRenderTest, MoodRedrawDrawsTheFourMoodLayersInOrder) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  auto portrait = Generate(leader);
  // Forgets the loads made by the first drawing, so the list holds just what the mood redraw asks
  // for.
  Fake().loadOrder.clear();
  leader->data->mood = -100;
  Run(PortraitRenderService::ChangeMoodPortraitAsync(leader));
  // Mouth, eyes, closed eyes and brows, and nothing else: the background, hair or frame would show
  // up here as a fifth load.
  ASSERT_EQ(Fake().loadOrder.size(), 4u);
  EXPECT_EQ(Fake().loadOrder[0].substr(0, 7), "mouth--");
  // The compared prefix includes both dashes, otherwise "eyes" would also match a closed-eyes
  // texture and the order check would prove nothing.
  EXPECT_EQ(Fake().loadOrder[1].substr(0, 6), "eyes--");
  EXPECT_EQ(Fake().loadOrder[2].substr(0, 13), "eyes_closed--");
  EXPECT_EQ(Fake().loadOrder[3].substr(0, 7), "brows--");
  EXPECT_EQ(TextureOf(portrait, "mouth"), leader->data->portraitData->mouth);
}

// Two quick mood changes while the first textures are still loading: the later request
// wins even though its loads finish first.
TEST_F(PortraitRenderTest, TheLastRequestWinsOverASlowerEarlierLoad) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  auto portrait = Generate(leader);
  // Keeps the part from the last double dash on, so "mouth--happy--1.png" gives "--1.png". The
  // mood changes the middle of the name while the design number stays, which lets the test build
  // both expected names.
  const std::string design = leader->data->portraitData->mouth.substr(leader->data->portraitData->mouth.rfind("--"));
  const std::string angry = "mouth--angry" + design;
  // Only the angry mouth is held: the first redraw gets stuck on it, while the second one, for the
  // happy mouth, can run to its end.
  Fake().held = {angry};
  leader->data->mood = -100;
  auto first = PortraitRenderService::ChangeMoodPortraitAsync(leader);
  leader->data->mood = 100;
  auto second = PortraitRenderService::ChangeMoodPortraitAsync(leader);
  Frames(3);
  EXPECT_TRUE(second.IsDone());
  // Now the older request gets its texture, after the newer one has drawn. It has to finish
  // without putting the angry mouth over the happy one.
  Fake().held.clear();
  Frames(5);
  EXPECT_TRUE(first.IsDone());
  EXPECT_EQ(TextureOf(portrait, "mouth"), "mouth--happy" + design);
}

TEST_F(PortraitRenderTest, StoredAccessoriesBecomeLayersBeneathTheFrame) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  // The accessories are stored before the portrait is generated, so the generation has to draw
  // these two instead of rolling its own.
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  leader->data->portraitData->accessories = {{"glasses", "accessory--glasses--neutral--1.png"},
                                             {"hat", "accessory--hat--neutral--1.png"}};
  auto portrait = Generate(leader);
  GameObject* root = portrait->GetPortraitObject();
  // Accessory layers are numbered from 1 in the order of the stored entries, and do not carry the
  // name of their slot.
  GameObject* a1 = root->FindChild("accessory1");
  GameObject* a2 = root->FindChild("accessory2");
  ASSERT_TRUE(a1 && a2);
  EXPECT_EQ(TextureOf(portrait, "accessory1"), "accessory--glasses--neutral--1.png");
  EXPECT_EQ(TextureOf(portrait, "accessory2"), "accessory--hat--neutral--1.png");
  EXPECT_LT(a1->siblingIndex(), a2->siblingIndex());
  // Later siblings are drawn on top. The frame therefore has to move behind the new layers in the
  // list, directly after the last accessory, or a hat would cover it.
  EXPECT_EQ(root->FindChild("frame")->siblingIndex(), a2->siblingIndex() + 1);
  EXPECT_EQ(root->children().back()->name(), "frame");
}

TEST_F(PortraitRenderTest, AccessoryRollsAreSeededAndMissedRollsRollAgain) {
  LoadCatalogue();
  int withAny = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    // Seeding before the leader is made fixes the rolls for that leader, so the count at the end
    // is the same on each run.
    engine::Random::InitState(seed);
    auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
    auto portrait = Generate(leader);
    const auto& acc = leader->data->portraitData->accessories;
    withAny += !acc.empty();
    // The handle's own count has to match the record, since it tells how many accessory layers
    // were made.
    EXPECT_EQ(acc.size(), static_cast<std::size_t>(portrait->accessoryCount));
    if (!acc.empty()) continue;
    // Nothing stored: a new generation rolls again (here with other draws).
    EXPECT_TRUE(leader->data->portraitData->accessoryParts.empty());
  }
  // Chances 0.05, 0.08 and 0.12: about one leader in four wears something.
  EXPECT_GT(withAny, 3);
  // The chance of at least one is 1 - 0.95 × 0.92 × 0.88, about 0.23, so some 14 of the 60 leaders
  // are expected. The wide bounds catch chances that are never or nearly always met without
  // depending on the exact draws.
  EXPECT_LT(withAny, 30);
}

TEST_F(PortraitRenderTest, HandleTransparencyAndToggles) {
  PortraitTemplates::EnsureRegistered();
  Portrait p;
  p.HideEyesClosed();  // no object: nothing
  p.SetPortraitObject(engine::Scene::Instantiate(PortraitService::kTemplateKey));
  // Reads the alpha of the layer's own colour. The root's CanvasGroup fades the whole portrait
  // separately and does not show up here.
  auto alpha = [&](const char* layer) { return p.FindChild(layer)->GetComponent<engine::ui::RawImage>()->color().a; };
  // Values outside 0 to 1 are clamped: 2 becomes 1 here, and -1 becomes 0 below.
  p.SetLayerTransparency("frame", 2);
  EXPECT_EQ(alpha("frame"), 1);
  p.SetTransparency(-1);
  EXPECT_EQ(alpha("eyes"), 0);
  EXPECT_EQ(alpha("frame"), 0);
  // The frame is set to full opacity and not merely skipped: it stood at 0 after the previous call
  // and reads 1 after this one.
  p.SetPortraitTransparencyExceptFrame(0.3f);
  EXPECT_FLOAT_EQ(alpha("bg"), 0.3f);
  EXPECT_EQ(alpha("frame"), 1);
  p.SetOverallTransparency(0.5f);
  EXPECT_FLOAT_EQ(p.GetPortraitObject()->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);
  p.HideFrame();
  EXPECT_FALSE(p.FindChild("frame")->activeSelf());
  p.ShowFrame();
  EXPECT_TRUE(p.FindChild("frame")->activeSelf());
  EXPECT_FALSE(p.HasBeenSetup());
  auto data = std::make_shared<PortraitData>();
  // A name of nothing but spaces counts as blank, and an accessory alone does not make a portrait
  // set up.
  data->hair = "  ";
  data->accessories["hat"] = "x";
  p.SetData(data);
  EXPECT_FALSE(p.HasBeenSetup());
  // A blank slot name is ignored, so the record still holds just the hat.
  p.SetAccessory("  ", std::make_shared<const PortraitPart>());
  EXPECT_EQ(data->accessories.size(), 1u);
}

TEST_F(PortraitRenderTest, FlatteningTwoLayers) {
  auto* root = engine::GameObject::Create("Portrait");
  root->AddComponent<engine::ui::RectTransform>();
  // Layers are stacked in the order they are created here, so blue lies over red.
  auto layer = [&](const char* name, std::uint32_t rgba, int size) {
    auto* o = engine::GameObject::Create(name, root);
    o->AddComponent<engine::ui::RectTransform>();
    auto texture = engine::Texture::Create(size, size);
    texture->Fill(rgba);
    o->AddComponent<engine::ui::RawImage>()->SetTexture(texture);
    return o;
  };
  GameObject* red = layer("bg", engine::PackRgba(255, 0, 0, 255), 4);
  GameObject* blue = layer("eyes", engine::PackRgba(0, 0, 255, 128), 4);
  GameObject* big = layer("frame", engine::PackRgba(0, 255, 0, 255), 8);
  Portrait p;
  p.SetPortraitObject(root);
  // The 0.8 goes into the colour of the resulting image, not into its pixels, which stay fully
  // opaque. Blue at 128 / 255, about 0.5, over opaque red gives 128 blue and 127 red.
  p.FlattenToSingleTransparentImage(0.8f);
  auto* own = root->GetComponent<engine::ui::RawImage>();
  ASSERT_TRUE(own && own->texture());
  EXPECT_EQ(own->texture()->width(), 4);
  EXPECT_FLOAT_EQ(own->color().a, 0.8f);
  EXPECT_FALSE(own->raycastTarget());
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t px = own->texture()->GetPixel(i % 4, i / 4);
    EXPECT_EQ(px & 0xff, 255u);
    EXPECT_NEAR(int(px >> 24), 127, 1);         // red (0.5)
    EXPECT_EQ((px >> 16) & 0xff, 0u);           // the 8 x 8 green layer is skipped
    EXPECT_NEAR(int((px >> 8) & 0xff), 128, 1);  // blue (0.5)
  }
  // The layers are hidden once the root shows the picture, including the one that was too large to
  // be merged; otherwise they would be drawn a second time over it.
  EXPECT_FALSE(red->activeSelf() || blue->activeSelf() || big->activeSelf());
}

TEST_F(PortraitRenderTest, ABlinkStoppedWithClosedEyesLeavesThemOpen) {
  PortraitTemplates::EnsureRegistered();
  // The portrait handle is not a component, so a component on another object has to run its
  // routine.
  auto* host = engine::GameObject::Create("Panel")->AddComponent<engine::ui::RectTransform>();
  Portrait p;
  p.SetPortraitObject(engine::Scene::Instantiate(PortraitService::kTemplateKey, host->gameObject()));
  GameObject* eyes = p.FindChild("eyes");
  GameObject* closed = p.FindChild("eyes_closed");
  auto id = host->StartRoutine(p.BlinkRoutine());
  // True without a frame having passed: the routine runs up to its first wait inside StartRoutine.
  EXPECT_TRUE(eyes->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
  engine::Time::SetTimeScale(0);  // real time: blinks while the game is paused
  // Steps one frame at a time to stop exactly in the closed phase, giving up after 600 frames.
  for (int i = 0; i < 60 * 10 && eyes->activeSelf(); ++i) Frames(1);
  ASSERT_FALSE(eyes->activeSelf());
  ASSERT_TRUE(closed->activeSelf());
  host->StopRoutine(id);
  // No frame runs between the stop and this check, so the stopping itself has to open the eyes.
  // Without that, a panel closed in mid-blink would leave the portrait with its eyes shut.
  EXPECT_TRUE(eyes->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
  engine::Time::SetTimeScale(1);
}

TEST_F(PortraitRenderTest, ReturnWithoutAnOwnerDestroysTheBorrowedObject) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::female, Ethnicities::Black, PoliticalState::LOST);
  auto portrait = Generate(leader);
  auto* panel = engine::GameObject::Create("Panel");
  GameObject* object = portrait->GetPortraitObject();
  object->SetParent(panel, false);
  object->SetActive(true);
  // Giving the object back moves it under the leader's object and hides it, ready for the next
  // borrower.
  portrait->ReturnToOwner();
  EXPECT_EQ(object->parent(), leader->gameObject());
  EXPECT_FALSE(object->activeSelf());

  // Borrowed again, and the leader leaves meanwhile: the object has nowhere to go.
  engine::Handle<GameObject> borrowed(object);
  object->SetParent(panel, false);
  object->SetActive(true);
  // The portrait hangs under the panel at this moment, so it is not destroyed along with the
  // leader; the check on the handle below confirms it.
  engine::Scene::Destroy(leader->gameObject());
  Frames(1);
  ASSERT_TRUE(borrowed);
  portrait->ReturnToOwner();
  // Destruction takes effect as the frame passes. Then the handle reads as null and the panel has
  // no child left.
  Frames(1);
  EXPECT_FALSE(borrowed);
  EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(PortraitRenderTest, ResolvedPartsAreNeverSavedAndAFailedTemplateIsRetried) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::DEMOCRATIC);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  const PortraitData& pd = *leader->data->portraitData;
  ASSERT_TRUE(pd.hairPart);
  PortraitData loaded;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(pd), loaded));
  // Equal although one side has its parts resolved and the other does not, so the comparison
  // leaves the resolved parts out.
  EXPECT_EQ(loaded, pd);
  EXPECT_FALSE(loaded.hairPart);
  // Catches field names such as hairPart and accessoryParts. The search is case-sensitive, so a
  // lower-case "part" inside a texture name would not trip it.
  EXPECT_EQ(engine::ToJsonText(pd).find("Part"), std::string::npos);

  EXPECT_EQ(Run(PortraitService::GetPortraitByWorldLeaderFormatName("NOWHERE")), nullptr);
  PortraitTemplates::EnsureRegistered();  // then replaced by a template that makes nothing
  // A template that gives null stands for a failed instantiation; the portrait request then ends
  // with null instead of a handle without an object.
  engine::Scene::RegisterTemplate(PortraitService::kTemplateKey, [](GameObject*) -> GameObject* { return nullptr; });
  EXPECT_EQ(Run(leader->GetPortrait()), nullptr);
  EXPECT_EQ(leader->portrait, nullptr);  // the next request tries again
}

TEST_F(PortraitRenderTest, DetachedPortraitOfASavedRecord) {
  LoadCatalogue();
  auto* leader = MakeLeader(Gender::male, Ethnicities::Caucasian, PoliticalState::CORRUPTED);
  Run(PortraitPartService::EnsurePortraitDataInitializedAsync(leader));
  auto* holder = engine::GameObject::Create("Holder");
  holder->AddComponent<engine::ui::RectTransform>();
  // The last argument hides the background, and the two calls differ in nothing else.
  auto shown = Run(PortraitService::GeneratePortraitFromData(holder, *leader->data, false));
  auto hidden = Run(PortraitService::GeneratePortraitFromData(holder, *leader->data, true));
  EXPECT_TRUE(Shown(shown, "bg"));
  EXPECT_FALSE(Shown(hidden, "bg"));
  EXPECT_EQ(hidden->owner.get(), nullptr);
  EXPECT_EQ(TextureOf(hidden, "hair"), leader->data->portraitData->hair);
  // A record without portrait data still gives a handle with its object, but with each standard
  // layer hidden.
  WorldLeaderData bare;
  auto empty = Run(PortraitService::GeneratePortraitFromData(holder, bare, false));
  for (auto layer : PortraitTemplates::kLayerOrder) EXPECT_FALSE(empty->FindChild(layer)->activeSelf()) << layer;
  // The prison frame is shown without changing the record.
  Run(PortraitRenderService::ApplyTemporaryFrameAsync(shown, "frame--prison--1"));
  EXPECT_EQ(TextureOf(shown, "frame"), "frame--prison--1.png");
  // The address came without ".png" and was completed on loading. The record keeps its own frame,
  // so a later redraw from it would not show the bars.
  EXPECT_EQ(shown->data()->frame, leader->data->portraitData->frame);
}

}  // namespace
}  // namespace graft::testing
