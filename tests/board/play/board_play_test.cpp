// Swaps, the cascade of a move, target counting, score, stars and the end of the level.
#include "board/bot.h"
#include "play_fixture.h"

#include <limits>

namespace board::testing {
namespace {

// Plays small fixed boards through pointer drags and checks what a move leaves behind: the grid,
// moves, targets, score, stars and saved progress. A test lays out a level, adjusts levelData,
// opens the board, drags a piece and runs the engine until the board settles or a chosen moment
// comes. The adjustments must precede the opening, because that is when the board takes its move
// and target counts. The last tests skip the play and set the score by hand before saving.
class PlayTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        settings.showHint = false;
    }
    void Swap(int i, int j, int toI, int toJ) { DragCell(engine, *board, i, j, toI, toJ); }
};

TEST_F(PlayTest, ASwapThatMakesNothingGoesBackAndCostsNoMove) {
    Level({"BGOP",
           "GOPB",
           "OPBG"});
    OpenAndWait();
    const auto before = Picture();
    Swap(0, 0, 0, 1);
    // The lock proves that the drag was accepted; a drag that never began would also leave the
    // picture and the moves unchanged.
    EXPECT_TRUE(board->lockSwap);
    RunUntilStill();
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(board->moveLeft, 20);
    // Picture() tells only which piece each cell holds, so the way back on screen needs its own
    // check.
    EXPECT_EQ(At(0, 0)->gameObject->localPosition, board->NodeLocalPosition(0, 0));
}

TEST_F(PlayTest, AGuidedTutorialStepTakesOnlyTheSwapItDemonstrates) {
    // Level 1's second step demonstrates the swap of cells 5 and 14 (B down into B R B); the
    // swap of (2, 2) and (2, 3) would make a run too.
    struct GuidedTutorial : Tutorial {
        void Show() override {}
        void Hide() override {}
        void HideOnSwapBack() override {}
    };
    for (const int step : {2, 1}) {
        levelData = LevelLoader();
        Level({"GOPGPBOGP",
               "OGROBRBPO",
               "PPOPGOGRB"});
        levelData.level = 1;
        engine::GameObject* help = engine.CreateObject("Help");
        engine.DontDestroyOnLoad(help);
        auto* tutorial = help->AddComponent<GuidedTutorial>();
        tutorial->help = true;
        tutorial->step = step;
        const auto bound = Tutorial::instance.Bind(*tutorial);
        OpenAndWait();
        Swap(2, 2, 2, 3);
        RunUntilStill();
        if (step == 2) {
            EXPECT_EQ(board->moveLeft, 20) << "a swap the step does not demonstrate was taken";
            EXPECT_EQ(Picture()[2], "PPOPGOGRB");
            Swap(1, 5, 0, 5);  // the demonstrated swap, dragged from its lower cell
            RunUntilStill();
        }
        EXPECT_EQ(board->moveLeft, 19) << "step " << step;
        engine.Destroy(help);
    }
}

