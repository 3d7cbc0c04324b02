// Obstacles: neighbour damage, chocolate layers, cages, waffles, gingerbread, collectibles
// and marshmallows for the refill.
#include "effects_fixture.h"

namespace board::testing {
namespace {

class ObstaclesTest : public EffectsFixture {
  protected:
    // CalmLevel(5, 5) gives rows 0 to 5: the tests swap pieces in row 5, and gingerbread appears
    // there. The kinds and their weights are parallel lists, here with one entry each, and column
    // 1 is the only marked one, so a generated gingerbread can only be a GINGERBREAD_3 at (5, 1).
    // levelData is not cleared here, so a test that loops over cases resets it first.
    void GingerbreadLevel() {
        CalmLevel(5, 5);
        Target(TARGET_TYPE::GINGERBREAD, 5);
        levelData.usingGingerbreads = {ITEM_TYPE::GINGERBREAD_3};
        levelData.gingerbreadWeight = {10};
        levelData.gingerbreadMarkers = {1};
        levelData.maxGingerbread = 2;
    }
    // The first test guards the second: an empty cell gives false instead of a read through null.
    bool IsGingerbreadAt(int i, int j) const { return At(i, j) && At(i, j)->IsGingerbread(); }
};

// The four characters of `doomed` go clockwise from the top, so "x.xx" spares only the blue rock
// candy on the right. The row breaker's "xxxx" differs there because its own sweep along row 2
// reaches that cell, not because its neighbour damage ignores colour.
struct NeighbourCase {
    const char* name;
    ITEM_TYPE centre;
    bool autoPlaying;
    // Damaged or not: red rock candy above, blue rock candy right, chocolate below,
    // marshmallow left.
    std::string doomed;
};

TEST_F(ObstaclesTest, ADestroyedPieceDamagesTheObstaclesNextToIt) {
    const NeighbourCase cases[] = {
        {"red cookie: its colour of rock candy only", ITEM_TYPE::COOKIE_5, false, "x.xx"},
        {"red breaker", ITEM_TYPE::COOKIE_5_ROW_BREAKER, false, "xxxx"},  // its row takes the right one
        {"rainbow: no rock candy", ITEM_TYPE::COOKIE_RAINBOW, false, "..xx"},
        {"marshmallow: obstacles do no damage", ITEM_TYPE::MARSHMALLOW, false, "...."},
        {"red rock candy", ITEM_TYPE::ROCK_CANDY_5, false, "...."},
        {"auto-play", ITEM_TYPE::COOKIE_5, true, "...."},
    };
    for (const NeighbourCase& c : cases) {
        // A fresh description for each case, so that no piece, cage, waffle or target of the case
        // before is left in the level.
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 2, c.centre);
        Put(1, 2, ITEM_TYPE::ROCK_CANDY_5);
        Put(2, 3, ITEM_TYPE::ROCK_CANDY_1);
        Put(3, 2, ITEM_TYPE::CHOCOLATE_2_LAYER);
        Put(2, 1, ITEM_TYPE::MARSHMALLOW);
        PutWaffle(2, 2, WAFFLE_TYPE::WAFFLE_1);
        OpenAndWait();
        // The auto-play with a sweep running, which shows DESTROYING_ITEMS meanwhile.
        if (c.autoPlaying) {
            // Both fields are set by hand after the board is open and before the destroy: damage
            // to neighbours has to be held back by the auto-play flag even though the state alone
            // would look like an ordinary move.
            board->autoPlaying = true;
            board->state = GAME_STATE::DESTROYING_ITEMS;
        }
        At(2, 2)->Destroy(false);
        // Two frames are enough for the damage to mark the neighbours and too few for them to
        // vanish. That is why the loop below can read At(i, j) without a null check.
        Frames(2);
        std::string doomed;
        for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 2}, std::pair{2, 1}})
            doomed += At(i, j)->destroying ? 'x' : '.';
        EXPECT_EQ(doomed, c.doomed) << c.name;
        // The waffle breaks under cookies and specials, during the auto-play too.
        const bool breaksWaffle = c.centre != ITEM_TYPE::MARSHMALLOW && c.centre != ITEM_TYPE::ROCK_CANDY_5;
        // The waffle has one layer, so a hit removes it and leaves the node's pointer null.
        // Comparing with a bool checks both directions: cookies and specials must break it, the
        // marshmallow and the rock candy must not.
        EXPECT_EQ(board->GetNode(2, 2)->waffle.get() == nullptr, breaksWaffle) << c.name;
    }
}

