// The tutorial memos and when they come; the texts as the employer writes them.
#include "narration/TutorialService.h"

#include <algorithm>

#include "core/Phases.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "core/records/PlayerData.h"
#include "core/records/PlayerPreferences.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "headquarters/BuildingService.h"
#include "headquarters/HQUpgradesService.h"
#include "presentation/AudioService.h"
#include "presentation/ColorService.h"
#include "presentation/ControlService.h"
#include "presentation/NotificationService.h"
#include "world/AllianceService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using PS = PoliticalState;

// Memo texts take their state colors through here instead of spelling out tags, so a word always
// carries the color ColorService gives that political state.
std::string Colored(const std::string& word, PS state, bool bold) {
  return ColorService::StateColoredText(word, state, bold);
}

// A tutorial memo: no country link, no focus, shown once, stored.
void Memo(const std::string& title, const std::string& text, const std::string& key, bool tutorial, bool lowPriority,
          bool preview = true, NotificationService::Action onHidden = nullptr) {
  // The arguments are positional, and the fixed ones are what make this a memo. Only the
  // discipline memo turns the preview off, and only the welcome memo passes onHidden; the others
  // leave the defaults.
  NotificationService::BossMessage(title, text, key, "", 0, std::nullopt, preview, 1, true, std::move(onHidden),
                                   tutorial, lowPriority);
}

// The first pipes mark under the name the upgrade shop lists it by.
std::string HQPipesDisplayName() {
  // The shop entry is looked up on each call, so the memo names the upgrade as the shop does. If
  // there is no entry the name is empty and the memo still goes out.
  const ShopUpgrade* pipes = HQUpgradesService::GetUpgrade(UpgradeNames::HQ_PIPES_MK1);
  return pipes ? pipes->displayName : std::string();
}

}  // namespace

// Emptying the list lets every step succeed once more in the new run. The general double touch
// reminder is not covered by this, as it is guarded by the notification history instead.
void TutorialService::ResetForNewGame(PlayerData* data) {
  if (data) data->tutorialSteps.clear();
}

// The list is a value in the record, never absent: a loaded record keeps what it had.
void TutorialService::ResumeWithPlayerData(PlayerData*) {}

// Test and mark in one call: it returns true the first time a step is asked for in this record and
// false from then on. Because asking uses the step up, callers put it last in their conditions;
// placed earlier, a condition that fails afterwards would cost the player the memo. Without a
// record it returns false and nothing is marked.
bool TutorialService::TryBeginTutorialStep(TutorialSteps step) {
  PlayerData* data = PlayerService::GetPlayerData();
  if (!data) return false;
  auto& steps = data->tutorialSteps;
  if (std::find(steps.begin(), steps.end(), step) != steps.end()) return false;
  steps.push_back(step);
  return true;
}

// Both paths end in OnWelcomeIntroductionFinished: at once when the welcome was already given, as
// in a resumed run, or after the player has closed the memo. The start music and the colors memo
// hang on that call, so neither path may skip it.
void TutorialService::BeginTutorialPhase() {
  if (!TryBeginTutorialStep(TutorialSteps::WELCOME)) {
    OnWelcomeIntroductionFinished();
    return;
  }
  Memo("A Word From Boss-Boss",
       "Allow me to introduce myself. I am <b>Boss-Boss</b>, your employer, mentor, and the reason this operation has "
       "a budget. From time to time I will contact you with advice about our expanding enterprise.\n\nIf you want to "
       "know more, press the <b>info</b>-button at the top left corner.",
       "boss_boss_welcome_introduction", true, false, true, [] { OnWelcomeIntroductionFinished(); });
}

// A plain function that starts the coroutine without waiting, so it can serve as the memo's
// callback and be called directly from BeginTutorialPhase.
void TutorialService::OnWelcomeIntroductionFinished() { engine::Forget(WelcomeFinishedAsync()); }

engine::Task<void> TutorialService::WelcomeFinishedAsync() {
  // The music starts on every call, before the step test, so a resumed run gets it too. It is not
  // awaited, and the delay below runs alongside it.
  engine::Forget(AudioService::PlayWelcomeStartSequence(GameMusicWelcomeFadeSeconds));
  // The step is marked before the wait, not after it, so a second call during the delay stops here
  // and cannot start another input block or a second memo.
  if (!TryBeginTutorialStep(TutorialSteps::WORLD_COLORS)) co_return;
  // With tutorials switched off only the lock and the wait are skipped. The memo is still passed
  // on, flagged as a tutorial.
  if (PlayerPreferencesService::IsTutorialEnabled()) {
    ControlService::DisableInput(WorldColorsTutorialBlockerName);
    // Real time, frame by frame: the block lasts 6 real seconds whatever the speed or pause.
    double left = WorldColorsTutorialDelaySeconds;
    // Should the frame wait throw, input is given back under the same blocker name before the
    // error goes on. Without this the player would stay locked out.
    try {
      // Each pass takes off the length of the frame just waited for, so at 60 frames a second this
      // is about 360 passes. The wait can overrun by up to one frame.
      while (left > 0) {
        co_await engine::NextFrame();
        left -= engine::Time::unscaledDeltaTime();
      }
    } catch (...) {
      ControlService::EnableInput(WorldColorsTutorialBlockerName);
      throw;
    }
    // The normal way out also has to release the block, and does so before the memo appears, so
    // that the player can act on it.
    ControlService::EnableInput(WorldColorsTutorialBlockerName);
  }
  ShowWorldColorsTutorial();
}

