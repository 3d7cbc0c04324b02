// Match detection: runs on the whole board, the special pieces a destroy step leaves
// behind, and the recolouring of a fresh board until it holds no run.
#include "board/board.h"
#include "board/item.h"
#include "board/level_loader.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

namespace board {

namespace {

// The widest grid whose stretches the scan tells apart, one bit per column; on a wider one
// it looks at every cell.
constexpr int kMaskColumns = 64;
constexpr std::uint64_t kAllColumns = ~std::uint64_t{0};

// What the stretch masks compare of the taken cell `at`: two keys are equal exactly when
// both cells hold a joinable piece of the same colour. An empty cell's key is unique to it.
std::uint64_t StretchKey(const RunCell& cell, std::size_t at) {
    return cell.piece ? static_cast<std::uint32_t>(cell.color) : (std::uint64_t{1} << 32) | at;
}

inline RunCell JoinableCell(const Node& cell) {
    Item* piece = cell.item.get();
    if (!piece || piece->destroying || !(Item::Traits(piece->type) & Item::kMatchable) || !piece->node)
        piece = nullptr;
    return {piece, piece ? piece->color : 0};
}

}  // namespace

RunCell Node::Joinable() const { return JoinableCell(*this); }

void Board::TakeRunCells() {
    const int rows = level().row, columns = level().column;
    const int width = columns + 2;
    const auto size = static_cast<std::size_t>(width * (rows + 2));
    const auto count = static_cast<std::size_t>(rows * columns);
    const std::size_t words = (count + 63) / 64;
    const bool masked = columns <= kMaskColumns;
    // A grid of another shape is taken whole, in an empty frame. Otherwise the frame stays
    // empty and only the cells that changed since the last take are taken again.
    if (runCells.size() != size || runCellsWidth != width || changedRunCells.size() != words ||
        sameRight.size() != static_cast<std::size_t>(rows)) {
        runCells.assign(size, RunCell{});
        stretchKeys.resize(size);
        for (std::size_t at = 0; at < size; ++at) stretchKeys[at] = StretchKey(RunCell{}, at);
        runCellsWidth = width;
        changedRunCells.assign(words, ~std::uint64_t{0});
        // Every bit where the grid is too wide to tell.
        sameRight.assign(static_cast<std::size_t>(rows), masked ? 0 : kAllColumns);
        sameBelow.assign(static_cast<std::size_t>(rows), masked ? 0 : kAllColumns);
        rowsTaken.assign(static_cast<std::size_t>(rows) + 1, 0);
    }
    // The masks and the walk of ListRuns go by grid position, which is cell-number order.
    assert(nodes.size() == count);
    RunCell* const cells = runCells.data();
    std::uint64_t* const keys = stretchKeys.data();
    bool anyTaken = false;
    for (std::size_t word = 0; word < words; ++word) {
        std::uint64_t changed = changedRunCells[word];
        changedRunCells[word] = 0;
        for (; changed != 0; changed &= changed - 1) {
            const std::size_t order = word * 64 + static_cast<std::size_t>(std::countr_zero(changed));
            if (order >= count) break;
            const Node& cell = *nodes[order];
            assert(NodeOrder(cell.i, cell.j) == static_cast<int>(order));
            const std::size_t at = TakenIndex(cell.i, cell.j);
            cells[at] = JoinableCell(cell);
            keys[at] = StretchKey(cells[at], at);
            rowsTaken[static_cast<std::size_t>(cell.i)] = 1;
            anyTaken = true;
        }
    }
#ifndef NDEBUG
    for (std::size_t order = 0; order < count; ++order) {
        const RunCell now = JoinableCell(*nodes[order]),
                      taken = cells[TakenIndex(nodes[order]->i, nodes[order]->j)];
        assert(now.piece == taken.piece && now.color == taken.color &&
               "a writer of a cell did not report its change");
    }
#endif
    if (!anyTaken || !masked) return;
    // Row i's masks compare its cells with their right and their lower neighbours: they change
    // with row i, the lower ones with row i + 1 too. The frame's keys match no cell, so the
    // last column and row get no bit.
    for (int i = 0; i < rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        if (!rowsTaken[row] && !rowsTaken[row + 1]) continue;
        const std::uint64_t* const key = &keys[TakenIndex(i, 0)];
        if (rowsTaken[row]) {
            std::uint64_t right = 0;
            for (int j = 0; j + 1 < columns; ++j)
                right |= static_cast<std::uint64_t>(key[j] == key[j + 1]) << j;
            sameRight[row] = right;
        }
        if (i + 1 < rows) {
            std::uint64_t below = 0;
            for (int j = 0; j < columns; ++j)
                below |= static_cast<std::uint64_t>(key[j] == key[j + width]) << j;
            sameBelow[row] = below;
        }
    }
    std::fill(rowsTaken.begin(), rowsTaken.end(), 0);
}

void Board::TakeStretches(FIND_DIRECTION direction, int matches) {
    const int rows = level().row, columns = level().column;
    const bool rowsAsked = direction != FIND_DIRECTION::COLUMN,
               columnsAsked = direction != FIND_DIRECTION::ROW;
    const bool everyCell = columns > kMaskColumns || matches <= 1;
    rowStretches.assign(static_cast<std::size_t>(rows), rowsAsked && everyCell ? kAllColumns : 0);
    columnStretches.assign(static_cast<std::size_t>(rows), columnsAsked && everyCell ? kAllColumns : 0);
    if (everyCell) return;
    for (int i = 0; rowsAsked && matches <= columns && i < rows; ++i) {
        const std::uint64_t same = sameRight[static_cast<std::size_t>(i)];
        std::uint64_t starts = same;  // bit j: cells j … j + matches - 1 are equal
        for (int t = 1; t < matches - 1; ++t) starts &= same >> t;
        std::uint64_t& cells = rowStretches[static_cast<std::size_t>(i)];
        for (int t = 0; t < matches; ++t) cells |= starts << t;
    }
    // Every stretch of `matches` rows, from its first row.
    for (int first = 0; columnsAsked && first + matches <= rows; ++first) {
        std::uint64_t starts = kAllColumns;
        for (int t = 0; t < matches - 1; ++t) starts &= sameBelow[static_cast<std::size_t>(first + t)];
        for (int t = 0; t < matches; ++t) columnStretches[static_cast<std::size_t>(first + t)] |= starts;
    }
}

RunList Board::ListRuns(FIND_DIRECTION direction, int matches, std::vector<Run>& buffer) {
    // Buffers keep their capacity between scans, so a scan allocates nothing once warm.
    std::size_t count = 0;
    const int rows = level().row, columns = level().column;
    // A run is never longer than the stretch it lies in: only cells in a long enough one are tried.
    TakeStretches(direction, matches);
    for (int i = 0; i < rows; ++i) {
        const std::uint64_t rowMay = rowStretches[static_cast<std::size_t>(i)];
        const std::uint64_t columnMay = columnStretches[static_cast<std::size_t>(i)];
        for (int first = 0; first < columns; first += kMaskColumns) {
            const int chunk = std::min(kMaskColumns, columns - first);
            std::uint64_t candidates = (rowMay | columnMay) & (kAllColumns >> (kMaskColumns - chunk));
            for (; candidates != 0; candidates &= candidates - 1) {
                const int bit = std::countr_zero(candidates);
                const int j = first + bit;
                const RunCell start = runCells[TakenIndex(i, j)];
                if (!start.piece) continue;
                if (count == buffer.size()) buffer.emplace_back();
                Run& run = buffer[count];
                // A direction whose stretch is too short gives no run: only the others are tried.
                const FIND_DIRECTION tried = !(rowMay >> bit & 1)      ? FIND_DIRECTION::COLUMN
                                             : !(columnMay >> bit & 1) ? FIND_DIRECTION::ROW
                                                                       : direction;
                FindRun(TakenRunCells(), i, j, start.color, tried, matches, run);
                if (static_cast<int>(run.size()) >= matches) ++count;
            }
        }
    }
    RunList list;
    list.runs = &buffer;
    list.count = count;
    return list;
}

RunList Board::GetMatches(FIND_DIRECTION direction, int matches) {
    TakeRunCells();
    return ListRuns(direction, matches, matchBuffer);
}

namespace {

bool Contains(const Run& run, const Node* cell) {
    if (!cell || !cell->item) return false;
    const Item* piece = cell->item.get();
    return std::find(run.begin(), run.end(), piece) != run.end();
}

bool AnyMarked(const Run& run) {
    return std::any_of(run.begin(), run.end(), [](const Item* piece) { return piece->next != ITEM_TYPE::NONE; });
}

const Item* LowestCell(const Run& run) {
    return *std::min_element(run.begin(), run.end(), [](const Item* a, const Item* b) {
        return a->node->OrderOnBoard() < b->node->OrderOnBoard();
    });
}

}  // namespace

void Board::SetColRowBreakerCombine(const Run& combine) {
    if (combine.empty() || AnyMarked(combine)) return;
    Item* first = const_cast<Item*>(LowestCell(combine));
    if (Contains(combine, first->node->RightNeighbor())) first->next = Item::GetColumnBreaker(first->type);
    else if (Contains(combine, first->node->BottomNeighbor())) first->next = Item::GetRowBreaker(first->type);
}

void Board::SetRainbowCombine(const Run& combine) {
    if (combine.size() < 3 || AnyMarked(combine)) return;
    Item* first = const_cast<Item*>(LowestCell(combine));
    if (Contains(combine, first->node->RightNeighbor())) combine[2]->next = ITEM_TYPE::COOKIE_RAINBOW;
    else if (Contains(combine, first->node->BottomNeighbor())) first->next = ITEM_TYPE::COOKIE_RAINBOW;
}

bool Board::SetBombBreakerOrXBreakerCombine(const RunList& lists) {
    TakeStretches(FIND_DIRECTION::COLUMN, 3);
    for (const Run& row : lists) {
        for (Item* piece : row) {
            Node* cell = piece ? piece->node.get() : nullptr;
            if (!cell) continue;
            // The column run through the cell as the scan of `lists` saw it; a stretch shorter
            // than three holds none.
            const std::size_t at = TakenIndex(cell->i, cell->j);
            const bool inStretch =
                columnStretches[static_cast<std::size_t>(cell->i)] >> (cell->j % kMaskColumns) & 1;
            if (!runCells[at].piece || !inStretch) continue;
            Run& column = columnBuffer;
            FindRun(TakenRunCells(), cell->i, cell->j, runCells[at].color, FIND_DIRECTION::COLUMN, 3, column);
            if (column.size() < 3 || piece->next != ITEM_TYPE::NONE) continue;
            Node* top = cell->TopNeighbor();
            Node* bottom = cell->BottomNeighbor();
            if (top && bottom) {
                const bool insideColumn = Contains(column, top) && Contains(column, bottom);
                const bool insideRow = Contains(row, cell->LeftNeighbor()) && Contains(row, cell->RightNeighbor());
                const bool bottomEnd = Contains(column, top) && Contains(column, top->TopNeighbor());
                const bool topEnd = Contains(column, bottom) && Contains(column, bottom->BottomNeighbor());
                if (insideColumn || (bottomEnd && insideRow) || (topEnd && insideRow)) {
                    piece->next = Item::GetXBreaker(piece->type);
                    return false;
                }
            }
            piece->next = Item::GetBombBreaker(piece->type);
        }
    }
    return true;
}

void Board::GenerateNoMatches() {
    // A run of fixed-colour pieces cannot be recoloured away: stop after a pass that changes
    // no colour (and after a bounded number of passes in any case).
    for (int pass = 0; pass < kMaxNoMatchesPasses; ++pass) {
        const RunList all = GetMatches(FIND_DIRECTION::NONE, 3);
        if (all.empty()) return;
        // Copy out the runs: recolouring changes what a scan would return.
        std::vector<Run> runs(all.begin(), all.end());
        bool changed = false;
        for (const Run& run : runs) {
            int k = 0;
            for (Item* piece : run) {
                // A begin booster's breaker stands on a random cell but is no cookie to recolour.
                if (piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM || !piece->IsCookie()) continue;
                const int before = piece->color;
                piece->GenerateColor(piece->color + k);
                changed |= piece->color != before;
                ++k;
            }
        }
        if (!changed) return;
    }
}

}  // namespace board
