// The end-of-run story and the player's title, in the game's own words.
#include "narration/GameOverService.h"

#include "core/EconomyService.h"
#include "core/Player.h"
#include "core/WorldTimer.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "world/AllianceService.h"
#include "world/World.h"
#include "world/WorldService.h"

namespace graft {
namespace {
using S = StatNames;

// Without a player record every statistic reads as 0, so the sentence builders need no null checks
// of their own: they take their zero branches, and the exposure sentence lands in its quietest
// band.
long long Stat(const PlayerData* data, StatNames stat) { return data ? data->history.GetStat(stat) : 0; }
const PlayerData* Current() { return PlayerService::GetPlayerData(); }
std::string N(long long n) { return GameOverService::FormatSummaryNumber(n); }
// Singular is for exactly 1, so 0 takes the plural form. Callers pass the same count to N and to
// this, which keeps the number and its noun in agreement.
std::string Plural(long long n, const char* one, const char* many) { return n == 1 ? one : many; }
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }
// The bold tags are already in the result, as they are in N, so callers must not wrap amounts or
// counts again.
std::string M(long long v) { return "<b>" + EconomyService::ProperFormat(v, true) + "</b>"; }

// Appends and keeps what the pool already holds. The title rules depend on this: words from
// several matching conditions gather in one pool and compete in a single draw.
void Add(std::vector<std::string>& pool, std::initializer_list<const char*> words) {
  for (const char* w : words) pool.emplace_back(w);
}

}  // namespace

// The range test picks the spelled form and also guards the array index: 2 reads words[1] and
// gives "<b>two</b>", while 0, negative numbers and anything from 4 up are written in digits.
std::string GameOverService::FormatSummaryNumber(long long n) {
  static const char* words[] = {"one", "two", "three"};
  return "<b>" + (n >= 1 && n <= 3 ? std::string(words[n - 1]) : std::to_string(n)) + "</b>";
}

// The order is fixed: date, alliances, deeds, exposure. Every part draws its own variant, so two
// calls can return different texts for the same run; a caller that shows the story more than once
// should keep the string.
std::string GameOverService::GetWinStatisticsAsAStory() {
  const PlayerData* data = Current();
  return GetDaysSentence(data) + " " + GetAllianceDissolutionSentence() + " " + GetEndStatisticsAsAStory() + " " +
         GetExposureSentence(data);
}

// The record is not used here; the sentence comes wholly from the calendar and so works without a
// player. With d = 1 the bracket reads "(<b>one</b> day)", with d = 400 "(<b>400</b> days)".
std::string GameOverService::GetDaysSentence(const PlayerData*) {
  const int d = TimeService::GetDaysSinceStart();
  const std::string date = engine::MonthName(TimeService::GetCurrentMonth()) + " " +
                           std::to_string(TimeService::GetCurrentDay()) + ", " +
                           std::to_string(TimeService::GetCurrentYear());
  const std::string head = date + " (" + N(d) + " " + Plural(d, "day", "days") + ")";
  return Pick({head + ": You corrupted the entire world.", head + ": The world fell under your control.",
               head + ": Global domination was achieved."});
}

std::string GameOverService::GetAllianceDissolutionSentence() {
  World* world = WorldService::GetWorld();
  // A missing world or world record counts as no dissolved alliances. The size is cast to a signed
  // type because N and Plural take long long.
  const long long n = world && world->data ? static_cast<long long>(world->data->dissolvedAlliances.size()) : 0;
  // Zero has variants of its own, since the counted sentences below would otherwise boast of
  // dissolving "<b>0</b> alliances".
  if (n == 0)
    return Pick({"No alliances were formally dissolved before the world fell.",
                 "The alliances never got to write a proper resistance legend.",
                 "No alliance survived long enough to make its collapse worth recording."});
  const std::string w = Plural(n, "alliance", "alliances");
  return Pick({"You dissolved " + N(n) + " " + w + " on the road to total control.",
               "Resistance tried to organize, but " + N(n) + " " + w + " collapsed under your pressure.",
               "By the end, " + N(n) + " " + w + " had been broken apart and folded into your corruption."});
}

