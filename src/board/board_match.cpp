// Match detection: runs on the whole board, the special pieces a destroy step leaves
// behind, and the recolouring of a fresh board until it holds no run.
#include "board/board.h"
#include "board/item.h"
#include "board/level_loader.h"

#include <algorithm>

namespace board {

void Board::TakeRunCells() {
    const int width = level().column + 2, height = level().row + 2;
    const auto size = static_cast<std::size_t>(width * height);
    // The frame around the cells stays empty: only the cells themselves are rewritten.
    if (runCells.size() != size) runCells.assign(size, RunCell{});
    for (Node* cell : nodes) runCells[static_cast<std::size_t>((cell->i + 1) * width + cell->j + 1)] = cell->Joinable();
    // Stretch lengths, one line at a time: count along it, then hand each stretch its total.
    // Every entry is written, so the buffers need no clearing.
    const auto spans = [&](std::vector<int>& out, int lines, int length, int lineStep, int cellStep) {
        out.resize(size);
        for (int line = 0; line < lines; ++line) {
            int begin = 0;
            for (int k = 1; k <= length; ++k) {
                const auto at = [&](int n) { return static_cast<std::size_t>(line * lineStep + n * cellStep); };
                const RunCell& first = runCells[at(begin)];
                const bool continues = k < length && first.piece && runCells[at(k)].piece &&
                                       runCells[at(k)].color == first.color;
                if (continues) continue;
                for (int n = begin; n < k; ++n) out[at(n)] = first.piece ? k - begin : 0;
                begin = k;
            }
        }
    };
    spans(rowSpans, height, width, width, 1);
    spans(columnSpans, width, height, 1, width);
}

RunList Board::Scan(FIND_DIRECTION direction, int matches, std::vector<Run>& buffer) {
    // Nothing changes during a scan: every cell is read once, then the runs grow on that.
    // Buffers keep their capacity between scans, so a scan allocates nothing once warm.
    TakeRunCells();
    const int width = level().column + 2, rows = level().row, columns = level().column;
    const auto index = [width](int i, int j) { return static_cast<std::size_t>((i + 1) * width + j + 1); };
    const auto taken = [&](int i, int j) {
        if (i < -1 || j < -1 || i > rows || j > columns) return RunCell{};
        return runCells[index(i, j)];
    };
    std::size_t count = 0;
    for (Node* cell : nodes) {
        const std::size_t at = index(cell->i, cell->j);
        const RunCell start = runCells[at];
        // A run is never longer than the stretch it lies in.
        const bool rowMay = direction != FIND_DIRECTION::COLUMN && rowSpans[at] >= matches;
        const bool columnMay = direction != FIND_DIRECTION::ROW && columnSpans[at] >= matches;
        if (!start.piece || (!rowMay && !columnMay)) continue;
        if (count == buffer.size()) buffer.emplace_back();
        Run& run = buffer[count];
        FindRun(taken, cell->i, cell->j, start.color, direction, matches, run);
        if (static_cast<int>(run.size()) >= matches) ++count;
    }
    RunList list;
    list.runs = &buffer;
    list.count = count;
    return list;
}

RunList Board::GetMatches(FIND_DIRECTION direction, int matches) { return Scan(direction, matches, matchBuffer); }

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

void Board::SetBombBreakerOrXBreakerCombine(const RunList& lists) {
    for (const Run& row : lists) {
        for (Item* piece : row) {
            Node* cell = piece ? piece->node.get() : nullptr;
            if (!cell) continue;
            Run& column = columnBuffer;
            cell->FindMatches(FIND_DIRECTION::COLUMN, 3, column);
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
                    return;
                }
            }
            piece->next = Item::GetBombBreaker(piece->type);
        }
    }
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
