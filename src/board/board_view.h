#pragma once
// What a bot sees of a still board: a copy of every cell (piece, colour, cage, waffle), the
// targets still open, the swaps the board would take and, for each, what its first wave
// would do for the targets. The first wave is worked out on the copy with the board's rules
// (runs through the swapped cells, the specials they make, breakers and combinations going
// off, neighbour damage, waffles and cages); the refill and the cascades after it are not.
#include "board/board.h"
#include "board/piece_types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace board {

class Board;
class Item;

// A swap on the copy: the piece in cell `from` is dragged onto cell `to` (cell numbers).
struct ViewSwap {
    int from = 0;
    int to = 0;
    bool operator==(const ViewSwap&) const = default;
};

// The first wave of a swap, as far as the targets are concerned.
struct SwapOutcome {
    std::array<int, 4> progress{};  // per target slot, what the wave counts off it (capped at what is left)
    int destroyed = 0;              // pieces the wave destroys
    int specialsMade = 0;           // striped, bomb and X breakers the runs leave behind
    int rainbowsMade = 0;
    int specialsSetOff = 0;   // breakers and rainbows that go off
    int collectibleFall = 0;  // cells the collectibles drop, over all of them
    int lowestRow = 0;        // the lowest row the wave empties; deeper waves cascade more
};

class BoardView {
  public:
    struct Cell {
        Item* piece = nullptr;
        ITEM_TYPE type = ITEM_TYPE::NONE;
        int color = 0;
        bool storable = false;
        bool caged = false;
        int waffle = 0;         // layers left
        bool collects = false;  // a collectible here leaves the board
    };
    struct Target {
        TARGET_TYPE type = TARGET_TYPE::NONE;
        int color = 0;
        int left = 0;
    };

    explicit BoardView(const Board& board);

    int rows = 0;
    int columns = 0;
    std::array<Target, 4> targets;

    const Cell& At(int i, int j) const;  // an empty cell outside the grid
    const Cell& At(int cell) const { return cells[static_cast<std::size_t>(cell)]; }
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < rows && j < columns; }

    // Every swap of two neighbouring movable pieces that the board takes (it makes a run or
    // is a combination of specials), each pair once, dragged from its upper or left piece.
    const std::vector<ViewSwap>& LegalSwaps() const { return legal; }
    bool Takes(ViewSwap swap) const;
    SwapOutcome Outcome(ViewSwap swap) const;
    // The move PlaySwap drags.
    HintMove ToMove(const Board& board, ViewSwap swap) const;

  private:
    bool Movable(int cell) const;
    // What the cell holds once the two swapped pieces have changed places.
    ITEM_TYPE TypeAfter(int cell, ViewSwap swap) const;
    int ColorAfter(int cell, ViewSwap swap) const;
    // The length of the run of `color` through (i, j) along its row (`rowWise`) or column,
    // after the swap.
    int RunLength(int i, int j, int color, bool rowWise, ViewSwap swap) const;
    bool Combines(ViewSwap swap) const;  // a special swap: the pair goes off together

    // The marking of one Outcome: the cells whose pieces the wave destroys, in `order`.
    void Mark(int cell) const;
    void MarkLine(int cell, int di, int dj) const;  // the cell and both ways to the grid's edge
    void MarkSquare(int cell) const;                // the 3 × 3 square around the cell
    void MarkColor(int color) const;
    void MarkArea(ITEM_TYPE type, int cell) const;  // what a special of `type` on `cell` destroys
    // The runs of three or more through `cell`, along its row and its column.
    void MarkRuns(int cell, ViewSwap swap, SwapOutcome& outcome) const;
    void MarkCombination(ViewSwap swap, SwapOutcome& outcome) const;
    // Sets off the specials among the marked cells, and those they reach, in turn.
    void SetOffBreakers(ViewSwap swap, SwapOutcome& outcome) const;
    // Counts one collected thing off the first slot still waiting for it.
    void Count(TARGET_TYPE type, int color, SwapOutcome& outcome) const;
    // The damage a destroyed piece of `color` on `cell` does to its neighbours.
    void CountDamage(int cell, int color, SwapOutcome& outcome) const;
    void CountCollectibleFalls(ViewSwap swap, SwapOutcome& outcome) const;

    std::vector<Cell> cells;
    std::vector<ViewSwap> legal;
    bool combine = false;   // the play rules for combinations are there
    bool checkSwap = true;  // a swap that makes nothing goes back
    // Scratch of one Outcome, per cell: destroyed, damaged as a neighbour, gone off.
    mutable std::vector<std::uint8_t> marked, hit, setOff;
    mutable std::vector<int> order;  // the marked cells in the order marked
};

}  // namespace board
