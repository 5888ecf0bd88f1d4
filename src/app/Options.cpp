#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/GameStateService.h"
#include "core/RecordChecks.h"
#include "core/WorldTimer.h"

namespace graft::app {
namespace {
bool ParseCount(std::string_view text, long long& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size() && out >= 0;
}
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
}  // namespace

const char* Usage() {
  return "usage: graft [options]\n"
         "  --headless          no window, GPU or audio; fixed 1/60 s frames, as fast as possible\n"
         "  --offscreen         render without a display server\n"
         "  --frames N          stop after N frames\n"
         "  --size WxH          window or offscreen size (default 1280x720)\n"
         "  --screenshot FILE   write the last frame to a PNG when the run ends\n"
         "  --demo NAME         developer scene instead of the game: render, bench, ui, world\n"
         "  --data-dir DIR      where saves and preferences go (default $XDG_DATA_HOME/graft)\n"
         "A session, played headless as a passive player (one of the first four):\n"
         "  --new-game          start a new game and pick the homeland\n"
         "  --resume            continue the most recent playable save\n"
         "  --load FILE         continue the save in FILE\n"
         "  --scenario NAME     play a built-in scenario\n"
         "  --mode MODE         Normal or NGPlus (new game)\n"
         "  --homeland NAME     the homeland's country format name, e.g. CUBA (new game)\n"
         "  --session-id ID     a session id of the game's form, for a reproducible new game\n"
         "  --speed NAME        Slower, Normal, Fast, Faster or Fastestest\n"
         "  --months N          quit (and save) after N calendar months\n"
         "  --summary           print one JSON line about the session on exit\n"
         "  --stats             print one JSON line of frame times, draw calls, triangles and peak memory on exit\n"
         "  --version           print the version and exit\n"
         "  --help              print this help and exit\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--offscreen") {
      o.offscreen = true;
    } else if (arg == "--version") {
      o.showVersion = true;
    } else if (arg == "--help" || arg == "-h") {
      o.showHelp = true;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      if (!ParseCount(v, n)) {
        error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size needs WIDTHxHEIGHT (16 to 16384 each), not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (arg == "--demo") {
      if (!value(v)) return std::nullopt;
      if (v != "render" && v != "bench" && v != "ui" && v != "world") {
        error = "--demo needs render, bench, ui or world, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.demo = v;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = v;
    } else if (arg == "--new-game") {
      o.newGame = true;
    } else if (arg == "--resume") {
      o.resume = true;
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--load") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--load needs a save file";
        return std::nullopt;
      }
      o.loadFile = v;
    } else if (arg == "--scenario") {
      if (!value(v)) return std::nullopt;
      if (v.empty() || v == "None") {
        error = "--scenario needs the name of a built-in scenario";
        return std::nullopt;
      }
      o.scenario = v;
    } else if (arg == "--mode") {
      if (!value(v)) return std::nullopt;
      if (v != "Normal" && v != "NGPlus") {
        error = "--mode needs Normal or NGPlus, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.mode = v;
    } else if (arg == "--homeland") {
      if (!value(v)) return std::nullopt;
      if (!checks::IsFormatName(v)) {
        error = "--homeland needs a country format name (A-Z, 0-9, _), such as CUBA, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.homeland = v;
    } else if (arg == "--session-id") {
      if (!value(v)) return std::nullopt;
      if (!GameStateService::IsValidSessionId(v)) {
        error = "--session-id needs 17 digits, '_' and 6 lower-case hex digits, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.sessionId = v;
    } else if (arg == "--speed") {
      if (!value(v)) return std::nullopt;
      if (!WorldTimer::IsSpeedName(std::string(v))) {
        error = "--speed needs Slower, Normal, Fast, Faster or Fastestest, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.speed = v;
    } else if (arg == "--months") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      if (!ParseCount(v, n) || n > 1000000) {
        error = "--months needs a whole number of months (0 to 1000000), not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.months = static_cast<int>(n);
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a display: use --offscreen instead of --headless";
    return std::nullopt;
  }
  const int starts = int(o.newGame) + int(o.resume) + int(!o.loadFile.empty()) + int(!o.scenario.empty());
  if (starts > 1) {
    error = "choose one of --new-game, --resume, --load and --scenario";
    return std::nullopt;
  }
  const bool newGameOnly = o.mode != "Normal" || !o.homeland.empty() || !o.sessionId.empty();
  if (newGameOnly && !o.newGame) {
    error = "--mode, --homeland and --session-id go with --new-game";
    return std::nullopt;
  }
  if (starts == 0 && (o.months || !o.speed.empty() || o.summary)) {
    error = "--months, --speed and --summary need a session: --new-game, --resume, --load or --scenario";
    return std::nullopt;
  }
  if (starts == 1 && !o.demo.empty()) {
    error = "--demo shows a developer scene, not a session";
    return std::nullopt;
  }
  if (starts == 1 && !o.headless) {
    error = "a session from the command line runs with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace graft::app
