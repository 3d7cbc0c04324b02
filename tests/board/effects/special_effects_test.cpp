// Special pieces going off alone, in pairs and in chains, on a board without runs.
#include "board/effect_visuals.h"
#include "effects_fixture.h"

#include <cmath>

namespace board::testing {
namespace {

using Picture5 = std::vector<std::string>;

// Adds nothing to EffectsFixture; it gives these tests a suite name of their own while the board,
// engine and levelData come from the base.
class SpecialEffectsTest : public EffectsFixture {};

// i is the row counted from the top and j the column, so the row breaker at (4, 0) must empty the
// fifth string of its picture.
struct SingleCase {
    const char* name;
    ITEM_TYPE type;
    int i, j;
    // One string per row and one character per column; x marks a piece expected to be going, a dot
    // one that must stay.
    Picture5 doomed;
};

TEST_F(SpecialEffectsTest, EachSingleSpecialClearsItsArea) {
    // Areas are cut off at the board's edge. A bomb at (0, 2) covers rows 0 to 1 and columns 1 to
    // 3, six cells, and the X breaker at (1, 0) reaches (0, 1) one way and (2, 1), (3, 2), (4, 3)
    // the other. A rainbow destroyed by itself takes no other piece along.
    const SingleCase cases[] = {
        {"column breaker",
         ITEM_TYPE::COOKIE_5_COLUMN_BREAKER,
         2,
         3,
         {"...x.", "...x.", "...x.", "...x.", "...x."}},
        {"row breaker at the bottom corner",
         ITEM_TYPE::COOKIE_5_ROW_BREAKER,
         4,
         0,
         {".....", ".....", ".....", ".....", "xxxxx"}},
        {"bomb in a corner",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         0,
         0,
         {"xx...", "xx...", ".....", ".....", "....."}},
        {"bomb on an edge",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         0,
         2,
         {".xxx.", ".xxx.", ".....", ".....", "....."}},
        {"bomb in the middle",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         2,
         2,
         {".....", ".xxx.", ".xxx.", ".xxx.", "....."}},
        {"X breaker in the middle",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         2,
         2,
         {"x...x", ".x.x.", "..x..", ".x.x.", "x...x"}},
        {"X breaker in a corner",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         0,
         4,
         {"....x", "...x.", "..x..", ".x...", "x...."}},
        {"X breaker off centre",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         1,
         0,
         {".x...", "x....", ".x...", "..x..", "...x."}},
        {"rainbow", ITEM_TYPE::COOKIE_RAINBOW, 1, 1, {".....", ".x...", ".....", ".....", "....."}},
    };
    for (const SingleCase& c : cases) {
        // The cases share one fixture object, so the level is replaced first; otherwise the
        // special piece put in by the previous case would still be in it.
        levelData = LevelLoader();
        CalmLevel(5, 5);
        // Pieces go into the level description before the board is opened from it; At() is for the
        // live pieces afterwards.
        Put(c.i, c.j, c.type);
        OpenAndWait();
        // The whole picture is compared, so a piece destroyed outside the area fails the case just
        // as a missed one does.
        EXPECT_EQ(DoomedAfterDestroying(c.i, c.j), c.doomed) << c.name;
    }
}

TEST_F(SpecialEffectsTest, ABreakerHitByAnotherGoesOffInTurn) {
    CalmLevel(5, 5);
    Put(0, 0, ITEM_TYPE::COOKIE_5_ROW_BREAKER);
    Put(0, 3, ITEM_TYPE::COOKIE_5_COLUMN_BREAKER);
    OpenAndWait();
    // The row breaker clears row 0, which holds the column breaker at (0, 3); that one then adds
    // column 3. Without the chain the four lower strings would be empty of marks.
    EXPECT_EQ(DoomedAfterDestroying(0, 0, 6), (Picture5{"xxxxx", "...x.", "...x.", "...x.", "...x."}));
}

TEST_F(SpecialEffectsTest, ARainbowCaughtInABlastTakesOneColourWithIt) {
    CalmLevel(5, 5);
    Put(0, 2, ITEM_TYPE::COOKIE_5_COLUMN_BREAKER);
    Put(3, 2, ITEM_TYPE::COOKIE_RAINBOW);
    OpenAndWait();
    At(0, 2)->Destroy(false);
    Frames(3);
    // A copy, because the board's own list is expected to be empty once everything is still, and
    // these references are needed then to ask whether the pieces are gone.
    const std::vector<engine::Ref<Item>> swept = board->sameColorList;
    ASSERT_FALSE(swept.empty());
    const int color = swept.front()->color;
    // The rainbow has no swap partner here to give it a colour, so the test accepts whichever of 1
    // to 4 was taken and checks the rest against that colour.
    EXPECT_GE(color, 1);
    EXPECT_LE(color, 4);
    EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS);
    int ofColor = 0;
    // Counted while the swept pieces are still on the board. Equal numbers mean that no piece of
    // the colour was left out of the sweep; cells without a piece count as zero.
    for (Item* piece : board->GetListItems()) ofColor += piece && piece->color == color;
    EXPECT_EQ(static_cast<int>(swept.size()), ofColor);
    RunUntilStill();
    for (const auto& piece : swept) EXPECT_FALSE(piece) << "a piece of colour " << color << " survived";
    EXPECT_TRUE(board->sameColorList.empty());
}

// doomed is the picture after the swap, with dragged in (2, 2) and partner in (2, 1), so it
// depends on which of the two was dragged.
struct PairCase {
    const char* name;
    ITEM_TYPE dragged, partner;
    Picture5 doomed;
};

// The dragged piece starts at (2, 1) and is swapped into (2, 2).
TEST_F(SpecialEffectsTest, EachBreakerPairClearsItsCombinedArea) {
    // Crosses and diagonals run through (2, 2), and two column breakers give a full cross too. Two
    // bombs join their squares: columns 1 to 3 round (2, 2) and 0 to 2 round (2, 1) make columns 0
    // to 3. X + X likewise keeps both sets of diagonals. For bomb + column the line breaker ends
    // in column 1, hence columns 0 to 2.
    const PairCase cases[] = {
        {"row + column",
         ITEM_TYPE::COOKIE_5_ROW_BREAKER,
         ITEM_TYPE::COOKIE_5_COLUMN_BREAKER,
         {"..x..", "..x..", "xxxxx", "..x..", "..x.."}},
        {"column + column",
         ITEM_TYPE::COOKIE_5_COLUMN_BREAKER,
         ITEM_TYPE::COOKIE_6_COLUMN_BREAKER,
         {"..x..", "..x..", "xxxxx", "..x..", "..x.."}},
        {"bomb + bomb",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         ITEM_TYPE::COOKIE_6_BOMB_BREAKER,
         {".....", "xxxx.", "xxxx.", "xxxx.", "....."}},
        {"X + X",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         ITEM_TYPE::COOKIE_6_X_BREAKER,
         {"x..xx", "xxxx.", ".xx..", "xxxx.", "x..xx"}},
        {"row + X",
         ITEM_TYPE::COOKIE_5_ROW_BREAKER,
         ITEM_TYPE::COOKIE_6_X_BREAKER,
         {"x.x.x", ".xxx.", "xxxxx", ".xxx.", "x.x.x"}},
        {"X + column",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         ITEM_TYPE::COOKIE_6_COLUMN_BREAKER,
         {"x.x.x", ".xxx.", "xxxxx", ".xxx.", "x.x.x"}},
        {"bomb + X",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         ITEM_TYPE::COOKIE_6_X_BREAKER,
         {"x...x", ".xxx.", ".xxx.", ".xxx.", "x...x"}},
        {"X + bomb",
         ITEM_TYPE::COOKIE_5_X_BREAKER,
         ITEM_TYPE::COOKIE_6_BOMB_BREAKER,
         {"x...x", ".xxx.", ".xxx.", ".xxx.", "x...x"}},
        {"row + bomb: three rows",
         ITEM_TYPE::COOKIE_5_ROW_BREAKER,
         ITEM_TYPE::COOKIE_6_BOMB_BREAKER,
         {".....", "xxxxx", "xxxxx", "xxxxx", "....."}},
        {"bomb + column: three columns round the line breaker",
         ITEM_TYPE::COOKIE_5_BOMB_BREAKER,
         ITEM_TYPE::COOKIE_6_COLUMN_BREAKER,
         {"xxx..", "xxx..", "xxx..", "xxx..", "xxx.."}},
    };
    for (const PairCase& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 1, c.dragged);
        Put(2, 2, c.partner);
        OpenAndWait();
        // Taken before the drag, since the swap exchanges the two cells and At() would then return
        // the other piece.
        Item* dragged = At(2, 1);
        Item* partner = At(2, 2);
        Drag(2, 1, 2, 2);
        // Either piece may be the first to go, depending on the pair, so the wait accepts both.
        RunUntil([&] { return dragged->destroying || partner->destroying; });
        // The wait ends in the frame where the first piece goes; a few more let the blast reach
        // the rest of its area before the picture is taken.
        Frames(3);
        EXPECT_EQ(Doomed(), c.doomed) << c.name;
        // The count must be the same for every pair: a chain of effects set off by one swap may
        // not cost further moves.
        EXPECT_EQ(board->moveLeft, 19) << c.name;
        // Lets the blast play out before the next case replaces the level.
        RunUntilStill();
    }
}

