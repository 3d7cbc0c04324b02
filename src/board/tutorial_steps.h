#pragma once
// The steps of the tutorial of the early levels, as assets/Tutorial/steps.json describes
// them: on which level and at which step number each is shown, how it is brought up, the only
// swap the board takes while it shows, and what it points at (cells of the board or an
// element of the interface). One parser reads the file for the game and for pemmora-levels.
//
// The file: {"steps": [{"level": 1, "step": 2, "shownBy": "next", "swap": [5, 14],
// "highlight": [5, 13, 14, 15]}, …]}. "shownBy" is "show" (the default: after the target
// popup or a move), "next" (the overlay's next button), "booster" (an in-game booster
// button) or "map" (a begin-booster step in the level popup). "swap" names the two
// neighbouring cells (cell number = row × columns + column) whose pieces are swapped,
// dragged from either; "highlight" the cells the overlay leaves lit, or "element" the name
// of the interface object it points at. Other members are left for the overlay's own
// content (text, arrow, buttons) and are not read here.
#include "engine/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

enum class TutorialTrigger { SHOW, NEXT_BUTTON, BOOSTER_BUTTON, MAP };

// The swap a step demonstrates: the pieces of two neighbouring cells, firstCell < secondCell.
struct TutorialSwap {
    int firstCell = 0;
    int secondCell = 0;
    bool operator==(const TutorialSwap&) const = default;
};

struct TutorialStep {
    int level = 0;
    int step = 0;
    TutorialTrigger shownBy = TutorialTrigger::SHOW;
    std::optional<TutorialSwap> swap;  // the only swap taken while the step shows
    std::vector<int> highlight;        // cell numbers the overlay leaves lit
    std::string element;               // or the interface object it points at
    bool operator==(const TutorialStep&) const = default;
};

class TutorialSteps {
public:
    // The steps of a steps file, or why it is refused; `fileName` names it in the messages.
    static engine::Result<TutorialSteps> Parse(std::string_view text, const std::string& fileName);
    // "Tutorial/steps" through the level loader's text reader.
    static engine::Result<TutorialSteps> Load();

    // By level, then by map steps after play steps, then by step number.
    const std::vector<TutorialStep>& All() const { return steps; }
    // The play steps of `level` (not the map's), in step order.
    std::vector<TutorialStep> OfLevel(int level) const;
    // Whether the board takes a swap of the pieces in cells `fromCell` and `toCell` while
    // play step `step` of `level` shows: any swap, unless that step demonstrates another one.
    bool AllowsSwap(int level, int step, int fromCell, int toCell) const;

private:
    std::vector<TutorialStep> steps;
};

}  // namespace board
