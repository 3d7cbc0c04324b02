#pragma once
// The hint search: a swap that would do something, on the board's cells as they are. It
// tries a movable rainbow next to a movable piece, then two movable breakers side by side,
// then the colour patterns a swap would complete, colour by colour in a shuffled order.
//
// The search is the board's hottest question after the match scan: it keeps the cells in a
// table with an empty margin and, for the colour patterns, in bit planes (a word per column
// and colour) that pick out a whole column's candidates at once; each search takes again only
// the cells that changed since the last one, and it keeps its answers while no cell changed.
// The tests check it against a plain cell-by-cell search on random boards.
#include "board/piece_types.h"
#include "engine/object.h"
#include "engine/random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

class Board;
class Item;
class Node;

// The swap a hint stands for: `mover` goes into `target`'s cell.
struct HintMove {
    engine::Ref<Item> mover;
    engine::Ref<Node> target;
};

// Where a search writes its hint: the pieces it shows, in order, and its swap.
struct HintOutput {
    std::vector<engine::Ref<Item>>& items;
    HintMove& move;
};

class HintSearch {
public:
    // Every writer of what the search reads of a cell calls one of these (through
    // Board::PieceChanged): a piece put into or taken out of a cell, its `node`, type or
    // colour, a cage put on or taken off; the one without a cell for a change anywhere (the grid
    // built anew). A piece or a cage that dies tells its cell itself. `order` is the cell's
    // number on the grid.
    void PieceChanged() { changedCells.assign(changedCells.size(), ~std::uint64_t{0}); }
    void PieceChanged(std::size_t order) {
        if (order / 64 < changedCells.size()) changedCells[order / 64] |= std::uint64_t{1} << order % 64;
    }

    // The three searches in order; true when a hint was found and written to `out`, whose
    // items are emptied when none was. `colors` is shuffled in place with draws from `random`.
    // On cells unchanged since the last call each search's answer is the one it gave then;
    // the colour search still shuffles the colours and so draws as a fresh one does.
    bool Find(const Board& board, std::vector<int>& colors, engine::Random& random, HintOutput out);
    // The colour search alone, on cells taken anew.
    bool FindByColor(const Board& board, std::vector<int>& colors, engine::Random& random, HintOutput out);

    // Puts `list` in a uniformly random order in place: for n from its length down to 2, the
    // element at a draw from 0 … n − 1 changes places with the one at n − 1.
    static std::vector<int>& Shuffle(std::vector<int>& list, engine::Random& random);

private:
    // What the searches read of a cell, taken once per search.
    struct HintCell {
        Item* piece = nullptr;
        ITEM_TYPE type = ITEM_TYPE::NONE;
        int color = 0;
        bool matchable = false;
        bool movable = false;
        bool operator==(const HintCell&) const = default;
    };
    // A search's answer on the taken cells: the output as it left it.
    struct HintAnswer {
        bool found = false;
        std::vector<engine::Ref<Item>> items;
        HintMove move;
        void Keep(bool hinted, HintOutput out);  // the output's hint, when `hinted`
        bool Restore(HintOutput out) const;      // gives it back; false when none was found
    };
    struct ColorAnswer {
        int color = 0;
        HintAnswer answer;
    };
    // The answers on the cells taken last, while MemoHolds.
    struct HintMemo {
        bool taken = false;
        bool combine = false;             // Item::CanCombine() at the take
        HintAnswer special;               // the rainbow and breaker searches
        std::vector<ColorAnswer> colors;  // the colours searched, the first colorCount entries
        std::size_t colorCount = 0;
    };

    // Brings the table and the planes up to date: the cells that changed since the last take,
    // or every cell of a grid of another shape or for colours without a plane.
    void TakeCells(const Board& board, const std::vector<int>& colors);
    // A new table for the board's grid, every cell to be taken, a plane for each of `colors`.
    void Reset(const Board& board, const std::vector<int>& colors);
    // Takes cell number `order` anew, in the table, the planes and the special pieces.
    void TakeCell(const Node& cell, std::size_t order);
    // The cell as the search reads it now.
    static HintCell Read(const Node& cell);
    // A debug check: every cell, the planes and the special pieces are as the cells are now.
    bool CellsAsTaken(const Board& board) const;
    // The cells taken for the memo still hold: no cell changed, the grid and the combinations
    // are as they were.
    bool MemoHolds(const Board& board) const;
    // The cell's entry; cells up to two beyond the grid read as empty.
    const HintCell& CellAt(int i, int j) const {
        return cells[static_cast<std::size_t>((i + kMargin) * cellsWidth + j + kMargin)];
    }
    // The first cell, in board order, whose taken piece `first` accepts next to one that
    // `partner` accepts, in the order of the sides: the first piece is to move onto the
    // partner's cell. `partnerShown`: the partner is part of the hint too.
    template <typename First, typename Partner>
    bool NeighbourPairHint(const Board& board, const First& first, const Partner& partner, bool partnerShown,
                           HintOutput out) const;
    bool GetHintByRainbowItem(const Board& board, HintOutput out) const;
    bool GetHintByBreaker(const Board& board, HintOutput out) const;
    bool ColorHint(const Board& board, std::vector<int>& colors, engine::Random& random, HintOutput out);
    // The colour search for one colour on the taken cells, through the memo.
    bool ColorHintFor(const Board& board, int color, HintOutput out);
    // The colour search for one colour on the taken cells.
    bool SearchColor(const Board& board, int color, HintOutput out) const;
    // `partners`: which neighbours hold a matchable piece of the colour, as NeighbourPattern
    // takes them; not 0.
    bool ColorPatternAt(const Board& board, int i, int j, int color, unsigned partners, HintOutput out) const;
    // `partners`: which neighbours hold a matchable piece of the colour, bits 0 … 3 for left,
    // right, top, bottom.
    bool NeighbourPattern(const Board& board, int i, int j, unsigned partners, HintOutput out) const;

    static constexpr int kMargin = 2;  // the farthest a pattern looks from its cell
    std::vector<HintCell> cells;       // the grid with an empty margin, row by row
    int cellsWidth = 0;
    int rows = 0, columns = 0;  // of the grid taken
    // Bit k of word k / 64: cell number k changed since it was taken.
    std::vector<std::uint64_t> changedCells;
    std::vector<std::uint64_t> specialCells;  // bit k: cell number k holds a movable rainbow or breaker
    std::vector<std::size_t> specials;        // their cell numbers, in order
    // Per colour 0 … 31 the level uses, its plane number from 1; 0 for none. No plane when the
    // grid has more rows than a word has bits: those colours are searched cell by cell.
    std::array<std::uint8_t, 32> planeOfColor{};
    std::size_t planeStride = 0;  // words per plane: the columns and two empty ones each side
    // Per plane, a word per column of the taken cells, bit i for row i: the matchable pieces
    // of the colour, and those of them that move.
    std::vector<std::uint64_t> partnerPlanes, moverPlanes;
    HintMemo memo;
};

}  // namespace board
