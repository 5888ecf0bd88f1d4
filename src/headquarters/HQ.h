#pragma once
// The HQ component on "Actors/HQ": its saved record. (Placement, moves and upgrades come with
// the headquarters.)
#include <memory>

#include "core/ModelBase.h"
#include "headquarters/HQData.h"

namespace graft {

struct GameState;

class HQ : public ModelBase {
 public:
  std::shared_ptr<HQData> data = std::make_shared<HQData>();
  void ResumeWithState(GameState& state);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace graft
