// The yearly report and its words.
#include "narration/YearlySummaryService.h"

#include <algorithm>
#include <utility>

#include "core/Player.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "leaders/WorldLeader.h"
#include "leaders/WorldLeaderService.h"
#include "narration/BossBossService.h"
#include "operations/SuspectService.h"
#include "presentation/ColorService.h"
#include "presentation/NotificationService.h"
#include "world/Country.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using engine::Format;
using PS = PoliticalState;

// An empty string counts as blank too, since the search then finds nothing.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Falls back to the leader's own country identifier when the country or its record cannot be
// found. The colour follows the speaker's state, not the country's. The speaker must have a
// record, which PickSpeaker ensures.
std::string SpeakerCountryName(WorldLeader* speaker) {
  Country* c = speaker->GetMyCountry();
  const std::string name = c && c->data ? c->data->name : speaker->data->countryFormatName;
  return ColorService::StateColoredText(name, speaker->data->state, false);
}

// Joins the chosen wording, the status line and the signature with blank lines between them. The
// speaker's country identifier is passed for two of the message's arguments, and the key carries
// the year through its caller.
void Send(WorldLeader* speaker, const std::string& title, const std::string& key, const std::string& variant,
          const std::string& status) {
  const std::string text =
      variant + "\n\n" + status + "\n\n-- " + speaker->GetFullName() + ", " + SpeakerCountryName(speaker);
  const std::string f = speaker->data->countryFormatName;
  NotificationService::LeaderMessage(title, text, key, f, f, 0, std::nullopt, true, 1, std::nullopt, false,
                                     std::nullopt);
}

}  // namespace

void YearlySummaryService::CreateYearlySummary(int completedYear) {
  // Year 0 and below mean that no year has been completed, so no report is made. The same silence
  // follows when nobody is fit to speak.
  if (completedYear <= 0) return;
  WorldLeader* speaker = PickSpeaker();
  if (!speaker) return;
  const auto countries = GetCorruptedCountriesForYear(completedYear);
  // PickSpeaker returns only corrupted or democratic leaders, so the else branch is certain to
  // have a democratic one. Letting in a third state there would need a branch here.
  if (speaker->data->state == PS::CORRUPTED) {
    CreateCorruptedSummary(speaker, completedYear, countries);
  } else {
    CreateDemocraticSummary(speaker, completedYear, countries);
  }
}

