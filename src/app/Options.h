#pragma once
// Command-line options of the graft executable.
#include <optional>
#include <string>

namespace graft::app {

struct Options {
  bool headless = false;
  bool offscreen = false;
  bool showVersion = false;
  bool showHelp = false;
  std::optional<long long> frames;  // stop after this many frames
  std::string dataDir;              // empty: the default data folder
  int width = 1280, height = 720;
  std::string screenshot;           // PNG written when the run ends
  std::string demo;                 // developer demo scene instead of the game: "render", "bench"
};

// Parses argv. On a bad flag or value returns nullopt and sets `error` to a one-line message.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace graft::app
