#pragma once
// The leaders' lives: the registry of live leader pieces, making a new leader for a
// country or bringing a saved one back, setting every piece up the same way, colouring
// pieces by state, and the succession when a leader's exit has ended.
//
// Every piece lives under "Actors/WorldLeaders", named "<country name> - <full name>", the
// holder's children kept in name order. A piece registers itself when created and
// unregisters when destroyed; a reset of the world does not clear the registry.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "core/records/WorldLeaderData.h"
#include "core/records/CountrySpecification.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;
class WorldLeader;

class WorldLeaderService {
 public:
  // ---- registry
  // The first registered piece of that country (pieces on their way out excluded); else,
  // with the warning "Missing leader for <name>", the country's own leader reference.
  static WorldLeader* GetWorldLeader(const std::string& countryFormatName);
  static bool HasWorldLeader(const std::string& countryFormatName);
  static WorldLeader* GetAnyWorldLeader();
  static int GetWorldLeaderCount();
  // In registration order.
  static std::vector<WorldLeader*> GetAll();
  static std::vector<WorldLeader*> WorldLeaders() { return GetAll(); }
  // Lowest rank; then the larger months until promotion; then registry order.
  static WorldLeader* GetWeakestWorldLeader();
  static engine::GameObject* WorldLeaderHolder();
  static void Register(WorldLeader* leader);
  static void Unregister(WorldLeader* leader);

  // ---- making leaders (each gives the piece's object, or null when the template loads
  // nothing)
  // Draws, in this order from the global generator: gender, ethnicity, first name, last
  // name and, when asked, months in power below half the election period.
  static engine::Task<engine::GameObject*> CreateWorldLeader(Country* country, PoliticalState state,
                                                             bool randomMonthsInPower);
  // The record is used as it was saved.
  static engine::Task<engine::GameObject*> LoadWorldLeader(Country* country,
                                                           std::shared_ptr<WorldLeaderData> worldLeaderData);
  // Every path that puts a leader on the map ends here.
  static engine::Task<engine::GameObject*> SetupWorldLeader(WorldLeader* worldLeader,
                                                            std::shared_ptr<WorldLeaderData> data, Country* country);
  // At the definition's worldLeaderPosition inside the country, or at the centre of its
  // pieces when that is (0, 0).
  static engine::Task<void> PositionLeader(engine::GameObject* leader, Country* country);

  // ---- names, ranks and colours
  static std::string GenerateWorldLeaderObjectName(Country* country, WorldLeader* worldLeader);
  // ceil(6 v) within 1..6, v the country's development and economy as a fraction of the
  // top (1 − v for a corrupted leader): rich democracies start high, rich corrupted low.
  static int GetWorldLeaderStartLevel(Country* country, PoliticalState state);
  static Ethnicities GenerateLeaderEthnicity(const CountrySpecification* spec);
  static void GenerateLeaderName(const CountrySpecification* spec, WorldLeaderData& data);
  // Colours the piece's "Body" and "Hat" at once, whatever `fade` holds.
  static void UpdatePieceColor(WorldLeader* worldLeader, bool fade);

  // ---- succession
  // Called by the old piece when its exit ends (the piece is detached and being
  // destroyed). Always ends with one StateChange {country, successor state, old state}.
  static engine::Task<void> ReplaceWorldLeaderWithNew(WorldLeader* oldLeader, Country* country);
  // The old record's successor state, except LOST for the HQ country (then CORRUPTED for a
  // corrupted old leader, else DEMOCRATIC).
  static PoliticalState GetAllowedSuccessorState(WorldLeader* oldLeader, Country* country);
  // A re-elected democracy keeps the newer half of the old leader's suspicions.
  static void TransferSuspicionToReelectedLeader(WorldLeader* oldLeader, WorldLeader* successor);
};

}  // namespace graft
