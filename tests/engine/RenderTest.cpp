#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Statics.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLevels.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    Screen::SetSize(1280, 720);
  }
  void TearDown() override { ResetStatics(); }

  static Camera* MakeCamera(bool ortho, glm::vec3 pos, glm::vec3 euler) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = ortho;
    c->fieldOfView = 50;
    c->orthographicSize = 6;
    return c;
  }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderTest, WorldToScreenAndBackRoundTrips) {
  struct Case {
    bool ortho;
    glm::vec3 pos, euler;
  } cases[] = {{false, {0, 10, -8}, {50, 0, 0}}, {false, {3, 2, 1}, {10, 35, 0}}, {true, {0, 20, 0}, {90, 0, 0}},
               {true, {-4, 5, -6}, {30, -20, 0}}};
  // Offsets along the camera's right, up and forward axes: all in view.
  const glm::vec3 offsets[] = {{0, 0, 5}, {2.5f, 0.3f, 9}, {-3, 1, 14}, {1, -0.5f, 3}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ortho " << c.ortho << " at " << c.pos.x << "," << c.pos.y << "," << c.pos.z);
    auto* cam = MakeCamera(c.ortho, c.pos, c.euler);
    const Transform& t = cam->transform();
    for (auto& o : offsets) {
      glm::vec3 p = t.position() + t.right() * o.x + t.up() * o.y + t.forward() * o.z;
      glm::vec3 s = cam->WorldToScreenPoint(p);
      ASSERT_GT(s.z, 0) << "point in front of the camera";
      ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
      // The ray through the pixel passes through the point.
      Ray ray = cam->ScreenPointToRay({s.x, s.y});
      glm::vec3 toPoint = p - ray.origin;
      glm::vec3 closest = ray.origin + ray.direction * glm::dot(toPoint, ray.direction);
      ExpectNear(closest, p, 1e-3f);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
    Scene::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(RenderTest, ScreenSpaceIsBottomLeftWithDepthInWorldUnits) {
  auto* cam = MakeCamera(false, {0, 0, -10}, {0, 0, 0});  // looking along +z
  glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  glm::vec3 upRight = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, 640);
  EXPECT_GT(upRight.y, 360);  // y grows upwards
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
  // The vertical field of view spans the screen height at that distance.
  float halfHeight = 10 * std::tan(glm::radians(25.0f));
  EXPECT_NEAR(cam->WorldToScreenPoint({0, halfHeight, 0}).y, 720, 1e-2);
  // Orthographic rays are parallel to the view direction everywhere.
  auto* ortho = MakeCamera(true, {0, 10, 0}, {90, 0, 0});
  for (glm::vec2 px : {glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(100, 600)})
    ExpectNear(ortho->ScreenPointToRay(px).direction, {0, -1, 0}, 1e-5f);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOneAndForgetsDisabledCameras) {
  auto* plain = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);
  auto* tagged = MakeCamera(false, {}, {});
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  plain->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, PropertyBlockOverridesMaterialWhichOverridesShaderDefault) {
  const int base = ShaderProperty::Id("_BaseColor"), emission = ShaderProperty::Id("_EmissionColor"),
            speed = ShaderProperty::Id("_FlowSpeed");
  EXPECT_EQ(base, ShaderProperty::Id("_BaseColor"));
  EXPECT_EQ(ShaderProperty::Name(base), "_BaseColor");
  auto shared = std::make_shared<Material>(Shader::Find("Flow"), "Materials/HQPipeGold");
  shared->SetColor("_BaseColor", Color(1, 0.64f, 0.16f));
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  EXPECT_EQ(a->ResolveVector(base), glm::vec4(1, 0.64f, 0.16f, 1)) << "material value";
  EXPECT_EQ(a->ResolveFloat(speed), 1.0f) << "shader default";
  EXPECT_EQ(a->ResolveVector(emission), glm::vec4(0, 0, 0, 1)) << "shader default";

  // Read-modify-write keeps the values already in the block.
  PropertyBlock block;
  a->GetPropertyBlock(block);
  block.SetFloat(speed, 0.18f);
  a->SetPropertyBlock(block);
  a->GetPropertyBlock(block);
  block.SetColor(emission, Color(1, 0.58f, 0.12f) * 6.0f);
  a->SetPropertyBlock(block);
  EXPECT_FLOAT_EQ(a->ResolveFloat(speed), 0.18f);
  EXPECT_FLOAT_EQ(a->ResolveVector(emission).x, 6.0f) << "intensities above 1 are kept";
  EXPECT_FLOAT_EQ(b->ResolveFloat(speed), 1.0f) << "blocks are per renderer";

  // A change to the shared material shows on every renderer without its own value.
  shared->SetColor("_BaseColor", Color(0, 0, 1));
  EXPECT_EQ(b->ResolveVector(base), glm::vec4(0, 0, 1, 1));
  // An instance is the renderer's own: changing it leaves the shared one alone.
  a->material()->SetColor("_BaseColor", Color(0, 1, 0));
  EXPECT_EQ(a->ResolveVector(base), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(b->ResolveVector(base), glm::vec4(0, 0, 1, 1));
  EXPECT_NE(a->sharedMaterial(), shared);
}

TEST_F(RenderTest, ShadersAndMaterialsAreFoundByName) {
  for (const char* name : {"Lit", "Unlit", "Flow", "BlendTwo", "Particles/Unlit", "Decal"})
    EXPECT_NE(Shader::Find(name), nullptr) << name;
  EXPECT_EQ(Shader::Find("Standard"), nullptr);
  EXPECT_TRUE(Shader::Find("BlendTwo")->HasProperty("_TextureA"));
  EXPECT_TRUE(Shader::Find("Flow")->HasProperty("_WorldFlowAxis"));
  EXPECT_FALSE(Shader::Find("Lit")->HasProperty("_FlowSpeed"));

  auto particles = std::make_shared<Material>(Shader::Find("Particles/Unlit"), "Runtime Corruption Smoke");
  EXPECT_TRUE(particles->transparent());
  EXPECT_FALSE(particles->zWrite);
  EXPECT_EQ(particles->renderQueue, 3000);
  Material::Register("Materials/Test", particles);
  EXPECT_EQ(Material::Find("Materials/Test"), particles);
  EXPECT_EQ(Material::Find("Materials/Missing"), nullptr);
}

// Every triangle of a closed mesh faces away from the solid: its normal points away from
// the centre (true for the convex and star-shaped solids built here).
void ExpectOutwardFaces(const Mesh& m, glm::vec3 centre) {
  ASSERT_FALSE(m.indices.empty());
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-6f) continue;  // the pole rings of a sphere meet in a point
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << m.name() << " triangle " << i / 3;
  }
}

