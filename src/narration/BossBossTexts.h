#pragma once
// The employer's words, kept verbatim in BossBossTexts.cpp: the milestone memos, the HQ-move
// warning, the remark pools and the evaluators' lines. Each builder gives every variant;
// the caller picks one.
#include <string>
#include <vector>

namespace graft::boss_texts {

std::string MilestoneTitle(int milestone);
// P is the percent, C and K the coloured words, H the cash colour's hex digits.
std::vector<std::string> MilestoneVariants(int milestone, int p, const std::string& c, const std::string& k,
                                           const std::string& h);

std::string HQMoveTitle(int choppers);
std::string HQMoveText(const std::string& lead, const std::string& price, const std::string& target,
                       const std::string& cost);

// Pools of the yearly remark: nothing logged (early, late), nothing this year, nothing
// worth a word.
const std::vector<std::string>& PoolA6();
const std::vector<std::string>& PoolA7();
const std::vector<std::string>& PoolQ();
const std::vector<std::string>& PoolR();

std::vector<std::string> AssassinationFailures(const std::string& n, int f);
std::vector<std::string> AssassinationCleanHits(const std::string& n);
std::vector<std::string> AssassinationMessyHits(const std::string& n, int attempts, int f);
std::vector<std::string> BribeSuccesses(const std::string& n, int s);
std::vector<std::string> BribeRefusals(const std::string& n);
std::vector<std::string> LostToCorruptMany(const std::string& s);
std::vector<std::string> LostToCorruptFew(const std::string& s);

}  // namespace graft::boss_texts
