#pragma once
// Leaders held prisoner by countries. (Stand-in until the covert operations land: no
// prisoner is released; a record handed to the prison is kept in the holder's list, and a
// record put into power stands as the country's leader.)
#include <string>

#include "engine/async/Task.h"
#include "core/records/WorldLeaderData.h"

namespace engine {
class GameObject;
}

namespace graft {

class Country;
class WorldLeader;

class PrisonerService {
 public:
  // Frees the country's prisoners; true when one of them took power.
  static engine::Task<bool> ReleasePrisoners(Country* country);
  // The leader becomes a prisoner held by `holder`.
  static engine::Task<void> TakePrisoner(WorldLeader* leader, Country* holder);
  // The record joins the holder's prisoners.
  static engine::Task<void> AddPrisonerWithVisual(Country* holder, WorldLeaderData record);
  // The record leads the country in place of its current leader; the new piece, or none
  // when no piece could be made (the country keeps its leader then).
  static engine::Task<engine::GameObject*> ReplaceWithLeader(Country* country, WorldLeaderData record);
  // One "<b>last name (Rank n)</b>" line per prisoner, or "No prisoners yet".
  static std::string GetPrisonersText(Country* country);
};

}  // namespace graft
