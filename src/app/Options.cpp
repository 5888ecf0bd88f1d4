/*
 * Turns the command line into an Options value, or into a one-line error. ParseOptions walks the
 * arguments, finds each flag in kOptions and lets that entry's apply function check and store the
 * value. Once every argument is stored, CheckCombination tests how they go together, so the order
 * of flags does not matter to those rules. Usage prints from the same table, which keeps the help
 * and the parser in step.
 */
#include "app/Options.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "core/GameStateService.h"
#include "core/records/RecordChecks.h"
#include "core/WorldTimer.h"

namespace graft::app {
namespace {
using Start = SessionPlan::Start;

// Accepts only text that is a non-negative number from end to end. "12x" fails because parsing
// stops at the x, "-5" parses but fails the sign test, and a number too large for long long sets
// ec. The output may have been written even when the result is false, so callers pass a local and
// copy it on success.
bool ParseCount(std::string_view text, long long& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size() && out >= 0;
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "12x34x5" fails on its second
// part, "34x5". Both sides are checked before w or h is written, so a refused size leaves them as
// they were.
bool ParseSize(std::string_view text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  long long a = 0, b = 0;
  if (!ParseCount(text.substr(0, x), a) || !ParseCount(text.substr(x + 1), b)) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// Returns true so that an apply function can end with it. A later start flag overwrites an earlier
// one here; the conflict is caught by the count ParseOptions keeps.
bool Choose(Options& o, Start start) {
  o.start = start;
  return true;
}

// Names must match exactly, case included. Demo::None has no name in the table, so it can only be
// had by leaving the flag out.
bool SetDemo(Options& o, std::string_view v) {
  static constexpr std::array<std::pair<std::string_view, Demo>, 6> kDemos{{{"render", Demo::Render},
                                                                            {"bench", Demo::Bench},
                                                                            {"ui", Demo::Ui},
                                                                            {"world", Demo::World},
                                                                            {"portraits", Demo::Portraits},
                                                                            {"messages", Demo::Messages}}};
  for (const auto& [name, demo] : kDemos) {
    if (v == name) {
      o.demo = demo;
      return true;
    }
  }
  return false;
}

// These names must stay the same as the ones MessagesDemoDriver::Show compares against, because a
// name it does not know shows nothing.
bool SetPanel(Options& o, std::string_view v) {
  static constexpr std::array<std::string_view, 8> kPanels{"news", "portrait", "intel",   "leader",
                                                           "boss", "tutorial", "log",     "bubbles"};
  for (std::string_view name : kPanels)
    if (v == name) {
      o.panel = v;
      return true;
    }
  return false;
}

// A relative --load path names a file from where the command was typed: resolved here,
// once, so the check and the read see the same file.
bool SetLoad(Options& o, std::string_view v) {
  if (v.empty()) return false;
  std::error_code ec;
  const auto full = std::filesystem::absolute(std::filesystem::path(v), ec);
  if (ec) return false;
  // Normalising works on the text alone, so "/a/b/../c" becomes "/a/c" without the file having to
  // exist.
  o.loadFile = full.lexically_normal().string();
  return Choose(o, Start::Load);
}

// The order here is the order of the help. Apply functions capture nothing, which lets them
// convert to the plain function pointer in OptionSpec. Several store the value before judging it;
// that does no harm because ParseOptions discards the whole Options on a refusal. Switches return
// the result of their assignment, which is true. A new entry also needs the array size raised.
const std::array<OptionSpec, 27> kOptions{{
    {"--headless", "", "no window, GPU or audio; fixed 1/60 s frames, as fast as possible", "",
     [](Options& o, std::string_view) { return o.headless = true; }},
    {"--offscreen", "", "render without a display server", "",
     [](Options& o, std::string_view) { return o.offscreen = true; }},
    {"--frames", "N", "stop after N frames", "a whole number of frames",
     [](Options& o, std::string_view v) {
       long long n = 0;
       if (!ParseCount(v, n)) return false;
       // Zero is accepted and still counts as given, because the later check asks whether frames
       // holds a value, not whether it is above zero.
       o.frames = n;
       return true;
     }},
    {"--size", "WxH", "window or offscreen size (default 1280x720)", "WIDTHxHEIGHT (16 to 16384 each)",
     [](Options& o, std::string_view v) { return ParseSize(v, o.width, o.height); }},
    {"--screenshot", "FILE", "write the last frame to a PNG when the run ends", "a file name",
     [](Options& o, std::string_view v) {
       o.screenshot = v;
       return !v.empty();
     }},
    {"--demo", "NAME", "developer scene instead of the game: render, bench, ui, world, portraits, messages",
     "render, bench, ui, world, portraits or messages", SetDemo},
    {"--panel", "NAME", "what --demo messages shows: news, portrait, intel, leader, boss, tutorial, log, bubbles",
     "news, portrait, intel, leader, boss, tutorial, log or bubbles", SetPanel},
    {"--out", "FILE", "where --make-save writes", "a file name",
     [](Options& o, std::string_view v) {
       if (v.empty()) return false;
       // Relative to where graft was started, not to the data folder.
       std::error_code ec;
       // With an error code the call reports failure through ec instead of throwing, and the
       // option is then refused.
       o.out = std::filesystem::absolute(std::filesystem::path(v), ec).string();
       return !ec;
     }},
    {"--data-dir", "DIR", "where saves and preferences go (default $XDG_DATA_HOME/graft)", "a folder",
     [](Options& o, std::string_view v) {
       o.dataDir = v;
       return !v.empty();
     }},
    {"--script", "FILE", "play FILE's lines as a player's touches, from the menu (with --headless or --offscreen)",
     "a script file",
     [](Options& o, std::string_view v) {
       o.script = v;
       return !v.empty();
     }},
    {"--new-game", "", "start a new game and pick the homeland", "",
     [](Options& o, std::string_view) { return Choose(o, Start::NewGame); },
     "A session, played headless as a passive player (one of the first four):"},
    {"--resume", "", "continue the most recent playable save", "",
     [](Options& o, std::string_view) { return Choose(o, Start::Resume); }},
    {"--load", "FILE", "continue the save in FILE", "a save file", SetLoad},
    {"--scenario", "NAME", "play a built-in scenario", "the name of a built-in scenario",
     [](Options& o, std::string_view v) {
       // Only an empty name and "None" are refused here. Other names are stored unchecked, so a
       // misspelt scenario passes the parser.
       if (v.empty() || v == "None") return false;
       o.scenario = v;
       return Choose(o, Start::Scenario);
     }},
    {"--mode", "MODE", "Normal or NGPlus (new game)", "Normal or NGPlus",
     [](Options& o, std::string_view v) {
       if (v == "Normal") o.mode = GameMode::Normal;
       else if (v == "NGPlus") o.mode = GameMode::NGPlus;
       else return false;
       return true;
     }},
    {"--homeland", "NAME", "the homeland's country format name, e.g. CUBA (new game)",
     "a country format name (A-Z, 0-9, _), such as CUBA",
     [](Options& o, std::string_view v) {
       o.homeland = v;
       return checks::IsFormatName(v);
     }},
    {"--session-id", "ID", "a session id of the game's form, for a reproducible new game (or script)",
     "17 digits, '_' and 6 lower-case hex digits",
     [](Options& o, std::string_view v) {
       o.sessionId = v;
       return GameStateService::IsValidSessionId(v);
     }},
    {"--speed", "NAME", "Slower, Normal, Fast, Faster or Fastestest", "Slower, Normal, Fast, Faster or Fastestest",
     [](Options& o, std::string_view v) {
       o.speed = v;
       return WorldTimer::IsSpeedName(o.speed);
     }},
    {"--months", "N", "quit (and save) after N calendar months", "a whole number of months (0 to 1000000)",
     [](Options& o, std::string_view v) {
       long long n = 0;
       // The upper limit is tested before the cast, so the number is known to fit an int.
       if (!ParseCount(v, n) || n > 1000000) return false;
       o.months = static_cast<int>(n);
       return true;
     }},
    {"--end", "HOW", "once the run has started, end it: win, age or police", "win, age or police",
     [](Options& o, std::string_view v) {
       o.end = v;
       return v == "win" || v == "age" || v == "police";
     }},
    {"--make-save", "RECIPE",
     "make a built-in scenario's save (Foothold, Siege, Endgame) or the test fixture Midgame into --out FILE",
     "Foothold, Siege, Endgame or Midgame",
     [](Options& o, std::string_view v) {
       o.makeSave = v;
       // Making a save implies headless, with no need for the flag. This also means that
       // --make-save together with --screenshot is refused by the first rule in CheckCombination.
       o.headless = true;
       return v == "Foothold" || v == "Siege" || v == "Endgame" || v == "Midgame";
     }},
    {"--world-event-test", "[rules]",
     "after the homeland pick show the remaining world events one by one in test mode (with rules: those that hold)",
     "rules or nothing",
     [](Options& o, std::string_view v) {
       if (!v.empty() && v != "rules") return false;
       // Keeps three states: no value when the flag is absent, false for the flag alone and true
       // with "rules". Code that asks whether the test was requested must check for a value, not
       // for true.
       o.worldEventTestRules = v == "rules";
       return true;
     }},
    {"--summary", "", "print one JSON line about the session on exit", "",
     [](Options& o, std::string_view) { return o.summary = true; }},
    {"--stats", "", "print one JSON line of frame times, draw calls, triangles and peak memory on exit", "",
     [](Options& o, std::string_view) { return o.stats = true; }},
    {"--version", "", "print the version and exit", "",
     [](Options& o, std::string_view) { return o.showVersion = true; }},
    {"--help", "", "print this help and exit", "",
     [](Options& o, std::string_view) { return o.showHelp = true; }},
    {"-h", "", "", "", [](Options& o, std::string_view) { return o.showHelp = true; }},
}};

// Matches the whole flag, so abbreviations and "--flag=value" are not found. The pointer refers
// into the static table and stays valid.
const OptionSpec* Find(std::string_view flag) {
  for (const auto& spec : kOptions)
    if (spec.flag == flag) return &spec;
  return nullptr;
}

// How the options go together; empty when they do.
std::string CheckCombination(const Options& o, int starts) {
  // The rules run from top to bottom and the first broken one supplies the message, so a command
  // line with several conflicts reports one at a time.
  if (o.headless && !o.screenshot.empty()) return "--screenshot needs a display: use --offscreen instead of --headless";
  if (starts > 1) return "choose one of --new-game, --resume, --load and --scenario";
  // Looks at the stored values, not at which flags were typed. An explicit "--mode Normal" equals
  // the default and therefore passes with any kind of start.
  const bool newGameOnly = o.mode != GameMode::Normal || !o.homeland.empty();
  if (newGameOnly && o.start != Start::NewGame) return "--mode and --homeland go with --new-game";
  if (!o.sessionId.empty() && o.start != Start::NewGame && o.script.empty())
    return "--session-id goes with --new-game or --script";
  // months is tested for presence, so "--months 0" needs a session as well.
  if (o.start == Start::None && (o.months || !o.speed.empty() || o.summary))
    return "--months, --speed and --summary need a session: --new-game, --resume, --load or --scenario";
  if (o.worldEventTestRules && o.start == Start::None && o.script.empty())
    return "--world-event-test needs a session or --script";
  if (!o.panel.empty() && o.demo != Demo::Messages) return "--panel chooses what --demo messages shows";
  if (!o.script.empty() && o.demo != Demo::None) return "--script plays the game: leave out --demo";
  if (!o.end.empty() && o.start == Start::None) return "--end needs a session: --new-game, --resume, --load or --scenario";
  // start, script and demo must all be unset, and the output file is required. The rule after this
  // one covers the reverse case, --out without a recipe.
  if (!o.makeSave.empty() && (o.start != Start::None || !o.script.empty() || o.demo != Demo::None || o.out.empty()))
    return "--make-save RECIPE needs --out FILE and no session, script or demo";
  if (o.makeSave.empty() && !o.out.empty()) return "--out goes with --make-save";
  if (!o.script.empty() && !o.headless && !o.offscreen) return "--script runs with --headless or --offscreen";
  if (o.start != Start::None && o.demo != Demo::None) return "--demo shows a developer scene, not a session";
  if (o.start != Start::None && !o.headless && !o.offscreen)
    return "a session from the command line runs with --headless or --offscreen";
  // Nothing would ever end such a run.
  if (o.headless && o.start == Start::None && !o.frames && o.script.empty() && o.makeSave.empty() && !o.showHelp &&
      !o.showVersion)
    return "--headless needs a session (--new-game, --resume, --load or --scenario) or --frames N";
  return {};
}
}  // namespace

std::span<const OptionSpec> OptionTable() { return kOptions; }

std::string Usage() {
  std::string text = "usage: graft [options]\n";
  for (const auto& spec : kOptions) {
    // An entry with no help text is accepted by the parser but not listed, as with -h.
    if (spec.help.empty()) continue;
    if (!spec.heading.empty()) text += std::string(spec.heading) + "\n";
    std::string left = "  " + std::string(spec.flag);
    if (!spec.value.empty()) left += " " + std::string(spec.value);
    // Pads the left part to 22 columns, or by one space when it is longer. "  --frames N" is 12
    // characters and grows to 22; "  --world-event-test [rules]" is 28 and becomes 29, which
    // pushes its help text out of the column.
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    text += left + std::string(spec.help) + "\n";
  }
  return text;
}

// Stops at the first bad argument. A repeated flag is simply applied again, so its last value
// wins. --help and --version get no shortcut: the rest of the line must still be valid.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  int starts = 0;  // start flags that changed the session's start
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionSpec* spec = Find(arg);
    if (!spec) {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
    std::string_view value;
    // "[value]": taken only when a next word that is no option follows.
    if (spec->value.starts_with("[")) {
      // Only a leading "--" marks the next word as an option. Any other word is taken as the
      // value, so "--world-event-test foo" consumes foo and is then refused by apply.
      if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) value = argv[++i];
    } else if (!spec->value.empty()) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value (" + std::string(spec->value) + ")";
        return std::nullopt;
      }
      // A single dash gets past the test below, so "--frames -5" reaches ParseCount and is
      // reported as a bad number of frames.
      value = argv[++i];
      // Most likely a forgotten value: never take the next option as one.
      if (value.starts_with("--")) {
        error = std::string(arg) + " needs a value (" + std::string(spec->value) + "), not the option '" +
                std::string(value) + "'";
        return std::nullopt;
      }
    }
    const Start before = o.start;
    if (!spec->apply(o, value)) {
      error = spec->value.empty() ? std::string(spec->needs)
                                  : std::string(arg) + " needs " + std::string(spec->needs) + ", not '" +
                                        std::string(value) + "'";
      return std::nullopt;
    }
    // Counts changes of start, not start flags. "--new-game --load f" counts 2 and is refused
    // later, while "--load a --load b" counts 1 and keeps b.
    starts += o.start != before;
  }
  // An empty string means the options fit together, so success also clears whatever the caller had
  // in error.
  error = CheckCombination(o, starts);
  if (!error.empty()) return std::nullopt;
  return o;
}

}  // namespace graft::app
