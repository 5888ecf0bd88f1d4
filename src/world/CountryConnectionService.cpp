#include "world/CountryConnectionService.h"

#include <cmath>
#include <map>

#include <glm/glm.hpp>

#include "engine/core/Statics.h"
#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
struct PipeTransform {
  glm::vec3 localScale{1.0f};
  glm::vec3 localPosition{0.0f};
};
struct ConnectionState {
  std::map<const engine::GameObject*, PipeTransform> built;
};
engine::StaticState<ConnectionState> g_connections;

void CacheOriginalScale(engine::GameObject* pipe) {
  auto& built = g_connections->built;
  if (built.contains(pipe)) return;
  built[pipe] = {pipe->transform().localScale(), pipe->transform().localPosition()};
}

glm::vec3 GetCollapsedScale(engine::GameObject* pipe) {
  glm::vec3 scale = g_connections->built.at(pipe).localScale;
  scale[CountryConnectionService::GetVerticalScaleAxis(pipe)] = 0.0f;
  return scale;
}
}  // namespace

engine::GameObject* CountryConnectionService::BuildConnections(engine::GameObject* countryGameObject,
                                                               const std::string& countryFormatName,
                                                               const std::vector<engine::GameObject*>& all) {
  const std::string prefix = countryFormatName + "-";
  for (auto* object : all) {
    if (!object || !engine::StartsWith(object->name(), prefix)) continue;
    std::string remainder = object->name().substr(prefix.size());
    if (!engine::StartsWith(remainder, "CONNECTION")) continue;
    object->SetName(std::move(remainder));
    object->SetParent(countryGameObject, true);
    CacheOriginalScale(object);
    object->transform().SetLocalScale(GetCollapsedScale(object));
    object->SetActive(false);
  }
  return countryGameObject;
}

void CountryConnectionService::RefreshAllConnections(bool) {
  for (Country* country : WorldService::GetCountries()) country->SetConnectedWithHQ(false);
}

void CountryConnectionService::RefreshConnections(Country*, bool) {}

int CountryConnectionService::GetVerticalScaleAxis(engine::GameObject* connection) {
  if (!connection) return 1;
  const glm::vec3 up(0, 1, 0);
  auto along = [&](glm::vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > 0.00001f)) return 0.0f;
    return std::abs(glm::dot(axis / length, up));
  };
  const auto& t = connection->transform();
  const float r = along(t.right()), u = along(t.up()), f = along(t.forward());
  if (r >= u && r >= f) return 0;
  return u >= f ? 1 : 2;
}

void CountryConnectionService::ClearCaches() { g_connections->built.clear(); }

}  // namespace graft
