// The hint search against a plain search written as the rules read, cell by cell on the live
// board, on random boards of every kind of piece.
#include "board/hint_search.h"
#include "play_fixture.h"

#include <array>
#include <optional>

namespace board::testing {
namespace {

struct FoundHint {
    std::vector<const Item*> items;
    const Item* mover = nullptr;
    const Node* target = nullptr;
    bool operator==(const FoundHint&) const = default;
};

std::ostream& operator<<(std::ostream& out, const std::optional<FoundHint>& hint) {
    if (!hint) return out << "no hint";
    out << "hint";
    for (const Item* piece : hint->items) out << " (" << piece->node->i << ", " << piece->node->j << ")";
    return out << " moving (" << hint->mover->node->i << ", " << hint->mover->node->j << ") to ("
               << hint->target->i << ", " << hint->target->j << ")";
}

// The searches cell by cell, reading the pieces through their own predicates.
class ReferenceSearch {
public:
    ReferenceSearch(const Board& board, int rows, int columns) : board(board), rows(rows), columns(columns) {}

    std::optional<FoundHint> Find(const std::vector<int>& colorOrder) const {
        if (Item::CanCombine()) {
            if (auto rainbow = PairHint([](const Item& p) { return p.type == ITEM_TYPE::COOKIE_RAINBOW; },
                                        [](const Item&) { return true; }, false))
                return rainbow;
            const auto breaker = [](const Item& p) { return Item::IsBreaker(p.type); };
            if (auto pair = PairHint(breaker, breaker, true)) return pair;
        }
        return ByColor(colorOrder);
    }

    std::optional<FoundHint> ByColor(const std::vector<int>& colorOrder) const {
        for (const int color : colorOrder)
            for (int j = 0; j < columns; ++j)
                for (int i = 0; i < rows; ++i)
                    if (const Item* piece = At(i, j); piece && piece->Movable())
                        if (auto hint = PatternAt(i, j, color)) return hint;
        return std::nullopt;
    }

private:
    static constexpr std::array<std::array<int, 2>, 4> kSides = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

    const Item* At(int i, int j) const {
        const Node* cell = board.GetNode(i, j);
        return cell ? cell->item.get() : nullptr;
    }

    // The first movable piece in board order that `first` accepts with a movable neighbour
    // that `partner` accepts, neighbours in the order left, right, top, bottom.
    template <typename First, typename Partner>
    std::optional<FoundHint> PairHint(const First& first, const Partner& partner, bool partnerShown) const {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                const Item* piece = At(i, j);
                if (!piece || !piece->Movable() || !first(*piece)) continue;
                for (const auto& [di, dj] : kSides) {
                    const Item* other = At(i + di, j + dj);
                    if (!other || !other->Movable() || !partner(*other)) continue;
                    FoundHint hint{partnerShown ? std::vector{other, piece} : std::vector{piece}, piece,
                                   board.GetNode(i + di, j + dj)};
                    return hint;
                }
            }
        return std::nullopt;
    }

    const Item* Qualifying(int i, int j, int color, bool needMove) const {
        const Item* piece = At(i, j);
        return piece && piece->Matchable() && piece->color == color && (!needMove || piece->Movable())
                   ? piece
                   : nullptr;
    }

