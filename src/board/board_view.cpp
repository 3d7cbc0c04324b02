/*
 * Copies a still board into a flat array of cells, finds the swaps the board would take, and works
 * out the first wave of any one of them. The constructor fills the cells, targets and rule flags
 * before it tests pairs with Takes, which reads them. Outcome clears the scratch vectors, marks
 * what a combination or the runs destroy, lets the specials among the marked cells spread the
 * marking, and only then counts targets, neighbour damage and collectible falls. The scratch is
 * mutable and shared by those const methods, so one view can work on only one Outcome at a time.
 */
#include "board/board_view.h"

#include "board/configure.h"
#include "board/item.h"
#include "board/layers/waffle.h"
#include "board/level_loader.h"

#include <algorithm>

namespace board {
namespace {

// At(i, j) returns a reference to this for positions off the grid, so it must outlive the call.
// Its defaults (no piece, not storable) make callers treat the outside as empty.
const BoardView::Cell kOutside;

// The types that set off a blast of their own; they are what specialsSetOff counts.
bool Sets(ITEM_TYPE type) {
    return type == ITEM_TYPE::COOKIE_RAINBOW || ItemRules::IsBreaker(type);
}
// Plain cookies, breakers and the rainbow: the pieces that break waffles and damage neighbours.
bool Breaks(ITEM_TYPE type) {
    return ItemRules::IsCookie(type) || Sets(type);
}
bool IsLine(ITEM_TYPE type) {
    return ItemRules::IsColumnBreaker(type) || ItemRules::IsRowBreaker(type);
}

}  // namespace

// Needs LevelLoader::instance to be set, while Configure::instance may be null. The copy is not
// refreshed, so a view holds only until the board changes.
BoardView::BoardView(const Board& board) {
    const LevelLoader& level = *LevelLoader::instance;
    rows = level.row;
    columns = level.column;
    cells.resize(static_cast<std::size_t>(rows * columns));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Cells are numbered row by row: with 9 columns, row 2 and column 3 give cell 21.
            Cell& cell = cells[static_cast<std::size_t>(i * columns + j)];
            const Node* node = board.GetNode(i, j);
            // A position without a node keeps the Cell defaults, so nothing there can be swapped,
            // marked or fallen into.
            if (!node) continue;
            cell.storable = node->CanStoreItem();
            cell.caged = node->HasCage();
            cell.waffle = node->waffle ? static_cast<int>(node->waffle->type) : 0;
            if (const Item* piece = node->item.get()) {
                // The board keeps ownership. The view does not change the item through this
                // pointer; it tests it for null and hands it out in ToMove.
                cell.piece = const_cast<Item*>(piece);
                cell.type = piece->type;
                cell.color = piece->color;
            }
            const auto listed = [](const std::vector<int>& list, int value) {
                return std::find(list.begin(), list.end(), value) != list.end();
            };
            // Column markers apply only to the bottom row, whereas node markers name a single cell
            // in any row by its number.
            cell.collects = (i == rows - 1 && listed(level.collectibleCollectColumnMarkers, j)) ||
                            listed(level.collectibleCollectNodeMarkers, i * columns + j);
        }
    }
    const TARGET_TYPE types[] = {level.target1Type, level.target2Type, level.target3Type, level.target4Type};
    const int colors[] = {level.target1Color, level.target2Color, level.target3Color, level.target4Color};
    const int left[] = {board.target1Left, board.target2Left, board.target3Left, board.target4Left};
    for (std::size_t n = 0; n < targets.size(); ++n) targets[n] = {types[n], colors[n], left[n]};
    combine = Item::CanCombine();
    // Without a Configure, swaps are checked. When the check is off, Takes accepts each pair it is
    // given.
    checkSwap = !Configure::instance || Configure::instance->checkSwap;
    marked.assign(cells.size(), 0);
    hit.assign(cells.size(), 0);
    setOff.assign(cells.size(), 0);
    // Looking only right and down lists each pair once. The column test stops a pair from wrapping
    // round the edge: with 9 columns, cells 8 and 9 lie in different rows.
    for (int cell = 0; cell < rows * columns; ++cell) {
        if (!Movable(cell)) continue;
        const int j = cell % columns;
        if (j + 1 < columns && Movable(cell + 1) && Takes({cell, cell + 1}))
            legal.push_back({cell, cell + 1});
        if (cell + columns < rows * columns && Movable(cell + columns) && Takes({cell, cell + columns}))
            legal.push_back({cell, cell + columns});
    }
}

