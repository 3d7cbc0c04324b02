// Whole levels played by the bot through the pointer, and a seeded replay of scripted moves.
#include "board/bot.h"
#include "board/board_view.h"
#include "play_fixture.h"

#include <functional>
#include <map>

namespace board::testing {
namespace {

// Callers seed the engine's random numbers before they build a level and open it, so that a seed
// fixes the random cookies and what falls in later.
class BotTest : public PlayFixture {
protected:
    // A 9 × 9 level of random cookies with a hole and a gap, as the pack's early levels.
    void RandomLevel(int moves, int amount) {
        std::vector<std::string> rows(9, ".........");
        rows[4][4] = '#';
        rows[2][6] = '_';
        Level(rows, {1, 2, 3, 4, 5});
        levelData.moves = moves;
        levelData.target1Amount = amount;
    }

    std::size_t StateHash() const {
        // The shifts keep equal values from cancelling out: without them a score of 20 and 20
        // moves left would give 0. Multiplying by 31 makes the order of the rows count. Standard
        // hashes need only agree within one run of the program, so compare these values inside a
        // test and do not store them.
        std::size_t hash = std::hash<int>{}(board->score) ^ (std::hash<int>{}(board->moveLeft) << 1);
        for (const std::string& row : Picture()) hash = hash * 31 + std::hash<std::string>{}(row);
        return hash ^ (std::hash<int>{}(board->target1Left) << 2);
    }
};

TEST_F(BotTest, EveryBotPlaysLevelsToTheirEndWithEveryCounterBackAtZero) {
    struct Case {
        int moves, amount;
        std::uint64_t seed;
    };
    for (const BotKind kind : {BotKind::HINT, BotKind::RANDOM, BotKind::GOAL}) {
        // The amounts decide the results: 15 and 5 cookies are within reach, while 400 in 20 moves
        // is not, so that case stands for the lost level.
        for (const Case& c : {Case{20, 15, 1}, Case{20, 400, 2}, Case{16, 5, 3}}) {
            SCOPED_TRACE(std::string(NameOf(kind)) + " seed " + std::to_string(c.seed));
            engine.random.Seed(c.seed);
            // Level data and progress are both reset, since the level helper sets only some fields
            // and a score saved by an earlier case could otherwise be read as this one's.
            levelData = LevelLoader();
            progress = GameData();
            RandomLevel(c.moves, c.amount);
            Open();
            const auto bot = MakeBot(kind, c.seed);
            const BotResult result = PlayToEnd(engine, *bot, 1200);
            EXPECT_TRUE(result.ended);
            EXPECT_EQ(result.won, board->levelWon);
            EXPECT_EQ(result.won, c.amount != 400);
            EXPECT_LE(result.movesUsed, c.moves);
            // A level won on move 12 of 20 must report 8 moves left, although the board itself
            // plays those moves away after the targets are met. A lost level has used them all.
            EXPECT_EQ(result.movesLeft, result.won ? c.moves - result.movesUsed : 0);
            EXPECT_EQ(board->destroyingItems, 0);
            EXPECT_EQ(board->droppingItems, 0);
            EXPECT_EQ(board->flyingItems, 0);
            EXPECT_EQ(board->matching, 0);
            if (result.won) {
                EXPECT_EQ(progress.GetLevelScore(5), result.score);
            }
        }
    }
}

// The swaps the bots' view of a board calls legal are exactly those the board takes: each
// pair of neighbours dragged on a fresh copy of the same seeded board, specials among them.
TEST_F(BotTest, TheViewsLegalSwapsAreTheSwapsTheBoardTakes) {
    // The same seed before each build gives the same board each time, so cell numbers taken from
    // one copy hold for the next. Cell 26 is row 4, column 2 on this board of six columns.
    const auto open = [&] {
        engine.random.Seed(5);
        levelData = LevelLoader();
        Level({"......", "..h...", "...*..", ".v....", "....m.", "......"}, {1, 2, 3, 4});
        levelData.cageLayerData[26] = CAGE_TYPE::CAGE_1;
        OpenAndWait();
    };
    open();
    std::vector<ViewSwap> legal = BoardView(*board).LegalSwaps();
    std::vector<ViewSwap> taken;
    const int cells = levelData.row * levelData.column;
    for (int cell = 0; cell < cells; ++cell) {
        // Only the right and the lower neighbour are tried, which visits each pair once. Adding 1
        // to cell 5 gives 6, the start of the next row, so the check below drops it; cell 30 has
        // no row under it.
        for (const int other : {cell + 1, cell + levelData.column}) {
            if (other >= cells || (other == cell + 1 && other % levelData.column == 0)) continue;
            // A swap that is taken changes the board, so each pair starts from a new one. The node
            // pointers must be read after this call, as they belong to the board just opened.
            open();
            Node* from = board->nodes[static_cast<std::size_t>(cell)];
            Node* to = board->nodes[static_cast<std::size_t>(other)];
            // Pairs that cannot be dragged are left out of the taken list, so the view must not
            // list them either.
            if (!from->item || !from->item->Movable() || !to->item || !to->item->Movable()) continue;
            if (PlaySwap(engine, *board, {from->item, to}, engine.time.time + 10))
                taken.push_back({cell, other});
        }
    }
    // The vectors are compared in order: the view has to list swaps by cell, right neighbour
    // before lower one, just as the loop does. The minimum of four keeps two nearly empty lists
    // from passing.
    EXPECT_EQ(legal, taken);
    EXPECT_GE(taken.size(), 4u);
}

// What the view foresees of one swap's first wave. The board, free of runs: dragging the
// blue cookie at (3, 2) up makes the row of three blues at (2, 0) … (2, 2).
TEST_F(BotTest, TheViewCountsWhatTheFirstWaveDoesForEachTarget) {
    const std::vector<std::string> base = {"BGOPR", "GOPRB", "BBGOP", "OPBRG", "PROGB"};
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> changes;         // cell, legend letter
        std::vector<int> waffles, cages;                   // cells
        std::vector<std::pair<TARGET_TYPE, int>> targets;  // type, colour
        std::vector<int> progress;                         // per target
        int specialsSetOff = 0;
    };
    // Cells count row by row in fives, so 10, 11 and 12 are the run. Waffle cell 5 lies above it
    // and adds nothing, hence 2. The row breaker counts as a breaker and not as a blue, which
    // leaves 2 blues plus the orange at (2, 3). The rainbow case counts the six blues of the whole
    // board.
    const Case cases[] = {
        {"the run's cookies", {}, {}, {}, {{TARGET_TYPE::COOKIE, 1}, {TARGET_TYPE::COOKIE, 2}}, {3, 0}},
        {"waffles under the run", {}, {10, 11, 5}, {}, {{TARGET_TYPE::WAFFLE, 0}}, {2}},
        {"a caged cookie keeps its place",
         {},
         {},
         {10},
         {{TARGET_TYPE::CAGE, 0}, {TARGET_TYPE::COOKIE, 1}},
         {1, 2}},
        {"a marshmallow and a chocolate beside the run",
         {{5, 'm'}, {6, 'c'}},
         {},
         {},
         {{TARGET_TYPE::MARSHMALLOW, 0}, {TARGET_TYPE::CHOCOLATE, 0}},
         {1, 1}},
        {"a row breaker in the run takes the row",
         {{10, 'h'}},
         {},
         {},
         {{TARGET_TYPE::COOKIE, 1}, {TARGET_TYPE::COOKIE, 3}, {TARGET_TYPE::COLUMN_ROW_BREAKER, 0}},
         {2, 1, 1},
         1},
        {"a rainbow swapped with a blue takes every blue",
         {{22, '*'}},
         {},
         {},
         {{TARGET_TYPE::COOKIE, 1}},
         {6},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = base;
        for (const auto& [cell, letter] : c.changes)
            rows[static_cast<std::size_t>(cell / 5)][cell % 5] = letter;
        levelData = LevelLoader();
        Level(rows);
        for (const int cell : c.waffles)
            levelData.waffleLayerData[static_cast<std::size_t>(cell)] = WAFFLE_TYPE::WAFFLE_2;
        for (const int cell : c.cages)
            levelData.cageLayerData[static_cast<std::size_t>(cell)] = CAGE_TYPE::CAGE_1;
        // Pointers to the three target slots let the loop fill them by index, so a case can have
        // at most three targets. Slots a case does not name keep what the level helper gave them.
        TARGET_TYPE* types[] = {&levelData.target1Type, &levelData.target2Type, &levelData.target3Type};
        int* colors[] = {&levelData.target1Color, &levelData.target2Color, &levelData.target3Color};
        int* amounts[] = {&levelData.target1Amount, &levelData.target2Amount, &levelData.target3Amount};
        for (std::size_t n = 0; n < c.targets.size(); ++n) {
            *types[n] = c.targets[n].first;
            *colors[n] = c.targets[n].second;
            *amounts[n] = 50;
        }
        OpenAndWait();
        // The cell numbers in the cases mean something only if the opened board is exactly the one
        // drawn, so a difference ends the test here.
        ASSERT_EQ(Picture(), rows);
        const BoardView view(*board);
        // The rainbow case drags the rainbow at (4, 2) onto the blue above it.
        const ViewSwap swap =
            c.changes.size() == 1 && c.changes[0].second == '*' ? ViewSwap{22, 17} : ViewSwap{17, 12};
        ASSERT_TRUE(view.Takes(swap));
        const SwapOutcome outcome = view.Outcome(swap);
        for (std::size_t n = 0; n < c.progress.size(); ++n)
            EXPECT_EQ(outcome.progress[n], c.progress[n]) << "target " << n + 1;
        EXPECT_EQ(outcome.specialsSetOff, c.specialsSetOff);
        // Exchanging the first two cells of the top row lines up nothing in any of the cases, so
        // the view must also be able to say no.
        EXPECT_FALSE(view.Takes({0, 1}));
    }
}

TEST(BotNames, NameTheThreeBots) {
    // Each name must lead back to its own kind. Lookup is exact, so a capital letter or an empty
    // name gives no bot instead of a default one.
    for (const BotKind kind : {BotKind::HINT, BotKind::RANDOM, BotKind::GOAL})
        EXPECT_EQ(BotNamed(NameOf(kind)), kind);
    EXPECT_EQ(NameOf(BotKind::GOAL), "goal");
    EXPECT_EQ(BotNamed("Goal"), std::nullopt);
    EXPECT_EQ(BotNamed(""), std::nullopt);
}

// The goal bot reads the targets: on levels of obstacles it gets further than a player who
// matches anything.
TEST_F(BotTest, TheGoalBotGetsFurtherWithTheTargetsThanTheRandomOne) {
    std::map<BotKind, int> left;
    for (const BotKind kind : {BotKind::RANDOM, BotKind::GOAL}) {
        // Both bots get the same six seeds, and what they leave is summed, so one lucky board does
        // not decide the comparison.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            engine.random.Seed(seed);
            levelData = LevelLoader();
            std::vector<std::string> rows(8, "........");
            rows[2] = "..m..m..";
            rows[5] = ".m..m..m";
            Level(rows, {1, 2, 3, 4, 5});
            // Cells 40 to 63 are the bottom three rows, 24 cells, and the target of 48 counts two
            // for each. The five marshmallows of the second target are the two in row 2 and the
            // three in row 5.
            for (int cell = 40; cell < 64; ++cell) levelData.waffleLayerData[cell] = WAFFLE_TYPE::WAFFLE_2;
            levelData.moves = 12;
            levelData.target1Type = TARGET_TYPE::WAFFLE;
            levelData.target1Amount = 48;
            levelData.target2Type = TARGET_TYPE::MARSHMALLOW;
            levelData.target2Amount = 5;
            Open();
            const auto bot = MakeBot(kind, seed);
            ASSERT_TRUE(PlayToEnd(engine, *bot, 1200).ended);
            // A marshmallow left over weighs as much as three waffles: 10 waffles and 2
            // marshmallows left add 16.
            left[kind] += board->target1Left + 3 * board->target2Left;
        }
    }
    // Being a little better is not enough: if the random bot leaves 80, the goal bot must leave
    // fewer than 60.
    EXPECT_LT(left[BotKind::GOAL], left[BotKind::RANDOM] * 3 / 4);
}

TEST_F(BotTest, ASwapIsCountedWhenTheLastCycleLiftsTheLockInMidSwap) {
    engine.random.Seed(7);
    RandomLevel(20, 500);
    OpenAndWait();
    // A cycle winding down, as one started while the last move resolved: it lifts the lock
    // 0.2 s after it ends, which is inside the next swap.
    board->FindMatches();
    RunUntil([&] { return board->matching == 0; });
    ASSERT_TRUE(WaitUntilPlayable(engine, *board, 1));
    ASSERT_TRUE(board->FindHint());
    // The move is copied before the hint is hidden, so the swap does not depend on what hiding
    // leaves in the board's own field.
    const HintMove move = board->hintMove;
    board->HideHint();
    EXPECT_TRUE(PlaySwap(engine, *board, move, engine.time.time + 10));
    // Exactly one move is gone: the swap was neither lost when the lock lifted early nor counted
    // twice.
    EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(BotTest, ASeededReplayOfScriptedMovesHashesTheSameTwice) {
    std::vector<std::size_t> hashes;
    for (int run = 0; run < 2; ++run) {
        // Each run starts from the same seed, and the hints choose the moves, so any difference in
        // timing, refill or hint choice between the runs shows up in the hash.
        engine.random.Seed(42);
        levelData = LevelLoader();
        RandomLevel(20, 500);
        OpenAndWait();
        for (int move = 0; move < 5; ++move) {
            ASSERT_TRUE(WaitUntilPlayable(engine, *board, 60));
            ASSERT_TRUE(board->FindHint());
            const HintMove hint = board->hintMove;
            DragCell(engine, *board, hint.mover->node->i, hint.mover->node->j, hint.target->i, hint.target->j);
        }
        // The last move must settle before the hash is taken, or it would record a cascade in
        // progress.
        ASSERT_TRUE(WaitUntilPlayable(engine, *board, 60));
        hashes.push_back(StateHash());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // Two runs in which no drag was accepted would also hash the same, so at least one move must
    // have been spent.
    EXPECT_LT(board->moveLeft, 20);
}

}  // namespace
}  // namespace board::testing
