// Hints: the search for a useful swap (rainbow, then breakers, then colour patterns), the
// shake that shows it, and the regeneration of a board that has no move at all.
#include "board/board.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/level_loader.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace board {

using engine::Routine;
using engine::Vec2;
using engine::Vec3;
using engine::WaitForSeconds;

namespace {

constexpr const char* kHintAnimation = "HintAnimation";
constexpr const char* kNoMatchesPopup = "NoMatchesdPopup(Clone)";
// Row and column offsets of the neighbours in the order every search scans them: left,
// right, top, bottom.
constexpr std::array<std::array<int, 2>, 4> kSides = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
// A cell per bit of a column of the hint grid, bit i for row i: ColorHint picks out a
// whole column's candidates at once. A board with more rows is looked at cell by cell.
constexpr int kPlaneRows = 64;
constexpr int kPlaneMargin = 2;  // empty columns each side, as far as a pattern looks

}  // namespace

void Board::Hint() { StartRoutine(CheckHint()); }

bool Board::FindHint() {
    if (HintMemoHolds()) {
        assert(HintCellsAsTaken() && "a writer of the cells did not call PieceChanged");
        if (hintMemo.special.Restore(*this)) return true;
    } else {
        TakeHintCells();
        hintMemo.special.Keep(GetHintByRainbowItem() || GetHintByBreaker(), *this);
        if (hintMemo.special.found) return true;
    }
    return ColorHint();
}

void Board::HintAnswer::Keep(bool hinted, const Board& board) {
    found = hinted;
    if (!found) return;
    items = board.hintItems;
    move = board.hintMove;
}

bool Board::HintAnswer::Restore(Board& board) const {
    if (!found) return false;
    board.hintItems = items;
    board.hintMove = move;
    return true;
}

bool Board::HintMemoHolds() const {
    const HintMemo& memo = hintMemo;
    if (!memo.taken || memo.changes != pieceChanges || memo.combine != Item::CanCombine() ||
        memo.rows != level().row || memo.columns != level().column)
        return false;
    const auto alive = [](const auto& taken) { return static_cast<bool>(taken); };
    const engine::Ref<Item>* const pieces = memo.livingPieces.data();
    return std::all_of(pieces, pieces + memo.livingCount, alive) &&
           std::all_of(memo.livingCages.begin(), memo.livingCages.end(), alive);
}

template <typename First, typename Partner>
bool Board::NeighbourPairHint(const First& first, const Partner& partner, bool partnerShown) {
    // Only a movable special piece is ever a first piece.
    for (const std::size_t order : hintSpecials) {
        const Node* cell = nodes[order];
        const HintCell& taken = HintCellAt(cell->i, cell->j);
        if (!first(taken)) continue;
        for (const auto& [di, dj] : kSides) {
            const HintCell& neighbour = HintCellAt(cell->i + di, cell->j + dj);
            if (!partner(neighbour)) continue;
            if (partnerShown) hintItems = {neighbour.piece, taken.piece};
            else hintItems.assign(1, taken.piece);
            hintMove = {taken.piece, GetNode(cell->i + di, cell->j + dj)};
            return true;
        }
    }
    return false;
}

bool Board::GetHintByRainbowItem() {
    if (!Item::CanCombine()) return false;  // the board would swap it back
    const auto movableRainbow = [](const HintCell& taken) {
        return taken.type == ITEM_TYPE::COOKIE_RAINBOW && taken.movable;
    };
    return NeighbourPairHint(movableRainbow, [](const HintCell& taken) { return taken.movable; }, false);
}

bool Board::GetHintByBreaker() {
    if (!Item::CanCombine()) return false;
    const auto movableBreaker = [](const HintCell& taken) { return Item::IsBreaker(taken.type) && taken.movable; };
    return NeighbourPairHint(movableBreaker, movableBreaker, true);
}

void Board::CheckHintNode(Node* node, int color, bool needMove) {
    if (!node) return;
    Item* piece = node->item.get();
    if (!piece || piece->color != color || (needMove && !piece->Movable()) || !piece->Matchable()) return;
    hintItems.emplace_back(piece);
}

