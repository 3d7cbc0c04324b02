#include "progression/daily_rewards.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace progression {
namespace {

using testing::At;
using testing::kT0;

constexpr double kHour = 3600;

class DailyRewardsTest : public testing::StoreFixture {
  protected:
    // A week of rewards; the reward clock at `at` seconds after T0.
    DailyRewards Make(double at) {
        DailyRewards rewards(*store, progress, {10, 20, 30, 40, 50, 60, 100}, At(at));
        rewards.CheckRewards();
        return rewards;
    }
    // Day `day` claimed at T0.
    void Claimed(int day) {
        store->SetInt(DailyRewards::kLastRewardKey, day);
        store->SetString(DailyRewards::kLastRewardTimeKey, engine::FormatDateTime(kT0));
    }
};

TEST_F(DailyRewardsTest, FirstOpeningOffersDayOneAndAClaimPaysIt) {
    progress.playerCoin = 5;
    DailyRewards rewards = Make(0);
    EXPECT_EQ(rewards.availableReward, 1);
    std::vector<int> told;
    rewards.onClaimPrize.Add([&](int day) { told.push_back(day); });
    EXPECT_EQ(rewards.ClaimPrize(1), 10);
    EXPECT_EQ(told, std::vector<int>{1});
    EXPECT_EQ(progress.playerCoin, 15);
    EXPECT_EQ(store->GetInt(DailyRewards::kLastRewardKey), 1);
    EXPECT_EQ(rewards.availableReward, 0);
    rewards.Tick(1.0, At(1));
    EXPECT_EQ(rewards.TimeDueText(), "Return in 23:59:59 to claim your reward");
    // A second claim the same day pays nothing and says it was claimed.
    std::vector<int> already;
    rewards.onPrizeAlreadyClaimed.Add([&](int day) { already.push_back(day); });
    EXPECT_EQ(rewards.ClaimPrize(1), 0);
    EXPECT_EQ(already, std::vector<int>{1});
    EXPECT_EQ(progress.playerCoin, 15);
}

TEST_F(DailyRewardsTest, TheDayOnOffersTheNextDayAndAGapRestartsTheCycle) {
    struct Case {
        int claimed;
        double hoursLater;
        int available;
        int lastReward;
    };
    for (const auto& c : std::vector<Case>{
             {3, 10, 0, 3},  // the same day: nothing yet
             {3, 24, 4, 3},  // a day on, to the second
             {3, 30, 4, 3},
             {3, 47.9, 4, 3},
             {3, 50, 1, 0},  // a day missed: day 1 again, every tile unclaimed
             {7, 25, 1, 0},  // after the last day of the cycle
         }) {
        Claimed(c.claimed);
        DailyRewards rewards = Make(c.hoursLater * kHour);
        EXPECT_EQ(rewards.availableReward, c.available) << c.claimed << ", " << c.hoursLater << " h later";
        EXPECT_EQ(rewards.lastReward, c.lastReward) << c.claimed << ", " << c.hoursLater << " h later";
    }
}

TEST_F(DailyRewardsTest, TestActionsMoveTheRewardClock) {
    Claimed(3);
    DailyRewards rewards = Make(kHour);
    EXPECT_EQ(rewards.TimeDueText(), "Return in 23:00:00 to claim your reward");
    rewards.AdvanceClock(kHour);
    EXPECT_EQ(rewards.TimeDueText(), "Return in 22:00:00 to claim your reward");
    rewards.AdvanceClock(24 * kHour);
    EXPECT_EQ(rewards.availableReward, 4);
    // The clock keeps the moves when it takes the wall clock's time again.
    rewards.Tick(1.0, At(kHour + 1));
    EXPECT_EQ(engine::SecondsBetween(kT0, rewards.timer), 26 * kHour + 1);
    rewards.Reset();
    rewards.CheckRewards();
    EXPECT_EQ(rewards.availableReward, 1);
    EXPECT_FALSE(store->HasKey(DailyRewards::kLastRewardTimeKey));
}

TEST_F(DailyRewardsTest, TheClockTakesTheWallClockOnceASecond) {
    DailyRewards rewards = Make(0);
    rewards.Tick(0.5, At(0.5));
    EXPECT_EQ(rewards.timer, At(0));
    rewards.Tick(0.5, At(1));
    EXPECT_EQ(rewards.timer, At(1));
    rewards.Tick(1.0, At(7200));  // the wall clock was moved on meanwhile
    EXPECT_EQ(rewards.timer, At(7200));
}

TEST_F(DailyRewardsTest, AStoredTimeThatIsWrongLosesNothingAndWaitsNoMoreThanADay) {
    Claimed(3);
    store->SetString(DailyRewards::kLastRewardTimeKey, "last tuesday");
    DailyRewards unreadable = Make(0);
    EXPECT_EQ(unreadable.availableReward, 1);
    EXPECT_EQ(unreadable.lastReward, 0);

    Claimed(3);  // at T0, but the clock now reads a day and a half earlier
    DailyRewards setBack = Make(-36 * kHour);
    EXPECT_EQ(setBack.availableReward, 0);
    EXPECT_EQ(setBack.TimeDueText(), "Return in 24:00:00 to claim your reward");
    DailyRewards dayOn = Make(-12 * kHour);
    EXPECT_EQ(dayOn.availableReward, 4);  // a day after the claim as the clock now counts

    // A claimed day outside the cycle: the cycle starts again, a day after that claim.
    for (int day : {-3, 8, 99}) {
        Claimed(day);
        EXPECT_EQ(Make(30 * kHour).availableReward, 1) << day;
        EXPECT_EQ(Make(2 * kHour).availableReward, 0) << day;
    }
}

}  // namespace
}  // namespace progression
