#pragma once
// The swaps the tutorial demonstrates on levels 1 … 6: the only swap allowed on each step,
// dragged from either of its two cells (cell number = row × columns + column).
#include <vector>

namespace levels {

struct TutorialSwap {
    int level;
    int step;
    int firstCell;   // dragged down (vertical) or right (horizontal) onto secondCell
    int secondCell;  // dragged up or left onto firstCell
    bool vertical;
};

const std::vector<TutorialSwap>& TutorialSwaps();

// The steps of `level` in step order (empty for a level without demonstrated swaps).
std::vector<TutorialSwap> TutorialSwapsOf(int level);

}  // namespace levels
