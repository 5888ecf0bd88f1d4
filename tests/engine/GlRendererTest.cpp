// The GL renderer through SDL's offscreen driver: merged static meshes keep their own
// colours, the glow comes only from what glows, culling never drops what is in view, decals
// tint their receivers only, the 2D overlay paints what its list says and follows its changes,
// an image decoded at its first draw shows its file's pixels.
// No GL context is a failure, never a skip: these are the renderer's only pixel tests.
#if GRAFT_HAS_PLATFORM
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DrawListRaster.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Display.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/GlShaders.h"
#include "engine/platform/TextureLevels.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Integration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using engine::platform::Display;

namespace {

constexpr int kWidth = 320, kHeight = 180;

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::DisplayOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    o.audio = false;
    std::string error;
    opened_ = Display::Open(o, error);
    error_ = error;
  }
  // The display stays open until the process ends: closing it unloads the GL driver, whose
  // own allocations the leak checker then reports as ours.
  static void TearDownTestSuite() {}
  void SetUp() override {
    ASSERT_TRUE(opened_) << "no offscreen GL: " << error_;
    ResetStatics();
    Screen::SetSize(kWidth, kHeight);
    Graphics::frustumCulling = true;
    Graphics::bloomIntensity = 1.0f;
    material_ = std::make_shared<Material>(Shader::Find("Lit"), "Test/Land");
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>();
  }
  void TearDown() override {
    Graphics::frustumCulling = true;
    Graphics::levelPixels = 1.0f;
    Graphics::bloomIntensity = 1.0f;
    Scene::Clear();
    ResetStatics();
  }

  // A camera looking straight down at (x, 0, z) from `height`, north up.
  static Camera* TopCamera(float x, float z, float height, std::shared_ptr<RenderTexture> target = nullptr) {
    auto* go = GameObject::Create("Camera");
    go->transform().SetPosition({x, height, z});
    go->transform().SetEulerAngles({90, 0, 0});
    auto* c = go->AddComponent<Camera>();
    c->fieldOfView = 60;
    c->farClipPlane = 500;
    c->backgroundColor = Color(0, 0, 0.25f);
    c->targetTexture = std::move(target);
    return c;
  }

  // A flat square tile at (x, z), static unless said otherwise, with its own colour.
  MeshRenderer* Tile(const char* name, float x, float z, float size, Color color, bool isStatic = true,
                     Color emission = Color(0, 0, 0, 1)) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition({x, 0, z});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = plane_ ? plane_ : (plane_ = Mesh::Plane(1, 1));
    go->transform().SetLocalScale({size, 1, size});
    r->isStatic = isStatic;
    r->SetSharedMaterial(material_);
    PropertyBlock block;
    block.SetColor("_BaseColor", color);
    block.SetColor("_EmissionColor", emission);
    r->SetPropertyBlock(block);
    return r;
  }

  // A unit plane with one coarser level 0.125 off: a plane `levelSize` across, so that the
  // pixels tell which is drawn.
  static std::shared_ptr<Mesh> PlaneWithLevel(float levelSize) {
    auto plane = Mesh::Plane(1, 1);
    plane->levels.push_back({0.125f, Mesh::Plane(levelSize, levelSize)});
    return plane;
  }

  static std::vector<std::uint8_t> Render(Camera* camera) {
    camera->Render();
    return camera->targetTexture->pixels;
  }

  // Pixels of an RGBA read-back whose `channel` is clearly lit.
  static int Lit(const std::vector<std::uint8_t>& px, int channel) {
    int n = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) n += px[i + std::size_t(channel)] > 100;
    return n;
  }
  static std::vector<std::uint8_t> RenderScreen() {
    Display::CaptureFrames(true);
    FrameLoop::RunFrame(1.0 / 60);
    Display::CaptureFrames(false);
    int w = 0, h = 0;
    return Display::capturedFrame(w, h);
  }
  static int Channel(const std::vector<std::uint8_t>& px, int width, int x, int y, int c) {
    return px[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)];
  }

  // A screen canvas drawn as the overlay, as the game's UI set-up draws its canvases.
  struct ScreenCanvas {
    int id = Graphics::AddOverlay([](const OverlayContext& c, DrawList2D& out) {
      if (!c.camera) out = ui::Canvas::FrameDrawList();
    });
    ui::Canvas* canvas = (ui::Screen::SetSize(kWidth, kHeight), ui::CreateCanvas("Canvas", nullptr, {kWidth, kHeight}));
    ~ScreenCanvas() { Graphics::RemoveOverlay(id); }
  };

  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> plane_;
  static inline bool opened_ = false;
  static inline std::string error_;
};

// Run whole, and again with the cell's nine tiles split into parts of two (five merged
// meshes, as a cell with more renderers than one member table holds is split): the same
// picture, and the same answers to a colour change, a hidden member and a moved one.
TEST_F(GlRendererTest, ColourChangeInABatchRepaintsOnlyThatRendererWithoutARebuild) {
  std::vector<std::uint8_t> whole;
  for (const int cap : {0, 2}) {
    SCOPED_TRACE(cap ? "in parts" : "whole");
    Graphics::batchMembersMax = cap;
    auto target = std::make_shared<RenderTexture>(96, 96);
    Camera* camera = TopCamera(2, 2, 6, target);
    // A 3 x 3 grid of touching tiles round (2, 2), all in one cell of the batches.
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 9; ++i)
      tiles.push_back(Tile("Tile", float(i % 3 + 1), float(i / 3 + 1), 1.0f, Color(0.2f, 0.5f, 0.2f)));
    auto firstBuilds = Graphics::staticBatchBuilds;
    auto before = Render(camera);
    auto builds = Graphics::staticBatchBuilds;
    EXPECT_EQ(builds - firstBuilds, cap ? 5u : 1u) << "merged meshes made";
    if (cap)
      EXPECT_EQ(before, whole) << "the parts draw what the whole batch drew";
    else
      whole = before;

    PropertyBlock block;
    tiles[4]->GetPropertyBlock(block);
    block.SetColor("_BaseColor", Color(0.9f, 0.1f, 0.1f));
    tiles[4]->SetPropertyBlock(block);
    auto after = Render(camera);
    EXPECT_EQ(Graphics::staticBatchBuilds, builds) << "a colour change rebuilt the merged mesh";

    // The middle tile covers the middle third of the view's 1 x 1 square at the centre; the
    // view is 2 * 6 * tan(30 deg) = 6.93 units across, so a tile spans 96 / 6.93 = 13.9 pixels.
    const float perUnit = 96.0f / (2 * 6 * std::tan(glm::radians(30.0f)));
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || Channel(before, 96, x, y, c) != Channel(after, 96, x, y, c);
        float ux = std::abs(float(x) + 0.5f - 48) / perUnit, uy = std::abs(float(y) + 0.5f - 48) / perUnit;
        bool inside = ux < 0.5f && uy < 0.5f;
        bool nearEdge = std::abs(ux - 0.5f) < 0.1f || std::abs(uy - 0.5f) < 0.1f;
        if (differs && !inside && !nearEdge) ++changedOutside;
        if (differs && inside) ++changedInside;
      }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 100);
    EXPECT_GT(Channel(after, 96, 48, 48, 0), 150) << "the middle tile is red";
    EXPECT_GT(Channel(after, 96, 30, 48, 1), Channel(after, 96, 30, 48, 0)) << "its neighbour stays green";

    // Disabling a member hides it without a rebuild; moving one rebuilds and shows it moved.
    tiles[0]->SetEnabled(false);
    auto hidden = Render(camera);
    EXPECT_EQ(Graphics::staticBatchBuilds, builds);
    EXPECT_NE(hidden, after);
    tiles[0]->SetEnabled(true);
    EXPECT_EQ(Render(camera), after);
    tiles[8]->transform().SetPosition({4, 0, 4});
    auto moved = Render(camera);
    EXPECT_GT(Graphics::staticBatchBuilds, builds);
    EXPECT_NE(moved, after);
    for (MeshRenderer* tile : tiles) Scene::DestroyImmediate(tile->gameObject());
    Scene::DestroyImmediate(camera->gameObject());
  }
}