TEST_F(PlayTest, WithoutCheckSwapTheSwapStaysAndCostsAMove) {
    settings.checkSwap = false;
    Level({"BGOP",
           "GOPB",
           "OPBG"});
    OpenAndWait();
    Swap(0, 0, 0, 1);
    RunUntilStill();
    EXPECT_EQ(Picture()[0], "GBOP");
    EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(PlayTest, DraggingTowardsChocolateOrAnEmptyCellDoesNothing) {
    Level({"Bc-",
           "GOP"});
    OpenAndWait();
    Swap(0, 0, 0, 1);
    EXPECT_FALSE(board->lockSwap);
    EXPECT_FALSE(At(0, 0)->drag);
    Swap(0, 1, 0, 2);  // chocolate does not move at all
    EXPECT_FALSE(board->lockSwap);
    EXPECT_EQ(Picture()[0], "Bc-");
}

TEST_F(PlayTest, SwapCompletingFourMarksTheMovedPiece) {
    Level({"BBPB",
           "GOBP",
           "OPOG"});
    OpenAndWait();
    Swap(1, 2, 0, 2);  // B up: row 0 becomes B B B B through the moved piece
    // Stops as soon as destruction starts, while the piece still carries in next the type it is to
    // become.
    RunUntil([&] { return board->destroyingItems > 0; });
    EXPECT_EQ(At(0, 2)->next, ITEM_TYPE::COOKIE_1_COLUMN_BREAKER);  // a vertical swap: column breaker
    EXPECT_EQ(board->moveLeft, 19);
}

// The run a swap completes marks the piece that made it: four in a line give the breaker
// across the swap's direction, five the rainbow, whether the dragged piece or its partner
// completes the run.
TEST_F(PlayTest, ASwapMarksThePieceThatCompletesTheRun) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int fromI, fromJ, toI, toJ;
        int markedI, markedJ;
        ITEM_TYPE next;
    } cases[] = {
        {"row of four, dragged up",
         {"BBPB", "GOBP", "OPOG"},
         1,
         2,
         0,
         2,
         0,
         2,
         ITEM_TYPE::COOKIE_1_COLUMN_BREAKER},
        {"row of four, partner comes up",
         {"BBPB", "GOBP", "OPOG"},
         0,
         2,
         1,
         2,
         0,
         2,
         ITEM_TYPE::COOKIE_1_COLUMN_BREAKER},
        {"column of four, dragged left",
         {"BGO", "BOG", "GBP", "BOG"},
         2,
         1,
         2,
         0,
         2,
         0,
         ITEM_TYPE::COOKIE_1_ROW_BREAKER},
        {"column of four, partner comes left",
         {"BGO", "BOG", "GBP", "BOG"},
         2,
         0,
         2,
         1,
         2,
         0,
         ITEM_TYPE::COOKIE_1_ROW_BREAKER},
        {"row of five, dragged up", {"BBPBB", "GOBPG", "OPOGO"}, 1, 2, 0, 2, 0, 2, ITEM_TYPE::COOKIE_RAINBOW},
        {"row of five, partner comes up",
         {"BBPBB", "GOBPG", "OPOGO"},
         0,
         2,
         1,
         2,
         0,
         2,
         ITEM_TYPE::COOKIE_RAINBOW},
        {"column of five, dragged left",
         {"BGO", "BOG", "GBP", "BOG", "BPO"},
         2,
         1,
         2,
         0,
         2,
         0,
         ITEM_TYPE::COOKIE_RAINBOW},
    };
    for (const auto& c : cases) {
        levelData = LevelLoader();
        Level(c.rows);
        OpenAndWait();
        Swap(c.fromI, c.fromJ, c.toI, c.toJ);
        RunUntil([&] { return board->destroyingItems > 0; });
        EXPECT_EQ(At(c.markedI, c.markedJ)->next, c.next) << c.name;
        int marked = 0;
        for (Node* cell : board->nodes) marked += cell->item && cell->item->next != ITEM_TYPE::NONE;
        EXPECT_EQ(marked, 1) << c.name;
        EXPECT_EQ(board->moveLeft, 19) << c.name;
        RunUntilStill();
    }
}

// Chocolate on top keeps new pieces out, so the three waves are the board's own.
const std::vector<std::string> kThreeWaves = {
    "cccc",
    "----",
    "----",
    "----",
    "PBBP",
    "BGRO",
    "RRGG",
};