// One obstacle stands alone here, so a mark on it can come only from the destroyed cookie. The
// last two cases guard the row ends: with five columns, (1, 4) is cell 1 * 5 + 4 = 9 and (2, 0) is
// cell 10, neighbours by number but not on the board.
TEST_F(ObstaclesTest, AnObstacleAloneBesideADestroyedCookieIsDamagedByItsKind) {
    struct Case {
        const char* name;
        int cookieI, cookieJ;
        ITEM_TYPE obstacle;
        int obstacleI, obstacleJ;
        bool damaged;
    } cases[] = {
        {"marshmallow above", 2, 2, ITEM_TYPE::MARSHMALLOW, 1, 2, true},
        {"chocolate to the right", 2, 2, ITEM_TYPE::CHOCOLATE_3_LAYER, 2, 3, true},
        {"rock candy of its colour below", 2, 2, ITEM_TYPE::ROCK_CANDY_5, 3, 2, true},
        {"rock candy of another colour to the left", 2, 2, ITEM_TYPE::ROCK_CANDY_2, 2, 1, false},
        {"in the corner, marshmallow beside it", 0, 0, ITEM_TYPE::MARSHMALLOW, 0, 1, true},
        {"in the corner, chocolate under it", 0, 0, ITEM_TYPE::CHOCOLATE_1_LAYER, 1, 0, true},
        {"two cells away", 2, 2, ITEM_TYPE::MARSHMALLOW, 0, 2, false},
        {"in the far corner, marshmallow above it", 4, 4, ITEM_TYPE::MARSHMALLOW, 3, 4, true},
        {"on the right edge, chocolate to the left", 1, 4, ITEM_TYPE::CHOCOLATE_1_LAYER, 1, 3, true},
        // Cell numbers run on across rows; the edges still end the row.
        {"on the right edge, marshmallow first in the next row", 1, 4, ITEM_TYPE::MARSHMALLOW, 2, 0, false},
        {"on the left edge, marshmallow last in the row above", 2, 0, ITEM_TYPE::MARSHMALLOW, 1, 4, false},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(c.cookieI, c.cookieJ, ITEM_TYPE::COOKIE_5);
        Put(c.obstacleI, c.obstacleJ, c.obstacle);
        OpenAndWait();
        At(c.cookieI, c.cookieJ)->Destroy(false);
        Frames(2);
        EXPECT_EQ(At(c.obstacleI, c.obstacleJ)->destroying, c.damaged) << c.name;
    }
}

// Three neighbours go in the same wave and each of them would damage the chocolate, yet it may
// lose one layer only. The `destroying` mark set by the first hit is what the later ones have to
// respect.
TEST_F(ObstaclesTest, ChocolateLosesOneLayerPerWaveHoweverManyNeighboursGo) {
    CalmLevel(5, 5);
    Put(2, 2, ITEM_TYPE::CHOCOLATE_4_LAYER);
    Target(TARGET_TYPE::CHOCOLATE, 10);
    OpenAndWait();
    // Held as a Ref because it turns false once the item is gone, and the wait below depends on
    // that. A bare pointer would dangle.
    engine::Ref<Item> chocolate = At(2, 2);
    // All three are destroyed with no frame stepped between them, which makes them one wave.
    for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 3}}) At(i, j)->Destroy(false);
    Frames(2);
    EXPECT_TRUE(chocolate->destroying);
    // The target falls from 10 to 9 when the hit starts, not when the piece is gone. The same
    // check at the end shows that swapping in the thinner layer does not count a second time.
    EXPECT_EQ(board->target1Left, 9);
    RunUntil([&] { return !chocolate; });
    ASSERT_NE(At(2, 2), nullptr);
    EXPECT_EQ(At(2, 2)->type, ITEM_TYPE::CHOCOLATE_3_LAYER);
    EXPECT_EQ(board->target1Left, 9);
}

