#pragma once
// Checks that a level can be loaded, started and won: what the loader accepts but would make
// the level broken or unwinnable (targets the board cannot supply, runs at start that
// recolouring cannot remove, tutorial swaps that show nothing).
#include "board/level_loader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct Problem {
    int cell = -1;  // cell number, or -1 for the level as a whole
    std::string message;
};

// `number` is the level's number (0 when unknown), for the tutorial checks of levels 1 … 6.
std::vector<Problem> ValidateLevel(const board::LevelLoader& level, int number);

// Loads the file through the game's parser and validates it; one line per problem,
// "<file>: cell <n>: <message>".
std::vector<std::string> ValidateFile(const std::filesystem::path& file);

}  // namespace levels
