#pragma once
// What the message panels, the folder's toasts and the music ask of the world, its leaders
// and the police: declared here, below them, and defined by the simulation above
// (leaders/MessageLinks.cpp), so presentation never includes the floors above it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class Portrait;

class MessageLinks {
 public:
  struct CountryView {
    std::string name;
    glm::vec4 stateColor{1};  // ColorService.GetColor(country, false)
    glm::vec3 position{0};
  };
  // WorldService.GetCountry; none when the map has no such country.
  static std::optional<CountryView> FindCountry(const std::string& formatName);
  // Country.DisplayCountry, started and not awaited; false when there is no such country.
  static bool DisplayCountry(const std::string& formatName);

  // PortraitService.GetPortraitByWorldLeaderFormatName: the country leader's own portrait.
  static engine::Task<std::shared_ptr<Portrait>> GetPortraitByWorldLeaderFormatName(std::string formatName);
  // The leader a leader message shows: the country's, or any leader for a blank name or a
  // country without one; then its portrait (WorldLeader.GetPortrait). `hadLeader` is false
  // when there is no leader at all.
  static engine::Task<std::shared_ptr<Portrait>> GetMessageLeaderPortrait(std::string formatName,
                                                                          std::shared_ptr<bool> hadLeader);
  // Where both portrait lookups above get their portraits instead, while set: tests hold
  // them to finish in an order of their choosing.
  using PortraitSource = std::function<engine::Task<std::shared_ptr<Portrait>>(std::string formatName)>;
  static void SetPortraitSource(PortraitSource source);

  static engine::GameObject* PortraitObject(const Portrait& portrait);
  static void ReturnPortraitToOwner(Portrait& portrait);
  // Portrait.HideEyesClosed and Portrait.HideFrame.
  static void HidePortraitEyesAndFrame(Portrait& portrait);
  // Portrait.CreateView: same owner, `copy` as its object.
  static std::shared_ptr<Portrait> CreatePortraitView(const Portrait& portrait, engine::GameObject* copy);

  // PoliceService.GetPolices().size() and PoliceConfig.CountryPoliceMusicThreshold.
  static int LivePoliceCount();
  // Tests count the choppers themselves while set.
  static void SetLivePoliceCountSource(std::function<int()> source);
  static int PoliceMusicThreshold();
  // WorldService.GetCorruptedCountriesPercent without its cache.
  static int CorruptedCountriesPercent();
};

}  // namespace graft
