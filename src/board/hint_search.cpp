#include "board/hint_search.h"

#include "board/board.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "board/node.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace board {

namespace {

// Row and column offsets of the neighbours in the order every search scans them: left,
// right, top, bottom.
constexpr std::array<std::array<int, 2>, 4> kSides = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
// A cell per bit of a column of the hint grid, bit i for row i: ColorHint picks out a
// whole column's candidates at once. A board with more rows is looked at cell by cell.
constexpr int kPlaneRows = 64;
constexpr int kPlaneMargin = 2;  // empty columns each side, as far as a pattern looks

struct LinePattern {
    int moverI, moverJ;
    int partner1I, partner1J;
    int partner2I, partner2J;
};
// The mover would be swapped into the scanned cell and line up with the two partners.
constexpr std::array<LinePattern, 12> kLinePatterns = {{
    {1, 0, 0, -1, 0, -2},
    {-1, 0, 0, -1, 0, -2},
    {1, 0, 0, 1, 0, 2},
    {-1, 0, 0, 1, 0, 2},
    {0, 1, -1, 0, -2, 0},
    {0, 1, 1, 0, 2, 0},
    {0, -1, -1, 0, -2, 0},
    {0, -1, 1, 0, 2, 0},
    {0, -1, 0, 1, 0, 2},
    {0, 1, 0, -1, 0, -2},
    {-1, 0, 1, 0, 2, 0},
    {1, 0, -1, 0, -2, 0},
}};

// The side (an index into kSides) of each pattern's first partner, always a neighbour.
constexpr std::array<std::size_t, kLinePatterns.size()> kFirstPartnerSides = [] {
    std::array<std::size_t, kLinePatterns.size()> sides{};
    for (std::size_t k = 0; k < kLinePatterns.size(); ++k) {
        sides[k] = kSides.size();
        for (std::size_t side = 0; side < kSides.size(); ++side)
            if (kSides[side][0] == kLinePatterns[k].partner1I &&
                kSides[side][1] == kLinePatterns[k].partner1J)
                sides[k] = side;
    }
    return sides;
}();
static_assert(std::ranges::none_of(kFirstPartnerSides,
                                   [](std::size_t side) { return side == kSides.size(); }));

// Per set of sides holding a partner (bit `side` for kSides[side]): the patterns whose first
// partner is one of them (bit k for kLinePatterns[k]), the only ones that can apply.
constexpr std::array<std::uint16_t, 1u << kSides.size()> kPatternsByPartners = [] {
    std::array<std::uint16_t, 1u << kSides.size()> patterns{};
    for (unsigned sides = 0; sides < patterns.size(); ++sides)
        for (std::size_t k = 0; k < kLinePatterns.size(); ++k)
            if (sides >> kFirstPartnerSides[k] & 1u) patterns[sides] |= static_cast<std::uint16_t>(1u << k);
    return patterns;
}();
static_assert(kLinePatterns.size() <= 16);

// The number of sides in each set of them: std::popcount would be a library call on the
// baseline instruction set.
constexpr std::array<int, 1u << kSides.size()> kSideCounts = [] {
    std::array<int, 1u << kSides.size()> counts{};
    for (unsigned sides = 0; sides < counts.size(); ++sides) counts[sides] = std::popcount(sides);
    return counts;
}();

// Appends the cell's piece to `items` when the cell exists and its piece is matchable, of
// `color` and, with `needMove`, movable.
void CheckHintNode(Node* node, int color, bool needMove, std::vector<engine::Ref<Item>>& items) {
    if (!node) return;
    Item* piece = node->item.get();
    if (!piece || piece->color != color || (needMove && !piece->Movable()) || !piece->Matchable()) return;
    items.emplace_back(piece);
}

// The test of CheckHintNode on a taken hint cell.
bool Qualifies(const auto& cell, int color, bool needMove) {
    return cell.matchable && cell.color == color && (!needMove || cell.movable);
}

// Which neighbours of the taken cell `scanned`, in a grid `width` cells wide, qualify as
// partners of `color`: bit `side` for kSides[side].
unsigned PartnerSides(const auto* scanned, int width, int color) {
    unsigned partners = 0;
    for (std::size_t side = 0; side < kSides.size(); ++side)
        partners |=
            static_cast<unsigned>(Qualifies(scanned[kSides[side][0] * width + kSides[side][1]], color, false))
            << side;
    return partners;
}

// The column `dj` columns from j of `plane`, moved `di` rows: bit i tells of cell (i + di, j + dj).
template <int di, int dj>
std::uint64_t Shifted(const std::uint64_t* plane, int j) {
    const std::uint64_t column = plane[j + kPlaneMargin + dj];
    if constexpr (di >= 0)
        return column >> di;
    else
        return column << -di;
}

template <std::size_t k>
std::uint64_t LinePatternCells(const std::uint64_t* partners, const std::uint64_t* movers, int j) {
    constexpr LinePattern p = kLinePatterns[k];
    return Shifted<p.moverI, p.moverJ>(movers, j) & Shifted<p.partner1I, p.partner1J>(partners, j) &
           Shifted<p.partner2I, p.partner2J>(partners, j);
}

// Bit i: some pattern may apply at cell (i, j) of column planes of one colour — a line
// pattern's mover and partners qualify, or three neighbours do. ColorPatternAt decides.
template <std::size_t... k>
std::uint64_t PatternCells(const std::uint64_t* partners, const std::uint64_t* movers, int j,
                           std::index_sequence<k...>) {
    const std::uint64_t left = Shifted<0, -1>(partners, j), right = Shifted<0, 1>(partners, j);
    const std::uint64_t top = Shifted<-1, 0>(partners, j), bottom = Shifted<1, 0>(partners, j);
    return (LinePatternCells<k>(partners, movers, j) | ...) | (left & right & (top | bottom)) |
           (top & bottom & (left | right));
}

}  // namespace

