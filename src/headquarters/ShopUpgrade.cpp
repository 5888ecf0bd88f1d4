/*
 * Defines what each HQ upgrade costs, says and does, and keeps its on/off switch. MakeRegistry
 * creates the objects once, and HQUpgradesService picks one by name and calls ApplyUpgrade with a
 * target, or OnBuy after a purchase. Apart from the relocator, which ignores its target, each
 * class takes the target out with TargetOf and returns false when it does not fit. The objects
 * carry only fixed settings; what is bought or switched off is kept in the HQ's record.
 */
#include "headquarters/ShopUpgrade.h"

#include <algorithm>

#include "core/EconomyService.h"
#include "core/records/AssassinConfig.h"
#include "core/records/HQConfig.h"
#include "core/records/WorldLeaderConfig.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Rounding.h"
#include "engine/scene/Handle.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQ.h"
#include "headquarters/HQService.h"
#include "headquarters/ShopBuilding.h"
#include "leaders/WorldLeader.h"
#include "operations/Assassin.h"
#include "operations/Police.h"
#include "presentation/BubbleService.h"
#include "presentation/ColorService.h"
#include "world/Country.h"
#include "world/CountryConnectionService.h"

namespace graft {
namespace {


// Gives the target as a T, or null both when another type was passed and when the pointer passed
// was itself null. One null check in the caller covers both: a Country handed to Arrow Bribe
// simply makes it return false.
template <class T>
T* TargetOf(const UpgradeTarget& target) {
  // The variant stores pointers, so get_if returns a pointer to a pointer, hence the second step
  // below.
  auto* const* p = std::get_if<T*>(&target);
  return p ? *p : nullptr;
}

// Passes on the result of Bribe. As the upgrade is not consumable, RunUpgradeIfOn reports it as
// run even when the bribe did not come off.
class ArrowBribe final : public ShopUpgrade {
 public:
  ArrowBribe()
      : ShopUpgrade("Arrow Bribe", "Allows bribing police just by touching arrow",
                    "Turns every police warning arrow into a direct bribe button, allowing threats to be paid off "
                    "before they reach headquarters.",
                    600000, UpgradeNames::ARROW_BRIBE, false) {
    togglable = true;
  }
  bool ApplyUpgrade(const UpgradeTarget& target) override {
    Police* police = TargetOf<Police>(target);
    return police && police->Bribe();
  }
  bool OnBuy() override { return true; }
};

// The assassin marks raise the new assassin's aim or speed.
class AssassinUpgrade final : public ShopUpgrade {
 public:
  // Each mark in the registry sets one of the two bonuses and leaves the other at 0, so
  // ApplyUpgrade can add both without asking which kind it is.
  AssassinUpgrade(std::string name, std::string description, std::string longDescription, int price,
                  UpgradeNames upgrade, float aimBonus, float speedFactor)
      : ShopUpgrade(std::move(name), std::move(description), std::move(longDescription), price, upgrade, false),
        aimBonus_(aimBonus),
        speedFactor_(speedFactor) {}
  bool ApplyUpgrade(const UpgradeTarget& target) override {
    Assassin* assassin = TargetOf<Assassin>(target);
    if (!assassin) return false;
    // Adds to the assassin's own values, so different marks stack, but a mark must be run only
    // once per assassin or its bonus counts twice.
    assassin->baseKillingModifier += aimBonus_;
    assassin->baseSpeed += speedFactor_ * AssassinConfig::BaseSpeed();
    return true;
  }
  bool OnBuy() override { return true; }

