#pragma once
// The level description as the game reads it, as JSON with enumerator names: for reviews,
// diffs and comparing two files that should load the same.
#include "board/level_loader.h"

#include <string>

namespace levels {

std::string DumpLevel(const board::LevelLoader& level);

}  // namespace levels
