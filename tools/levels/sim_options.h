#pragma once
// The command line of `pemmora-levels simulate`.
#include "board/bot.h"
#include "engine/clock.h"
#include "engine/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

struct SimulateOptions {
    std::vector<int> levels;  // empty: the whole pack
    int seeds = 100;
    int firstSeed = 0;
    int jobs = 1;
    board::BotKind bot = board::BotKind::GOAL;
    engine::ClockMode clock = engine::ClockMode::FAST;
    std::optional<std::filesystem::path> csv, plot, curve;
    bool check = false;  // fail unless every level's interval meets its band
    bool hash = false;   // print the hash of everything the plays decided
};

// "1-10,25" → 1 … 10 and 25, in order, each once.
engine::Result<std::vector<int>> ParseLevelList(std::string_view text);

// [LEVELS] --seeds N --first-seed S --jobs K --bot NAME --clock fast|stepped --csv FILE
// --plot FILE.png --curve FILE --check --hash, in any order.
engine::Result<SimulateOptions> ParseSimulateOptions(const std::vector<std::string>& arguments);

}  // namespace levels
