/*
 * Decides which day of the reward cycle can be claimed, and pays it out. The store is the source:
 * CheckRewards reads it, compares it with the reward clock and sets availableReward and
 * lastReward, which ClaimPrize goes by. CheckRewards therefore has to run before the first claim;
 * ClaimPrize and AdvanceClock run it again themselves. Tick moves only the clock and leaves
 * availability as it was.
 */
#include "progression/daily_rewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace progression {

using engine::DateTime;

void DailyRewards::Tick(double deltaTime, DateTime now) {
    t += deltaTime;
    if (t < 1) return;
    t = 0;
    // The wall clock knows nothing of the seconds the test actions added, so they go on at each
    // reading; otherwise the next tick would undo them.
    timer = now.AddSeconds(advanced);
}

void DailyRewards::CheckRewards() {
    lastReward = store.GetInt(kLastRewardKey, 0);
    // A day outside the cycle (a damaged store) would leave no day to claim: none claimed.
    if (lastReward < 0 || lastReward > static_cast<int>(rewards.size())) lastReward = 0;
    const std::string stored = store.GetString(kLastRewardTimeKey);
    auto parsed =
        stored.empty() ? engine::Result<DateTime>(engine::Fail("none")) : engine::ParseDateTime(stored);
    if (!parsed) {
        lastRewardTime = {};
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;
    if (engine::SecondsBetween(lastRewardTime, timer) < 0) {
        lastRewardTime = timer;
        store.SetString(kLastRewardTimeKey, engine::FormatDateTime(timer));
    }
    // Whole intervals, cut down: 47 hours give 1 and the next day is due, 48 hours give 2 and the
    // cycle starts over.
    const auto days = static_cast<long long>(engine::SecondsBetween(lastRewardTime, timer) / kClaimInterval);
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1 && lastReward != static_cast<int>(rewards.size())) {
        availableReward = lastReward + 1;
    } else {
        availableReward = 1;
        lastReward = 0;
    }
}

int DailyRewards::ClaimPrize(int day) {
    int coins = 0;
    if (day >= 1 && availableReward == day) {
        // Listeners run before the store and the balance change, so they still see the old coins.
        onClaimPrize(day);
        store.SetInt(kLastRewardKey, availableReward);
        store.SetString(kLastRewardTimeKey, engine::FormatDateTime(timer));
        coins = RewardOf(day);
        progress.SavePlayerCoin(progress.playerCoin + coins);
    } else if (day <= lastReward) {
        onPrizeAlreadyClaimed(day);
    }
    // The stamp just written is 0 whole intervals old, so availableReward drops to 0 and the same
    // day cannot pay twice.
    CheckRewards();
    return coins;
}

void DailyRewards::Reset() {
    store.DeleteKey(kLastRewardKey);
    store.DeleteKey(kLastRewardTimeKey);
}

void DailyRewards::AdvanceClock(double seconds) {
    advanced += seconds;
    timer = timer.AddSeconds(seconds);
    CheckRewards();
}

int DailyRewards::RewardOf(int day) const {
    return day >= 1 && day <= static_cast<int>(rewards.size()) ? rewards[static_cast<std::size_t>(day - 1)]
                                                               : 0;
}

double DailyRewards::UntilNextClaim() const {
    // A clock behind the stamp counts as no time passed; a claim long due gives 0, not a negative
    // wait.
    const double since = std::max(engine::SecondsBetween(lastRewardTime, timer), 0.0);
    return kClaimInterval - std::min(since, kClaimInterval);
}

std::string DailyRewards::TimeDueText() const {
    const auto seconds = static_cast<long long>(std::floor(UntilNextClaim()));
    char text[64];
    std::snprintf(text, sizeof text, "Return in %02lld:%02lld:%02lld to claim your reward", seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace progression