// Checks the bounds, unlike At(cell), which indexes directly and needs a valid cell number.
const BoardView::Cell& BoardView::At(int i, int j) const {
    return Inside(i, j) ? cells[static_cast<std::size_t>(i * columns + j)] : kOutside;
}

bool BoardView::Movable(int cell) const {
    const Cell& c = At(cell);
    return c.piece && !c.caged && ItemRules::Movable(c.type);
}

// Only the piece's type and colour travel with a swap. Cage, waffle and storable belong to the
// cell, so they are read straight from At(cell).
ITEM_TYPE BoardView::TypeAfter(int cell, ViewSwap swap) const {
    if (cell == swap.from) return At(swap.to).type;
    if (cell == swap.to) return At(swap.from).type;
    return At(cell).type;
}

int BoardView::ColorAfter(int cell, ViewSwap swap) const {
    if (cell == swap.from) return At(swap.to).color;
    if (cell == swap.to) return At(swap.from).color;
    return At(cell).color;
}

// The starting cell is counted unchecked, so callers first make sure its piece is matchable and
// pass that piece's own colour. If a red lands in column 4 with reds in columns 2, 3 and 5, the
// walk finds two to the left and one to the right, giving 4.
int BoardView::RunLength(int i, int j, int color, bool rowWise, ViewSwap swap) const {
    const auto joins = [&](int r, int c) {
        if (!Inside(r, c)) return false;
        const int cell = r * columns + c;
        // Whether a cell holds a piece is read from before the swap. That is enough, as both cells
        // of a legal swap hold one.
        return At(cell).piece && ItemRules::Matchable(TypeAfter(cell, swap)) &&
               ColorAfter(cell, swap) == color;
    };
    const int di = rowWise ? 0 : 1, dj = rowWise ? 1 : 0;
    int length = 1;
    for (int step = 1; joins(i - di * step, j - dj * step); ++step) ++length;
    for (int step = 1; joins(i + di * step, j + dj * step); ++step) ++length;
    return length;
}

// Tests the types as they lie before the swap. A rainbow pairs with a cookie, a breaker or another
// rainbow; otherwise both pieces must be breakers.
bool BoardView::Combines(ViewSwap swap) const {
    if (!combine) return false;
    const ITEM_TYPE a = At(swap.from).type, b = At(swap.to).type;
    const auto rainbowPartner = [](ITEM_TYPE t) {
        return t == ITEM_TYPE::COOKIE_RAINBOW || ItemRules::IsCookie(t) || ItemRules::IsBreaker(t);
    };
    if (a == ITEM_TYPE::COOKIE_RAINBOW && rainbowPartner(b)) return true;
    if (b == ITEM_TYPE::COOKIE_RAINBOW && rainbowPartner(a)) return true;
    return ItemRules::IsBreaker(a) && ItemRules::IsBreaker(b);
}

// Does not check that the cells are neighbours or movable; the constructor does that before it
// calls.
bool BoardView::Takes(ViewSwap swap) const {
    if (!checkSwap || Combines(swap)) return true;
    // Either of the two pieces may complete a run where it lands, so both ends are tried.
    for (const int cell : {swap.to, swap.from}) {
        if (!ItemRules::Matchable(TypeAfter(cell, swap))) continue;
        const int i = cell / columns, j = cell % columns, color = ColorAfter(cell, swap);
        if (RunLength(i, j, color, true, swap) >= 3 || RunLength(i, j, color, false, swap) >= 3) return true;
    }
    return false;
}

