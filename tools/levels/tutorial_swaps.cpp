/*
 * Holds the table of demonstrated swaps and picks out one level's rows. The filter doesn't sort,
 * so a level's rows must stay in step order.
 */
#include "tutorial_swaps.h"

namespace levels {

const std::vector<TutorialSwap>& TutorialSwaps() {
    // Vertical pairs differ by the column count: 5 and 14 mean 9 columns.
    static const std::vector<TutorialSwap> swaps = {
        {1, 2, 5, 14, true},   {2, 1, 10, 17, true},  {2, 2, 19, 26, true},  {3, 1, 14, 22, true},
        {3, 2, 38, 46, true},  {3, 3, 18, 26, true},  {3, 4, 26, 34, true},  {4, 1, 36, 37, false},
        {4, 2, 52, 53, false}, {5, 1, 42, 43, false}, {6, 1, 45, 46, false},
    };
    return swaps;
}

std::vector<TutorialSwap> TutorialSwapsOf(int level) {
    std::vector<TutorialSwap> steps;
    for (const auto& swap : TutorialSwaps()) {
        if (swap.level == level) steps.push_back(swap);
    }
    return steps;
}

}  // namespace levels
