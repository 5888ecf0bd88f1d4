/*
 * Fills the scene with one chosen demo: the render showcase and the benchmark load are assembled
 * here, while the messages, world, portraits and interface demos go to their own builders. The two
 * local ones start from the same camera and sun, then add procedural meshes, textures and
 * particles through small helpers. Materials are shared between objects, so differences in colour
 * are set per renderer. Labels, the texture shot and the motion are left to two components, whose
 * Start and Update work on what the builders created. One layer bit keeps the showcase's two
 * cameras from drawing each other's subjects.
 */
#include "app/DemoScenes.h"
#include "app/MessagesDemo.h"
#include "app/PortraitsDemo.h"
#include "app/UiDemo.h"
#include "app/WorldDemo.h"


#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>

#include "engine/ui/Factory.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace graft::app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::PropertyBlock;
using engine::Shader;
using engine::Texture;

// Objects on this layer belong to the texture shot. MakeCameraAndSun clears bit 8 from the main
// camera's mask and the shot camera's mask holds that bit alone, so both sides must use this
// constant.
constexpr int kRttLayer = 8;

std::shared_ptr<Material> NewMaterial(const char* shader, const char* name) {
  return std::make_shared<Material>(Shader::Find(shader), name);
}

// Mesh and material arrive as shared pointers, so many objects can use one of each: BuildBench
// passes the same box to 300 renderers. Changing the material would therefore recolour every user,
// which is why callers tint through SetColors.
MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 pos,
                      GameObject* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetPosition(pos);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(mat));
  return r;
}

void SetColors(engine::Renderer* r, Color base, Color emission = Color::Black()) {
  // Starts from the block the renderer already has, so that setting it back changes these two
  // colours and keeps other properties. The default black emission also overwrites an earlier
  // glow.
  PropertyBlock b;
  r->GetPropertyBlock(b);
  b.SetColor("_BaseColor", base);
  b.SetColor("_EmissionColor", emission);
  r->SetPropertyBlock(b);
}

// Soft white blobs with alpha: clouds for the decal and the light cookie.
std::shared_ptr<Texture> CloudTexture(int size, unsigned seed, float cover) {
  // The picture is a sum of 40 round blobs kept as floats, turned into alpha only at the end. The
  // same seed gives the same clouds on every run of a build, though the standard leaves the
  // distribution's exact output to the library, so platforms may differ.
  auto tex = Texture::Create(size, size, "Demo clouds");
  tex->wrapRepeat = true;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  std::vector<float> field(std::size_t(size) * size, 0.0f);
  for (int k = 0; k < 40; ++k) {
    // Centre anywhere in the texture, radius 5 to 17 percent of its side: for size 256 that is
    // about 13 to 44 pixels.
    float cx = u(rng) * size, cy = u(rng) * size, r = (0.05f + 0.12f * u(rng)) * size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Wrapped distance so the texture tiles.
        float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
        // Takes the shorter way round the edge. With size 128, a pixel at x = 2 and a centre at
        // 120 are 118 apart directly but 10 apart across the seam, so the blob continues on the
        // opposite side.
        dx = std::min(dx, size - dx);
        dy = std::min(dy, size - dy);
        float d = std::sqrt(dx * dx + dy * dy) / r;
        // Falls smoothly from 1 at the centre to 0 at the rim, with 0.5625 halfway out.
        // Overlapping blobs add up, so a field value can exceed 1.
        if (d < 1) field[std::size_t(y) * size + x] += (1 - d * d) * (1 - d * d);
      }
  }
  auto& px = tex->MutablePixels();
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The cap is needed because summed blobs can pass 1, and the product with 255 would then not
    // fit a byte. With cover 0.7, a field of 1 gives alpha 178 and a field of 2 gives the full
    // 255.
    float a = std::min(1.0f, field[i] * cover);
    px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
    px[i * 4 + 3] = std::uint8_t(a * 255);
  }
  return tex;
}

