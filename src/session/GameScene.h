#pragma once
// Builds the game's scene in code: the engine object and event bus, the interface root with
// every path the subsystems look up, the actors and the world holders.
namespace graft {

void BuildGameScene();
// Registers the record types and templates the game needs once per process.
void RegisterGameTypes();

}  // namespace graft
