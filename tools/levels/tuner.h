#pragma once
// `pemmora-levels tune`: fits levels to the declared curve by their overrides. For each level it
// searches the move budget whose win rate lies nearest the middle of the level's band, with the
// same seeds for every try; where no budget in kFewestMoves … kMostMoves gets near enough, it
// adds a colour (a level too easy) or scales the level's obstacles and targets (`amount`) and
// searches again, keeping the best it found. Then it sets the star thresholds from the
// winning scores.
#include "curve.h"
#include "level_overrides.h"
#include "simulation.h"

#include <functional>
#include <ostream>

namespace levels {

struct TuneSetup {
    std::vector<int> levels;
    int seeds = 100;
    int jobs = 1;
    board::BotKind bot = board::BotKind::GOAL;
    bool starsOnly = false;  // keep the budgets, set only the star thresholds
};

// Move budgets tune searches between.
inline constexpr int kFewestMoves = 10, kMostMoves = 40;

// The star thresholds from the winning scores of the bot (sorted): two and three stars at the
// curve's percentiles, one star at a score no win can fall below (`scoreItem` for each piece
// the largest target asks for), all in hundreds and rising.
std::array<int, 3> StarThresholds(const std::vector<int>& winningScores, const Curve& curve, int scoreItem,
                                  int largestTarget);

// Tunes every level of `setup` that has a band; `save` is called with the overrides after each
// level, so an interrupted run keeps what it found. One line a level on `log`.
engine::Status Tune(const TuneSetup& setup, const Curve& curve, const board::Configure& settings,
                    PackOverrides& overrides, std::ostream& log,
                    const std::function<void(const PackOverrides&)>& save);

}  // namespace levels