TEST_F(GlRendererTest, GlowShowsAroundWhatGlowsAndNowhereElse) {
  TopCamera(0, 0, 8);
  Tile("Land", -3, 0, 2.0f, Color(0.2f, 0.4f, 0.2f));
  Tile("Strip", 3, 0, 0.6f, Color(0.2f, 0.2f, 0.2f), true, Color(3, 3, 3, 1));
  Graphics::bloomIntensity = 0;
  auto plain = RenderScreen();
  Graphics::bloomIntensity = 1;
  auto glowing = RenderScreen();
  ASSERT_EQ(plain.size(), glowing.size());
  ASSERT_EQ(plain.size(), std::size_t(kWidth * kHeight * 4));
  // The strip's centre in pixels: 3 units right of the middle; the view is 2 * 8 * tan(30)
  // = 9.24 units high.
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  const float sx = kWidth / 2 + 3 * perUnit, sy = kHeight / 2;
  int brighterNear = 0, changedFar = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      int d = 0;
      for (int c = 0; c < 3; ++c)
        d = std::max(d, Channel(glowing, kWidth, x, y, c) - Channel(plain, kWidth, x, y, c));
      float dist = std::hypot(float(x) - sx, float(y) - sy);
      // Just outside the strip's corners, and well away from it.
      if (dist > 0.43f * perUnit && dist < 0.43f * perUnit + 4 && d > 3) ++brighterNear;
      if (dist > 0.43f * perUnit + 40 && d != 0) ++changedFar;

    }
  EXPECT_GT(brighterNear, 20) << "no glow around the glowing strip";
  EXPECT_EQ(changedFar, 0) << "glow away from the strip (over the plain land)";
}

// The glow is blurred and added only near pixels that pass the threshold. A surface that
// may glow by its colour but, lit at a slant, stays under it on every pixel adds only its
// glow pass and changes nothing; one that glows keeps the blur's whole reach, wherever it
// falls on the tiles the glow is added over.
TEST_F(GlRendererTest, GlowIsAddedOnlyNearPixelsThatGlow) {
  TopCamera(0, 0, 8);
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x, int y) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, Channel(a, kWidth, x, y, c) - Channel(b, kWidth, x, y, c));
    return d;
  };
  {
    Light::sun()->transform().SetEulerAngles({30, 0, 0});  // full light would pass, a third of it does not
    for (bool isStatic : {true, false}) {
      SCOPED_TRACE(isStatic ? "batched" : "single");
      MeshRenderer* tile = Tile("Pale", 0, 0, 2.0f, Color(0.8f, 0.8f, 0.8f), isStatic);
      Graphics::bloomIntensity = 0;
      auto plain = RenderScreen();
      const int plainDraws = Graphics::lastFrame.drawCalls;
      Graphics::bloomIntensity = 1;
      auto glowing = RenderScreen();
      EXPECT_EQ(Graphics::lastFrame.drawCalls, plainDraws + 1) << "the glow pass alone, neither blurred nor added";
      EXPECT_EQ(glowing, plain);
      tile->gameObject()->SetActive(false);
    }
    Light::sun()->transform().SetEulerAngles({90, 0, 0});
  }
  // A small glowing square moved a pixel at a time across a tile: its halo reaches 17 to 20
  // pixels past its top edge (the blur's outer ring) at every offset.
  for (int shift = 0; shift < 16; ++shift) {
    SCOPED_TRACE(shift);
    const float z = float(shift) / perUnit;
    MeshRenderer* tile = Tile("Lamp", 0, z, 0.6f, Color(0.2f, 0.2f, 0.2f), false, Color(3, 3, 3, 1));
    Graphics::bloomIntensity = 0;
    auto plain = RenderScreen();
    Graphics::bloomIntensity = 1;
    auto glowing = RenderScreen();
    const int edge = int(std::floor(float(kHeight) / 2 - (z + 0.3f) * perUnit));
    int reach = 0;
    for (int d = 17; d <= 20; ++d) reach = std::max(reach, difference(glowing, plain, kWidth / 2, edge - d));
    EXPECT_GT(reach, 3) << "the halo is cut short";
    tile->gameObject()->SetActive(false);
  }
}

// A flat textured plane (the sea) is sampled without picking a smaller level wherever no
// pixel can span enough texels for one: the same pixels as the level-picking filter at every
// height, from where a texel covers several pixels to where the checks blur into grey.
// A 1-texel checkerboard, 128 texels square, repeating.
static std::shared_ptr<Texture> Checks(const char* name) {
  auto checks = Texture::Create(128, 128, name);
  checks->wrapRepeat = true;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) checks->SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0x000000FFu);
  return checks;
}

// Also in the glow pass, whose smaller target spans four times the texels a pixel: a plane
// that glows there must pick its levels where the scene need not.
TEST_F(GlRendererTest, APlaneLooksTheSameWhetherOrNotItsTextureLevelsArePicked) {
  auto checks = Checks("Checks");
  // 15 repeats over 60 units: 32 texels a unit.
  auto plane = Mesh::Plane(60, 60);
  for (auto& uv : plane->uvs) uv *= 15.0f;
  plane->MarkChanged();
  // The same triangles with one more vertex, off the plane and in none of them: not a plane
  // to the renderer, so its texture's level is picked per pixel as for any mesh.
  auto reference = std::make_shared<Mesh>(*plane);
  reference->positions.push_back({0, 5, 0});
  reference->normals.push_back({0, 1, 0});
  reference->uvs.push_back({0, 0});
  reference->MarkChanged();
  auto* go = GameObject::Create("Sea");
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material_);
  for (bool glows : {false, true}) {
    SCOPED_TRACE(glows ? "glowing" : "plain");
    Graphics::bloomIntensity = glows ? 1.0f : 0.0f;
    PropertyBlock block;
    block.SetTexture("_BaseMap", checks);
    // Lit white passes the threshold, black does not.
    block.SetColor("_EmissionColor", glows ? Color(0.5f, 0.5f, 0.5f, 1) : Color(0, 0, 0, 1));
    r->SetPropertyBlock(block);
    for (float height : {1.0f, 2.0f, 4.0f, 8.0f, 20.0f}) {
      SCOPED_TRACE(height);
      Camera* camera = TopCamera(0.3f, 0.2f, height);
      r->mesh = reference;
      auto picked = RenderScreen();
      r->mesh = plane;
      auto planar = RenderScreen();
      EXPECT_EQ(planar, picked);
      if (height >= 20.0f && !glows) {  // the checks are grey there: a level was picked
        const int middle = Channel(planar, kWidth, kWidth / 2, kHeight / 2, 0);
        EXPECT_GT(middle, 40);
        EXPECT_LT(middle, 215);
      }
      camera->gameObject()->SetActive(false);
    }
  }
}

// A static batch's level triangles read the sun's cookie and the decal without picking a
// level where no pixel can need one, and its sloping ones as any mesh does: the batch looks
// as the same mesh drawn on its own, which picks the levels per pixel, at every height.
TEST_F(GlRendererTest, ABatchLooksTheSameWhetherOrNotItsLevelPartPicksTextureLevels) {
  Graphics::bloomIntensity = 0;
  Light* sun = Light::sun();
  sun->cookie = Checks("Cookie");
  sun->cookieSize = {4.0f, 4.0f};  // 32 texels a unit
  auto* decalGo = GameObject::Create("Clouds");
  decalGo->transform().SetPosition({0, 2, 0});
  decalGo->transform().SetEulerAngles({90, 0, 0});
  auto* decal = decalGo->AddComponent<DecalProjector>();
  decal->material = std::make_shared<Material>(Shader::Find("Decal"), "Test/Clouds");
  decal->material->SetTexture("_BaseMap", Checks("Clouds"));
  decal->material->SetColor("_BaseColor", Color(1, 0.5f, 0.2f, 0.6f));
  decal->size = {60, 60, 10};
  decal->uvScale = {15, 15};  // 32 texels a unit
  // A level square and a steep slope down from its north edge (its triangles are not level).
  auto mesh = std::make_shared<Mesh>("Shelf");
  const float w = 5.0f, drop = 3.0f;
  mesh->positions = {{-w, 0, -w}, {w, 0, -w}, {w, 0, w}, {-w, 0, w},
                     {-w, 0, w},  {w, 0, w},  {w, -drop, w + 1}, {-w, -drop, w + 1}};
  mesh->normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  mesh->normals.insert(mesh->normals.end(), 4, glm::normalize(glm::vec3(0, 1, drop)));
  mesh->indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
  mesh->MarkChanged();
  auto* shelf = GameObject::Create("Shelf")->AddComponent<MeshRenderer>();
  shelf->mesh = mesh;
  shelf->SetSharedMaterial(material_);
  std::vector<int> draws;
  for (float height : {1.0f, 2.0f, 4.0f, 8.0f, 20.0f}) {
    SCOPED_TRACE(height);
    Camera* camera = TopCamera(0.3f, w + 0.2f, height);  // over the slope's top edge
    shelf->isStatic = false;
    auto single = RenderScreen();
    shelf->isStatic = true;
    auto batched = RenderScreen();
    draws.push_back(Graphics::lastFrame.drawCalls);
    EXPECT_EQ(batched, single);
    camera->gameObject()->SetActive(false);
  }
  // Close up the level part was drawn on its own; from the highest the checks need levels.
  EXPECT_EQ(draws.front(), draws.back() + 1);
}