bool HintSearch::Find(const Board& board, std::vector<int>& colors, engine::Random& random, HintOutput out) {
    if (MemoHolds(board)) {
        assert(CellsAsTaken(board) && "a writer of the cells did not call PieceChanged");
        if (memo.special.Restore(out)) return true;
    } else {
        TakeCells(board, colors);
        memo.special.Keep(GetHintByRainbowItem(board, out) || GetHintByBreaker(board, out), out);
        if (memo.special.found) return true;
    }
    return ColorHint(board, colors, random, out);
}

bool HintSearch::FindByColor(const Board& board, std::vector<int>& colors, engine::Random& random,
                             HintOutput out) {
    TakeCells(board, colors);
    // The rainbow and breaker searches did not run on these cells: Find takes them again.
    memo.taken = false;
    return ColorHint(board, colors, random, out);
}

std::vector<int>& HintSearch::Shuffle(std::vector<int>& list, engine::Random& random) {
    for (std::size_t n = list.size(); n >= 2; --n) {
        const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
    return list;
}

void HintSearch::HintAnswer::Keep(bool hinted, HintOutput out) {
    found = hinted;
    if (!found) return;
    items = out.items;
    move = out.move;
}

bool HintSearch::HintAnswer::Restore(HintOutput out) const {
    if (!found) return false;
    out.items = items;
    out.move = move;
    return true;
}

bool HintSearch::MemoHolds(const Board& board) const {
    if (!memo.taken || memo.combine != Item::CanCombine() || rows != board.level().row ||
        columns != board.level().column)
        return false;
    return std::all_of(changedCells.begin(), changedCells.end(),
                       [](std::uint64_t word) { return word == 0; });
}

template <typename First, typename Partner>
bool HintSearch::NeighbourPairHint(const Board& board, const First& first, const Partner& partner,
                                   bool partnerShown, HintOutput out) const {
    // Only a movable special piece is ever a first piece.
    for (const std::size_t order : specials) {
        const Node* cell = board.nodes[order];
        const HintCell& taken = CellAt(cell->i, cell->j);
        if (!first(taken)) continue;
        for (const auto& [di, dj] : kSides) {
            const HintCell& neighbour = CellAt(cell->i + di, cell->j + dj);
            if (!partner(neighbour)) continue;
            if (partnerShown)
                out.items = {neighbour.piece, taken.piece};
            else
                out.items.assign(1, taken.piece);
            out.move = {taken.piece, board.GetNode(cell->i + di, cell->j + dj)};
            return true;
        }
    }
    return false;
}

bool HintSearch::GetHintByRainbowItem(const Board& board, HintOutput out) const {
    if (!Item::CanCombine()) return false;  // the board would swap it back
    const auto movableRainbow = [](const HintCell& taken) {
        return taken.type == ITEM_TYPE::COOKIE_RAINBOW && taken.movable;
    };
    return NeighbourPairHint(
        board, movableRainbow, [](const HintCell& taken) { return taken.movable; }, false, out);
}

bool HintSearch::GetHintByBreaker(const Board& board, HintOutput out) const {
    if (!Item::CanCombine()) return false;
    const auto movableBreaker = [](const HintCell& taken) {
        return Item::IsBreaker(taken.type) && taken.movable;
    };
    return NeighbourPairHint(board, movableBreaker, movableBreaker, true, out);
}

bool HintSearch::CellsAsTaken(const Board& board) const {
    std::size_t order = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j, ++order) {
            const HintCell& taken = CellAt(i, j);
            if (!(taken == Read(*board.nodes[order]))) return false;
            const bool special =
                taken.movable && Item::Traits(taken.type) & (Item::kRainbow | Item::kBreaker);
            if (special != static_cast<bool>(specialCells[order / 64] >> order % 64 & 1)) return false;
            // Each plane holds the cell just when it holds a matchable piece of the plane's colour.
            for (std::size_t plane = 0; plane * planeStride < partnerPlanes.size(); ++plane) {
                const std::size_t column = plane * planeStride + kPlaneMargin + static_cast<std::size_t>(j);
                const auto value = static_cast<unsigned>(taken.color);
                const bool ofPlane =
                    taken.matchable && value < planeOfColor.size() && planeOfColor[value] == plane + 1;
                if ((partnerPlanes[column] >> i & 1) != ofPlane ||
                    (moverPlanes[column] >> i & 1) != (ofPlane && taken.movable))
                    return false;
            }
        }
    }
    return true;
}

