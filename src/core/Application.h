#pragma once
// The application's end, asked for by the quit flow and honoured by the frame loop's owner
// (the runner stops after the frame in which it was asked).
namespace graft {

class Application {
 public:
  static void Quit();
  static bool IsQuitRequested();
};

}  // namespace graft
