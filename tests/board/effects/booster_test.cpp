// The booster bar's logic, what each armed booster accepts and does, spending, and the
// begin boosters of a level start.
#include "effects_fixture.h"

namespace board::testing {
namespace {

// Stands in for the buy popups and only counts, so a press can be checked without any purchase.
class RecordingPopup : public PopupOpener {
  public:
    int opened = 0;
    void OpenPopup() override { ++opened; }
};

// The order matters: the level test collects the shown boosters in this order and compares whole
// lists, so column has to stay before row.
constexpr BOOSTER_TYPE kInGame[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                    BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::RAINBOW_BREAKER,
                                    BOOSTER_TYPE::OVEN_BREAKER};

class BoosterTest : public EffectsFixture {
  protected:
    // There is no null check, so a test must open a level before it calls this.
    Booster& Bar() { return *Booster::instance; }

    void Own(int count) {
        progress.singleBreaker = progress.rowBreaker = progress.columnBreaker = progress.rainbowBreaker =
            progress.ovenBreaker = count;
    }

    // Goes through the button handlers, which look at the stock, the greyed-out state and
    // lockSwap. Tests that only need an armed booster call ActiveBooster instead.
    void Press(BOOSTER_TYPE type) {
        switch (type) {
            case BOOSTER_TYPE::SINGLE_BREAKER:
                Bar().SingleBoosterClick();
                break;
            case BOOSTER_TYPE::ROW_BREAKER:
                Bar().RowBoosterClick();
                break;
            case BOOSTER_TYPE::COLUMN_BREAKER:
                Bar().ColumnBoosterClick();
                break;
            case BOOSTER_TYPE::RAINBOW_BREAKER:
                Bar().RainbowBoosterClick();
                break;
            case BOOSTER_TYPE::OVEN_BREAKER:
                Bar().OvenBoosterClick();
                break;
            default:
                break;
        }
    }

    // A finger going down on the cell, as the board's input sees it.
    void Tap(int i, int j) {
        // The node position is relative to the board, so the board's own position is added before
        // the conversion to screen coordinates. Down and up get a frame each, so the input sees
        // two separate events.
        const engine::Vec3 at = board->gameObject->position() + board->NodeLocalPosition(i, j);
        engine.PushEvent(
            {.kind = engine::PlatformEvent::Kind::POINTER_DOWN, .position = engine.WorldToScreen(at)});
        Frames(1);
        engine.PushEvent(
            {.kind = engine::PlatformEvent::Kind::POINTER_UP, .position = engine.WorldToScreen(at)});
        Frames(1);
    }
};

TEST_F(BoosterTest, TheBarShowsEachBoosterFromItsLevel) {
    CalmLevel(5, 5);
    OpenAndWait();
    struct Case {
        int level;
        std::vector<BOOSTER_TYPE> shown;
    };
    const Case cases[] = {
        {6, {}},
        {11, {BOOSTER_TYPE::SINGLE_BREAKER}},
        {17, {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER, BOOSTER_TYPE::ROW_BREAKER}},
        {25, {std::begin(kInGame), std::end(kInGame)}},
    };
    for (const Case& c : cases) {
        // The level changes while the board is already open, so Shown has to read the current
        // value each time and not one kept from the start.
        levelData.level = c.level;
        std::vector<BOOSTER_TYPE> shown;
        for (BOOSTER_TYPE type : kInGame)
            if (Bar().Shown(type)) shown.push_back(type);
        EXPECT_EQ(shown, c.shown) << "level " << c.level;
    }
    EXPECT_FALSE(Bar().Shown(BOOSTER_TYPE::BEGIN_FIVE_MOVES));
}

TEST_F(BoosterTest, TheBarHidesLockedButtonsAndShowsTheOwnedCounts) {
    CalmLevel(5, 5);
    // Level 12 lies between the rows of the test above: the row booster, absent at 11, is already
    // shown, while the oven is still locked.
    levelData.level = 12;
    progress.singleBreaker = 3;
    progress.rowBreaker = 0;
    OpenAndWait();
    auto* single = engine.CreateObject("Single", Bar().gameObject);
    auto* row = engine.CreateObject("Row", Bar().gameObject);
    auto* oven = engine.CreateObject("Oven", Bar().gameObject);
    Bar().singleBooster = single;
    Bar().rowBooster = row;
    Bar().ovenBooster = oven;
    Bar().singleAmount = single->AddComponent<engine::Text>();
    Bar().rowAmount = row->AddComponent<engine::Text>();
    // The bar came with the opened board, before these buttons and labels were attached, so Start
    // is run by hand to apply the hiding and the counts to them.
    Bar().Start();
    EXPECT_TRUE(single->activeSelf());
    EXPECT_TRUE(row->activeSelf());
    EXPECT_FALSE(oven->activeSelf());
    EXPECT_EQ(Bar().singleAmount->text, "3");
    EXPECT_EQ(Bar().rowAmount->text, "0");
}

TEST_F(BoosterTest, APressWithoutStockOpensTheBuyPopup) {
    for (BOOSTER_TYPE type : kInGame) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        Own(0);
        OpenAndWait();
        auto* popup = engine.CreateObject("Popup")->AddComponent<RecordingPopup>();
        // One popup serves all five fields, so the count shows that exactly one opening happened,
        // not which field it came through.
        Bar().singleBoosterPopup = Bar().rowBoosterPopup = Bar().columnBoosterPopup =
            Bar().rainbowBoosterPopup = Bar().ovenBoosterPopup = popup;
        Press(type);
        EXPECT_EQ(popup->opened, 1) << ToString(type);
        EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP) << ToString(type);
        EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE) << ToString(type);
        // The popup arms the booster after a purchase.
        Bar().ActiveBooster(type);
        EXPECT_TRUE(Bar().Armed(type)) << ToString(type);
    }
}