TEST_F(PlayTest, ThreeWavesRaiseTheCascadeLevelAndScoreByIt) {
    Level(kThreeWaves);
    OpenAndWait();
    // The swap makes row 6 R R R G. After the reds go, the columns fall and row 6 reads B G G G;
    // after the greens go, it reads B B B O, the third wave.
    Swap(6, 2, 5, 2);
    std::vector<int> scoreAfterWave;
    int wave = 0;
    RunUntil([&] {
        if (board->dropTime > wave) {
            wave = board->dropTime;
            scoreAfterWave.push_back(board->score);
        }
        // The board is also still before the swap is resolved, so the spent move is what tells the
        // end from the beginning.
        return board->IsStill() && !board->lockSwap && board->moveLeft == 19;
    });
    EXPECT_EQ(board->dropTime, 3);
    EXPECT_EQ(board->score, (3 * 1 + 3 * 2 + 3 * 3) * settings.scoreItem);
    ASSERT_EQ(scoreAfterWave.size(), 3u);
    // The sample taken as dropTime reaches 3 holds only the first two waves, (3 + 6) * 60 = 540
    // points; the third adds 9 * 60 = 540.
    EXPECT_EQ(board->score - scoreAfterWave[2], 3 * 3 * settings.scoreItem);
    // The purple on the right slides down diagonally into the emptied column.
    EXPECT_EQ(Picture()[6], "P-PO");
    EXPECT_EQ(board->target1Left, 500 - 3);  // the three red cookies of the first wave
}

TEST_F(PlayTest, LastMoveWithoutTheTargetsOpensTheLosePopup) {
    Level(kThreeWaves);
    levelData.moves = 1;
    OpenAndWait();
    Swap(6, 2, 5, 2);
    RunUntilStill();
    EXPECT_TRUE(board->levelLost);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_TRUE(progress.levelStatistics.empty());
}

TEST_F(PlayTest, LastMoveMeetingTheTargetsWinsAndSavesTheResult) {
    Level(kThreeWaves);
    levelData.moves = 1;
    // Exactly the three reds of the first wave, so the only move is just enough.
    levelData.target1Amount = 3;
    progress.openedLevel = 5;
    OpenAndWait();
    Swap(6, 2, 5, 2);
    RunUntilStill();
    EXPECT_TRUE(board->levelWon);
    EXPECT_EQ(board->star, 1);  // 1080 points
    EXPECT_EQ(progress.GetLevelScore(5), 1080);
    EXPECT_EQ(progress.openedLevel, 6);
    EXPECT_EQ(progress.playerCoin, settings.bonus1Star);
}

TEST_F(PlayTest, TargetsMetWithMovesLeftStartTheAutoPlay) {
    Level({"cccccc",
           "PBBPGO",
           "BGRORY",
           "RRGGYO",
           "GOYBOR",
           "OYBRYG"});
    levelData.target1Amount = 3;
    levelData.moves = 5;
    OpenAndWait();
    Swap(3, 2, 2, 2);
    RunUntil([&] { return board->state == GAME_STATE::PRE_WIN_AUTO_PLAYING; });
    const int movesAtStart = board->moveLeft;
    EXPECT_EQ(movesAtStart, 3);  // the first of the four cookies is already being converted
    RunUntil([&] { return board->levelWon; }, 120);
    // The auto play has used up the leftover moves, and the win comes only after the special
    // pieces are gone too.
    EXPECT_EQ(board->moveLeft, 0);
    EXPECT_TRUE(board->IsStill());
    EXPECT_TRUE(board->GetAllSpecialItems().empty());
    EXPECT_GT(progress.GetLevelScore(5), 3 * settings.scoreItem);
}

TEST_F(PlayTest, TwoSlotsForTheSameColourFillInOrder) {
    Level(kThreeWaves);
    levelData.target1Amount = 2;
    levelData.target2Type = TARGET_TYPE::COOKIE;
    levelData.target2Amount = 5;
    levelData.target2Color = 5;
    levelData.target3Type = TARGET_TYPE::COOKIE;
    levelData.target3Amount = 5;
    levelData.target3Color = 4;  // purple: no purple is destroyed
    OpenAndWait();
    Swap(6, 2, 5, 2);
    RunUntilStill();
    EXPECT_EQ(board->target1Left, 0);
    // Three reds are destroyed: two fill the first slot and the third goes on to the second, 5 - 1
    // = 4.
    EXPECT_EQ(board->target2Left, 4);
    EXPECT_EQ(board->target3Left, 5);
    EXPECT_EQ(board->flyingItems, 0);
}