// The flag and the entry in `order` are set together, so a cell stands in `order` at most once
// however many blasts reach it. SetOffBreakers relies on this to come to an end.
void BoardView::Mark(int cell) const {
    const Cell& c = At(cell);
    if (!c.piece || ItemRules::IsCollectible(c.type) || marked[static_cast<std::size_t>(cell)]) return;
    marked[static_cast<std::size_t>(cell)] = 1;
    order.push_back(cell);
}

// The step (1, 0) walks the column, (0, 1) the row, and (1, 1) and (1, -1) the diagonals. Empty
// and caged cells do not stop the walk. The step must not be (0, 0), or the loop would never leave
// the grid.
void BoardView::MarkLine(int cell, int di, int dj) const {
    const int i0 = cell / columns, j0 = cell % columns;
    Mark(cell);
    for (const int sign : {-1, 1})
        for (int i = i0 + sign * di, j = j0 + sign * dj; Inside(i, j); i += sign * di, j += sign * dj)
            Mark(i * columns + j);
}

void BoardView::MarkSquare(int cell) const {
    const int i0 = cell / columns, j0 = cell % columns;
    for (int i = i0 - 1; i <= i0 + 1; ++i)
        for (int j = j0 - 1; j <= j0 + 1; ++j)
            if (Inside(i, j)) Mark(i * columns + j);
}

// Takes breakers of the colour as well as plain cookies; those breakers go off later in
// SetOffBreakers.
void BoardView::MarkColor(int color) const {
    for (int cell = 0; cell < rows * columns; ++cell)
        if (At(cell).piece && At(cell).color == color) Mark(cell);
}

void BoardView::MarkArea(ITEM_TYPE type, int cell) const {
    if (ItemRules::IsColumnBreaker(type)) MarkLine(cell, 1, 0);
    if (ItemRules::IsRowBreaker(type)) MarkLine(cell, 0, 1);
    if (ItemRules::IsBombBreaker(type)) MarkSquare(cell);
    if (ItemRules::IsXBreaker(type)) {
        MarkLine(cell, 1, 1);
        MarkLine(cell, 1, -1);
    }
}

void BoardView::MarkRuns(int cell, ViewSwap swap, SwapOutcome& outcome) const {
    const ITEM_TYPE type = TypeAfter(cell, swap);
    if (!ItemRules::Matchable(type)) return;
    const int i = cell / columns, j = cell % columns, color = ColorAfter(cell, swap);
    const int along = RunLength(i, j, color, true, swap), down = RunLength(i, j, color, false, swap);
    // Walks outwards under the same conditions as `joins` in RunLength. The two must stay alike,
    // or the cells marked would not match the length measured.
    const auto markRun = [&](int di, int dj) {
        Mark(cell);
        for (const int sign : {-1, 1}) {
            for (int r = i + sign * di, c = j + sign * dj;
                 Inside(r, c) && At(r * columns + c).piece &&
                 ItemRules::Matchable(TypeAfter(r * columns + c, swap)) &&
                 ColorAfter(r * columns + c, swap) == color;
                 r += sign * di, c += sign * dj)
                Mark(r * columns + c);
        }
    };
    // Each direction counts by itself: with 3 along and 2 down, only the row is marked.
    if (along >= 3) markRun(0, 1);
    if (down >= 3) markRun(1, 0);
    // The crossing case is tested first, so 5 along with 3 down adds one special and no rainbow. A
    // plain run of 3 leaves nothing behind.
    if (along >= 3 && down >= 3)
        outcome.specialsMade += 1;  // a bomb or X breaker
    else if (std::max(along, down) == 4)
        outcome.specialsMade += 1;
    else if (std::max(along, down) >= 5)
        outcome.rainbowsMade += 1;
}

