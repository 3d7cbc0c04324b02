// Drop and refill: straight falls, new pieces entering from above, diagonal refills and
// the fall animations. The model is updated at once; only the animation takes time.
#include "board/board.h"
#include "board/item.h"
#include "board/layers/tile.h"
#include "board/level_loader.h"
#include "engine/engine.h"

#include <algorithm>
#include <cassert>

namespace board {

using engine::Vec3;

namespace {

// Moves `piece` into `to` in the model: the cell's piece, its parent object and its node.
void MoveInto(Item& piece, Node& from, Node& to) {
    to.item = &piece;
    piece.gameObject->SetParent(to.gameObject, true);
    piece.node = &to;
    from.item.Reset();
    to.board->PieceChanged(from);
    to.board->PieceChanged(to);
}

bool CoinFlip(engine::Engine& engine) { return engine.random.Range(0, 2) == 1; }

// Item::Movable of the piece `cell` holds, the cage read straight from the cell, as the
// piece's own cell is the one that holds it.
bool HoldsMovable(const Node& cell, const Item& piece) {
    assert(piece.node == &cell && "a cell's piece knows its cell");
    return Item::Movable(piece.type) && !cell.HasCage();
}

// The cells as Board::GetNode gives them, with the grid and its size read once per walk:
// the walks call out of line on the way, after which GetNode would read them all again.
// The grid does not change during a drop, only what its cells hold. The walks below ask
// only for cells inside the grid.
struct Cells {
    Node* const* nodes;
    std::size_t count;
    int rows;
    int columns;

    explicit Cells(const Board& board)
        : nodes(board.nodes.data()),
          count(board.nodes.size()),
          rows(LevelLoader::instance->row),
          columns(LevelLoader::instance->column) {}
    Node* operator()(int i, int j) const {
        assert(i >= 0 && j >= 0 && i < rows && j < columns);
        const auto order = static_cast<std::size_t>(i * columns + j);
        return order < count ? nodes[order] : nullptr;
    }
};

}  // namespace

void Board::Drop() {
    SetDropTargets();
    // Move fills the cells that no new piece reaches; with none of them it has nothing to do.
    if (GenerateNewItems(true, Vec3::Zero(), lowestEmptyRows)) Move();
    DropItems();
}

void Board::SetDropTargets() {
    const Cells cells(*this);
    const int rows = cells.rows;
    const auto emptyStore = [](const Node* cell) { return cell && !cell->item && cell->CanStoreItem(); };
    lowestEmptyRows.assign(static_cast<std::size_t>(std::max(cells.columns, 0)), -1);
    for (int j = 0; j < cells.columns; ++j) {
        // A piece falls only into an empty storable cell below it, and the walk up empties
        // cells only above itself: nothing from the lowest empty cell down moves, and no
        // scan needs to look past it.
        int lowestEmpty = rows - 1;
        while (lowestEmpty >= 0 && !emptyStore(cells(lowestEmpty, j))) --lowestEmpty;
        for (int i = lowestEmpty - 1; i >= 0; --i) {
            Node* cell = cells(i, j);
            Item* piece = cell ? cell->item.get() : nullptr;
            if (!piece || !HoldsMovable(*cell, *piece)) continue;
            Node* below = cells(i + 1, j);
            if (!below || !below->CanGoThrough()) continue;
            Node* target = below;
            if (!below->item) {
                for (int k = i + 2; k <= lowestEmpty; ++k) {
                    Node* scanned = cells(k, j);
                    if (!scanned->CanGoThrough()) break;
                    Item* resting = scanned->item.get();
                    if (resting && !HoldsMovable(*scanned, *resting)) break;
                    if (!resting && scanned->CanStoreItem()) target = scanned;
                }
            }
            if (target->item || !target->CanStoreItem()) continue;
            MoveInto(*piece, *cell, *target);
            // The cell just left is empty, so the walk up stops at it at the latest.
            if (target->i == lowestEmpty)
                while (lowestEmpty > i && !emptyStore(cells(lowestEmpty, j))) --lowestEmpty;
        }
        lowestEmptyRows[static_cast<std::size_t>(j)] = lowestEmpty;
    }
}

bool Board::GenerateNewItems(bool IsDrop, Vec3 pos) { return GenerateNewItems(IsDrop, pos, {}); }

bool Board::GenerateNewItems(bool IsDrop, Vec3 pos, std::span<const int> lowestEmpty) {
    const bool atTop = pos.x * pos.x + pos.y * pos.y + pos.z * pos.z < 1e-10f;
    const auto& collectibleColumns = level().collectibleGenerateMarkers;
    ObstacleRules* obstacles = ObstacleRules::instance.get();
    bool marshmallowMade = false;
    bool leftEmpty = false;
    const Cells cells(*this);
    for (int j = 0; j < cells.columns; ++j) {
        int highest = -1;
        // The walk goes up and fills only the cells it has passed, so the cells above it stay
        // as they were: once a cell is open to the top, so is every cell above it, and the
        // column's pass-through cells at the top are counted once.
        bool openAbove = false;
        int gaps = -1;
        const int bottom = lowestEmpty.empty() ? cells.rows - 1 : lowestEmpty[static_cast<std::size_t>(j)];
        for (int i = bottom; i >= 0; --i) {
            Node* cell = cells(i, j);
            if (!cell || cell->item || !cell->CanStoreItem()) continue;
            if (!openAbove && !(openAbove = cell->CanGenerateNewItem())) {
                leftEmpty = true;
                continue;
            }
            bool collectibleAllowed = false;
            if (i == 0 && obstacles) {
                const auto wanted = obstacles->CheckGenerateCollectible();
                collectibleAllowed = wanted && !wanted->empty() &&
                                     (collectibleColumns.empty() ||
                                      std::find(collectibleColumns.begin(), collectibleColumns.end(), j) !=
                                          collectibleColumns.end());
            }
            Vec3 base, offset;
            if (atTop) {
                highest = std::max(i, highest);
                if (gaps < 0)
                    for (gaps = 0; gaps < cells.rows; ++gaps) {
                        Node* top = cells(gaps, j);
                        if (!top || !top->tile || top->tile->type != TILE_TYPE::PASS_THROUGH) break;
                    }
                base = NodeLocalPosition(i, j);
                offset = Vec3(0, static_cast<float>(highest - gaps + 1), 0);
            } else {
                base = pos;
                offset = Vec3(0, 1, 0);
            }
            Item* piece = nullptr;
            if (collectibleAllowed && CoinFlip(engine())) {
                const auto wanted = obstacles->CheckGenerateCollectible();
                if (wanted && !wanted->empty())
                    piece = cell->GenerateItem(
                        (*wanted)[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(wanted->size())))]);
            } else if (!marshmallowMade && obstacles && obstacles->CheckGenerateMarshmallow() &&
                       CoinFlip(engine())) {
                marshmallowMade = true;
                piece = cell->GenerateItem(ITEM_TYPE::MARSHMALLOW);
            } else {
                piece = cell->GenerateItem(ITEM_TYPE::COOKIE_RAMDOM);
            }
            if (!piece) {
                leftEmpty = true;
                continue;
            }
            piece->gameObject->localPosition = IsDrop ? base + offset * kNodeSize : NodeLocalPosition(i, j);
        }
    }
    return leftEmpty;
}

