#pragma once
// The hint search: a swap that would do something, on the board's cells as they are. It
// tries a movable rainbow next to a movable piece, then two movable breakers side by side,
// then the colour patterns a swap would complete, colour by colour in a shuffled order.
//
// The search is the board's hottest question after the match scan: it takes the cells once
// per search into a table with an empty margin and, for the colour patterns, into bit planes
// (a word per column and colour) that pick out a whole column's candidates at once, and it
// keeps its answers while the cells stay as taken. The tests check it against a plain
// cell-by-cell search on random boards.
#include "board/piece_types.h"
#include "engine/object.h"
#include "engine/random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

class Board;
class Cage;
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
    // Every writer of what the search reads of a cell calls it (through Board::PieceChanged):
    // a piece put into or taken out of a cell, its `node`, type or colour, a cage put on or
    // taken off, the grid built anew. Pieces and cages that die need no call.
    void PieceChanged() { ++pieceChanges; }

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
        std::uint64_t changes = 0;  // pieceChanges at the take
        bool combine = false;       // Item::CanCombine() at the take
        int rows = 0, columns = 0;
        // The pieces taken (the first livingCount entries) and the cages that held them; any
        // that dies voids the memo.
        std::vector<engine::Ref<Item>> livingPieces;
        std::size_t livingCount = 0;
        std::vector<engine::Ref<Cage>> livingCages;
        HintAnswer special;               // the rainbow and breaker searches
        std::vector<ColorAnswer> colors;  // the colours searched, the first colorCount entries
        std::size_t colorCount = 0;
    };

    void TakeCells(const Board& board, const std::vector<int>& colors);
    // A debug check of the memo: the cells are as the latest TakeCells took them. It takes
    // them again, keeping the answers the memo has.
    bool CellsAsTaken(const Board& board, const std::vector<int>& colors);
    // The cells taken for the memo still hold: no writer called PieceChanged, nothing taken
    // has died, the grid and the combinations are as they were.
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
    std::vector<std::size_t> specials;  // cell numbers of the movable rainbows and breakers taken
    // Per colour 0 … 31 the level uses, its plane number from 1; 0 for none. No plane when the
    // grid has more rows than a word has bits: those colours are searched cell by cell.
    std::array<std::uint8_t, 32> planeOfColor{};
    std::size_t planeStride = 0;  // words per plane: the columns and two empty ones each side
    // Per plane, a word per column of the taken cells, bit i for row i: the matchable pieces
    // of the colour, and those of them that move.
    std::vector<std::uint64_t> partnerPlanes, moverPlanes;
    std::uint64_t pieceChanges = 0;  // calls of PieceChanged
    HintMemo memo;
};

}  // namespace board
