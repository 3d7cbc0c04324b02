#pragma once
// Many bot plays of the pack: the plays of each level with N seeds, spread over worker
// processes (each plays a share in turn and sends its results back over a pipe), and the
// summary of each level's plays.
#include "level_play.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace levels {

struct SimulationSetup {
    std::vector<int> levels;
    int seeds = 100;
    int firstSeed = 0;  // the plays of a level use seeds firstSeed … firstSeed + seeds − 1
    int jobs = 1;       // worker processes; 1 plays in this process
    board::BotKind bot = board::BotKind::GOAL;
    engine::ClockMode clock = engine::ClockMode::FAST;
};

// Told of every play as it comes in: the count done so far and the total.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Every play, in the order of `levels` and then of the seeds, whatever the number of
// workers. The descriptions are those of `levels`; an error when a worker dies.
engine::Result<std::vector<PlayResult>> Simulate(const SimulationSetup& setup,
                                                 const std::map<int, board::LevelLoader>& descriptions,
                                                 const board::Configure& settings,
                                                 const Progress& progress = {});

// A hash of everything the plays decided (not their times), in their order: equal before and
// after a change means the change left every game as it was.
std::uint64_t PlaysHash(const std::vector<PlayResult>& plays);

// The 95 % Wilson score interval of `wins` out of `plays`.
struct Interval {
    double low = 0, high = 0;
};
Interval WinInterval(int wins, int plays);

// The value below which `share` (0 … 1) of `sorted` lies, by nearest rank; 0 for none.
int Percentile(const std::vector<int>& sorted, double share);

struct LevelSummary {
    int level = 0;
    int plays = 0;
    int wins = 0;
    int hung = 0;  // plays that did not end
    double winRate = 0;
    Interval interval;
    std::array<double, 4> starRate{};  // share of all plays won with exactly 0 … 3 stars
    double movesLeftMean = 0;          // wins only
    std::vector<int> winningScores;    // sorted
    // Per target slot, the share of losses that left it open.
    std::array<double, 4> openOnLoss{};
    double msPerPlay = 0;
};

// One summary per level, in the order the plays' levels first appear.
std::vector<LevelSummary> Summarise(const std::vector<PlayResult>& plays);

}  // namespace levels
