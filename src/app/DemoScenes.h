#pragma once
// Developer scenes shown with --demo: "render" shows one of each kind of thing the
// renderer draws; "bench" is the load the frame-time benchmark measures; "world" is the
// game's world with a new game started (app/WorldDemo.h); "portraits" a wall of leader
// portraits (app/PortraitsDemo.h); "messages" one message panel, the log or the bubbles
// over the map (app/MessagesDemo.h).
#include <string>

#include "app/Options.h"

namespace graft::app {

// `panel` is what Demo::Messages shows (app/MessagesDemo.h).
void BuildDemoScene(Demo demo, const std::string& panel = "");

}  // namespace graft::app