 private:
  float aimBonus_, speedFactor_;
};

// Runs detached from the call that starts it, so it takes its own copies of the name and price and
// a handle instead of a raw pointer. The name is still there for the error line even if the
// country is gone.
engine::Task<void> BuildDiscountedTower(engine::Handle<Country> country, std::string formatName, int price) {
  // Nobody awaits this task, so a failure has to be caught and logged here; no caller would see
  // it.
  try {
    // A country that no longer exists ends the task quietly, with nothing built or paid.
    if (country) co_await BuildingService::BuildAndPay(country.get(), BuildingNames::PROPAGANDA_TOWER, price);
  } catch (const std::exception& e) {
    engine::Log::Error("Auto Propaganda failed for " + formatName + ": " + e.what());
  }
}

// Starts a cheaper propaganda tower in the country it is given. ApplyUpgrade decides and prices at
// once, while the building itself goes on in BuildDiscountedTower.
class AutoPropaganda final : public ShopUpgrade {
 public:
  AutoPropaganda()
      : ShopUpgrade("Auto Propaganda Tower",
                    engine::Format("Automatically builds a propaganda tower with a {0}% discount when a country is "
                                   "corrupted.",
                                   HQConfig::AutoPropagandaTowerDiscountPercent()),
                    engine::Format("A standing propaganda construction crew follows every successful takeover. When a "
                                   "country becomes corrupted, they immediately try to install a propaganda tower "
                                   "with a {0}% discount.",
                                   HQConfig::AutoPropagandaTowerDiscountPercent()),
                    500000, UpgradeNames::AUTO_PROPAGANDA, false) {
    togglable = true;
  }
  bool ApplyUpgrade(const UpgradeTarget& target) override {
    Country* country = TargetOf<Country>(target);
    // The HQ's own country and one that already has a tower are passed over without any message.
    if (!country || !country->data || country->HasHeadQuarter() ||
        country->HasBuilding(BuildingNames::PROPAGANDA_TOWER))
      return false;
    ShopBuilding* tower = BuildingService::GetShopBuilding(BuildingNames::PROPAGANDA_TOWER);
    // Asks the shop entry instead of assuming, so a later limit on where towers may stand would
    // hold here too.
    if (!tower || !tower->IsAvailableForCountry(country)) return false;
    // At level 2 the full price is 12000 x 2 = 24000; a multiplier of 0.75 would make it 18000.
    // Half-even rounding sends an exact half to the even neighbour, 2.5 to 2 and 3.5 to 4.
    const int price = engine::RoundToIntHalfEven(static_cast<float>(tower->GetPrice(country)) *
                                                 HQConfig::AutoPropagandaTowerPriceMultiplier());
    // The sum checked is the same one handed to the build, so the discount is worked out only
    // once. The true below means the building was started, not that it is finished.
    if (EconomyService::CanAfford(price)) {
      engine::Forget(BuildDiscountedTower(engine::Handle<Country>(country), country->data->formatName, price));
      return true;
    }
    // Without a leader there is nobody to speak, and the attempt ends silently with the same
    // false.
    if (WorldLeader* leader = country->GetMyWorldLeader())
      BubbleService::CreateSpeechBubble(leader->gameObject(), "Can't afford auto tower!", 0.8f);
    return false;
  }
  bool OnBuy() override { return true; }
};

// The pipe marks and the troll factory add to the caller's number.
class StepUpgrade final : public ShopUpgrade {
 public:
  StepUpgrade(std::string name, std::string description, std::string longDescription, int price,
              UpgradeNames upgrade, int steps, bool refreshesPipes)
      : ShopUpgrade(std::move(name), std::move(description), std::move(longDescription), price, upgrade, false),
        steps_(steps),
        refreshesPipes_(refreshesPipes) {}
  bool ApplyUpgrade(const UpgradeTarget& target) override {
    IntValue* value = TargetOf<IntValue>(target);
    if (!value) return false;
    // Builds on what the number already holds, so a caller can run several marks over one value:
    // MK1 to MK5 add 1 each and MK6 adds 15, 20 in all. The Troll Factory also adds, so turning
    // its 1 into lower aggression is left to whoever reads the value.
    value->SetValue(value->Value() + steps_);
    return true;
  }
  bool OnBuy() override {
    // A longer reach changes which countries are connected, so the pipes refresh at the purchase.
    // BuyUpgrade has listed the mark by then.
    if (refreshesPipes_) CountryConnectionService::RefreshAllConnections(true);
    return true;
  }

