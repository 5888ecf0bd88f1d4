#pragma once
// The Upgrades tab of the HQ overview: a row for every unlocked upgrade with its name,
// summary and price, a buy button whose label says whether it can be bought, and for a
// bought switchable upgrade an Activate / Deactivate button. Marks of a chain (MK2 and
// later) wait for the mark before them.
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/records/HeadquarterTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace graft {

class ShopUpgrade;

class HQUpgradesDialog : public engine::Component {
 public:
  static constexpr engine::ui::Color DisabledButtonColor{0.36f, 0.27f, 0.23f, 0.95f};
  static constexpr engine::ui::Color DisabledButtonTextColor{0.67f, 0.59f, 0.43f, 1};
  static constexpr float RowSeparatorHeight = 4;

  engine::Handle<engine::ui::ScrollRect> scrollRect;
  engine::Handle<engine::GameObject> content, shopItemTemplate;
  engine::Handle<engine::ui::Scrollbar> scrollbar;

  // Rebuilds the rows; scrolls to the top unless refreshing after a purchase.
  void Setup(bool refresh);
  static bool HasPreviousMarkUpgradeBought(const ShopUpgrade* upgrade, const std::vector<ShopUpgrade*>& list);
  static std::optional<UpgradeNames> GetRequiredPreviousUpgrade(UpgradeNames upgrade);
  // The button's look after a state change: themed, and dimmed in italics when disabled.
  static void ApplyShopButtonState(engine::ui::Button* button);

 protected:
  void Awake() override;

 private:
  bool FindReferences();
  void MakeRow(ShopUpgrade* upgrade, const std::vector<ShopUpgrade*>& list);
};

}  // namespace graft
