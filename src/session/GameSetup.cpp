#include <stdexcept>

#include "core/GameStateService.h"
#include "core/Phases.h"
#include "core/Player.h"
#include "core/StepTable.h"
#include "core/WorldTimer.h"
#include "core/records/GameState.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/data/RecordContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "headquarters/HQ.h"
#include "narration/BossBoss.h"
#include "narration/TutorialService.h"
#include "headquarters/HQService.h"
#include "operations/AssassinService.h"
#include "operations/CovertServices.h"
#include "presentation/Music.h"
#include "presentation/ControlService.h"
#include "presentation/Ocean.h"
#include "presentation/NotificationService.h"
#include "screens/GameGUI.h"
#include "world/World.h"
#include "world/WorldService.h"

// The set-up and the snapshot of a saved game: they reach every subsystem that owns a part
// of the record, so they live at the top, above all of them.

namespace graft {
namespace {
struct SetupState {
  std::function<void(std::string_view)> setupObserver;
};
engine::StaticState<SetupState> g_setup;

// The owner of a set-up step, found by its scene path. Without it the state would not
// reach that subsystem and the session would run half set up, so the set-up fails.
template <class T>
T& Owner(const char* path) {
  auto* go = engine::Scene::Find(path);
  T* component = go ? go->GetComponent<T>() : nullptr;
  if (!component) throw std::runtime_error(std::string("GameState setup: no owner component on \"") + path + "\"");
  return *component;
}

// A state's set-up steps, in their order: the player and the HQ take their records before
// the world, whose countries read them; the music and the actors after the world.
engine::Task<void> ResumeWorld(GameState& state) {
  co_await Owner<World>("World").ResumeWithState(state);
  // The HQ resumed before the world; a homeland without a saved position can only be
  // placed beside its leader now.
  co_await HQService::PlaceUnplacedHQ();
}

engine::Task<void> ResumeCovertActors(GameState& state) {
  std::vector<engine::Task<void>> actors;
  actors.push_back(AssassinService::ResumeAssassins(state));
  actors.push_back(PoliceService::ResumeWorldPolices(state));
  co_await engine::WhenAll(std::move(actors));
}

void CheckSessionId(GameState& state) {
  if (!state.sessionId || state.sessionId->empty()) {
    state.sessionId = GameStateService::TakeNewSessionId();
  } else if (!GameStateService::IsValidSessionId(*state.sessionId)) {
    // The id names the session's save files: one that is not of our own making (a
    // hand-edited save or scenario) could point a write anywhere, so it is replaced.
    std::string fresh = GameStateService::GenerateSessionId();
    // Quoted as JSON: a NUL or a control character in the id is shown, not cut or obeyed.
    engine::Log::Warning("Session id " + engine::record_detail::QuoteForMessage(*state.sessionId) +
                         " is not of the form the game makes; using " + fresh + " instead.");
    state.sessionId = std::move(fresh);
  }
}

using SetupStep = Step<GameState>;
const SetupStep kSetupSteps[] = {
    {"SessionId", CheckSessionId},
    {"Seed", +[](GameState& s) { if (s.seed == 0) s.seed = GameStateService::GenerateSeed(*s.sessionId); }},
    {"SeedRandom", +[](GameState& s) { engine::Random::InitState(static_cast<std::uint32_t>(s.seed)); }},
    {"ClearTerminal", +[](GameState& s) { GameStateService::ClearTerminalSession(*s.sessionId); }},
    {"BossPortraitCache", +[](GameState&) { BossPortrait::ClearCache(); }},
    {"ResetGUI", +[](GameState&) { Owner<GameGUI>("GameGUI").ResetGUI(); }},
    {"WorldTimer", +[](GameState& s) { Owner<WorldTimer>("GameGUI/Top/TimeHolder/WorldTimer").ResumeWithState(s); }},
    {"Player", +[](GameState& s) { Owner<Player>("Actors/HQ").ResumeWithState(s); }},
    {"Tutorial", +[](GameState& s) { TutorialService::ResumeWithPlayerData(s.playerData.get()); }},
    {"Difficulty", +[](GameState&) { DifficultyService::ApplyFromPlayer(); }},
    {"HQ", +[](GameState& s) { Owner<HQ>("Actors/HQ").ResumeWithState(s); }},
    {"World", ResumeWorld},
    {"Music", +[](GameState& s) { Owner<Music>("Music").ResumeWithState(s); }},
    {"BossBoss", +[](GameState& s) { Owner<BossBoss>("Actors/HQ").ResumeWithState(s); }},
    {"CovertActors", ResumeCovertActors},
    {"Notifications",
     +[](GameState&) {
       NotificationService::Reset();
       NotificationService::DisplayLowPriorityMessagesIfPossible();
     }},
    {"OceanBackground",
     +[](GameState&) { engine::Forget(Owner<Ocean>("WorldHolder/World/OceanBackground").RefreshBackground()); }},
    {"CountryConnections",
     +[](GameState&) {
       CountryConnectionService::RefreshAllConnections(false);
       // A resumed run starts with the player's hands on the map, whatever the last one left.
       ControlService::SetCameraInputEnabled(true);
     }},
};
}  // namespace

GameState& GameStateService::SnapState(GameState& state) {
  if (auto* player = PlayerService::GetPlayer(); player && player->data) state.playerData = player->data;
  auto* hqObject = engine::Scene::Find("Actors/HQ");
  if (auto* hq = hqObject ? hqObject->GetComponent<HQ>() : nullptr; hq && hq->data) state.hqData = hq->data;
  if (auto* boss = hqObject ? hqObject->GetComponent<BossBoss>() : nullptr; boss && boss->data)
    state.bossBossData = boss->data;
  auto* worldObject = engine::Scene::Find("World");
  if (auto* world = worldObject ? worldObject->GetComponent<World>() : nullptr; world && world->data)
    state.worldData = world->data;
  auto* musicObject = engine::Scene::Find("Music");
  if (auto* music = musicObject ? musicObject->GetComponent<Music>() : nullptr; music && music->data)
    state.musicData = music->data;
  SaveWorldTimer(state);
  state.corruptionPercentage = WorldService::GetCorruptedCountriesPercent(false);
  state.countryDataList = WorldService::GetCountryDataList();
  state.worldLeaderList = WorldService::GetWorldLeaderDataList();
  state.assassinDataList = AssassinService::GetAssassinDataList();
  state.worldPoliceDataList = PoliceService::GetPolicesData();
  return state;
}

engine::Task<void> GameStateService::Setup(std::shared_ptr<GameState> statePtr) {
  if (!statePtr) throw std::invalid_argument("GameState setup: no state");
  // The state is kept alive by statePtr across the awaits.
  co_await RunSteps<GameState>(kSetupSteps, *statePtr, g_setup->setupObserver);
}

const std::vector<std::string_view>& GameStateService::SetupStepNames() {
  static const std::vector<std::string_view> names = StepNames<GameState>(kSetupSteps);
  return names;
}

void GameStateService::SetSetupObserver(std::function<void(std::string_view)> observer) {
  g_setup->setupObserver = std::move(observer);
}

}  // namespace graft
