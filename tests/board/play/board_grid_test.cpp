// Grid geometry, border naming, and drop and refill on boards with holes and gaps.
#include "board/layers/tile.h"
#include "play_fixture.h"

namespace board::testing {
namespace {

// Checks the geometry of the grid, the border pieces of its tiles, and how pieces fall and new
// ones enter. Each test describes a board as rows of characters, builds it with Level and Open,
// then calls single board steps directly and reads the cells back. The fall tests depend on order:
// SetDropTargets settles the straight falls, Move then feeds what is left diagonally, and
// GenerateNewItems has to place new pieces before DropItems sets them falling.
class GridTest : public PlayFixture {};

TEST_F(GridTest, CellPositionsCentreTheGridBelowTheMiddle) {
    struct Case {
        std::vector<std::string> rows;
        int i, j;
        float x, y;
    };
    // Neighbouring cells lie 0.96 apart and the grid is centred on (0, -1). Nine columns span 8 *
    // 0.96 = 7.68, so x runs from -3.84 to 3.84; eight rows span 7 * 0.96 = 6.72, so y runs from
    // 2.36 down to -4.36.
    const std::vector<Case> cases = {
        {{"B"}, 0, 0, 0.f, -1.0f},
        {std::vector<std::string>(8, "BGOPBGOPB"), 0, 0, -3.84f, 2.36f},
        {std::vector<std::string>(8, "BGOPBGOPB"), 7, 8, 3.84f, -4.36f},
    };
    for (const Case& c : cases) {
        // Start from an empty level so that nothing of the previous case's larger or smaller grid
        // carries over.
        levelData = LevelLoader();
        Level(c.rows);
        Open();
        const engine::Vec3 p = board->NodeLocalPosition(c.i, c.j);
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.rows.size() << " rows";
        EXPECT_NEAR(p.y, c.y, 1e-4) << c.rows.size() << " rows";
        // Cells number row by row, so without a bounds check (0, column) would come out as the
        // first cell of the next row instead of null.
        EXPECT_EQ(board->GetNode(-1, 0), nullptr);
        EXPECT_EQ(board->GetNode(0, levelData.column), nullptr);
        EXPECT_EQ(board->GetNode(levelData.row, 0), nullptr);
    }
}

TEST_F(GridTest, BordersAreNamedAfterTheirNeighbours) {
    Level({"---",
           "-#-",
           "---"});
    Open();
    const auto borders = [&](int i, int j) {
        std::vector<std::string> names;
        // Names come in child order, so the comparisons below also fix the order in which the
        // borders are created.
        for (auto& child : board->GetNode(i, j)->tile->gameObject->children()) names.push_back(child->name);
        return names;
    };
    // Top-left corner tile: top and left edges with outer corners; a bevel where the hole is.
    EXPECT_EQ(borders(0, 0), (std::vector<std::string>{"top_left_corner_top", "left_top_corner_left"}));
    // Middle of the top edge, above the hole: the hole side gets a bottom border with bevels.
    EXPECT_EQ(borders(0, 1),
              (std::vector<std::string>{"top_top_top", "bottom_left_bevel_right_bevel"}));
    EXPECT_TRUE(borders(1, 1).empty());  // a cell without a tile draws nothing

    levelData = LevelLoader();
    Level({"B"});
    Open();
    EXPECT_EQ(borders(0, 0), (std::vector<std::string>{"top_left_corner_right_corner",
                                                       "bottom_left_corner_right_corner",
                                                       "left_top_corner_bottom_corner",
                                                       "right_top_corner_bottom_corner"}));
}

TEST_F(GridTest, NewPiecesEnterOnlyWhereTheWayUpIsOpen) {
    Level({"B#B_",
           "GGcG",
           "OPOP"});
    Open();
    const auto canGenerate = [&](int i, int j) { return board->GetNode(i, j)->CanGenerateNewItem(); };
    EXPECT_TRUE(canGenerate(0, 0));
    EXPECT_FALSE(canGenerate(1, 1));  // under no tile
    EXPECT_FALSE(canGenerate(2, 2));  // under chocolate
    EXPECT_TRUE(canGenerate(1, 3));   // under a pass-through gap
}

TEST_F(GridTest, StraightFallsFillTheLowestReachableCells) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
    };
    // In the first case column 0 goes from B G - P to - B G P, and R in column 1 passes the gap at
    // row 1 to land at row 2.
    const std::vector<Case> cases = {
        {"column 0 stacks, R falls through the gap, P stays above the hole",
         {"BRP-", "G_#O", "---Y", "PG-Y"},
         {"--P-", "B_#O", "GR-Y", "PG-Y"}},
        {"two empty stretches close up from the bottom",
         {"B", "-", "G", "-", "O", "-"},
         {"-", "-", "-", "B", "G", "O"}},
        {"a stack falls by the gap under it, the full cells below stay",
         {"B", "G", "-", "-", "O", "Y"},
         {"-", "-", "B", "G", "O", "Y"}},
        {"an immovable piece holds the pieces above it",
         {"B", "-", "c", "-", "G", "-"},
         {"-", "B", "c", "-", "-", "G"}},
        {"a hole further down stops the fall above it", {"B", "-", "#", "-"}, {"-", "B", "#", "-"}},
        {"a gap further down is fallen through", {"B", "-", "_", "-"}, {"-", "-", "_", "B"}},
        {"full columns and columns empty at the top stay", {"-B", "BG", "GO"}, {"-B", "BG", "GO"}},
    };
    settings.showHint = false;
    for (const Case& c : cases) {
        levelData = LevelLoader();
        Level(c.before);
        Open();
        board->SetDropTargets();
        // No frame runs before this: the pieces already belong to their new cells, whatever their
        // objects still show.
        EXPECT_EQ(Picture(), c.after) << c.what;
    }
}