// The cookie: light everywhere except under the clouds.
std::shared_ptr<Texture> CookieTexture() {
  // The size must equal that of the cookie below, because the loop reads both pixel arrays with
  // one index.
  auto clouds = CloudTexture(128, 7, 1.2f);
  auto tex = Texture::Create(128, 128, "Demo cookie");
  tex->wrapRepeat = true;
  auto& px = tex->MutablePixels();
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // Full cloud alpha 255 gives 114 and clear sky gives 255, so a cloud dims the light to a
    // little under half and never blocks it. Only red carries the shade; green and blue stay 0.
    std::uint8_t shade = std::uint8_t(255 - clouds->pixels()[i + 3] * 0.55f);
    px[i] = shade;
    px[i + 1] = px[i + 2] = 0;
    px[i + 3] = 255;
  }
  return tex;
}

std::shared_ptr<Texture> SeaTexture(Color a, Color b, unsigned seed) {
  auto tex = Texture::Create(128, 128, "Demo sea");
  tex->wrapRepeat = true;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  float phase = u(rng) * 6.28f;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // A wave pattern plus per-pixel noise. The sines add at most 0.25 either way and the noise
      // 0.125, so t stays within 0.125 to 0.875 and neither colour appears pure. The seed changes
      // both the phase and the noise.
      float t = 0.5f + 0.25f * std::sin(x * 0.2f + phase) * std::sin(y * 0.13f) + 0.25f * (u(rng) - 0.5f);
      tex->SetPixel(x, y, Color::Lerp(a, b, t).ToRgba());
    }
  return tex;
}

std::shared_ptr<Texture> SmokeTexture() {
  auto tex = Texture::Create(64, 64, "Demo smoke");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float u = (y + 0.5f) / 64 - 0.5f, v = (x + 0.5f) / 64 - 0.5f;
      // Distance from the centre, doubled so that it reaches 1 at the middle of each side. Without
      // the cap the corners would reach about 1.39, where the curve below drops back to about 0.4
      // and faint smoke would show in them.
      float d = std::min(1.0f, std::sqrt(u * u + v * v) * 2.0f);
      // Smoothstep: flat at both ends, so the puff has neither a sharp peak nor a visible rim. At
      // d = 0.5 it gives 0.5, hence an alpha of 114.
      float s = 3 * d * d - 2 * d * d * d;
      tex->SetPixel(x, y, engine::PackRgba(255, 255, 255, std::uint8_t((1 - s) * 0.9f * 255)));
    }
  return tex;
}

// Makes an irregular outline by scaling the radius at evenly spaced angles. The angle only
// increases, so the polygon cannot cross itself however the radii fall. A radius of 2 gives points
// 1.5 to 2.3 from the centre.
std::vector<glm::vec2> Blob(glm::vec2 centre, float radius, int points, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.75f, 1.15f);
  std::vector<glm::vec2> out;
  for (int i = 0; i < points; ++i) {
    float a = float(i) / float(points) * 2 * std::numbers::pi_v<float>;
    out.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * radius * u(rng));
  }
  return out;
}

engine::ParticleSystem* AddSmoke(glm::vec3 at, Color c, std::shared_ptr<Material> mat, GameObject* parent = nullptr) {
  auto* go = GameObject::Create("SmokePillar", parent);
  go->transform().SetPosition(at);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->SetSharedMaterial(std::move(mat));
  ps->sortingOrder = 5;
  ps->main.duration = 2.0f;
  ps->main.loop = true;
  ps->main.startLifetime = {1.5f, 2.25f};
  ps->main.startSpeed = 0;
  ps->main.startRotation = {0, 6.28f};
  ps->main.startSize = {0.25f, 0.45f};
  // Each particle starts between a darkened 45 percent version of the colour and the colour
  // itself, which keeps a pillar from looking flat.
  ps->main.startColor = {Color(0.45f * c.r, 0.45f * c.g, 0.45f * c.b, 0.8f), Color(c.r, c.g, c.b, 0.65f)};
  ps->main.simulationSpace = engine::SimulationSpace::World;
  // Leaves headroom: 40 particles a second living at most 2.25 seconds make about 90 alive at
  // once.
  ps->main.maxParticles = 120;
  ps->emission.rateOverTime = 40;
  ps->shape.radius = 0.15f;
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.y = {0.48f, 0.68f};
  ps->noise.enabled = true;
  ps->noise.strength = 0.18f;
  ps->noise.frequency = 0.35f;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size.keys = {{0, 0.55f}, {0.3f, 1}, {1, 1.8f}};
  ps->colorOverLifetime.enabled = true;
  // Alpha is 0 at birth and at death, so particles fade in and out and do not pop.
  ps->colorOverLifetime.color.alphaKeys = {{0, 0}, {0.12f, 0.75f}, {0.75f, 0.5f}, {1, 0}};
  ps->Play();
  // Runs past the longest lifetime of 2.25 seconds, so the pillar is already full height in the
  // first frame. A caller that changes the settings afterwards has to simulate again, as
  // BuildBench does.
  ps->Simulate(2.5f);
  return ps;
}