// Here the chocolate is destroyed directly rather than through a neighbour. Layers 4 to 1 step
// down by one, but the 5 and 6 layer kinds leave nothing after a single hit, so the next layer
// cannot be worked out as the number less one.
TEST_F(ObstaclesTest, EachChocolateHitLeavesTheNextLayerOrNothing) {
    const std::pair<ITEM_TYPE, ITEM_TYPE> cases[] = {
        {ITEM_TYPE::CHOCOLATE_4_LAYER, ITEM_TYPE::CHOCOLATE_3_LAYER},
        {ITEM_TYPE::CHOCOLATE_3_LAYER, ITEM_TYPE::CHOCOLATE_2_LAYER},
        {ITEM_TYPE::CHOCOLATE_2_LAYER, ITEM_TYPE::CHOCOLATE_1_LAYER},
        {ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::NONE},
        {ITEM_TYPE::CHOCOLATE_5_LAYER, ITEM_TYPE::NONE},
        {ITEM_TYPE::CHOCOLATE_6_LAYER, ITEM_TYPE::NONE},
    };
    for (auto [before, after] : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 2, before);
        OpenAndWait();
        engine::Ref<Item> chocolate = At(2, 2);
        chocolate->Destroy(false);
        RunUntil([&] { return !chocolate; });
        // Read as soon as the old piece is gone. An empty cell is taken as NONE, which stands for
        // no layer left.
        EXPECT_EQ(At(2, 2) ? At(2, 2)->type : ITEM_TYPE::NONE, after) << ToString(before);
    }
}

// Three hits on one caged cookie. The first is spent on the cage: the target goes from 5 to 4,
// while the cookie, the waffle under it and the marshmallow above stay as they were. The second
// comes too soon and does nothing. The third, after destroyTime, destroys the cookie and passes on
// to the waffle and the marshmallow.
TEST_F(ObstaclesTest, ACageTakesTheHitAndFreesItsPiece) {
    CalmLevel(5, 5);
    Put(2, 2, ITEM_TYPE::COOKIE_5);
    PutCage(2, 2);
    PutWaffle(2, 2, WAFFLE_TYPE::WAFFLE_3);
    Put(1, 2, ITEM_TYPE::MARSHMALLOW);
    Target(TARGET_TYPE::CAGE, 5);
    OpenAndWait();
    // A bare pointer will do for the first two hits, which the cookie survives. The Ref needed to
    // see it vanish is taken before the third.
    Item* cookie = At(2, 2);
    EXPECT_FALSE(cookie->Movable());
    cookie->Destroy(false);
    Frames(2);
    EXPECT_EQ(board->GetNode(2, 2)->cage.get(), nullptr);
    EXPECT_EQ(board->target1Left, 4);
    EXPECT_EQ(At(2, 2), cookie);
    EXPECT_EQ(cookie->type, ITEM_TYPE::COOKIE_5);
    // Breaking the cage must leave no destroy counted: the piece stays, so nothing would later end
    // that destroy, and the board would never count as finished.
    EXPECT_EQ(board->destroyingItems, 0);
    EXPECT_EQ(board->GetNode(2, 2)->waffle->type, WAFFLE_TYPE::WAFFLE_3);
    EXPECT_FALSE(At(1, 2)->destroying);
    cookie->Destroy(false);  // the same wave: ignored
    Frames(2);
    EXPECT_EQ(At(2, 2), cookie);
    EXPECT_TRUE(cookie->Movable());
    // The freed piece goes on ignoring hits for destroyTime after its cage broke. Without this
    // wait the third Destroy would be ignored like the second, and the run below would time out.
    engine.Advance(settings.destroyTime);
    EXPECT_FALSE(cookie->destroying);
    engine::Ref<Item> freed = cookie;
    // Taken before the hit, because by the time the cookie is gone the marshmallow may be gone as
    // well. The last check therefore accepts either a vanished marshmallow or one still being
    // destroyed.
    const engine::Ref<Item> marshmallow = At(1, 2);
    cookie->Destroy(false);
    RunUntil([&] { return !freed; });
    // From three layers to two: only the hit that destroyed the cookie reached the waffle, not the
    // one that broke the cage.
    EXPECT_EQ(board->GetNode(2, 2)->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_TRUE(!marshmallow || marshmallow->destroying) << "the freed piece's neighbour took no hit";
}

TEST_F(ObstaclesTest, AWaffleLosesALayerOnlyUnderCookiesAndSpecials) {
    struct Case {
        ITEM_TYPE piece;
        WAFFLE_TYPE before, after;
        // How far the waffle target falls from 10: one for each layer lost, so a WAFFLE_3 that
        // becomes a WAFFLE_2 already counts, not just the last layer.
        int counted;
    };
    const Case cases[] = {
        {ITEM_TYPE::COOKIE_5, WAFFLE_TYPE::WAFFLE_3, WAFFLE_TYPE::WAFFLE_2, 1},
        {ITEM_TYPE::COOKIE_5, WAFFLE_TYPE::WAFFLE_2, WAFFLE_TYPE::WAFFLE_1, 1},
        {ITEM_TYPE::COOKIE_5, WAFFLE_TYPE::WAFFLE_1, WAFFLE_TYPE::NONE, 1},
        {ITEM_TYPE::COOKIE_RAINBOW, WAFFLE_TYPE::WAFFLE_2, WAFFLE_TYPE::WAFFLE_1, 1},
        {ITEM_TYPE::MARSHMALLOW, WAFFLE_TYPE::WAFFLE_3, WAFFLE_TYPE::WAFFLE_3, 0},
        {ITEM_TYPE::GINGERBREAD_5, WAFFLE_TYPE::WAFFLE_1, WAFFLE_TYPE::WAFFLE_1, 0},
        {ITEM_TYPE::CHOCOLATE_1_LAYER, WAFFLE_TYPE::WAFFLE_1, WAFFLE_TYPE::WAFFLE_1, 0},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 2, c.piece);
        PutWaffle(2, 2, c.before);
        Target(TARGET_TYPE::WAFFLE, 10);
        OpenAndWait();
        At(2, 2)->Destroy(false);
        Frames(2);
        // Null once the last layer is gone, which the comparison below reads as NONE.
        const Waffle* waffle = board->GetNode(2, 2)->waffle.get();
        EXPECT_EQ(waffle ? waffle->type : WAFFLE_TYPE::NONE, c.after) << ToString(c.piece);
        EXPECT_EQ(board->target1Left, 10 - c.counted) << ToString(c.piece);
    }
}

