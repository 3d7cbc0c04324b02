// Runs, the special pieces a destroy step assigns, and the recolouring of a fresh board.
#include "play_fixture.h"

namespace board::testing {
namespace {

class MatchTest : public PlayFixture {
protected:
    std::vector<int> Cells(const board::Run& run) const {
        std::vector<int> cells;
        for (const Item* piece : run) cells.push_back(piece->node->OrderOnBoard());
        return cells;
    }
    // The destroy step's special-piece rules over the board's runs.
    void AssignSpecials() {
        const RunList all = board->GetMatches(FIND_DIRECTION::NONE, 3);
        std::vector<board::Run> runs(all.begin(), all.end());
        for (const board::Run& run : runs) {
            if (run.size() == 3 && runs.size() > 3)
                board->SetBombBreakerOrXBreakerCombine(board->GetMatches(FIND_DIRECTION::ROW, 3));
            else if (run.size() == 4)
                board->SetColRowBreakerCombine(run);
            else if (run.size() >= 5)
                board->SetRainbowCombine(run);
        }
    }
};

TEST_F(MatchTest, ARunIsListedOnceFromEachOfItsCells) {
    Level({"BBBG",
           "GOPO"});
    Open();
    const RunList all = board->GetMatches(FIND_DIRECTION::NONE, 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Cells(all[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Cells(all[1]), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Cells(all[2]), (std::vector<int>{2, 1, 0}));
}

TEST_F(MatchTest, RowRunWinsOverColumnRunThroughTheSameCell) {
    Level({"BBB",
           "BOP",
           "BGO"});
    Open();
    board::Run run;
    board->GetNode(0, 0)->FindMatches(FIND_DIRECTION::NONE, 3, run);
    EXPECT_EQ(Cells(run), (std::vector<int>{0, 1, 2}));
    board->GetNode(1, 0)->FindMatches(FIND_DIRECTION::NONE, 3, run);
    EXPECT_EQ(Cells(run), (std::vector<int>{3, 0, 6}));
}

TEST_F(MatchTest, DestroyingPiecesAndCollectiblesBreakRuns) {
    Level({"BBBG",
           "GOPO"});
    Open();
    At(0, 1)->destroying = true;
    EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
}

struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    int i, j;  // the cell that gets the special piece
    ITEM_TYPE next;
};

class ShapeTest : public MatchTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, DestroyStepMarksTheSpecialPiece) {
    const ShapeCase& c = GetParam();
    Level(c.rows);
    Open();
    AssignSpecials();
    int marked = 0;
    for (Node* cell : board->nodes) marked += cell->item && cell->item->next != ITEM_TYPE::NONE;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(At(c.i, c.j)->next, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"RowOfFour", {"GPOP", "BBBB", "POGO"}, 1, 0, ITEM_TYPE::COOKIE_1_COLUMN_BREAKER},
        ShapeCase{"ColumnOfFour", {"GRO", "GOP", "GRO", "GPR"}, 0, 0, ITEM_TYPE::COOKIE_2_ROW_BREAKER},
        ShapeCase{"RowOfFive", {"POPOP", "RRRRR", "OPOPO"}, 1, 2, ITEM_TYPE::COOKIE_RAINBOW},
        ShapeCase{"ColumnOfFive", {"PY", "PO", "PY", "PO", "PY"}, 0, 0, ITEM_TYPE::COOKIE_RAINBOW},
        ShapeCase{"Plus", {"GBG", "BBB", "GBG"}, 1, 1, ITEM_TYPE::COOKIE_1_X_BREAKER},
        ShapeCase{"L", {"BGO", "BOG", "BBB", "GOP"}, 2, 0, ITEM_TYPE::COOKIE_1_BOMB_BREAKER},
        ShapeCase{"TOnTheTopRow", {"BBB", "GBG", "OBO"}, 0, 1, ITEM_TYPE::COOKIE_1_BOMB_BREAKER}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MatchTest, ASingleRunOfThreeMarksNothing) {
    Level({"BBBO", "OGPG"});
    Open();
    AssignSpecials();
    for (Node* cell : board->nodes) EXPECT_EQ(cell->item->next, ITEM_TYPE::NONE);
}

TEST_F(MatchTest, FreshBoardOfRandomCookiesHasNoRun) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        Level(std::vector<std::string>(9, "........."), {1, 2, 3});
        Open();
        EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty()) << "seed " << seed;
    }
}

TEST_F(MatchTest, FixedRunsThatCannotBeRecolouredDoNotHangTheStart) {
    // Only one colour in play: no recolouring can break the runs.
    Level({"BBB.", "...."}, {1});
    Open();
    EXPECT_FALSE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty());
    EXPECT_EQ(Picture()[0], "BBBB");
}

TEST_F(MatchTest, RecolouringAvoidsTheExcludedColourWhenNoColourFitsTheNeighbours) {
    Level({"GBG", "G.G"}, {1, 2});
    Open();
    // Above is B, left and right are G: nothing qualifies; the fallback still avoids `except`.
    for (int round = 0; round < 20; ++round) {
        At(1, 1)->GenerateColor(2);
        EXPECT_EQ(At(1, 1)->color, 1);
        EXPECT_EQ(At(1, 1)->type, ITEM_TYPE::COOKIE_1);
    }
}

}  // namespace
}  // namespace board::testing
