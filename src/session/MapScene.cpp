/*
 * Gives the scene its visible map: camera, extent plane, sea, sun and clouds, all placed from the
 * same two land corners so that they stay centred on each other. Objects the game scene has
 * already made are found by name and completed, and the others are created. It also hands
 * callbacks to the leader, camera and corruption code, which query the world only when called, so
 * they can be installed before any country exists. The build is meant to run once per scene,
 * because several objects and components are added without a check.
 */
#include "session/MapScene.h"

#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderIdleManager.h"
#include "leaders/WorldLeaderInteract.h"
#include "presentation/CameraModel.h"
#include "presentation/CameraService.h"
#include "presentation/CloudPanners.h"
#include "presentation/ControlService.h"
#include "presentation/Controls.h"
#include "presentation/CorruptionReading.h"
#include "presentation/Ocean.h"
#include "screens/CountryModal.h"
#include "world/Country.h"
#include "world/CountryConnectionService.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using engine::GameObject;

// The land of the built-in map, in map units (x east, z north).
constexpr glm::vec2 kLandMin{-48.10f, -15.58f};
// With the corner above, the land measures 101.38 by 38.98 units and its centre is x 2.59, z 3.91.
constexpr glm::vec2 kLandMax{53.28f, 23.40f};
// Added on each of the four sides, so the sea plane comes to 221.38 by 158.98 units.
constexpr float kSeaMargin = 60.0f;
constexpr float kSeaTile = 14.0f;  // map units per repeat of a sea texture

// A null parent means a search of the scene by name; otherwise the parent is searched. Creating
// only on a miss lets the map build work with or without the holders in place.
GameObject* Child(GameObject* parent, const char* name) {
  GameObject* found = parent ? parent->FindChild(name) : engine::Scene::Find(name);
  return found ? found : GameObject::Create(name, parent);
}

// Scales the texture coordinates, not the mesh, so a tile keeps its size whatever the plane's. For
// the sea, 221.38 / 14 gives about 15.8 repeats across and 158.98 / 14 about 11.4 in depth.
std::shared_ptr<engine::Mesh> TiledPlane(float width, float depth, float tile) {
  auto mesh = engine::Mesh::Plane(width, depth);
  for (auto& uv : mesh->uvs) uv *= glm::vec2(width / tile, depth / tile);
  mesh->MarkChanged();
  return mesh;
}

// Coordinates beyond 1 need a wrapping texture. A texture that fails to load is passed on as null,
// so callers must accept that.
std::shared_ptr<engine::Texture> Tileable(const char* key) {
  auto texture = engine::Assets::LoadTexture(key);
  if (texture) texture->wrapRepeat = true;
  return texture;
}

void BuildCamera(const MapSceneTuning& tuning) {
  auto* object = Child(nullptr, "Main Camera");
  object->SetTag("MainCamera");
  auto* camera = object->GetComponent<engine::Camera>();
  if (!camera) camera = object->AddComponent<engine::Camera>();
  camera->orthographic = false;
  camera->fieldOfView = tuning.fieldOfView;
  camera->orthographicSize = tuning.orthographicSize;
  camera->backgroundColor = engine::Color(0.03f, 0.08f, 0.17f);
  const glm::vec2 centre = (kLandMin + kLandMax) * 0.5f;
  // Starts at the farthest zoom, set back 8 units to the south to make up for the tilt. From
  // height 24 at a pitch of 72 degrees the view meets the ground about 7.8 units north, at z 3.7,
  // close to the land's centre at 3.91.
  object->transform().SetPosition({centre.x, tuning.maxZoom, centre.y - 8.0f});
  object->transform().SetEulerAngles({tuning.pitch, 0.0f, 0.0f});
  auto* model = object->AddComponent<CameraModel>();
  model->minZoom = tuning.minZoom;
  model->maxZoom = tuning.maxZoom;
  model->edgeWest = tuning.edgeWest;
  model->edgeEast = tuning.edgeEast;
  model->edgeSouth = tuning.edgeSouth;
  model->edgeNorth = tuning.edgeNorth;
  // Its own object, always active: the toolbar's "Controls" hides with the toolbar.
  GameObject::Create("MapControls")->AddComponent<Controls>()->cameraModel = model;
}

void BuildOuterPlane() {
  auto* plane = Child(Child(nullptr, "World"), "OuterPlane");
  const glm::vec2 centre = (kLandMin + kLandMax) * 0.5f, size = kLandMax - kLandMin;
  plane->transform().SetPosition({centre.x, 0.0f, centre.y});
  auto* renderer = plane->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::Mesh::Plane(size.x, size.y);
  renderer->SetEnabled(false);  // only its bounds count: the world's extent
}

