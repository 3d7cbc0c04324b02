#pragma once
// Daily rewards: one claim per 24 hours, the coins growing along a cycle of days. Missing a
// day, or claiming the cycle's last day, starts the cycle again at day 1.
//
// State in the key-value store: "LastReward" (the day claimed last) and "LastRewardTime"
// (when, as date-time text). Times are read from the reward clock `timer`, which takes the
// wall clock's time once a second while the game runs; the test actions move it on by a
// day or an hour.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/game_data.h"
#include "engine/date_time.h"
#include "engine/io/key_value_store.h"

namespace progression {

// A list of listeners of a day number, each removable by the token its Add gave.
class DayNotification {
  public:
    int Add(std::function<void(int day)> listener) {
        listeners.emplace_back(++lastToken, std::move(listener));
        return lastToken;
    }
    void Remove(int token) {
        std::erase_if(listeners, [token](const auto& entry) { return entry.first == token; });
    }
    void operator()(int day) const {
        const auto copy = listeners;  // a listener may remove itself
        for (const auto& [token, listener] : copy) listener(day);
    }

  private:
    std::vector<std::pair<int, std::function<void(int)>>> listeners;
    int lastToken = 0;
};

class DailyRewards {
  public:
    static constexpr const char* kLastRewardKey = "LastReward";
    static constexpr const char* kLastRewardTimeKey = "LastRewardTime";
    static constexpr double kClaimInterval = 24 * 3600.0;  // seconds

    // `rewards`: the coins of day 1, 2, … of the cycle; the reward clock starts at `now`.
    DailyRewards(engine::KeyValueStore& store, board::GameData& progress, std::vector<int> rewards,
                 engine::DateTime now)
        : rewards(std::move(rewards)), timer(now), store(store), progress(progress) {}

    std::vector<int> rewards;
    engine::DateTime timer;           // the reward clock
    engine::DateTime lastRewardTime;  // the minimum value: never claimed
    int availableReward = 0;          // the day that can be claimed now; 0 for none
    int lastReward = 0;               // the day claimed last; 0 for none
    DayNotification onClaimPrize, onPrizeAlreadyClaimed;

    // Once per frame with its length: each second the clock takes the wall clock's `now`
    // (moved on by what the test actions added).
    void Tick(double deltaTime, engine::DateTime now);
    // Works out `availableReward` from the store and the clock. A stored time that does not
    // read is taken as no claim at all; one in the future (the clock was set back) as a
    // claim now; a stored day outside the cycle as none claimed yet.
    void CheckRewards();
    // Claims `day` if it is the available one: stores it, adds its coins to the balance
    // (saved) and tells `onClaimPrize`; a day claimed before tells `onPrizeAlreadyClaimed`.
    // Returns the coins added.
    int ClaimPrize(int day);
    void Reset();
    // Test actions: the reward clock moves on, and availability is checked again.
    void AdvanceClock(double seconds);

    // The reward of `day` (1 …); 0 outside the cycle.
    int RewardOf(int day) const;
    // Seconds until the next claim (never more than the claim interval).
    double UntilNextClaim() const;
    // "Return in hh:mm:ss to claim your reward".
    std::string TimeDueText() const;

  private:
    engine::KeyValueStore& store;
    board::GameData& progress;
    double t = 0;         // seconds towards the clock's next tick
    double advanced = 0;  // seconds the test actions moved the clock on
};

}  // namespace progression
