#include "screens/EconomyClickHandler.h"

namespace graft {

void EconomyClickHandler::OnPointerClick() {}

}  // namespace graft
