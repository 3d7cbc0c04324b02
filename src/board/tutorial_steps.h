#pragma once
// The steps of the tutorial of the early levels, as assets/Tutorial/steps.json describes
// them: on which level and at which step number each is shown, how it is brought up, the only
// swap the board takes while it shows, what it points at (cells of the board, pieces of a
// kind or an element of the interface) and what its overlay says and offers. One parser reads
// the file for the game and for pemmora-levels.
//
// The file: {"steps": [{"level": 1, "step": 2, "shownBy": "next", "swap": [5, 14],
// "highlight": [5, 13, 14, 15], "makes": "match", "pointer": "arrow", "text": "…"}, …]}.
//   "shownBy"   "show" (the default: after the target popup or a move), "next" (the overlay's
//               next button), "booster" (an in-game booster button) or "map" (a begin-booster
//               step in the level popup).
//   "swap"      the two neighbouring cells (cell number = row × columns + column) whose pieces
//               are swapped, dragged from either; "makes" what that swap makes: "match",
//               "striped", "bomb", "x", "rainbow" or "combination" (two special pieces).
//   "highlight" the cells the overlay leaves lit; or "shows", the pieces of one kind wherever
//               they are when the step shows ("waffle", "cage", "marshmallow", "collectible",
//               "chocolate", "gingerbread", "rock candy", "rainbow", "x breaker"); or "element",
//               the interface object it lights ("Board" for the whole board; names joined by
//               "+" light those objects as one).
//   "pointer"   "arrow" (above what it points at), "arrows" (two, at two pieces), "arrow up"
//               (below it, pointing up: where what lies above must stay readable) or "hand"
//               (dragging the swap).
//   "text"      what the overlay says; "next" and "skip" the captions of its buttons.
// A step the player can only read (no swap, no element to press) needs a next or skip
// button, or nothing would let the player go on.
#include "board/piece_types.h"
#include "engine/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

enum class TutorialTrigger { SHOW, NEXT_BUTTON, BOOSTER_BUTTON, MAP };
enum class TutorialPointer { NONE, ARROW, TWO_ARROWS, ARROW_UP, HAND };
// What a demonstrated swap makes.
enum class TutorialResult { NONE, MATCH, STRIPED, BOMB, X_BREAKER, RAINBOW, COMBINATION };
// The pieces and obstacles a step lights wherever they are.
enum class TutorialPieces {
    NONE, WAFFLE, CAGE, MARSHMALLOW, COLLECTIBLE, CHOCOLATE, GINGERBREAD, ROCK_CANDY, RAINBOW, X_BREAKER
};

// Whether a cell holding `piece` (a placeholder of a level file or a piece on the board), with
// or without a waffle and a cage, holds what a step that shows `kind` lights.
bool CellShows(TutorialPieces kind, ITEM_TYPE piece, bool waffle, bool cage);

// The swap a step demonstrates: the pieces of two neighbouring cells, firstCell < secondCell.
struct TutorialSwap {
    int firstCell = 0;
    int secondCell = 0;
    bool operator==(const TutorialSwap&) const = default;
};

struct TutorialStep {
    static constexpr std::string_view kBoard = "Board";  // the element that is the whole board

    int level = 0;
    int step = 0;
    TutorialTrigger shownBy = TutorialTrigger::SHOW;
    std::optional<TutorialSwap> swap;  // the only swap taken while the step shows
    TutorialResult makes = TutorialResult::NONE;
    std::vector<int> highlight;  // cell numbers the overlay leaves lit
    TutorialPieces shows = TutorialPieces::NONE;
    std::string element;  // or the interface object it lights
    TutorialPointer pointer = TutorialPointer::NONE;
    std::string text;
    std::string next;  // captions of the buttons; empty: none
    std::string skip;
    bool operator==(const TutorialStep&) const = default;

    // The player acts on the step (a swap, a button or the board to tap) rather than reads it.
    bool TakesAction() const { return swap.has_value() || !element.empty(); }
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
    // Play step `step` of `level`, or the map's step of `level`; null when there is none.
    const TutorialStep* Find(int level, int step) const;
    const TutorialStep* FindOnMap(int level) const;
    // Whether the board takes a swap of the pieces in cells `fromCell` and `toCell` while
    // play step `step` of `level` shows: any swap, unless that step demonstrates another one.
    bool AllowsSwap(int level, int step, int fromCell, int toCell) const;

private:
    std::vector<TutorialStep> steps;
};

}  // namespace board