TEST_F(RenderTest, BuiltMeshesFaceOutwards) {
  ExpectOutwardFaces(*Mesh::Box({1, 2, 3}), {0, 0, 0});
  ExpectOutwardFaces(*Mesh::Cylinder(0.5f, 1, 12), {0, 0, 0});
  // Each cap covers its whole twelve-sided disc: 6 r^2 sin(30 degrees).
  const auto cylinder = Mesh::Cylinder(0.5f, 1, 12);
  float top = 0, bottom = 0;
  for (std::size_t i = 0; i + 2 < cylinder->indices.size(); i += 3) {
    const glm::vec3 a = cylinder->positions[cylinder->indices[i]], b = cylinder->positions[cylinder->indices[i + 1]],
                    c = cylinder->positions[cylinder->indices[i + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    (n.y > 0 ? top : bottom) += std::fabs(n.y) > 1e-6f ? 0.5f * glm::length(n) : 0.0f;
  }
  EXPECT_NEAR(top, 0.75f, 1e-5f);
  EXPECT_NEAR(bottom, 0.75f, 1e-5f);
  ExpectOutwardFaces(*Mesh::Sphere(1, 12, 8), {0, 0, 0});
  // Every triangle of a sphere covers some area: the pole rings add none without.
  const auto sphere = Mesh::Sphere(1, 12, 8);
  for (std::size_t i = 0; i + 2 < sphere->indices.size(); i += 3) {
    const glm::vec3 a = sphere->positions[sphere->indices[i]], b = sphere->positions[sphere->indices[i + 1]],
                    c = sphere->positions[sphere->indices[i + 2]];
    EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-4f) << "triangle " << i / 3;
  }
  EXPECT_EQ(sphere->indices.size(), std::size_t(3 * 12 * (2 * 8 - 2)));
  // Both windings of a non-convex (star-shaped) outline.
  std::vector<glm::vec2> outline = {{0, 0}, {4, 0}, {4, 4}, {2, 1.5f}, {0, 4}};
  glm::vec3 centre(2, 0.5f, 1.2f);
  ExpectOutwardFaces(*Mesh::ExtrudePolygon(outline, 1, true), centre);
  std::reverse(outline.begin(), outline.end());
  auto m = Mesh::ExtrudePolygon(outline, 1, true);
  ExpectOutwardFaces(*m, centre);
  EXPECT_EQ(m->bounds().min(), glm::vec3(0, 0, 0));
  EXPECT_EQ(m->bounds().max(), glm::vec3(4, 1, 4));
}

TEST_F(RenderTest, ObjMeshesLoadAndBadIndicesAreRefused) {
  std::string error;
  auto quad = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvt 0 0\nf 1/1 3 2\nf 1 4 3\n", error, "quad");
  ASSERT_NE(quad, nullptr) << error;
  EXPECT_EQ(quad->indices.size(), 6u);
  EXPECT_EQ(quad->normals.size(), quad->positions.size());
  auto fan = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4 -3 -2 -1\n", error);
  ASSERT_NE(fan, nullptr) << error;
  EXPECT_EQ(fan->indices.size(), 6u) << "a quad face is fanned into two triangles";
  for (const char* bad : {"v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "v 0 0\n", "# nothing\n"}) {
    error.clear();
    EXPECT_EQ(Mesh::FromObj(bad, error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(RenderTest, BoundsFollowTheTransform) {
  auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Box({2, 2, 2});
  r->transform().SetPosition({10, 0, 0});
  r->transform().SetLocalScale({1, 3, 1});
  r->transform().SetEulerAngles({0, 45, 0});
  Bounds b = r->bounds();
  ExpectNear(b.center, {10, 0, 0}, 1e-5f);
  ExpectNear(b.extents, {std::sqrt(2.0f), 3, std::sqrt(2.0f)}, 1e-4f);
}

TEST_F(RenderTest, RenderToTextureHeadlessGivesTheClearColourToReadBack) {
  auto* cam = GameObject::Create("PortraitFlattenCamera")->AddComponent<Camera>();
  cam->orthographic = true;
  cam->backgroundColor = Color(0, 0, 0, 0);
  cam->targetTexture = std::make_shared<RenderTexture>(8, 4);
  EXPECT_EQ(cam->pixelWidth(), 8);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->Render();
  Texture out(1, 1);
  auto version = out.version();
  cam->targetTexture->ReadPixels(out);
  EXPECT_EQ(out.width(), 8);
  EXPECT_EQ(out.height(), 4);
  EXPECT_NE(out.version(), version);
  EXPECT_EQ(out.GetPixel(7, 3), 0u);
  cam->backgroundColor = Color(1, 0, 0, 1);
  cam->Render();
  cam->targetTexture->ReadPixels(out);
  EXPECT_EQ(out.GetPixel(3, 2), PackRgba(255, 0, 0, 255));
}

TEST_F(RenderTest, OverlaySourcesRunInOrderAndCanBeRemoved) {
  std::vector<int> order;
  int late = Graphics::AddOverlay([&](const OverlayContext&, DrawList2D&) { order.push_back(2); }, 10);
  int early = Graphics::AddOverlay([&](const OverlayContext& c, DrawList2D& dl) {
    order.push_back(1);
    dl.AddRect(0, 0, float(c.width), 1, 0xffffffffu);
  }, -5);
  DrawList2D list;
  Graphics::BuildOverlay({nullptr, 64, 32}, list);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(list.commands.size(), 1u);
  Graphics::RemoveOverlay(early);
  Graphics::BuildOverlay({nullptr, 64, 32}, list);
  EXPECT_TRUE(list.vertices.empty()) << "the list is cleared before the sources run";
  Graphics::RemoveOverlay(late);
}

// A screen covered by an opaque quad needs nothing drawn under it, and a cover of one flat
// colour may be drawn as the clear colour. Only a quad that surely paints every pixel counts:
// a miss costs a frame's time, a false cover shows a stale screen or the wrong colour.
TEST_F(RenderTest, OnlyAnOpaqueUprightQuadOverTheWholeScreenCoversIt) {
  constexpr float W = 64, H = 32;
  const std::uint32_t solid = PackRgba(20, 30, 40), seeThrough = PackRgba(20, 30, 40, 254);
  // Clear, but for a white 3 x 3 block at the top left and a grey one at the top right.
  auto atlas = Texture::Create(8, 8);
  atlas->Fill(PackRgba(255, 255, 255, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      atlas->SetPixel(x, y, PackRgba(255, 255, 255));
      atlas->SetPixel(x + 5, y, PackRgba(128, 128, 128));
    }
  const float in = 1.5f / 8, right = 6.5f / 8;  // texel centres: in the first block, in the second
  auto rect = [](DrawList2D& l, float x, float y, float w, float h, std::uint32_t rgba,
                 std::shared_ptr<Texture> t = {}, float u = 0, float v = 0, ClipRect clip = {}) {
    l.AddRect(x, y, w, h, rgba, t, clip, u, v, u, v);
  };
  enum Covers { No, Yes, Flat };
  struct Case {
    const char* what;
    std::function<void(DrawList2D&)> draw;
    Covers covers;
  } cases[] = {
      {"plain and opaque, past the edges", [&](DrawList2D& l) { rect(l, -2, -2, W + 4, H + 4, solid); }, Flat},
      {"exactly the screen", [&](DrawList2D& l) { rect(l, 0, 0, W, H, solid); }, Flat},
      {"the white spot of a texture", [&](DrawList2D& l) { rect(l, 0, 0, W, H, solid, atlas, in, in); }, Flat},
      {"a grey spot of a texture", [&](DrawList2D& l) { rect(l, 0, 0, W, H, solid, atlas, right, in); }, Yes},
      {"shaded corner to corner", [&](DrawList2D& l) {
         const std::uint32_t dark = PackRgba(0, 0, 0);
         l.AddQuad({0, 0, 0, 0, solid}, {W, 0, 0, 0, solid}, {W, H, 0, 0, dark}, {0, H, 0, 0, dark}, {}, {});
       }, Yes},
      {"printed as halftone", [&](DrawList2D& l) {
         l.AddQuad({0, 0, in, in, solid}, {W, 0, in, in, solid}, {W, H, in, in, solid}, {0, H, in, in, solid}, atlas,
                   {}, DrawEffect2D::Halftone);
       }, Yes},
      {"one pixel short", [&](DrawList2D& l) { rect(l, 0, 0, W - 1, H, solid); }, No},
      {"not quite opaque", [&](DrawList2D& l) { rect(l, 0, 0, W, H, seeThrough); }, No},
      {"a clear spot of a texture", [&](DrawList2D& l) { rect(l, 0, 0, W, H, solid, atlas, right, right); }, No},
      {"a stretched texture", [&](DrawList2D& l) { l.AddRect(0, 0, W, H, solid, atlas, {}, in, in, 1, 1); }, No},
      {"clipped", [&](DrawList2D& l) { rect(l, 0, 0, W, H, solid, {}, 0, 0, ClipRect{0, 0, W, H / 2}); }, No},
      {"turned", [&](DrawList2D& l) {
         const float cx = W / 2, cy = H / 2, r = W + H;  // a diamond whose bounds hold the screen
         l.AddQuad({cx, cy - r, 0, 0, solid}, {cx + r, cy, 0, 0, solid}, {cx, cy + r, 0, 0, solid},
                   {cx - r, cy, 0, 0, solid}, {}, {});
       }, No},
      {"folded", [&](DrawList2D& l) {  // corners in the wrong order: two slivers, not a rectangle
         l.AddQuad({0, 0, 0, 0, solid}, {W, H, 0, 0, solid}, {W, 0, 0, 0, solid}, {0, H, 0, 0, solid}, {}, {});
       }, No},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList2D list;
    rect(list, 1, 1, 4, 4, solid);  // something under it, in the same command
    c.draw(list);
    rect(list, 2, 2, 4, 4, seeThrough);  // and something over it
    auto cover = list.TopmostCover(W, H);
    ASSERT_EQ(cover.has_value(), c.covers != No);
    if (!cover) continue;
    EXPECT_EQ(cover->firstIndex, 6u) << "the second quad";
    EXPECT_EQ(cover->flat, c.covers == Flat);
    if (cover->flat) {
      EXPECT_EQ(cover->rgba, solid);
    }
  }
  // Of two covers the later one counts: all before it is hidden.
  DrawList2D two;
  rect(two, 0, 0, W, H, solid);
  rect(two, 0, 0, W, H, solid, atlas, in, in);
  rect(two, 0, 0, W, H, seeThrough);
  auto cover = two.TopmostCover(W, H);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->firstIndex, 6u);
}

}  // namespace

namespace {
// A view's allowance for coarser levels: finer at once, coarser only a fifth behind.
TEST_F(RenderTest, AViewKeepsItsLevelAllowanceUntilItMovesClearOfIt) {
  struct Step {
    float kept, allowed, expected;
  } steps[] = {
      {-1.0f, 0.3f, 0.3f},  // nothing kept yet: take what is allowed
      {0.4f, 0.2f, 0.2f},   // finer detail needed: at once
      {0.4f, 0.45f, 0.4f},  // a little coarser allowed: keep
      {0.4f, 0.48f, 0.4f},  // a fifth more: still keep
      {0.4f, 0.6f, 0.5f},   // more: follow, a fifth behind
      {0.0f, 0.12f, 0.1f},  // everything was drawn whole: follow too
  };
  for (const Step& s : steps)
    EXPECT_FLOAT_EQ(KeptLevelError(s.kept, s.allowed), s.expected) << s.kept << " -> " << s.allowed;
}

TEST_F(RenderTest, AMeshDrawsItsCoarsestLevelWithinTheError) {
  auto mesh = Mesh::Plane(4, 4);
  auto half = Mesh::Plane(2, 2), quarter = Mesh::Plane(1, 1), empty = std::make_shared<Mesh>("empty");
  mesh->levels = {{0.5f, half}, {1.0f, empty}, {1.5f, quarter}};
  EXPECT_EQ(mesh->LevelWithin(0.0f, mesh), mesh);
  EXPECT_EQ(mesh->LevelWithin(0.49f, mesh), mesh);
  EXPECT_EQ(mesh->LevelWithin(0.5f, mesh), half);
  EXPECT_EQ(mesh->LevelWithin(1.2f, mesh), half);  // a level without triangles is never drawn
  EXPECT_EQ(mesh->LevelWithin(9.0f, mesh), quarter);
  mesh->MarkChanged();
  EXPECT_EQ(mesh->bounds().size(), glm::vec3(4, 0, 4));  // bounds (and colliders) keep the mesh

  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->fieldOfView = 90;
  EXPECT_NEAR(UnitsPerPixel(*camera, 100, 10.0f), 0.2f, 1e-5f);  // 20 units across 100 lines
  camera->orthographic = true;
  camera->orthographicSize = 5;
  EXPECT_NEAR(UnitsPerPixel(*camera, 100, 99.0f), 0.1f, 1e-6f);
}
}  // namespace