void Board::Move() {
    const Cells cells(*this);
    for (int i = cells.rows - 1; i >= 0; --i) {
        for (int j = 0; j < cells.columns; ++j) {
            Node* cell = cells(i, j);
            if (!cell || cell->item || !cell->CanStoreItem()) continue;
            Node* source = cell->GetSourceNode();
            if (!source || !source->item) continue;
            const Vec3 queueStart = ColumnFirstItemPosition(0, source->j);
            pathBuffer.clear();
            cell->GetMovePath(pathBuffer);
            pathBuffer.push_back(NodeLocalPosition(source->i, source->j));
            Item& piece = *source->item;
            MoveInto(piece, *source, *cell);
            if (pathBuffer.size() >= 2) piece.dropPath.assign(pathBuffer.rbegin(), pathBuffer.rend());
            SetDropTargets();
            GenerateNewItems(true, queueStart, lowestEmptyRows);
        }
    }
}

void Board::DropItems() {
    // As Item::Drop on every piece, column by column from the bottom, in three passes: the
    // pieces, which of them fall, their falls in that order. The first two only read, in
    // short loops, so the loads of many cells and pieces are under way at once; a fall
    // changes nothing they read of the other pieces.
    const Cells cells(*this);
    const Vec3 origin = NodeLocalPosition(0, 0);  // the others step from it as in NodeLocalPosition
    // Room for a piece in every cell, kept from drop to drop.
    if (fallBuffer.size() < cells.count) fallBuffer.resize(cells.count);
    const auto pieces = fallBuffer.begin();
    auto piecesEnd = pieces;
    for (int j = 0; j < cells.columns; ++j) {
        const float x = origin.x + j * kNodeSize;
        for (int i = cells.rows - 1; i >= 0; --i) {
            Node* cell = cells(i, j);
            Item* piece = cell ? cell->item.get() : nullptr;
            if (!piece) continue;
            assert(piece->node == cell && "a cell's piece knows its cell");
            *piecesEnd = {piece, Vec3(x, origin.y - i * kNodeSize, 0)};
            assert(piecesEnd->cellPosition == NodeLocalPosition(i, j));
            ++piecesEnd;
        }
    }
    const auto fallingEnd = std::remove_if(
        pieces, piecesEnd, [](const Fall& fall) { return !fall.piece->MustFall(fall.cellPosition); });
    for (auto fall = pieces; fall != fallingEnd; ++fall) fall->piece->Fall(fall->cellPosition);
}

Item* Board::GetUpperItem(Node* node) {
    if (!node) return nullptr;
    Node* below = node;
    Node* cell = node->TopNeighbor();
    while (cell && !cell->CanStoreItem()) {
        below = nullptr;
        cell = cell->TopNeighbor();
    }
    if (!cell) return nullptr;
    if (Item* piece = cell->item.get(); piece && piece->Movable()) return piece;
    // The piece just below the storable cell: the start's own piece when adjacent, none
    // across a gap.
    return below ? below->item.get() : nullptr;
}

}  // namespace board