// Meshes of positions alone (the map's land and borders), merged: every vertex of such a
// merged mesh has one normal and no texture coordinates, which it takes from the attributes'
// constant values. Under a slanting sun it looks as its members drawn one by one do, also
// when a tilted or stretched member gives the merged mesh more than one normal.
TEST_F(GlRendererTest, AMergedMeshOfPositionsAloneLooksAsItsMembersDo) {
  Graphics::bloomIntensity = 0;
  Light::sun()->transform().SetEulerAngles({50, 30, 0});
  auto square = std::make_shared<Mesh>("Square");
  square->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  square->indices = {0, 2, 1, 0, 3, 2};
  square->MarkChanged();
  struct Case {
    const char* name;
    glm::vec3 euler, scale;  // of the middle member
  };
  for (const Case& c : {Case{"level", {0, 0, 0}, {1, 1, 1}}, Case{"tilted", {25, 0, 0}, {1, 1, 1}},
                        Case{"stretched", {0, 0, 0}, {1.5f, 1, 1}}}) {
    SCOPED_TRACE(c.name);
    std::vector<MeshRenderer*> parts;
    for (int k = 0; k < 3; ++k) {
      auto* go = GameObject::Create("Part");
      go->transform().SetPosition({-3.0f + 3.0f * float(k), 0, 0});
      if (k == 1) {
        go->transform().SetEulerAngles(c.euler);
        go->transform().SetLocalScale(c.scale);
      }
      auto* r = go->AddComponent<MeshRenderer>();
      r->mesh = square;
      r->SetSharedMaterial(material_);
      PropertyBlock block;
      block.SetColor("_BaseColor", Color(0.2f + 0.3f * float(k), 0.8f, 0.4f));
      r->SetPropertyBlock(block);
      parts.push_back(r);
    }
    Camera* camera = TopCamera(0, 0, 8);
    for (auto* r : parts) r->isStatic = false;
    const auto single = RenderScreen();
    for (auto* r : parts) r->isStatic = true;
    const auto builds = Graphics::staticBatchBuilds;
    const auto batched = RenderScreen();
    EXPECT_GT(Graphics::staticBatchBuilds, builds);
    EXPECT_GT(Lit(single, 1), kWidth * kHeight / 20) << "the squares are in view";
    EXPECT_EQ(batched, single);
    camera->gameObject()->SetActive(false);
    for (auto* r : parts) r->gameObject()->SetActive(false);
  }
}

// A white surface glows only where its texture is bright enough: one whose brightest texel,
// lit at full light, stays under the threshold adds no glow pass at all, batched or not.
TEST_F(GlRendererTest, GlowFollowsTheBrightestTexelOfTheTexture) {
  TopCamera(0, 0, 8);
  struct Case {
    const char* name;
    std::uint8_t texel;
    bool isStatic, glows;
  } cases[] = {{"dark batched", 90, true, false},
               {"dark single", 90, false, false},
               {"bright batched", 255, true, true},
               {"bright single", 255, false, true}};
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto texture = Texture::Create(4, 4);
    auto& px = texture->MutablePixels();
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? 255 : c.texel;
    MeshRenderer* tile = Tile(c.name, 0, 0, 2.0f, Color(1, 1, 1), c.isStatic);
    PropertyBlock block;
    tile->GetPropertyBlock(block);
    block.SetTexture("_BaseMap", texture);
    tile->SetPropertyBlock(block);
    Graphics::bloomIntensity = 0;
    auto plain = RenderScreen();
    const int plainDraws = Graphics::lastFrame.drawCalls;
    Graphics::bloomIntensity = 1;
    auto glowing = RenderScreen();
    if (!c.glows) {
      EXPECT_EQ(Graphics::lastFrame.drawCalls, plainDraws) << "a glow pass for a surface that cannot glow";
      EXPECT_EQ(glowing, plain);
    } else {
      EXPECT_GT(Graphics::lastFrame.drawCalls, plainDraws);
      // Just outside the tile's edge, on its row through the middle.
      const int x = int(float(kWidth) / 2 + 1.0f * perUnit) + 2, y = kHeight / 2;
      int d = 0;
      for (int ch = 0; ch < 3; ++ch) d = std::max(d, Channel(glowing, kWidth, x, y, ch) - Channel(plain, kWidth, x, y, ch));
      EXPECT_GT(d, 3) << "no glow around the bright texture";
    }
    tile->gameObject()->SetActive(false);
  }
}

// An unlit surface is as bright as its colour whatever the light: one brighter than the
// threshold glows in the dark too.
TEST_F(GlRendererTest, UnlitSurfaceGlowsInTheDark) {
  TopCamera(0, 0, 8);
  Light::sun()->intensity = 0;
  Graphics::ambientColor = Color(0, 0, 0, 1);
  MeshRenderer* tile = Tile("Lamp", 0, 0, 2.0f, Color(2, 2, 2), false);
  tile->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit"), "Test/Lamp"));
  PropertyBlock block;
  block.SetColor("_BaseColor", Color(2, 2, 2));
  tile->SetPropertyBlock(block);
  Graphics::bloomIntensity = 0;
  auto plain = RenderScreen();
  Graphics::bloomIntensity = 1;
  auto glowing = RenderScreen();
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  const int x = int(float(kWidth) / 2 + 1.0f * perUnit) + 2, y = kHeight / 2;
  int d = 0;
  for (int ch = 0; ch < 3; ++ch) d = std::max(d, Channel(glowing, kWidth, x, y, ch) - Channel(plain, kWidth, x, y, ch));
  EXPECT_GT(d, 3) << "no glow around the unlit lamp";
}

// A long glowing strip of many triangles, batched or not, glows along the whole of its length.
TEST_F(GlRendererTest, LongGlowingStripGlowsFromEndToEnd) {
  TopCamera(0, 0, 8);
  const glm::vec2 from(-6, -3), to(6, 3);
  const glm::vec2 along = glm::normalize(to - from), side(-along.y, along.x);
  auto strip = std::make_shared<Mesh>("Strip");
  const int segments = 80;  // 160 triangles
  for (int i = 0; i <= segments; ++i) {
    glm::vec2 c = from + (to - from) * (float(i) / segments);
    for (float s : {-0.2f, 0.2f}) strip->positions.push_back({c.x + side.x * s, 0, c.y + side.y * s});
  }
  for (std::uint32_t i = 0; i < segments; ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    for (std::uint32_t v : {a, b, c, b, d, c}) strip->indices.push_back(v);
  }
  strip->RecalculateNormals();
  strip->MarkChanged();
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  for (bool isStatic : {true, false}) {
    SCOPED_TRACE(isStatic ? "batched" : "single");
    MeshRenderer* r = Tile("Strip", 0, 0, 1.0f, Color(0.2f, 0.2f, 0.2f), isStatic, Color(3, 3, 3, 1));
    r->mesh = strip;
    Graphics::bloomIntensity = 0;
    auto plain = RenderScreen();
    Graphics::bloomIntensity = 1;
    auto glowing = RenderScreen();
    for (float t : {0.03f, 0.5f, 0.97f}) {
      // Four pixels beyond the strip's edge, on either side.
      for (float s : {-1.0f, 1.0f}) {
        glm::vec2 w = from + (to - from) * t + side * (s * (0.2f + 4.0f / perUnit));
        // North is up: +z is up the screen.
        const int x = int(float(kWidth) / 2 + w.x * perUnit), y = int(float(kHeight) / 2 - w.y * perUnit);
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, Channel(glowing, kWidth, x, y, ch) - Channel(plain, kWidth, x, y, ch));
        EXPECT_GT(d, 3) << "no glow at " << t << " of the way along";
      }
    }
    r->gameObject()->SetActive(false);
  }
}

// The glow is blurred only over the tiles it is added to: whatever an earlier frame left in
// the rest of the blur target never shows, even beside a glow that moved.
TEST_F(GlRendererTest, GlowThatMovedLeavesNothingBehind) {
  TopCamera(0, 0, 8);
  const Color dark(0.2f, 0.2f, 0.2f), bright(3, 3, 3, 1);
  // Glowing but at the camera's own height: it crosses the camera plane, so every tile is
  // blurred, and it is clipped away, so the blur writes nothing but black.
  auto* everywhere = Tile("AtTheCamera", 0, 0, 4.0f, dark, false, bright);
  everywhere->transform().SetPosition({0, 8, 0});
  RenderScreen();
  everywhere->gameObject()->SetActive(false);
  // `here` glows with black around it; `beside` leaves its glow just past here's tiles.
  auto* here = Tile("Here", 0, 0, 0.6f, dark, false, bright);
  auto* beside = Tile("Beside", 3.3f, 0, 0.6f, dark, false, bright);
  beside->gameObject()->SetActive(false);
  auto reference = RenderScreen();
  here->gameObject()->SetActive(false);
  beside->gameObject()->SetActive(true);
  RenderScreen();
  beside->gameObject()->SetActive(false);
  here->gameObject()->SetActive(true);
  EXPECT_EQ(RenderScreen(), reference);
}

