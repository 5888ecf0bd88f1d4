// graft: the game's executable. Parses the command line, then runs the frame loop
// headless or in a window until the run ends.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "core/GameScene.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace {

int RunHeadless(const graft::app::Options& options) {
  const double kFrame = 1.0 / 60.0;
  graft::BuildGameScene();
  long long frames = options.frames.value_or(-1);
  for (long long i = 0; frames < 0 || i < frames; ++i) engine::FrameLoop::RunFrame(kFrame);
  engine::Scene::SendApplicationQuit();
  engine::Scene::Clear();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = graft::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "graft: %s\n%s", error.c_str(), graft::app::Usage());
    return 2;
  }
  if (options->showHelp) {
    std::fputs(graft::app::Usage(), stdout);
    return 0;
  }
  if (options->showVersion) {
    std::printf("graft %s\n", GRAFT_VERSION);
    return 0;
  }
  if (!options->dataDir.empty()) engine::Files::SetDataDir(options->dataDir);
  if (options->headless) return RunHeadless(*options);
  std::fprintf(stderr, "graft: this build has no window yet; run with --headless\n");
  return 1;
}