std::string GameOverService::GetEndStatisticsAsAStory() {
  const PlayerData* data = Current();
  std::string out;
  // All four sentences are built first, in the order they will be read, and then joined. A
  // sentence is blank when the player did nothing of that kind, so a run with only bribes and
  // money gives two sentences.
  for (const std::string& s : {GetBribeSentence(data), GetAssassinateSentence(data), GetLeaderControlSentence(data),
                               GetEconomySentence(data)}) {
    if (Blank(s)) continue;
    // The space goes in front of every sentence but the first, so the result has no leading or
    // trailing space and skipped sentences leave no gap.
    out += (out.empty() ? "" : " ") + s;
  }
  return out;
}

std::string GameOverService::GetExposureSentence(const PlayerData* data) {
  const long long x = Stat(data, S::Exposed);
  // The bands lean on the returns above them, so their order matters: up to 10 is unseen, 11 to 20
  // rumor, 21 to 30 suspicion, and 31 or more falls through to the last set.
  if (x <= 10)
    return Pick({"Your operation remained almost invisible. Few ever suspected your hand behind world events.",
                 "You moved through the shadows flawlessly. Hardly anyone ever knew you existed.",
                 "Your corruption spread silently, the world never saw you coming."});
  if (x <= 20)
    return Pick({"Some whispers about your influence circulated, but nothing could be proven.",
                 "A few began to suspect your reach, though most never understood the full extent.",
                 "Rumors followed your rise, yet the truth stayed just out of reach."});
  if (x <= 30)
    return Pick({"Your influence became noticeable. Many suspected manipulation behind global events.",
                 "The world began noticing the strings you were pulling.",
                 "People started connecting the dots of your growing power."});
  return Pick({"Your actions became dangerously visible. Many now know who truly controlled the world.",
               "Your corruption was impossible to hide. The world learned your name.",
               "You ruled the shadows poorly, your influence became painfully obvious."});
}

std::string GameOverService::GetBribeSentence(const PlayerData* data) {
  const long long s = Stat(data, S::WorldLeaderBribeSuccessful), f = Stat(data, S::WorldLeaderBribeFailed);
  // No attempts at all gives an empty string, which GetEndStatisticsAsAStory leaves out.
  if (s == 0 && f == 0) return "";
  // The mixed case must be tested first. Once it and the empty case are ruled out, one of the two
  // counts is zero, so s == 0 below means failures only and the final return means successes only.
  if (s > 0 && f > 0)
    return Pick({"Your bribery efforts succeeded " + N(s) + " " + Plural(s, "time", "times") + " but failed " + N(f) +
                     " " + Plural(f, "time", "times") + ".",
                 "You managed " + N(s) + " " + Plural(s, "successful bribe", "successful bribes") + ", though " +
                     N(f) + " " + Plural(f, "attempt", "attempts") + " failed.",
                 "Some leaders took the deal: " + N(s) + " " + Plural(s, "success", "successes") + " and " + N(f) +
                     " " + Plural(f, "failure", "failures") + "."});
  if (s == 0)
    return Pick({"Every bribery attempt failed — " + N(f) + " " + Plural(f, "time", "times") + ".",
                 "You tried to bribe leaders " + N(f) + " " + Plural(f, "time", "times") + ", but none worked.",
                 "Corruption was not on your side: " + N(f) + " failed " + Plural(f, "attempt", "attempts") + "."});
  return Pick({"Every bribe worked, you succeeded " + N(s) + " " + Plural(s, "time", "times") + ".",
               "You pulled off " + N(s) + " successful " + Plural(s, "bribe", "bribes") + " without a single failure.",
               "Bribery worked in your favor " + N(s) + " " + Plural(s, "time", "times") + "."});
}

