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
    // Every scan lists exactly the runs its cells find on their own, in cell order.
    void ExpectScanOfWhatCellsFind(const std::string& when) {
        for (const auto direction : {FIND_DIRECTION::NONE, FIND_DIRECTION::ROW, FIND_DIRECTION::COLUMN}) {
            for (int matches : {1, 2, 3, 4, 7}) {
                std::vector<std::vector<int>> expected;
                board::Run run;
                for (Node* cell : board->nodes)
                    if (cell->FindMatches(direction, matches, run) && static_cast<int>(run.size()) >= matches)
                        expected.push_back(Cells(run));
                std::vector<std::vector<int>> scanned;
                for (const board::Run& found : board->GetMatches(direction, matches)) scanned.push_back(Cells(found));
                EXPECT_EQ(scanned, expected)
                    << when << ", direction " << static_cast<int>(direction) << ", matches " << matches;
            }
        }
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

// Crowded boards of three colours with holes, gaps and pieces already going off: one of a
// usual size, and rows as long as the scan tells stretches apart on and longer.
std::vector<std::string> CrowdedBoard(int columns) {
    const std::vector<std::string> pattern = {"RRGRRBR", "RG#GBBB", "RRRGB_G",
                                              "BGGGBRG", "RRBRGGG", "BRRRBGR"};
    std::vector<std::string> rows;
    for (const std::string& line : pattern) {
        std::string row;
        while (static_cast<int>(row.size()) < columns) row += line;
        rows.push_back(row.substr(0, static_cast<std::size_t>(columns)));
    }
    return rows;
}

class CrowdedBoardTest : public MatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrowdedBoardTest, TheBoardScanListsWhatEachCellFindsOnItsOwn) {
    Level(CrowdedBoard(GetParam()));
    Open();
    for (int pass = 0; pass < 30; ++pass) {
        for (Node* cell : board->nodes) {
            if (Item* piece = cell->item.get()) {
                piece->color = 1 + engine.random.Range(0, 3);
                piece->destroying = engine.random.Range(0, 8) == 0;
            }
        }
        board->PieceChanged();  // as every writer of the cells does
        ExpectScanOfWhatCellsFind("pass " + std::to_string(pass));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, CrowdedBoardTest, ::testing::Values(7, 64, 70));

// The scan keeps the cells as it took them and takes again only those a writer named since:
// through a play it lists, at every frame, what the cells hold then. Runs of one show every
// cell that may join a run.
TEST_F(MatchTest, ThroughAPlayTheScanReadsTheCellsAsTheyAreEachFrame) {
    MixedLevel();
    OpenAndWait();
    const auto bot = MakeBot(BotKind::GOAL, 5);
    const int frames = PlayFrameByFrame(*bot, 20, [&](const std::string& when) {
        for (const int matches : {1, 3}) {
            std::vector<std::vector<int>> expected, scanned;
            board::Run run;
            for (Node* cell : board->nodes)
                if (cell->FindMatches(FIND_DIRECTION::NONE, matches, run) &&
                    static_cast<int>(run.size()) >= matches)
                    expected.push_back(Cells(run));
            for (const board::Run& found : board->GetMatches(FIND_DIRECTION::NONE, matches))
                scanned.push_back(Cells(found));
            ASSERT_EQ(scanned, expected) << when << ", runs of " << matches;
        }
    });
    EXPECT_GT(frames, 500);
}

TEST_F(MatchTest, AScanAfterTheGridChangesShapeReadsNoCellOfTheOldGrid) {
    // Both grids take the same room with their frame: the old grid's B at (0, 3) and (1, 1)
    // lie where the new frame ends the new grid's row of B.
    Level({"GOPB",
           "PBGO",
           "OGBP"});
    Open();
    ExpectScanOfWhatCellsFind("old grid");
    levelData = LevelLoader();
    Level({"GOP",
           "BBB",
           "OPG",
           "GOP"});
    board->GenerateBoard();
    ExpectScanOfWhatCellsFind("new grid");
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
    board->RunCellChanged(*At(0, 1)->node);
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

TEST_P(ShapeTest, TheCycleMarksTheSamePieceAsItStartsDestroying) {
    const ShapeCase& c = GetParam();
    Level(c.rows);
    Open();
    board->FindMatches();  // the first destroy step runs before the cycle waits
    int marked = 0;
    for (Node* cell : board->nodes) marked += cell->item && cell->item->next != ITEM_TYPE::NONE;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(At(c.i, c.j)->next, c.next);
    EXPECT_TRUE(At(c.i, c.j)->destroying);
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
        ShapeCase{"TOnTheTopRow", {"BBB", "GBG", "OBO"}, 0, 1, ITEM_TYPE::COOKIE_1_BOMB_BREAKER},
        // Every orientation of the T and the L, away from the top and bottom rows.
        ShapeCase{
            "TStemDown", {"GOPGO", "OBBBP", "PGBOG", "GOBPO", "OPGOP"}, 1, 2, ITEM_TYPE::COOKIE_1_X_BREAKER},
        ShapeCase{
            "TStemUp", {"GOPGO", "OPBOP", "PGBPG", "GBBBO", "OPGOP"}, 3, 2, ITEM_TYPE::COOKIE_1_X_BREAKER},
        ShapeCase{
            "TStemRight", {"GOPGO", "OBGOP", "PBBBG", "GBOPO", "OPGOP"}, 2, 1, ITEM_TYPE::COOKIE_1_X_BREAKER},
        ShapeCase{
            "TStemLeft", {"GOPGO", "OPGBP", "PBBBG", "GOPBO", "OPGOP"}, 2, 3, ITEM_TYPE::COOKIE_1_X_BREAKER},
        ShapeCase{"LCornerTopLeft",
                  {"GOPGO", "OBBBP", "PBGOG", "GBOPO", "OPGOP"},
                  1,
                  1,
                  ITEM_TYPE::COOKIE_1_BOMB_BREAKER},
        ShapeCase{"LCornerTopRight",
                  {"GOPGO", "OBBBP", "PGOBG", "GOPBO", "OPGOP"},
                  1,
                  3,
                  ITEM_TYPE::COOKIE_1_BOMB_BREAKER},
        ShapeCase{"LCornerBottomRight",
                  {"GOPGO", "OPGBP", "PGOBG", "GBBBO", "OPGOP"},
                  3,
                  3,
                  ITEM_TYPE::COOKIE_1_BOMB_BREAKER},
        ShapeCase{"TOnTheBottomRow",
                  {"GOPGO", "OPGOP", "PGBPG", "GOBPO", "OBBBP"},
                  4,
                  2,
                  ITEM_TYPE::COOKIE_1_BOMB_BREAKER}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MatchTest, TheCycleMarksEveryShapeOfAWave) {
    // Two shapes, four runs of three: the destroy step goes over the row runs once per
    // run of three, and a pass that stops at an X breaker leaves the other shape to the next.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::pair<std::pair<int, int>, ITEM_TYPE>> marked;
    } cases[] = {
        {"two pluses",
         {"OBOPGP",
          "BBBGGG",
          "OBOPGP"},
         {{{1, 1}, ITEM_TYPE::COOKIE_1_X_BREAKER}, {{1, 4}, ITEM_TYPE::COOKIE_2_X_BREAKER}}},
        {"two Ls",
         {"BOPGOP",
          "BPOGPO",
          "BBBGGG",
          "OPOPOP"},
         {{{2, 0}, ITEM_TYPE::COOKIE_1_BOMB_BREAKER}, {{2, 3}, ITEM_TYPE::COOKIE_2_BOMB_BREAKER}}},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        Level(c.rows);
        Open();
        board->FindMatches();
        std::size_t marked = 0;
        for (Node* cell : board->nodes) marked += cell->item && cell->item->next != ITEM_TYPE::NONE;
        EXPECT_EQ(marked, c.marked.size()) << c.name;
        for (const auto& [cell, next] : c.marked)
            EXPECT_EQ(At(cell.first, cell.second)->next, next)
                << c.name << " at " << cell.first << "," << cell.second;
    }
}

TEST_F(MatchTest, ARunTheDropFormsIsDestroyedInTheSameMove) {
    // The R row goes; column 0 falls by one and lines up its three B.
    Level({"BGOP",
           "BOGY",
           "RRRY",
           "BPBO"});
    Open();
    const std::vector<engine::Ref<Item>> blues = {At(0, 0), At(1, 0), At(3, 0)};
    board->FindMatches();
    RunUntil([&] { return board->IsStill(); });
    for (const auto& blue : blues) EXPECT_FALSE(blue) << "a B of the formed column is still there";
    EXPECT_GE(board->dropTime, 1);
}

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
