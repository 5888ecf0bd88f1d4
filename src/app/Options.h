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

  // A session to play headless (at most one of the four).
  bool newGame = false;
  bool resume = false;
  std::string loadFile;             // --load
  std::string scenario;             // --scenario
  std::string mode = "Normal";      // --mode, with --new-game
  std::string homeland;             // --homeland, with --new-game (default CUBA)
  std::string sessionId;            // --session-id, with --new-game
  std::string speed;                // --speed
  std::optional<int> months;        // --months
  bool summary = false;             // --summary
  bool stats = false;               // --stats
};

// Parses argv and checks every value's form. On a bad flag or value returns nullopt and
// sets `error` to a one-line message.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

}  // namespace graft::app