std::string GameOverService::GetAssassinateSentence(const PlayerData* data) {
  const long long s = Stat(data, S::AssassinateSuccesFul), f = Stat(data, S::AssassinateFailed);
  if (s == 0 && f == 0) return "";
  // This noun follows the success count and is used just in the branches where s is above 0.
  // Failed attempts get their own Plural call on f.
  const std::string leaders = Plural(s, "leader", "leaders");
  if (s > 0 && f > 0)
    return Pick({"Your assassins eliminated " + N(s) + " world " + leaders + ", but " + N(f) + " " +
                     Plural(f, "attempt", "attempts") + " failed.",
                 N(s) + " " + leaders + " " + Plural(s, "was", "were") + " successfully assassinated, while " + N(f) +
                     " " + Plural(f, "plot", "plots") + " failed.",
                 "Your assassinations succeeded " + N(s) + " " + Plural(s, "time", "times") + " but failed " + N(f) +
                     " " + Plural(f, "attempt", "attempts") + "."});
  if (s == 0)
    return Pick({"All assassination " + Plural(f, "attempt", "attempts") + " failed.",
                 "You tried " + N(f) + " times to eliminate leaders but none succeeded.",
                 "Every assassination plot collapsed."});
  return Pick({N(s) + " world " + leaders + " fell to your assassins without a single failure.",
               "Every assassination succeeded. " + N(s) + " " + leaders + " eliminated.",
               "Your agents removed " + N(s) + " world " + leaders + " flawlessly."});
}

// Nothing is drawn at random here, unlike in the sentences around it: each count above zero adds a
// phrase, and the phrases are joined with commas. With i = 2 and p = 1 the result is "<b>two</b>
// of your leaders were put in prison, <b>one</b> planted leader rose in democratic countries."
std::string GameOverService::GetLeaderControlSentence(const PlayerData* data) {
  const long long i = Stat(data, S::ImprisonedLeaders), f = Stat(data, S::FreedLeaders);
  const long long attempts = Stat(data, S::PlantAttempt);
  if (i == 0 && f == 0 && attempts == 0) return "";
  const long long p = Stat(data, S::PlantSuccess), q = Stat(data, S::PlantFailed);
  std::vector<std::string> phrases;
  if (i > 0) phrases.push_back(N(i) + " of your " + Plural(i, "leader was", "leaders were") + " put in prison");
  if (f > 0) phrases.push_back(N(f) + " " + Plural(f, "leader was", "leaders were") + " freed");
  if (p > 0) phrases.push_back(N(p) + " planted " + Plural(p, "leader", "leaders") + " rose in democratic countries");
  if (q > 0) phrases.push_back(N(q) + " planting " + Plural(q, "attempt", "attempts") + " failed");
  // An attempt whose outcome is not yet counted passes the first test but adds no phrase. Without
  // this return the sentence would be a lone full stop.
  if (phrases.empty()) return "";
  std::string out;
  for (const auto& ph : phrases) out += (out.empty() ? "" : ", ") + ph;
  return out + ".";
}

std::string GameOverService::GetEconomySentence(const PlayerData* data) {
  const long long e = Stat(data, S::MoneyEarnedTotal), sp = Stat(data, S::MoneySpentTotal);
  if (e == 0 && sp == 0) return "";
  // Both amounts being zero was ruled out above, so here there is spending to name, and in the sp
  // == 0 branch there are earnings.
  if (e == 0)
    return Pick({"You spent " + M(sp) + " without generating income.",
                 "Expenses reached " + M(sp) + ", with no money earned.",
                 "Your operation burned through " + M(sp) + "."});
  if (sp == 0)
    return Pick({"Your operations generated " + M(e) + " without recorded expenses.",
                 "You earned " + M(e) + " and spent nothing.",
                 "Across your rule, " + M(e) + " was earned with no spending recorded."});
  return Pick({"In total you earned " + M(e) + " and spent " + M(sp) + ".",
               "Your operations generated " + M(e) + ", though expenses reached " + M(sp) + ".",
               "Across your rule, " + M(e) + " was earned and " + M(sp) + " was spent."});
}

std::string GameOverService::GetWinningAllianceSentence() {
  const std::string a = AllianceService::GetCurrentAllianceName();
  // A blank name gives no sentence at all, rather than one with an empty pair of bold tags, so the
  // caller must be ready for an empty string.
  if (Blank(a)) return "";
  return Pick({"In the end, <b>" + a + "</b> stood over the wreckage of your plans.",
               "History will remember this as the moment <b>" + a + "</b> outlasted your regime.",
               "The final credit goes to <b>" + a + "</b>, the alliance that survived long enough to see you fall."});
}

