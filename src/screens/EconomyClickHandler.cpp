#include "screens/EconomyClickHandler.h"

namespace graft {

void EconomyClickHandler::OnPointerClick(engine::ui::PointerEventData&) {}

}  // namespace graft