namespace {

struct LinePattern {
    int moverI, moverJ;
    int partner1I, partner1J;
    int partner2I, partner2J;
};
// The mover would be swapped into the scanned cell and line up with the two partners.
constexpr std::array<LinePattern, 12> kLinePatterns = {{
    {1, 0, 0, -1, 0, -2},  {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},   {-1, 0, 0, 1, 0, 2},
    {0, 1, -1, 0, -2, 0},  {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
    {0, -1, 0, 1, 0, 2},   {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
}};

// The side (an index into kSides) of each pattern's first partner, always a neighbour.
constexpr std::array<std::size_t, kLinePatterns.size()> kFirstPartnerSides = [] {
    std::array<std::size_t, kLinePatterns.size()> sides{};
    for (std::size_t k = 0; k < kLinePatterns.size(); ++k) {
        sides[k] = kSides.size();
        for (std::size_t side = 0; side < kSides.size(); ++side)
            if (kSides[side][0] == kLinePatterns[k].partner1I && kSides[side][1] == kLinePatterns[k].partner1J)
                sides[k] = side;
    }
    return sides;
}();
static_assert(std::ranges::none_of(kFirstPartnerSides, [](std::size_t side) { return side == kSides.size(); }));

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

}  // namespace

bool Board::HintCellsAsTaken() {
    const std::vector<HintCell> taken = hintCells;
    const std::size_t colorsSearched = hintMemo.colorCount;
    TakeHintCells();
    hintMemo.colorCount = colorsSearched;
    return hintCells == taken;
}

void Board::TakeHintCells() {
    const int rows = level().row, columns = level().column;
    const int width = columns + 2 * kHintMargin;
    const auto size = static_cast<std::size_t>((rows + 2 * kHintMargin) * width);
    // The margin stays empty: only the cells are rewritten, unless the grid changed.
    if (hintCells.size() != size || hintCellsWidth != width) {
        hintCells.assign(size, HintCell{});
        hintCellsWidth = width;
    }
    hintSpecials.clear();
    // The memo's answers belong to the cells taken now.
    hintMemo.taken = true;
    hintMemo.changes = pieceChanges;
    hintMemo.combine = Item::CanCombine();
    hintMemo.rows = rows;
    hintMemo.columns = columns;
    hintMemo.colorCount = 0;
    // The cells' own handles of their pieces: a copy reads nothing of the piece. Room for a
    // piece per cell, written through a pointer.
    if (hintMemo.livingPieces.size() != nodes.size()) hintMemo.livingPieces.resize(nodes.size());
    engine::Ref<Item>* const livingStart = hintMemo.livingPieces.data();
    engine::Ref<Item>* living = livingStart;
    hintMemo.livingCages.clear();
    const bool planes = rows <= kPlaneRows;
    std::size_t colorPlanes = 0;
    planeOfColor.fill(0);
    for (const int color : level().usingColors) {
        const auto value = static_cast<unsigned>(color);
        if (planes && value < planeOfColor.size() && planeOfColor[value] == 0)
            planeOfColor[value] = static_cast<std::uint8_t>(++colorPlanes);
    }
    const auto stride = static_cast<std::size_t>(columns + 2 * kPlaneMargin);
    hintPartners.assign(colorPlanes * stride, 0);
    hintMovers.assign(colorPlanes * stride, 0);
    assert(nodes.size() == static_cast<std::size_t>(rows * columns));
    // Column 0 of the first plane, past its margin, when there is a plane.
    std::uint64_t* const partnerColumns = colorPlanes ? &hintPartners[kPlaneMargin] : nullptr;
    std::uint64_t* const moverColumns = colorPlanes ? &hintMovers[kPlaneMargin] : nullptr;
    std::size_t order = 0;
    for (int i = 0; i < rows; ++i) {
        HintCell* taken = &hintCells[static_cast<std::size_t>((i + kHintMargin) * width + kHintMargin)];
        for (int j = 0; j < columns; ++j, ++order, ++taken) {
            const Node* cell = nodes[order];
            assert(cell->i == i && cell->j == j);
            Item* piece = cell->item.get();
            if (!piece) {
                *taken = HintCell{};
                continue;
            }
            *living++ = cell->item;
            const std::uint8_t traits = Item::Traits(piece->type);
            // A caged piece is immovable whatever its type, as Item::Movable says.
            const Node* home = traits & Item::kMovableType ? piece->node.get() : nullptr;
            const Cage* cage = home ? home->cage.get() : nullptr;
            if (cage) hintMemo.livingCages.push_back(home->cage);
            const bool movable = traits & Item::kMovableType && !Node::Holds(cage);
            const bool matchable = traits & Item::kMatchable;
            assert(movable == piece->Movable() && matchable == piece->Matchable());
            *taken = {piece, piece->type, piece->color, matchable, movable};
            if (movable && traits & (Item::kRainbow | Item::kBreaker)) hintSpecials.push_back(order);
            const auto color = static_cast<unsigned>(piece->color);
            if (!matchable || color >= planeOfColor.size() || planeOfColor[color] == 0) continue;
            const std::size_t column = (planeOfColor[color] - 1u) * stride + static_cast<std::size_t>(j);
            partnerColumns[column] |= std::uint64_t{1} << i;
            moverColumns[column] |= static_cast<std::uint64_t>(movable) << i;
        }
    }
    hintMemo.livingCount = static_cast<std::size_t>(living - livingStart);
}

namespace {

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

bool Board::ColorPatternAt(int i, int j, int color, unsigned partners) {
    // Qualifies, of the cell `di` rows and `dj` columns away.
    const HintCell* const scanned = &HintCellAt(i, j);
    const int width = hintCellsWidth;
    const auto qualifies = [&](int di, int dj, bool needMove) {
        return Qualifies(scanned[di * width + dj], color, needMove);
    };
    // The patterns in their order, skipping those whose first partner is missing; the tests
    // have no side effects.
    for (unsigned patterns = kPatternsByPartners[partners]; patterns != 0; patterns &= patterns - 1) {
        const LinePattern& p = kLinePatterns[static_cast<std::size_t>(std::countr_zero(patterns))];
        if (!qualifies(p.partner2I, p.partner2J, false) || !qualifies(p.moverI, p.moverJ, true)) continue;
        hintItems.clear();
        CheckHintNode(GetNode(i + p.moverI, j + p.moverJ), color, true);
        CheckHintNode(GetNode(i + p.partner1I, j + p.partner1J), color, false);
        CheckHintNode(GetNode(i + p.partner2I, j + p.partner2J), color, false);
        hintMove = {hintItems[0], GetNode(i, j)};
        return true;
    }
    return kSideCounts[partners] >= 3 && NeighbourPattern(i, j, partners);
}

bool Board::NeighbourPattern(int i, int j, unsigned partners) {
    // The scanned cell between partners: the odd neighbour out moves into it.
    std::array<const HintCell*, 4> entries{};
    int count = 0, horizontal = 0, vertical = 0;
    for (std::size_t side = 0; side < kSides.size(); ++side) {
        if (!(partners >> side & 1u)) continue;
        entries[static_cast<std::size_t>(count++)] = &HintCellAt(i + kSides[side][0], j + kSides[side][1]);
        (side < 2 ? horizontal : vertical) += 1;
    }
    hintItems.clear();
    Node* cell = GetNode(i, j);
    if (count == 3) {
        const HintCell* mover = vertical > horizontal ? entries[0] : entries[2];
        if (!mover->movable) return false;
        for (int k = 0; k < 3; ++k) hintItems.emplace_back(entries[static_cast<std::size_t>(k)]->piece);
        hintMove = {mover->piece, cell};
        return true;
    }
    if (count == 4) {
        // The first movable one moves in; the one opposite it is left out.
        static constexpr int kKept[4][3] = {{0, 2, 3}, {1, 2, 3}, {0, 1, 2}, {0, 1, 3}};
        for (int side = 0; side < 4; ++side) {
            if (!entries[static_cast<std::size_t>(side)]->movable) continue;
            for (int k : kKept[side]) hintItems.emplace_back(entries[static_cast<std::size_t>(k)]->piece);
            hintMove = {entries[static_cast<std::size_t>(side)]->piece, cell};
            return true;
        }
    }
    return false;
}

bool Board::GetHintByColor() {
    TakeHintCells();
    // The rainbow and breaker searches did not run on these cells: FindHint takes them again.
    hintMemo.taken = false;
    return ColorHint();
}

bool Board::ColorHint() {
    auto& colors = Shuffle(level().usingColors);
    const auto stride = static_cast<std::size_t>(level().column + 2 * kPlaneMargin);
    for (int color : colors)
        if (ColorHintFor(color, stride)) return true;
    hintItems.clear();
    return false;
}

bool Board::ColorHintFor(int color, std::size_t stride) {
    // A colour searches the same cells to the same answer, in whatever order it comes.
    HintMemo& memo = hintMemo;
    for (std::size_t k = 0; k < memo.colorCount; ++k)
        if (memo.colors[k].color == color) return memo.colors[k].answer.Restore(*this);
    const bool found = SearchColor(color, stride);
    if (memo.colorCount == memo.colors.size()) memo.colors.emplace_back();
    ColorAnswer& kept = memo.colors[memo.colorCount++];
    kept.color = color;
    kept.answer.Keep(found, *this);
    return found;
}

bool Board::SearchColor(int color, std::size_t stride) {
    const int rows = level().row, columns = level().column;
    const auto value = static_cast<unsigned>(color);
    const unsigned plane = value < planeOfColor.size() ? planeOfColor[value] : 0;
    const bool planes = plane != 0;
    const std::size_t offset = planes ? (plane - 1u) * stride : 0;
    for (int j = 0; j < columns; ++j) {
        for (int first = 0; first < rows; first += kPlaneRows) {
            std::uint64_t candidates =
                planes ? PatternCells(&hintPartners[offset], &hintMovers[offset], j,
                                      std::make_index_sequence<kLinePatterns.size()>())
                       : ~std::uint64_t{0} >> (kPlaneRows - std::min(kPlaneRows, rows - first));
            for (; candidates != 0; candidates &= candidates - 1) {
                const int i = first + std::countr_zero(candidates);
                const HintCell& cell = HintCellAt(i, j);
                if (!cell.movable) continue;  // only a piece is movable
                // Every pattern needs a neighbour of the colour: its first partner, or three around.
                const unsigned partners = PartnerSides(&cell, hintCellsWidth, color);
                if (partners != 0 && ColorPatternAt(i, j, color, partners)) return true;
            }
        }
    }
    return false;
}

std::vector<int>& Board::Shuffle(std::vector<int>& list) {
    for (std::size_t n = list.size(); n >= 2; --n) {
        const auto k = static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
    return list;
}

void Board::HideHint() {
    for (auto& piece : hintItems) {
        if (!piece) continue;
        engine().tweens.Stop(piece->gameObject, kHintAnimation);
        engine().tweens.RotateTo(piece->gameObject, 0, {.time = 0.2f});
    }
    hintItems.clear();
}

void Board::NoMoveRegenerate() {
    for (Node* cell : nodes) {
        Item* piece = cell->item.get();
        if (!piece || !piece->Movable() || !piece->IsCookie()) continue;
        piece->color = level().RandomColor(engine().random.engine());
        piece->ChangeSpriteAndType(piece->color);  // which tells the board of the change
    }
}

Routine Board::CheckHint() {
    checkHintCall += 1;
    if (checkHintCall >= 2) {
        checkHintCall -= 1;
        co_return;
    }
    if (!configure().showHint || moveLeft < 1) co_return;
    HideHint();
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitForSeconds(0.1);
    while (lockSwap) co_await WaitForSeconds(0.1);
    if (FindHint()) {
        StartRoutine(ShowHint());
        checkHintCall -= 1;
        co_return;
    }
    if (!engine::Find(kNoMatchesPopup)) co_await Regenerate();
    checkHintCall -= 1;
}

Routine Board::Regenerate() {
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    lockSwap = true;
    PlaySound(BoardSound::POPUP_NO_MATCHES);
    if (noMatchesPopup) noMatchesPopup->OpenPopup();
    co_await WaitForSeconds(1.0);
    ClosePopup(kNoMatchesPopup);
    co_await WaitForSeconds(0.5);
    const auto& view = engine().camera;
    const Vec2 screen = engine().ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    const float outside = -2 * aspect * view.orthographicSize;
    engine().tweens.MoveTo(gameObject, {outside, 0, 0}, {.time = 0.5f, .ease = engine::Ease::OUT_BACK, .isLocal = true});
    co_await WaitForSeconds(0.5);
    // Some boards have no move whatever colours their cookies get (too few movable cookies):
    // after a bounded number of recolourings the level ends as lost instead of looping.
    bool found = false;
    for (int attempt = 0; attempt < kMaxRegenerateAttempts && !found; ++attempt) {
        NoMoveRegenerate();
        found = GetHintByColor();
        if (!found) co_await engine::EndOfFrame();
    }
    engine().tweens.MoveTo(gameObject, {0, 0, 0}, {.time = 0.5f, .ease = engine::Ease::OUT_BACK, .isLocal = true});
    co_await WaitForSeconds(0.5);
    if (!found) {
        engine::Log("Board: no move after {} recolourings; the level is lost", kMaxRegenerateAttempts);
        lockSwap = false;
        OpenLosePopup();
        co_return;
    }
    state = GAME_STATE::WAITING_USER_SWAP;
    FindMatches();
}

Routine Board::ShowHint() {
    showHintCall += 1;
    if (showHintCall >= 2) {
        showHintCall -= 1;
        co_return;
    }
    if (!configure().showHint) co_return;
    co_await WaitForSeconds(configure().hintDelay);
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitForSeconds(0.1);
    while (lockSwap) co_await WaitForSeconds(0.1);
    for (Node* cell : nodes) {
        Item* piece = cell->item.get();
        if (!piece) continue;
        if (std::find(hintItems.begin(), hintItems.end(), engine::Ref<Item>(piece)) != hintItems.end()) continue;
        engine().tweens.Stop(piece->gameObject, kHintAnimation);
        piece->gameObject->localRotation = 0;
    }
    for (auto& piece : hintItems) {
        if (!piece) continue;
        engine::Ref<Item> shaken = piece;
        engine().tweens.ShakeRotation(piece->gameObject, 50,
                                      {.time = 1.0f, .ease = engine::Ease::OUT_BACK, .name = kHintAnimation,
                                       .onComplete = [this, shaken] {
                                           if (shaken) engine().tweens.RotateTo(shaken->gameObject, 0, {.time = 0.2f});
                                       }});
    }
    if (!hintItems.empty()) co_await WaitForSeconds(1.5);
    showHintCall -= 1;
    StartRoutine(CheckHint());
}

}  // namespace board