void BoardView::MarkCombination(ViewSwap swap, SwapOutcome& outcome) const {
    // After the swap the dragged piece lies in `to`, its partner in `from`.
    const int moved = swap.to, partner = swap.from;
    // Types are read before the swap, so `a` is the dragged piece that ends in `moved` and `b` the
    // one that ends in `partner`.
    const ITEM_TYPE a = At(swap.from).type, b = At(swap.to).type;
    // Flagged at once so that SetOffBreakers does not give either piece its single blast on top of
    // the combined one.
    setOff[static_cast<std::size_t>(moved)] = setOff[static_cast<std::size_t>(partner)] = 1;
    outcome.specialsSetOff += (Sets(a) ? 1 : 0) + (Sets(b) ? 1 : 0);
    Mark(moved);
    Mark(partner);
    if (a == ITEM_TYPE::COOKIE_RAINBOW || b == ITEM_TYPE::COOKIE_RAINBOW) {
        const ITEM_TYPE other = a == ITEM_TYPE::COOKIE_RAINBOW ? b : a;
        const int otherCell = a == ITEM_TYPE::COOKIE_RAINBOW ? partner : moved;
        const int color = a == ITEM_TYPE::COOKIE_RAINBOW ? At(swap.to).color : At(swap.from).color;
        if (other == ITEM_TYPE::COOKIE_RAINBOW) {
            // Specials caught here still go off one by one in SetOffBreakers, though that can mark
            // nothing further.
            for (int cell = 0; cell < rows * columns; ++cell) Mark(cell);
        } else if (ItemRules::IsCookie(other)) {
            MarkColor(color);
        } else {
            // Every plain cookie of the colour turns into a breaker of the kind and goes off;
            // the partner itself stays until something reaches it.
            marked[static_cast<std::size_t>(otherCell)] = 0;
            order.erase(std::remove(order.begin(), order.end(), otherCell), order.end());
            for (int cell = 0; cell < rows * columns; ++cell) {
                if (!ItemRules::IsCookie(At(cell).type) || At(cell).color != color || cell == otherCell)
                    continue;
                setOff[static_cast<std::size_t>(cell)] = 1;
                // Each converted cookie counts as a special: a rainbow and a breaker with five
                // cookies of the colour give 2 + 5 = 7.
                outcome.specialsSetOff += 1;
                Mark(cell);
                MarkArea(other, cell);
            }
        }
        return;
    }
    // From here on both pieces are breakers, since Combines lets no other pair without a rainbow
    // through.
    const bool lineA = IsLine(a), lineB = IsLine(b);
    const bool bombA = ItemRules::IsBombBreaker(a), bombB = ItemRules::IsBombBreaker(b);
    const bool xA = ItemRules::IsXBreaker(a), xB = ItemRules::IsXBreaker(b);
    const auto cross = [&](int cell) {
        MarkLine(cell, 1, 0);
        MarkLine(cell, 0, 1);
    };
    const auto diagonals = [&](int cell) {
        MarkLine(cell, 1, 1);
        MarkLine(cell, 1, -1);
    };
    if (lineA && lineB) {
        // The directions of the two line breakers make no difference: the result is one row and
        // one column through `moved`.
        cross(moved);
    } else if (bombA && bombB) {
        // The squares overlap, so away from the edges two neighbouring bombs cover 12 cells, not
        // 18.
        MarkSquare(moved);
        MarkSquare(partner);
    } else if (xA && xB) {
        diagonals(moved);
        diagonals(partner);
    } else if ((lineA && bombB) || (bombA && lineB)) {
        // The big line: three rows or columns centred on the line breaker.
        const ITEM_TYPE line = lineA ? a : b;
        const int lineCell = lineA ? moved : partner;
        const int i0 = lineCell / columns, j0 = lineCell % columns;
        for (int k = -1; k <= 1; ++k) {
            // Starting at the first cell of the row is enough, as MarkLine runs to both edges. A
            // row breaker landing in row 0 clears just rows 0 and 1, because row -1 is outside.
            if (ItemRules::IsRowBreaker(line) && Inside(i0 + k, 0)) MarkLine((i0 + k) * columns, 0, 1);
            if (ItemRules::IsColumnBreaker(line) && Inside(0, j0 + k)) MarkLine(j0 + k, 1, 0);
        }
    } else if ((lineA && xB) || (xA && lineB)) {
        cross(moved);
        diagonals(moved);
    } else {
        // The one pair left is a bomb with an X breaker.
        MarkSquare(moved);
        diagonals(moved);
    }
}

