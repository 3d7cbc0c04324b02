#pragma once
// The game's level pack: levels 1 … 100 and the test level 999, designed here and written
// out by `pemmora-levels generate`.
#include "level_design.h"
#include "level_overrides.h"

#include <filesystem>
#include <set>
#include <vector>

namespace levels {

constexpr int kLastLevel = 100;
constexpr int kTestLevel = 999;

// Every level of the pack and the test level, each with its overrides.
std::vector<LevelDesign> DesignPack(const PackOverrides& overrides = {});

// The numbers listed in a hand-made list (one per line, '#' starts a comment).
std::set<int> ReadHandmadeList(const std::filesystem::path& file);
LevelDesign DesignLevel(int number, const LevelOverrides& overrides = {});

}  // namespace levels
