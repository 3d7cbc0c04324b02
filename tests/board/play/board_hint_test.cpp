// The hint search orders and patterns, and the dead board's regeneration.
#include "board/bot.h"
#include "play_fixture.h"

namespace board::testing {
namespace {

class HintTest : public PlayFixture {
protected:
  void Frames(int count) {
      for (int k = 0; k < count; ++k) engine.Step(1.0f / 60);
  }
    std::vector<std::pair<int, int>> HintCells() const {
        std::vector<std::pair<int, int>> cells;
        for (const auto& piece : board->hintItems) cells.emplace_back(piece->node->i, piece->node->j);
        return cells;
    }
};

TEST_F(HintTest, WithoutCombinationsTheHintIsAColourMoveTheBoardTakes) {
    // The rainbow has movable neighbours, but nothing could combine it.
    Level({"RRBR",
           "G*GB",
           "BGOP"},
          {1, 2, 3, 4, 5});
    OpenAndWait();
    const auto noEffects = SpecialEffects::instance.Unbind();  // a board without its special effects
    ASSERT_TRUE(board->FindHint());
    EXPECT_EQ(board->hintItems.size(), 3u);
    const HintMove move = board->hintMove;
    board->HideHint();
    EXPECT_TRUE(PlaySwap(engine, *board, move, engine.time.time + 10)) << "the hint's swap was sent back";
    EXPECT_EQ(board->moveLeft, levelData.moves - 1);
}

TEST_F(HintTest, AMovableRainbowNextToAnyMovablePieceIsTheHint) {
    Level({"BBOB",
           "c*cP",
           "GcOG"});
    Open();
    ASSERT_TRUE(board->FindHint());
    EXPECT_EQ(HintCells(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(board->hintMove.target.get(), board->GetNode(0, 1));  // left and right are chocolate
}

TEST_F(HintTest, RainbowWithoutMovableNeighboursIsPassedOver) {
    Level({"GcOG",
           "c*cP",
           "GcvY",
           "OPhB"});
    Open();
    ASSERT_TRUE(board->FindHint());
    // The breaker scan: v at (2,2) is scanned first and finds h below it.
    EXPECT_EQ(HintCells(), (std::vector<std::pair<int, int>>{{3, 2}, {2, 2}}));
}

TEST_F(HintTest, TwoBreakersAreTheHintOnlyWhenBothMove) {
    for (const bool caged : {false, true}) {
        levelData = LevelLoader();
        Level({"hvG",
               "GOB",
               "OBG"});
        if (caged) levelData.cageLayerData[0] = CAGE_TYPE::CAGE_1;
        Open();
        const bool found = board->FindHint();
        const std::vector<std::pair<int, int>> pair = {{0, 1}, {0, 0}};
        if (caged) EXPECT_FALSE(found && HintCells() == pair) << "a caged breaker was proposed";
        else EXPECT_EQ(HintCells(), pair);
    }
}

TEST_F(HintTest, ASearchAfterTheGridChangesShapeReadsNoCellOfTheOldGrid) {
    // Both grids take the same room with their margin: the old grid's P at (0, 1) and (0, 2)
    // lie where the new margin would line up with the new grid's only P.
    Level({"BPPB",
           "GOBG",
           "OBGO"});
    Open();
    board->FindHint();
    levelData = LevelLoader();
    Level({"BGO",
           "OBP",
           "GOB",
           "BGO"});
    board->GenerateBoard();
    EXPECT_FALSE(board->FindHint()) << "the new grid has no move";
}

TEST_F(HintTest, ASearchAfterTheGridIsBuiltAgainOfTheSameSizeReadsTheNewCells) {
    // The new grid puts no piece in any cell, so no piece is written; the old grid's pieces
    // live on in its cells, which the board no longer has.
    Level({"RRBRG",
           "GBOGO"},
          {1, 2, 3, 5});
    Open();
    ASSERT_TRUE(board->FindHint());
    levelData = LevelLoader();
    Level({"-----",
           "-----"});
    board->GenerateBoard();
    EXPECT_FALSE(board->FindHint()) << "the new grid has no piece";
    EXPECT_TRUE(board->hintItems.empty());
}

struct ColorCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> hint;
    std::vector<int> cages;  // cell numbers whose pieces are caged
    int color;
};

class ColorHintTest : public HintTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorHintTest, FindsTheOnlyMove) {
    const ColorCase& c = GetParam();
    Level(c.rows, {c.color});
    for (int cell : c.cages) levelData.cageLayerData[static_cast<std::size_t>(cell)] = CAGE_TYPE::CAGE_1;
    Open();
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ColorHintTest,
    ::testing::Values(
        // Pattern 1 at (2,2): R from (3,2) up next to R R on the left.
        ColorCase{"MoverBelowPartnersLeft", {"BGOP", "GOPY", "RRBG", "BGRO"}, {{3, 2}, {2, 1}, {2, 0}}, {}, 5},
        // Pattern 13 with four neighbours of which only the bottom one moves.
        ColorCase{"FourAroundOnlyBottomMoves", {"BcRcB", "GRPRG", "BcRcO"}, {{1, 1}, {1, 3}, {2, 2}}, {2, 6, 8}, 5},
        // Pattern 13 with three: the odd one out (left) moves between the column pair.
        ColorCase{"ThreeAroundOddOneMoves", {"BGYP", "GBOY", "OGPY", "BYOP"}, {{1, 0}, {0, 1}, {2, 1}}, {}, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HintTest, EveryLineShapeIsFound) {
    // A mover one step from the swapped cell and two partners in line beyond it, as offsets
    // from the swapped cell (2, 2) of a board with no other red piece.
    struct Shape {
        int moverI, moverJ, partner1I, partner1J, partner2I, partner2J;
    };
    const std::vector<Shape> shapes = {
        {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
        {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
        {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
    };
    for (const Shape& shape : shapes) {
        std::vector<std::string> rows = {"BGOPB", "GOPBG", "OPBGO", "PBGOP", "BGOPB"};
        const std::vector<std::pair<int, int>> hint = {{2 + shape.moverI, 2 + shape.moverJ},
                                                       {2 + shape.partner1I, 2 + shape.partner1J},
                                                       {2 + shape.partner2I, 2 + shape.partner2J}};
        for (const auto& [i, j] : hint) rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = 'R';
        levelData = LevelLoader();
        Level(rows, {5});
        Open();
        ASSERT_TRUE(board->GetHintByColor()) << rows[0] << "/" << rows[1] << "/" << rows[2] << "/" << rows[3];
        EXPECT_EQ(HintCells(), hint) << "mover at " << shape.moverI << ", " << shape.moverJ;
        EXPECT_EQ(board->hintMove.target.get(), board->GetNode(2, 2));
    }
}

TEST_F(HintTest, ColourPlanesFindWhatTheCellByCellSearchFinds) {
    // The search picks out candidates for colours 0 … 31 a column at a time and looks at any
    // other colour cell by cell: the same boards, searched with the same draws, once with
    // their colours and once with every colour moved out of that range, give the same hint.
    Level({"BGOPBGOP",
           "GO#BGcPB",
           "OPBGOPBG",
           "PBGcPBG#",
           "BGOPBGOP",
           "GcPBG#BG",
           "OPBGOPBc"},
          {1, 2, 3, 4});
    for (int cell : {3, 12, 26, 41, 50})
        levelData.cageLayerData[static_cast<std::size_t>(cell)] = CAGE_TYPE::CAGE_1;
    Open();
    struct Found {
        bool any;
        std::vector<std::pair<int, int>> cells;
        std::pair<int, int> mover, target;
        bool operator==(const Found&) const = default;
    };
    const auto search = [&](std::uint64_t seed) {
        // The same colour order and draws for both: the search shuffles the level's colours.
        const std::vector<int> colors = levelData.usingColors;
        board->hintRandom.Seed(seed);
        Found found{board->GetHintByColor(), HintCells(), {-1, -1}, {-1, -1}};
        levelData.usingColors = colors;
        if (found.any) {
            found.mover = {board->hintMove.mover->node->i, board->hintMove.mover->node->j};
            found.target = {board->hintMove.target->i, board->hintMove.target->j};
        }
        return found;
    };
    const auto moveColours = [&](int by) {
        for (int& color : levelData.usingColors) color += by;
        for (Node* cell : board->nodes)
            if (Item* piece = cell->item.get(); piece && piece->Matchable()) piece->color += by;
        board->PieceChanged();
    };
    int hinted = 0;
    for (int pass = 0; pass < 60; ++pass) {
        for (Node* cell : board->nodes)
            if (Item* piece = cell->item.get(); piece && piece->Matchable())
                piece->color = 1 + engine.random.Range(0, 4);
        board->PieceChanged();
        const auto seed = static_cast<std::uint64_t>(pass);
        const Found planes = search(seed);
        moveColours(40);
        EXPECT_EQ(search(seed), planes) << "pass " << pass;
        moveColours(-40);
        hinted += planes.any;
    }
    EXPECT_GT(hinted, 0);
}

TEST_F(HintTest, ABoardTallerThanAColumnPlaneIsSearchedToItsLastRow) {
    // Seventy rows without a red piece but for one move at the bottom: R from (68, 1) up next
    // to the two on its left.
    std::vector<std::string> rows;
    for (int i = 0; i < 70; ++i)
        rows.push_back(std::string("BGOPBGOPB").substr(static_cast<std::size_t>(i % 4), 6));
    rows[67] = "RRBGOP";
    rows[68] = "GORBGO";
    Level(rows, {5});
    Open();
    ASSERT_TRUE(board->GetHintByColor());
    EXPECT_EQ(HintCells(), (std::vector<std::pair<int, int>>{{68, 2}, {67, 1}, {67, 0}}));
    EXPECT_EQ(board->hintMove.target.get(), board->GetNode(67, 2));
}

// What a hint search leaves behind: its answer, the colour order it shuffled and the
// generator's next draw.
struct SearchResult {
    bool any = false;
    std::vector<const Item*> items;
    const Item* mover = nullptr;
    const Node* target = nullptr;
    std::vector<int> colors;
    int nextDraw = 0;
    bool operator==(const SearchResult&) const = default;
};

class HintMemoTest : public HintTest {
protected:
    // FindHint with the hint stream seeded with `seed` and the level's colours in `colors`.
    SearchResult Search(std::uint64_t seed, const std::vector<int>& colors) {
        board->hintRandom.Seed(seed);
        levelData.usingColors = colors;
        SearchResult result;
        result.any = board->FindHint();
        for (const auto& piece : board->hintItems) result.items.push_back(piece.get());
        result.mover = board->hintMove.mover.get();
        result.target = board->hintMove.target.get();
        result.colors = levelData.usingColors;
        result.nextDraw = board->hintRandom.Range(0, 1 << 30);
        return result;
    }
    // The same search on a board the memo takes as changed.
    SearchResult FreshSearch(std::uint64_t seed, const std::vector<int>& colors) {
        board->PieceChanged();
        return Search(seed, colors);
    }
};

TEST_F(HintMemoTest, ARepeatedSearchAnswersAsAFreshOneAfterRandomChanges) {
    Level({".......", ".......", ".......", ".......", ".......", ".......", "......."}, {1, 2, 3, 4, 5});
    OpenAndWait();
    const std::vector<int> colors = levelData.usingColors;
    int specials = 0, colourHints = 0;
    for (int pass = 0; pass < 150; ++pass) {
        // A few pieces change through the game's own writers; every other pass starts from
        // plain cookies, so that colour hints come as often as pairs of specials.
        if (pass % 2 == 0)
            for (Node* cell : board->nodes)
                if (Item* piece = cell->item.get(); piece && !piece->IsCookie()) piece->GenerateColor(0);
        engine::Random changes(static_cast<std::uint64_t>(pass));
        for (int change = 0; change < 3; ++change) {
            Item* piece = board->nodes[static_cast<std::size_t>(changes.Range(0, 49))]->item.get();
            if (!piece) continue;
            const int kind = changes.Range(0, 8);
            if (kind == 0 && piece->IsCookie()) piece->ChangeType(Item::GetRowBreaker(piece->type));
            else if (kind == 1 && piece->IsCookie()) piece->ChangeType(Item::GetColumnBreaker(piece->type));
            else if (kind == 2) piece->ChangeToRainbow();
            else piece->GenerateColor(piece->color);
        }
        const auto seed = static_cast<std::uint64_t>(pass);
        const SearchResult first = Search(seed, colors);
        EXPECT_EQ(Search(seed, colors), first) << "pass " << pass << ": the same draw";
        // Another draw shuffles the colours otherwise: colours not searched before come first.
        const SearchResult shuffled = Search(seed + 1000, colors);
        EXPECT_EQ(FreshSearch(seed + 1000, colors), shuffled) << "pass " << pass << ": another draw";
        if (pass % 5 == 4) {
            // Without the special effects nothing combines: a pair's hint no longer holds.
            const auto noEffects = SpecialEffects::instance.Unbind();
            const SearchResult alone = Search(seed, colors);
            EXPECT_EQ(FreshSearch(seed, colors), alone) << "pass " << pass << ": no combinations";
        }
        // A rainbow or breaker hint shows one or two pieces, a colour hint three.
        (first.items.size() <= 2 ? specials : colourHints) += first.any;
    }
    levelData.usingColors = colors;
    EXPECT_GT(specials, 0);
    EXPECT_GT(colourHints, 0);
}

TEST_F(HintMemoTest, WhatDiesWithoutAWriterIsSeenByTheNextSearch) {
    // The piece at (0, 3) moves into (0, 2) next to the two reds, unless its cage holds it.
    for (const bool caged : {false, true}) {
        levelData = LevelLoader();
        Level({"RRBRG",
               "GBOGO",
               "OGPOB"},
              {1, 2, 3, 5});
        if (caged) levelData.cageLayerData[3] = CAGE_TYPE::CAGE_1;
        OpenAndWait();
        const std::vector<int> colors = levelData.usingColors;
        Search(7, colors);
        // The piece or its cage goes without any writer of the cells: its object is
        // destroyed, and the cell's handle of it reads empty.
        Node* cell = board->GetNode(0, 3);
        engine.Destroy(caged ? cell->cage->gameObject : cell->item->gameObject);
        engine.Step(1.0f / 60);
        ASSERT_EQ(caged ? static_cast<bool>(cell->cage) : static_cast<bool>(cell->item), false);
        const SearchResult after = Search(7, colors);
        EXPECT_EQ(FreshSearch(7, colors), after) << (caged ? "the cage died" : "the piece died");
        EXPECT_TRUE(!after.any || after.mover);
        for (const Item* piece : after.items) EXPECT_NE(piece, nullptr) << "a dead piece was proposed";
    }
}

TEST_F(HintTest, NoMoveMeansNoHint) {
    Level({"BGO",
           "OBG",
           "GOB"},
          {1, 2, 3});
    Open();
    EXPECT_FALSE(board->FindHint());
    EXPECT_TRUE(board->hintItems.empty());
}

TEST_F(HintTest, DeadBoardIsRecolouredAndPlayGoesOn) {
    Level({"BGO",
           "OBG",
           "GOB"},
          {1, 2, 3});
    Open();
    // The search right after the target popup finds nothing.
    RunUntil([&] { return board->state == GAME_STATE::NO_MATCHES_REGENERATING; });
    RunUntil([&] { return board->state == GAME_STATE::WAITING_USER_SWAP && !board->lockSwap && board->IsStill(); });
    EXPECT_TRUE(board->FindHint());
    EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
    EXPECT_NEAR(board->gameObject->localPosition.x, 0, 1e-4);
    EXPECT_FALSE(board->levelLost);
    EXPECT_FALSE(board->unplayable);
}

// A search waiting for the lock, as one started at the end of the move before the last, must
// not run once the level has moved on meanwhile (here, to the end-of-level auto-play): on a
// board without a move it would regenerate it and hand the finished level back to the player.
TEST_F(HintTest, ASearchWaitingForTheLockStaysAwayFromTheAutoPlay) {
    Level({"BGO", "OBG", "GOB"}, {1, 2, 3});
    Open();
    board->lockSwap = true;  // a move still resolving when the search starts
    RunUntil([&] { return board->state == GAME_STATE::WAITING_USER_SWAP; });
    Frames(3);
    ASSERT_EQ(board->checkHintCall, 1) << "the search waits";
    board->state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    board->lockSwap = false;
    Frames(120);
    EXPECT_EQ(board->state, GAME_STATE::PRE_WIN_AUTO_PLAYING);
    EXPECT_NEAR(board->gameObject->localPosition.x, 0, 1e-4) << "the board slid out to be recoloured";
}

TEST_F(HintTest, ABoardThatNoRecolouringCanSaveEndsInsteadOfLooping) {
    // Two movable cookies among chocolate: no colour pattern can ever form.
    Level({"Bcc",
           "cGc",
           "ccc"});
    Open();
    RunUntil([&] { return board->levelLost; }, 120);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_FALSE(board->lockSwap);
    EXPECT_TRUE(board->unplayable);
}

}  // namespace
}  // namespace board::testing