// The glow pass draws with the programs the scene pass built (each program a software driver
// keeps costs it about a megabyte), and what glows is the surface before the decal is laid
// over it: a decal over a glowing strip leaves the glow round it as it was.
TEST_F(GlRendererTest, GlowDrawsWithTheScenesProgramsAndWithoutTheDecal) {
  TopCamera(0, 0, 8);
  {
    // The glow's own blur and composite, first needed by an unlit glow of another kind.
    auto* warm = Tile("Warm", 0, 0, 1.0f, Color(1, 1, 1), false, Color(3, 3, 3, 1));
    warm->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit"), "Test/Unlit"));
    RenderScreen();
    Scene::DestroyImmediate(warm->gameObject());
  }
  const Color dark(0.2f, 0.2f, 0.2f), bright(3, 3, 3, 1);
  Tile("Land", -3, 0, 2.0f, Color(0.2f, 0.4f, 0.2f));
  Tile("Batched", 1.5f, 0, 0.6f, dark, true, bright);
  Tile("Single", 3.5f, 0, 0.6f, dark, false, bright);
  auto* go = GameObject::Create("Decal");
  go->transform().SetPosition({2.5f, 2, 0});
  go->transform().SetEulerAngles({90, 0, 0});  // projecting straight down
  auto* decal = go->AddComponent<DecalProjector>();
  decal->material = std::make_shared<Material>(Shader::Find("Decal"), "Test/OverTheStrips");
  decal->material->SetColor("_BaseColor", Color(1, 0, 0, 0.8f));
  decal->size = {2.8f, 0.8f, 10.0f};  // over both strips and a little round them

  Graphics::bloomIntensity = 0;
  RenderScreen();
  const int held = Graphics::programsHeld;
  Graphics::bloomIntensity = 1;
  auto decalGlow = RenderScreen();
  EXPECT_EQ(Graphics::programsHeld, held) << "the glow pass built programs of its own";

  go->SetActive(false);
  auto plainGlow = RenderScreen();
  // Away from the decal's box the scene is the same, so the glow must be too.
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  int halo = 0, differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float ux = (float(x) + 0.5f - kWidth / 2) / perUnit, uy = (float(y) + 0.5f - kHeight / 2) / perUnit;
      if (std::abs(ux - 2.5f) < 1.5f && std::abs(uy) < 0.5f) continue;  // the box and a pixel round it
      if (std::abs(ux - 2.5f) > 3.0f || std::abs(uy) > 1.5f) continue;   // well past the glow
      ++halo;
      for (int c = 0; c < 3; ++c)
        if (Channel(decalGlow, kWidth, x, y, c) != Channel(plainGlow, kWidth, x, y, c)) {
          ++differ;
          break;
        }
    }
  ASSERT_GT(halo, 100);
  EXPECT_EQ(differ, 0) << "the decal changed the glow round the strips";
  int glowing = 0;
  for (int x = 0; x < kWidth; ++x)
    glowing += Channel(plainGlow, kWidth, x, kHeight / 2 - int(0.6f * perUnit), 0) > 60;
  EXPECT_GT(glowing, 4) << "no glow just above the strips";
}

// The kinds of drawing most frames never need (outlines, lines) have no program held from
// the start: each is built when first drawn with, and draws as it would have.
TEST_F(GlRendererTest, KindsDrawnNowAndThenAreBuiltWhenFirstDrawn) {
  TopCamera(0, 0, 8);
  Graphics::bloomIntensity = 0;
  // A box: an outline pushes a mesh out along its normals as seen, which a face turned to
  // the camera does not give.
  auto* tile = Tile("Outlined", -2, 0, 2.0f, Color(0.2f, 0.2f, 0.2f));
  tile->mesh = Mesh::Box(glm::vec3(1.0f));
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{1, 0.1f, -2}, {4, 0.1f, -2}});
  line->startWidth = line->endWidth = 0.5f;
  line->startColor = line->endColor = Color(1, 0, 0, 1);
  line->SetEnabled(false);
  auto bare = RenderScreen();
  auto* outline = tile->gameObject()->AddComponent<OutlineHighlight>();
  outline->color = Color(0, 1, 1, 1);
  outline->SetOn(true);
  line->SetEnabled(true);
  auto drawn = RenderScreen();
  const float perUnit = float(kHeight) / (2 * 8 * std::tan(glm::radians(30.0f)));
  // The line's middle: 2.5 right, 2 south (rows run from the top, north up).
  const int lx = int(kWidth / 2 + 2.5f * perUnit), ly = int(kHeight / 2 + 2 * perUnit);
  EXPECT_GT(Channel(drawn, kWidth, lx, ly, 0), Channel(bare, kWidth, lx, ly, 0) + 100) << "no red line";
  // The outline's cyan round the box (3 pixels wide), and nowhere far from it.
  int cyanNear = 0, cyanFar = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool cyan = Channel(drawn, kWidth, x, y, 1) > 200 && Channel(drawn, kWidth, x, y, 2) > 200 &&
                        Channel(bare, kWidth, x, y, 1) < 150;
      const float ux = (float(x) + 0.5f - kWidth / 2) / perUnit + 2, uy = (float(y) + 0.5f - kHeight / 2) / perUnit;
      (std::max(std::abs(ux), std::abs(uy)) < 1.4f ? cyanNear : cyanFar) += cyan;
    }
  EXPECT_GT(cyanNear, 100) << "no outline round the box";
  EXPECT_EQ(cyanFar, 0);
  {
    std::string error;
    auto renderer = platform::GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    const int held = Graphics::programsHeld;
    EXPECT_TRUE(renderer->FinishSetUp(error)) << error;
    EXPECT_EQ(Graphics::programsHeld, held) << "set-up kept programs nothing has drawn with";
  }
}

TEST_F(GlRendererTest, CullingNeverDropsAnythingInView) {
  auto target = std::make_shared<RenderTexture>(80, 45);
  Camera* camera = TopCamera(0, 0, 10, target);
  // Static tiles on a 40 x 20 field (several batch cells) and moving ones among them.
  for (int i = 0; i < 60; ++i) {
    float x = float(i % 10) * 4 - 18, z = float(i / 10) * 4 - 10;
    Color c(0.1f + 0.013f * float(i), 0.6f - 0.008f * float(i), 0.3f);
    Tile("Static", x, z, 3.0f, c, true);
    if (i % 3 == 0) Tile("Moving", x + 1.5f, z + 1.5f, 1.0f, Color(0.8f, 0.8f, 0.1f), false);
  }
  // A long ribbon, one static mesh whose triangles run across several runs of a batch.
  auto ribbon = std::make_shared<Mesh>("Ribbon");
  for (int k = 0; k <= 40; ++k) {
    const float x = float(k) - 20.0f, z = 0.3f * std::sin(float(k));
    ribbon->positions.insert(ribbon->positions.end(), {{x, 0.01f, z - 0.4f}, {x, 0.01f, z + 0.4f}});
    ribbon->normals.insert(ribbon->normals.end(), 2, glm::vec3(0, 1, 0));
    if (k == 0) continue;
    const std::uint32_t a = std::uint32_t(2 * k - 2), b = a + 1, c = a + 2, d = a + 3;
    ribbon->indices.insert(ribbon->indices.end(), {a, d, c, a, b, d});
  }
  ribbon->MarkChanged();
  auto* strip = Tile("Ribbon", 0, 1.5f, 1.0f, Color(0.9f, 0.2f, 0.6f), true);
  strip->mesh = ribbon;
  strip->transform().SetLocalScale(glm::vec3(1.0f));
  struct Pose {
    float x, z, height;
  } poses[] = {{0, 0, 5}, {-20, -10, 4}, {20, 10, 6}, {19, -11, 3}, {-8, 3, 12}, {30, 0, 8}, {0, 0, 60}};
  int ribbonPixels = 0;
  for (const auto& p : poses) {
    SCOPED_TRACE(::testing::Message() << "camera at " << p.x << ", " << p.z << " from " << p.height);
    camera->transform().SetPosition({p.x, p.height, p.z});
    Graphics::frustumCulling = true;
    auto culled = Render(camera);
    Graphics::frustumCulling = false;
    auto everything = Render(camera);
    EXPECT_EQ(culled, everything);
    for (std::size_t i = 0; i < everything.size(); i += 4)
      ribbonPixels += everything[i] > 2 * everything[i + 1] && everything[i + 2] > 2 * everything[i + 1];
  }
  EXPECT_GT(ribbonPixels, 0) << "the ribbon is never seen";
}

