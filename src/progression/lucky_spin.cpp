/*
 * The rules behind the wheel: when a free turn is due, where a turn stops and what it pays. The
 * time side rests on one stored tick count, which StoredTicks checks for the methods that read it.
 * PrepareFirstTurn should run before NextFreeTurnTime is asked, because with nothing stored the
 * latter counts from now and would announce a full day's wait. The angle, ease and reward
 * functions are static and keep no state, and GiveAward writes straight to the player's data.
 */
#include "progression/lucky_spin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace progression {

using engine::DateTime;

std::optional<std::int64_t> LuckySpin::StoredTicks() const {
    if (!store.HasKey(kLastFreeTurnKey)) return std::nullopt;
    const std::string text = store.GetString(kLastFreeTurnKey);
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be one number in the date range: "12x" parses as 12 but stops early, so
    // it is refused.
    if (ec != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > DateTime::kMaxTicks)
        return std::nullopt;
    return ticks;
}

void LuckySpin::PrepareFirstTurn(DateTime now) {
    const auto stored = StoredTicks();
    if (!stored)
        store.SetString(kLastFreeTurnKey, std::to_string(now.AddSeconds(-kFirstOpenBack).ticks));
    else if (*stored > now.ticks)
        StampFreeTurn(now);
}

DateTime LuckySpin::NextFreeTurnTime(DateTime now) const {
    // A missing stamp and a future one both become now, so the wait is never longer than one
    // interval.
    const std::int64_t last = std::min(StoredTicks().value_or(now.ticks), now.ticks);
    return DateTime{last, now.offsetSeconds}.AddSeconds(kFreeTurnInterval);
}

void LuckySpin::StampFreeTurn(DateTime now) {
    store.SetString(kLastFreeTurnKey, std::to_string(now.ticks));
}

std::string LuckySpin::FreeTurnTimerText(double secondsLeft) {
    if (secondsLeft < 1) return "  Ready!";
    const auto seconds = static_cast<long long>(secondsLeft);
    char text[32];
    std::snprintf(text, sizeof text, "  %02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

float LuckySpin::FinalAngle(int index) {
    // Index 0 gives -1830 and index 11 gives -2160; modulo 360 these are -30 and 0, the angles
    // SectorAtRotation reads.
    return -(30.0f * static_cast<float>(index + 1) + kFullTurns);
}

std::optional<int> LuckySpin::SectorAtRotation(float rotation) {
    // The cast cuts towards zero, so -30.4 still counts as -30, while -29.9 becomes -29 and
    // matches no sector.
    const int angle = static_cast<int>(rotation);
    if (angle == 0) return 1;
    if (angle > 0 || angle % 30 != 0 || angle <= -360) return std::nullopt;
    return kSectors + 1 + angle / 30;  // -30 is sector 12, -330 sector 2
}

float LuckySpin::Smootherstep(float u) {
    // The curve never falls, so clamping the result also covers u outside 0 to 1. Halfway, 0.125 ×
    // 4 gives 0.5.
    return std::clamp(u * u * u * (u * (6 * u - 15) + 10), 0.0f, 1.0f);
}

int LuckySpin::CoinsOf(LUCKY_SPIN_REWARDS award) {
    switch (award) {
        case LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD:
            return 5;
        case LUCKY_SPIN_REWARDS::TEN_COINS_REWARD:
            return 10;
        case LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD:
            return 20;
        case LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD:
            return 30;
        default:
            return 0;
    }
}

int LuckySpin::GiveAward(LUCKY_SPIN_REWARDS award, board::GameData& progress, int boosterCount) {
    using board::GameData;
    if (const int coins = CoinsOf(award); coins > 0) {
        progress.SavePlayerCoin(progress.playerCoin + coins);
        return coins;
    }
    // Pairs a booster's count with the method that saves it, so one line of code serves them all.
    struct Stock {
        int GameData::*count;
        void (GameData::*save)(int);
    };
    // The rows follow the enum's order from SINGLE_BREAKER_REWARD on: OVEN_BREAKER_REWARD is 8 - 4
    // = 4, the fifth row. A booster added to one must go to the same place in the other.
    static constexpr Stock kStocks[] = {
        {&GameData::singleBreaker, &GameData::SaveSingleBreaker},
        {&GameData::rowBreaker, &GameData::SaveRowBreaker},
        {&GameData::columnBreaker, &GameData::SaveColumnBreaker},
        {&GameData::rainbowBreaker, &GameData::SaveRainbowBreaker},
        {&GameData::ovenBreaker, &GameData::SaveOvenBreaker},
        {&GameData::beginFiveMoves, &GameData::SaveBeginFiveMoves},
        {&GameData::beginRainbow, &GameData::SaveBeginRainbow},
        {&GameData::beginBombBreaker, &GameData::SaveBeginBombBreaker},
    };
    const int index = static_cast<int>(award) - static_cast<int>(LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD);
    if (index < 0 || index >= static_cast<int>(std::size(kStocks))) return 0;
    const Stock& stock = kStocks[index];
    (progress.*stock.save)(progress.*stock.count + boosterCount);
    return boosterCount;
}

}  // namespace progression