std::shared_ptr<Material> SmokeMaterial() {
  // Built on first use and then kept for the rest of the process, so all pillars share one
  // material and one texture. A change to it shows in each of them.
  static std::shared_ptr<Material> m;
  if (!m) {
    m = NewMaterial("Particles/Unlit", "Demo smoke");
    m->SetTexture("_BaseMap", SmokeTexture());
  }
  return m;
}

// BuildRender later looks the light up by the name given here, so the two must stay in step. The
// callers here ignore the returned camera object.
GameObject* MakeCameraAndSun(glm::vec3 cameraPos, glm::vec3 lookAt) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(cameraPos);
  cam->transform().LookAt(lookAt);
  auto* c = cam->AddComponent<engine::Camera>();
  c->fieldOfView = 50;
  c->backgroundColor = Color(0.05f, 0.07f, 0.11f);
  // Hides the texture shot's subjects from the main view.
  c->cullingMask &= ~(1u << kRttLayer);
  auto* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({55, -35, 0});
  auto* l = sun->AddComponent<engine::Light>();
  l->intensity = 1.0f;
  l->color = Color(1.0f, 0.96f, 0.9f);
  return cam;
}

// Drives the render demo: the render-to-texture shot at start, small motions, the overlay.
class RenderDemo : public engine::Component {
 public:
  // These pointers are not owned and are filled in by BuildRender after the component is added, so
  // Start has to run later than that. Each is checked before use, and a missing one just skips its
  // part.
  GameObject* spinner = nullptr;
  engine::DecalProjector* decal = nullptr;
  engine::Light* sun = nullptr;
  engine::Camera* shotCamera = nullptr;
  std::shared_ptr<Texture> shot;

