// The floor for the game's start-up time: a bare SDL2 + OpenGL 3.3 core program that opens
// the same kind of window the game opens (same attributes; --offscreen picks SDL's offscreen
// driver, as the game's --offscreen does), clears one frame and presents it, then exits.
// It prints one JSON line measured as the game's --stats measures: from the program's first
// static initialiser to the end of the first presented frame.
//
//   bare_first_frame --offscreen --size 1280x720
//   {"first_frame_ms":95.3,"renderer":"<the GL renderer string>"}
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_programStart __attribute__((init_priority(101))) = Clock::now();

int Fail(const char* what) {
  std::fprintf(stderr, "bare_first_frame: %s: %s\n", what, SDL_GetError());
  SDL_Quit();
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  bool offscreen = false;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--offscreen") == 0) {
      offscreen = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16) {
        std::fprintf(stderr, "bare_first_frame: --size WIDTHxHEIGHT\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: bare_first_frame [--offscreen] [--size WIDTHxHEIGHT]\n");
      return 2;
    }
  }
  if (offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("cannot start video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL);
  if (!window) return Fail("cannot open a window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("no OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  glViewport(0, 0, width, height);
  glClearColor(0.09f, 0.11f, 0.14f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glFinish();
  SDL_GL_SwapWindow(window);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_programStart).count();
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::printf("{\"first_frame_ms\":%.1f,\"renderer\":\"%s\"}\n", ms, renderer ? renderer : "");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