void BuildSea() {
  auto* object = Child(Child(Child(nullptr, "WorldHolder"), "World"), "OceanBackground");
  const glm::vec2 centre = (kLandMin + kLandMax) * 0.5f, size = kLandMax - kLandMin + glm::vec2(2 * kSeaMargin);
  // Slightly below the extent plane, which lies at height 0.
  object->transform().SetPosition({centre.x, -0.2f, centre.y});
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = TiledPlane(size.x, size.y, kSeaTile);
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("BlendTwo"), "Materials/Ocean");
  material->SetColor("_BaseColor", engine::Color(1, 1, 1, 1));
  renderer->SetSharedMaterial(material);
  auto* ocean = object->GetComponent<Ocean>();
  if (!ocean) ocean = object->AddComponent<Ocean>();
  // The component may have been there already, so its list is emptied first to keep the five names
  // from being added twice.
  ocean->backgrounds.clear();
  for (int i = 0; i < 5; ++i) ocean->backgrounds.push_back("ocean/sea_" + std::to_string(i) + ".png");
}

void BuildSkies() {
  // The 20 is a total, not a margin per side: the clouds reach 10 units past the land on each
  // edge.
  const glm::vec2 centre = (kLandMin + kLandMax) * 0.5f, size = kLandMax - kLandMin + glm::vec2(20.0f);
  auto* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({58.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = engine::Color(1.0f, 0.96f, 0.9f);
  auto* shadows = sun->AddComponent<CloudShadowPanner>();
  shadows->cloudCookie = Tileable("ocean/cloud_cookie.png");

  auto* decalObject = GameObject::Create("CloudDecal");
  decalObject->transform().SetPosition({centre.x, 4.0f, centre.y});
  decalObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // projecting straight down
  auto* decal = decalObject->AddComponent<engine::DecalProjector>();
  decal->material = std::make_shared<engine::Material>(engine::Shader::Find("Decal"), "Materials/CloudDecal");
  decal->material->SetTexture("_BaseMap", Tileable("ocean/clouds.png"));
  decal->material->SetColor("_BaseColor", engine::Color(1, 1, 1, 0.3f));
  decal->size = {size.x, size.y, 10.0f};
  // One repeat of the cloud texture per 30 units: about 4 across the 121.38 width and 2 across the
  // 58.98 depth.
  decal->uvScale = {size.x / 30.0f, size.y / 30.0f};
  decalObject->AddComponent<CloudDecalPanner>();
}

// The three materials share one shader but are separate objects, so a property set on one kind of
// pipe leaves the others alone. The keys are the connection service's own constants, which keeps
// both sides on the same path.
void RegisterPipeMaterials() {
  auto flow = engine::Shader::Find("Flow");
  for (const char* path : {CountryConnectionService::GoldPipeMaterialPath,
                           CountryConnectionService::DemocraticPipeMaterialPath,
                           CountryConnectionService::AlliancePipeMaterialPath})
    engine::Material::Register(path, std::make_shared<engine::Material>(flow, path));
}

void RegisterWorldReadings() {
  WorldLeaderInteract::SetCountryModalOpener([](Country* country) {
    auto* gui = engine::Scene::Find("GameGUI");
    if (auto* modal = gui ? gui->GetComponentInChildren<CountryModal>(true) : nullptr) modal->Show(country);
  });
  // Returns false and leaves the position untouched when the country is unknown or has no leader,
  // so the caller must test the result before using it.
  CameraService::SetLeaderLocator([](const std::string& formatName, glm::vec3& position) {
    Country* country = WorldService::GetCountry(formatName);
    WorldLeader* leader = country ? country->GetMyWorldLeader() : nullptr;
    if (!leader) return false;
    position = leader->transform().position();
    return true;
  });
  // Asks with true, whereas the saved snapshot and the session summary ask the same function with
  // false.
  CorruptionReading::SetSource([] { return WorldService::GetCorruptedCountriesPercent(true); });
}

}  // namespace

// One constant instance, made on the first call, so the camera and the graphics setting read the
// same values.
const MapSceneTuning& MapTuning() {
  static const MapSceneTuning tuning;
  return tuning;
}

void BuildMapScene() {
  engine::Scene::BuildBatch batch;
  RegisterPipeMaterials();
  RegisterWorldReadings();
  BuildOuterPlane();
  BuildSea();
  BuildSkies();
  BuildCamera(MapTuning());
  engine::Graphics::levelPixels = MapTuning().levelPixels;
  GameObject::Create("WorldLeaderIdleManager")->AddComponent<WorldLeaderIdleManager>();
}

}  // namespace graft