// A skip count of 2 takes chance out of the test, and the level allows one kind in one column, so
// the exact cell, type and colour can be checked. Success puts the count back to 0, and the second
// call fails because generatingGingerbread is now set.
TEST_F(ObstaclesTest, GingerbreadIsGeneratedInTheBottomRowOfAMarkedColumn) {
    GingerbreadLevel();
    OpenAndWait();
    board->skipGingerbreadCount = 2;  // the third chance always generates
    EXPECT_TRUE(Rules().GenerateGingerbread());
    EXPECT_TRUE(IsGingerbreadAt(5, 1));
    EXPECT_EQ(At(5, 1)->type, ITEM_TYPE::GINGERBREAD_3);
    EXPECT_EQ(At(5, 1)->color, 3);
    EXPECT_EQ(board->skipGingerbreadCount, 0);
    EXPECT_FALSE(Rules().GenerateGingerbread());  // one per move
}

TEST_F(ObstaclesTest, GingerbreadGenerationSkipsAtMostTwoChancesInARow) {
    GingerbreadLevel();
    // Raised out of the way, so that only the skip rule can turn a chance down.
    levelData.maxGingerbread = 100;
    OpenAndWait();
    int skippedInARow = 0, generated = 0;
    for (int chance = 0; chance < 40; ++chance) {
        // Clearing the flag stands in for the start of a new move. Left set, it would make each
        // later call return false.
        board->generatingGingerbread = false;
        // Counts calls that returned true, not pieces: column 1 is the only marked one, and its
        // bottom cell already holds a gingerbread after the first success.
        if (Rules().GenerateGingerbread()) {
            ++generated;
            skippedInARow = 0;
        } else {
            // Counts the skip before comparing, so a third skip in a row fails here.
            ASSERT_LT(++skippedInARow, 3);
        }
    }
    // If gingerbread came only when forced, after two skips, 40 chances would give 40 / 3 = 13.
    // More than 13 shows that some come by chance, and fewer than 40 shows that some chances are
    // skipped.
    EXPECT_GT(generated, 13);
    EXPECT_LT(generated, 40);
}