// There is no step test in here; WelcomeFinishedAsync has already begun WORLD_COLORS. A new caller
// would have to begin the step itself to keep the memo to once per run.
void TutorialService::ShowWorldColorsTutorial() {
  Memo("Painting the World Red",
       "Haha, sorry for locking you! Taking over the world is simple. " + Colored("Green countries", PS::DEMOCRATIC, true) +
           " resist us, so deal with their leaders. " + Colored("Black countries", PS::LOST, true) +
           " are lost and can be bought. " + Colored("Red countries", PS::CORRUPTED, true) +
           " already belong to us and give us wealth!\n\nTurn " + Colored("green", PS::DEMOCRATIC, true) + " and " +
           Colored("black", PS::LOST, true) + " countries " + Colored("red", PS::CORRUPTED, true) + ".",
       "boss_boss_world_colors_introduction", true, false);
}

// The month is read once and handed to the checks that depend on it. Some of them match a single
// month (9, 16 and 26), so this must run in every month: one skipped call on such a month loses
// that memo for the run.
void TutorialService::RunMonthlyChecks() {
  const int m = TimeService::GetMonthsSinceStart();
  ShowWorldAggressionTutorial();
  CheckHQPipes(m);
  CheckDoubleTapCorrupt(m);
  CheckDoubleTapAssassinate(m);
  CheckDoubleTapBuild(m);
  CheckGeneralDoubleTouchReminder(m);
  CheckNoUpgradesBought(m);
  CheckPlantLeader();
}

// No condition but the step is tested here; the caller decides when the first chopper has come and
// may call this for later ones too, which then do nothing.
void TutorialService::ShowFirstPoliceChopperTutorial() {
  if (!TryBeginTutorialStep(TutorialSteps::POLICE)) return;
  Memo("World Police Incoming",
       "The police have started sending choppers. They will travel between countries and try to clean up our " +
           Colored("corruption", PS::CORRUPTED, false) +
           ".\n\nYou can remove a police chopper for a cost by simply touching or clicking it.",
       "boss_boss_first_police_chopper", true, false);
}

// Only the first country to reach this gets the memo; later calls return at once, whichever
// country they name. A missing country or country record leaves the name empty instead of failing.
void TutorialService::ShowLowDisciplineTutorial(Country* country, int monthsUntilLost) {
  if (!TryBeginTutorialStep(TutorialSteps::DISCIPLINE)) return;
  const std::string name = country && country->data
                               ? ColorService::StateColoredText(country->data->name, country->GetMyState(), true)
                               : std::string();
  // Only the first part goes through Format, where {0} is the colored name and {1} the months
  // left. The advice is added afterwards as plain text, so braces in it would not be read as
  // placeholders.
  Memo("Discipline Is Slipping",
       engine::Format("Discipline is becoming a real problem in {0}. At this rate, we will lose the country in "
                      "<b>{1}</b> months.\n\n",
                      name, monthsUntilLost) +
           "Corrupting more countries raises discipline. Experienced leaders, Propaganda Towers, and connections to "
           "HQ can also keep a country under control.",
       "boss_boss_low_discipline_tutorial", true, false, false);
}

void TutorialService::ShowDemocraticInfluenceTutorial(const std::string& threatenedCountry) {
  if (!TryBeginTutorialStep(TutorialSteps::DEMOCRATIC_INFLUENCE)) return;
  // A name made only of spaces counts as missing too, and the text then speaks of our countries in
  // general instead of showing empty bold tags.
  const bool blank = threatenedCountry.find_first_not_of(" \t\r\n") == std::string::npos;
  const std::string t = blank ? "our countries" : "<b>" + threatenedCountry + "</b>";
  Memo("Democratic Influence Detected",
       t + " is now exposed to " + Colored("democratic", PS::DEMOCRATIC, true) + " influence. " +
           Colored("Democracies", PS::DEMOCRATIC, true) + " can take over " + Colored("corrupted", PS::CORRUPTED, true) +
           " countries just by being present long enough. No invasion, no tanks, just their awful ideas leaking "
           "across the border.\n\nYou can see this influence on the world map as " +
           Colored("democratic pipes", PS::DEMOCRATIC, true) + ". Act before the people start getting ideas.",
       "bossBossDemocraticInfluenceUnlocked", true, false);
}