TEST_F(GridTest, EmptyCellUnderChocolateIsFedDiagonallyFromTheLeftFirst) {
    settings.showHint = false;
    Level({"GcR",
           "B-Y",
           "OPO"});
    Open();
    board->SetDropTargets();
    // The straight falls left (1,1) empty because the chocolate above it cannot move. Both G and R
    // could slide in from above, and the left one wins.
    board->Move();
    // (1,1) takes G from the upper left; column 0 then gets a new piece on top.
    EXPECT_EQ(At(1, 1)->type, ITEM_TYPE::COOKIE_2);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(1, 1)->dropPath.size(), 2u);
}

TEST_F(GridTest, NewPiecesQueueAboveTheirColumnAndFallAtTheConfiguredPace) {
    settings.showHint = false;
    Level({"-B",
           "-G",
           "-O",
           "PY"});
    Open();
    board->GenerateNewItems(true, engine::Vec3::Zero());
    const float top = board->NodeLocalPosition(0, 0).y;
    // Cell i lies i cells below the top and its piece starts 3 - i cells above it, so each of the
    // three has exactly three cells to fall.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(At(i, 0)->gameObject->localPosition.y, top + (3 - i) * Board::kNodeSize, 1e-4) << i;
    const double start = engine.time.time;
    board->DropItems();
    EXPECT_EQ(board->droppingItems, 3);
    RunUntil([&] { return board->droppingItems == 0; });
    // The pieces fall together, so the time is that of one piece, with some slack for a clock that
    // advances in whole frames.
    EXPECT_NEAR(engine.time.time - start, 3 * settings.dropTime, 1.0 / 30);  // three cells each
}

TEST_F(GridTest, APieceAlreadyInItsCellDoesNotCountAsFalling) {
    Level({"BG"});
    Open();
    At(0, 0)->Drop();
    // A piece counted here without falling would keep a wait for droppingItems to reach 0 from
    // ending.
    EXPECT_EQ(board->droppingItems, 0);
    EXPECT_FALSE(At(0, 0)->dropping);
}

}  // namespace
}  // namespace board::testing
