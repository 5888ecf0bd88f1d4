#pragma once
// Leaders held prisoner: a corrupt leader captured by a chopper is held by the chopper's
// country, one ousted by the democratic takeover by his own, a failed plant by the country
// where he stood. When the holding country turns corrupted (or a corrupted leader is set up
// there) its prison opens: each prisoner who finds a country takes power there, the others
// go free, and the prison is empty.
//
// A capture puts the record into the prison only after the portrait's flight (also when
// the flight fails), so a save during the flight never holds a leader both ruling and
// imprisoned. A release of a prison already being opened returns false at once, so one
// prisoner is never installed twice.
#include <string>
#include <vector>

#include "core/records/WorldLeaderData.h"
#include "engine/async/Task.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;
class Police;
class WorldLeader;

class PrisonerService {
 public:
  static constexpr const char* kLeaderTemplateKey = "prefab_worldleader";

  static engine::Task<void> CaptureAndReplaceWorldLeader(Country* country, Police* police);
  // The leader becomes a prisoner held by `holder`.
  static engine::Task<void> TakePrisoner(WorldLeader* leader, Country* holder);
  static engine::Task<void> AddPrisonerWithVisual(Country* holder, WorldLeaderData record);
  static engine::Task<void> CreatePrisonerPortrait(WorldLeaderData record, Country* holder);
  // Frees the country's prisoners; true when one of them took power.
  static engine::Task<bool> ReleasePrisoners(Country* country);
  static engine::Task<engine::GameObject*> ReplaceWithLeader(Country* country, WorldLeaderData record);
  static Country* FindCandidateToBeReplaced(const WorldLeaderData& prisoner);
  static bool CanReplaceLeader(Country* country, const WorldLeaderData& prisoner);
  static std::string GetPrisonersText(Country* country);
  static std::string BuildPrisonersReleasedMessage(const std::vector<std::string>& lines);
  static engine::GameObject* GetPrisonerPortraitsHolder();
  static bool IsReleasing(const Country* country);
};

}  // namespace graft