// Statistics fill three word pools, one word is drawn from each, and a special title replaces the
// three words if one fits. Thresholds here and in TryGetSpecialTitle are separate numbers;
// changing one set does not move the other.
std::string GameOverService::GetPlayerTitle() {
  const PlayerData* data = Current();
  const long long bS = Stat(data, S::WorldLeaderBribeSuccessful), bF = Stat(data, S::WorldLeaderBribeFailed);
  const long long aS = Stat(data, S::AssassinateSuccesFul), aF = Stat(data, S::AssassinateFailed);
  const long long e = Stat(data, S::MoneyEarnedTotal), sp = Stat(data, S::MoneySpentTotal);
  const long long x = Stat(data, S::Exposed);

  std::vector<std::string> prefix, domain, role;
  // Zero exposure earns the top words only if the player tried at least one bribe or
  // assassination. An idle run with x == 0 drops to the next band, "Invisible" and its kin.
  if (x == 0 && bS + bF + aS + aF > 0) Add(prefix, {"Untouchable", "Mythical", "Ethereal", "Vigilant", "Unknown"});
  else if (x <= 5) Add(prefix, {"Invisible", "Ghost", "Shadow", "Subtle", "Veiled"});
  else if (x <= 15) Add(prefix, {"Calculated", "Quiet", "Cunning", "Discreet", "Sneaky"});
  else if (x <= 30) Add(prefix, {"Notorious", "Brazen", "Infamous", "Bold", "Bombastic"});
  else Add(prefix, {"Wanted", "Reckless", "Desperate", "Manic"});
  // A separate if, not part of the chain above: these words join the exposure words. With x = 12,
  // five kills and no failure, the pool holds 5 + 3 = 8 words.
  if (aS >= 5 && aF == 0) Add(prefix, {"Flawless", "Surgical", "Absolute"});

  // Kills, bribes and money each add at most one group, the higher tier replacing the lower, so
  // the domain pool can mix up to three groups.
  if (aS >= 45) Add(domain, {"Oblivion", "Void", "Silence", "Judgment"});
  else if (aS >= 5) Add(domain, {"Blood", "Night", "Steel", "Venom"});
  if (bS >= 25) Add(domain, {"Protocol", "Sovereignty", "The Vault", "Eminence"});
  else if (bS >= 5) Add(domain, {"Gold", "Ivory", "Corruption", "Influence"});
  // Earnings above 5,000,000 win whatever was spent. Below that the ratio decides, and a modest
  // profit adds nothing: with sp = 100, e = 301 gives the Fortune group, e = 200 gives none, and e
  // = 99 gives the Debt group.
  if (e > 5000000) Add(domain, {"Diamond", "Gilded", "Monopoly"});
  else if (e > 3 * sp) Add(domain, {"Fortune", "Prosperity", "Trade"});
  else if (sp > e) Add(domain, {"Debt", "Ash", "Ruin", "Hollow"});

  // These come on top of the single-skill roles: 20 kills and 20 bribes put 3 + 4 + 4 = 11 words
  // in the pool before money and exposure are looked at.
  if (aS >= 20 && bS >= 20) Add(role, {"Illuminatus", "Overlord", "Godfather"});
  if (aS >= 10) Add(role, {"Executioner", "Specter", "Reaper", "Contractor"});
  else if (aS + aF > 0) Add(role, {"Enforcer", "Blade", "Stalker"});
  if (bS >= 10) Add(role, {"Puppetmaster", "Chancellor", "Diplomat", "Lobbyist"});
  else if (bS + bF > 0) Add(role, {"Fixer", "Agent", "Merchant"});
  // Wealth comes before infamy: the outlaw words are reached only when earnings are not above five
  // times spending. With nothing spent, any income passes the first test.
  if (e > 5 * sp) Add(role, {"Magnate", "Titan", "Treasurer"});
  else if (x > 40) Add(role, {"Anarchist", "Outlaw", "Pariah"});

  if (prefix.empty()) prefix.emplace_back("Drifting");
  // Pick gives an empty string for an empty pool, which would leave a hole in the title. A run
  // with no attempts, no money and no exposure matches no domain or role rule and ends as, for
  // example, "Invisible Fate Wanderer".
  if (domain.empty()) domain.emplace_back("Fate");
  if (role.empty()) role.emplace_back("Wanderer");
  const std::string p = Pick(prefix), d = Pick(domain), r = Pick(role);
  // The words are drawn before this call because the exact-title table compares the finished
  // combination, not the statistics.
  if (auto special = TryGetSpecialTitle(p, d, r, bS, bF, aS, aF, e, sp, x)) return *special;
  return p + " " + d + " " + r;
}

