// A whole drop step: which pieces start falling, refills under obstacles, and what the
// refill from the top leaves empty.
#include "play_fixture.h"

#include <algorithm>
#include <random>

namespace board::testing {
namespace {

using engine::Vec3;

class DropTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        settings.showHint = false;
    }
    Vec3 CellPosition(int i, int j) const { return board->NodeLocalPosition(i, j); }
    void ExpectAllInTheirCells() {
        for (int i = 0; i < levelData.row; ++i)
            for (int j = 0; j < levelData.column; ++j)
                if (Item* piece = At(i, j)) {
                    EXPECT_NEAR(piece->gameObject->localPosition.x, CellPosition(i, j).x, Item::kAtCell) << i << "," << j;
                    EXPECT_NEAR(piece->gameObject->localPosition.y, CellPosition(i, j).y, Item::kAtCell) << i << "," << j;
                }
    }
};

TEST_F(DropTest, OnlyPiecesAwayFromTheirCellsStartFalling) {
    Level({"BGO",
           "PBG"});
    Open();
    const float near = Item::kAtCell / 2, away = Item::kAtCell * 2;
    At(0, 0)->gameObject->localPosition = CellPosition(0, 0) + Vec3(near, -near, 0);
    At(0, 1)->gameObject->localPosition = CellPosition(0, 1) + Vec3(away, 0, 0);  // beside it, as in mid-swap
    At(1, 0)->gameObject->localPosition = CellPosition(1, 0) + Vec3(0, 2 * Board::kNodeSize, 0);
    At(0, 2)->dropPath = {CellPosition(0, 2), CellPosition(0, 2)};  // a refill path, though in place
    board->DropItems();
    const std::vector<std::vector<bool>> falling = {{false, true, true}, {true, false, false}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(At(i, j)->dropping, falling[i][j]) << i << "," << j;
    EXPECT_EQ(board->droppingItems, 3);

    board->DropItems();  // falls under way are not started again
    EXPECT_EQ(board->droppingItems, 3);
    RunUntil([&] { return board->droppingItems == 0; });
    ExpectAllInTheirCells();
    EXPECT_TRUE(At(0, 2)->dropPath.empty());
}

TEST_F(DropTest, CellsNoNewPieceReachesAreRefilledDiagonally) {
    Level({"GcR",
           "B-Y",
           "OPO"});
    Open();
    board->Drop();
    // (1,1) takes G from the upper left along a path; column 0 gets a new piece on top.
    ASSERT_NE(At(1, 1), nullptr);
    EXPECT_EQ(At(1, 1)->type, ITEM_TYPE::COOKIE_2);
    EXPECT_TRUE(At(1, 1)->dropping);
    ASSERT_NE(At(0, 0), nullptr);
    RunUntil([&] { return board->droppingItems == 0; });
    EXPECT_EQ(Picture()[1][1], 'G');
    EXPECT_EQ(Picture()[0][1], 'c');
    ExpectAllInTheirCells();
}

// The source search and its route as the rules read, walked afresh at every cell.
bool FreePassage(const Node* cell) {
    return cell && !cell->item && cell->CanGoThrough();
}
bool HoldsMovable(const Node* cell) {
    return cell && cell->item && cell->item->Movable();
}

Node* PlainSource(Node* cell) {
    if (FreePassage(cell->TopNeighbor()))
        if (Node* source = PlainSource(cell->TopNeighbor())) return source;
    for (Node* diagonal : {cell->TopLeftNeighbor(), cell->TopRightNeighbor()}) {
        if (FreePassage(diagonal)) {
            if (Node* source = PlainSource(diagonal)) return source;
        } else if (HoldsMovable(diagonal)) {
            return diagonal;
        }
    }
    return nullptr;
}

void PlainRoute(Node* cell, std::vector<std::pair<int, int>>& route) {
    route.emplace_back(cell->i, cell->j);
    if (FreePassage(cell->TopNeighbor()) && PlainSource(cell->TopNeighbor()))
        return PlainRoute(cell->TopNeighbor(), route);
    for (Node* diagonal : {cell->TopLeftNeighbor(), cell->TopRightNeighbor()}) {
        if (FreePassage(diagonal)) {
            if (PlainSource(diagonal)) return PlainRoute(diagonal, route);
        } else if (HoldsMovable(diagonal)) {
            return;
        }
    }
}

TEST_F(DropTest, TheSourceSearchFindsWhatThePlainRulesFind) {
    int found = 0, routesLongerThanOne = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        engine.random.Seed(seed);
        std::mt19937 draw(static_cast<std::uint32_t>(seed));
        const int rows = 3 + static_cast<int>(draw() % 6), columns = 2 + static_cast<int>(draw() % 5);
        std::vector<std::string> picture(static_cast<std::size_t>(rows));
        for (auto& row : picture)
            for (int j = 0; j < columns; ++j) row += "#__---cBGO"[draw() % 10];
        levelData = LevelLoader();
        Level(picture);
        Open();
        for (Node* cell : board->nodes) {
            if (cell->item || !cell->CanStoreItem()) continue;
            Node* expected = PlainSource(cell);
            ASSERT_EQ(cell->GetSourceNode(), expected)
                << "seed " << seed << " cell " << cell->i << "," << cell->j;
            if (!expected) continue;
            ++found;
            std::vector<std::pair<int, int>> route;
            PlainRoute(cell, route);
            std::vector<Vec3> path;
            cell->GetMovePath(path);
            ASSERT_EQ(path.size(), route.size()) << "seed " << seed;
            for (std::size_t k = 0; k < route.size(); ++k)
                EXPECT_EQ(path[k], CellPosition(route[k].first, route[k].second)) << "seed " << seed;
            routesLongerThanOne += route.size() > 1;
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(routesLongerThanOne, 20);
}

// Under a row of holes, seventeen pass-through rows: the empty cell at the bottom is fed
// from the only piece above them, up its column and across at the top.
TEST_F(DropTest, ARefillClimbsATallStackOfPassThroughRows) {
    std::vector<std::string> picture = {"#B#"};
    for (int k = 0; k < 17; ++k) picture.push_back("___");
    picture.push_back("-cc");
    Level(picture);
    Open();
    Item* piece = At(0, 1);
    Node* bottom = board->GetNode(18, 0);
    EXPECT_EQ(bottom->GetSourceNode(), board->GetNode(0, 1));
    std::vector<Vec3> path;
    bottom->GetMovePath(path);
    ASSERT_EQ(path.size(), 18u);  // the bottom cell and the column's pass-through cells
    EXPECT_EQ(path.front(), CellPosition(18, 0));
    EXPECT_EQ(path.back(), CellPosition(1, 0));
    board->Drop();
    EXPECT_EQ(At(18, 0), piece);
    EXPECT_NE(At(0, 1), piece);  // a new piece enters there
    RunUntil([&] { return board->droppingItems == 0; });
    ExpectAllInTheirCells();
}

// A caged piece is held in its cell: it does not fall, and a piece above it falls no
// further than the cell over it.
TEST_F(DropTest, CagedPiecesHoldTheirCellsAndStopThePiecesAbove) {
    struct Case {
        const char* what;
        std::vector<std::string> board;  // one column
        std::vector<int> cagedRows;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"nothing caged", {"B", "G", "-"}, {}, {"-", "B", "G"}},
        {"a caged piece over a gap", {"B", "G", "-"}, {1}, {"B", "G", "-"}},
        {"a gap over a caged piece", {"B", "-", "G", "-"}, {2}, {"-", "B", "G", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelData = LevelLoader();
        Level(c.board);
        for (int i : c.cagedRows) levelData.cageLayerData[static_cast<std::size_t>(i)] = CAGE_TYPE::CAGE_1;
        Open();
        board->SetDropTargets();
        EXPECT_EQ(Picture(), c.after);
        for (int i : c.cagedRows) EXPECT_TRUE(board->GetNode(i, 0)->HasCage()) << "row " << i;
    }
}

TEST_F(DropTest, RefillFromTheTopTellsWhetherAStorableCellIsLeftEmpty) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        bool leftEmpty;
    };
    const std::vector<Case> cases = {
        {"open columns fill up", {"-B", "-G", "OP"}, false},
        {"a gap passes new pieces down", {"_B", "-G"}, false},
        {"under chocolate", {"Gc", "B-"}, true},
        {"under a cell without a tile", {"#B", "-G"}, true},
        {"a full board", {"BG", "OP"}, false},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        Level(c.board);
        Open();
        EXPECT_EQ(board->GenerateNewItems(true, Vec3::Zero()), c.leftEmpty) << c.what;
    }
}

// New pieces of a column start in a queue above the cells they fill, all the same number
// of rows up; pass-through cells at the top shorten the queue, and a cell under an
// immovable piece gets none while the cells above it do.
TEST_F(DropTest, NewPiecesStartInAQueueAboveTheirColumn) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<int> rowsFilled;  // in column 0, each starting `rowsUp` rows above its cell
        int rowsUp;
        bool leftEmpty;
    };
    const std::vector<Case> cases = {
        {"an empty column", {"-B", "-G", "-P"}, {0, 1, 2}, 3, false},
        {"the lowest gap only", {"OB", "PG", "-P"}, {2}, 3, false},
        {"under a pass-through top", {"_B", "-G", "-P"}, {1, 2}, 2, false},
        {"above chocolate", {"-B", "cG", "-P"}, {0}, 1, true},
        {"above chocolate, two", {"-B", "-G", "cP", "-O"}, {0, 1}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelData = LevelLoader();
        Level(c.board);
        Open();
        std::vector<Item*> before;
        for (int i = 0; i < levelData.row; ++i) before.push_back(At(i, 0));
        EXPECT_EQ(board->GenerateNewItems(true, Vec3::Zero()), c.leftEmpty);
        for (int i = 0; i < levelData.row; ++i) {
            Item* piece = At(i, 0);
            if (std::find(c.rowsFilled.begin(), c.rowsFilled.end(), i) == c.rowsFilled.end()) {
                EXPECT_EQ(piece, before[static_cast<std::size_t>(i)]) << "row " << i;
                continue;
            }
            ASSERT_NE(piece, nullptr) << "row " << i;
            EXPECT_EQ(before[static_cast<std::size_t>(i)], nullptr) << "row " << i;
            EXPECT_FLOAT_EQ(piece->gameObject->localPosition.x, CellPosition(i, 0).x) << "row " << i;
            const float startY = CellPosition(i, 0).y + c.rowsUp * Board::kNodeSize;
            EXPECT_FLOAT_EQ(piece->gameObject->localPosition.y, startY) << "row " << i;
        }
    }
}

}  // namespace
}  // namespace board::testing