TEST_F(ObstaclesTest, NoGingerbreadIsGeneratedWhenARuleForbidsIt) {
    struct Case {
        const char* name;
        // Changes the level or the board after opening. That works because the rules read both
        // when they are called, not when the level is built. The lambdas capture nothing, so a
        // plain function pointer can hold them.
        void (*setUp)(LevelLoader&, Board&);
    };
    const Case cases[] = {
        {"no gingerbread target", [](LevelLoader& l, Board&) { l.target1Type = TARGET_TYPE::COOKIE; }},
        {"target met", [](LevelLoader&, Board& b) { b.target1Left = 0; }},
        {"one reached the top this move", [](LevelLoader&, Board& b) { b.skipGenerateGingerbread = true; }},
        {"the board holds the most", [](LevelLoader& l, Board&) { l.maxGingerbread = 0; }},
        {"no marked column", [](LevelLoader& l, Board&) { l.gingerbreadMarkers.clear(); }},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        GingerbreadLevel();
        OpenAndWait();
        c.setUp(levelData, *board);
        // At this count generation is certain unless a rule forbids it, so a false below comes
        // from the case's rule and not from a random skip.
        board->skipGingerbreadCount = 2;
        EXPECT_FALSE(Rules().GenerateGingerbread()) << c.name;
        EXPECT_EQ(Rules().GingerbreadOnBoard().size(), 0u) << c.name;
    }
}

// The climb is a swap with the piece above. The grid changes within the call, and the game objects
// follow over swapTime.
TEST_F(ObstaclesTest, GingerbreadClimbsOneCellPerMove) {
    GingerbreadLevel();
    Put(3, 1, ITEM_TYPE::GINGERBREAD_5);
    OpenAndWait();
    Item* gingerbread = At(3, 1);
    Item* above = At(2, 1);
    EXPECT_TRUE(Rules().MoveGingerbread());
    EXPECT_EQ(At(2, 1), gingerbread);
    EXPECT_EQ(At(3, 1), above);
    // Cell and piece point at each other, and both links must agree after the swap.
    EXPECT_EQ(gingerbread->node.get(), board->GetNode(2, 1));
    // The climb costs the player nothing: the level still has its 20 moves.
    EXPECT_EQ(board->moveLeft, 20);
    EXPECT_FALSE(Rules().MoveGingerbread());  // once per move
    // Waits out the swap animation with a small margin before comparing positions, since the
    // object lags behind the grid until then.
    engine.Advance(settings.swapTime + 0.05);
    const engine::Vec3 cell = board->NodeLocalPosition(2, 1);
    EXPECT_NEAR(gingerbread->gameObject->localPosition.y, cell.y, 1e-3);
}

TEST_F(ObstaclesTest, AtTheEndOfAPlayerMoveTheGingerbreadClimbs) {
    GingerbreadLevel();
    Put(3, 4, ITEM_TYPE::GINGERBREAD_5);
    OpenAndWait();
    engine::Ref<Item> gingerbread = At(3, 4);
    Drag(5, 2, 5, 3);  // the calm board's only move, away from column 4
    // The count going from 20 to 19 shows that the swap was taken. Waiting for stillness alone
    // could end before the move had begun.
    RunUntil([&] { return board->moveLeft == 19; });
    RunUntilStill();
    ASSERT_TRUE(gingerbread);
    EXPECT_EQ(gingerbread->node.get(), board->GetNode(2, 4));
    EXPECT_TRUE(board->movingGingerbread);
    // Generation is partly random, so either outcome passes: one was generated and the flag is
    // set, or the chance was skipped and the count went up. Both show that the end of the move
    // gave generation its chance.
    EXPECT_TRUE(board->generatingGingerbread || board->skipGingerbreadCount > 0);
}