// Merged solids leave out the walls that face away from the camera, single ones their
// undersides when every instance's faces the other way, and the picture is the same as with
// every triangle drawn: from above, at a slant, from below, level with them and looking
// along one way (orthographic), with mirrored, fallen and upturned solids among them.
TEST_F(GlRendererTest, FacesTurnedAwayAreLeftOutAndThePictureStays) {
  auto box = Mesh::Box();
  for (int i = 0; i < 24; ++i) {
    float x = float(i % 6) * 5 - 12, z = float(i / 6) * 5 - 8;
    auto* go = GameObject::Create("Solid");
    go->transform().SetPosition({x, 0, z});
    go->transform().SetEulerAngles({0, float(i) * 17.0f, 0});
    go->transform().SetLocalScale({i % 5 == 0 ? -2.0f : 2.0f, 1.0f + 0.1f * float(i % 4), 3.0f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = box;
    r->isStatic = true;
    r->SetSharedMaterial(material_);
    PropertyBlock block;
    block.SetColor("_BaseColor", Color(0.2f + 0.03f * float(i), 0.7f - 0.02f * float(i), 0.4f));
    r->SetPropertyBlock(block);
  }
  // Figures drawn instanced (a row's shapes its own meshes, so each row is its own draws):
  // heads, hats and bodies upright; fallen over, upturned and leaning; mirrored.
  std::shared_ptr<Mesh> shapes[3][3];
  for (auto& row : shapes) row[0] = Mesh::Sphere(0.5f, 8, 5), row[1] = Mesh::Cylinder(0.5f, 1.0f, 6), row[2] = Mesh::Box();
  for (int i = 0; i < 18; ++i) {
    const int row = i / 6;
    auto* go = GameObject::Create("Figure");
    go->transform().SetPosition({float(i % 6) * 5 - 9.5f, 1.5f, float(row) * 5 - 5.5f});
    const float tilts[] = {90, 180, 30};
    go->transform().SetEulerAngles({row == 1 ? tilts[i % 3] : 0.0f, float(i) * 23.0f, 0});
    go->transform().SetLocalScale({row == 2 ? -1.0f : 1.0f, 1.2f, 1.0f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = shapes[row][i % 3];
    r->SetSharedMaterial(material_);
    PropertyBlock block;
    block.SetColor("_BaseColor", Color(0.9f, 0.3f + 0.03f * float(i), 0.2f));
    r->SetPropertyBlock(block);
  }
  Camera* camera = TopCamera(0, 0, 20);
  struct Pose {
    glm::vec3 at, euler;
    bool orthographic;
  } poses[] = {{{0, 20, 0}, {90, 0, 0}, false},   {{-10, 12, -20}, {35, 20, 0}, false},
               {{8, -9, 3}, {-70, 0, 0}, false},  {{30, 0.5f, 2}, {0, -90, 0}, false},
               {{30, 1.6f, 2}, {4, -90, 0}, false}, {{5, 15, -12}, {50, -30, 0}, true}};
  std::int64_t fewer = 0;
  for (const Pose& pose : poses) {
    SCOPED_TRACE(::testing::Message() << "camera at " << pose.at.x << ", " << pose.at.y << ", " << pose.at.z);
    camera->transform().SetPosition(pose.at);
    camera->transform().SetEulerAngles(pose.euler);
    camera->orthographic = pose.orthographic;
    camera->orthographicSize = 12;
    Graphics::frustumCulling = true;
    auto culled = RenderScreen();
    const std::int64_t drawn = Graphics::lastFrame.triangles;
    Graphics::frustumCulling = false;
    auto everything = RenderScreen();
    EXPECT_EQ(culled, everything);
    EXPECT_LE(drawn, Graphics::lastFrame.triangles);
    fewer += Graphics::lastFrame.triangles - drawn;
  }
  EXPECT_GT(fewer, 24 * 3 * 2) << "hardly any face turned away was left out";
}

// A merged mesh in part in view draws only what is in view; a member drawn at a coarser
// level that strays past its own box is one of them while only that stray part is in view.
TEST_F(GlRendererTest, CullingKeepsAMembersLevelThatStraysIntoView) {
  auto target = std::make_shared<RenderTexture>(160, 90);
  // 1 unit up, the view spans x from 0.97 to 3.03: the red tile's own box (to 0.5) is out of
  // it, its level (to 1.5) in it.
  Camera* camera = TopCamera(2, 0, 1, target);
  Graphics::bloomIntensity = 0;
  Graphics::levelPixels = 50;
  plane_ = PlaneWithLevel(3);
  Tile("Strays", 0, 0, 1, Color(1, 0, 0), true);
  plane_ = Mesh::Plane(1, 1);
  Tile("InView", 2.5f, 0, 1, Color(0, 1, 0), true);
  Graphics::frustumCulling = false;
  auto everything = Render(camera);
  ASSERT_GT(Lit(everything, 0), 100) << "the level is drawn";
  Graphics::frustumCulling = true;
  EXPECT_EQ(Render(camera), everything);
}

// A mesh with a coarser level (here a tile half its size, so the pixels tell which is drawn)
// is drawn whole near the camera and at its level far from it, batched or single alike; a
// camera that rests just past the level's edge keeps what it draws.
TEST_F(GlRendererTest, CameraHeightPicksTheLevelWithHysteresis) {
  auto target = std::make_shared<RenderTexture>(160, 90);
  Camera* camera = TopCamera(0, 0, 5, target);
  Graphics::bloomIntensity = 0;
  Graphics::levelPixels = 4;
  plane_ = PlaneWithLevel(0.5f);  // 0.5 world units off at a size of 4
  Tile("Batched", -4, 0, 4, Color(1, 0, 0), true);
  Tile("Single", 4, 0, 4, Color(0, 1, 0), false);
  // 4 pixels of 0.0128 units per unit of height: the level is allowed from a height of 9.74.
  struct Step {
    float height;
    bool level;
  } steps[] = {{7, false}, {15, true}, {9.5f, false}, {10.5f, false}, {12.5f, true}, {10, true}, {9, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "from " << step.height);
    camera->transform().SetPosition({0, step.height, 0});
    auto px = Render(camera);
    // Lit pixels of each tile against the area of the whole tile at this height.
    const float upp = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * step.height / 90.0f;
    const float whole = (4 / upp) * (4 / upp);
    for (int c : {0, 1}) {
      EXPECT_NEAR(float(Lit(px, c)) / whole, step.level ? 0.25f : 1.0f, 0.12f) << (c == 0 ? "batched" : "single");
    }
  }
  Graphics::levelPixels = 0;  // off: everything whole
  auto px = Render(camera);
  const float upp = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 9.0f / 90.0f;
  EXPECT_NEAR(float(Lit(px, 0)) / ((4 / upp) * (4 / upp)), 1.0f, 0.12f);
}

// A batch keeps a member that left as a hidden row until it is rebuilt; a level first made
// after that (here by the camera rising) must neither read the renderer that is gone nor
// show it.
TEST_F(GlRendererTest, ALevelMadeAfterAMemberLeftDrawsOnlyThoseLeft) {
  auto target = std::make_shared<RenderTexture>(160, 90);
  Camera* camera = TopCamera(6, 2, 7, target);
  Graphics::bloomIntensity = 0;
  Graphics::levelPixels = 4;
  plane_ = PlaneWithLevel(0.5f);
  // One batch cell; two stay, so it is still a batch.
  MeshRenderer* leaves = Tile("Leaves", 1, 2, 3, Color(1, 0, 0), true);
  Tile("Stays", 6, 2, 3, Color(0, 1, 0), true);
  Tile("AlsoStays", 11, 2, 3, Color(0, 0, 1), true);
  auto whole = Render(camera);
  ASSERT_GT(Lit(whole, 0), 100);
  const std::uint64_t builds = Graphics::staticBatchBuilds;
  Scene::DestroyImmediate(leaves->gameObject());
  camera->transform().SetPosition({6, 15, 2});
  auto px = Render(camera);
  EXPECT_EQ(Graphics::staticBatchBuilds, builds) << "the batch is kept, its leaver hidden";
  EXPECT_EQ(Lit(px, 0), 0) << "the tile that left is not drawn";
  const float upp = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 15.0f / 90.0f;
  EXPECT_NEAR(float(Lit(px, 1)) / ((3 / upp) * (3 / upp)), 0.25f, 0.12f) << "one that stays, at its level";
}

// The glow pass, drawn at a quarter of the size, takes the level its own pixels allow: from a
// height at which the scene still draws a glowing mesh whole, the glow draws it coarser.
TEST_F(GlRendererTest, TheGlowPassTakesTheLevelItsLargerPixelsAllow) {
  Graphics::levelPixels = 2;
  Graphics::frustumCulling = false;  // every facing of the merged one drawn, to count them
  auto sphere = Mesh::Sphere(0.5f, 8, 5);
  sphere->levels.push_back({0.1f, Mesh::Sphere(0.5f, 5, 3)});
  const std::int64_t whole = std::int64_t(sphere->indices.size() / 3), coarse = 20;
  plane_ = sphere;
  Tile("Batched", -3, 0, 2, Color(1, 1, 1), true, Color(3, 0, 0, 1));
  Tile("Single", 3, 0, 2, Color(1, 1, 1), false, Color(3, 0, 0, 1));
  // At a size of 2 the level strays 0.2 units: more than 2 of the scene's pixels 9.5 units
  // away (0.12 units), less than 2 of the glow's (0.49).
  TopCamera(0, 0, 10);
  RenderScreen();
  EXPECT_EQ(Graphics::lastFrame.triangles, 2 * whole + 2 * coarse);
  Graphics::levelPixels = 0;
  RenderScreen();
  EXPECT_EQ(Graphics::lastFrame.triangles, 4 * whole);
}

// The first decal is laid over its receivers by the opaque pass, a second one by a pass of
// its own: both tint batched and single receivers inside their boxes, and neither tints a
// renderer on a layer it does not reach.
TEST_F(GlRendererTest, DecalsTintTheirReceiversAndNothingElse) {
  auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
  Camera* camera = TopCamera(0, 0, 10, target);
  const Color grey(0.5f, 0.5f, 0.5f);
  auto* batched = Tile("Batched", -6, 0, 2.5f, grey, true);
  auto* single = Tile("Single", -2, 0, 2.5f, grey, false);
  auto* elsewhere = Tile("OtherLayer", 2, 0, 2.5f, grey, true);
  elsewhere->gameObject()->SetLayer(5);
  auto* second = Tile("UnderTheSecond", 6, 0, 2.5f, grey, true);
  auto* bare = Tile("OutsideBoth", 2, -4.5f, 1.5f, grey, true);
  auto decal = [](const char* name, glm::vec3 at, glm::vec2 size, Color color) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at + glm::vec3(0, 2, 0));
    go->transform().SetEulerAngles({90, 0, 0});  // projecting straight down
    auto* d = go->AddComponent<DecalProjector>();
    d->material = std::make_shared<Material>(Shader::Find("Decal"), std::string("Test/") + name);
    d->material->SetColor("_BaseColor", color);
    d->size = {size.x, size.y, 10.0f};
    d->receiverMask = ~(1u << 5);
    return d;
  };
  decal("Red", {-2.5f, 0, 0}, {11, 6}, Color(1, 0, 0, 0.5f));
  decal("Blue", {6, 0, 0}, {4, 4}, Color(0, 0, 1, 0.5f));
  auto px = Render(camera);
  auto at = [&](MeshRenderer* r, int c) {
    glm::vec3 p = camera->WorldToViewportPoint(r->transform().position());
    int x = int(p.x * kWidth), y = int((1.0f - p.y) * kHeight);
    return Channel(px, kWidth, x, y, c);
  };
  // Against the same grey lit without a decal: red raised, green kept, or blue raised.
  for (MeshRenderer* r : {batched, single}) {
    SCOPED_TRACE(r->gameObject()->name());
    EXPECT_GT(at(r, 0), at(bare, 0) + 30);
    EXPECT_LT(at(r, 1), at(bare, 1) - 30);
  }
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(at(elsewhere, c), at(bare, c), 2) << "channel " << c;
  EXPECT_GT(at(second, 2), at(bare, 2) + 30);
  EXPECT_LT(at(second, 0), at(bare, 0) - 30);
}


// A line of full alpha covers what lies under it with its own colour, drawn without blending;
// a translucent one in the same run of sprites is still blended.
TEST_F(GlRendererTest, OpaqueLinesCoverAndTranslucentOnesBlend) {
  Graphics::bloomIntensity = 0;
  auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
  Camera* camera = TopCamera(0, 0, 10, target);
  Tile("Under", 0, 0, 8, Color(1, 0, 0));
  auto line = [](const char* name, float z, Color color) {
    auto* l = GameObject::Create(name)->AddComponent<LineRenderer>();
    l->SetPositions({{-3, 0.5f, z}, {3, 0.5f, z}});
    l->startWidth = l->endWidth = 0.4f;
    l->startColor = l->endColor = color;
    return l;
  };
  line("Opaque", -1.5f, Color(0, 1, 0, 1));
  line("Translucent", 1.5f, Color(0, 1, 0, 0.5f));
  line("OpaqueAgain", 0.0f, Color(0, 0, 1, 1));
  auto px = Render(camera);
  auto at = [&](float z, int c) {
    glm::vec3 p = camera->WorldToViewportPoint({0.5f, 0.5f, z});
    return Channel(px, kWidth, int(p.x * kWidth), int((1.0f - p.y) * kHeight), c);
  };
  EXPECT_EQ(at(-1.5f, 0), 0);
  EXPECT_EQ(at(-1.5f, 1), 255);
  EXPECT_EQ(at(0.0f, 2), 255);
  EXPECT_EQ(at(0.0f, 0), 0);
  EXPECT_NEAR(at(1.5f, 1), 128, 2);
  EXPECT_GT(at(1.5f, 0), 90);  // the red under it shows through
}

// Fills, textured quads, a label over its fill and a blend of corner colours, drawn through
// the overlay's own runs and programs, against the list painted in order in software; a halftone print stays grey; a
// list drawn again unchanged looks the same, and a changed one shows its change.
TEST_F(GlRendererTest, OverlayPaintsItsListInOrderAndFollowsItsChanges) {
  auto checker = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) checker->SetPixel(x, y, (x + y) % 2 ? 0xff8000ffu : 0x2060ffc0u);
  checker->filterLinear = false;
  std::uint32_t fill = 0x336699ffu;
  DrawList2D painted;
  int source = Graphics::AddOverlay([&](const OverlayContext& c, DrawList2D& out) {
    if (c.camera) return;
    for (int i = 0; i < 4; ++i) {
      float y = 10.0f + float(i) * 30;
      out.AddRect(10, y, 120, 24, fill);                                         // a row's fill
      out.AddRect(20, y + 4, 40, 16, 0xffffffffu, checker);                       // a picture on it
      out.AddRect(150, y, 60, 20, 0xffffff80u, checker, ClipRect{150, 0, 40, 180});  // clipped beside it
    }
    out.AddRect(100, 20, 80, 60, 0xcc2222a0u);  // over the first rows' pictures and fills
    out.AddQuad({10, 135, 0, 0, 0xff0000ffu}, {200, 135, 1, 0, 0x00ff00ffu}, {200, 170, 1, 1, 0x0000ffffu},
                {10, 170, 0, 1, 0xffffffffu}, nullptr, ClipRect{});  // its corners' colours blended
    painted = out;
    out.AddQuad({230, 20, 0, 0, 0xffffffffu}, {310, 20, 1, 0, 0xffffffffu}, {310, 100, 1, 1, 0xffffffffu},
                {230, 100, 0, 1, 0xffffffffu}, checker, ClipRect{}, DrawEffect2D::Halftone);
  });
  auto compare = [&](const std::vector<std::uint8_t>& px) {
    auto expected = graft::test::RasterizeDrawList(painted, kWidth, kHeight);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < 225; ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(Channel(px, kWidth, x, y, c) -
                                           int(expected.pixels[(std::size_t(y) * kWidth + std::size_t(x)) * 4 + c])));
    return worst;
  };
  auto first = RenderScreen();
  ASSERT_EQ(first.size(), std::size_t(kWidth) * kHeight * 4);
  EXPECT_LE(compare(first), 2);
  int inked = 0, paper = 0;
  for (int y = 25; y < 95; ++y)
    for (int x = 235; x < 305; ++x) {
      int r = Channel(first, kWidth, x, y, 0), g = Channel(first, kWidth, x, y, 1), b = Channel(first, kWidth, x, y, 2);
      ASSERT_LE(std::max({r, g, b}) - std::min({r, g, b}), 24) << "ink and paper, not the picture's colours, at " << x << "," << y;
      (r < 100 ? inked : paper) += (r < 100 || r > 180);
    }
  EXPECT_GT(inked, 100);
  EXPECT_GT(paper, 100);
  EXPECT_EQ(RenderScreen(), first) << "the same list, drawn again";
  fill = 0x22aa44ffu;
  auto changed = RenderScreen();
  EXPECT_LE(compare(changed), 2);
  EXPECT_NE(Channel(changed, kWidth, 15, 12, 1), Channel(first, kWidth, 15, 12, 1));
  Graphics::RemoveOverlay(source);
}

