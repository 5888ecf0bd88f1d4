#pragma once
// The developer scene "world" (--demo world): the game scene with the built-in map, a new
// game started at once (until the session flows start one from the menu), some countries
// corrupted so that all three states show, and a camera over the whole map.
namespace graft::app {

void BuildWorldDemo();

}  // namespace graft::app