HintSearch::HintCell HintSearch::Read(const Node& cell) {
    Item* piece = cell.item.get();
    if (!piece) return {};
    const std::uint8_t traits = Item::Traits(piece->type);
    // A caged piece is immovable whatever its type, as Item::Movable says.
    const Node* home = traits & Item::kMovableType ? piece->node.get() : nullptr;
    const bool movable = traits & Item::kMovableType && !Node::Holds(home ? home->cage.get() : nullptr);
    const bool matchable = traits & Item::kMatchable;
    assert(movable == piece->Movable() && matchable == piece->Matchable());
    return {piece, piece->type, piece->color, matchable, movable};
}

void HintSearch::Reset(const Board& board, const std::vector<int>& colors) {
    rows = board.level().row;
    columns = board.level().column;
    cellsWidth = columns + 2 * kMargin;
    cells.assign(static_cast<std::size_t>((rows + 2 * kMargin) * cellsWidth), HintCell{});
    std::size_t colorPlanes = 0;
    planeOfColor.fill(0);
    for (const int color : colors) {
        const auto value = static_cast<unsigned>(color);
        if (rows <= kPlaneRows && value < planeOfColor.size() && planeOfColor[value] == 0)
            planeOfColor[value] = static_cast<std::uint8_t>(++colorPlanes);
    }
    planeStride = static_cast<std::size_t>(columns + 2 * kPlaneMargin);
    partnerPlanes.assign(colorPlanes * planeStride, 0);
    moverPlanes.assign(colorPlanes * planeStride, 0);
    const auto words = (static_cast<std::size_t>(rows * columns) + 63) / 64;
    changedCells.assign(words, ~std::uint64_t{0});
    specialCells.assign(words, 0);
    specials.clear();
}