// An image that is white but for its alpha (the interface atlas: glyphs and shapes), in four
// channels or in an alpha texture's one, is kept by the driver in one channel; it must draw as
// the same image in four would, and follow every change: coloured texels, white again, a
// larger size.
TEST_F(GlRendererTest, AWhiteImageKeptByItsAlphaDrawsAndFollowsItsChanges) {
  auto image = Texture::Create(8, 8, "WhiteAlpha");
  auto alpha = Texture::CreateAlpha(8, 8, "Alpha");
  image->filterLinear = alpha->filterLinear = false;
  auto white = [&] {
    for (auto* t : {image.get(), alpha.get()})
      for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, PackRgba(255, 255, 255, std::uint8_t(x * 32 + y)));
  };
  white();
  DrawList2D painted;
  const int source = Graphics::AddOverlay([&](const OverlayContext& c, DrawList2D& out) {
    if (c.camera) return;
    out.AddRect(0, 0, float(kWidth), float(kHeight), 0x204060ffu);
    out.AddRect(20, 20, 160, 120, 0xffcc66ffu, image);
    out.AddRect(200, 20, 100, 120, 0x66ccffffu, alpha);
    painted = out;
  });
  auto worst = [&](const std::vector<std::uint8_t>& px) {
    auto expected = graft::test::RasterizeDrawList(painted, kWidth, kHeight);
    int most = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < 3; ++c)
          most = std::max(most, std::abs(Channel(px, kWidth, x, y, c) -
                                         int(expected.pixels[(std::size_t(y) * kWidth + std::size_t(x)) * 4 + c])));
    return most;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"white with its alpha", [] {}},
      {"one texel coloured", [&] { image->SetPixel(2, 3, PackRgba(255, 0, 0, 255)); }},
      {"white again", white},
      {"the alpha image's colour asked for, only its alpha kept", [&] { alpha->SetPixel(1, 1, PackRgba(255, 0, 0, 9)); }},
      {"grown, white", [&] {
         image->Resize(16, 8);
         alpha->Resize(16, 8);
         white();
       }},
  };
  for (const auto& [name, change] : steps) {
    change();
    EXPECT_LE(worst(RenderScreen()), 2) << name;
  }
  EXPECT_EQ(alpha->pixels().size(), 16u * 8u) << "one byte a texel, also after growing";
  EXPECT_EQ(alpha->GetPixel(3, 2), PackRgba(255, 255, 255, 3 * 32 + 2));
  Graphics::RemoveOverlay(source);
}

