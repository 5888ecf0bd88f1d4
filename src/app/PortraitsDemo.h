#pragma once
// The developer scene "portraits" (--demo portraits): 24 leader portraits over the
// committed part images (both sexes, the four ethnicities, democratic, allied, corrupted
// and lost leaders, the three moods, some accessories), and a prisoner portrait in flight.
namespace graft::app {

void BuildPortraitsDemo();

}  // namespace graft::app
