#pragma once
// The areas that special pieces clear: the pieces of a line, a 3 × 3 square or both
// diagonals through a cell. Entries follow the board's reading order.
#include <vector>

namespace board {

class Board;
class Item;
class Node;

// The 3 × 3 square centred on the cell, row by row from the top-left; one entry per
// existing cell, null for an empty one.
std::vector<Item*> ItemAround(const Board& board, const Node& node);
// Both diagonals over the whole board: for each row from the top, the cell on the left
// diagonal then the one on the right; the cell itself once. Only cells holding a piece.
std::vector<Item*> XCrossItems(const Board& board, const Node& node);
// The column from the top, the row from the left; one entry per existing cell (null for an
// empty one). A line outside the board is empty.
std::vector<Item*> ColumnItems(const Board& board, int column);
std::vector<Item*> RowItems(const Board& board, int row);

}  // namespace board
