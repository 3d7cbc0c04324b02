/*
 * Collects the pieces around a cell or along a line by walking grid coordinates and asking the
 * board for each cell. Coordinates may run past the edge, because a lookup that gives no cell adds
 * no entry. The square and the straight lines keep a null for an empty cell, so callers must test
 * their entries, while the diagonals leave such cells out.
 */
#include "board/board_areas.h"

#include "board/board.h"
#include "board/item.h"
#include "board/level_loader.h"

namespace board {
namespace {

void AppendCell(const Board& board, int i, int j, std::vector<Item*>& out) {
    if (Node* cell = board.GetNode(i, j)) out.push_back(cell->item.get());
}

}  // namespace

std::vector<Item*> ItemAround(const Board& board, const Node& node) {
    std::vector<Item*> items;
    for (int i = node.i - 1; i <= node.i + 1; ++i)
        for (int j = node.j - 1; j <= node.j + 1; ++j) AppendCell(board, i, j, items);
    return items;
}

std::vector<Item*> XCrossItems(const Board& board, const Node& node) {
    std::vector<Item*> items;
    const auto addPiece = [&](int i, int j) {
        Node* cell = board.GetNode(i, j);
        if (cell && cell->item) items.push_back(cell->item.get());
    };
    for (int r = 0; r < LevelLoader::instance->row; ++r) {
        // For a cell at row 2, column 3, row 0 has offset 2 and gives columns 1 and 5; row 4 has
        // offset -2 and gives columns 5 and 1.
        const int offset = node.i - r;
        if (offset == 0) {
            addPiece(r, node.j);
            continue;
        }
        addPiece(r, node.j - offset);
        addPiece(r, node.j + offset);
    }
    return items;
}

std::vector<Item*> ColumnItems(const Board& board, int column) {
    std::vector<Item*> items;
    if (column < 0 || column >= LevelLoader::instance->column) return items;
    for (int i = 0; i < LevelLoader::instance->row; ++i) AppendCell(board, i, column, items);
    return items;
}

std::vector<Item*> RowItems(const Board& board, int row) {
    std::vector<Item*> items;
    if (row < 0 || row >= LevelLoader::instance->row) return items;
    for (int j = 0; j < LevelLoader::instance->column; ++j) AppendCell(board, row, j, items);
    return items;
}

}  // namespace board
