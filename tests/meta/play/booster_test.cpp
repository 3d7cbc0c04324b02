// The booster bar and the buy popups: which buttons show on which level, arming and the
// greyed-out buttons, the oven's cell marker, and buying with coins.
#include <gtest/gtest.h>

#include <set>

#include "board/booster.h"
#include "board/node.h"
#include "hud_fixture.h"
#include "meta/play/booster_bar.h"
#include "meta/play/ui_booster_popup.h"

namespace meta {
namespace {

using namespace engine;
using board::BOOSTER_TYPE;
using board::GAME_STATE;
using testing::HudFixture;

// The five boosters used during play. The three that are chosen before a level are not on the bar.
constexpr BOOSTER_TYPE kBar[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
                                 BOOSTER_TYPE::RAINBOW_BREAKER, BOOSTER_TYPE::OVEN_BREAKER};

// The helpers look the bar and its buttons up on each call, so they can still be used after a test
// opens another level.
class BoosterBarTest : public HudFixture {
  protected:
    BoosterBar* Bar() { return Get<BoosterBar>("BoosterBar"); }
    AnimatedButton* Button(BOOSTER_TYPE type) { return Bar()->ButtonOf(type); }

    // A real tap on the button, and the time its action waits for.
    void Tap(BOOSTER_TYPE type) {
        // The 0.05 s on top of the delay is three frames of 1/60 s, enough for the action to have
        // run when the caller checks.
        PressAt(*Button(type)->gameObject);
        Run(AnimatedButton::kActionDelay + 0.05);
    }

    // Reads the label and not the progress data, so a count that was changed but not redrawn is
    // noticed.
    std::string Amount(BOOSTER_TYPE type) {
        return Button(type)->gameObject->FindChild("Amount")->GetComponent<Text>()->text;
    }

