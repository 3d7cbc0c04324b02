// The win and lose popups and the settings popup: what they show, the star reveal, what
// each button charges and changes, and where each way out leads.
#include <gtest/gtest.h>

#include "board/item.h"
#include "hud_fixture.h"
#include "meta/play/ui_lose_popup.h"
#include "meta/play/ui_settings.h"
#include "meta/play/ui_settings_popup.h"
#include "meta/play/ui_top.h"
#include "meta/play/ui_win_popup.h"
#include "meta/ui/animated_button.h"

namespace meta {
namespace {

using namespace engine;
using board::GAME_STATE;
using testing::HudFixture;

using testing::kOneMatch;

// Wins are staged by writing the result into the board and opening its popup, while losses are
// played out with a real swap on a one-move level. From there the tests press buttons by object
// name and read the outcome from the board, the coins and progress, settings.autoPopup (the level
// the map should offer, 0 for none) and the active scene. Both helpers load the play scene anew,
// so level, coins and limits are set before they are called. Leaving takes time, so the tests
// check the request right after the press and the scene after a further run.
class EndPopupsTest : public HudFixture {
  protected:
    // No move is played and SaveLevelInfo is not called here, so a test that needs progress or
    // coins from the result must set them itself. The board has to be waiting first, because the
    // state is then overwritten by hand. Returns null if the popup did not appear.
    UIWinPopup* OpenWin(int stars, int score) {
        AnyLevel();
        OpenAndWait();
        board->star = stars;
        board->score = score;
        board->state = GAME_STATE::OPENING_POPUP;
        board->winPopup->OpenPopup();
        Frame();
        return Get<UIWinPopup>("WinPopup(Clone)");
    }

    // Plays the level's only move and loses it.
    UILosePopup* Lose() {
        // One move against the default target of 500 reds: the swap turns RRGRB into RRRGB, which
        // clears a run of three, so the moves run out long before the target is met.
        Level(kOneMatch, 5, 1);
        OpenAndWait();
        Swap(0, 2, 0, 3);
        RunUntil([&] { return IsOpen(kLosePopup); });
        Frame();
        return Get<UILosePopup>("LosePopup(Clone)");
    }

    // Presses a button of an open popup and lets its action run.
    void Press(const std::string& popup, const std::string& button) {
        // A failed ASSERT in this helper returns from the helper only; the calling test carries on
        // with its next line.
        GameObject* root = engine.Find(popup);
        ASSERT_NE(root, nullptr) << popup;
        GameObject* object = root->FindChild(button);
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<AnimatedButton>()->Press();
        // The button acts only after kActionDelay; the extra 0.05 s is about three frames of
        // margin, so the effect can be checked as soon as this returns.
        Run(AnimatedButton::kActionDelay + 0.05);
    }

