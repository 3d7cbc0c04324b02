#pragma once
// Checks that a level can be loaded, started and won: what the loader accepts but would make
// the level broken or unwinnable (targets the board cannot supply, runs at start that
// recolouring cannot remove, tutorial steps that do not show or make what they say).
#include "board/level_loader.h"
#include "board/tutorial_steps.h"

#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct Problem {
    int cell = -1;  // cell number, or -1 for the level as a whole
    std::string message;
};

// `number` is the level's number (0 when unknown): the steps of the tutorial on that level
// must fit its board, light what it holds, and each demonstrated swap must make what its
// step promises, whatever colours the level's random pieces take.
std::vector<Problem> ValidateLevel(const board::LevelLoader& level, int number,
                                   const board::TutorialSteps& steps);

// Loads the file through the game's parser and validates it; one line per problem,
// "<file>: cell <n>: <message>".
std::vector<std::string> ValidateFile(const std::filesystem::path& file, const board::TutorialSteps& steps);

// A line for every level the tutorial has steps on but `levelsFolder` holds no file for.
std::vector<std::string> TutorialLevelsMissing(const board::TutorialSteps& steps,
                                               const std::filesystem::path& levelsFolder);

// The tutorial's steps file (assets/Tutorial/steps.json) through the game's parser.
engine::Result<board::TutorialSteps> ReadTutorialSteps(const std::filesystem::path& file);

}  // namespace levels
