#pragma once
// The desktop platform: an SDL window (or SDL's offscreen driver) with an OpenGL 3.3 core
// context, the GL renderer installed as the graphics backend, SDL input fed into
// engine::Input, and the SDL_mixer audio backend. No SDL or GL type appears here.
//
// Use:
//   engine::platform::DisplayOptions o;  o.offscreen = true;
//   if (!Display::Open(o, error)) ...;
//   while (!Display::quitRequested()) { Display::PumpEvents(); FrameLoop::RunFrame(dt); }
//   Display::CaptureFrames(true);  // before the last frame
//   Display::SaveScreenshot("out.png", error);
//   Display::Close();
// The renderer draws and presents in the frame's Render phase; PresentNow shows a picture
// before the first frame (the loading screen while the scene is being built).
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

struct DisplayOptions {
  int width = 1280, height = 720;
  bool offscreen = false;  // no display server: SDL's offscreen driver (EGL, software GL)
  bool vsync = true;       // windowed only
  bool audio = true;       // open an audio device (a missing device leaves audio silent)
  // Open the audio device and controllers only once PresentNow has shown the first picture,
  // so that the window is not blank while they start. Nothing may play before that.
  bool devicesAfterFirstPicture = false;
  std::string title = "graft";
};

class Display {
 public:
  // Opens the window and context. On failure returns false with a message saying what
  // was missing (no video driver, no GL 3.3 context, ...).
  static bool Open(const DisplayOptions& options, std::string& error);
  static void Close();
  static bool isOpen();

  // Reads the platform's events into engine::Input; window events become application
  // pause (minimised or unfocused) and quit requests. Call once before each frame.
  static void PumpEvents();
  // Draws what the scene shows now and presents it, outside the frame loop: no time passes
  // and no callback runs. Then opens the devices left for after the first picture.
  static void PresentNow();
  static bool quitRequested();
  // Why the display gave up after it opened (the renderer could not finish its set-up once
  // the first picture was shown), or empty; a quit is requested with it.
  static const std::string& failure();
  static void RequestQuit();

  struct ScreenshotInfo {
    int width = 0, height = 0;
    int distinctColors = 0;  // a blank frame has one
  };
  // While on, each presented frame is kept (a read-back per frame, so switch it on only
  // for the frames a screenshot may be taken of).
  static void CaptureFrames(bool on);
  // The most recent captured frame: rows top to bottom, RGBA8; empty before one was captured.
  static const std::vector<std::uint8_t>& capturedFrame(int& width, int& height);
  // Writes the most recent captured frame as a PNG.
  static bool SaveScreenshot(const std::string& path, std::string& error, ScreenshotInfo* info = nullptr);
  // Lets the captured frame go (a frame's worth of memory) once it has been written.
  static void ReleaseCapturedFrame();
  // Renderer and driver names ("4.5 (Core Profile) Mesa ...", "llvmpipe ...").
  static std::string rendererInfo();
  // Median and mean CPU time of the Render phase over the frames so far, milliseconds.
  static double renderMillisMedian();
};

}  // namespace engine::platform
