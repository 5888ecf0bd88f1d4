#pragma once
// The developer scene "messages" (--demo messages --panel news|portrait|intel|leader|boss|
// log|bubbles): the world demo with one message panel, the message log or the bubbles and a
// big centre message shown over the map, dated 5 March 1962. Leaders without portraits of
// their own get a flat placeholder face so the portrait panels have something to print.
#include <string>

namespace graft::app {

void BuildMessagesDemo(const std::string& panel);

}  // namespace graft::app
