#pragma once
// One cell of the grid: it owns its tile, waffle, piece and cage, answers the neighbour
// and passability queries, grows runs and finds the source of a diagonal refill.
#include "board/piece_types.h"
#include "engine/object.h"

#include <vector>

namespace board {

class Board;
class Cage;
class Item;
class Tile;
class Waffle;

enum class FIND_DIRECTION : int { NONE = 0, ROW = 1, COLUMN = 2 };

// A run of pieces, each once, in the order they were gathered. The pointers are valid
// until the board changes; scans reuse the buffers.
using Run = std::vector<Item*>;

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
    bool CanStoreItem() const;
    bool CanGoThrough() const;
    // Storable, and every cell above is passable and holds no immovable piece.
    bool CanGenerateNewItem() const;
    bool HasCage() const;

    Item* GenerateItem(ITEM_TYPE type);
    Item* GenerateRandomCookie();
    Item* GenerateRandomGingerbread();
    Item* GenerateRandomRockCandy();
    Item* InstantiateItem(ITEM_TYPE type);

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
};

}  // namespace board