    // Counts the stars now switched on; each active flag adds 0 or 1.
    int Visible(const UIWinPopup& win) {
        int n = 0;
        for (const Ref<Image>& star : {win.star1, win.star2, win.star3}) n += star->gameObject->activeSelf();
        return n;
    }
    // The label sits under the button object, so it is the parent that gets hidden and shown.
    bool ContinueShown(const UIWinPopup& win) { return win.buttonText->gameObject->parent()->activeSelf(); }
};

TEST_F(EndPopupsTest, WinPopupShowsTheResultAndGivesTheLifeBack) {
    // One life short of the maximum, so that a life given back can be seen; at the maximum it
    // would not show.
    settings.life = settings.maxLife - 1;
    UIWinPopup* win = OpenWin(3, 3100);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->levelText->text, "Level 5");
    EXPECT_EQ(win->scoreText->text, "Score: 3100");
    EXPECT_EQ(win->bonusText->text, std::to_string(settings.bonus3Star));
    EXPECT_EQ(win->cake->sprite, "Cakes/cake_2_4");
    EXPECT_EQ(win->buttonText->text, "Continue");
    EXPECT_EQ(settings.life, settings.maxLife);
}

TEST_F(EndPopupsTest, WinningAtFullLivesKeepsThemFullAndTheLastLevelSaysClose) {
    settings.life = settings.maxLife;
    // Level 5 becomes the last one, so there is no next level to continue to and the label
    // changes.
    settings.maxLevel = 5;
    UIWinPopup* win = OpenWin(1, 1200);
    EXPECT_EQ(settings.life, settings.maxLife);
    EXPECT_EQ(win->buttonText->text, "Close");
    EXPECT_EQ(win->bonusText->text, std::to_string(settings.bonus1Star));
}

TEST_F(EndPopupsTest, StarsAreRevealedOneByOneThenTheContinueButton) {
    struct Case {
        int stars;
        double continueAt;  // seconds after opening
    };
    // Stars come at 1.0, 1.5 and 2.0 s, and the button two seconds after the last of them: three
    // stars give 2.0 + 2.0 = 4.0. With no star the button keeps the one-star time.
    for (const Case& c : {Case{3, 4.0}, Case{2, 3.5}, Case{1, 3.0}, Case{0, 3.0}}) {
        SCOPED_TRACE(c.stars);
        // Each case expects its star sounds exactly once, so the sounds of the case before must
        // go.
        audio->log.clear();
        UIWinPopup* win = OpenWin(c.stars, 100);
        const double opened = engine.time.time;
        // Runs up to a moment counted from the opening, not for a length of time, so the rounding
        // to whole frames does not add up over the checks.
        const auto at = [&](double seconds) { Run(opened + seconds - engine.time.time); };
        at(0.95);
        EXPECT_EQ(Visible(*win), 0);
        EXPECT_FALSE(ContinueShown(*win));
        for (int star = 1; star <= c.stars; ++star) {
            // Star 2 is checked at 1.55 s and star 3 at 2.05 s, each just after it is due and well
            // before the next.
            at(1.05 + 0.5 * (star - 1));
            EXPECT_EQ(Visible(*win), star);
            EXPECT_EQ(CountEffects("Sounds/star" + std::to_string(star)), 1);
            const Ref<Image> stars[] = {win->star1, win->star2, win->star3};
            EXPECT_TRUE(stars[star - 1]->gameObject->FindChild("StarExplode(Clone)"));
        }
        at(c.continueAt - 0.05);
        EXPECT_FALSE(ContinueShown(*win));
        at(c.continueAt + 0.05);
        EXPECT_TRUE(ContinueShown(*win));
        EXPECT_EQ(Visible(*win), c.stars);
        // The sound after the last earned star must be missing: star1 for a result of no stars,
        // star3 for two.
        EXPECT_EQ(CountEffects("Sounds/star" + std::to_string(c.stars + 1)), 0);
    }
}

TEST_F(EndPopupsTest, ContinueLeadsToTheMapAskingForTheNextLevel) {
    // OpenWin does not record the win, so level 6 is opened by hand.
    progress.openedLevel = 6;
    OpenWin(2, 2100);
    // With two stars the button shows at 3.5 s, so it is there to press by now.
    Run(4.1);
    Press("WinPopup(Clone)", "ContinueButton");
    // The request is already set when the button has acted, before the scene changes.
    EXPECT_EQ(settings.autoPopup, 6);
    Run(1.2);
    EXPECT_EQ(engine.ActiveScene(), kMapScene);
}

TEST_F(EndPopupsTest, LosingOpensTheLosePopupWithCoinsAndPrices) {
    progress.playerCoin = 123;
    UILosePopup* lose = Lose();
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(board->levelLost);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(lose->coinText->text, "123");
    EXPECT_EQ(lose->keepCost->text, std::to_string(settings.keepPlayingCost));
    EXPECT_EQ(lose->skipCost->text, std::to_string(settings.skipLevelCost));
    EXPECT_EQ(lose->title->text, "Out of moves");
    EXPECT_EQ(CountEffects("Sounds/UIPopupLose"), 1);
}

TEST_F(EndPopupsTest, FiveMoreMovesChargeOnceAndHandTheBoardBack) {
    // Enough for two more purchases after the first, so a second charge would show as a balance of
    // one price instead of two.
    progress.playerCoin = settings.keepPlayingCost * 3;
    Lose();
    audio->log.clear();
    Press("LosePopup(Clone)", "KeepButton");
    Press("LosePopup(Clone)", "KeepButton");  // a second press while it closes
    EXPECT_EQ(progress.playerCoin, settings.keepPlayingCost * 2);
    EXPECT_EQ(CountEffects("Sounds/coinPay"), 1);
    EXPECT_EQ(board->moveLeft, 5);
    EXPECT_EQ(Get<UITop>("UITop")->movesText->text, "5");
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_FALSE(board->levelLost);
    Run(0.6);
    EXPECT_FALSE(IsOpen(kLosePopup));
    // The board takes swaps again.
    ASSERT_TRUE(board->FindHint());
    // Both nodes are looked up before the swap, since the hint describes the board as it stands
    // now.
    const board::Node* from = board->hintMove.mover->node.get();
    const board::Node* to = board->hintMove.target.get();
    Swap(from->i, from->j, to->i, to->j);
    // One of the five bought moves is used up, 5 - 1 = 4.
    EXPECT_EQ(board->moveLeft, 4);
}

TEST_F(EndPopupsTest, ABoardWithoutAnyMoveOffersNoPaidMoves) {
    // Two movable cookies among chocolate: no recolouring ever gives them a move.
    Level({"B..", ".G.", "..."});
    // Cells count row by row in the 3 × 3 level, so 0 (B) and 4 (G) are the two left out. This
    // must come after Level, which replaces the level data, and before Open, which builds the
    // board from it.
    for (std::size_t cell : {1u, 2u, 3u, 5u, 6u, 7u, 8u})
        levelData.itemLayerData[cell] = board::ITEM_TYPE::CHOCOLATE_1_LAYER;
    // Coins for two purchases, so a refusal cannot be put down to a lack of coins.
    progress.playerCoin = settings.keepPlayingCost * 2;
    Open();
    RunUntil([&] { return IsOpen(kLosePopup); }, 120);
    Frame();
    EXPECT_TRUE(board->unplayable);
    GameObject* popup = engine.Find("LosePopup(Clone)");
    ASSERT_NE(popup, nullptr);
    for (const char* part : {"KeepButton", "KeepCoin", "KeepCost"}) {
        ASSERT_NE(popup->FindChild(part), nullptr) << part;
        EXPECT_FALSE(popup->FindChild(part)->activeSelf()) << part;
    }
    EXPECT_TRUE(popup->FindChild("SkipButton")->activeSelf());
    EXPECT_EQ(Get<UILosePopup>("LosePopup(Clone)")->title->text, "No move left");
    Get<UILosePopup>("LosePopup(Clone)")->KeepButtonClick();  // even if something presses it
    EXPECT_EQ(progress.playerCoin, settings.keepPlayingCost * 2);
    // Still the 20 moves that Level gives by default: the level ended without a swap.
    EXPECT_EQ(board->moveLeft, 20);
    EXPECT_TRUE(IsOpen(kLosePopup));
}

TEST_F(EndPopupsTest, TooFewCoinsOpenTheShopAndChangeNothing) {
    struct Case {
        const char* button;
        int coins;
    };
    // One coin below each price, the closest balance that must still be refused.
    for (const Case& c : {Case{"KeepButton", settings.keepPlayingCost - 1}, Case{"SkipButton", settings.skipLevelCost - 1}}) {
        SCOPED_TRACE(c.button);
        progress.playerCoin = c.coins;
        Lose();
        Press("LosePopup(Clone)", c.button);
        EXPECT_EQ(progress.playerCoin, c.coins);
        EXPECT_TRUE(IsOpen(kShopPopup));
        EXPECT_TRUE(IsOpen(kLosePopup));
        EXPECT_EQ(board->moveLeft, 0);
        EXPECT_EQ(settings.autoPopup, 0);
        EXPECT_EQ(engine.ActiveScene(), board::kPlayScene);
    }
}

// The shop opened over the lose popup gives coins: the popup's balance shows them at once.
TEST_F(EndPopupsTest, TheLosePopupsBalanceFollowsCoinsTakenInTheShop) {
    progress.playerCoin = settings.keepPlayingCost - 1;
    UILosePopup* lose = Lose();
    Press("LosePopup(Clone)", "KeepButton");
    ASSERT_TRUE(IsOpen(kShopPopup));
    Press("ShopPopupPlay(Clone)", "Offer1");
    const int coins = settings.keepPlayingCost - 1 + settings.product1Coin;
    ASSERT_EQ(progress.playerCoin, coins);
    Frame();
    EXPECT_EQ(lose->coinText->text, std::to_string(coins));
}

TEST_F(EndPopupsTest, SkipChargesRecordsTheLevelAndMovesOn) {
    // Seven coins over the price, so the remainder tells a correct charge from one that empties
    // the purse.
    progress.playerCoin = settings.skipLevelCost + 7;
    progress.openedLevel = 5;
    Lose();
    Press("LosePopup(Clone)", "SkipButton");
    // Skipping also records the result, which may pay a bonus: 7 coins stay with no star, 7 plus
    // bonus1Star with one.
    EXPECT_EQ(progress.playerCoin, 7 + (board->star == 1 ? settings.bonus1Star : 0));
    EXPECT_EQ(progress.openedLevel, 6);
    EXPECT_EQ(progress.GetLevelScore(5), board->score);
    EXPECT_EQ(settings.autoPopup, 6);
    Run(1.2);
    EXPECT_EQ(engine.ActiveScene(), kMapScene);
}

// Exactly the price is enough, and what is charged is the price the popup shows.
TEST_F(EndPopupsTest, KeepAndSkipTakeExactlyThePriceShown) {
    for (const char* button : {"KeepButton", "SkipButton"}) {
        SCOPED_TRACE(button);
        const bool keep = std::string(button) == "KeepButton";
        const int price = keep ? settings.keepPlayingCost : settings.skipLevelCost;
        // Starts each button from fresh progress, so no coins, bonus or recorded score carry over
        // from the case before.
        progress = board::GameData();
        progress.playerCoin = price;
        progress.openedLevel = 5;
        UILosePopup* lose = Lose();
        // The text is copied before the press, because the popup closes or its scene is left
        // afterwards.
        const std::string shown = (keep ? lose->keepCost : lose->skipCost)->text;
        Press("LosePopup(Clone)", button);
        EXPECT_FALSE(IsOpen(kShopPopup));
        const int starBonus =
            keep || board->star == 0 ? 0 : settings.bonus1Star;  // the skip records the result
        // The bonus is taken out of the balance first, so the difference is the charge alone: a
        // balance equal to the bonus means the whole price was taken.
        EXPECT_EQ(std::to_string(price - (progress.playerCoin - starBonus)), shown);
        EXPECT_EQ(progress.playerCoin, starBonus);
        if (keep)
            EXPECT_EQ(board->moveLeft, 5);
        else
            EXPECT_EQ(settings.autoPopup, 6);
        settings.autoPopup = 0;
        // Lets the popup finish closing, or the scene finish changing, before the next case loads
        // the play scene.
        Run(1.2);
    }
}

// Winning with each star count: the popup shows the bonus the result paid.
TEST_F(EndPopupsTest, TheWinPopupShowsTheBonusThatWasPaid) {
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        AnyLevel();
        OpenAndWait();
        // Emptied after loading and before the save, so the balance afterwards is the bonus
        // itself.
        progress.playerCoin = 0;
        // Each score is the lowest that earns its stars; for none it is one point below the first
        // threshold.
        board->score = stars == 0   ? levelData.score1Star - 1
                       : stars == 1 ? levelData.score1Star
                       : stars == 2 ? levelData.score2Star
                                    : levelData.score3Star;
        // Works out the stars from the score and pays the bonus, so it must run before the popup
        // opens to show them.
        board->SaveLevelInfo();
        ASSERT_EQ(board->star, stars);
        board->state = GAME_STATE::OPENING_POPUP;
        board->winPopup->OpenPopup();
        Frame();
        UIWinPopup* win = Get<UIWinPopup>("WinPopup(Clone)");
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->bonusText->text, std::to_string(progress.playerCoin));
    }
}

