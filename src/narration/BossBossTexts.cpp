// The employer's words, as he says them (spelling and spacing kept).
#include "narration/BossBossTexts.h"

#include "engine/core/Format.h"

namespace graft::boss_texts {
using engine::Format;

std::string MilestoneTitle(int milestone) {
  switch (milestone) {
    case 25: return "The world is starting to rot";
    case 50: return "Half the world is crooked";
    case 75: return "The globe is bending";
    case 90: return "Make the world great again";
    default: return "Corruption is spreading";
  }
}

std::vector<std::string> MilestoneVariants(int milestone, int p, const std::string& c, const std::string& k,
                                           const std::string& h) {
  switch (milestone) {
    case 25:
      return {Format("<b>{0}%</b> of the world is now {1}.", p, c) +
                  " Not bad, the first cracks are showing. The treehuggers still pretend they are in control.\n\nKeep "
                  "expanding. I want influence, fear, and <color=#" +
                  h + ">profit</color>.",
              Format("<b>{0}%</b> under our control!", p) +
                  " That is no longer a rumor. People are starting to notice, which means you need to move "
                  "faster.\n\n" +
                  k + " more leaders before the clean ones learn how to defend themselves. Drill, baby, drill!",
              Format("<b>{0}% {1}.</b>", p, c) +
                  " We will build walls and make the progressive hippies pay for it! Keep doing whatever you do "
                  "because it seems to work!"};
    case 50:
      return {Format("<b>{0}%</b> of the world has been corrupted!\n\n", p) +
                  "Half of the world. Remember, never apologize or admit wrongdoing. The other half is watching, and "
                  "certainty spreads.",
              "Half the world is ours. <b>Half.</b> Let that sink in. Don't sleep, just continue and always "
              "counter-attack, don't show any weakness.\n\nPush harder. ",
              Format("<b>{0}% {1}.</b>", p, c) +
                  " You are making cash from so many countries right now and they all think the taxes are well "
                  "spent.\n\nExcellent work. Remind people about fake news and double the <color=#" +
                  h + ">returns</color>."};
    case 75:
      return {Format("<b>{0}%</b> of the world is {1}!\n\n", p, c) +
                  "Three quarters. This is no longer infiltration. This is ownership.\n\nThe remaining clean "
                  "countries are not nations anymore. They are loose ends.",
              Format("The world is bending nicely. <b>{0}%</b> {1}. ", p, c) +
                  "At this stage, resistance is mostly theatre. Keep on telling the world you are very, very, very "
                  "intelligent.. then buy their leaders.",
              Format("<b>{0}% {1}.</b> ", p, c) +
                  "Beautiful. The world is choking on its own bureaucracy, and we are already selling air. Do not "
                  "slow down. I want the last democracies cornered."};
    case 90:
      return {Format("<b>{0}%</b> of the world is {1}! ", p, c) +
                  "Almost everything belongs to us now. Be prepared that the last nations might resist "
                  "greatly.\n\nFinish them off.",
              p == 90 ? std::string("A clean NINETY percent. Total global capitulation is within arms reach. The "
                                    "remaining resistance is just symbolic. Break them before they can form a rally "
                                    "point. No free healthcare, education or freedom at all.")
                      : Format("Ninety percent. <b>{0}%</b>, if we are being precise.\n\n", p) +
                            "The remaining resistance can be tricky but also symbolic. Symbols are useful. They give "
                            "people hope. Grab them by the.. horns!",
              Format("<b>{0}% {1}.</b>\n\n", p, c) +
                  "We are close now. The world is practically kneeling, but practically is not good enough. Take the "
                  "rest. I want total control and maximum <color=#" +
                  h + ">return of income</color>."};
    default:
      return {Format("<b>{0}%</b> of the world is now {1}.", p, c)};
  }
}

std::string HQMoveTitle(int choppers) {
  return choppers == 1 ? "Move HQ before they find us" : "Too many police are closing in";
}

std::string HQMoveText(const std::string& lead, const std::string& price, const std::string& target,
                       const std::string& cost) {
  return lead + " would cost <b>" + price +
         "</b>, and you do not have that kind of money.\n\nMove the headquarters to " + target + " for <b>" + cost +
         "</b> instead. All your upgrades will be lost, but our dear rears won't be caught by the freedom hawks.";
}

const std::vector<std::string>& PoolA6() {
  static const std::vector<std::string> pool{
      "You've done absolutely nothing. I don't pay you to sit on your hands.",
      "Are you hibernating? Give me a reason to keep you on the payroll next year.",
      "The world remained untouched by us. Fix that, or I'll find someone who will.",
      "Empty ledgers, empty promises. Start producing results or you'll be the next casualty.",
      "I'm looking at a blank page. You know what I do to people who waste my time, right?",
      "Zero initiative. Zero profit. A deeply pathetic showing."};
  return pool;
}

const std::vector<std::string>& PoolA7() {
  static const std::vector<std::string> pool = [] {
    auto all = PoolA6();
    all.push_back("A completely stagnant year. Time is money, and you're wasting both.");
    return all;
  }();
  return pool;
}

const std::vector<std::string>& PoolQ() {
  static const std::vector<std::string> pool{
      "Nothing to report? You call this earning your cut?",
      "A quiet year. I hate quiet. Quiet doesn't pay dividends.",
      "You played it safe this year. Too safe. Grow a spine.",
      "No moves, no money, no power gained. Disappointing.",
      "Stagnation is death in our business. Move on something. Anything.",
      "You spent 365 days doing exactly nothing of value. I expect blood and money, not excuses."};
  return pool;
}

const std::vector<std::string>& PoolR() {
  static const std::vector<std::string> pool{
      "You moved in the shadows, but brought me nothing of substance.",
      "Petty moves and busywork. Bring me real results next year.",
      "You kept your head down. Good for your health, bad for my wallet.",
      "Subtlety is fine, but I prefer tangible assets. Do better.",
      "Stop playing in the shallow end. I want entire nations, not loose change.",
      "A whole lot of effort for a whole lot of nothing. Aim higher."};
  return pool;
}

std::vector<std::string> AssassinationFailures(const std::string& n, int f) {
  return {Format("You made a mess in {0}. {1} misses? You're making us look like fools.", n, f),
          Format("Whatever idiot you sent to {0} missed {1} times. Deal with them, or I will.", n, f),
          "The authorities in " + n + " are laughing at us. Clean up your failed operations.",
          Format("{0} botched hits in {1}? I wish we could employ more professionals.", f, n),
          Format("If you can't kill a target in {0} after {1} tries, maybe you should be the one in front of the gun.",
                 n, f)};
}

std::vector<std::string> AssassinationCleanHits(const std::string& n) {
  return {"One bullet in " + n + ". Efficient. Save the theatrics for the movies.",
          "I see " + n + " has a sudden vacancy in leadership. Good work.",
          "A clean strike in " + n + ". Dead men can't vote against our interests.",
          "One dead leader in " + n + ", zero fuss. That's exactly how I like my problems solved.",
          "A beautiful execution in " + n + ". Let the power vacuum do the rest.",
          "We carved out the rot in " + n + " with surgical precision. Good."};
}

std::vector<std::string> AssassinationMessyHits(const std::string& n, int attempts, int f) {
  return {Format("It took you {0} tries to drop the target in {1}? Sloppy. But they're dead, so I'll overlook it. "
                 "This time.",
                 attempts, n),
          Format("Next time you need {0} attempts to kill someone in {1}, I'll just hire an amateur.", attempts, n),
          "The " + n + " operation was a circus, but at least you finally put them in the ground.",
          Format("It took {0} bullets to solve one problem in {1}? We're bleeding ammunition.", attempts, n),
          Format("I'm deducting the cost of the {0} failed attempts in {1} from your end. At least the target is "
                 "rotting now.",
                 f, n),
          "You finally killed them in " + n + ", but making that much noise is bad for business."};
}

std::vector<std::string> BribeSuccesses(const std::string& n, int s) {
  return {Format("Politicians in {0} are so predictably cheap. {1} envelopes was all it took.", n, s),
          Format("You bought {0} officials in {1}. Make sure they stay bought.", s, n),
          "Money speaks in " + n + ". We practically own their legislature now.",
          Format("{0} payoffs in {1}. Greed is the most reliable currency.", s, n),
          "They took the money in " + n + ". We own their souls now.",
          n + "'s morality had a surprisingly reasonable price tag."};
}

std::vector<std::string> BribeRefusals(const std::string& n) {
  return {"They rejected our money in " + n + "? Find out what they love, and threaten it.",
          "Your cash wasn't good enough for " + n + "'s officials. Next time, use blackmail.",
          "Failed to buy " + n + ". Everyone has a price, you just lacked the imagination to find it.",
          "They wouldn't take the bribe in " + n + ". Send them a severed head instead.",
          n + "'s officials think they're untouchable. Remind them they are not."};
}

std::vector<std::string> LostToCorruptMany(const std::string& s) {
  return {"Excellent. " + s + " have all folded. We hold the leashes now. Bleed them dry.",
          "A masterstroke. " + s + " are entirely in our pocket. Time to strip their assets.",
          "The governments of " + s + " belong to me now. See that they route their budgets to our accounts.",
          "Beautiful. " + s + " have all collapsed into our web. Milk their economies dry.",
          "A monumental shift. " + s + " are ours. Let the looting commence."};
}

std::vector<std::string> LostToCorruptFew(const std::string& s) {
  return {"Influence in " + s + " has been fully secured. Let the extortion begin.",
          "The leadership of " + s + " is entirely compromised. They answer to us now.",
          s + " slipped quietly into our grip. Put our people in their highest offices.",
          "We've injected our poison deep into " + s + ". It's ours to command.",
          "Welcome " + s + " to the syndicate. Squeeze them for every dime."};
}

}  // namespace graft::boss_texts
