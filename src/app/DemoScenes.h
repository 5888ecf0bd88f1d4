#pragma once
// Developer scenes shown with --demo: "render" shows one of each kind of thing the
// renderer draws; "bench" is the load the frame-time benchmark measures; "world" is the
// game's world with a new game started (app/WorldDemo.h); "portraits" a wall of leader
// portraits (app/PortraitsDemo.h).
#include "app/Options.h"

namespace graft::app {

void BuildDemoScene(Demo demo);

}  // namespace graft::app
