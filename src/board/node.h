#pragma once
// One cell of the grid: it owns its tile, waffle, piece and cage, answers the neighbour
// and passability queries, grows runs and finds the source of a diagonal refill.
#include "board/layers/cage.h"
#include "board/layers/tile.h"
#include "board/piece_types.h"
#include "engine/object.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace board {

class Board;
class Item;
class Waffle;

enum class FIND_DIRECTION : int { NONE = 0, ROW = 1, COLUMN = 2 };

// A run of pieces, each once, in the order they were gathered. The pointers are valid
// until the board changes; scans reuse the buffers.
using Run = std::vector<Item*>;

// What run detection reads of a cell: its piece when that may be part of a run — present,
// matchable, on its cell and not being destroyed — with its colour; else no piece.
struct RunCell {
    Item* piece = nullptr;
    int color = 0;
};

// The run of `color` through cell (i, j) along `direction`, appended to `counted` nearest
// first, towards the top (left) and then the bottom (right). `joinable(i, j)` gives the
// RunCell of a cell (no piece outside the grid). Each piece is counted once.
template <typename Joinable>
void GrowRun(const Joinable& joinable, int i, int j, int color, FIND_DIRECTION direction, Run& counted);

// The run through cell (i, j) as Node::FindMatches gives it: the row run when it has at
// least `matches` pieces, otherwise the column run when it has, otherwise none.
template <typename Joinable>
void FindRun(const Joinable& joinable, int i, int j, int color, FIND_DIRECTION direction, int matches, Run& out);

class Node : public engine::Component {
public:
    Node() { wantsUpdate = false; }

    Board* board = nullptr;  // the board owns its cells for its whole life
    engine::Ref<Tile> tile;
    engine::Ref<Waffle> waffle;
    engine::Ref<Item> item;
    engine::Ref<Cage> cage;
    engine::Ref<engine::GameObject> ovenActive;
    int i = 0;
    int j = 0;

    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* LeftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;

    int OrderOnBoard() const;
    // Inline, the three of them: the drops and the hint search ask them of every cell.
    bool CanStoreItem() const {
        const Tile* t = tile.get();
        return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
    }
    bool CanGoThrough() const {
        const Tile* t = tile.get();
        return t && t->type != TILE_TYPE::NONE;
    }
    bool HasCage() const { return Holds(cage.get()); }
    // Whether `cage` holds the piece of the cell it is on: HasCage of a cage already read.
    static bool Holds(const Cage* cage) { return cage && cage->type == CAGE_TYPE::CAGE_1; }
    // Storable, and every cell above is passable and holds no immovable piece.
    bool CanGenerateNewItem() const;

    Item* GenerateItem(ITEM_TYPE type);
    Item* GenerateRandomCookie();
    Item* GenerateRandomGingerbread();
    Item* GenerateRandomRockCandy();
    Item* InstantiateItem(ITEM_TYPE type);

    // This cell as run detection sees it now.
    RunCell Joinable() const;
    // Grows `counted` with the run of `color` through this cell along `direction`.
    void FindMoreMatches(int color, Run& counted, FIND_DIRECTION direction);
    // The run through this cell into `out` (empty when shorter than `matches`); false when
    // the cell holds no piece or an unmatchable one.
    bool FindMatches(FIND_DIRECTION direction, int matches, Run& out);
    // The length of FindMatches(direction, matches), 0 for none.
    int MatchCount(FIND_DIRECTION direction, int matches);

    // The cell whose piece should refill this empty cell diagonally, or null.
    Node* GetSourceNode();
    // Centres of this cell and the empty cells up to (not including) the source.
    void GetMovePath(std::vector<engine::Vec3>& path);

    void WaffleExplode();
    void CageExplode();

private:
    bool IsFreePassage() const;  // exists, empty and passable
    // The source search from this cell, each cell's answer worked out once per `search`:
    // the rules branch three ways at every free cell, so without it a tall stack of
    // pass-through rows is searched in exponential time.
    Node* SourceOf(std::uint64_t search);
    // The next cell up the route to the source: the free cell the source is reached through,
    // or null at the source's neighbour.
    Node* NextOnPath(std::uint64_t search);
    std::uint64_t sourceSearch = 0;  // the search whose answer sourceFound holds
    Node* sourceFound = nullptr;
};

template <typename Joinable>
void GrowRun(const Joinable& joinable, int i, int j, int color, FIND_DIRECTION direction, Run& counted) {
    const auto joins = [&](int row, int column) {
        const RunCell cell = joinable(row, column);
        Item* piece = cell.piece;
        if (!piece || cell.color != color) return false;
        // A plain walk: a run is a handful of pieces, and std::find's unrolled loop costs more.
        for (const Item* seen : counted)
            if (seen == piece) return false;
        counted.push_back(piece);
        return true;
    };
    if (!joins(i, j) || direction == FIND_DIRECTION::NONE) return;
    const int di = direction == FIND_DIRECTION::COLUMN ? 1 : 0;
    const int dj = direction == FIND_DIRECTION::ROW ? 1 : 0;
    for (int step = 1; joins(i - di * step, j - dj * step); ++step) {
    }
    for (int step = 1; joins(i + di * step, j + dj * step); ++step) {
    }
}

template <typename Joinable>
void FindRun(const Joinable& joinable, int i, int j, int color, FIND_DIRECTION direction, int matches, Run& out) {
    out.clear();
    Item* starting = joinable(i, j).piece;
    if (direction != FIND_DIRECTION::COLUMN) {
        GrowRun(joinable, i, j, color, FIND_DIRECTION::ROW, out);
        if (static_cast<int>(out.size()) < matches) out.clear();
    }
    if (direction == FIND_DIRECTION::ROW) return;
    // With the row run kept, the starting piece is already counted and the column adds nothing.
    if (std::find(out.begin(), out.end(), starting) == out.end())
        GrowRun(joinable, i, j, color, FIND_DIRECTION::COLUMN, out);
    if (static_cast<int>(out.size()) < matches) out.clear();
}

}  // namespace board
