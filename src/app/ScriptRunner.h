#pragma once
// Plays a script of player actions against the running game, one line at a time, with
// pointers that go in as touches through engine::Input (so hit testing, routing, drag
// thresholds and real-time waits all run as for a player's finger):
//   wait N                          N frames
//   wait-until PATH active|inactive [N]   until the object is so, at most N frames (600)
//   tap PATH                        a touch on the object's centre, lifted the next frame
//   tap-leader FORMAT               a touch on that country's leader piece, through the main camera
//   pan-to FORMAT                   drags the map with a finger until that leader's piece is mid-screen
//   zoom closest|farthest|HEIGHT [FORMAT]  the camera to its lowest or highest zoom, or to
//                                   that height; with FORMAT, over that leader as a focus ends
//   hold PATH|leader:FORMAT SECONDS a touch held that long
//   drag PATH FRACTION              a slider's handle dragged to that place of its track (0..1)
//   select PATH TEXT                opens a dropdown and taps the first option containing TEXT
//                                   (the rest of the line, or one quoted word)
//   expect PATH active|inactive|text~REGEX
//   screenshot FILE                 the next drawn frame as a PNG (needs a display)
// A word in double quotes may hold blanks, as paths through a "Scroll View" do:
//   tap "GameGUI/Panel/Scroll View/Viewport/Content/Row"
// and inside the quotes \" is a quote and \\ a backslash; unquoted words are taken as they
// stand. Blank lines and lines starting with "#" are skipped. A failed line stops the script and
// names itself; the runner then asks for exit status 1.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace graft::app {

struct ScriptLine {
  int number = 0;
  std::string text;
  std::vector<std::string> words;
};

// Splits a script into its lines; `error` names the first line that is not a command.
bool ParseScript(const std::string& source, std::vector<ScriptLine>& lines, std::string& error);

class ScriptRunner : public engine::Component {
 public:
  std::vector<ScriptLine> lines;
  // Saves the frame drawn last (null: screenshots are refused).
  std::function<void(bool on)> captureFrames;
  std::function<bool(const std::string& path, std::string& error)> saveScreenshot;

  bool Finished() const { return finished_; }
  bool Failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 protected:
  void Start() override;

 private:
  engine::Routine Play();
  void Fail(const ScriptLine& line, const std::string& why);
  bool finished_ = false;
  std::string failure_;
};

}  // namespace graft::app