// The upper one has to move first to make room for the lower. Column 1 goes from cookie, upper,
// lower to upper, lower, cookie in rows 1 to 3, the cookie being swapped down twice.
TEST_F(ObstaclesTest, TwoStackedGingerbreadBothClimb) {
    GingerbreadLevel();
    Put(2, 1, ITEM_TYPE::GINGERBREAD_5);
    Put(3, 1, ITEM_TYPE::GINGERBREAD_6);
    OpenAndWait();
    Item* upper = At(2, 1);
    Item* lower = At(3, 1);
    Item* above = At(1, 1);
    EXPECT_TRUE(Rules().MoveGingerbread());
    EXPECT_EQ(At(1, 1), upper);
    EXPECT_EQ(At(2, 1), lower);
    EXPECT_EQ(At(3, 1), above);
}

TEST_F(ObstaclesTest, GingerbreadStaysUnderAnObstacleOrInACage) {
    struct Case {
        const char* name;
        bool caged;
        // NONE stands for the ordinary cookie of the calm board, which then gets a cage of its
        // own.
        ITEM_TYPE above;
    };
    for (const Case& c :
         {Case{"under chocolate", false, ITEM_TYPE::CHOCOLATE_1_LAYER},
          Case{"caged", true, ITEM_TYPE::COOKIE_1}, Case{"under a caged cookie", false, ITEM_TYPE::NONE}}) {
        levelData = LevelLoader();
        GingerbreadLevel();
        Put(3, 1, ITEM_TYPE::GINGERBREAD_5);
        if (c.above != ITEM_TYPE::NONE)
            Put(2, 1, c.above);
        else
            PutCage(2, 1);
        if (c.caged) PutCage(3, 1);
        OpenAndWait();
        Item* gingerbread = At(3, 1);
        // The returned value is not checked here; the rule under test is that the gingerbread
        // keeps its cell.
        Rules().MoveGingerbread();
        EXPECT_EQ(At(3, 1), gingerbread) << c.name;
    }
}

// A gingerbread in row 0 has nowhere to climb and turns into the cookie of its own colour. It is
// the same item with a new type, so pointers to it stay valid, and the target stays at 5 because
// nothing was destroyed.
TEST_F(ObstaclesTest, GingerbreadAtTheTopBecomesACookieWithoutCounting) {
    GingerbreadLevel();
    Put(0, 3, ITEM_TYPE::GINGERBREAD_5);
    OpenAndWait();
    Item* gingerbread = At(0, 3);
    EXPECT_TRUE(Rules().MoveGingerbread());
    EXPECT_EQ(At(0, 3), gingerbread);
    EXPECT_TRUE(gingerbread->IsCookie());
    EXPECT_EQ(gingerbread->type, ItemRules::CookieOfColor(gingerbread->color));
    EXPECT_EQ(board->target1Left, 5);
    EXPECT_TRUE(board->skipGenerateGingerbread);
    // Even a forced chance is refused for the rest of this move, because skipGenerateGingerbread
    // outranks the count.
    board->skipGingerbreadCount = 2;
    EXPECT_FALSE(Rules().GenerateGingerbread());
}

// Two refusals and one change: a cell right under a gingerbread is left alone, and so is a piece
// that already is one, whatever kind is asked for. At (5, 4) neither holds, so type and colour
// both change.
TEST_F(ObstaclesTest, ChangingToGingerbreadKeepsExistingGingerbreadAlone) {
    GingerbreadLevel();
    Put(4, 2, ITEM_TYPE::GINGERBREAD_5);
    OpenAndWait();
    Rules().ChangeToGingerbread(*At(5, 2), ITEM_TYPE::GINGERBREAD_1);  // a gingerbread is above it
    EXPECT_FALSE(At(5, 2)->IsGingerbread());
    Rules().ChangeToGingerbread(*At(4, 2), ITEM_TYPE::GINGERBREAD_1);  // already one
    EXPECT_EQ(At(4, 2)->type, ITEM_TYPE::GINGERBREAD_5);
    // Given an effect beforehand, to show that the change resets it to NORMAL.
    At(5, 4)->effect = BREAKER_EFFECT::CROSS;
    Rules().ChangeToGingerbread(*At(5, 4), ITEM_TYPE::GINGERBREAD_2);
    EXPECT_EQ(At(5, 4)->type, ITEM_TYPE::GINGERBREAD_2);
    EXPECT_EQ(At(5, 4)->color, 2);
    EXPECT_EQ(At(5, 4)->effect, BREAKER_EFFECT::NORMAL);
}