// Rules are tried from top to bottom and the first match wins, so their order is part of the
// result: 50 kills without a failure at x = 3 draws from the "Ghostblade" set, not from "Death
// Incarnate". An empty result tells GetPlayerTitle to use the three drawn words.
std::optional<std::string> GameOverService::TryGetSpecialTitle(const std::string& prefix, const std::string& domain,
                                                               const std::string& role, long long bS, long long bF,
                                                               long long aS, long long aF, long long e, long long sp,
                                                               long long x) {
  if (aS >= 5 && aF == 0 && x <= 5) return Pick({"Ghostblade", "The Unseen Knife", "Silence"});
  if (x <= 5 && bS >= 5 && bF == 0) return Pick({"The Invisible Hand", "Goldghost", "The Quiet Deal"});
  // Exposure is above 5 by the time this can match, since a flawless killer at 5 or less has
  // already returned two lines up.
  if (aS >= 5 && aF == 0 && bS >= 5 && bF == 0) return Pick({"Checkmate", "The Final Authority", "Worldbreaker"});
  if (aS >= 40) return Pick({"Death Incarnate", "The Red Ending", "Oblivion"});
  if (bS >= 30 && e >= 5000000) return Pick({"The Golden Throne", "Sovereign", "The Vault King"});
  // The strict comparison keeps out a run with no money at all, where 0 < 0 fails.
  if (5 * sp < e && x <= 10) return Pick({"The Silent Empire", "Monopoly", "The Hidden Market"});
  if (2 * e < sp && x >= 40) return Pick({"Ruinborn", "The Burning Crown", "Collapse"});
  if (aS >= 10 && x >= 40) return Pick({"Public Enemy", "The Red Scandal", "The Wanted King"});
  // Built once and searched in order by the whole title. The words must match the pools in
  // GetPlayerTitle letter for letter, or an entry silently stops matching. With e = 80, sp = 100,
  // x = 45 and no kills or bribes, a draw of "Wanted", "Debt", "Outlaw" passes the rules above and
  // becomes "The Bankrupt Bandit".
  static const std::vector<std::pair<std::string, std::string>> exact{
      {"Notorious Corruption Chancellor", "The Super Rotten Crown"},
      {"Unknown Silence Specter", "Silence"},
      {"Manic Ruin Pariah", "Doomsayer"},
      {"Mythical Void Reaper", "Voidwalker"},
      {"Absolute Judgment Executioner", "Judgment"},
      {"Reckless Ash Anarchist", "Ashlord"},
      {"Untouchable Gold Godfather", "Midas"},
      {"Surgical Venom Contractor", "Viper"},
      {"Flawless Steel Executioner", "Guillotine"},
      {"Shadow Night Specter", "Nightshade"},
      {"Cunning Ivory Diplomat", "Ivory Serpent"},
      {"Invisible Gold Puppetmaster", "The Invisible Hand"},
      {"Ghost Blood Reaper", "Bloodghost"},
      {"Wanted Debt Outlaw", "The Bankrupt Bandit"},
      {"Veiled Fortune Magnate", "The Hidden Fortune"}};
  const std::string generated = prefix + " " + domain + " " + role;
  for (const auto& [title, special] : exact)
    if (title == generated) return special;
  return std::nullopt;
}

// The size itself is passed as the upper bound, so the index stays valid only because Range leaves
// its top end out: three options need 0, 1 or 2. Callers build all variants before one is chosen,
// so building a variant should have no side effects.
std::string GameOverService::Pick(const std::vector<std::string>& options) {
  if (options.empty()) return "";
  return options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
}

}  // namespace graft