// A portrait part is read at set-up but decoded only when first drawn, and its copy in memory
// goes once the driver holds its own. Drawn beside the same image decoded ahead, it shows the
// same pixels at its first draw and at every draw after.
TEST_F(GlRendererTest, AnImageDecodedAtItsFirstDrawShowsTheSamePixels) {
  auto sourced = Assets::LoadTexture("portraitpart/hair--male--grey--5.png");
  ASSERT_TRUE(sourced);
  ASSERT_FALSE(sourced->HasPixelsInMemory());
  auto held = Texture::Create(sourced->width(), sourced->height(), "Held");
  held->MutablePixels() = sourced->pixels();
  sourced->ReleasePixels();
  TopCamera(0, 0, 10);
  ScreenCanvas overlay;
  ui::Canvas* canvas = overlay.canvas;
  auto image = [&](const char* name, float x, std::shared_ptr<Texture> texture) {
    auto* rect = ui::CreateRect(canvas->gameObject(), name);
    rect->SetSizeDelta({120, 150});
    rect->SetAnchoredPosition({x, 0});
    rect->gameObject()->AddComponent<ui::RawImage>()->SetTexture(std::move(texture));
  };
  image("Sourced", -70, sourced);
  image("Held", 70, held);
  // Both squares from the top-left corner of each image: (30, 15) and (170, 15).
  auto differing = [](const std::vector<std::uint8_t>& px) {
    int differ = 0, drawn = 0;
    for (int y = 15; y < 165; ++y)
      for (int x = 30; x < 150; ++x)
        for (int c = 0; c < 3; ++c) {
          differ += Channel(px, kWidth, x, y, c) != Channel(px, kWidth, x + 140, y, c);
          drawn += Channel(px, kWidth, x, y, c) != Channel(px, kWidth, 5, 5, c);
        }
    EXPECT_GT(drawn, 1000) << "the image should cover much of its square";
    return differ;
  };
  const auto first = RenderScreen();
  EXPECT_EQ(differing(first), 0);
  EXPECT_FALSE(sourced->HasPixelsInMemory());
  EXPECT_TRUE(held->HasPixelsInMemory());
  EXPECT_EQ(RenderScreen(), first);
  // A write makes the pixels the texture's own, and they go up again.
  sourced->Fill(PackRgba(255, 0, 0, 255));
  const auto red = RenderScreen();
  EXPECT_EQ(Channel(red, kWidth, 90, 90, 0), 255);
  EXPECT_EQ(Channel(red, kWidth, 90, 90, 1), 0);
  EXPECT_TRUE(sourced->HasPixelsInMemory());
}

// An image with a file behind it gives up the driver's copy once it has not been drawn for a
// while, and comes back from its file, the same, when drawn again; one drawn every frame stays.
TEST_F(GlRendererTest, AnImageLongUndrawnGoesUpAgainFromItsFile) {
  TopCamera(0, 0, 10);
  ScreenCanvas overlay;
  int made = 0;
  auto texture = Texture::CreateFromSource(8, 8, "Counted", [&made](std::vector<std::uint8_t>& px) {
    ++made;
    px.assign(8 * 8 * 4, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;  // opaque red
    return true;
  });
  auto* rect = ui::CreateRect(overlay.canvas->gameObject(), "Image");
  rect->SetSizeDelta({40, 40});
  rect->gameObject()->AddComponent<ui::RawImage>()->SetTexture(texture);
  const auto shown = RenderScreen();
  EXPECT_EQ(Channel(shown, kWidth, kWidth / 2, kHeight / 2, 0), 255);
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) FrameLoop::RunFrame(1.0 / 60);
  };
  frames(700);
  EXPECT_EQ(made, 1) << "drawn every frame, the image went up again";
  rect->gameObject()->SetActive(false);
  EXPECT_NE(Channel(RenderScreen(), kWidth, kWidth / 2, kHeight / 2, 0), 255) << "hidden";
  // Past the idle limit (600 frames) by one whole purge interval (120), so that a purge falls
  // after the limit whatever frame count earlier tests left the renderer at.
  frames(760);
  rect->gameObject()->SetActive(true);
  EXPECT_EQ(RenderScreen(), shown);
  EXPECT_EQ(made, 2) << "long undrawn, the image kept the driver's copy";
}

// A plain opaque quad over the whole screen (the loading screen) hides the world: the frame
// draws only what lies over it, and looks as it would with the world drawn under it. A cover
// that lets any light through keeps the world drawn.
TEST_F(GlRendererTest, AScreenCoveredWholeDrawsOnlyWhatLiesOverIt) {
  TopCamera(0, 0, 8);
  Tile("Land", 0, 0, 4.0f, Color(0.2f, 0.6f, 0.2f), false);
  std::uint8_t alpha = 255;
  const int source = Graphics::AddOverlay([&](const OverlayContext& c, DrawList2D& out) {
    out.AddRect(0, 0, float(c.width), float(c.height), PackRgba(20, 30, 40, alpha));
    out.AddRect(10, 10, 20, 20, PackRgba(200, 100, 50));
  });
  auto covered = RenderScreen();
  const FrameStats coveredStats = Graphics::lastFrame;
  alpha = 254;
  auto seeThrough = RenderScreen();
  const FrameStats seeThroughStats = Graphics::lastFrame;
  Graphics::RemoveOverlay(source);

  EXPECT_EQ(coveredStats.meshes, 0) << "the world under the cover was drawn";
  EXPECT_EQ(coveredStats.drawCalls, 1);
  EXPECT_GT(seeThroughStats.meshes, 0);
  ASSERT_EQ(covered.size(), std::size_t(kWidth * kHeight * 4));
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool square = x >= 10 && x < 30 && y >= 10 && y < 30;
      const int want[3] = {square ? 200 : 20, square ? 100 : 30, square ? 50 : 40};
      for (int c = 0; c < 3; ++c) wrong += Channel(covered, kWidth, x, y, c) != want[c];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(Channel(seeThrough, kWidth, kWidth / 2, kHeight / 2, 1), Channel(covered, kWidth, kWidth / 2, kHeight / 2, 1))
      << "the land shows through a cover that is not quite opaque";
}