void BoardView::SetOffBreakers(ViewSwap swap, SwapOutcome& outcome) const {
    // `order` grows while this loop reads it, so it goes by index and asks for the size each time;
    // iterators could be invalidated by the push. A bomb marked by a row breaker is appended and
    // gets its own turn later.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int cell = order[k];
        const ITEM_TYPE type = TypeAfter(cell, swap);
        // A caged special does not go off, because the hit is spent on its cage.
        if (setOff[static_cast<std::size_t>(cell)] || At(cell).caged || !Sets(type)) continue;
        setOff[static_cast<std::size_t>(cell)] = 1;
        outcome.specialsSetOff += 1;
        MarkArea(type, cell);  // a rainbow in a blast takes a random colour with it: not foreseen
    }
}

void BoardView::Count(TARGET_TYPE type, int color, SwapOutcome& outcome) const {
    for (std::size_t n = 0; n < targets.size(); ++n) {
        const Target& target = targets[n];
        // A full slot is passed over for the next one of the same type: with 2 and 3 left in two
        // matching slots, the third piece goes to the second slot. What no slot can take is
        // dropped, so progress never exceeds `left`.
        if (target.type != type || outcome.progress[n] >= target.left) continue;
        if ((type == TARGET_TYPE::COOKIE || type == TARGET_TYPE::COLLECTIBLE) && target.color != color)
            continue;
        outcome.progress[n] += 1;
        return;
    }
}

// Must run after all marking is finished: marked neighbours are skipped here because Outcome
// counts them itself.
void BoardView::CountDamage(int cell, int color, SwapOutcome& outcome) const {
    const int i = cell / columns, j = cell % columns;
    const int around[4][2] = {{i - 1, j}, {i, j + 1}, {i + 1, j}, {i, j - 1}};
    for (const auto& [r, c] : around) {
        if (!Inside(r, c)) continue;
        const int next = r * columns + c;
        const Cell& neighbour = At(next);
        if (!neighbour.piece || marked[static_cast<std::size_t>(next)] || hit[static_cast<std::size_t>(next)])
            continue;
        const ITEM_TYPE type = neighbour.type;
        const bool damaged = ItemRules::IsMarshmallow(type) || ItemRules::IsChocolate(type) ||
                             (ItemRules::IsRockCandy(type) && neighbour.color == color);
        if (!damaged) continue;
        // One hit per wave: a chocolate between two destroyed cookies counts once.
        hit[static_cast<std::size_t>(next)] = 1;
        // The cage is tested first, since it takes the damage in place of the piece inside.
        if (neighbour.caged)
            Count(TARGET_TYPE::CAGE, 0, outcome);
        else if (ItemRules::IsMarshmallow(type))
            Count(TARGET_TYPE::MARSHMALLOW, 0, outcome);
        else if (ItemRules::IsChocolate(type))
            Count(TARGET_TYPE::CHOCOLATE, 0, outcome);
        else
            Count(TARGET_TYPE::ROCK_CANDY, 0, outcome);
    }
}

void BoardView::CountCollectibleFalls(ViewSwap swap, SwapOutcome& outcome) const {
    // A cell the wave empties: its piece goes and nothing takes its place at once.
    const auto empties = [&](int cell) {
        const std::size_t k = static_cast<std::size_t>(cell);
        if (!marked[k] && !hit[k]) return false;
        const ITEM_TYPE type = TypeAfter(cell, swap);
        // A caged piece stays put, and chocolate of more than one layer does not clear its cell,
        // so neither leaves a gap to fall into.
        return !At(cell).caged && !(ItemRules::IsChocolate(type) && type != ITEM_TYPE::CHOCOLATE_1_LAYER);
    };
    for (int j = 0; j < columns; ++j) {
        for (int i = 0; i < rows; ++i) {
            const int cell = i * columns + j;
            if (!ItemRules::IsCollectible(TypeAfter(cell, swap))) continue;
            int fall = 0;
            // Each emptied storable cell below adds one to the drop: a collectible in row 3 with
            // rows 4, 5 and 7 emptied falls 3 and lands in row 6.
            for (int below = i + 1; below < rows; ++below)
                if (At(below, j).storable && empties(below * columns + j)) ++fall;
            outcome.collectibleFall += fall;
            const int landing = std::min(i + fall, rows - 1);
            // Only a collectible that moves in this wave is counted, not one already resting on a
            // collecting cell.
            if (fall > 0 && At(landing, j).collects)
                Count(TARGET_TYPE::COLLECTIBLE, ColorAfter(cell, swap), outcome);
        }
    }
}