 protected:
  void Start() override {
    shot = Texture::Create(128, 128, "Demo shot");
    if (shotCamera) {
      // Drawing has to come before the read, which copies the finished picture into the texture
      // shown on screen. It happens once, so later changes to the subjects do not appear. Both
      // textures are 128 by 128.
      shotCamera->Render();
      shotCamera->targetTexture->ReadPixels(*shot);
    }
    // Labels through the interface toolkit, as the game draws its own.
    auto* canvas = engine::ui::CreateCanvas("DemoCanvas", gameObject(), {1280, 720});
    auto place = [](engine::ui::RectTransform* rt, bool right, float x, float y, float w, float h) {
      glm::vec2 corner = right ? glm::vec2(1, 0) : glm::vec2(0, 1);  // top-left or bottom-right
      // One corner serves as all three reference points, and the signs turn x and y into distances
      // inward from it. For the shot frame, 16 and 16 at the bottom right become an offset of
      // (-16, 16).
      rt->Set(corner, corner, corner, {right ? -x : x, right ? y : -y}, {w, h});
    };
    auto* panel = engine::ui::CreateImage(canvas->gameObject(), "Panel", engine::ui::Color(10 / 255.f, 12 / 255.f, 20 / 255.f, 0.75f));
    place(panel->rectTransform(), false, 16, 14, 560, 70);
    auto* rule = engine::ui::CreateImage(canvas->gameObject(), "Rule", engine::ui::Color(240 / 255.f, 224 / 255.f, 184 / 255.f, 1));
    place(rule->rectTransform(), false, 16, 84, 560, 3);
    auto* line1 = engine::ui::CreateText(canvas->gameObject(), "Line1",
                                         "graft renderer \xE2\x96\xB6 lit meshes \xE2\x80\xA2 glow \xE2\x80\x94 lines", 20,
                                         engine::ui::Color(240 / 255.f, 224 / 255.f, 184 / 255.f, 1));
    place(line1->rectTransform(), false, 28, 22, 540, 28);
    auto* line2 = engine::ui::CreateText(canvas->gameObject(), "Line2",
                                         "particles \xE2\x86\x91 decals \xE2\x86\x93 cookie, outline, texture shot", 20,
                                         engine::ui::Color(200 / 255.f, 210 / 255.f, 230 / 255.f, 1));
    place(line2->rectTransform(), false, 28, 50, 540, 28);
    auto* frame = engine::ui::CreateImage(canvas->gameObject(), "ShotFrame", engine::ui::Color(10 / 255.f, 12 / 255.f, 20 / 255.f, 0.75f));
    place(frame->rectTransform(), true, 16, 16, 144, 160);
    auto* rawGo = engine::ui::CreateRect(canvas->gameObject(), "Shot")->gameObject();
    auto* raw = rawGo->AddComponent<engine::ui::RawImage>();
    raw->SetTexture(shot);
    // The picture spans 48 to 176 up from the bottom and its frame 16 to 176, so their tops meet
    // and the strip beneath is left for the caption at 18 to 44.
    place(raw->rectTransform(), true, 24, 48, 128, 128);
    auto* caption = engine::ui::CreateText(canvas->gameObject(), "Caption", "render shot", 18,
                                           engine::ui::Color(240 / 255.f, 224 / 255.f, 184 / 255.f, 1));
    place(caption->rectTransform(), true, 24, 18, 128, 26);
  }
  void Update() override {
    // Every motion is computed from the total time and not added up per frame, so it does not
    // depend on the frame rate. At 40 degrees a second the tower turns once in 9 seconds.
    float t = static_cast<float>(engine::Time::time());
    if (spinner) spinner->transform().SetLocalEulerAngles({0, t * 40.0f, 0});
    // The offset keeps growing, which works because the cloud texture repeats.
    if (decal) decal->uvOffset = glm::vec2(0.005f, 0.002f) * t * 4.0f;
    if (sun) sun->cookieOffset = glm::vec2(0.05f, 0.02f) * t;
  }
};

