// The SDL side of the desktop platform: window and GL context, events, presenting and
// screenshots.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/ControllerRumble.h"
#include "engine/platform/Display.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"

namespace engine::platform {
namespace {

struct DisplayState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<AudioBackend> audio;
  int renderHook = 0;
  bool quit = false;
  bool appPaused = false;
  bool minimised = false, focused = true;
  bool offscreen = false;  // no pointer ever rests on the window
  bool audioLater = false, controllersLater = false;  // opened after the first picture
  bool setUpFinished = false;  // the renderer's programs not needed for the first picture
  std::string failure;
  std::map<SDL_FingerID, int> fingers;  // SDL finger ids to small engine ids
  std::vector<double> renderMillis;
  // Frames are presented one frame late: a frame's rasterising, which the software driver
  // runs on its own threads, overlaps the next frame's update and its drawing off the
  // window, and the swap comes just before that next frame draws into the back buffer.
  bool pending = false;    // a frame drawn and flushed, not presented yet
  GLsync drawn = nullptr;  // offscreen: signalled once the pending frame is rasterised
  bool measure = false;    // offscreen: fence each frame, so that frame times include the rasterising
  bool capture = false;  // keep a copy of each presented frame for SaveScreenshot
  std::vector<std::uint8_t> shot;
  int shotWidth = 0, shotHeight = 0;
};
DisplayState& S() {
  static DisplayState s;
  return s;
}

Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(int(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    default: return Key::None;
  }
}

// SDL window coordinates are top-left based; engine screen points are bottom-left based.
glm::vec2 ToScreen(float x, float y) {
  auto& s = S();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(s.window, &ww, &wh);
  float sx = float(Screen::width()) / float(std::max(ww, 1)), sy = float(Screen::height()) / float(std::max(wh, 1));
  return {x * sx, float(Screen::height()) - y * sy};
}

glm::vec2 FingerToScreen(float nx, float ny) {
  return {nx * float(Screen::width()), float(Screen::height()) - ny * float(Screen::height())};
}

int FingerId(SDL_FingerID id, bool create) {
  auto& f = S().fingers;
  auto it = f.find(id);
  if (it != f.end()) return it->second;
  if (!create) return -1;
  int n = 0;
  while (std::any_of(f.begin(), f.end(), [n](const auto& e) { return e.second == n; })) ++n;
  f[id] = n;
  return n;
}

void UpdateAppPause() {
  auto& s = S();
  bool paused = s.minimised || !s.focused;
  if (paused == s.appPaused) return;
  s.appPaused = paused;
  Scene::SendApplicationPause(paused);
}

void OpenDevices() {
  auto& s = S();
  if (s.audioLater) {
    s.audioLater = false;
    std::string audioError;
    s.audio = OpenMixerAudio(audioError);
    if (s.audio)
      Audio::SetBackend(s.audio.get());
    else
      Log::Warning("Audio is off: " + audioError);
  }
  if (s.controllersLater) {
    s.controllersLater = false;
    OpenControllerRumble();
  }
}

void RefreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(S().window, &w, &h);
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Shows the frame drawn last, once it is finished. Offscreen there is nobody to show it
// to, so the wait for its rasterising stands for the swap a window would wait on: frame
// times measure the same either way.
void PresentPending() {
  auto& s = S();
  if (!s.pending) return;
  s.pending = false;
  if (s.drawn) {
    glClientWaitSync(s.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(s.drawn);
    s.drawn = nullptr;
  }
  SDL_GL_SwapWindow(s.window);
}

void RenderAndPresent() {
  auto& s = S();
  if (!s.renderer) return;
  auto t0 = std::chrono::steady_clock::now();
  s.renderer->RenderFrame();
  // A frame without a view may not have come to the presenter.
  PresentPending();
  if (s.measure) s.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // rasterising starts now, while the next frame is worked out
  s.pending = true;
  auto t1 = std::chrono::steady_clock::now();
  s.renderMillis.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  if (s.capture && !s.renderer->ReadFrame(s.shot, s.shotWidth, s.shotHeight)) s.shot.clear();
  if (!s.setUpFinished) {
    // The first picture is shown at once: nothing else is on the way to take its place.
    PresentPending();
    s.setUpFinished = true;
    std::string error;
    if (!s.renderer->FinishSetUp(error)) {
      Log::Error(error);
      s.failure = error;
      s.quit = true;
    }
  }
}

}  // namespace

bool Display::Open(const DisplayOptions& o, std::string& error) {
  auto& s = S();
  if (s.window) return true;
  if (o.offscreen) {
    // Must precede SDL_Init: the driver is chosen there. EGL gives software GL with no server.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is a touch, never also a mouse click
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start video (") + (o.offscreen ? "offscreen" : "windowed") + "): " + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // outlines
  Uint32 flags = SDL_WINDOW_OPENGL | (o.offscreen ? 0u : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!s.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    Close();
    return false;
  }
  SDL_GL_SetSwapInterval(o.vsync && !o.offscreen ? 1 : 0);
  s.renderer = GlRenderer::Create(error);
  if (!s.renderer) {
    Close();
    return false;
  }
  s.renderer->SetPresenter([] { PresentPending(); });
  RefreshSize();
  Graphics::SetBackend(s.renderer.get());
  s.renderHook = FrameLoop::AddHook(LoopPhase::Render, [] { RenderAndPresent(); });
  Input::Install();
  Audio::Install();
  Input::SetDevices(SDL_GetNumTouchDevices() > 0, true, true, false);
  // An offscreen window has no cursor over it: one left at (0, 0) would scroll the map
  // by its corner edge for the whole run. A window starts with the pointer where SDL has it.
  s.offscreen = o.offscreen;
  Input::InjectMouseFocus(!o.offscreen && SDL_GetMouseFocus() == s.window);
  s.audioLater = o.audio;
  s.controllersLater = !o.offscreen;  // offscreen runs have nobody holding a controller
  if (!o.devicesAfterFirstPicture) OpenDevices();
  s.quit = false;
  s.setUpFinished = false;
  s.pending = false;
  s.failure.clear();
  s.measure = o.offscreen;
  Log::Info(std::string("Display: ") + SDL_GetCurrentVideoDriver() + " video, " + rendererInfo() + ", " + std::to_string(Screen::width()) + "x" +
            std::to_string(Screen::height()) + (o.offscreen ? " offscreen" : ""));
  return true;
}

void Display::Close() {
  auto& s = S();
  if (s.renderHook) FrameLoop::RemoveHook(s.renderHook);
  s.renderHook = 0;
  if (s.context) PresentPending();
  CloseControllerRumble();
  if (Audio::backend() == s.audio.get()) Audio::SetBackend(nullptr);
  s.audio.reset();
  if (Graphics::backend() == s.renderer.get()) Graphics::SetBackend(nullptr);
  s.renderer.reset();
  if (s.context) SDL_GL_DeleteContext(s.context);
  if (s.window) SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  s.fingers.clear();
  s.audioLater = s.controllersLater = false;
  SDL_Quit();
}

void Display::PresentNow() {
  RenderAndPresent();
  PresentPending();
  OpenDevices();
}

void Display::CaptureFrames(bool on) { S().capture = on; }

void Display::ReleaseCapturedFrame() {
  std::vector<std::uint8_t>().swap(S().shot);
  S().shotWidth = S().shotHeight = 0;
}

const std::vector<std::uint8_t>& Display::capturedFrame(int& width, int& height) {
  width = S().shotWidth;
  height = S().shotHeight;
  return S().shot;
}

bool Display::isOpen() { return S().window != nullptr; }
bool Display::quitRequested() { return S().quit; }
const std::string& Display::failure() { return S().failure; }
void Display::RequestQuit() { S().quit = true; }

void Display::PumpEvents() {
  auto& s = S();
  if (!s.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: s.quit = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: s.minimised = true; break;
          case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_MAXIMIZED: s.minimised = false; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: s.focused = false; Input::InjectMouseFocus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.focused = true;
            Input::InjectMouseFocus(!s.offscreen && SDL_GetMouseFocus() == s.window);
            break;
          case SDL_WINDOWEVENT_ENTER: Input::InjectMouseFocus(!s.offscreen); break;
          case SDL_WINDOWEVENT_LEAVE: Input::InjectMouseFocus(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
          default: break;
        }
        UpdateAppPause();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) Input::InjectKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectMouseMove(ToScreen(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) break;
        Input::InjectMouseMove(ToScreen(float(e.button.x), float(e.button.y)));
        Input::InjectMouseButton(static_cast<MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        float dy = float(e.wheel.y), dx = float(e.wheel.x);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
          dy = -dy;
          dx = -dx;
        }
        Input::InjectWheel({dx, dy});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: ControllerAdded(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(e.cdevice.which); break;
      case SDL_FINGERDOWN:
        Input::SetDevices(true, Input::mousePresent(), Input::keyboardPresent(), Input::isMobilePlatform());
        Input::InjectTouchDown(FingerId(e.tfinger.fingerId, true), FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0)
          Input::InjectTouchMove(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
          Input::InjectTouchUp(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
          s.fingers.erase(e.tfinger.fingerId);
        }
        break;
      default:
        break;
    }
  }
  PumpControllerRumble();
}

bool Display::SaveScreenshot(const std::string& path, std::string& error, ScreenshotInfo* info) {
  auto& s = S();
  if (!s.renderer) {
    error = "no display is open";
    return false;
  }
  if (s.shot.empty()) {
    error = "no frame was captured (CaptureFrames before the last frame)";
    return false;
  }
  const auto& px = s.shot;
  int w = s.shotWidth, h = s.shotHeight;
  if (info) {
    info->width = w;
    info->height = h;
    std::unordered_set<std::uint32_t> colors;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
      colors.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    info->distinctColors = static_cast<int>(colors.size());
  }
  return WritePng(path, w, h, px, error);
}

std::string Display::rendererInfo() {
  if (!S().context) return "no context";
  auto str = [](GLenum e) {
    const GLubyte* v = glGetString(e);
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
  };
  return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER);
}

double Display::renderMillisMedian() {
  auto v = S().renderMillis;
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace engine::platform
