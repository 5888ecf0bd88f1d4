/*
 * Opens new HQ upgrades as the run goes on. Start subscribes to the day change, DayChange lets one
 * day a month through, and MonthlyChange then goes over the upgrades in a fixed order. Single
 * upgrades go through UnlockIfDue and the two chains through UnlockFirstLocked. The tests and the
 * unlocking itself belong to HQUpgradesService, so nothing about progress is stored here: what is
 * already open is read back from the player's record each time.
 */
#include "headquarters/HQTimeChange.h"

#include <string>

#include "core/EventManager.h"
#include "core/records/HQConfig.h"
#include "engine/core/Format.h"
#include "headquarters/HQUpgradesService.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {
using S = HQUpgradesService;

// One candidate for unlocking. The test is a plain function pointer, which a static member
// function fits; the title is a bare pointer and must outlive the step, as the literals below do.
// The body is a string because some texts are put together at run time.
struct Step {
  UpgradeNames upgrade;
  bool (*test)();
  const char* title;
  std::string body;
};

// Unlocks the first locked member of the chain when its test holds; later members wait.
void UnlockFirstLocked(const std::vector<Step>& chain) {
  for (const Step& step : chain) {
    if (S::IsUnlocked(step.upgrade)) continue;
    if (step.test()) S::UnlockUpgradeWithNotification(step.upgrade, step.title, step.body);
    // Stands outside the test, so a locked member that fails also ends the walk. With Aim MK1 open
    // and Speed MK1 not yet due, Aim MK2 is not tested even if its own limit is reached.
    return;
  }
}

// The unlocked check comes first because UnlockUpgradeWithNotification calls for its memo even
// when the upgrade is already on the list; without it the call would be repeated every month.
void UnlockIfDue(const Step& step) {
  if (!S::IsUnlocked(step.upgrade) && step.test()) S::UnlockUpgradeWithNotification(step.upgrade, step.title, step.body);
}
}  // namespace

void HQTimeChange::Start() {
  onDayChange_ = EventManager::StartListening(GameEvents::DayChange, this, &HQTimeChange::DayChange);
}

void HQTimeChange::DayChange(TimeChangedEvent data) {
  // An exact match, so progress made on day 11 waits for day 10 of the next month.
  if (data.day == ScheduleDay) MonthlyChange();
}

void HQTimeChange::MonthlyChange() {
  using U = UpgradeNames;
  UnlockIfDue({U::AUTO_MOVE, &S::ShouldUnlockAutoMove, "Unlocked: Auto Move",
               "Whenever the police approach our door, it is always nice with protection. We have worked out a new "
               "upgrade that allows the headquarters to automatically move whenever a threat is imminent."});
  UnlockIfDue({U::ARROW_BRIBE, &S::ShouldUnlockArrowBribe, "Unlocked: Arrow Bribe",
               "The police keep coming, so we have researched a shortcut! Buy this upgrade to bribe police directly by "
               "touching their BIG arrow."});
  // The order of this list is the order of unlocking: aim and speed take turns, and Aim MK3 waits
  // for all four before it.
  UnlockFirstLocked({
      {U::ASSASSINS_AIM_MK1, &S::ShouldUnlockAssassinsAim, "Unlocked: Assassins Aim MK1",
       "Our sloppy researchers have finally done something, a new upgrade for our assassins! This will make them aim "
       "better and increase the chance of actually taking down a mean, freedom leader."},
      {U::ASSASSINS_SPEED_MK1, &S::ShouldUnlockAssassinsSpeed, "Unlocked: Assassins Speed MK1",
       "You need faster assassins? Upgrade their training and we will make them run, will be tougher for the police "
       "to catch them!"},
      {U::ASSASSINS_AIM_MK2, &S::ShouldUnlockAssassinsAimTwo, "Unlocked: Assassins Aim MK2",
       "More advanced kill training is ready. Buy this upgrade to make assassination attempts more reliable."},
      {U::ASSASSINS_SPEED_MK2, &S::ShouldUnlockAssassinsSpeedTwo, "Unlocked: Assassins Speed MK2",
       "An even quicker threadmill center for our killer bots is ready. With this speed, the police won't know what "
       "passed them!"},
      {U::ASSASSINS_AIM_MK3, &S::ShouldUnlockAssassinsAimThree, "Unlocked: Assassins Aim MK3",
       "The final assassin kill training program is ready. Our mercenaries skilled up to a master level."},
  });
  // The arguments are built before UnlockIfDue looks at the list, so this text is formatted every
  // month, also after the unlock.
  UnlockIfDue({U::AUTO_PROPAGANDA, &S::ShouldUnlockAutoPropaganda, "Unlocked: Auto Propaganda",
               engine::Format("New tool to make life easier! Buy it and our worker ants will automatically build "
                              "propaganda towers in newly {0} countries with a <b>{1}%</b> discount.",
                              ColorService::StateColoredText("corrupted", PoliticalState::CORRUPTED, false),
                              HQConfig::AutoPropagandaTowerDiscountPercent())});
  UnlockIfDue({U::TROLL_FACTORY, &S::ShouldUnlockTrollFactory, "Unlocked: Troll Factory",
               "The world is furious, which means it is finally ready to believe anything. Our new Troll Factory can "
               "steadily reduce world aggression and lower the hostility floor created by your corruption."});
  const std::string reinforced =
      "Our engineers have reinforced the golden pipes again. HQ protection can now spread across an even larger part "
      "of your empire.";
  // The chain starts at MK2 and does not look at MK1. Its tests compare corruption only, so a
  // sudden jump past several limits still opens the marks one month apart.
  UnlockFirstLocked({
      {U::HQ_PIPES_MK2, &S::ShouldUnlockHQPipesTwo, "Unlocked: HQ Pipes MK2",
       "Our golden pipe network can now reach even further from headquarters. More connected countries means more "
       "protection against " +
           ColorService::StateColoredText("democratic", PoliticalState::DEMOCRATIC, true) + " influence."},
      {U::HQ_PIPES_MK3, &S::ShouldUnlockHQPipesThree, "Unlocked: HQ Pipes MK3",
       "The HQ pipe system is ready for another expansion. With longer reach, our corruption network becomes harder "
       "to break apart."},
      {U::HQ_PIPES_MK4, &S::ShouldUnlockHQPipesFour, "Unlocked: HQ Pipes MK4", reinforced},
      {U::HQ_PIPES_MK5, &S::ShouldUnlockHQPipesFive, "Unlocked: HQ Pipes MK5", reinforced},
      {U::HQ_PIPES_MK6, &S::ShouldUnlockHQPipesSix, "Unlocked: HQ Pipes MK6",
       "The final pipe expansion is ready. With this, the HQ protection network can stretch dangerously far from "
       "home."},
  });
}

}  // namespace graft
