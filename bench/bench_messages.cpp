// Message figures, headless, on the game scene: rebuilding the message log from a full
// history (80 records with rich text over three years), placing 90 speech bubbles over
// their targets in one frame, and one frame of the music component with a theme playing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEngine.h"
#include "core/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "presentation/AudioService.h"
#include "presentation/BubbleService.h"
#include "presentation/Bubbles.h"
#include "presentation/MessageFolder.h"
#include "presentation/Music.h"
#include "session/GameScene.h"

namespace {
namespace fs = std::filesystem;
using namespace graft;

constexpr double kFrame = 1.0 / 60.0;

// One game scene per benchmark call, built and torn down around it. It shares its name with the
// engine's type, so in this namespace the engine's must be written engine::Scene. No GameState is
// resumed here; the benchmarks work on what the built scene provides.
class Scene {
 public:
  Scene() {
    engine::Log::SetStderrEnabled(false);
    engine::ResetStatics();
    dir_ = fs::temp_directory_path() / ("graft-bench-messages-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Files::SetDataDir(dir_);
    BuildGameScene();
    engine::FrameLoop::RunFrame(kFrame);
    auto* camera = engine::Scene::Find("Main Camera");
    // Gives a fixed view, looking down on the origin from 40 up and 20 back; a Camera is added
    // only where the object has none.
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 40, -20});
    camera->transform().LookAt({0, 0, 0});
    if (!camera->GetComponent<engine::Camera>()) camera->AddComponent<engine::Camera>();
  }
  ~Scene() {
    // The statics go first, while the data folder still exists; the folder is deleted last, once
    // the data directory no longer points at it.
    engine::ResetStatics();
    engine::Files::SetDataDir({});
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
};

void BM_MessageLogRebuild(benchmark::State& state) {
  Scene scene;
  auto* history = PlayerService::GetPlayerHistoryData();
  for (int i = 0; i < 80; ++i) {
    auto n = std::make_shared<Notification>("<color=#BF2E2E>Coup</color> number " + std::to_string(i),
                                            std::string("The <b>generals</b> took the palace; the <i>president</i> "
                                                        "fled with the treasury. Markets closed at noon."),
                                            Notification::DisplayMode::Misc);
    // Integer division spreads the records over the years: 0 to 29 fall in 1960, 30 to 59 in 1961
    // and 60 to 79 in 1962.
    n->Year = 1960 + i / 30;
    history->recentNotifications.push_back(n);
  }
  MessageLog* log = MessageLog::Instance;
  log->Toggle();
  for (auto _ : state) {
    log->LoadMessages();
    // Forces the layout inside the timed loop, as no frame runs there to do it.
    engine::ui::Canvas::ForceUpdateCanvases();
  }
  state.counters["lines"] = static_cast<double>(log->content->gameObject()->childCount() - 1);
}
BENCHMARK(BM_MessageLogRebuild)->Unit(benchmark::kMillisecond);

void BM_SpeechBubblesPlaced(benchmark::State& state) {
  Scene scene;
  std::vector<SpeechBubble*> bubbles;
  for (int i = 0; i < 90; ++i) {
    auto* piece = engine::GameObject::Create("Leader" + std::to_string(i));
    // A grid of ten columns and nine rows, 3 apart: leader 0 stands at x -15, z -12 and leader 89
    // at x 12, z 12.
    piece->transform().SetPosition({static_cast<float>(i % 10) * 3 - 15, 0, static_cast<float>(i / 10) * 3 - 12});
    auto* box = piece->AddComponent<engine::BoxCollider>();
    // Centre 0.6 with height 1.2 puts the box's foot at y 0, level with the piece's own position.
    box->center = {0, 0.6f, 0};
    box->size = {0.45f, 1.2f, 0.45f};
    BubbleService::CreateSpeechBubble(piece, "!", 300);
  }
  engine::FrameLoop::RunFrame(kFrame);
  for (auto* b : engine::Scene::FindComponents<SpeechBubble>()) bubbles.push_back(b);
  for (auto _ : state)
    for (auto* b : bubbles) b->SetPositionToTarget(b->target.get());
  state.counters["bubbles"] = static_cast<double>(bubbles.size());
}
BENCHMARK(BM_SpeechBubblesPlaced)->Unit(benchmark::kMicrosecond);

void BM_MusicComponentFrame(benchmark::State& state) {
  Scene scene;
  AudioService::PlayTheme("music_game", 0.0f);
  for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(kFrame);
  Music* music = AudioService::GetMusic();
  // Calls the component directly, so the rest of the frame is not counted.
  for (auto _ : state) music->FrameStep();
}
BENCHMARK(BM_MusicComponentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
