#pragma once
// The scene component of one country, on its object under "World/Countries" (named after
// its format name), beside its calendar handler CountryTimeChange. It holds the country's
// saved record and definition and knows the leader piece standing on it. The country's
// political state is not stored here: it is its leader's (GetMyState).
#include <memory>
#include <string>
#include <vector>

#include "core/ModelBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "core/records/CountryData.h"
#include "core/records/CountrySpecification.h"

namespace engine {
class GameObject;
}

namespace graft {

class Continent;
class WorldLeader;

class Country : public ModelBase {
 public:
  // Replaced as a whole when a record is made or resumed; null until the first is made.
  // The saved game holds the same record.
  std::shared_ptr<CountryData> data;
  std::shared_ptr<const CountrySpecification> specification;

  // The leader piece, or null when there is none or its object has been destroyed. A piece
  // whose destruction was asked for this frame is still the country's leader until the
  // frame ends (the succession reads it).
  WorldLeader* GetMyWorldLeader() const;
  void SetMyWorldLeader(WorldLeader* leader);
  bool MyWorldLeaderIsAlive() const;
  // No piece: DEMOCRATIC; a piece in office: its state; a piece leaving office: the state
  // its successor will have.
  PoliticalState GetMyState() const;
  bool IsDemocratic() const;
  // These three answer by the piece's own state, also while it is leaving office.
  bool HasCorruptLeader() const;
  bool HasDemocraticLeader() const;
  bool HasLostLeader() const;
  void RemoveMyWorldLeader();
  // The removed leader's full name; "" when there was none.
  std::string WipeMyWorldLeader();
  // Sends the leader out (not killed); its successor takes `state` when the exit ends.
  void ReplaceLeader(PoliticalState state);
  // Replaces the leader at once by a new democratic one; started without waiting.
  engine::Task<void> ConvertToDemocracy();
  // Restarts the months in the state and the gathered influence, and recolours the pieces.
  // The state argument is not used: the colour follows GetMyState.
  void ChangeStateAndColor(PoliticalState state, bool fade);

  bool HasStatus(CountryStatuses status) const;
  bool IsAlliance() const;
  bool IsSuperDemocratic() const;
  bool HasBuilding(BuildingNames building) const;
  bool HasHeadQuarter() const;
  bool IsHomeland() const;
  // A propaganda tower, or the HQ.
  bool IsProtected() const;
  void AddToAllianceAndUpdateColor();
  void RemoveAllianceStatusAndUpdateColor();
  // Kept within 0..CountryConfig::MaxDiscipline().
  void ChangeDiscipline(int amount);
  // Throws for a continent that is not one of the seven (NONE included); see
  // ContinentService::GetContinent.
  Continent* GetMyContinent();
  bool IsConnectedWithHQ() const { return _isConnectedWithHQ; }
  void SetConnectedWithHQ(bool connected) { _isConnectedWithHQ = connected; }
  // The direct children named "CountryPiece" of this country's own object. (Never a global
  // lookup by name: building containers elsewhere carry the country's name too.)
  std::vector<engine::GameObject*> GetMyCountryPieces() const;

  // The monthly payment to the country's owner, a multiple of 100.
  int GetPayment() const;
  int GetCorruptionPrice() const;

  engine::Task<void> ResetMyself();
  engine::Task<void> DisplayCountry();

 protected:
  void Start() override;

 private:
  engine::Handle<WorldLeader> _myWorldLeader;
  Continent* _myContinent = nullptr;  // owned by ContinentService for the process
  bool _isConnectedWithHQ = false;
};

}  // namespace graft
