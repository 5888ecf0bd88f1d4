// The mode and multiplier records every tuning table follows.
#include <gtest/gtest.h>

#include "core/records/BossBossConfig.h"
#include "core/records/ModeTuning.h"
#include "engine/core/Statics.h"

namespace graft {
namespace {

struct Multipliers {
  float price = 1;
};

ModeTuning<Multipliers>::Records OnlyNormal() { return {{GameMode::Normal, Multipliers{2}}}; }
ModeTuning<Multipliers>::Records Both() { return {{GameMode::Normal, Multipliers{2}}, {GameMode::NGPlus, Multipliers{3}}}; }
// Static, as every table's is: the statics' reset writes to them.
ModeTuning<Multipliers> sparse(OnlyNormal);
ModeTuning<Multipliers> both(Both);

TEST(ModeTuningTest, MissingModesReadNormalAndResetsRestoreTheBuiltIns) {
  engine::ResetStatics();
  sparse.SetMode(GameMode::NGPlus, true);  // refused: no record
  EXPECT_EQ(sparse.mode(), GameMode::Normal);
  sparse.SetMode(GameMode::NGPlus);  // kept, and read as Normal
  EXPECT_EQ(sparse.mode(), GameMode::NGPlus);
  EXPECT_FLOAT_EQ(sparse.Current().price, 2);
  sparse.records().clear();
  EXPECT_FLOAT_EQ(sparse.Current().price, 1);  // nothing at all: the plain record

  both.SetMode(GameMode::NGPlus, true);
  EXPECT_FLOAT_EQ(both.Current().price, 3);
  both.records()[GameMode::NGPlus].price = 9;
  EXPECT_FLOAT_EQ(both.Current().price, 9);
  engine::ResetStatics();
  EXPECT_EQ(both.mode(), GameMode::Normal);
  EXPECT_FLOAT_EQ(both.records().at(GameMode::NGPlus).price, 3);
  EXPECT_FLOAT_EQ(sparse.Current().price, 2);
}

// The employer's tuning too goes back to Normal between sessions.
TEST(ModeTuningTest, TheEmployersModeResetsWithTheStatics) {
  BossBossConfig::SetGameMode(GameMode::NGPlus);
  EXPECT_EQ(BossBossConfig::MaxMonthsUntilBountyHunts(), 20);  // 26 x 0.75 = 19.5 -> 20
  engine::ResetStatics();
  EXPECT_EQ(BossBossConfig::MaxMonthsUntilBountyHunts(), 26);
}

}  // namespace
}  // namespace graft