 private:
  int steps_;
  bool refreshesPipes_;
};

// Sets a leader's waiting time until the next promotion, from the tuning and the leader's rank.
class LeaderAcademy final : public ShopUpgrade {
 public:
  LeaderAcademy()
      : ShopUpgrade("Leader Academy", "Helps leaders to rank up faster, making them even more crooked!",
                    "A private academy for ambitious tyrants, where promising rulers are trained in manipulation, "
                    "survival, and authoritarian excellence. Graduates rise through the ranks faster and become far "
                    "more dangerous to the world around them.",
                    2000000, UpgradeNames::LEADER_ACADEMY, false) {}
  bool ApplyUpgrade(const UpgradeTarget& target) override {
    WorldLeader* leader = TargetOf<WorldLeader>(target);
    if (!leader || !leader->data) return false;
    // Only the part that grows with rank is halved, not the base. With a base of 6, an increase of
    // 3 and rank 4 it gives 6 + 12 / 2 = 12. The value is replaced, not reduced, so running it
    // again at the same rank changes nothing.
    leader->data->monthsUntilPromotion =
        WorldLeaderConfig::MonthsUntilPromotion() +
        (WorldLeaderConfig::MonthsIncreaseBetweenPromotion() * leader->data->rank) / 2;
    return true;
  }
  bool OnBuy() override { return true; }
};

// The one consumable in the registry: its last constructor argument is true, so RunUpgradeIfOn
// takes it off the HQ once ApplyUpgrade returns true.
class RelocateHQ final : public ShopUpgrade {
 public:
  RelocateHQ()
      : ShopUpgrade("Relocator Headquarter", "Moves your Headquarter upon inspection (is then disposed). ",
                    "Moves your Headquarter upon inspection by the police. Observe, this is removed once used, can be "
                    "bought again.",
                    500000, UpgradeNames::AUTO_MOVE, true) {
    togglable = true;
  }
  // Whether the HQ moved: with no other corrupted country it stays, and so does the upgrade.
  bool ApplyUpgrade(const UpgradeTarget&) override {
    // The log line and the big message come after this check, so the player is told of a move only
    // when one took place.
    if (!HQService::MoveHQToRandomCorruptedCountry()) return false;
    engine::Log::Info("Upgrade AUTO_MOVE used!");
    BubbleService::CreateMegaMessage("HQ Auto Moved", ColorService::PrimaryDarkColor, true);
    return true;
  }
  bool OnBuy() override { return true; }
};

// Creates every upgrade with its texts, price and strength. Each name must appear once, since
// GetUpgrade stops at the first match; the order here is the one GetAllUpgrades returns.
std::vector<std::unique_ptr<ShopUpgrade>> MakeRegistry() {
  // Shared by MK2 to MK5, which differ only in name and price.
  const std::string pipesNext = "Make pipes reach one step further away from HQ.";
  const std::string pipesNextLong =
      "Upgrades the pipes to reach even further than its predecessor. Will go the number of steps if not blocked by a "
      "non corrupt country.";
  std::vector<std::unique_ptr<ShopUpgrade>> r;
  r.push_back(std::make_unique<ArrowBribe>());
  r.push_back(std::make_unique<AssassinUpgrade>(
      "Assassins Aim Mk I", "Assassins succeed more often.",
      "Better forged blades, stricter drills, and darker discipline make every assignment more likely to end exactly "
      "as planned.",
      1000000, UpgradeNames::ASSASSINS_AIM_MK1, AssassinConfig::AimMk1ChanceBonus(), 0.0f));
  r.push_back(std::make_unique<AssassinUpgrade>(
      "Assassins Aim Mk II", "Assassins succeed more often.",
      "Veteran instructors turn sloppy ambushes into clean endings, giving every assassin a sharper chance of "
      "finishing the job.",
      2200000, UpgradeNames::ASSASSINS_AIM_MK2, AssassinConfig::AimMk2ChanceBonus(), 0.0f));
  r.push_back(std::make_unique<AssassinUpgrade>(
      "Assassins Aim Mk III", "Assassins succeed even more often.",
      "The final killing program is brutal, quiet, and expensive. Assassins drilled here learn how to turn difficult "
      "targets into predictable outcomes.",
      3000000, UpgradeNames::ASSASSINS_AIM_MK3, AssassinConfig::AimMk3ChanceBonus(), 0.0f));
  // The last two numbers are the aim bonus and the speed factor; 0.5 adds half the base speed.
  r.push_back(std::make_unique<AssassinUpgrade>(
      "Assassins Speed Mk I", "Assassins move faster.",
      "Your operatives move with greater speed, leave fewer traces behind, and slip past watchful eyes before "
      "suspicion has time to settle.",
      1700000, UpgradeNames::ASSASSINS_SPEED_MK1, 0.0f, 0.5f));
  r.push_back(std::make_unique<AssassinUpgrade>(
      "Assassins Speed Mk II", "Assassins run even faster.",
      "At this level, your assassins are almost ghostlike. They cross borders, close distances, and vanish from "
      "danger with frightening efficiency, turning even risky missions into swift and brutal opportunities.",
      1990000, UpgradeNames::ASSASSINS_SPEED_MK2, 0.0f, 0.9f));
  r.push_back(std::make_unique<AutoPropaganda>());
  r.push_back(std::make_unique<StepUpgrade>(
      "HQ Pipes",
      engine::Format("+1 HQ protection reach. +{0}% connection income.", HQConfig::HQPipesPaymentIncrease()),
      engine::Format("The HQ provides protection. This can be extened to other countries with the usage of golden "
                     "pipes. The pipes make smuggling a bit simpler, increasing the payment of these countries by  "
                     "{0}%.",
                     HQConfig::HQPipesPaymentIncrease()),
      150000, UpgradeNames::HQ_PIPES_MK1, 1, true));
  r.push_back(std::make_unique<StepUpgrade>("HQ Pipes MK2", pipesNext, pipesNextLong, 300000,
                                            UpgradeNames::HQ_PIPES_MK2, 1, true));
  r.push_back(std::make_unique<StepUpgrade>("HQ Pipes MK3", pipesNext, pipesNextLong, 450000,
                                            UpgradeNames::HQ_PIPES_MK3, 1, true));
  r.push_back(std::make_unique<StepUpgrade>("HQ Pipes MK4", pipesNext, pipesNextLong, 700000,
                                            UpgradeNames::HQ_PIPES_MK4, 1, true));
  r.push_back(std::make_unique<StepUpgrade>("HQ Pipes MK5", pipesNext, pipesNextLong, 2100000,
                                            UpgradeNames::HQ_PIPES_MK5, 1, true));
  // The 15 steps come on top of those from the marks already owned; they do not replace them.
  r.push_back(std::make_unique<StepUpgrade>(
      "HQ Pipes MK6", "Make pipes reach globally across the world.",
      "The pipes will now go across the globe unless blocked by a non corrupt country.", 4500000,
      UpgradeNames::HQ_PIPES_MK6, 15, true));
  r.push_back(std::make_unique<LeaderAcademy>());
  r.push_back(std::make_unique<RelocateHQ>());
  // The final false skips the connection refresh on purchase, as this upgrade does not touch the
  // pipes.
  r.push_back(std::make_unique<StepUpgrade>(
      "Troll Factory", "-1 world aggression per month. Aggression floor becomes one-third of corruption.",
      "A dedicated network of fake accounts, fabricated stories, and extremely confident strangers steadily redirects "
      "global anger. World aggression falls by 1 extra point every month, and its minimum is reduced from half of "
      "your corruption percentage to one-third.",
      2000000, UpgradeNames::TROLL_FACTORY, 1, false));
  return r;
}

HQData* HQRecord() {
  HQ* hq = HQService::GetHQ();
  return hq ? hq->data.get() : nullptr;
}
}  // namespace

ShopUpgrade::ShopUpgrade(std::string displayName_, std::string description_, std::string longDescription_,
                         int price_, UpgradeNames upgradeName_, bool consumable_)
    : upgradeName(upgradeName_),
      displayName(std::move(displayName_)),
      description(std::move(description_)),
      longDescription(std::move(longDescription_)),
      price(price_),
      consumable(consumable_) {}

// The record lists what is off, not what is on, so a newly bought upgrade works without being
// switched on first. Without a record the answer is also on.
bool ShopUpgrade::isToggledOn() const {
  const HQData* data = HQRecord();
  if (!data) return true;
  const auto& off = data->upgradesToggledOff;
  return std::find(off.begin(), off.end(), upgradeName) == off.end();
}

// Without an HQ record the choice is dropped.
void ShopUpgrade::SetToggledOn(bool on) {
  HQData* data = HQRecord();
  if (!data) return;
  auto& off = data->upgradesToggledOff;
  // Removes the name first in both cases, so switching off twice still leaves a single entry and
  // switching on needs no further step.
  off.erase(std::remove(off.begin(), off.end(), upgradeName), off.end());
  if (!on) off.push_back(upgradeName);
}

// The objects stay at the same address once made, which is why the service can hand out raw
// pointers to them. The tuning must be ready before the first call: the aim bonuses are fixed then
// along with the texts, while base speed and the tower's price multiplier are read at each use.
const std::vector<std::unique_ptr<ShopUpgrade>>& UpgradeRegistry() {
  // Kept for the process: the texts are filled from the tuning once, when first made.
  static const std::vector<std::unique_ptr<ShopUpgrade>> registry = MakeRegistry();
  return registry;
}

}  // namespace graft