void TutorialService::ShowWorldAggressionTutorial() {
  // The level is tested before the step, so a calm month leaves the step unused and the next
  // monthly check tries again. A level of exactly 6 is still too low.
  if (WorldService::GetWorldAggression() <= 6 || !TryBeginTutorialStep(TutorialSteps::WORLD_AGGRESSION)) return;
  Memo("The World Is Getting Angry",
       "The <b>green fist</b> in the bottom-left corner shows the current <b>world aggression</b> level. Click on it "
       "to open the HQ overview. The higher aggression climbs, the tougher it becomes for you to take over "
       "countries.\n\nChoose safe targets and avoid repeated failures when the heat is already high. "
       "<b>Aggression</b> falls over time, but it cannot drop below half of your world-corruption percentage.",
       "boss_boss_world_aggression_tutorial", true, false);
}

// Shown in month 9 or not at all. The month is tested first, so other months leave the step alone.
void TutorialService::CheckHQPipes(int m) {
  if (m != 9 || !TryBeginTutorialStep(TutorialSteps::HQ_PIPES)) return;
  // Owning the upgrade only changes the wording, praise or advice. Both texts share one step and
  // one key, so a player who buys the pipes after the advice does not get the praise as well.
  if (HQUpgradesService::HasUpgrade(UpgradeNames::HQ_PIPES_MK1)) {
    Memo("Golden Pipes Operational",
         "Excellent, I see you have discovered the value of <b>HQ Pipes</b>. These golden connections extend our HQ "
         "protection into nearby corrupted countries, making them harder for democratic pests to break apart. They "
         "also enables more resources to flow, increasing payment from the countries.\n\n This makes HQ location "
         "more important than ever.",
         "HQPipesInfo", true, true);
  } else {
    Memo("Consider HQ Pipes",
         "You can upgrade your HQ with <b>" + HQPipesDisplayName() +
             "</b>. These golden connections extend HQ protection into nearby corrupted countries, helping defend "
             "them from democratic influence and keeping our nations together.\n\nGo to your headquarters and look at "
             "<b>Upgrades</b>.",
         "HQPipesInfo", true, true);
  }
}

void TutorialService::CheckDoubleTapCorrupt(int m) {
  // IsFirstTime stands for "not used yet": a player who has already double tapped to corrupt by
  // month 16 gets no hint, and the step stays unmarked. As the month must match exactly, there is
  // no later try.
  if (m != 16 || !PlayerLogService::IsFirstTime(StatNames::DoubleTouchCorrupt) ||
      !TryBeginTutorialStep(TutorialSteps::DOUBLE_TAP_CORRUPT))
    return;
  Memo("Double tapping is quick!",
       "You can easily corrupt LOST countries just by <b>double tapping</b> the world leader. A charge will be done, "
       "but it will be quicker if you are certain you want this land!",
       "doubleTapCorruptInfo", true, true);
}

void TutorialService::CheckDoubleTapAssassinate(int m) {
  // The same pattern as the corrupt hint, ten months on and with its own statistic and step, so
  // having learned one gesture does not silence the hint for the other.
  if (m != 26 || !PlayerLogService::IsFirstTime(StatNames::DoubleTouchAssassinate) ||
      !TryBeginTutorialStep(TutorialSteps::DOUBLE_TAP_ASSASSINATE))
    return;
  Memo("Double tapping is quick!",
       "Assassination can be done very quickly by just <b>double tapping</b> a democratic leader. This will send an "
       "assassin for the highest charge, but it will save you time if you are certain this is a target you really "
       "want to take out!",
       "doubleTapAssassinateInfo", true, true);
}

void TutorialService::CheckDoubleTapBuild(int m) {
  // A span of months instead of a single one, because buildings may still be locked at 35. The
  // check repeats until they are unlocked: if that happens in month 40, the memo comes with the
  // next check, as long as month 56 has not passed and the player has not double tapped to build.
  if (m < 35 || m > 56 || !PlayerLogService::IsFirstTime(StatNames::DoubleTouchBuild) ||
      !BuildingService::HasAnyBuildingsUnlocked() ||
      !TryBeginTutorialStep(TutorialSteps::DOUBLE_TAP_BUILD))
    return;
  Memo("Double tapping is quick!",
       "You can double tap! No, not shooting a buddy twice, I mean you can build quickly by <b>double tapping</b> "
       "your corrupted world leader. This will start construction immediately without the need to confirm the "
       "build, but be careful as you might waste money if you accidentally double tap the wrong country!",
       "doubleTapBuildInfo", true, true);
}

