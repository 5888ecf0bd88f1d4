/*
 * Enabled lights and projectors put themselves in the shared registry's lists and leave them when
 * disabled, so the sun is simply whichever light stands at the front of its list at the moment of
 * asking.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Light* Light::sun() {
  auto& lights = RenderRegistry::Get().lights;
  return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::Get().lights, this); }
void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::Get().lights, static_cast<Light*>(this)); }

void DecalProjector::OnEnable() { RenderRegistry::Add(RenderRegistry::Get().decals, this); }
void DecalProjector::OnDisable() {
  RenderRegistry::Remove(RenderRegistry::Get().decals, static_cast<DecalProjector*>(this));
}

}  // namespace engine