// Three columns round column 0 would be -1, 0 and 1; the first does not exist, so two remain.
TEST_F(SpecialEffectsTest, TheBigColumnBreakerInColumnZeroClearsTwoColumns) {
    CalmLevel(5, 5);
    Put(1, 0, ITEM_TYPE::COOKIE_5_COLUMN_BREAKER);
    Put(2, 0, ITEM_TYPE::COOKIE_6_BOMB_BREAKER);
    OpenAndWait();
    // The drag moves this piece to (2, 0), so it is followed by pointer and not by cell.
    Item* line = At(1, 0);
    Drag(1, 0, 2, 0);
    // Stops in the growing phase, between the swap and the destruction. The effect and the bomb's
    // new type must already be set here, and the checks below would miss that phase if they waited
    // for destroying.
    RunUntil([&] { return line->changing; });
    EXPECT_EQ(line->effect, BREAKER_EFFECT::BIG_COLUMN_BREAKER);
    EXPECT_EQ(At(1, 0)->type, ITEM_TYPE::COOKIE_6);  // the bomb, now a plain cookie
    EXPECT_FALSE(line->destroying);                  // it grows first
    RunUntil([&] { return line->destroying; });
    Frames(3);
    EXPECT_EQ(Doomed(), (Picture5{"xx...", "xx...", "xx...", "xx...", "xx..."}));
}