// Sorts the eligible leaders into two groups, orders each and takes the head of one. Every leader
// gets a random number up front, because drawing inside a comparison would give the sort
// contradictory answers.
WorldLeader* YearlySummaryService::PickSpeaker() {
  std::vector<std::pair<float, WorldLeader*>> corrupted, suspicious;
  for (WorldLeader* l : WorldLeaderService::GetAll()) {
    if (IsValidCorruptedSpeaker(l)) corrupted.emplace_back(engine::Random::Value(), l);
    if (IsValidSuspiciousDemocraticSpeaker(l)) suspicious.emplace_back(engine::Random::Value(), l);
  }
  std::stable_sort(corrupted.begin(), corrupted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Highest suspicion first; equal levels in random order.
  std::stable_sort(suspicious.begin(), suspicious.end(), [](const auto& a, const auto& b) {
    // Levels 3, 5 and 5 with draws 0.1, 0.7 and 0.2 put the leader with level 5 and draw 0.2
    // first: the level decides, and the draw only separates equals.
    const int la = SuspectService::GetSuspectLevel(a.second), lb = SuspectService::GetSuspectLevel(b.second);
    return la != lb ? la > lb : a.first < b.first;
  });
  if (!corrupted.empty()) {
    // The toss happens only when both groups have someone. A draw of 0.5 or more gives the word to
    // the most suspicious democrat, a lower one to a corrupted leader. With one group empty the
    // other speaks.
    if (!suspicious.empty() && engine::Random::Range(0.0f, 1.0f) >= 0.5f) return suspicious.front().second;
    return corrupted.front().second;
  }
  return suspicious.empty() ? nullptr : suspicious.front().second;
}

// Reads the player's history for the countries corrupted in the given year and still corrupted
// now; one that has since been freed is left out. Names keep the order of the log. A missing
// history gives an empty list, which selects the quiet-year wording.
std::vector<std::string> YearlySummaryService::GetCorruptedCountriesForYear(int year) {
  std::vector<std::string> names;
  const PlayerHistoryData* history = PlayerService::GetPlayerHistoryData();
  if (!history) return names;
  for (const auto& entry : history->log) {
    // The log holds entries of several kinds; the cast gives null for the others and they are
    // skipped.
    const auto* e = dynamic_cast<const CorruptionLogEntry*>(entry.get());
    if (!e || e->year != year || !IsCurrentlyCorrupted(e->countryFormatName)) continue;
    const std::string name = GetColoredCountryName(e->countryFormatName);
    // Duplicates are found by comparing the finished, coloured names, so a country that was
    // corrupted twice in the same year is mentioned once.
    if (!Blank(name) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// Picks among three wordings for a quiet year or three for a year with gains. All three are built
// before the pick, so each must be valid for any list that reaches its branch. The summary text is
// used only in the second set, where the list is not empty.
void YearlySummaryService::CreateCorruptedSummary(WorldLeader* speaker, int y, const std::vector<std::string>& list) {
  const std::string s = FormatCorruptedCountrySummary(list);
  const std::string c = ColorService::StateColoredText("corrupted", PS::CORRUPTED, false);
  const std::string variant =
      list.empty()
          ? Pick({Format("No fresh territory fell to us in {0}, but your grip remains absolute. We are tightening the "
                         "screws internally. The board is set, and we await your next order.",
                         y),
                  "A quiet year for our expansion, but a perfect one for executing your directives behind closed "
                  "doors. My loyalty, and my country's resources, remain entirely yours, my favorite presidente.",
                  "No new governments collapsed this year. A brief pause I hope, nothing more. Rest assured, your "
                  "investments here are safe, and my gratitude is still endless."})
          : Pick({"You are a master in the making, Boss. " + s + " have been successfully pulled into the " + c +
                      " fold. Your brilliance makes fools out of their intelligence agencies, and I am honored to be "
                      "your follower.",
                  "This year " + s +
                      " switched to the correct side. Watching your plans unfold across the globe is spectacular, "
                      "Count Capital. Consider my administration entirely at your disposal for whatever you want.",
                  "We secured " + s +
                      " this year. A beautiful, flawless acquisition. I will continue to sponsor you with my folks "
                      "money, el Presidente!"});
  // The year makes the key distinct: year 3 gives yearly_summary_corrupted_3. The corrupted
  // speaker passes no alert, so the status line shows world aggression only.
  Send(speaker, Format("Year {0}: Corruption report", y), Format("yearly_summary_corrupted_{0}", y), variant,
       GetWorldStatusSummary(""));
}

void YearlySummaryService::CreateDemocraticSummary(WorldLeader* speaker, int y,
                                                   const std::vector<std::string>& list) {
  const std::string s = FormatCorruptedCountrySummary(list);
  const std::string x = ColorService::StateColoredText("corruption", PS::CORRUPTED, false);
  const std::string cb = ColorService::StateColoredText("corrupted", PS::CORRUPTED, true);
  const std::string variant =
      list.empty()
          ? Pick({Format("No new regimes collapsed into {0} in {1}. However, a lack of active expansion usually "
                         "indicates structural stabilization by the adversary. We are not lowering our guard.",
                         x, y),
                  "The geopolitical front remained stable this year with no confirmed democratic failures. We are "
                  "actively condemning and reporting.",
                  "No governments fell this year. Intelligence suggests evil is lurking in the shadows. We will put "
                  "this down in a report and condemn greatly."})
          : Pick({"Intelligence reports confirm " + s + " have gone down to widespread " + x +
                      ". This is nothing local, it is coordinated over the globe. We are filing a report.",
                  "We lost " + s + " to high " + x +
                      " this year. The tactical precision of these political shenanigans suggests a secret sponsor. "
                      "We condemn and pray.",
                  "The year concluded with " + s + " " + cb +
                      ". It seems like a secret organization is pulling all the strings. We are filing a report."});
  // The alert is the speaker's own suspicion level in lower case, to fit inside the status line.
  // The corrupted report has no counterpart to it.
  const std::string alert = engine::ToLowerAscii(SuspectService::GetSuspectLevelAsString(speaker));
  Send(speaker, Format("Year {0}: Democratic warning", y), Format("yearly_summary_democratic_{0}", y), variant,
       GetWorldStatusSummary(alert));
}

// The record check matters beyond this test: Send and the summary methods read the speaker's data
// without checking it again.
bool YearlySummaryService::IsValidCorruptedSpeaker(WorldLeader* l) {
  return l && l->data && l->data->alive && l->data->state == PS::CORRUPTED;
}

// A democrat needs a suspicion tier above 0 to speak, so leaders with no suspicion at all never
// deliver the warning.
bool YearlySummaryService::IsValidSuspiciousDemocraticSpeaker(WorldLeader* l) {
  return l && l->data && l->data->alive && l->data->state == PS::DEMOCRATIC && SuspectService::GetSuspectTier(l) > 0;
}

// An unknown identifier counts as not corrupted, which drops its log entry from the report.
bool YearlySummaryService::IsCurrentlyCorrupted(const std::string& f) {
  Country* c = WorldService::GetCountry(f);
  return c && c->GetMyState() == PS::CORRUPTED;
}

std::string YearlySummaryService::GetColoredCountryName(const std::string& f) {
  Country* c = WorldService::GetCountry(f);
  // Without a record there is no display name, so the bare identifier is returned uncoloured.
  if (!c || !c->data) return f;
  return ColorService::StateColoredText(c->data->name, c->GetMyState(), true);
}

// Names the countries up to and including MaxMentionedCountries and gives only a coloured count
// beyond that. With a limit of 3, three names are listed, while four become "4 countries".
std::string YearlySummaryService::FormatCorruptedCountrySummary(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  if (static_cast<int>(names.size()) <= MaxMentionedCountries) return FormatCountryList(names);
  return ColorService::StateColoredText(std::to_string(names.size()), PS::CORRUPTED, true) + " countries";
}

std::string YearlySummaryService::FormatCountryList(const std::vector<std::string>& names) {
  return BossBossService::FormatCountryList(names);
}

// Aggression 40 with the alert "high" reads "World aggression: 40/100 Alert: high", with the
// figures in bold. A blank alert leaves out the whole second part, label included.
std::string YearlySummaryService::GetWorldStatusSummary(const std::string& alert) {
  std::string line = Format("World aggression: <b>{0}/100</b>", WorldService::GetWorldAggression());
  if (!Blank(alert)) line += " Alert: <b>" + alert + "</b> ";
  return line;
}

std::string YearlySummaryService::Pick(const std::vector<std::string>& options) {
  return BossBossService::Pick(options);
}

}  // namespace graft
