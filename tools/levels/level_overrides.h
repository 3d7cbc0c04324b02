#pragma once
// Per-level overrides of the pack's design formulas (tools/levels/overrides.json), so a level
// can be tuned and still be generated: its move budget, the colours in play, the amount of its
// obstacles and targets, the layers of its waffles and chocolate, and its star thresholds.
#include "engine/result.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace levels {

struct LevelOverrides {
    std::optional<int> moves;                 // the move budget
    std::optional<int> colors;                // cookie colours in play, 3 … 6
    std::optional<int> amount;                // per cent of the formula's obstacle counts and target amounts
    std::optional<int> waffleLayers;          // most layers a waffle gets, 1 … 3
    std::optional<int> chocolateLayers;       // most layers a chocolate gets, 1 … 6
    std::optional<std::array<int, 3>> stars;  // score thresholds of one, two and three stars

    bool operator==(const LevelOverrides&) const = default;
};

// Keyed by level number.
using PackOverrides = std::map<int, LevelOverrides>;

// {"12": {"moves": 24, "amount": 80, "stars": [1200, 5400, 9800]}, …}; an error names the
// level and the key that is unknown or out of range.
engine::Result<PackOverrides> ParseOverrides(const std::string& text);
// No file reads as no overrides.
engine::Result<PackOverrides> LoadOverrides(const std::filesystem::path& file);
// The file's text, one level a line in level order, keys in a fixed order.
std::string OverridesText(const PackOverrides& overrides);

}  // namespace levels