void BuildRender() {
  MakeCameraAndSun({0, 9.5f, -8.5f}, {0, 0, 0.8f});
  auto lit = NewMaterial("Lit", "Demo/Lit");

  // Sea: two textures blended.
  auto sea = NewMaterial("BlendTwo", "Demo/Ocean");
  sea->SetTexture("_TextureA", SeaTexture(Color(0.04f, 0.12f, 0.26f), Color(0.08f, 0.22f, 0.38f), 1));
  sea->SetTexture("_TextureB", SeaTexture(Color(0.20f, 0.05f, 0.06f), Color(0.30f, 0.10f, 0.08f), 2));
  sea->SetFloat("_Blend", 0.25f);
  AddMesh("OceanBackground", Mesh::Plane(40, 28), sea, {0, -0.05f, 0});

  // Three countries.
  struct Country {
    const char* name;
    glm::vec2 centre;
    float radius;
    Color color;
  } countries[] = {{"GREENLAND", {-4.2f, 1.6f}, 2.0f, Color(0.18f, 0.45f, 0.18f)},
                   {"REDLAND", {0.6f, 0.2f}, 2.2f, Color(0.45f, 0.04f, 0.05f)},
                   {"BLUELAND", {4.8f, 2.2f}, 1.8f, Color(0.145f, 0.357f, 0.757f)}};
  unsigned seed = 11;
  for (auto& c : countries) {
    // The outline points already contain the country's centre, so the object itself stays at the
    // origin. The advancing seed gives each country its own shape.
    auto* r = AddMesh(c.name, Mesh::ExtrudePolygon(Blob(c.centre, c.radius, 28, seed++), 0.25f), lit, {0, 0, 0});
    SetColors(r, c.color);
  }
  // A border strip that glows: dark red at intensity 6.25.
  auto* border = AddMesh("REDLAND-BORDER-GREENLAND", Mesh::Box({0.09f, 0.06f, 3.4f}), lit, {-1.75f, 0.28f, 0.8f});
  border->transform().SetEulerAngles({0, 20, 0});
  SetColors(border, Color::FromRgba(0x430000FF) * 6.25f, Color::FromRgba(0x4F0000FF) * 6.25f);
  auto* border2 = AddMesh("REDLAND-BORDER-BLUELAND", Mesh::Box({0.07f, 0.05f, 2.6f}), lit, {2.9f, 0.28f, 1.2f});
  border2->transform().SetEulerAngles({0, -35, 0});
  SetColors(border2, Color::FromRgba(0x1E4DFFFF) * 1.05f, Color::FromRgba(0x3D6BFFFF) * 1.05f);

  // A pipe with flowing rings between two countries.
  auto flow = NewMaterial("Flow", "Materials/DemocraticInfluencePipe");
  Color d(0.18f, 0.451f, 0.18f);
  // Moves the pipe's colour 35 percent towards white for the rings: red goes from 0.18 to 0.467.
  // The base is then a darker version of the original colour and the emission a dimmed version of
  // the ring colour, so the rings stand out.
  Color f = Color::LerpUnclamped(d, Color::White(), 0.35f);
  flow->SetColor("_BaseColor", Color(0.62f * d.r, 0.62f * d.g, 0.62f * d.b, 1));
  flow->SetColor("_FlowColor", f);
  flow->SetColor("_EmissionColor", Color(0.35f * f.r, 0.35f * f.g, 0.35f * f.b, 1));
  flow->SetFloat("_FlowSpeed", 1.15f);
  flow->SetFloat("_FlowFrequency", 1.2f);
  flow->SetFloat("_FlowWidth", 0.08f);
  flow->SetFloat("_FlowIntensity", 2.5f);
  // The flow runs along the cylinder's own y axis. The quarter turn about z below lays that axis
  // along the scene's x, so this value must not be turned with it.
  flow->SetVector("_ObjectFlowAxis", {0, 1, 0, 0});
  Material::Register("Materials/DemocraticInfluencePipe", flow);
  auto* pipe = AddMesh("GREENLAND-CONNECTION-REDLAND", Mesh::Cylinder(0.12f, 4.0f, 20), flow, {-1.9f, 0.45f, -1.3f});
  pipe->transform().SetEulerAngles({0, 0, 90});

  // A leader piece with its outline on, and a few plain shapes.
  auto* piece = AddMesh("LeaderPiece", Mesh::Sphere(0.45f), lit, {0.6f, 0.85f, 0.2f});
  SetColors(piece, Color(0.7f, 0.66f, 0.58f));
  auto* base = AddMesh("Base", Mesh::Cylinder(0.42f, 0.3f), lit, {0.6f, 0.42f, 0.2f}, piece->gameObject());
  SetColors(base, Color(0.25f, 0.22f, 0.2f));
  auto* outline = piece->gameObject()->AddComponent<engine::OutlineHighlight>();
  outline->SetOn(true);
  auto* spinner = AddMesh("Tower", Mesh::Box({0.5f, 1.2f, 0.5f}), lit, {-4.2f, 0.85f, 1.6f});
  SetColors(spinner, Color(0.8f, 0.65f, 0.2f), Color(0.3f, 0.2f, 0.02f));
  auto* mine = AddMesh("Mine", Mesh::Cylinder(0.35f, 0.7f), lit, {4.8f, 0.6f, 2.2f});
  SetColors(mine, Color(0.6f, 0.6f, 0.65f));

  // Line, smoke, clouds and their shadows.
  auto* lineGo = GameObject::Create("Line");
  auto* line = lineGo->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-5.5f, 0.6f, -2.5f}, {5.5f, 1.2f, -1.0f}});
  line->startWidth = 0.12f;
  line->endWidth = 0.04f;
  line->startColor = Color(1.0f, 0.85f, 0.2f);
  line->endColor = Color(1.0f, 0.2f, 0.8f);
  AddSmoke({0.6f, 0.3f, -0.8f}, Color(0.8f, 0.08f, 0.08f), SmokeMaterial());
  AddSmoke({2.0f, 0.3f, 0.9f}, Color(0.8f, 0.08f, 0.08f), SmokeMaterial());

  auto* decalGo = GameObject::Create("CloudDecal");
  decalGo->transform().SetPosition({0, 3, 0});
  decalGo->transform().SetEulerAngles({90, 0, 0});
  auto* decal = decalGo->AddComponent<engine::DecalProjector>();
  decal->material = NewMaterial("Decal", "Demo/Clouds");
  decal->material->SetTexture("_BaseMap", CloudTexture(256, 3, 0.7f));
  decal->material->SetColor("_BaseColor", Color(1, 1, 1, 0.8f));
  decal->size = {24, 16, 8};
  decal->uvScale = {1.5f, 1.0f};
  decal->fadeFactor = 0.4f;

  // Relies on MakeCameraAndSun having run first; the result is used without a check.
  auto* sun = engine::Scene::FindByName("Sun")->GetComponent<engine::Light>();
  sun->cookie = CookieTexture();
  sun->cookieSize = {11, 11};

  // An orthographic camera that renders one layer into a texture once.
  auto* shotGo = GameObject::Create("ShotCamera");
  // The shot's set stands 100 units to the side, far beyond the sea, which reaches 20 units from
  // the middle.
  shotGo->transform().SetPosition({100, 0, -5});
  auto* shotCam = shotGo->AddComponent<engine::Camera>();
  shotCam->orthographic = true;
  shotCam->orthographicSize = 1.2f;
  shotCam->cullingMask = 1u << kRttLayer;
  shotCam->backgroundColor = Color(0.12f, 0.1f, 0.16f, 1);
  // Keep this size equal to the texture that RenderDemo::Start reads into.
  shotCam->targetTexture = std::make_shared<engine::RenderTexture>(128, 128);
  auto* subject = AddMesh("ShotSubject", Mesh::Sphere(0.8f), lit, {100, 0, 0});
  subject->gameObject()->SetLayer(kRttLayer);
  SetColors(subject, Color(0.9f, 0.55f, 0.15f));
  // Stands nearer the camera than the sphere, at z -1 against 0, so it covers part of it.
  auto* subject2 = AddMesh("ShotSubject2", Mesh::Box({0.6f, 0.6f, 0.6f}), lit, {100.6f, 0.6f, -1});
  subject2->gameObject()->SetLayer(kRttLayer);
  SetColors(subject2, Color(0.2f, 0.6f, 0.9f));

  auto* driver = GameObject::Create("RenderDemo")->AddComponent<RenderDemo>();
  driver->spinner = spinner->gameObject();
  driver->decal = decal;
  driver->sun = sun;
  driver->shotCamera = shotCam;
}

