// Whole levels played by the bot through the pointer, and a seeded replay of scripted moves.
#include "board/bot.h"
#include "play_fixture.h"

#include <functional>

namespace board::testing {
namespace {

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
        std::size_t hash = std::hash<int>{}(board->score) ^ (std::hash<int>{}(board->moveLeft) << 1);
        for (const std::string& row : Picture()) hash = hash * 31 + std::hash<std::string>{}(row);
        return hash ^ (std::hash<int>{}(board->target1Left) << 2);
    }
};

TEST_F(BotTest, PlaysLevelsToTheirEndWithEveryCounterBackAtZero) {
    struct Case {
        int moves, amount;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{20, 15, 1}, Case{20, 400, 2}, Case{8, 5, 3}}) {
        engine.random.Seed(c.seed);
        levelData = LevelLoader();
        progress = GameData();
        RandomLevel(c.moves, c.amount);
        Open();
        const BotResult result = PlayToEnd(engine, 1200);
        EXPECT_TRUE(result.ended) << "seed " << c.seed;
        EXPECT_EQ(result.won, board->levelWon);
        EXPECT_EQ(result.won, c.amount != 400) << "seed " << c.seed;
        EXPECT_LE(result.movesUsed, c.moves);
        EXPECT_EQ(board->destroyingItems, 0);
        EXPECT_EQ(board->droppingItems, 0);
        EXPECT_EQ(board->flyingItems, 0);
        EXPECT_EQ(board->matching, 0);
        if (result.won) {
            EXPECT_EQ(progress.GetLevelScore(5), result.score);
        }
    }
}

TEST_F(BotTest, ASeededReplayOfScriptedMovesHashesTheSameTwice) {
    std::vector<std::size_t> hashes;
    for (int run = 0; run < 2; ++run) {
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
        ASSERT_TRUE(WaitUntilPlayable(engine, *board, 60));
        hashes.push_back(StateHash());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_LT(board->moveLeft, 20);
}

}  // namespace
}  // namespace board::testing
