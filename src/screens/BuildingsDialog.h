#pragma once
// The buildings sub-dialog of the country modal: a row for every building the player can
// put into the country, with its price and a Buy button, the row's longer description on a
// tap, and on Buy a build paid only when it stands. A set-up replaces only the rows it made.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace graft {

class Country;

class BuildingsDialog : public engine::Component {
 public:
  static constexpr float RowHeight = 90;
  static constexpr float RowSeparatorHeight = 4;
  static constexpr const char* Prompt = "Select a building to see its effects.";
  // Shown over the leader when a paid build found no room.
  static constexpr const char* NoRoomText = "No room to build!";

  engine::Handle<Country> country;
  engine::Handle<engine::ui::Text> titleText, descriptionText;
  engine::Handle<engine::GameObject> buildingItemTemplate;

  void SetupBuildingsList(Country* country);
  void SetDescription(const std::string& text);
  void SetTitle(const std::string& text);
  bool IsActive() const;
  const std::vector<engine::Handle<engine::GameObject>>& rows() const { return rows_; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

// The dialog under the country modal's holder, hidden, with its row template.
BuildingsDialog* BuildBuildingsDialog(engine::GameObject* parent);

}  // namespace graft