TEST_F(SpecialEffectsTest, ARainbowSwappedWithACookieDestroysThatColour) {
    CalmLevel(5, 5);
    Put(2, 1, ITEM_TYPE::COOKIE_RAINBOW);
    OpenAndWait();
    // The colour is read before the drag, while the cookie is still in (2, 2); afterwards the
    // rainbow stands there.
    const int color = At(2, 2)->color;
    // These references, like the one to the rainbow, can still be tested after the pieces are
    // gone, which a raw pointer could not. The list includes the cookie that is about to be
    // swapped, so the sweep has to take it as well.
    std::vector<engine::Ref<Item>> ofColor;
    for (Item* piece : board->GetListItems())
        if (piece && piece->color == color) ofColor.emplace_back(piece);
    engine::Ref<Item> rainbow = At(2, 1);
    Drag(2, 1, 2, 2);
    RunUntil([&] { return !board->sameColorList.empty(); });
    EXPECT_EQ(board->sameColorList.size(), ofColor.size());
    EXPECT_TRUE(rainbow->destroying);
    RunUntilStill();
    EXPECT_FALSE(rainbow);
    for (const auto& piece : ofColor) EXPECT_FALSE(piece);
}

// kind is the test that the converted pieces must pass, which may be wider than the partner's own
// type.
struct RainbowBreakerCase {
    ITEM_TYPE partner;
    bool (*kind)(ITEM_TYPE);
};

// A row or column partner may turn cookies into line breakers of either direction, so both of
// those cases accept both.
bool IsLine(ITEM_TYPE type) {
    return ItemRules::IsColumnBreaker(type) || ItemRules::IsRowBreaker(type);
}

