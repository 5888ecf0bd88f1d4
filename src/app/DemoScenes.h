#pragma once
// Developer scenes shown with --demo: "render" shows one of each kind of thing the
// renderer draws; "bench" is the load the frame-time benchmark measures; "world" is the
// game's world with a new game started (app/WorldDemo.h).
#include <string>

namespace graft::app {

// Builds the scene; false for an unknown name. `panel` is what "messages" shows
// (app/MessagesDemo.h).
bool BuildDemoScene(const std::string& name, const std::string& panel = "");

}  // namespace graft::app