// Skipping the last level records it and opens nothing past the pack.
TEST_F(EndPopupsTest, SkippingTheLastLevelOpensNothingPastIt) {
    settings.maxLevel = 5;
    progress.playerCoin = settings.skipLevelCost;
    progress.openedLevel = 5;
    Lose();
    Press("LosePopup(Clone)", "SkipButton");
    // Skipping level 5 would otherwise open level 6; with maxLevel at 5 it has to stay.
    EXPECT_EQ(progress.openedLevel, 5);
    EXPECT_EQ(progress.GetLevelScore(5), board->score);
    Run(1.2);
    EXPECT_EQ(engine.ActiveScene(), kMapScene);
}

TEST_F(EndPopupsTest, ReplayAsksForTheSameLevelAndExitForNone) {
    struct Case {
        const char* button;
        int autoPopup;
    };
    for (const Case& c : {Case{"ReplayButton", 5}, Case{"ExitButton", 0}}) {
        SCOPED_TRACE(c.button);
        // The replay case leaves a 5 here, which would spoil the check that exit asks for nothing.
        settings.autoPopup = 0;
        Lose();
        Press("LosePopup(Clone)", c.button);
        EXPECT_EQ(settings.autoPopup, c.autoPopup);
        Run(1.2);
        EXPECT_EQ(engine.ActiveScene(), kMapScene);
    }
}

