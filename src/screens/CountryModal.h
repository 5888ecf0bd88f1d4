#pragma once
// The country modal on "GameGUI/GameModals/CountryModal". (Stand-in until the screen lands:
// it opens and closes as a blocking screen and holds the leader's outline, showing nothing.)
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OutlineHighlight;
}

namespace graft {

class Country;

class CountryModal : public engine::Component {
 public:
  // Reports the opening of "CountryModal" and takes the outline of the country's leader.
  void Show(Country* country);
  // Switches the outline off and reports the closing.
  void Hide();
  Country* ShownCountry() const { return country_.get(); }

 private:
  engine::Handle<Country> country_;
  engine::Handle<engine::OutlineHighlight> outline_;
  bool open_ = false;
};

}  // namespace graft