    std::optional<FoundHint> PatternAt(int i, int j, int color) const {
        // Mover, then the two partners in line beyond the swapped cell.
        static constexpr int kLines[12][6] = {
            {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
            {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
            {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
        };
        for (const auto& line : kLines) {
            const Item* mover = Qualifying(i + line[0], j + line[1], color, true);
            const Item* first = Qualifying(i + line[2], j + line[3], color, false);
            const Item* second = Qualifying(i + line[4], j + line[5], color, false);
            if (mover && first && second)
                return FoundHint{{mover, first, second}, mover, board.GetNode(i, j)};
        }
        // The cell between partners: the odd one out, or the first movable of four, moves in.
        std::vector<const Item*> around;
        int horizontal = 0, vertical = 0;
        for (std::size_t side = 0; side < kSides.size(); ++side)
            if (const Item* piece = Qualifying(i + kSides[side][0], j + kSides[side][1], color, false)) {
                around.push_back(piece);
                (side < 2 ? horizontal : vertical) += 1;
            }
        if (around.size() == 3) {
            const Item* mover = vertical > horizontal ? around[0] : around[2];
            if (mover->Movable()) return FoundHint{around, mover, board.GetNode(i, j)};
        }
        if (around.size() == 4) {
            static constexpr int kKept[4][3] = {{0, 2, 3}, {1, 2, 3}, {0, 1, 2}, {0, 1, 3}};
            for (int side = 0; side < 4; ++side) {
                if (!around[static_cast<std::size_t>(side)]->Movable()) continue;
                std::vector<const Item*> kept;
                for (int k : kKept[side]) kept.push_back(around[static_cast<std::size_t>(k)]);
                return FoundHint{kept, around[static_cast<std::size_t>(side)], board.GetNode(i, j)};
            }
        }
        return std::nullopt;
    }

    const Board& board;
    int rows, columns;
};

class HintSearchTest : public PlayFixture {
protected:
    // The board's hint after a search that said `found`.
    std::optional<FoundHint> BoardHint(bool found) const {
        if (!found) return std::nullopt;
        FoundHint hint;
        for (const auto& piece : board->hintItems) hint.items.push_back(piece.get());
        hint.mover = board->hintMove.mover.get();
        hint.target = board->hintMove.target.get();
        return hint;
    }

    // The level's colours in the order a search seeded with `seed` tries them.
    static std::vector<int> ShuffledBy(std::vector<int> colors, std::uint64_t seed) {
        engine::Random random(seed);
        for (std::size_t n = colors.size(); n >= 2; --n)
            std::swap(colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(n)))], colors[n - 1]);
        return colors;
    }