// Two answers that look alike differ: nullopt means no collectible may enter at all, an empty list
// means they may but none is missing. Number 7 with 3 left and one on the board gives 3 - 1 = 2
// more; number 9 with 1 left and one on the board gives none. The limit counts collectibles of
// every number, so the 7 and the 9 together fill a limit of 2.
TEST_F(ObstaclesTest, CollectiblesTheRefillMayBringIn) {
    using Wanted = std::optional<std::vector<ITEM_TYPE>>;
    struct Case {
        const char* name;
        TARGET_TYPE type;
        int number, left, maxOnBoard;
        Wanted wanted;
    };
    const Case cases[] = {
        {"no collectible target", TARGET_TYPE::COOKIE, 7, 3, 5, std::nullopt},
        {"the board holds the most", TARGET_TYPE::COLLECTIBLE, 7, 3, 2, std::nullopt},
        {"two more of number 7", TARGET_TYPE::COLLECTIBLE, 7, 3, 5,
         std::vector{ITEM_TYPE::COLLECTIBLE_7, ITEM_TYPE::COLLECTIBLE_7}},
        {"enough of number 9 on the board", TARGET_TYPE::COLLECTIBLE, 9, 1, 5, std::vector<ITEM_TYPE>{}},
        {"a number no collectible has", TARGET_TYPE::COLLECTIBLE, 0, 3, 5, std::vector<ITEM_TYPE>{}},
    };
    for (const Case& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(0, 0, ITEM_TYPE::COLLECTIBLE_7);
        Put(0, 4, ITEM_TYPE::COLLECTIBLE_9);
        Target(c.type, c.left, c.number);
        levelData.collectibleMaxOnBoard = c.maxOnBoard;
        OpenAndWait();
        EXPECT_EQ(Rules().CheckGenerateCollectible(), c.wanted) << c.name;
    }
    // Only 1 to 20 name a collectible; the values just outside at both ends give NONE.
    EXPECT_EQ(Obstacles::ColorToCollectible(0), ITEM_TYPE::NONE);
    EXPECT_EQ(Obstacles::ColorToCollectible(21), ITEM_TYPE::NONE);
    EXPECT_EQ(Obstacles::ColorToCollectible(1), ITEM_TYPE::COLLECTIBLE_1);
    EXPECT_EQ(Obstacles::ColorToCollectible(20), ITEM_TYPE::COLLECTIBLE_20);
}

TEST_F(ObstaclesTest, CollectiblesEnterAtTheTopOfTheirColumnsAndLeaveThroughTheBoxes) {
    CalmLevel(5, 5);
    Target(TARGET_TYPE::COLLECTIBLE, 2, 4);
    levelData.collectibleMaxOnBoard = 1;
    levelData.collectibleGenerateMarkers = {2};
    levelData.collectibleCollectColumnMarkers = {2};
    OpenAndWait();
    bool entered = false;
    // A refill need not bring the collectible, so up to twenty are tried, and the loop stops at
    // the first that does.
    for (int refill = 0; refill < 20 && !entered; ++refill) {
        // Emptying the top row makes room for new pieces in all five columns, so one entering in
        // an unmarked column would be seen.
        for (int j = 0; j < 5; ++j) At(0, j)->Destroy(false);
        board->FindMatches();
        RunUntil([&] { return board->IsStill() && board->matching == 0; });
        for (int j = 0; j < 5; ++j) {
            // Only where generation is marked, and never more than the board may hold.
            if (At(0, j)->IsCollectible()) {
                EXPECT_EQ(j, 2);
                EXPECT_EQ(At(0, j)->type, ITEM_TYPE::COLLECTIBLE_4);
                entered = true;
            }
        }
    }
    ASSERT_TRUE(entered);
    // Down column 2 into the box under the bottom cell.
    engine::Ref<Item> collectible = At(0, 2);
    // Clears rows 1 to 5 beneath the collectible, so that it falls the whole way to the bottom of
    // the column.
    for (int i = 1; i < 6; ++i) At(i, 2)->Destroy(false);
    board->FindMatches();
    // The collectible is never destroyed by the test. Its Ref empties only because it was
    // collected, which takes the target from 2 to 1.
    RunUntil([&] { return !collectible && board->IsStill(); });
    EXPECT_EQ(board->target1Left, 1);
}