TEST_F(SpecialEffectsTest, ARainbowSwappedWithABreakerTurnsItsColourIntoBreakersOfThatKind) {
    const RainbowBreakerCase cases[] = {
        {ITEM_TYPE::COOKIE_1_COLUMN_BREAKER, IsLine},
        {ITEM_TYPE::COOKIE_1_ROW_BREAKER, IsLine},
        {ITEM_TYPE::COOKIE_1_BOMB_BREAKER, &ItemRules::IsBombBreaker},
        {ITEM_TYPE::COOKIE_1_X_BREAKER, &ItemRules::IsXBreaker},
    };
    for (const RainbowBreakerCase& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 1, ITEM_TYPE::COOKIE_RAINBOW);
        Put(2, 2, c.partner);
        OpenAndWait();
        // Counted before the swap. The partner has colour 1 too but is a breaker, not a plain
        // cookie, so it is not part of this number.
        const int blueCookies = CountOnBoard(&ItemRules::IsCookie, 1);
        Item* partner = At(2, 2);
        Drag(2, 1, 2, 2);
        // Stops while the converted pieces are still waiting to go off; once the board is still,
        // the list is empty again and their types can't be looked at.
        RunUntil([&] { return !board->changingList.empty(); });
        const std::string name(ToString(c.partner));
        EXPECT_EQ(static_cast<int>(board->changingList.size()), blueCookies) << name;
        EXPECT_EQ(CountOnBoard(&ItemRules::IsCookie, 1), 0) << name;
        for (const auto& changed : board->changingList) {
            EXPECT_TRUE(c.kind(changed->type)) << name << ": " << ToString(changed->type);
            // The partner is already a breaker: it must be neither listed for conversion nor given
            // another type.
            EXPECT_NE(changed.get(), partner) << name;
        }
        EXPECT_EQ(partner->type, c.partner) << name;
        EXPECT_EQ(board->state, GAME_STATE::DESTROYING_ITEMS) << name;
        RunUntilStill();
        EXPECT_TRUE(board->changingList.empty()) << name;
        // The board has to accept the next swap again, so the conversion may not leave it stuck in
        // its destroying state.
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << name;
    }
}

TEST_F(SpecialEffectsTest, TwoRainbowsClearTheBoardColumnByColumnButTheCollectibles) {
    CalmLevel(5, 5);
    Put(2, 1, ITEM_TYPE::COOKIE_RAINBOW);
    Put(2, 2, ITEM_TYPE::COOKIE_RAINBOW);
    Put(4, 4, ITEM_TYPE::COLLECTIBLE_3);
    OpenAndWait();
    std::vector<engine::Ref<Item>> pieces;
    // Every piece is recorded before the swap, both rainbows and the collectible included, so that
    // the end can be checked piece by piece.
    for (Item* piece : board->GetListItems()) pieces.emplace_back(piece);
    engine::Ref<Item> collectible = At(4, 4);
    Item* firstColumn = At(0, 0);
    Drag(2, 1, 2, 2);
    // Stops in the first frame where column 0 goes. If the whole board went at once, the check on
    // column 4 would fail.
    RunUntil([&] { return firstColumn->destroying; });
    EXPECT_FALSE(At(0, 4)->destroying);  // the last column comes 0.8 s later
    RunUntilStill();
    for (const auto& piece : pieces) {
        if (piece.get() != collectible.get()) {
            EXPECT_FALSE(piece);
        }
    }
    // Asserted, because the next line reads through the reference and needs the piece to exist.
    ASSERT_TRUE(collectible);
    EXPECT_TRUE(collectible->IsCollectible());
}

TEST_F(SpecialEffectsTest, BreakersShowTheirFlashAndStripesInFrontOfTheBoardForASecond) {
    CalmLevel(5, 5);
    Put(2, 2, ITEM_TYPE::COOKIE_5_X_BREAKER);
    Put(0, 0, ITEM_TYPE::COOKIE_5_BOMB_BREAKER);
    OpenAndWait();
    // Copied before the piece is destroyed, as the effects are compared with the place where it
    // stood.
    const engine::Vec3 at = At(2, 2)->gameObject->position();
    At(2, 2)->Destroy(false);
    Frames(2);
    // Stripes are found by name among the engine's root objects; the 5 is the breaker's colour
    // number.
    std::vector<engine::GameObject*> stripes;
    for (const auto& root : engine.Roots())
        if (root->name == "StripeAnim5(Clone)") stripes.push_back(root.get());
    ASSERT_EQ(stripes.size(), 2u);
    EXPECT_FLOAT_EQ(stripes[0]->position().z, EffectVisuals::kStripeDepth);
    EXPECT_FLOAT_EQ(stripes[0]->position().x, at.x);
    // One stripe for each diagonal, turned 45 degrees in opposite directions. Which comes first
    // doesn't matter: the size of the angle is checked on one and the sign against the other.
    EXPECT_EQ(std::abs(stripes[0]->localRotation), 45.f);
    EXPECT_EQ(stripes[0]->localRotation, -stripes[1]->localRotation);
    engine::GameObject* flash = engine.Find("Striped (Red)(Clone)");
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->position().y, at.y);
    // The X breaker's diagonal reached the bomb in the corner: its explosion shows.
    Frames(2);
    EXPECT_NE(engine.Find("Explosion (Red)(Clone)"), nullptr);
    // A tenth of a second beyond the stripes' lifetime, so the check doesn't hang on the exact
    // frame in which they end.
    engine.Advance(EffectVisuals::kStripeSeconds + 0.1);
    for (const auto& root : engine.Roots()) EXPECT_NE(root->name, "StripeAnim5(Clone)");
}

