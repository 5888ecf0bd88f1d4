#pragma once
// Command-line options of the graft executable: one table serves the parser and --help.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/SessionDriver.h"

namespace graft::app {

// Developer scenes shown instead of the game (app/DemoScenes.h).
enum class Demo { None, Render, Bench, Ui, World, Portraits, Messages };

struct Options {
  bool headless = false;
  bool offscreen = false;
  bool showVersion = false;
  bool showHelp = false;
  std::optional<long long> frames;  // stop after this many frames
  std::string dataDir;              // empty: the default data folder
  int width = 1280, height = 720;
  std::string screenshot;           // PNG written when the run ends
  Demo demo = Demo::None;
  std::string panel;                // what Demo::Messages shows (empty: news)
  std::string script;               // --script: a player's actions to play

  // A session to play headless.
  SessionPlan::Start start = SessionPlan::Start::None;
  std::string loadFile;             // Start::Load, absolute once parsed
  std::string scenario;             // Start::Scenario
  GameMode mode = GameMode::Normal; // with --new-game
  std::string homeland;             // with --new-game (empty: the game's default)
  std::string sessionId;            // with --new-game, or the script's first new game
  std::string speed;                // a calendar speed name
  std::optional<int> months;
  bool summary = false;
  bool stats = false;  // --stats
  std::string end;       // --end: "win", "age" or "police"
  std::string makeSave;  // --make-save: a scenario recipe's name
  std::string out;       // --out: where --make-save writes
  // --world-event-test [rules]: the world events in test mode after the homeland pick.
  std::optional<bool> worldEventTestRules;
};

// One option. `value` names the option's value in the help and is empty for a switch.
// `apply` checks and stores the value; when it refuses, the message is
// "<flag> needs <needs>, not '<value>'" (for a switch: `needs` alone).
struct OptionSpec {
  std::string_view flag;
  std::string_view value;
  std::string_view help;
  std::string_view needs;
  bool (*apply)(Options&, std::string_view value);
  std::string_view heading = {};  // a line of the help printed before this option
};

std::span<const OptionSpec> OptionTable();

// Parses argv against the table and checks how the options go together. On a bad flag,
// value or combination returns nullopt and sets `error` to a one-line message.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace graft::app