// Inline: a search takes a few dozen cells each move.
[[gnu::always_inline]] inline void HintSearch::TakeCell(const Node& cell, std::size_t order) {
    HintCell& taken = cells[static_cast<std::size_t>((cell.i + kMargin) * cellsWidth + cell.j + kMargin)];
    // The column word of the cell's colour plane, for a matchable piece of a colour with one.
    const auto planeColumn = [&](const HintCell& of) -> std::size_t {
        const auto value = static_cast<unsigned>(of.color);
        if (!of.matchable || value >= planeOfColor.size() || planeOfColor[value] == 0)
            return partnerPlanes.size();
        return (planeOfColor[value] - 1u) * planeStride + kPlaneMargin + static_cast<std::size_t>(cell.j);
    };
    // Grids taller than a plane have no planes: the bit is never used there.
    const std::uint64_t bit = cell.i < kPlaneRows ? std::uint64_t{1} << cell.i : 0;
    if (const std::size_t column = planeColumn(taken); column < partnerPlanes.size()) {
        partnerPlanes[column] &= ~bit;
        moverPlanes[column] &= ~bit;
    }
    taken = Read(cell);
    if (const std::size_t column = planeColumn(taken); column < partnerPlanes.size()) {
        partnerPlanes[column] |= bit;
        if (taken.movable) moverPlanes[column] |= bit;
    }
    const bool special = taken.movable && Item::Traits(taken.type) & (Item::kRainbow | Item::kBreaker);
    std::uint64_t& specialWord = specialCells[order / 64];
    specialWord = (specialWord & ~(std::uint64_t{1} << order % 64)) | static_cast<std::uint64_t>(special)
                                                                          << order % 64;
}

