#pragma once
// --world-event-test [rules]: once the homeland is picked, shows the remaining world events
// one after another in test mode (with "rules", only those whose rules hold then), and
// prints each title as it shows.
namespace graft::app {

void StartWorldEventTestAfterHomelandPick(bool respectRules);

}  // namespace graft::app