// The benchmark's load: 300 meshes with their own colours, 300 lines, 2,000 particles and
// 200 interface quads with text.
class BenchOverlay : public engine::Component {
 protected:
  void Start() override {
    auto* canvas = engine::ui::CreateCanvas("BenchCanvas", gameObject(), {1280, 720});
    for (int i = 0; i < 200; ++i) {
      // Twenty columns by ten rows. Item 45 is column 5, row 2, at x = 323 and y = 68; the last
      // column ends at 1263, inside the 1280 reference width.
      float x = 8.0f + float(i % 20) * 63.0f, y = 8.0f + float(i / 20) * 30.0f;
      auto* quad = engine::ui::CreateImage(canvas->gameObject(), "Quad", engine::ui::Color(20 / 255.f, 24 / 255.f, 40 / 255.f, 0.67f));
      quad->rectTransform()->Set({0, 1}, {0, 1}, {0, 1}, {x, -y}, {58, 24});
      char label[16];
      std::snprintf(label, sizeof label, "item %d", i);
      auto* text = engine::ui::CreateText(quad->gameObject(), "Label", label, 13,
                                          engine::ui::Color(240 / 255.f, 224 / 255.f, 184 / 255.f, 1));
      text->rectTransform()->Stretch(2);
    }
  }
};