    // FindHint and GetHintByColor against the reference, each searched twice: the second
    // answer comes from the memo.
    void ExpectBothSearchesAgree(std::uint64_t seed, const std::string& what) {
        const ReferenceSearch reference(*board, levelData.row, levelData.column);
        for (int repeat = 0; repeat < 2; ++repeat) {
            const std::vector<int> colors = levelData.usingColors;
            board->hintRandom.Seed(seed);
            const bool found = board->FindHint();
            ASSERT_EQ(BoardHint(found), reference.Find(ShuffledBy(colors, seed)))
                << what << ", search " << repeat;
            levelData.usingColors = colors;
        }
        const std::vector<int> colors = levelData.usingColors;
        board->hintRandom.Seed(seed + 1);
        const bool found = board->GetHintByColor();
        EXPECT_EQ(BoardHint(found), reference.ByColor(ShuffledBy(colors, seed + 1)))
            << what << ", colours only";
        levelData.usingColors = colors;
    }
};

TEST_F(HintSearchTest, FindsWhatTheCellByCellSearchFindsOnRandomBoards) {
    // Mostly cookies, so that colour patterns happen, among every other kind of piece.
    const std::vector<ITEM_TYPE> kinds = {
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAMDOM,
        ITEM_TYPE::COOKIE_RAINBOW,
        ITEM_TYPE::COOKIE_2_ROW_BREAKER,
        ITEM_TYPE::COOKIE_3_COLUMN_BREAKER,
        ITEM_TYPE::COOKIE_1_BOMB_BREAKER,
        ITEM_TYPE::COOKIE_4_X_BREAKER,
        ITEM_TYPE::CHOCOLATE_1_LAYER,
        ITEM_TYPE::MARSHMALLOW,
        ITEM_TYPE::GINGERBREAD_2,
        ITEM_TYPE::ROCK_CANDY_1,
        ITEM_TYPE::NONE,
    };
    engine::Random boards(5);
    int specials = 0, colourHints = 0, none = 0;
    for (int level = 0; level < 60; ++level) {
        const int rows = boards.Range(3, 10), columns = boards.Range(3, 10);
        std::vector<std::string> grid(static_cast<std::size_t>(rows),
                                      std::string(static_cast<std::size_t>(columns), '.'));
        for (auto& row : grid)
            for (char& cell : row)
                if (boards.Range(0, 12) == 0) cell = '#';
        levelData = LevelLoader();
        std::vector<int> colors;
        for (int color = 1; color <= boards.Range(3, 7); ++color) colors.push_back(color);
        Level(grid, colors);
        const int cageOdds = boards.Range(2, 12);  // one cell in that many is caged
        for (std::size_t cell = 0; cell < levelData.itemLayerData.size(); ++cell) {
            if (levelData.tileLayerData[cell] == TILE_TYPE::NONE) continue;
            levelData.itemLayerData[cell] =
                kinds[static_cast<std::size_t>(boards.Range(0, static_cast<int>(kinds.size())))];
            if (boards.Range(0, cageOdds) == 0) levelData.cageLayerData[cell] = CAGE_TYPE::CAGE_1;
        }
        Open();
        ASSERT_TRUE(SpecialEffects::instance);
        for (int pass = 0; pass < 8; ++pass) {
            const std::string what = "level " + std::to_string(level) + ", pass " + std::to_string(pass);
            // Pieces change through the game's own writers between the searches.
            for (Node* cell : board->nodes) {
                Item* piece = cell->item.get();
                if (!piece || !piece->IsCookie() || boards.Range(0, 4) != 0) continue;
                piece->color =
                    colors[static_cast<std::size_t>(boards.Range(0, static_cast<int>(colors.size())))];
                piece->ChangeSpriteAndType(piece->color);
            }
            // Every third pass without the special effects: nothing combines, so no pair is a hint.
            std::optional<engine::Singleton<SpecialEffects>::Scope> noEffects;
            if (pass % 3 == 2) noEffects.emplace(nullptr);
            ExpectBothSearchesAgree(static_cast<std::uint64_t>(level * 100 + pass), what);
            const bool found = board->FindHint();
            if (!found)
                none += 1;
            else
                (board->hintItems.size() < 3 ? specials : colourHints) += 1;
        }
    }
    // The boards were of every sort.
    EXPECT_GT(specials, 10);
    EXPECT_GT(colourHints, 10);
    EXPECT_GT(none, 0);
}

TEST_F(HintSearchTest, ABoardTallerThanABitPlaneIsSearchedAsTheCellByCellSearchDoes) {
    engine::Random boards(9);
    std::vector<std::string> grid(70, std::string(6, '.'));
    Level(grid, {1, 2, 3, 4, 5, 6});
    Open();
    for (int pass = 0; pass < 20; ++pass) {
        for (Node* cell : board->nodes)
            if (Item* piece = cell->item.get(); piece && piece->IsCookie()) {
                piece->color = 1 + boards.Range(0, 6);
                piece->ChangeSpriteAndType(piece->color);
            }
        ExpectBothSearchesAgree(static_cast<std::uint64_t>(pass), "pass " + std::to_string(pass));
    }
}

// The search keeps the cells as it took them and takes again only those a writer named since:
// through a play it reads, at every frame, what the cells hold then.
TEST_F(HintSearchTest, ThroughAPlayTheSearchReadsTheCellsAsTheyAreEachFrame) {
    MixedLevel();
    OpenAndWait();
    const ReferenceSearch reference(*board, levelData.row, levelData.column);
    const auto bot = MakeBot(BotKind::GOAL, 5);
    std::uint64_t seed = 0;
    const int frames = PlayFrameByFrame(*bot, 10, [&](const std::string& when) {
        // A search of the test's own: the board's hint stream is left as it is.
        engine::Random draws(++seed);
        std::vector<int> colors = levelData.usingColors;
        std::vector<engine::Ref<Item>> items;
        HintMove hint;
        std::optional<FoundHint> searched;
        if (board->FindHintFor(draws, colors, {items, hint})) {
            searched = FoundHint{{}, hint.mover.get(), hint.target.get()};
            for (const auto& piece : items) searched->items.push_back(piece.get());
        }
        ASSERT_EQ(searched, reference.Find(ShuffledBy(levelData.usingColors, seed))) << when;
    });
    EXPECT_GT(frames, 100);
}

}  // namespace
}  // namespace board::testing
