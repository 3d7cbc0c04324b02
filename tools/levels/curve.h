#pragma once
// The declared difficulty curve (assets/Levels/curve.json): for every level a band of win
// rate for the goal bot, and the percentiles of its winning scores that set two and three stars.
#include "engine/result.h"

#include <filesystem>
#include <map>
#include <string>

namespace levels {

struct Band {
    double low = 0, high = 1;  // win rate, 0 … 1
    std::string role;          // what the level is in its block: "introduction", "hard", "relief" …
    bool Holds(double rate) const { return rate >= low && rate <= high; }
    bool Overlaps(double from, double to) const { return to >= low && from <= high; }
};

struct Curve {
    std::string bot;  // the bot whose win rates the bands are in
    int twoStarPercentile = 50;
    int threeStarPercentile = 85;
    std::map<int, Band> bands;

    const Band* BandOf(int level) const;
};

// Parses the curve; an error names what is wrong (a band outside 0 … 1 or upside down, a level
// twice, percentiles that do not rise).
engine::Result<Curve> ParseCurve(const std::string& text);
engine::Result<Curve> LoadCurve(const std::filesystem::path& file);

}  // namespace levels
