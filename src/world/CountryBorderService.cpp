#include "world/CountryBorderService.h"

#include "engine/core/Strings.h"
#include "engine/scene/GameObject.h"

namespace graft {

engine::GameObject* CountryBorderService::BuildBorders(engine::GameObject* countryGameObject,
                                                       const std::string& countryFormatname,
                                                       const std::vector<engine::GameObject*>& all) {
  const std::string prefix = countryFormatname + "-";
  for (auto* object : all) {
    if (!object || !engine::StartsWith(object->name(), prefix)) continue;
    std::string remainder = object->name().substr(prefix.size());
    if (!engine::StartsWith(remainder, "BORDER")) continue;
    object->SetName(std::move(remainder));
    object->SetParent(countryGameObject, true);
  }
  return countryGameObject;
}

void CountryBorderService::ColorBorders(Country*) {}
void CountryBorderService::FlashCountryBorders(Country*, int, float) {}

}  // namespace graft