TEST_F(EndPopupsTest, APressDuringTheFadeOutChangesNothingMore) {
    progress.openedLevel = 8;
    // The coins would cover a skip, so an unchanged balance means the press was ignored, not
    // refused for its price.
    progress.playerCoin = settings.skipLevelCost * 2;
    Lose();
    Press("LosePopup(Clone)", "ReplayButton");
    Press("LosePopup(Clone)", "ExitButton");
    Press("LosePopup(Clone)", "SkipButton");
    EXPECT_EQ(progress.playerCoin, settings.skipLevelCost * 2);
    Run(2.5);
    ASSERT_EQ(engine.ActiveScene(), kMapScene);
    // Exit would have left 0 and a skip 6, so 5 shows that the first press decided.
    EXPECT_EQ(settings.autoPopup, 5) << "the replay request survives";
}

TEST_F(EndPopupsTest, SettingsOpenOnlyWhileTheBoardWaitsAndOnlyOnce) {
    AnyLevel();
    // Open returns without waiting for the board, which the refused click below depends on.
    Open();
    auto* settingsButton = Get<UISettings>("SettingsButton");
    ASSERT_NE(settingsButton, nullptr);
    settingsButton->SettingsClick();  // the target popup still shows
    EXPECT_FALSE(IsOpen(kSettingsPopup));
    RunUntil([&] { return board->state == GAME_STATE::WAITING_USER_SWAP; });
    settingsButton->SettingsClick();
    settingsButton->SettingsClick();
    Frame();
    int copies = 0;
    // Find gives back a single object, so a duplicate popup can only be seen by counting the
    // canvas's children.
    for (const auto& child : engine.Find("Canvas")->children()) copies += child->name == "SettingsPopup(Clone)";
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    Press("SettingsPopup(Clone)", "CloseButton");
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

TEST_F(EndPopupsTest, SettingsReplayAndMapLeaveTheLevel) {
    struct Case {
        const char* button;
        int autoPopup;
    };
    for (const Case& c : {Case{"ReplayButton", 5}, Case{"MapButton", 0}}) {
        SCOPED_TRACE(c.button);
        // Cleared for each case, so the 0 expected from the map button is not a leftover 5 from
        // replay.
        settings.autoPopup = 0;
        AnyLevel();
        OpenAndWait();
        Get<UISettings>("SettingsButton")->SettingsClick();
        Frame();
        Press("SettingsPopup(Clone)", c.button);
        EXPECT_EQ(settings.autoPopup, c.autoPopup);
        Run(1.2);
        EXPECT_EQ(engine.ActiveScene(), kMapScene);
    }
}

}  // namespace
}  // namespace meta