// Only the presence of the variable is tested, so setting it to 0 turns the glow off as well.
void BuildBench() {
  // GRAFT_BENCH_NOGLOW=1 measures the frame without the glow passes.
  if (std::getenv("GRAFT_BENCH_NOGLOW")) engine::Graphics::bloomIntensity = 0;
  MakeCameraAndSun({0, 16, -14}, {0, 0, 1});
  auto lit = NewMaterial("Lit", "Bench/Lit");
  auto box = Mesh::Box({0.6f, 0.6f, 0.6f});
  for (int i = 0; i < 300; ++i) {
    // Twenty columns by fifteen rows, centred on the origin by the 9.5 and 7 below: x runs from
    // -10.45 to 10.45 and z from -7.7 to 7.7.
    int gx = i % 20, gz = i / 20;
    auto* r = AddMesh("Cube", box, lit, {(gx - 9.5f) * 1.1f, 0, (gz - 7) * 1.1f});
    float hue = float(i) / 300.0f;
    // Three sines about a third of a turn apart, each shifted into 0 to 1, give every cube its own
    // colour. Each tenth cube also gets an emission above 1 in red, 30 in all, so the glow has
    // work to do.
    SetColors(r, Color(0.5f + 0.5f * std::sin(hue * 6.28f), 0.5f + 0.5f * std::sin(hue * 6.28f + 2.1f),
                       0.5f + 0.5f * std::sin(hue * 6.28f + 4.2f)),
              i % 10 == 0 ? Color(1.5f, 0.2f, 0.1f) : Color::Black());
  }
  for (int i = 0; i < 300; ++i) {
    auto* go = GameObject::Create("Line");
    auto* l = go->AddComponent<engine::LineRenderer>();
    float a = float(i) / 300.0f * 6.28f;
    // The lines fan out from one point above the middle to an ellipse, each as an object of its
    // own.
    l->SetPositions({{0, 1.0f, 0}, {std::cos(a) * 10.0f, 0.5f, std::sin(a) * 8.0f}});
    l->startWidth = 0.05f;
    l->endWidth = 0.02f;
    l->startColor = Color(1, 0.9f, 0.3f);
    l->endColor = Color(0.3f, 0.8f, 1);
  }
  for (int i = 0; i < 10; ++i) {
    auto* ps = AddSmoke({(i - 4.5f) * 2.0f, 0.4f, (i % 2) * 3.0f - 1.5f}, Color(0.8f, 0.1f, 0.1f), SmokeMaterial());
    // This cap sets the load: 40 a second over about 10 seconds would make 400, so each pillar
    // fills to 200 and ten pillars give the 2,000.
    ps->main.maxParticles = 200;
    ps->main.startSize = {0.06f, 0.14f};  // the map's smoke is small: 0.025 to 0.1 units
    ps->main.startLifetime = {9.0f, 11.0f};
    ps->emission.rateOverTime = 40;
    // Longer than the longest new lifetime, so particles left from AddSmoke's own settings have
    // died and the pillars are filled before measuring starts.
    ps->Simulate(12.0f);
  }
  GameObject::Create("BenchOverlay")->AddComponent<BenchOverlay>();
}

}  // namespace

// Adds to the current scene without clearing it. The panel name matters only to the messages demo,
// where an empty one means "news"; Demo::None builds nothing.
void BuildDemoScene(Demo demo, const std::string& panel) {
  switch (demo) {
    case Demo::Messages:
      BuildMessagesDemo(panel.empty() ? "news" : panel);
      break;
    case Demo::Render:
      BuildRender();
      break;
    case Demo::Bench:
      BuildBench();
      break;
    case Demo::World:
      BuildWorldDemo();
      break;
    case Demo::Portraits:
      BuildPortraitsDemo();
      break;
    case Demo::Ui: {
      // The interface demo gets a bare camera for its background colour, with no sun, since
      // MakeCameraAndSun is not used here.
      auto* cam = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
      cam->backgroundColor = Color(0.08f, 0.09f, 0.12f);
      BuildUiDemoScreen();
      break;
    }
    case Demo::None:
      break;
  }
}

}  // namespace graft::app