TEST_F(BoosterTest, ArmingGreysOutTheOthersAndASecondPressDisarms) {
    CalmLevel(5, 5);
    Own(2);
    OpenAndWait();
    auto* marker = engine.CreateObject("Row Active");
    marker->SetActive(false);
    Bar().rowActive = marker;
    Press(BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(board->dropTime, 1);
    EXPECT_TRUE(marker->activeSelf());
    for (BOOSTER_TYPE type : kInGame) EXPECT_EQ(Bar().Interactable(type), type == BOOSTER_TYPE::ROW_BREAKER);
    Press(BOOSTER_TYPE::SINGLE_BREAKER);  // greyed out: nothing happens
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    Press(BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(marker->activeSelf());
    for (BOOSTER_TYPE type : kInGame) EXPECT_TRUE(Bar().Interactable(type));
    // Arming and disarming cost nothing; stock is spent only when the booster is used on the
    // board.
    EXPECT_EQ(progress.rowBreaker, 2);
    Press(BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_EQ(board->dropTime, 0);  // the first wave after an exchange scores nothing
    // Set by hand to imitate a move in progress. The press would otherwise disarm the oven, as the
    // second press on the row booster did above.
    board->lockSwap = true;
    Press(BOOSTER_TYPE::OVEN_BREAKER);  // ignored while a move resolves
    EXPECT_EQ(board->booster, BOOSTER_TYPE::OVEN_BREAKER);
}

// One tap on the centre of a 5 × 5 calm board. An accepted tap spends one of two boosters, disarms
// the bar and locks swapping; a refused tap leaves the booster armed and the stock at 2. The
// doomed picture lists the calm rows from the top, with 'x' for a piece that is going or gone.
struct TapCase {
    const char* name;
    BOOSTER_TYPE booster;
    ITEM_TYPE piece;  // placed at (2, 2)
    bool caged;
    bool accepted;
    std::vector<std::string> doomed;  // shortly after the tap (a caged piece is marked, then freed)
};

TEST_F(BoosterTest, EachBoosterAcceptsItsTapsAndSpendsOnUse) {
    const std::vector<std::string> none = {".....", ".....", ".....", ".....", "....."};
    const TapCase cases[] = {
        {"single on a cookie",
         BOOSTER_TYPE::SINGLE_BREAKER,
         ITEM_TYPE::COOKIE_5,
         false,
         true,
         {".....", ".....", "..x..", ".....", "....."}},
        {"single on a caged cookie breaks the cage",
         BOOSTER_TYPE::SINGLE_BREAKER,
         ITEM_TYPE::COOKIE_5,
         true,
         true,
         {".....", ".....", "..x..", ".....", "....."}},
        {"single on a collectible", BOOSTER_TYPE::SINGLE_BREAKER, ITEM_TYPE::COLLECTIBLE_2, false, false,
         none},
        {"row on chocolate: the first cells",
         BOOSTER_TYPE::ROW_BREAKER,
         ITEM_TYPE::CHOCOLATE_2_LAYER,
         false,
         true,
         {".....", ".....", "x....", ".....", "....."}},
        {"column on a breaker: the first cells",
         BOOSTER_TYPE::COLUMN_BREAKER,
         ITEM_TYPE::COOKIE_6_COLUMN_BREAKER,
         false,
         true,
         {"..x..", ".....", ".....", ".....", "....."}},
        {"column on a collectible", BOOSTER_TYPE::COLUMN_BREAKER, ITEM_TYPE::COLLECTIBLE_2, false, false,
         none},
        {"rainbow on a breaker", BOOSTER_TYPE::RAINBOW_BREAKER, ITEM_TYPE::COOKIE_6_ROW_BREAKER, false, false,
         none},
        {"rainbow on marshmallow", BOOSTER_TYPE::RAINBOW_BREAKER, ITEM_TYPE::MARSHMALLOW, false, false, none},
        {"oven on chocolate", BOOSTER_TYPE::OVEN_BREAKER, ITEM_TYPE::CHOCOLATE_2_LAYER, false, false, none},
    };
    for (const TapCase& c : cases) {
        levelData = LevelLoader();
        CalmLevel(5, 5);
        // Pieces, cage and target are written into the level data, so they must be in place before
        // OpenAndWait builds the board from it.
        Put(2, 2, c.piece);
        if (c.caged) PutCage(2, 2);
        // Every row gets the cage target, so the rows without a cage also prove that nothing else
        // counts towards it: only the caged cookie brings 5 down to 4.
        Target(TARGET_TYPE::CAGE, 5);
        Own(2);
        OpenAndWait();
        Bar().ActiveBooster(c.booster);
        Tap(2, 2);
        // Long enough for the effect to begin but not to spread. The row and column boosters have
        // therefore reached only the first cell of their line, (2, 0) or (0, 2), and not yet the
        // tapped one.
        Frames(4);
        EXPECT_EQ(Doomed(), c.doomed) << c.name;
        EXPECT_EQ(Booster::Amount(c.booster), c.accepted ? 1 : 2) << c.name;
        EXPECT_EQ(board->booster, c.accepted ? BOOSTER_TYPE::NONE : c.booster) << c.name;
        EXPECT_EQ(board->lockSwap, c.accepted) << c.name;
        EXPECT_EQ(board->target1Left, c.caged ? 4 : 5) << c.name;
        // Lets the running effects end before the next round replaces the level.
        RunUntilStill();
    }
}

TEST_F(BoosterTest, TheRowBoosterGoesCellByCellAcrossTheRow) {
    CalmLevel(5, 9);
    Own(1);
    OpenAndWait();
    Bar().ActiveBooster(BOOSTER_TYPE::ROW_BREAKER);
    Tap(3, 4);
    // The sweep starts at column 0 although the tap was on column 4. After 0.45 s columns 0 to 3
    // must be doomed and columns 6 to 8 untouched; columns 4 and 5 are left unchecked, which
    // allows for small shifts in timing. Half a second later all nine are doomed.
    engine.Advance(0.45);
    EXPECT_EQ(Doomed()[3].substr(0, 4), "xxxx");
    EXPECT_EQ(Doomed()[3].substr(6), "...");
    engine.Advance(0.5);
    EXPECT_EQ(Doomed()[3], "xxxxxxxxx");
    EXPECT_EQ(progress.rowBreaker, 0);
    RunUntilStill();
    EXPECT_FALSE(board->lockSwap);
}

TEST_F(BoosterTest, TheRainbowBoosterTakesEveryPieceOfTheTappedColour) {
    CalmLevel(5, 5);
    // The three special pieces replace cells that the calm picture makes blue anyway: (i + 2j) % 4
    // is 0 at (0, 0), (4, 4) and (4, 0). The tapped cell (2, 1) gives 4 % 4 = 0 as well.
    Put(0, 0, ITEM_TYPE::COOKIE_1_BOMB_BREAKER);
    Put(4, 4, ITEM_TYPE::GINGERBREAD_1);
    Put(4, 0, ITEM_TYPE::ROCK_CANDY_1);
    Own(1);
    OpenAndWait();
    ASSERT_EQ(At(2, 1)->type, ITEM_TYPE::COOKIE_1);
    // These are references and not plain pointers because the pieces are destroyed during the run;
    // a reference to a destroyed piece tests false, which is what the last loop checks. The list
    // is taken before the tap, so pieces that drop in later do not count.
    std::vector<engine::Ref<Item>> blue;
    for (Item* piece : board->GetListItems())
        if (piece && piece->color == 1) blue.emplace_back(piece);
    Bar().ActiveBooster(BOOSTER_TYPE::RAINBOW_BREAKER);
    Tap(2, 1);
    // The colour list is not filled at the moment of the tap, so the test runs on until it is,
    // then compares its size with the pieces counted beforehand.
    RunUntil([&] { return !board->sameColorList.empty(); });
    EXPECT_EQ(board->sameColorList.size(), blue.size());
    RunUntilStill();
    for (const auto& piece : blue) EXPECT_FALSE(piece);
    EXPECT_EQ(progress.rainbowBreaker, 0);
}

// The two cells are far apart, so this cannot pass as an ordinary swap. Choosing, deselecting and
// disarming leave the stock at 1; only the completed exchange spends it, and it takes no move from
// the 20.
TEST_F(BoosterTest, TheOvenExchangesTwoChosenPiecesAnywhere) {
    CalmLevel(5, 5);
    Own(1);
    OpenAndWait();
    Item* first = At(0, 0);
    Item* second = At(3, 4);
    Bar().ActiveBooster(BOOSTER_TYPE::OVEN_BREAKER);
    Tap(0, 0);
    EXPECT_EQ(board->ovenTouchItem.get(), first);
    EXPECT_TRUE(board->GetNode(0, 0)->ovenActive);
    Tap(0, 0);  // the same piece again: deselected
    EXPECT_FALSE(board->ovenTouchItem);
    EXPECT_FALSE(board->GetNode(0, 0)->ovenActive);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_EQ(progress.ovenBreaker, 1);
    Tap(0, 0);
    // Disarming keeps the choice and its marker; armed again, the next tap exchanges.
    Press(BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(board->ovenTouchItem.get(), first);
    EXPECT_TRUE(board->GetNode(0, 0)->ovenActive);
    Press(BOOSTER_TYPE::OVEN_BREAKER);
    Tap(3, 4);
    EXPECT_TRUE(board->lockSwap);
    RunUntilStill();
    EXPECT_EQ(At(0, 0), second);
    EXPECT_EQ(At(3, 4), first);
    // The link from piece to node has to follow the exchange as well, not just the node's piece,
    // or later drops and matches would work from the old cell.
    EXPECT_EQ(first->node.get(), board->GetNode(3, 4));
    EXPECT_EQ(board->moveLeft, 20);
    EXPECT_EQ(progress.ovenBreaker, 0);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(board->GetNode(0, 0)->ovenActive);
    EXPECT_FALSE(board->GetNode(3, 4)->ovenActive);
}

TEST_F(BoosterTest, BeginBoostersApplyAtTheLevelStart) {
    CalmLevel(5, 5);
    settings.beginFiveMoves = settings.beginRainbow = settings.beginBombBreaker = true;
    progress.beginFiveMoves = 2;
    progress.beginRainbow = 1;
    progress.beginBombBreaker = 0;  // switched on without stock: the count stays at zero
    Open();
    // The extra moves are added on top of the level's 20, and one of the two owned boosters is
    // used up.
    EXPECT_EQ(board->moveLeft, 20 + settings.plusMoves);
    EXPECT_EQ(progress.beginFiveMoves, 1);
    EXPECT_EQ(progress.beginRainbow, 0);
    EXPECT_EQ(progress.beginBombBreaker, 0);
    EXPECT_TRUE(settings.beginFiveMoves);  // cleared by the five-moves popup
    EXPECT_FALSE(settings.beginRainbow);
    EXPECT_FALSE(settings.beginBombBreaker);
    int rainbows = 0, bombs = 0;
    for (Item* piece : board->GetListItems()) {
        rainbows += piece->type == ITEM_TYPE::COOKIE_RAINBOW;
        bombs += ItemRules::IsBombBreaker(piece->type);
    }
    EXPECT_EQ(rainbows, 1);
    // A bomb breaker appears although none was in stock: the switch decides whether the booster
    // applies, and the stock is only lowered when there is some.
    EXPECT_EQ(bombs, 1);
}

// On random cookies the start-up recolouring runs after the begin boosters: what was paid
// for must still be on the board, and the board must still start without a run.
TEST_F(BoosterTest, BeginBoostersOnRandomCookiesSurviveTheStartUpRecolouring) {
    // Seeding the engine makes each of the 30 boards repeatable, and the seed in each message
    // tells which one to replay.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine.random.Seed(seed);
        levelData = LevelLoader();
        Level(std::vector<std::string>(7, "......."), {1, 2, 3});  // three colours: runs abound
        // Opening a level clears these switches and spends the stock, so both are set again for
        // every seed.
        settings.beginRainbow = settings.beginBombBreaker = true;
        progress.beginRainbow = progress.beginBombBreaker = 1;
        Open();
        int rainbows = 0, bombs = 0;
        for (Item* piece : board->GetListItems()) {
            rainbows += piece->type == ITEM_TYPE::COOKIE_RAINBOW;
            bombs += ItemRules::IsBombBreaker(piece->type);
        }
        EXPECT_EQ(rainbows, 1) << "seed " << seed;
        EXPECT_EQ(bombs, 1) << "seed " << seed;
        EXPECT_EQ(progress.beginRainbow + progress.beginBombBreaker, 0) << "seed " << seed;
        // Checked straight after opening, with no frames run, so a run left over from the start
        // cannot be cleared away by play before it is seen.
        EXPECT_TRUE(board->GetMatches(FIND_DIRECTION::NONE, 3).empty()) << "seed " << seed;
    }
}

}  // namespace
}  // namespace board::testing
