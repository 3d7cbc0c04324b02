/*
 * Gives one board cell its neighbours, its new pieces, its match searches and its search for a
 * piece that can slide into it. New pieces pass through InstantiateItem, which links piece and
 * cell and then tells the board. Match searches hand the board's live run cells to the shared run
 * functions. The slide search climbs from an empty cell and keeps its answers in the cells,
 * stamped with a search number from a counter on the board. GetMovePath retraces the same choices,
 * so both walks must test neighbours in the same order.
 */
#include "board/node.h"

#include "board/board.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/tile.h"
#include "board/level_loader.h"
#include "engine/engine.h"

#include <algorithm>

namespace board {

// Row 0 is the top row, so up is i - 1. Code here checks each neighbour for null before using it.
Node* Node::TopNeighbor() const { return board->GetNode(i - 1, j); }
Node* Node::BottomNeighbor() const { return board->GetNode(i + 1, j); }
Node* Node::LeftNeighbor() const { return board->GetNode(i, j - 1); }
Node* Node::RightNeighbor() const { return board->GetNode(i, j + 1); }
Node* Node::TopLeftNeighbor() const { return board->GetNode(i - 1, j - 1); }
Node* Node::TopRightNeighbor() const { return board->GetNode(i - 1, j + 1); }
Node* Node::BottomLeftNeighbor() const { return board->GetNode(i + 1, j - 1); }
Node* Node::BottomRightNeighbor() const { return board->GetNode(i + 1, j + 1); }

int Node::OrderOnBoard() const { return board->NodeOrder(i, j); }

// A new piece has to fall in from row 0, so each cell above must exist and let pieces through.
// Movable pieces on the way do not block, an immovable one does. In row 0 the loop does not run
// and only CanStoreItem decides.
bool Node::CanGenerateNewItem() const {
    if (!CanStoreItem()) return false;
    for (int row = i - 1; row >= 0; --row) {
        Node* above = board->GetNode(row, j);
        if (!above || !above->CanGoThrough()) return false;
        Item* piece = above->item.get();
        if (piece && !piece->Movable()) return false;
    }
    return true;
}

Item* Node::GenerateItem(ITEM_TYPE type) {
    switch (type) {
        case ITEM_TYPE::COOKIE_RAMDOM: return GenerateRandomCookie();
        case ITEM_TYPE::GINGERBREAD_RANDOM: return GenerateRandomGingerbread();
        case ITEM_TYPE::ROCK_CANDY_RANDOM: return GenerateRandomRockCandy();
        case ITEM_TYPE::NONE: return nullptr;
        default: return InstantiateItem(type);
    }
}

Item* Node::GenerateRandomCookie() {
    return InstantiateItem(LevelLoader::instance->RandomCookie(engine().random.engine()));
}

// The colour comes from the cookie weights, not from gingerbreadWeight, so gingerbread follows the
// colour mix of the cookies.
Item* Node::GenerateRandomGingerbread() {
    const int color = LevelLoader::instance->RandomColor(engine().random.engine());
    return InstantiateItem(ItemRules::GingerbreadOfColor(color));
}

Item* Node::GenerateRandomRockCandy() {
    const int color = LevelLoader::instance->RandomColor(engine().random.engine());
    return InstantiateItem(ItemRules::RockCandyOfColor(color));
}

Item* Node::InstantiateItem(ITEM_TYPE type) {
    const std::string& path = Configure::ItemPath(type);
    if (path.empty()) return nullptr;
    engine::GameObject* object = engine().Instantiate(path, gameObject, board->NodeLocalPosition(i, j));
    if (!object) return nullptr;
    object->name = "Item";
    Item* piece = object->GetComponent<Item>();
    if (!piece) piece = object->AddComponent<Item>();
    piece->node = this;
    piece->board = board;
    piece->type = type;
    piece->color = ItemRules::ColorOf(type);
    // Type and colour are set before the cell takes the piece and the board is told, so
    // PieceChanged finds it complete.
    item = piece;
    board->PieceChanged(*this);
    return piece;
}

void Node::FindMoreMatches(int color, Run& counted, FIND_DIRECTION direction) {
    GrowRun(board->LiveRunCells(), i, j, color, direction, counted);
}

// True means only that the piece can be matched and the search ran; whether a run was found has to
// be read from `out`.
bool Node::FindMatches(FIND_DIRECTION direction, int matches, Run& out) {
    Item* piece = item.get();
    if (!piece || !piece->Matchable()) {
        out.clear();
        return false;
    }
    FindRun(board->LiveRunCells(), i, j, piece->color, direction, matches, out);
    return true;
}

int Node::MatchCount(FIND_DIRECTION direction, int matches) {
    // The buffer is kept between calls to save allocations. FindMatches clears it for an empty or
    // unmatchable cell, so the count is then 0 and not a leftover.
    thread_local Run run;
    FindMatches(direction, matches, run);
    return static_cast<int>(run.size());
}

bool Node::IsFreePassage() const { return !item && CanGoThrough(); }

Node* Node::GetSourceNode() {
    // A new number makes the answers stored by earlier searches stale without visiting the cells
    // to reset them.
    return SourceOf(++board->sourceSearches);
}

Node* Node::SourceOf(std::uint64_t search) {
    // Diagonal routes overlap, so a cell can be reached several ways; the stored answer, null
    // included, saves climbing from it again.
    if (sourceSearch == search) return sourceFound;
    sourceSearch = search;
    sourceFound = nullptr;  // the search only goes up, so it never asks this cell again meanwhile
    // Straight up comes first, but only through empty cells: a piece directly above is not taken
    // as a source. The search ends at a movable piece one diagonal step above a free cell, left
    // before right.
    if (Node* top = TopNeighbor(); top && top->IsFreePassage()) {
        if (Node* source = top->SourceOf(search)) return sourceFound = source;
    }
    for (Node* diagonal : {TopLeftNeighbor(), TopRightNeighbor()}) {
        if (!diagonal) continue;
        if (diagonal->IsFreePassage()) {
            if (Node* source = diagonal->SourceOf(search)) return sourceFound = source;
        } else if (Item* piece = diagonal->item.get(); piece && piece->Movable()) {
            return sourceFound = diagonal;
        }
    }
    return nullptr;
}

Node* Node::NextOnPath(std::uint64_t search) {
    if (Node* top = TopNeighbor(); top && top->IsFreePassage() && top->SourceOf(search)) return top;
    for (Node* diagonal : {TopLeftNeighbor(), TopRightNeighbor()}) {
        if (!diagonal) continue;
        if (diagonal->IsFreePassage()) {
            if (diagonal->SourceOf(search)) return diagonal;
        } else if (Item* piece = diagonal->item.get(); piece && piece->Movable()) {
            // The source itself is the next cell, so the path ends here without it.
            return nullptr;
        }
    }
    return nullptr;
}

// Appends positions from this cell upwards, without clearing `path`. If (2,2) is free, (1,2) is
// blocked and (1,1) holds a movable piece, the call on (3,2) adds (3,2) and then (2,2). Without a
// source only this cell is added.
void Node::GetMovePath(std::vector<engine::Vec3>& path) {
    const std::uint64_t search = ++board->sourceSearches;
    for (Node* cell = this; cell; cell = cell->NextOnPath(search))
        path.push_back(board->NodeLocalPosition(cell->i, cell->j));
}

void Node::WaffleExplode() {
    // With no ObstacleRules instance the call does nothing.
    if (ObstacleRules::instance) ObstacleRules::instance->WaffleExplode(*this);
}

void Node::CageExplode() {
    if (ObstacleRules::instance) ObstacleRules::instance->CageExplode(*this);
}

}  // namespace board
