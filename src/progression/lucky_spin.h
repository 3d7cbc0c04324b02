#pragma once
// The lucky spin: a wheel of twelve 30° sectors, each with a reward of coins or boosters.
// A free turn comes every 24 hours (the first one is ready at once); paid turns cost coins.
// A turn spins five full turns clockwise plus its sector's angle, over four seconds with a
// smootherstep ease; where the wheel stops says the reward.
//
// State in the key-value store: "LastFreeTurnTimeTicks", the local date-time of the last
// free turn as its decimal tick count (100 ns since year 1).
#include <array>
#include <optional>
#include <string>

#include "board/game_data.h"
#include "engine/date_time.h"
#include "engine/io/key_value_store.h"

namespace progression {

enum class LUCKY_SPIN_REWARDS {
    FIVE_COINS_REWARD = 0,
    TEN_COINS_REWARD = 1,
    TWENTY_COINS_REWARD = 2,
    THIRTY_COINS_REWARD = 3,
    SINGLE_BREAKER_REWARD = 4,
    ROW_BREAKER_REWARD = 5,
    COL_BREAKER_REWARD = 6,
    RAINBOW_BREAKER_REWARD = 7,
    OVEN_BREAKER_REWARD = 8,
    BEGIN_FIVE_MOVE_REWARD = 9,
    BEGIN_RAINBOW_REWARD = 10,
    BEGIN_BOMB_BREAKER_REWARD = 11,
};

class LuckySpin {
  public:
    static constexpr const char* kLastFreeTurnKey = "LastFreeTurnTimeTicks";
    static constexpr int kSectors = 12;
    static constexpr double kFreeTurnInterval = 24 * 3600.0;   // seconds
    static constexpr double kFirstOpenBack = 7 * 24 * 3600.0;  // the first free turn counts as a week ago
    static constexpr float kSpinTime = 4.0f;                   // seconds
    static constexpr float kFullTurns = 1800;                  // degrees: five turns
    static constexpr int kSpinCost = 25;
    static constexpr int kBoosterRewardCount = 2;

    using Sectors = std::array<LUCKY_SPIN_REWARDS, kSectors>;
    // Sector1 … Sector12 as the wheel's picture shows them.
    static constexpr Sectors kDefaultSectors{
        LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD,    LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD,
        LUCKY_SPIN_REWARDS::ROW_BREAKER_REWARD,     LUCKY_SPIN_REWARDS::TEN_COINS_REWARD,
        LUCKY_SPIN_REWARDS::COL_BREAKER_REWARD,     LUCKY_SPIN_REWARDS::RAINBOW_BREAKER_REWARD,
        LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD,    LUCKY_SPIN_REWARDS::OVEN_BREAKER_REWARD,
        LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD, LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD,
        LUCKY_SPIN_REWARDS::BEGIN_RAINBOW_REWARD,   LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD,
    };

    explicit LuckySpin(engine::KeyValueStore& store) : store(store) {}

    // On opening: with no free turn stored yet (or one that does not read), one a week ago
    // is, so a free turn is ready. One stored in the future (the clock was set back) is
    // stored as taken now, so the next comes a day from now, not a day after that future.
    void PrepareFirstTurn(engine::DateTime now);
    // When the next free turn comes: 24 hours after the last. A stored time that does not
    // read counts as none; one in the future (the clock was set back) as a turn now.
    engine::DateTime NextFreeTurnTime(engine::DateTime now) const;
    // A free turn is taken now.
    void StampFreeTurn(engine::DateTime now);

    // The timer line: "  Ready!" once under a second is left, else "  hh:mm:ss".
    static std::string FreeTurnTimerText(double secondsLeft);

    // The wheel's rotation after a turn stopping at sector angle 30 × (index + 1): five
    // clockwise turns more.
    static float FinalAngle(int index);
    // The sector (1 … 12) a wheel at rest at this rotation (degrees, modulo 360, negative
    // clockwise) shows at the pointer; none between sectors.
    static std::optional<int> SectorAtRotation(float rotation);
    // The ease of a turn: 0 at the start, 1 at the end, flat at both.
    static float Smootherstep(float u);

    // Gives the reward to the player, saved at once: coins onto the current balance, or
    // `boosterCount` of a booster. Returns the amount shown as "+N".
    static int GiveAward(LUCKY_SPIN_REWARDS award, board::GameData& progress, int boosterCount);
    // Coins of a coin reward; 0 for a booster.
    static int CoinsOf(LUCKY_SPIN_REWARDS award);

  private:
    std::optional<std::int64_t> StoredTicks() const;
    engine::KeyValueStore& store;
};

}  // namespace progression