// For a swap that makes neither a combination nor a run, nothing is marked and the outcome stays
// all zeros.
SwapOutcome BoardView::Outcome(ViewSwap swap) const {
    SwapOutcome outcome;
    std::fill(marked.begin(), marked.end(), 0);
    std::fill(hit.begin(), hit.end(), 0);
    std::fill(setOff.begin(), setOff.end(), 0);
    order.clear();
    if (Combines(swap)) {
        MarkCombination(swap, outcome);
    } else {
        MarkRuns(swap.to, swap, outcome);
        MarkRuns(swap.from, swap, outcome);
    }
    // Has to finish before the counting loop. A piece marked any later could already have been
    // counted as a damaged neighbour and would then count twice.
    SetOffBreakers(swap, outcome);
    for (const int cell : order) {
        const ITEM_TYPE type = TypeAfter(cell, swap);
        const Cell& at = At(cell);
        if (at.caged) {  // the cage takes the hit; the piece stays
            Count(TARGET_TYPE::CAGE, 0, outcome);
            continue;
        }
        outcome.destroyed += 1;
        // Row numbers grow downwards, so the largest one is the lowest row.
        outcome.lowestRow = std::max(outcome.lowestRow, cell / columns);
        const int color = ColorAfter(cell, swap);
        if (ItemRules::IsCookie(type))
            Count(TARGET_TYPE::COOKIE, color, outcome);
        else if (IsLine(type))
            Count(TARGET_TYPE::COLUMN_ROW_BREAKER, 0, outcome);
        else if (ItemRules::IsBombBreaker(type))
            Count(TARGET_TYPE::BOMB_BREAKER, 0, outcome);
        else if (ItemRules::IsXBreaker(type))
            Count(TARGET_TYPE::X_BREAKER, 0, outcome);
        else if (type == ITEM_TYPE::COOKIE_RAINBOW)
            Count(TARGET_TYPE::RAINBOW, 0, outcome);
        else if (ItemRules::IsMarshmallow(type))
            Count(TARGET_TYPE::MARSHMALLOW, 0, outcome);
        else if (ItemRules::IsChocolate(type))
            Count(TARGET_TYPE::CHOCOLATE, 0, outcome);
        else if (ItemRules::IsRockCandy(type))
            Count(TARGET_TYPE::ROCK_CANDY, 0, outcome);
        else if (ItemRules::IsGingerbread(type))
            Count(TARGET_TYPE::GINGERBREAD, 0, outcome);
        // Other pieces, such as a marshmallow caught in a blast, count for themselves but pass no
        // damage on.
        if (!Breaks(type)) continue;
        // A wave takes one count off a waffle cell, whatever its layers: a value of 3 still counts
        // 1.
        if (at.waffle > 0) Count(TARGET_TYPE::WAFFLE, 0, outcome);
        CountDamage(cell, color, outcome);
    }
    // Comes last because it reads both `marked` and the `hit` flags that CountDamage sets.
    CountCollectibleFalls(swap, outcome);
    return outcome;
}

// Pass the board the view was built from, still unchanged: the mover comes from the copy and the
// target node from the board, and they must belong together.
HintMove BoardView::ToMove(const Board& board, ViewSwap swap) const {
    HintMove move;
    move.mover = At(swap.from).piece;
    move.target = board.GetNode(swap.to / columns, swap.to % columns);
    return move;
}

}  // namespace board
