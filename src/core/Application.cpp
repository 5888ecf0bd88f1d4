/*
 * Keeps one quit flag for the whole program: asking again changes nothing and logs nothing, and no
 * code here ever clears it.
 */
#include "core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {
struct ApplicationState {
  bool quitRequested = false;
};
engine::StaticState<ApplicationState> g_app;
}  // namespace

void Application::Quit() {
  if (!g_app->quitRequested) engine::Log::Info("Application quit requested.");
  g_app->quitRequested = true;
}

bool Application::IsQuitRequested() { return g_app->quitRequested; }

}  // namespace graft