TEST_F(ObstaclesTest, ARefillTargetCountsInWhicheverSlotItIs) {
    for (int slot = 0; slot <= 4; ++slot) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        // Slot 0: no slot has it. The others hold cookie targets.
        TARGET_TYPE* types[] = {&levelData.target1Type, &levelData.target2Type, &levelData.target3Type,
                                &levelData.target4Type};
        int* amounts[] = {&levelData.target1Amount, &levelData.target2Amount, &levelData.target3Amount,
                          &levelData.target4Amount};
        // Slot 3, for example, gives the third entry (k = 2) the marshmallow and the other three
        // cookies. Slot 0 matches no k, so it is the case that must return false.
        for (int k = 0; k < 4; ++k) {
            *types[k] = k + 1 == slot ? TARGET_TYPE::MARSHMALLOW : TARGET_TYPE::COOKIE;
            *amounts[k] = 3;
        }
        OpenAndWait();
        EXPECT_EQ(Rules().CheckGenerateMarshmallow(), slot != 0) << "slot " << slot;
    }
}

// The ceiling is the amount left plus marshmallowMoreThanTarget, 4 + 1 = 5. Five on the board
// leave no room and four leave room for one; without a marshmallow target even an empty board gets
// none.
TEST_F(ObstaclesTest, MarshmallowsEnterWhileTheBoardHoldsFewerThanNeeded) {
    struct Case {
        TARGET_TYPE type;
        int onBoard;
        bool allowed;
    };
    for (const Case& c : {Case{TARGET_TYPE::MARSHMALLOW, 5, false}, Case{TARGET_TYPE::MARSHMALLOW, 4, true},
                          Case{TARGET_TYPE::COOKIE, 0, false}}) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        for (int j = 0; j < c.onBoard; ++j) Put(0, j, ITEM_TYPE::MARSHMALLOW);
        Target(c.type, 4);
        levelData.marshmallowMoreThanTarget = 1;
        OpenAndWait();
        EXPECT_EQ(Rules().CheckGenerateMarshmallow(), c.allowed) << c.onBoard;
    }
}

// However many cells a refill fills while marshmallows may enter, one refill brings one at most.
TEST_F(ObstaclesTest, ARefillBringsAtMostOneMarshmallow) {
    int refillsWithOne = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Target(TARGET_TYPE::MARSHMALLOW, 10);
        // The ceiling becomes 10 + 20 = 30, twice the fifteen cells to fill, so only the limit of
        // one per refill can hold the number down.
        levelData.marshmallowMoreThanTarget = 20;
        OpenAndWait();
        for (int i = 0; i < 3; ++i)  // fifteen empty cells open to the top
            for (int j = 0; j < 5; ++j) {
                // Removed behind the rules' back, with no damage to neighbours and nothing
                // counted. The object is destroyed first because it is reached through the cell;
                // the cell is then reset so that the refill sees it as empty.
                engine.Destroy(At(i, j)->gameObject);
                board->GetNode(i, j)->item.Reset();
            }
        ASSERT_TRUE(Rules().CheckGenerateMarshmallow());
        board->GenerateNewItems(false, engine::Vec3::Zero());
        int marshmallows = 0;
        // The pieces are counted straight after the refill, with no frame between, so no match or
        // drop can have changed them. The list may hold null for an empty cell, hence the guard.
        for (Item* piece : board->GetListItems()) marshmallows += piece && piece->IsMarshmallow();
        EXPECT_LE(marshmallows, 1) << "seed " << seed;
        refillsWithOne += marshmallows == 1;
    }
    // Without this the test would also pass if no refill ever brought a marshmallow.
    EXPECT_GT(refillsWithOne, 0);
}

}  // namespace
}  // namespace board::testing