void HintSearch::TakeCells(const Board& board, const std::vector<int>& colors) {
    const bool planesFor = std::all_of(colors.begin(), colors.end(), [&](int color) {
        const auto value = static_cast<unsigned>(color);
        return board.level().row > kPlaneRows || value >= planeOfColor.size() || planeOfColor[value] != 0;
    });
    const auto count = static_cast<std::size_t>(board.level().row * board.level().column);
    if (rows != board.level().row || columns != board.level().column ||
        changedCells.size() != (count + 63) / 64 || !planesFor)
        Reset(board, colors);
    // The memo's answers belong to the cells taken now.
    memo.taken = true;
    memo.combine = Item::CanCombine();
    memo.colorCount = 0;
    assert(board.nodes.size() == count);
    bool specialsTaken = false;
    for (std::size_t word = 0; word < changedCells.size(); ++word) {
        std::uint64_t changed = changedCells[word];
        changedCells[word] = 0;
        for (; changed != 0; changed &= changed - 1) {
            const std::size_t order = word * 64 + static_cast<std::size_t>(std::countr_zero(changed));
            if (order >= count) break;
            const Node& cell = *board.nodes[order];
            assert(cell.i * columns + cell.j == static_cast<int>(order));
            const std::uint64_t specialsBefore = specialCells[word];
            TakeCell(cell, order);
            specialsTaken |= specialCells[word] != specialsBefore;
        }
    }
    if (specialsTaken) {
        specials.clear();
        for (std::size_t word = 0; word < specialCells.size(); ++word)
            for (std::uint64_t bits = specialCells[word]; bits != 0; bits &= bits - 1)
                specials.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    assert(CellsAsTaken(board) && "a writer of the cells did not call PieceChanged");
}

bool HintSearch::ColorPatternAt(const Board& board, int i, int j, int color, unsigned partners,
                                HintOutput out) const {
    // Qualifies, of the cell `di` rows and `dj` columns away.
    const HintCell* const scanned = &CellAt(i, j);
    const int width = cellsWidth;
    const auto qualifies = [&](int di, int dj, bool needMove) {
        return Qualifies(scanned[di * width + dj], color, needMove);
    };
    // The patterns in their order, skipping those whose first partner is missing; the tests
    // have no side effects.
    for (unsigned patterns = kPatternsByPartners[partners]; patterns != 0; patterns &= patterns - 1) {
        const LinePattern& p = kLinePatterns[static_cast<std::size_t>(std::countr_zero(patterns))];
        if (!qualifies(p.partner2I, p.partner2J, false) || !qualifies(p.moverI, p.moverJ, true)) continue;
        out.items.clear();
        CheckHintNode(board.GetNode(i + p.moverI, j + p.moverJ), color, true, out.items);
        CheckHintNode(board.GetNode(i + p.partner1I, j + p.partner1J), color, false, out.items);
        CheckHintNode(board.GetNode(i + p.partner2I, j + p.partner2J), color, false, out.items);
        out.move = {out.items[0], board.GetNode(i, j)};
        return true;
    }
    return kSideCounts[partners] >= 3 && NeighbourPattern(board, i, j, partners, out);
}

bool HintSearch::NeighbourPattern(const Board& board, int i, int j, unsigned partners, HintOutput out) const {
    // The scanned cell between partners: the odd neighbour out moves into it.
    std::array<const HintCell*, 4> entries{};
    int count = 0, horizontal = 0, vertical = 0;
    for (std::size_t side = 0; side < kSides.size(); ++side) {
        if (!(partners >> side & 1u)) continue;
        entries[static_cast<std::size_t>(count++)] = &CellAt(i + kSides[side][0], j + kSides[side][1]);
        (side < 2 ? horizontal : vertical) += 1;
    }
    out.items.clear();
    Node* cell = board.GetNode(i, j);
    if (count == 3) {
        const HintCell* mover = vertical > horizontal ? entries[0] : entries[2];
        if (!mover->movable) return false;
        for (int k = 0; k < 3; ++k) out.items.emplace_back(entries[static_cast<std::size_t>(k)]->piece);
        out.move = {mover->piece, cell};
        return true;
    }
    if (count == 4) {
        // The first movable one moves in; the one opposite it is left out.
        static constexpr int kKept[4][3] = {{0, 2, 3}, {1, 2, 3}, {0, 1, 2}, {0, 1, 3}};
        for (int side = 0; side < 4; ++side) {
            if (!entries[static_cast<std::size_t>(side)]->movable) continue;
            for (int k : kKept[side]) out.items.emplace_back(entries[static_cast<std::size_t>(k)]->piece);
            out.move = {entries[static_cast<std::size_t>(side)]->piece, cell};
            return true;
        }
    }
    return false;
}

bool HintSearch::ColorHint(const Board& board, std::vector<int>& colors, engine::Random& random,
                           HintOutput out) {
    for (int color : Shuffle(colors, random))
        if (ColorHintFor(board, color, out)) return true;
    out.items.clear();
    return false;
}

bool HintSearch::ColorHintFor(const Board& board, int color, HintOutput out) {
    // A colour searches the same cells to the same answer, in whatever order it comes.
    for (std::size_t k = 0; k < memo.colorCount; ++k)
        if (memo.colors[k].color == color) return memo.colors[k].answer.Restore(out);
    const bool found = SearchColor(board, color, out);
    if (memo.colorCount == memo.colors.size()) memo.colors.emplace_back();
    ColorAnswer& kept = memo.colors[memo.colorCount++];
    kept.color = color;
    kept.answer.Keep(found, out);
    return found;
}

bool HintSearch::SearchColor(const Board& board, int color, HintOutput out) const {
    const int rows = board.level().row, columns = board.level().column;
    const auto value = static_cast<unsigned>(color);
    const unsigned plane = value < planeOfColor.size() ? planeOfColor[value] : 0;
    const bool planes = plane != 0;
    const std::size_t offset = planes ? (plane - 1u) * planeStride : 0;
    for (int j = 0; j < columns; ++j) {
        for (int first = 0; first < rows; first += kPlaneRows) {
            std::uint64_t candidates =
                planes ? PatternCells(&partnerPlanes[offset], &moverPlanes[offset], j,
                                      std::make_index_sequence<kLinePatterns.size()>())
                       : ~std::uint64_t{0} >> (kPlaneRows - std::min(kPlaneRows, rows - first));
            for (; candidates != 0; candidates &= candidates - 1) {
                const int i = first + std::countr_zero(candidates);
                const HintCell& cell = CellAt(i, j);
                if (!cell.movable) continue;  // only a piece is movable
                // Every pattern needs a neighbour of the colour: its first partner, or three around.
                const unsigned partners = PartnerSides(&cell, cellsWidth, color);
                if (partners != 0 && ColorPatternAt(board, i, j, color, partners, out)) return true;
            }
        }
    }
    return false;
}

}  // namespace board
