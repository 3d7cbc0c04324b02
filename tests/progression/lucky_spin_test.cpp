/*
 * Checks the daily free turn, the stopping angles, the awards and the easing of a spin without
 * running a scene. The free turn is kept in the store as one timestamp: PrepareFirstTurn sets it
 * up or repairs it on opening, StampFreeTurn marks a turn as taken, and NextFreeTurnTime works out
 * the next one. Times are passed in relative to kT0, so no test waits on a clock.
 */
#include "progression/lucky_spin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "progression_fixture.h"

namespace progression {
namespace {

using testing::At;
using testing::kT0;

class LuckySpinTest : public testing::StoreFixture {
  protected:
    // The same moment is the start of the count and the current time given to NextFreeTurnTime,
    // which limits the wait by it.
    double SecondsToFreeTurn(const LuckySpin& spin, double at) {
        return engine::SecondsBetween(At(at), spin.NextFreeTurnTime(At(at)));
    }
};

TEST_F(LuckySpinTest, FirstOpeningHasAFreeTurnThenOneADay) {
    LuckySpin spin(*store);
    spin.PrepareFirstTurn(kT0);
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 0)), "  Ready!");
    spin.StampFreeTurn(kT0);
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 1)), "  23:59:59");
    spin.PrepareFirstTurn(At(2));  // opening again keeps the turn taken
    // A restart at second 2 would leave 23:00:02 here.
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 3600)), "  23:00:00");
    // Half a second is left, but less than a whole second already counts as ready.
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 86'399.5)), "  Ready!");
    EXPECT_EQ(store->GetString(LuckySpin::kLastFreeTurnKey), std::to_string(kT0.ticks));
}

TEST_F(LuckySpinTest, AStoredTurnThatIsWrongWaitsNoMoreThanADay) {
    LuckySpin spin(*store);
    store->SetString(LuckySpin::kLastFreeTurnKey, "soon");
    spin.PrepareFirstTurn(kT0);
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 0)), "  Ready!");
    spin.StampFreeTurn(At(48 * 3600.0));  // then the clock is set back two days
    // The stamp plus a day would be 72 hours away; the wait is capped at 24.
    EXPECT_EQ(SecondsToFreeTurn(spin, 0), 24 * 3600.0);
    // Opening then counts the turn as taken now: a day later the next one is ready.
    spin.PrepareFirstTurn(At(0));
    // Had the stamp stayed two days ahead, the cap would give another full 24 hours here.
    EXPECT_EQ(LuckySpin::FreeTurnTimerText(SecondsToFreeTurn(spin, 24 * 3600.0)), "  Ready!");
}

// Each sector's turn ends on the sector the table gives it: angle 30 on Sector12, …, angle
// 330 on Sector2 and 360 on Sector1.
TEST_F(LuckySpinTest, EveryTurnStopsOnASectorOfTheTable) {
    for (int index = 0; index < LuckySpin::kSectors; ++index) {
        // std::fmod keeps the sign, so -1830 for index 0 leaves -30 after five full turns, which
        // is Sector12.
        const float rest = std::fmod(LuckySpin::FinalAngle(index), 360.0f);
        const int expected = index == 11 ? 1 : 12 - index;
        EXPECT_EQ(LuckySpin::SectorAtRotation(rest), expected) << "angle " << 30 * (index + 1);
    }
    EXPECT_EQ(LuckySpin::FinalAngle(0), -1830);
    // -15 lies between two stops and 30 is on the positive side, so neither names a sector.
    EXPECT_FALSE(LuckySpin::SectorAtRotation(-15));
    EXPECT_FALSE(LuckySpin::SectorAtRotation(30));
}

TEST_F(LuckySpinTest, AwardsAddCoinsToTheBalanceOrTwoBoosters) {
    using R = LUCKY_SPIN_REWARDS;
    struct Case {
        R award;
        int shown, coins, rowBreakers, beginBombs;
    };
    for (const auto& c : std::vector<Case>{
             {R::FIVE_COINS_REWARD, 5, 105, 1, 0},
             {R::THIRTY_COINS_REWARD, 30, 130, 1, 0},
             {R::ROW_BREAKER_REWARD, 2, 100, 3, 0},
             {R::BEGIN_BOMB_BREAKER_REWARD, 2, 100, 1, 2},
         }) {
        // GiveAward changes progress in place, so each case starts afresh. The row breaker award
        // then gives 1 + 2 = 3 and leaves the coins at 100.
        progress.playerCoin = 100;
        progress.rowBreaker = 1;
        progress.beginBombBreaker = 0;
        EXPECT_EQ(LuckySpin::GiveAward(c.award, progress, LuckySpin::kBoosterRewardCount), c.shown);
        EXPECT_EQ(progress.playerCoin, c.coins);
        EXPECT_EQ(progress.rowBreaker, c.rowBreakers);
        EXPECT_EQ(progress.beginBombBreaker, c.beginBombs);
    }
}

TEST_F(LuckySpinTest, TheEaseStartsAndEndsFlat) {
    EXPECT_EQ(LuckySpin::Smootherstep(0), 0);
    EXPECT_EQ(LuckySpin::Smootherstep(1), 1);
    EXPECT_FLOAT_EQ(LuckySpin::Smootherstep(0.5f), 0.5f);
    // A straight line would give 0.05 and 3t² − 2t³ about 0.007, so the bound asks for a flatter
    // start than both.
    EXPECT_LT(LuckySpin::Smootherstep(0.05f), 0.002f);
    EXPECT_EQ(LuckySpin::Smootherstep(1.2f), 1);
}

}  // namespace
}  // namespace progression
