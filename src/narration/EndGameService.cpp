#include "narration/EndGameService.h"

namespace graft {

bool EndGameService::IsEndGame() { return false; }
void EndGameService::ProgressEndGame() {}

}  // namespace graft