TEST_F(SpecialEffectsTest, PlainPiecesBurstInTheirOwnColour) {
    // The colour number picks the word, whatever the kind of piece: rock candy 3 bursts in orange
    // and gingerbread 5 in red, from the same set of effects as the cookies.
    const struct {
        ITEM_TYPE piece;
        const char* burst;
    } cases[] = {
        {ITEM_TYPE::COOKIE_1, "Cookie Explosion (Blue)(Clone)"},
        {ITEM_TYPE::COOKIE_6, "Cookie Explosion (Yellow)(Clone)"},
        {ITEM_TYPE::ROCK_CANDY_3, "Cookie Explosion (Orange)(Clone)"},
        {ITEM_TYPE::GINGERBREAD_5, "Cookie Explosion (Red)(Clone)"},
    };
    for (const auto& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Put(2, 2, c.piece);
        OpenAndWait();
        At(2, 2)->Destroy(false);
        Frames(2);
        // Comparing the full list of active bursts catches a second burst as well as one in the
        // wrong colour.
        std::vector<std::string> bursts;
        for (const auto& root : engine.Roots())
            if (root->activeSelf() && root->name.starts_with("Cookie Explosion"))
                bursts.push_back(root->name);
        EXPECT_EQ(bursts, std::vector<std::string>{c.burst}) << ToString(c.piece);
    }
}

TEST_F(SpecialEffectsTest, AreaQueriesListOneEntryPerExistingCell) {
    // The # at (0, 2) is a cell without a tile on a board of 3 rows and 4 columns.
    Level({"BG#O", "GOBP", "OBPG"});
    OpenAndWait();
    const Node& corner = *board->GetNode(0, 3);
    // The square round (0, 3) keeps the cells (0, 2), (0, 3), (1, 2) and (1, 3). The one without a
    // tile stays in the list as a null entry, so callers must check before using an entry.
    const auto around = ItemAround(*board, corner);
    EXPECT_EQ(around.size(), 4u);  // the 2 × 2 corner square, one of its cells without a tile
    EXPECT_EQ(std::count(around.begin(), around.end(), nullptr), 1);
    EXPECT_EQ(RowItems(*board, 0).size(), 4u);
    // Columns run from 0 to 3. A line outside the board gives an empty list, so an effect at the
    // edge can ask for its neighbour line without a range check.
    EXPECT_TRUE(ColumnItems(*board, 4).empty());
    EXPECT_TRUE(RowItems(*board, -1).empty());
    EXPECT_EQ(XCrossItems(*board, *board->GetNode(1, 1)).size(), 4u);  // (0, 2) has no tile
}

TEST(ColourEffectPathTest, NamesEachKindInEachColourByOneSharedText) {
    struct Case {
        ColourEffect effect;
        int color;
        const char* path;
    };
    const Case cases[] = {
        {ColourEffect::COOKIE_EXPLOSION, 1, "Effects/Cookie Explosion (Blue)"},
        {ColourEffect::BREAKER_EXPLOSION, 6, "Effects/Explosion (Yellow)"},
        {ColourEffect::STRIPED, 5, "Effects/Striped (Red)"},
        {ColourEffect::STRIPE, 3, "StripeAnim/StripeAnim3"},
        {ColourEffect::BIG_STRIPE, 2, "StripeAnim/BigStripeAnim2"},
        // Colours without a word leave it out; the stripes keep the number.
        {ColourEffect::COOKIE_EXPLOSION, 0, "Effects/Cookie Explosion ()"},
        {ColourEffect::STRIPED, -1, "Effects/Striped ()"},
        {ColourEffect::COOKIE_EXPLOSION, 12, "Effects/Cookie Explosion ()"},  // a collectible's number
        {ColourEffect::BIG_STRIPE, 0, "StripeAnim/BigStripeAnim0"},
        {ColourEffect::STRIPE, 9, "StripeAnim/StripeAnim9"},
    };
    for (const Case& c : cases) {
        // Held by reference: a copy would have an address of its own and fail the second check.
        const std::string& path = ColourEffectPath(c.effect, c.color);
        EXPECT_EQ(path, c.path);
        // The effect pool finds a shared text by its address.
        EXPECT_EQ(&path, &engine::SharedPath(c.path).str()) << c.path;
    }
}

}  // namespace
}  // namespace board::testing
