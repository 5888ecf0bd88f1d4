#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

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
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a display: use --offscreen instead of --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace graft::app