void TutorialService::CheckGeneralDoubleTouchReminder(int m) {
  // The constant is the first month in which the reminder may come: with 36, month 35 returns here
  // and month 36 goes on. There is no upper limit.
  if (m <= GeneralDoubleTouchReminderMonth - 1) return;  // above 35
  // The notification history is the once-only guard here, not a tutorial step. It works because
  // the memo below is sent under this same guid; the two must stay equal or the reminder would
  // return every month.
  if (NotificationService::HasBeenNotifiedBefore(GeneralDoubleTouchReminderGuid)) return;
  // All three gestures must be unused, as the text says the player has not tried double touch yet.
  // A single use of any of them ends the reminder.
  if (!PlayerLogService::IsFirstTime(StatNames::DoubleTouchCorrupt) ||
      !PlayerLogService::IsFirstTime(StatNames::DoubleTouchAssassinate) ||
      !PlayerLogService::IsFirstTime(StatNames::DoubleTouchBuild))
    return;
  Memo("Double Touch Saves Time",
       "You have not used <b>double touch</b> yet. It works on many things: corrupt LOST leaders, assassinate "
       "democratic leaders, or construct buildings in corrupted countries without opening the confirmation "
       "window.\n\nIt is quick, but deliberate taps are recommended. Accidents still cost money.",
       GeneralDoubleTouchReminderGuid, false, true);
}

void TutorialService::CheckNoUpgradesBought(int m) {
  // The first possible month is 24, which is what "two years in" in the text rests on. With
  // upgrades still locked the step is not used up, so the memo waits for the first unlock. A
  // single purchase before then silences it.
  if (m <= 23 || PlayerLogService::GetStat(StatNames::UpgradesBought) > 0 ||
      !HQUpgradesService::HasAnyUpgradeUnlocked() ||
      !TryBeginTutorialStep(TutorialSteps::HQ_UPGRADES))
    return;
  Memo("Upgrade Your HQ",
       "Two years in and you have not bought a single <b>upgrade</b>! HQ upgrades are not decoration; they are how "
       "we survive, expand, and keep control when the world starts pushing back.\n\nGo to your headquarters and "
       "invest in <b>upgrades</b>!",
       "noUpgradesBoughtInfo", false, true);
}

void TutorialService::CheckPlantLeader() {
  // The step is begun before the alliance is looked at: unlocked without an alliance, the
  // memo is used up for the run.
  if (!PhaseService::IsUnlocked(Phases::ALLIANCES) || !TryBeginTutorialStep(TutorialSteps::PLANT_LEADER)) return;
  if (AllianceService::GetAlliance().empty()) return;
  // Whether planting has been tried picks between an introduction and a comment on what the player
  // already does. Both go out under the same key and the one step begun above, so a run sees at
  // most one of them.
  const bool first = PlayerLogService::IsFirstTime(StatNames::PlantAttempt);
  // The allied color belongs to no political state, so Colored cannot supply it; the tag is
  // written by hand around the hex value.
  const std::string allied = ColorService::ToHex(ColorService::GetAlliedColor());
  if (first) {
    Memo("Plant a Leader",
         "Assassination is useful but tough against <color=#" + allied + ">alliances</color> or " +
             Colored("super democracies", PS::DEMOCRATIC, false) +
             ". Sometimes it is easier to <b>plant a leader</b> for the long game. Your vegeta.. plant will try to "
             "take over the country when next election occurs.\n\nThe candidate can be imprisoned if the election "
             "fails, so choose carefully.",
         "plantLeaderInfo", true, true);
  } else {
    Memo("Planting Leaders",
         "I see you have already discovered <b>planting leaders</b>. Good. It is more elegant than simply "
         "assassinating everyone.\n\nA corrupted leader can take control of a country from the inside, but remember: "
         "the leader you plant is not entirely safe. If the election fails, your leader could be imprisoned.",
         "plantLeaderInfo", true, true);
  }
}

// The step belongs to the run and not to the alliance, so if one dissolves and another forms, the
// second is not explained again. The name is put into the text as given, inside the allied color,
// and is not checked for being blank.
void TutorialService::ShowAllianceTutorial(const std::string& allianceName) {
  if (!TryBeginTutorialStep(TutorialSteps::ALLIANCE_FORMED)) return;
  Memo("Democracies Working Together",
       "<color=#" + ColorService::ToHex(ColorService::GetAlliedColor()) + ">The Alliance <b>" + allianceName +
           "</b></color> is more than a little club. Alliance members strengthen one another's democratic influence "
           "and may send routine police patrols. The alliance can also recruit more democracies over time.\n\nRemove "
           "its members one by one, when only one remains, the alliance dissolves. ",
       "boss_boss_alliance_formed_tutorial", true, true);
}

}  // namespace graft