// The renderer builds only what the first picture needs when it is made; the rest is built
// once that picture is shown, and a shader that does not build still fails the start then.
TEST_F(GlRendererTest, AShaderLeftForAfterTheFirstPictureStillFailsTheStart) {
  {
    std::string error;
    auto renderer = platform::GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_TRUE(renderer->FinishSetUp(error)) << error;
  }
  const char* blur = platform::glsl::kBlurFragment;
  platform::glsl::kBlurFragment = "#version 330 core\nvoid main() { no such thing; }\n";
  LogCapture log;
  std::string error;
  auto renderer = platform::GlRenderer::Create(error);
  const bool finished = renderer && renderer->FinishSetUp(error);
  platform::glsl::kBlurFragment = blur;
  ASSERT_TRUE(renderer) << "the first picture needs no blur: " << error;
  EXPECT_FALSE(finished);
  EXPECT_NE(error.find("did not build"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains("shader compile failed")) << "the log says why";
}

// The picture shown before the first frame (the loading screen while the scene is built):
// what the scene shows as it stands, with no time passing and no callback run.
TEST_F(GlRendererTest, APictureBeforeTheFirstFrameRunsNothingOfTheScene) {
  struct Counter : Component {
    int starts = 0, updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
  };
  auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
  // A screen canvas laid out for the display's size, although no frame has told the toolkit
  // that size yet.
  const int canvases = Graphics::AddOverlay(ui::DrawScreenCanvases);
  ui::Screen::SetSize(kWidth / 2, kHeight / 2);
  ui::Image* backdrop = ui::CreateImage(ui::CreateCanvas("Splash", nullptr, {1920, 1080}, 0.5f)->gameObject(),
                                        "Backdrop", ui::Color(90 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
  backdrop->rectTransform()->Stretch(0);
  const double time = Time::time();
  const auto frames = Time::frameCount();
  Display::CaptureFrames(true);
  Display::PresentNow();
  Display::CaptureFrames(false);
  Graphics::RemoveOverlay(canvases);
  int w = 0, h = 0;
  const auto& px = Display::capturedFrame(w, h);
  ASSERT_EQ(px.size(), std::size_t(kWidth * kHeight * 4));
  EXPECT_EQ(Channel(px, kWidth, 5, 5, 0), 90);
  EXPECT_EQ(Channel(px, kWidth, kWidth - 5, kHeight - 5, 2), 30) << "laid out for another screen";
  EXPECT_EQ(counter->starts + counter->updates, 0);
  EXPECT_EQ(Time::time(), time);
  EXPECT_EQ(Time::frameCount(), frames);
}

// A frame is shown while the next one is drawn: once in each frame, with or without a
// camera, after the glow target is drawn and before anything of the new frame reaches the
// window's back buffer, which still holds the frame to be shown.
TEST_F(GlRendererTest, TheFrameBeforeIsPresentedOnceBeforeTheBackBufferIsDrawn) {
  auto* renderer = dynamic_cast<platform::GlRenderer*>(Graphics::backend());
  ASSERT_TRUE(renderer);
  int calls = 0;
  std::vector<std::uint8_t> seen;
  std::function<void()> display;
  display = renderer->SetPresenter([&] {
    ++calls;
    int w = 0, h = 0;
    renderer->ReadFrame(seen, w, h);
    display();
  });
  Camera* camera = TopCamera(0, 0, 10);
  camera->backgroundColor = Color(1, 0, 0);
  Tile("Glowing", 0, 0, 2, Color(1, 1, 1), false, Color(3, 3, 3, 1));
  const struct {
    const char* what;
    Color background;
    bool camera;
    int red;  // of the frame before, read at the presenter
  } frames[] = {
      {"first", Color(1, 0, 0), true, -1},
      {"background changed", Color(0, 1, 0), true, 255},
      {"camera gone", Color(0, 1, 0), false, 0},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    camera->backgroundColor = f.background;
    if (!f.camera) camera->gameObject()->SetActive(false);
    calls = 0;
    seen.clear();
    RenderScreen();
    EXPECT_EQ(calls, 1);
    if (f.red >= 0) {
      ASSERT_EQ(seen.size(), std::size_t(kWidth * kHeight * 4));
      EXPECT_EQ(Channel(seen, kWidth, 2, 2, 0), f.red) << "the back buffer was drawn before the presenter";
    }
  }
  renderer->SetPresenter(display);
}

// The renderer keeps each object's world matrix and bounds from the frame before while
// nothing under them changed: every kind of change below must still show, batched or not.
TEST_F(GlRendererTest, AKeptWorldMatrixFollowsEveryChangeUnderIt) {
  auto target = std::make_shared<RenderTexture>(160, 90);
  Camera* camera = TopCamera(0, 0, 10, target);
  Graphics::bloomIntensity = 0;
  // Where a tile standing at world x shows, on the middle row.
  const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * 160.0f / 90.0f;
  auto shows = [&](const std::vector<std::uint8_t>& px, float x) {
    int column = int((x / halfWidth + 1.0f) * 0.5f * 160.0f);
    return Channel(px, 160, column, 45, 1) > 200;  // green tile on the blue background
  };
  constexpr float kNowhere = 1000.0f;
  for (bool isStatic : {false, true}) {
    SCOPED_TRACE(isStatic ? "batched" : "single");
    auto* root = GameObject::Create("Root");
    auto* left = GameObject::Create("Left", root);
    left->transform().SetLocalPosition({-5, 0, 0});
    auto* right = GameObject::Create("Right", root);
    right->transform().SetLocalPosition({5, 0, 0});
    MeshRenderer* tile = Tile("Tile", 0, 0, 2, Color(0, 1, 0), isStatic);
    tile->gameObject()->SetParent(left, false);
    tile->mesh = Mesh::Plane(1, 1);  // its own, to edit
    const struct {
      const char* change;
      std::function<void()> make;
      float at;  // where the tile shows after it
    } changes[] = {
        {"none", [] {}, -5},
        {"parent moved", [&] { left->transform().SetLocalPosition({-3, 0, 0}); }, -3},
        {"re-parented", [&] { tile->gameObject()->SetParent(right, false); }, 5},
        {"grandparent moved", [&] { root->transform().SetLocalPosition({1, 0, 0}); }, 6},
        {"written unwatched", [&] { tile->transform().SetLocalPositionUnwatched({-2, 0, 0}); }, 4},
        // Bounds kept from before a change of the mesh would leave it culled out of view.
        {"moved out of view", [&] { tile->transform().SetLocalPosition({18, 0, 0}); }, kNowhere},
        {"mesh edited into view",
         [&] {
           for (auto& p : tile->mesh->positions) p.x -= 9.0f;
           tile->mesh->MarkChanged();
         },
         6},
        {"moved out of view again", [&] { tile->transform().SetLocalPosition({28, 0, 0}); }, kNowhere},
        {"mesh replaced by one in view",
         [&] {
           auto mesh = Mesh::Plane(1, 1);
           for (auto& p : mesh->positions) p.x -= 14.0f;
           mesh->MarkChanged();
           tile->mesh = mesh;
         },
         6},
        {"renderer destroyed, another made",
         [&] {
           Scene::Destroy(tile->gameObject());
           FrameLoop::RunFrame(1.0 / 60);
           tile = Tile("Tile", -6, 0, 2, Color(0, 1, 0), isStatic);
         },
         -6},
    };
    float was = kNowhere;
    for (const auto& c : changes) {
      SCOPED_TRACE(c.change);
      c.make();
      auto px = Render(camera);
      if (c.at != kNowhere) {
        EXPECT_TRUE(shows(px, c.at));
      }
      if (was != kNowhere && std::abs(c.at - was) > 2.5f) {
        EXPECT_FALSE(shows(px, was)) << "left behind";
      }
      was = c.at;
    }
    Scene::Destroy(root);
    Scene::Destroy(tile->gameObject());
    FrameLoop::RunFrame(1.0 / 60);
  }
}

}  // namespace
#endif

#if GRAFT_HAS_PLATFORM
namespace {

// The levels made on the CPU are the driver's own, texel for texel: a picture drawn with them
// is the picture drawn with the levels the driver makes, at every size the texture is drawn.
TEST_F(GlRendererTest, LevelsMadeOnTheCpuAreTheDriversOwn) {
  struct Case {
    const char* name;
    int width, height, channels;
  };
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return std::uint8_t(seed >> 24);
  };
  for (const Case& c : {Case{"square colour", 256, 256, 4}, Case{"square alpha", 512, 512, 1},
                        Case{"wide colour", 128, 16, 4}, Case{"tall alpha", 4, 64, 1}}) {
    for (int pattern = 0; pattern < 2; ++pattern) {
      std::vector<std::uint8_t> texels(std::size_t(c.width) * std::size_t(c.height) * std::size_t(c.channels));
      // Noise, and single bright texels among dark ones (every box mean falls between two steps).
      for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = pattern == 0 ? next() : ((i * 7) % 5 == 0 ? 255 : (i % 3));
      ASSERT_TRUE(platform::LevelsHalveEvenly(c.width, c.height)) << c.name;
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      const GLenum format = c.channels == 1 ? GL_RED : GL_RGBA;
      glTexImage2D(GL_TEXTURE_2D, 0, c.channels == 1 ? GL_R8 : GL_RGBA8, c.width, c.height, 0, format,
                   GL_UNSIGNED_BYTE, texels.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      int w = c.width, h = c.height, level = 0;
      std::vector<std::uint8_t> ours = texels;
      while (w > 1 || h > 1) {
        ours = platform::HalveLevel(ours, w, h, c.channels);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++level;
        std::vector<std::uint8_t> drivers(ours.size());
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, drivers.data());
        int differ = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) differ += ours[i] != drivers[i];
        EXPECT_EQ(differ, 0) << c.name << " pattern " << pattern << " level " << level << " of " << w << "x" << h;
      }
      glBindTexture(GL_TEXTURE_2D, 0);
      glDeleteTextures(1, &id);
    }
  }
  // Sides that do not halve evenly all the way are left to the driver.
  EXPECT_FALSE(platform::LevelsHalveEvenly(96, 64));
  EXPECT_FALSE(platform::LevelsHalveEvenly(64, 0));
}

}  // namespace
#endif
