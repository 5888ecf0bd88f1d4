/*
 * Reads a test script into lines and plays them as a routine over many frames, turning commands
 * into injected touches, camera moves, waits and checks. ParseScript refuses unknown commands and
 * wrong argument counts up front, and Play indexes the words relying on that. Start launches Play
 * over the stored lines. The first failing line goes through Fail, which records the reason and
 * ends the run; otherwise the run finishes after the last line. Touches are aimed at an object's
 * rectangle or at a leader's projected position, both in input coordinates.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "presentation/CameraModel.h"

namespace graft::app {
namespace {
// Down, move and up carry the same id, so the input sees them as one finger's gesture.
constexpr int kFinger = 7;
// The limit for a wait-until that gives no frame count of its own.
constexpr int kDefaultWaitFrames = 600;

// A new command needs an entry here, a count in ArgCountOk and a branch in Play. Without the count
// it is refused as having the wrong number of arguments; without the branch it would pass and do
// nothing.
const char* kCommands[] = {"wait", "wait-until", "tap",    "tap-leader", "pan-to",    "zoom",
                           "hold", "drag",       "select", "expect",     "screenshot"};

// The counts include the command itself, so "wait 30" has 2 words. ParseScript gathers the option
// of select into one word.
bool ArgCountOk(const ScriptLine& l) {
  const std::string& c = l.words[0];
  const std::size_t n = l.words.size();
  if (c == "wait" || c == "tap" || c == "tap-leader" || c == "pan-to" || c == "screenshot") return n == 2;
  if (c == "zoom") return n == 2 || n == 3;
  if (c == "wait-until") return n == 3 || n == 4;
  if (c == "hold" || c == "drag" || c == "expect") return n == 3;
  if (c == "select") return n >= 3;
  return false;
}

// Lets an option be matched by what the player reads: "<b>Gold</b>" becomes "Gold".
std::string StripTags(const std::string& s) {
  static const std::regex tags("<[^>]*>");
  return std::regex_replace(s, tags, "");
}

// The object's own text wins over one in its children, so a script can name a button and need not
// know the path of its label.
engine::ui::Text* TextOf(engine::GameObject* o) {
  if (!o) return nullptr;
  if (auto* t = o->GetComponent<engine::ui::Text>()) return t;
  return o->GetComponentInChildren<engine::ui::Text>(true);
}

// The object's centre in input coordinates (bottom-left origin), or false when it has no
// rectangle on screen.
bool ScreenPoint(engine::GameObject* o, glm::vec2& out) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt) return false;
  // Brings the layout up to date first; otherwise a rectangle changed earlier in this frame could
  // still be read at its old place.
  engine::ui::Canvas::ForceUpdateCanvases();
  out = engine::Screen::FromTopLeft(rt->ScreenRect().center());
  return true;
}

// Where the leader's piece is drawn, in input coordinates, on screen or not; false when there
// is no such piece or it lies behind the camera.
bool LeaderProjection(const std::string& formatName, glm::vec2& out, std::string& why) {
  graft::WorldLeader* leader = graft::WorldLeaderService::GetWorldLeader(formatName);
  engine::Camera* camera = engine::Camera::main();
  if (!leader || !camera) {
    why = leader ? "no main camera" : "no leader in " + formatName;
    return false;
  }
  const glm::vec3 p = camera->WorldToScreenPoint(leader->gameObject()->transform().position());
  // z is the depth in front of the camera. At zero or below, x and y mark no place a finger could
  // aim at.
  if (p.z <= 0) {
    why = "the leader of " + formatName + " is behind the camera";
    return false;
  }
  out = {p.x, p.y};
  return true;
}

// The stricter form, for touches: the point must also lie on the screen, edges included. pan-to
// uses LeaderProjection instead, because the leaders it looks for may be off screen.
bool LeaderPoint(const std::string& formatName, glm::vec2& out, std::string& why) {
  if (!LeaderProjection(formatName, out, why)) return false;
  if (out.x < 0 || out.y < 0 || out.x > float(engine::Screen::width()) || out.y > float(engine::Screen::height())) {
    why = "the leader of " + formatName + " is off screen";
    return false;
  }
  return true;
}

// The whole word must be a number: "3s" fails on the leftover letter, and "inf", "nan" or "1e999"
// fail as not finite. out is overwritten even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

namespace {
bool Blank(char c) { return c == ' ' || c == '\t'; }

// Reads the word at or after `at` into `word` and moves `at` past it; false at the end of the
// line or, with `error` set, on a quote left open or text glued to a closing quote. A word
// that opens with a double quote runs to the next unescaped one (\" and \\ inside stand for
// a quote and a backslash), so a path through "Scroll View" stays one word; any other word
// is taken literally up to the next blank, quotes and backslashes included.
bool NextWord(const std::string& text, std::size_t& at, std::string& word, std::string& error) {
  while (at < text.size() && Blank(text[at])) ++at;
  // Returns with error untouched, which is how the caller tells the end of the line from a bad
  // quote.
  if (at >= text.size()) return false;
  word.clear();
  if (text[at] != '"') {
    while (at < text.size() && !Blank(text[at])) word += text[at++];
    return true;
  }
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    // Steps over the backslash so that the next line adds the escaped character itself and the
    // loop does not take it for the closing quote. Before any other character the backslash stays,
    // so \d in a quoted pattern survives.
    if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) ++at;
    word += text[at];
  }
  if (at >= text.size()) {
    error = "a quote is not closed";
    return false;
  }
  // Moves past the closing quote; only a blank or the end of the line may follow.
  if (++at < text.size() && !Blank(text[at])) {
    error = "text follows a closing quote";
    return false;
  }
  return true;
}
}  // namespace

// Lines are appended as they pass, so after a failure the earlier ones are still in lines. The
// count includes blank and comment lines, so the reported number matches the script's own.
bool ParseScript(const std::string& source, std::vector<ScriptLine>& lines, std::string& error) {
  std::istringstream in(source);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // getline cuts at the newline only; the carriage return of a Windows line ending would
    // otherwise stick to the last word.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t first = text.find_first_not_of(" \t");
    // A # starts a comment only as the first character after blanks; further on it is part of a
    // word.
    if (first == std::string::npos || text[first] == '#') continue;
    ScriptLine line{number, text, {}};
    std::string why;
    auto fail = [&](const std::string& reason) {
      error = "line " + std::to_string(number) + ": " + text + ": " + reason;
      return false;
    };
    std::size_t at = 0;
    // The option text of `select` is the rest of the line, blanks and all, or one quoted word.
    bool select = false;
    // For select the loop stops after the command and the object path, leaving at just behind the
    // path. From "select Menu/Size Very large" it takes "select" and "Menu/Size", and the rest is
    // handled below.
    for (std::string w; !(select && line.words.size() == 2) && NextWord(text, at, w, why);) {
      line.words.push_back(w);
      select = line.words[0] == "select";
    }
    if (!why.empty()) return fail(why);
    if (select && line.words.size() == 2) {
      std::string rest = text.substr(at);
      // If only blanks are left, the search finds nothing and the erase empties the string.
      rest.erase(0, rest.find_first_not_of(" \t"));
      if (!rest.empty() && rest[0] == '"') {
        std::size_t end = 0;
        std::string option, extra;
        if (!NextWord(rest, end, option, why)) return fail(why);
        if (NextWord(rest, end, extra, why) || !why.empty()) return fail("text follows the quoted option");
        rest = option;
      }
      // An empty option adds no word, so the line then fails the argument count.
      if (!rest.empty()) line.words.push_back(rest);
    }
    bool known = false;
    // words[0] exists by now: the line has a character that is not blank, and a bad quote has
    // already returned.
    for (const char* c : kCommands) known = known || line.words[0] == c;
    if (!known || !ArgCountOk(line)) return fail(known ? "wrong number of arguments" : "unknown command");
    lines.push_back(std::move(line));
  }
  return true;
}

// Needs lines filled beforehand. Play walks that vector by reference across frames, so it must not
// be changed while the script runs.
void ScriptRunner::Start() {
  // The script's finger is a touchscreen's, as the display reports once a real finger lands:
  // the camera reads touches only from one.
  engine::Input::SetDevices(true, engine::Input::mousePresent(), engine::Input::keyboardPresent(),
                            engine::Input::isMobilePlatform());
  StartRoutine(Play());
}

// Play calls this in its co_return, so no later line runs. failure_ is set only here, while
// finished_ is also set at a normal end; the two together tell the outcome.
void ScriptRunner::Fail(const ScriptLine& line, const std::string& why) {
  failure_ = "script line " + std::to_string(line.number) + ": " + line.text + ": " + why;
  engine::Log::Error(failure_);
  finished_ = true;
}

engine::Routine ScriptRunner::Play() {
  // Let the first frame's components start before the first action.
  co_await engine::wait::NextFrame{};
  for (const ScriptLine& line : lines) {
    const std::string& cmd = line.words[0];
    const std::string arg = line.words.size() > 1 ? line.words[1] : "";
    engine::Log::Info("script: " + line.text);
    if (cmd == "wait") {
      double n = 0;
      if (!ParseNumber(arg, n) || n < 0) co_return Fail(line, "not a frame count");
      // The count is cut to a whole number: "wait 2.9" waits 2 frames, and "wait 0" goes straight
      // on.
      for (int i = 0; i < int(n); ++i) co_await engine::wait::NextFrame{};
    } else if (cmd == "wait-until") {
      const bool wantActive = line.words[2] == "active";
      if (!wantActive && line.words[2] != "inactive") co_return Fail(line, "expected active or inactive");
      double limit = kDefaultWaitFrames;
      if (line.words.size() == 4 && (!ParseNumber(line.words[3], limit) || limit < 0))
        co_return Fail(line, "not a frame count");
      int frames = 0;
      while (true) {
        engine::GameObject* o = engine::Scene::Find(arg);
        // A missing object counts as inactive, so waiting for it to be inactive succeeds at once.
        if ((o && o->activeInHierarchy()) == wantActive) break;
        // The state is checked before the limit. With a limit of 2 it is checked three times with
        // two frames between, and a limit of 0 checks once without waiting.
        if (frames++ >= int(limit)) co_return Fail(line, "still " + std::string(wantActive ? "inactive" : "active"));
        co_await engine::wait::NextFrame{};
      }
    } else if (cmd == "tap" || cmd == "tap-leader" || cmd == "hold") {
      glm::vec2 p;
      std::string why;
      // tap and hold accept a leader too, as "leader:" followed by the country's name; the 7
      // characters of the prefix are cut off below.
      const bool leader = cmd == "tap-leader" || arg.rfind("leader:", 0) == 0;
      const std::string target = cmd == "tap-leader" ? arg : (leader ? arg.substr(7) : arg);
      if (leader) {
        if (!LeaderPoint(target, p, why)) co_return Fail(line, why);
      } else {
        engine::GameObject* o = engine::Scene::Find(target);
        if (!o) co_return Fail(line, "no such object");
        if (!o->activeInHierarchy()) co_return Fail(line, "not active");
        if (!ScreenPoint(o, p)) co_return Fail(line, "not on the interface");
      }
      double seconds = 0;
      if (cmd == "hold" && (!ParseNumber(line.words[2], seconds) || seconds < 0))
        co_return Fail(line, "not a number of seconds");
      // Press and release fall in different frames even when seconds is 0, so the press can be
      // seen before it ends. Two more frames pass before the next command looks at the result.
      engine::Input::InjectTouchDown(kFinger, p);
      co_await engine::wait::NextFrame{};
      if (seconds > 0) co_await engine::wait::RealSeconds{seconds};
      engine::Input::InjectTouchUp(kFinger, p);
      co_await engine::wait::NextFrame{};
      co_await engine::wait::NextFrame{};
    } else if (cmd == "pan-to") {
      // Finger drags across the map, each at most a third of the screen, until the leader's
      // piece stands in the middle half of it.
      const glm::vec2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
      const glm::vec2 centre = screen * 0.5f;
      bool there = false;
      for (int drag = 0; drag < 12 && !there; ++drag) {
        glm::vec2 p;
        std::string why;
        // Measured anew before each drag, since the map need not have moved exactly as far as the
        // finger.
        if (!LeaderProjection(arg, p, why)) co_return Fail(line, why);
        const glm::vec2 off = p - centre;
        if (std::abs(off.x) <= screen.x * 0.25f && std::abs(off.y) <= screen.y * 0.25f) {
          there = true;
          break;
        }
        // The finger moves against the offset to pull the leader towards the centre. On a 1200 by
        // 900 screen a leader at (1100, 450) is 500 right of centre, beyond the allowed 300, so
        // the drag goes 400 to the left, a third of the width.
        const glm::vec2 step = glm::clamp(-off, -screen / 3.0f, screen / 3.0f);
        engine::Input::InjectTouchDown(kFinger, centre);
        co_await engine::wait::NextFrame{};
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i) {
          engine::Input::InjectTouchMove(kFinger, centre + step * (float(i) / kSteps));
          co_await engine::wait::NextFrame{};
        }
        engine::Input::InjectTouchUp(kFinger, centre + step);
        for (int i = 0; i < 20; ++i) co_await engine::wait::NextFrame{};  // the camera settles
      }
      if (!there) co_return Fail(line, "the map did not bring the leader of " + arg + " to the middle");
    } else if (cmd == "zoom") {
      // Through the camera model, as the wheel and a focus do, so its limits and ZoomChange
      // hold; over a leader at once, as a focus would end, without waiting on game time.
      auto* object = engine::Scene::Find("Main Camera");
      auto* model = object ? object->GetComponent<graft::CameraModel>() : nullptr;
      if (!model) co_return Fail(line, "no camera model on Main Camera");
      double height = 0;
      if (arg == "closest") height = model->MinZoom();
      else if (arg == "farthest") height = model->MaxZoom();
      else if (!ParseNumber(arg, height)) co_return Fail(line, "not closest, farthest or a height");
      if (line.words.size() == 3) {
        graft::WorldLeader* leader = graft::WorldLeaderService::GetWorldLeader(line.words[2]);
        if (!leader) co_return Fail(line, "no leader in " + line.words[2]);
        const glm::vec3 p = leader->gameObject()->transform().position();
        // Keeps the camera's height and shifts only its ground position; the zoom below then sets
        // the height.
        model->PanTo({p.x, object->transform().position().y, p.z - graft::CameraModel::FocusSouthOffset});
      }
      // ZoomBy takes a difference, not a height: with the camera at 50 and 20 asked for, it gets
      // 30.
      model->ZoomBy(object->transform().position().y - float(height));
      co_await engine::wait::NextFrame{};
    } else if (cmd == "drag") {
      double fraction = 0;
      if (!ParseNumber(line.words[2], fraction) || fraction < 0 || fraction > 1)
        co_return Fail(line, "not a fraction from 0 to 1");
      engine::GameObject* o = engine::Scene::Find(arg);
      auto* slider = o ? o->GetComponent<engine::ui::Slider>() : nullptr;
      if (!slider) co_return Fail(line, "no slider there");
      if (!o->activeInHierarchy()) co_return Fail(line, "not active");
      engine::GameObject* handle = o->Find("Handle Slide Area/Handle");
      engine::GameObject* area = o->Find("Handle Slide Area");
      glm::vec2 from, dummy;
      // The area's point itself is not used; the call makes sure the area has a rectangle, which
      // is read two lines below.
      if (!handle || !area || !ScreenPoint(handle, from) || !ScreenPoint(area, dummy))
        co_return Fail(line, "the slider has no handle");
      const auto r = area->GetComponent<engine::ui::RectTransform>()->ScreenRect();
      // The fraction runs along the slide area from its left edge, at mid height: with x 100,
      // width 200 and fraction 0.25 the finger ends at x 150.
      const glm::vec2 to = engine::Screen::FromTopLeft({r.x + r.width * float(fraction), r.y + r.height / 2});
      engine::Input::InjectTouchDown(kFinger, from);
      co_await engine::wait::NextFrame{};
      constexpr int kSteps = 6;
      for (int i = 1; i <= kSteps; ++i) {
        engine::Input::InjectTouchMove(kFinger, from + (to - from) * (float(i) / kSteps));
        co_await engine::wait::NextFrame{};
      }
      engine::Input::InjectTouchUp(kFinger, to);
      co_await engine::wait::NextFrame{};
      co_await engine::wait::NextFrame{};
    } else if (cmd == "select") {
      engine::GameObject* o = engine::Scene::Find(arg);
      auto* dropdown = o ? o->GetComponent<engine::ui::Dropdown>() : nullptr;
      if (!dropdown) co_return Fail(line, "no dropdown there");
      glm::vec2 p;
      if (!o->activeInHierarchy() || !ScreenPoint(o, p)) co_return Fail(line, "not active");
      engine::Input::InjectTouchDown(kFinger, p);
      co_await engine::wait::NextFrame{};
      engine::Input::InjectTouchUp(kFinger, p);
      co_await engine::wait::NextFrame{};
      co_await engine::wait::NextFrame{};
      // Asked for only after the tap and its frames, because the tap is what opens the list.
      engine::GameObject* list = dropdown->list();
      if (!list) co_return Fail(line, "the list did not open");
      engine::GameObject* item = nullptr;
      // Keeps the first active label that contains the wanted text, so "10" would also pick "100"
      // if that came first. The touch goes to the label's parent.
      list->Walk([&](engine::GameObject* g) {
        if (item) return false;
        if (g->name() == "Item Label" && g->activeInHierarchy())
          if (auto* t = g->GetComponent<engine::ui::Text>(); t && StripTags(t->text()).find(line.words[2]) != std::string::npos)
            item = g->parent();
        return true;
      });
      if (!item) co_return Fail(line, "no option containing \"" + line.words[2] + "\"");
      // Long lists scroll: bring the option into the list's view first.
      if (!ScreenPoint(item, p)) co_return Fail(line, "the option has no rectangle");
      const auto view = list->GetComponent<engine::ui::RectTransform>()->ScreenRect();
      // ScreenRect is measured from the top left, so the input point is turned back before the two
      // are compared.
      const glm::vec2 tl = engine::Screen::ToTopLeft(p);
      if (tl.y < view.y || tl.y > view.y + view.height) {
        if (auto* scroll = list->GetComponent<engine::ui::ScrollRect>()) {
          auto* content = scroll->content();
          const auto c = content->ScreenRect();
          const float span = c.height - view.height;
          if (span > 0) {
            // Aims to put the option in the middle of the view; position 1 is the top of the list.
            // With content 600 high, a view of 200 and an option 350 down, wanted is 250 of a span
            // of 400, giving 0.375. The clamp holds options near either end at that end.
            const float wanted = (tl.y - c.y) - view.height / 2;
            scroll->SetVerticalNormalizedPosition(1 - std::clamp(wanted / span, 0.0f, 1.0f));
          }
          co_await engine::wait::NextFrame{};
          // Scrolling has moved the option, so its point is read again before the tap.
          if (!ScreenPoint(item, p)) co_return Fail(line, "the option has no rectangle");
        }
      }
      engine::Input::InjectTouchDown(kFinger, p);
      co_await engine::wait::NextFrame{};
      engine::Input::InjectTouchUp(kFinger, p);
      co_await engine::wait::NextFrame{};
      co_await engine::wait::NextFrame{};
    } else if (cmd == "expect") {
      engine::GameObject* o = engine::Scene::Find(arg);
      const std::string& what = line.words[2];
      if (what == "active" || what == "inactive") {
        // Here too a missing object passes as inactive; when active was expected, the message
        // tells a missing object from an inactive one.
        if ((o && o->activeInHierarchy()) != (what == "active"))
          co_return Fail(line, o ? (o->activeInHierarchy() ? "active" : "inactive") : "no such object");
      } else if (what.rfind("text~", 0) == 0) {
        engine::ui::Text* t = TextOf(o);
        if (!t) co_return Fail(line, "no text there");
        std::regex pattern;
        try {
          // The pattern is compiled when the line is played, not when the script is parsed. It is
          // searched for, so a part of the text is enough, and unlike select it sees the text with
          // its tags. A pattern with blanks needs the whole word in quotes.
          pattern = std::regex(what.substr(5), std::regex::ECMAScript);
        } catch (const std::regex_error&) {
          co_return Fail(line, "not a regular expression");
        }
        if (!std::regex_search(t->text(), pattern)) co_return Fail(line, "the text is \"" + t->text() + "\"");
      } else {
        co_return Fail(line, "expected active, inactive or text~REGEX");
      }
    } else if (cmd == "screenshot") {
      // Without a screenshot function the line is skipped with a warning, so the same script can
      // run where there is no display.
      if (!saveScreenshot) {
        engine::Log::Warning("script: no display, screenshot " + arg + " skipped");
        continue;
      }
      // Capturing is switched on two frames ahead, so that frames have passed with it on before
      // the picture is saved.
      if (captureFrames) captureFrames(true);
      co_await engine::wait::NextFrame{};
      co_await engine::wait::NextFrame{};
      std::string error;
      const bool ok = saveScreenshot(arg, error);
      // Switched off before the result is looked at, so a failed screenshot does not leave
      // capturing on.
      if (captureFrames) captureFrames(false);
      if (!ok) co_return Fail(line, "screenshot failed: " + error);
    }
  }
  finished_ = true;
}

}  // namespace graft::app
