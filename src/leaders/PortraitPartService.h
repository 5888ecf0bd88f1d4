#pragma once
// The portrait part catalogue. (Stand-in until the portraits land.)
#include "engine/async/Task.h"

namespace graft {

class PortraitPartService {
 public:
  static engine::Task<void> LoadAvailablePartsAsync();
};

}  // namespace graft
