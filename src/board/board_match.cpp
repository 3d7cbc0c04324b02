// Match detection: runs on the whole board, the special pieces a destroy step leaves
// behind, and the recolouring of a fresh board until it holds no run.
#include "board/board.h"
#include "board/item.h"
#include "board/level_loader.h"

#include <algorithm>

namespace board {

namespace {

// Per cell of a line of the taken grid, `step` entries apart: the length of the same-colour
// stretch of pieces through it, 0 for no piece. The line's first and last entries are the
// frame: they end every stretch and keep their 0.
void CountStretches(const RunCell* cell, int* out, int length, std::ptrdiff_t step) {
    const RunCell* const frameEnd = cell + (length - 1) * step;
    for (cell += step, out += step; cell != frameEnd;) {
        if (!cell->piece) {
            *out = 0;
            cell += step, out += step;
            continue;
        }
        int stretch = 1;
        const RunCell* end = cell + step;
        for (; end != frameEnd && end->piece && end->color == cell->color; end += step) ++stretch;
        for (; cell != end; cell += step, out += step) *out = stretch;
    }
}

inline RunCell JoinableCell(const Node& cell) {
    Item* piece = cell.item.get();
    if (!piece || piece->destroying || !piece->Matchable() || !piece->node) return {};
    return {piece, piece->color};
}

}  // namespace

RunCell Node::Joinable() const { return JoinableCell(*this); }

void Board::TakeRunCells() {
    const int width = level().column + 2, height = level().row + 2;
    const auto size = static_cast<std::size_t>(width * height);
    // The frame stays empty: only the cells themselves are rewritten, unless the grid changed.
    if (runCells.size() != size || runCellsWidth != width) {
        runCells.assign(size, RunCell{});
        rowSpans.assign(size, 0);
        columnSpans.assign(size, 0);
        runCellsWidth = width;
    }
    takenAt.resize(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Node& cell = *nodes[k];
        takenAt[k] = TakenIndex(cell.i, cell.j);
        runCells[takenAt[k]] = JoinableCell(cell);
    }
    for (int row = 1; row < height - 1; ++row) {
        const auto first = static_cast<std::size_t>(row * width);
        CountStretches(&runCells[first], &rowSpans[first], width, 1);
    }
    for (int column = 1; column < width - 1; ++column)
        CountStretches(&runCells[static_cast<std::size_t>(column)], &columnSpans[static_cast<std::size_t>(column)], height, width);
}

RunList Board::ListRuns(FIND_DIRECTION direction, int matches, std::vector<Run>& buffer) {
    // Buffers keep their capacity between scans, so a scan allocates nothing once warm.
    std::size_t count = 0;
    for (const std::size_t at : takenAt) {
        // A run is never longer than the stretch it lies in (an empty cell's stretches are 0).
        const bool rowMay = direction != FIND_DIRECTION::COLUMN && rowSpans[at] >= matches;
        const bool columnMay = direction != FIND_DIRECTION::ROW && columnSpans[at] >= matches;
        if (!rowMay && !columnMay) continue;
        const RunCell start = runCells[at];
        if (!start.piece) continue;
        if (count == buffer.size()) buffer.emplace_back();
        Run& run = buffer[count];
        const auto i = static_cast<int>(at / static_cast<std::size_t>(runCellsWidth)) - 1;
        const auto j = static_cast<int>(at % static_cast<std::size_t>(runCellsWidth)) - 1;
        // A direction whose stretch is too short gives no run: only the others are tried.
        const FIND_DIRECTION tried = !rowMay      ? FIND_DIRECTION::COLUMN
                                     : !columnMay ? FIND_DIRECTION::ROW
                                                  : direction;
        FindRun(TakenRunCells(), i, j, start.color, tried, matches, run);
        if (static_cast<int>(run.size()) >= matches) ++count;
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
    for (const Run& row : lists) {
        for (Item* piece : row) {
            Node* cell = piece ? piece->node.get() : nullptr;
            if (!cell) continue;
            // The column run through the cell as the scan of `lists` saw it; a stretch shorter
            // than three holds none.
            const std::size_t at = TakenIndex(cell->i, cell->j);
            if (!runCells[at].piece || columnSpans[at] < 3) continue;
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
                if (piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM) continue;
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
