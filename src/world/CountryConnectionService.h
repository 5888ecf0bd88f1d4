#pragma once
// Which countries are connected with the player's HQ, and the pipes between neighbours. A
// breadth-first search from the homeland walks through neighbours with corrupt leaders as
// far as the pipe upgrades allow and flags what it reaches. A pipe shows gold between two
// connected countries, a flowing stream where a democracy pushes a corrupted neighbour
// (green, or blue from the alliance), or nothing; it grows or shrinks over 0.55 s of game
// time, standing on the ground while it does.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Material;
class PropertyBlock;
class Renderer;
class Transform;
}

namespace graft {

class Country;

enum class ConnectionVisualType { Hidden = 0, Gold = 1, DemocraticFlow = 2, AllianceFlow = 3 };

struct ConnectionVisual {
  ConnectionVisualType Type = ConnectionVisualType::Hidden;
  Country* Source = nullptr;  // the pushing democracy (flows only)
  Country* Target = nullptr;  // the pushed country (flows only)
  bool Visible() const { return Type != ConnectionVisualType::Hidden; }
  bool IsFlow() const { return Type == ConnectionVisualType::DemocraticFlow || Type == ConnectionVisualType::AllianceFlow; }
};

struct ConnectionFlowData {
  bool HasWorldDirection = false;
  glm::vec3 WorldDirection{0.0f};
  float WorldDistance = 0;
  float SourceProjection = 0;
};

struct ObjectFlowData {
  glm::vec4 Axis{1, 0, 0, 0};
  float Direction = 1;
};

class CountryConnectionService {
 public:
  static constexpr float AnimationDuration = 0.55f;
  static constexpr const char* GoldPipeMaterialPath = "Materials/HQPipeGold";
  static constexpr const char* DemocraticPipeMaterialPath = "Materials/DemocraticInfluencePipe";
  static constexpr const char* AlliancePipeMaterialPath = "Materials/AllianceInfluencePipe";

  // Every object of `all` named format name + "-" + a remainder beginning with
  // "CONNECTION" takes the remainder as its name, moves under the country object keeping
  // its world placement, has its transform as built and its renderers cached, is collapsed
  // along its most vertical axis and made inactive. Returns the country object.
  static engine::GameObject* BuildConnections(engine::GameObject* countryGameObject,
                                              const std::string& countryFormatName,
                                              const std::vector<engine::GameObject*>& all);
  // The connected-with-HQ flags of all countries, then which pipes show. Countries whose
  // flag changed have their borders recoloured with their neighbours'.
  static void RefreshAllConnections(bool animate);
  static int GetStepsFromUpgrades();
  static void RefreshConnectedWithHQFlags(int maxSteps);
  static void ShowOrHideAllConnections(bool animate);
  // The pipes of one country to its neighbours; its borders and its neighbours' follow.
  static void RefreshConnections(Country* country, bool animate);
  static engine::GameObject* FindConnectionBetween(Country* a, Country* b);
  static ConnectionVisual GetConnectionVisual(Country* a, Country* b);
  static bool IsActivelyInfluencing(Country* source, Country* target);
  static ConnectionVisual CreateFlowVisual(Country* source, Country* target);
  static ConnectionFlowData ApplyConnectionMaterial(engine::GameObject* connection, const ConnectionVisual& visual);
  static std::shared_ptr<engine::Material> GetMaterial(ConnectionVisualType type);
  static ConnectionFlowData CreateConnectionFlowData(const ConnectionVisual& visual);
  static bool TryGetWorldFlowDirection(Country* source, Country* target, glm::vec3& direction, float& distance,
                                       float& sourceProjection);
  static float GetRingFrequency(const ConnectionFlowData& flowData);
  static void ApplyVisualProperties(engine::PropertyBlock& block, engine::Transform* rendererTransform,
                                    const ConnectionVisual& visual, const ConnectionFlowData& flowData);
  static ObjectFlowData GetObjectFlowTowardsTarget(engine::Transform* rendererTransform,
                                                   const ConnectionFlowData& flowData);
  static void SetConnectionVisible(engine::GameObject* connection, bool visible, bool animate);
  static std::vector<engine::Renderer*> GetConnectionRenderers(engine::GameObject* connection);
  static glm::vec3 GetCollapsedScale(engine::GameObject* connection);
  // The pipe's local axis (0 x, 1 y, 2 z) that points most nearly up; 1 for none.
  static int GetVerticalScaleAxis(engine::GameObject* connection);
  static void SetConnectionScaleAnchored(engine::GameObject* connection, const glm::vec3& scale);
  static void RestoreOriginalTransform(engine::GameObject* connection);
  static bool IsAnimating(engine::GameObject* connection);
  static void ClearCaches();
};

}  // namespace graft
