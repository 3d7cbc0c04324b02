// The end of a move: decided once, by whichever piece of the move's work ends last, and no
// swap taken before that.
#include "effects_fixture.h"

namespace board::testing {
namespace {

// Counts the popups the board opens through it.
class CountingOpener : public PopupOpener {
  public:
    int opened = 0;
    void OpenPopup() override { ++opened; }
};

class MoveEndTest : public EffectsFixture {
  protected:
    CountingOpener* winPopup = nullptr;
    CountingOpener* losePopup = nullptr;

    void OpenCounting() {
        OpenAndWait();
        board->winPopup = winPopup = board->gameObject->AddComponent<CountingOpener>();
        board->losePopup = losePopup = board->gameObject->AddComponent<CountingOpener>();
    }

    // Runs until `done`, checking on every frame that the board takes a touch only while
    // none of the move's work runs; gives the most sweeps seen running at once.
    template <typename Done>
    int RunChecking(Done done, double seconds = 120) {
        int mostSweeps = 0;
        const double deadline = engine.time.time + seconds;
        while (!done() && engine.time.time < deadline) {
            engine.Step(1.0f / 60);
            mostSweeps = std::max(mostSweeps, board->sweeping);
            const bool takesTouches = board->state == GAME_STATE::WAITING_USER_SWAP && !board->lockSwap;
            EXPECT_TRUE(!takesTouches || board->IsStill())
                << "touches taken at " << engine.time.time << " s with matching " << board->matching
                << ", destroying " << board->destroyingItems << ", dropping " << board->droppingItems;
            if (takesTouches && !board->IsStill()) break;
        }
        EXPECT_TRUE(done()) << "timed out in state " << ToString(board->state);
        return mostSweeps;
    }

    void ExpectCountersAtZero() {
        EXPECT_EQ(board->destroyingItems, 0);
        EXPECT_EQ(board->droppingItems, 0);
        EXPECT_EQ(board->flyingItems, 0);
        EXPECT_EQ(board->matching, 0);
        EXPECT_EQ(board->sweeping, 0);
    }

    // A cross swapped on the middle row of a 7 × 7 board with a rainbow at each end of the
    // row: the cross takes both rainbows, and each sweeps a colour.
    void TwoRainbowsInACross(int moves) {
        CalmLevel(6, 7);
        levelData.moves = moves;
        Put(3, 0, ITEM_TYPE::COOKIE_RAINBOW);
        Put(3, 6, ITEM_TYPE::COOKIE_RAINBOW);
        Put(3, 2, ITEM_TYPE::COOKIE_5_ROW_BREAKER);
        Put(3, 3, ITEM_TYPE::COOKIE_6_COLUMN_BREAKER);
    }
};

TEST_F(MoveEndTest, OverlappingSweepsOnTheLastMoveStillEndTheLevel) {
    int overlapped = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        TwoRainbowsInACross(1);
        OpenCounting();
        Drag(3, 2, 3, 3);
        overlapped += RunChecking([&] { return board->levelWon || board->levelLost; }) >= 2;
        RunUntilStill();
        EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP) << "seed " << seed;
        EXPECT_EQ(board->moveLeft, 0) << "seed " << seed;
        EXPECT_EQ(losePopup->opened, 1) << "seed " << seed;
        EXPECT_EQ(winPopup->opened, 0) << "seed " << seed;
        ExpectCountersAtZero();
    }
    EXPECT_GT(overlapped, 0) << "no seed had two sweeps running at once";
}

TEST_F(MoveEndTest, OverlappingSweepsWithMovesLeftGiveTheBoardBackWithAHint) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        TwoRainbowsInACross(5);
        OpenCounting();
        Drag(3, 2, 3, 3);
        RunChecking([&] {
            return board->moveLeft == 4 && board->state == GAME_STATE::WAITING_USER_SWAP && !board->lockSwap;
        });
        ExpectCountersAtZero();
        // The end-of-move decisions ran: the hint search shows its move after the delay.
        RunUntil([&] { return !board->hintItems.empty(); }, settings.hintDelay + 2);
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << "seed " << seed;
    }
}

TEST_F(MoveEndTest, TheAutoPlayWinsOncePaysOnceAndSavesTheFinalScore) {
    // Auto-play points apart from play points, so a piece scored at the play rate shows.
    settings.scoreItem = 7;
    settings.finishedScoreItem = 1000;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        progress = GameData();
        progress.openedLevel = 5;
        CalmLevel(6, 7);
        levelData.moves = 10;
        levelData.score1Star = 1;
        levelData.score2Star = 2;
        levelData.score3Star = 3;
        Target(TARGET_TYPE::COOKIE, 3, 5);
        for (auto [i, j] : {std::pair{0, 0}, std::pair{0, 6}, std::pair{3, 3}, std::pair{2, 5},
                            std::pair{1, 3}, std::pair{4, 1}, std::pair{5, 5}})
            Put(i, j, ITEM_TYPE::COOKIE_RAINBOW);
        Put(1, 1, ITEM_TYPE::COOKIE_1_ROW_BREAKER);
        Put(4, 4, ITEM_TYPE::COOKIE_2_COLUMN_BREAKER);
        OpenCounting();
        Drag(6, 2, 6, 3);  // the move row's only move: three reds
        RunChecking([&] { return board->autoPlaying; });
        int scoreBefore = board->score;
        int playRateFrames = 0;
        RunChecking([&] {
            playRateFrames += (board->score - scoreBefore) % settings.finishedScoreItem != 0;
            scoreBefore = board->score;
            return board->levelWon && board->IsStill();
        });
        EXPECT_EQ(playRateFrames, 0) << "seed " << seed
                                     << ": pieces scored at the play rate in the auto-play";
        engine.Advance(3);  // anything still running would show now
        EXPECT_EQ(winPopup->opened, 1) << "seed " << seed;
        EXPECT_EQ(losePopup->opened, 0) << "seed " << seed;
        EXPECT_EQ(board->star, 3) << "seed " << seed;
        EXPECT_EQ(progress.playerCoin, settings.bonus3Star) << "seed " << seed;
        EXPECT_EQ(progress.GetLevelScore(5), board->score) << "seed " << seed;
        EXPECT_EQ(progress.openedLevel, 6) << "seed " << seed;
        ExpectCountersAtZero();
    }
}

TEST_F(MoveEndTest, NoSwapIsTakenWhileTheGingerbreadFollowUpResolves) {
    CalmLevel(5, 5);
    Target(TARGET_TYPE::GINGERBREAD, 5);
    levelData.usingGingerbreads = {ITEM_TYPE::GINGERBREAD_3};
    levelData.gingerbreadWeight = {10};
    levelData.gingerbreadMarkers = {1};
    levelData.maxGingerbread = 2;
    // An orange gingerbread under the blue between two oranges: its climb makes a run.
    Put(3, 1, ITEM_TYPE::GINGERBREAD_3);
    OpenCounting();
    engine::Ref<Item> gingerbread = At(3, 1);
    Drag(5, 2, 5, 3);
    RunChecking([&] {
        return board->moveLeft == 19 && board->state == GAME_STATE::WAITING_USER_SWAP && !board->lockSwap;
    });
    EXPECT_FALSE(gingerbread) << "the climb's run took the gingerbread";
    EXPECT_EQ(board->target1Left, 4);
    ExpectCountersAtZero();
}

}  // namespace
}  // namespace board::testing