    // An opened popup carries its template's name with "(Clone)" added.
    UIBoosterPopup* BuyPopup(const std::string& name) { return Get<UIBoosterPopup>(name + "(Clone)"); }
};

TEST_F(BoosterBarTest, ButtonsShowFromTheirLevelsWithTheOwnedCounts) {
    progress.singleBreaker = 4;
    progress.ovenBreaker = 2;
    struct Case {
        int level;
        std::set<BOOSTER_TYPE> shown;
    };
    // Levels 6 and 7, 11 and 12, and 24 and 25 lie on either side of the step where the single,
    // row and oven buttons appear. Level 90 checks that later levels keep the whole bar.
    const Case cases[] = {
        {6, {}},
        {7, {BOOSTER_TYPE::SINGLE_BREAKER}},
        {11, {BOOSTER_TYPE::SINGLE_BREAKER}},
        {12, {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER}},
        {15, {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER}},
        {24, {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER, BOOSTER_TYPE::COLUMN_BREAKER,
              BOOSTER_TYPE::RAINBOW_BREAKER}},
        {25, {std::begin(kBar), std::end(kBar)}},
        {90, {std::begin(kBar), std::end(kBar)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AnyLevel(c.level);
        Open();
        // A set's count is 0 or 1, so this checks hidden buttons as well as shown ones.
        for (BOOSTER_TYPE type : kBar)
            EXPECT_EQ(Button(type)->gameObject->activeSelf(), c.shown.count(type) == 1) << static_cast<int>(type);
        if (c.shown.count(BOOSTER_TYPE::SINGLE_BREAKER)) {
            EXPECT_EQ(Amount(BOOSTER_TYPE::SINGLE_BREAKER), "4");
        }
        if (c.shown.count(BOOSTER_TYPE::OVEN_BREAKER)) {
            EXPECT_EQ(Amount(BOOSTER_TYPE::OVEN_BREAKER), "2");
        }
    }
}

TEST_F(BoosterBarTest, ArmingGreysOutTheOthersUntilTheSecondPress) {
    // Owning some matters: a press with none owned opens the buy popup and arms nothing.
    progress.rowBreaker = 2;
    progress.columnBreaker = 2;
    // Level 30 is past 25, the last step in the table above, so all five buttons are there to be
    // pressed.
    AnyLevel(30);
    OpenAndWait();
    Tap(BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_TRUE(Button(BOOSTER_TYPE::ROW_BREAKER)->gameObject->FindChild("Active")->activeSelf());
    for (BOOSTER_TYPE type : kBar) {
        const bool others = type != BOOSTER_TYPE::ROW_BREAKER;
        // The armed button stays interactable, because a second press on it is the way to disarm.
        EXPECT_EQ(Button(type)->interactable, !others) << static_cast<int>(type);
        const Color shown = Button(type)->gameObject->GetComponent<Image>()->color;
        // Only the red channel is compared: the grey value for the others and full brightness for
        // the armed one.
        EXPECT_EQ(shown.r, others ? BoosterBar::kGreyedOut.r : 1.f) << static_cast<int>(type);
    }
    Tap(BOOSTER_TYPE::COLUMN_BREAKER);  // greyed out: no reaction
    EXPECT_EQ(board->booster, BOOSTER_TYPE::ROW_BREAKER);
    Tap(BOOSTER_TYPE::ROW_BREAKER);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(Button(BOOSTER_TYPE::ROW_BREAKER)->gameObject->FindChild("Active")->activeSelf());
    for (BOOSTER_TYPE type : kBar) EXPECT_TRUE(Button(type)->interactable);
    EXPECT_EQ(progress.rowBreaker, 2) << "disarming spends nothing";
}

TEST_F(BoosterBarTest, TheOvenMarksTheFirstChosenCell) {
    progress.ovenBreaker = 1;
    AnyLevel(25);
    OpenAndWait();
    Tap(BOOSTER_TYPE::OVEN_BREAKER);
    ASSERT_EQ(board->booster, BOOSTER_TYPE::OVEN_BREAKER);
    board::Node* cell = board->GetNode(2, 2);
    // The cell's position is relative to the board, so the board's own is added before the sum is
    // converted to the screen coordinates that pointer events use.
    const Vec3 world = board->gameObject->position() + board->NodeLocalPosition(2, 2);
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, engine.WorldToScreen(world), {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, engine.WorldToScreen(world), {}});
    Run(0.1);
    EXPECT_TRUE(cell->ovenActive);
    // The board must remember the very item in the cell, so the pointers are compared.
    EXPECT_EQ(board->ovenTouchItem.get(), cell->item.get());
}

TEST_F(BoosterBarTest, PressingWithNoneOwnedOpensOneBuyPopup) {
    AnyLevel(30);
    OpenAndWait();
    Tap(BOOSTER_TYPE::RAINBOW_BREAKER);
    // The second tap comes while the popup is open and must not create another copy.
    Tap(BOOSTER_TYPE::RAINBOW_BREAKER);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    int copies = 0;
    // Each comparison adds 0 or 1, so a second popup of the same name would make the sum 2.
    for (const auto& child : engine.Find("Canvas")->children()) copies += child->name == "RainbowBoosterPopup(Clone)";
    EXPECT_EQ(copies, 1);
    UIBoosterPopup* popup = BuyPopup("RainbowBoosterPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->booster, BOOSTER_TYPE::RAINBOW_BREAKER);
    EXPECT_EQ(popup->cost1->text, std::to_string(settings.rainbowBreakerCost1));
    EXPECT_EQ(popup->cost2->text, std::to_string(settings.rainbowBreakerCost2));
    popup->gameObject->FindChild("CloseButton")->GetComponent<AnimatedButton>()->Press();
    Run(0.8);
    // Closing without buying has to hand the board back, or the player could make no further move.
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_FALSE(IsOpen(UIBoosterPopup::TemplateOf(BOOSTER_TYPE::RAINBOW_BREAKER)));
}

TEST_F(BoosterBarTest, BuyingChargesOncePerSecondAndArmsTheBooster) {
    progress.playerCoin = 1000;
    AnyLevel(30);
    OpenAndWait();
    Tap(BOOSTER_TYPE::SINGLE_BREAKER);
    // Held as a Ref because the popup closes during the test, and the check after 0.3 s asks
    // whether it still exists.
    Ref<UIBoosterPopup> popup = BuyPopup("SingleBoosterPopup");
    ASSERT_TRUE(popup);
    // Cleared so that the count of payment sounds covers only the clicks below.
    audio->log.clear();
    // Of three clicks only this one may charge. The second follows at once and the third, for the
    // other package, comes 0.3 s later while the popup is closing.
    popup->BuyButtonClick(2);
    popup->BuyButtonClick(2);
    Run(0.3);
    ASSERT_TRUE(popup) << "still closing";
    popup->BuyButtonClick(1);
    EXPECT_EQ(progress.playerCoin, 1000 - settings.singleBreakerCost2);
    EXPECT_EQ(progress.singleBreaker, settings.package2Amount);
    EXPECT_EQ(CountEffects("Sounds/coinPay"), 1);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::SINGLE_BREAKER);
    EXPECT_EQ(Amount(BOOSTER_TYPE::SINGLE_BREAKER), std::to_string(settings.package2Amount));
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    Run(0.6);
    EXPECT_FALSE(IsOpen(UIBoosterPopup::TemplateOf(BOOSTER_TYPE::SINGLE_BREAKER)));
}

TEST_F(BoosterBarTest, TheGuardClearsAfterASecond) {
    // With no coins the click buys nothing and the popup stays open, so the plain pointer remains
    // usable while the guard runs.
    progress.playerCoin = 0;
    AnyLevel(30);
    OpenAndWait();
    Tap(BOOSTER_TYPE::COLUMN_BREAKER);
    UIBoosterPopup* popup = BuyPopup("ColumnBoosterPopup");
    ASSERT_NE(popup, nullptr);
    popup->BuyButtonClick(1);
    EXPECT_TRUE(popup->clicking);
    // The two checks fall 0.1 s before and 0.1 s after the end of the guard.
    Run(UIBoosterPopup::kClickGuard - 0.1);
    EXPECT_TRUE(popup->clicking);
    Run(0.2);
    EXPECT_FALSE(popup->clicking);
}

TEST_F(BoosterBarTest, BuyingWithoutTheCoinsOpensTheShopAndChangesNothing) {
    // One coin below the price is the closest balance that must be refused.
    progress.playerCoin = settings.ovenBreakerCost1 - 1;
    AnyLevel(30);
    OpenAndWait();
    Tap(BOOSTER_TYPE::OVEN_BREAKER);
    UIBoosterPopup* popup = BuyPopup("OvenBoosterPopup");
    ASSERT_NE(popup, nullptr);
    popup->BuyButtonClick(1);
    EXPECT_EQ(progress.playerCoin, settings.ovenBreakerCost1 - 1);
    EXPECT_EQ(progress.ovenBreaker, 0);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_TRUE(IsOpen(kShopPopup));
    // The shop opens on top and the buy popup stays.
    EXPECT_TRUE(IsOpen(UIBoosterPopup::TemplateOf(BOOSTER_TYPE::OVEN_BREAKER)));
}

// For every booster of the bar and both packages, exactly the price shown buys it and is
// what is charged; one coin less buys nothing.
TEST_F(BoosterBarTest, EachPackageCostsExactlyThePriceItShows) {
    const std::pair<BOOSTER_TYPE, const char*> popups[] = {
        {BOOSTER_TYPE::SINGLE_BREAKER, "SingleBoosterPopup"},
        {BOOSTER_TYPE::ROW_BREAKER, "RowBoosterPopup"},
        {BOOSTER_TYPE::COLUMN_BREAKER, "ColumnBoosterPopup"},
        {BOOSTER_TYPE::RAINBOW_BREAKER, "RainbowBoosterPopup"},
        {BOOSTER_TYPE::OVEN_BREAKER, "OvenBoosterPopup"}};
    for (const auto& [type, name] : popups) {
        for (const int package : {1, 2}) {
            // Runs the refused purchase before the exact one, which makes 5 x 2 x 2 = 20 rounds in
            // all.
            for (const int shortBy : {1, 0}) {
                SCOPED_TRACE(std::string(name) + " package " + std::to_string(package) +
                             (shortBy ? " short" : ""));
                // Starts each round with fresh progress, so nothing bought in an earlier round is
                // owned and the tap opens the buy popup instead of arming.
                progress = board::GameData();
                AnyLevel(30);
                OpenAndWait();
                Tap(type);
                UIBoosterPopup* popup = BuyPopup(name);
                ASSERT_NE(popup, nullptr);
                // The price comes from the label the player sees and not from the settings, so a
                // label that differs from the charge fails the test.
                const int price = std::stoi((package == 1 ? popup->cost1 : popup->cost2)->text);
                EXPECT_GT(price, 0);
                // The balance is set after the popup has opened, so the purchase must read it at
                // the click.
                progress.playerCoin = price - shortBy;
                const std::string ownedBefore = Amount(type);
                popup->BuyButtonClick(package);
                const int amount = package == 1 ? settings.package1Amount : settings.package2Amount;
                // With a price of 90, for example, 89 coins stay 89 and 90 coins become 0.
                EXPECT_EQ(progress.playerCoin, shortBy ? price - 1 : 0);
                EXPECT_EQ(board->booster, shortBy ? BOOSTER_TYPE::NONE : type);
                EXPECT_EQ(IsOpen(kShopPopup), shortBy == 1);
                // The new count equals the package's amount because the round began with none
                // owned.
                EXPECT_EQ(Amount(type), shortBy ? ownedBefore : std::to_string(amount));
                // Lets the click guard and the closing popup finish before the next round opens
                // its level.
                Run(1.2);
            }
        }
    }
}

// Needs no engine or level, as the path depends on the booster kind alone. It also covers the
// three boosters chosen before a level, which the bar tests do not reach.
TEST(BoosterPopupTemplates, EveryBoosterKindHasItsPopup) {
    const std::pair<BOOSTER_TYPE, const char*> names[] = {
        {BOOSTER_TYPE::SINGLE_BREAKER, "Prefabs/PlayScene/SingleBoosterPopup"},
        {BOOSTER_TYPE::COLUMN_BREAKER, "Prefabs/PlayScene/ColumnBoosterPopup"},
        {BOOSTER_TYPE::ROW_BREAKER, "Prefabs/PlayScene/RowBoosterPopup"},
        {BOOSTER_TYPE::RAINBOW_BREAKER, "Prefabs/PlayScene/RainbowBoosterPopup"},
        {BOOSTER_TYPE::OVEN_BREAKER, "Prefabs/PlayScene/OvenBoosterPopup"},
        {BOOSTER_TYPE::BEGIN_FIVE_MOVES, "Prefabs/PlayScene/BeginBooster1Popup"},
        {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, "Prefabs/PlayScene/BeginBooster2Popup"},
        {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, "Prefabs/PlayScene/BeginBooster3Popup"},
        {BOOSTER_TYPE::NONE, ""},
    };
    for (const auto& [type, path] : names) EXPECT_EQ(UIBoosterPopup::TemplateOf(type), path);
}

}  // namespace
}  // namespace meta
