/*
 * Brings the world up and owns the one engine component that other code reaches through static
 * calls. Start launches an asynchronous build, and its outcome is left in GameIsSetup, IsLoading
 * and WorldBuildFailure for others to read. The same component halts sound and the world timer
 * together, runs routines for callers and saves when the application is paused or quits. The
 * service functions at the end wrap the lookup of the engine and of the interface.
 */
#include "core/GameEngine.h"

#include "core/DataManagerService.h"
#include "core/GameStateService.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/scene/Scene.h"
#include "leaders/PortraitPartService.h"
#include "presentation/AudioService.h"
#include "screens/GameGUI.h"
#include "world/MapBuilder.h"
#include "world/WorldNavigation.h"
#include "world/WorldService.h"

namespace graft {
namespace {
// Both are handles, so a destroyed engine or interface reads as null here and does not dangle.
struct EngineState {
  engine::Handle<GameEngine> instance;
  engine::Handle<GameGUI> gui;
};
engine::StaticState<EngineState> g_engine;
}  // namespace

GameEngine* GameEngine::Instance() { return g_engine->instance.get(); }

void GameEngine::Awake() {
  // The first engine to wake keeps the place and a later one destroys its own object. Start and
  // OnDestroy make the same comparison, so a duplicate neither begins a second build nor clears
  // the entry of the real one.
  if (auto* existing = g_engine->instance.get(); existing && existing != this) {
    engine::Scene::Destroy(gameObject());
    return;
  }
  g_engine->instance = this;
  if (!engine::Scene::FindByName("WorldTimer") || !TimeService::GetWorldTimer())
    engine::Log::Warning("GameEngine could not find WorldTimer.");
}

void GameEngine::OnDestroy() {
  if (g_engine->instance.get() == this) g_engine->instance.Reset();
}

void GameEngine::Start() {
  if (g_engine->instance.get() != this) return;
  engine::Forget(StartUp());
}

namespace {
// The map is read (on the worker, where the runner asks for it) before the countries are
// made of it; the other loads go on meanwhile.
engine::Task<void> ReadMapThenBuildCountries() {
  co_await MapBuilder::PrepareBuiltInMapAsync();
  co_await WorldService::BuildCountryModelsAsync();
}

// The saved volumes apply before anything plays: the player's first frame has read the
// preferences file by now.
void ApplySavedVolumes() {
  auto* p = PlayerService::GetPlayer();
  const PlayerPreferences* prefs = p ? p->preferences.get() : nullptr;
  // Without a player or preferences both volumes are set to 1.
  AudioService::SetMusicVolume(prefs ? PlayerPreferencesService::GetFloatPreference(prefs, "musicVolume", 1) : 1.0f);
  AudioService::SetSoundVolume(prefs ? PlayerPreferencesService::GetFloatPreference(prefs, "soundVolume", 1) : 1.0f);
}
}  // namespace

engine::Task<void> GameEngine::StartUp() {
  ApplySavedVolumes();
  co_await FinishWorldBuild(BuildWorld());
}

// Awaits the build and turns an exception into state that can be read later. StartUp is launched
// with Forget and has no caller waiting on it, so the failure has to be recorded here.
engine::Task<void> GameEngine::FinishWorldBuild(engine::Task<void> build) {
  engine::Handle<GameEngine> self(this);
  std::optional<std::string> failure;
  try {
    co_await build;
  } catch (const std::exception& e) {
    // An empty message is replaced, so WorldBuildFailure is not left blank after a failure.
    failure = *e.what() ? std::string(e.what()) : std::string("an error without a message");
  } catch (...) {
    failure = "an error of an unknown kind";
  }
  if (failure && self) {
    self->GameIsSetup = false;
    self->IsLoading = false;
    self->WorldBuildFailure = *failure;
    engine::Log::Error("GameEngine failed while building world: " + *failure);
  }
}

engine::Task<void> GameEngine::BuildWorld() {
  GameIsSetup = false;
  IsLoading = true;
  // Taken before the first wait, because the engine may be destroyed during one and this would
  // then be invalid.
  engine::Handle<GameEngine> self(this);
  std::vector<engine::Task<void>> loads;
  loads.push_back(PortraitPartService::LoadAvailablePartsAsync());
  loads.push_back(ReadMapThenBuildCountries());
  loads.push_back(AudioService::PreloadMusicTheme("music_main"));
  // The three loads overlap, and all of them must finish before the countries are generated.
  co_await engine::WhenAll(std::move(loads));
  co_await WorldService::GenerateCountriesByBaseDefinition();
  if (!self) co_return;
  // Navigation is built before GameIsSetup turns true, so code that polls the flag does not find a
  // world without it.
  WorldNavigation::Build();
  self->GameIsSetup = true;
  self->IsLoading = false;
}

// Pausing is a flag and not a count: two calls to Pause are undone by one Unpause. The early
// return also keeps the sound and the timer from being paused twice.
void GameEngine::Pause() {
  if (IsPaused) return;
  AudioService::PausePauseAwareSfx();
  if (auto* timer = TimeService::GetWorldTimer()) timer->Pause();
  IsPaused = true;
}

void GameEngine::Unpause() {
  if (!IsPaused) return;
  AudioService::UnpausePauseAwareSfx();
  if (auto* timer = TimeService::GetWorldTimer()) timer->Resume();
  IsPaused = false;
}

bool GameEngine::Available() const { return !isQuitting_ && isActiveAndEnabled(); }

// A refused routine gives back an empty id, which StopRunningRoutine ignores, so callers may pass
// the result on without testing it.
engine::RoutineId GameEngine::RunRoutine(std::optional<engine::Routine> routine) {
  if (!routine) {
    engine::Log::Warning("GameEngine.RunCoroutine was called with a null routine.");
    return {};
  }
  if (!Available()) {
    engine::Log::Warning("GameEngine.RunCoroutine was called while GameEngine is unavailable.");
    return {};
  }
  return StartRoutine(std::move(*routine));
}

void GameEngine::StopRunningRoutine(engine::RoutineId id) {
  if (!id || !Available()) return;
  StopRoutine(id);
}

void GameEngine::StopAllRunningRoutines() {
  if (!Available()) return;
  StopAllRoutines();
}

engine::RoutineId GameEngine::Run(std::optional<engine::Routine> routine) {
  auto* engine = Instance();
  if (!engine) {
    engine::Log::Warning("GameEngine.Run was called before GameEngine.Instance was available.");
    return {};
  }
  return engine->RunRoutine(std::move(routine));
}

void GameEngine::Stop(engine::RoutineId id) {
  if (auto* engine = Instance()) engine->StopRunningRoutine(id);
}

// Saves only a loaded, running game whose state counts as savable. The preferences are written
// after the same checks, so leaving from the main menu with no game running does not write them
// here.
void GameEngine::SaveForApplicationLifecycle() {
  if (isQuitting_ || IsLoading || !GameIsRunning || !CurrentGameState) return;
  if (!GameStateService::IsSavable(CurrentGameState.get())) return;
  GameEngineService::SaveGame();
  auto* player = PlayerService::GetPlayer();
  if (player && player->preferences) DataManagerService::SavePreferences(*player->preferences);
}

void GameEngine::OnApplicationPause(bool paused) {
  if (paused) SaveForApplicationLifecycle();
}

void GameEngine::OnApplicationQuit() {
  // The save must come before the flag, since SaveForApplicationLifecycle returns at once when
  // isQuitting_ is set.
  SaveForApplicationLifecycle();
  isQuitting_ = true;
}

// ---- GameEngineService -------------------------------------------------------------

GameEngine* GameEngineService::Engine() {
  auto* e = GameEngine::Instance();
  if (!e) engine::Log::Error("GameEngine not found in scene!");
  return e;
}

bool GameEngineService::IsGameSetup() {
  // Asks for the instance directly, not through Engine(), so a missing engine means "not set up"
  // and logs no error.
  auto* e = GameEngine::Instance();
  return e && e->GameIsSetup;
}

void GameEngineService::SetIsRunning(bool running) {
  if (auto* e = GameEngine::Instance()) e->SetRunning(running);
}

GameGUI* GameEngineService::GetGameGUI() {
  // The interface is searched for by name only while the handle is empty. A failed search stores
  // null, so the next call tries again.
  if (auto* g = g_engine->gui.get()) return g;
  auto* go = engine::Scene::FindByName("GameGUI");
  auto* g = go ? go->GetComponent<GameGUI>() : nullptr;
  g_engine->gui = g;
  return g;
}

}  // namespace graft
