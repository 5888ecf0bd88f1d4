#pragma once
// The HQ component on "Actors/HQ": its saved record. (Placement, moves and upgrades come with
// the headquarters.)
#include <memory>
#include <string>

#include "core/ModelBase.h"
#include "core/records/HQData.h"

namespace graft {

struct GameState;

class HQ : public ModelBase {
 public:
  std::shared_ptr<HQData> data = std::make_shared<HQData>();
  void ResumeWithState(GameState& state);
  // The homeland pick hands the HQ its country. (Stand-in: the homeland is taken at once;
  // the delayed move there comes with the headquarters.)
  void SetHomelandWithDelayExternally(const std::string& formatName);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace graft