TEST_F(PlayTest, AScoreTargetCountsTheScore) {
    Level(kThreeWaves);
    levelData.target1Type = TARGET_TYPE::SCORE;
    levelData.target1Amount = 1000;
    levelData.target1Color = 0;
    levelData.moves = 1;
    OpenAndWait();
    EXPECT_EQ(board->target1Left, 1000);
    Swap(6, 2, 5, 2);
    RunUntilStill();
    // The move scores 1080 against a target of 1000; the remainder stops at 0 instead of going to
    // -80.
    EXPECT_EQ(board->target1Left, 0);
    EXPECT_TRUE(board->levelWon);
}

TEST_F(PlayTest, TheScoreStopsAtTheLargestNumberInsteadOfWrapping) {
    Level(kThreeWaves);
    OpenAndWait();
    board->score = std::numeric_limits<int>::max() - 100;
    Swap(6, 2, 5, 2);
    RunUntilStill();
    EXPECT_EQ(board->score, std::numeric_limits<int>::max());
}

TEST_F(PlayTest, StarsFollowTheThresholds) {
    Level({"BG"});
    Open();
    struct Case {
        int score, stars;
    };
    for (const Case& c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{1999, 1}, Case{2000, 2},
                          Case{2999, 2}, Case{3000, 3}}) {
        board->score = c.score;
        board->SaveLevelInfo();
        EXPECT_EQ(board->star, c.stars) << c.score;
    }
}

// Each star count pays its own bonus, once per result, and nothing for no star.
TEST_F(PlayTest, EachStarCountPaysItsBonus) {
    Level({"BG"});
    Open();
    const int bonus[] = {0, settings.bonus1Star, settings.bonus2Star, settings.bonus3Star};
    for (int stars = 0; stars <= 3; ++stars) {
        progress.playerCoin = 100;
        board->score = stars == 0 ? 999 : 1000 * stars;
        board->SaveLevelInfo();
        EXPECT_EQ(board->star, stars);
        EXPECT_EQ(progress.playerCoin, 100 + bonus[stars]) << stars << " stars";
    }
}

// Winning the highest opened level opens the next one, but never a level past the pack.
TEST_F(PlayTest, AWinOpensTheNextLevelUpToTheLastOne) {
    settings.maxLevel = 100;
    const struct {
        int level, opened, openedAfter;
    } cases[] = {{5, 5, 6}, {5, 9, 9}, {99, 99, 100}, {100, 100, 100}};
    for (const auto& c : cases) {
        levelData = LevelLoader();
        Level({"BG"});
        levelData.level = c.level;
        progress = GameData();
        progress.openedLevel = c.opened;
        Open();
        board->score = 3000;
        board->SaveLevelInfo();
        EXPECT_EQ(progress.openedLevel, c.openedAfter)
            << "level " << c.level << " of " << c.opened << " opened";
        EXPECT_EQ(progress.GetLevelStar(c.level), 3);
    }
}

// A move whose cascade reaches the settings' level earns an encouragement; one short of it none.
TEST_F(PlayTest, TheEncouragementComesAtItsCascadeLevel) {
    struct CountingOpener : PopupOpener {
        int opened = 0;
        void OpenPopup() override { ++opened; }
    };
    for (const int threshold : {3, 4}) {  // the swap below makes three waves
        levelData = LevelLoader();
        Level(kThreeWaves);
        settings.encouragingPopup = threshold;
        OpenAndWait();
        CountingOpener* opener = board->gameObject->AddComponent<CountingOpener>();
        board->amazingPopup = board->excellentPopup = board->greatPopup = opener;
        Swap(6, 2, 5, 2);
        RunUntilStill();
        EXPECT_EQ(board->dropTime, 3);
        EXPECT_EQ(opener->opened, threshold <= 3 ? 1 : 0) << "encouragement at " << threshold;
    }
}

}  // namespace
}  // namespace board::testing
