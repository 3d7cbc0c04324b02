/*
 * Opens the daily reward, lucky wheel and package popups from the map and checks their labels,
 * buttons and the coins and boosters they pay. Balances and the time of the last free turn are set
 * before the map opens, so a popup starts from them. Run and Frame move game time, while longer
 * waits are skipped through the wall clock or the popup's own test actions. The wheel's stopping
 * place is not fixed, so those tests work out the expected prize from where it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "map_fixture.h"
#include "meta/map/daily_rewards_popup.h"
#include "meta/map/fortune_wheel_manager.h"
#include "meta/map/package.h"
#include "progression/lucky_spin.h"

namespace meta::testing {
namespace {

using progression::LuckySpin;

// OpenPopup gives null when the popup is not there, so the openers can return null.
class RewardsPopupsTest : public MapFixture {
  protected:
    DailyRewardsInterface* OpenDaily() {
        OpenMap();
        Tap("DailyRewardsButton");
        return OpenPopup<DailyRewardsInterface>(kDailyRewardsPopup);
    }
    FortuneWheelManager* OpenSpin() {
        OpenMap();
        Tap("LuckySpinButton");
        return OpenPopup<FortuneWheelManager>(kLuckySpinPopup);
    }
    std::vector<DailyRewardUI*> Tiles(const DailyRewardsInterface& popup) {
        std::vector<DailyRewardUI*> tiles;
        // A tile waiting for its destruction is still a child of the group. Skipping it keeps
        // index 0 on the first day after the popup has rebuilt its tiles.
        for (const auto& child : popup.dailyRewardsGroup->children())
            if (!child->IsPendingDestroy()) tiles.push_back(child->GetComponent<DailyRewardUI>());
        return tiles;
    }
};

TEST_F(RewardsPopupsTest, TheFirstDailyClaimPaysDayOneAndShowsTheWait) {
    progress.playerCoin = 5;
    DailyRewardsInterface* popup = OpenDaily();
    ASSERT_NE(popup, nullptr);
    auto tiles = Tiles(*popup);
    ASSERT_EQ(tiles.size(), settings.dailyRewards.size());
    EXPECT_EQ(tiles[0]->txtDay->text, "Day 1");
    EXPECT_EQ(tiles[0]->txtReward->text, std::to_string(settings.dailyRewards[0]));
    EXPECT_TRUE(tiles[0]->isAvailable);
    EXPECT_TRUE(popup->btnClaim->activeSelf());
    EXPECT_FALSE(popup->txtTimeDue->gameObject->activeSelf());
    Run(0.4);
    Tap("ClaimButton");
    EXPECT_EQ(progress.playerCoin, 5 + settings.dailyRewards[0]);
    // The stored day counts from 1, while the tiles and dailyRewards count from 0: day 1 is index
    // 0.
    EXPECT_EQ(store->GetInt("LastReward"), 1);
    EXPECT_TRUE(popup->panelReward->activeSelf());
    EXPECT_EQ(popup->txtReward->text, "You got " + std::to_string(settings.dailyRewards[0]) + " coins!");
    EXPECT_FALSE(popup->btnClaim->activeSelf());
    EXPECT_TRUE(Tiles(*popup)[0]->isClaimed);
    Run(1.0);
    // The wait is 24 hours from the claim, so one second later 23:59:59 is left.
    EXPECT_EQ(popup->txtTimeDue->text, "Return in 23:59:59 to claim your reward");
    EXPECT_EQ(MapScene::Find()->coinText->text, std::to_string(progress.playerCoin));
    Tap("CloseRewardsButton");
    EXPECT_FALSE(popup->panelReward->activeSelf());
}

TEST_F(RewardsPopupsTest, ADayOnTheNextDayOffersItsReward) {
    DailyRewardsInterface* popup = OpenDaily();
    Run(0.4);
    Tap("ClaimButton");
    // Only the wall clock jumps here. 25 hours is one more than the 24 hour wait, and the popup
    // notices it in the frames run next.
    engine.wallClock.Advance(25 * 3600);
    Run(1.1);  // the countdown reaches nothing and the popup looks again
    EXPECT_TRUE(popup->btnClaim->activeSelf());
    EXPECT_TRUE(Tiles(*popup)[1]->isAvailable);
    EXPECT_TRUE(Tiles(*popup)[0]->isClaimed);
}

TEST_F(RewardsPopupsTest, TheDailyTestActionsMoveTheRewardClock) {
    DailyRewardsInterface* popup = OpenDaily();
    Run(0.4);
    Tap("ClaimButton");
    popup->OnAdvanceHourClick();
    // No frame is run after the action, so the label must be rewritten within the call: 24 hours
    // less the one skipped.
    EXPECT_EQ(popup->txtTimeDue->text, "Return in 23:00:00 to claim your reward");
    // Together with the hour already skipped, this takes the clock past the 24 hour wait.
    popup->OnAdvanceDayClick();
    EXPECT_TRUE(Tiles(*popup)[1]->isAvailable);
    popup->OnResetClick();
    EXPECT_TRUE(Tiles(*popup)[0]->isAvailable);
    EXPECT_FALSE(Tiles(*popup)[0]->isClaimed);
}

TEST_F(RewardsPopupsTest, TheFirstSpinIsFreeAndTheNextOneADayLater) {
    FortuneWheelManager* wheel = OpenSpin();
    ASSERT_NE(wheel, nullptr);
    Frame();
    EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  Ready!");
    EXPECT_TRUE(wheel->FreeTurnButton->activeSelf());
    EXPECT_FALSE(wheel->PaidTurnButton->activeSelf());
    Run(0.4);
    Tap("FreeTurnButton");
    EXPECT_TRUE(wheel->_isStarted);
    wheel->TurnWheelButtonClick();  // a press while it spins
    Run(1.0);
    EXPECT_EQ(wheel->NextFreeTurnTimerText->text, "  23:59:58");
    // With the second before it this makes 4.2 s since the tap, by which time the turn has ended.
    // The extra press must not have prolonged it.
    Run(3.2);
    EXPECT_FALSE(wheel->_isStarted);
    const auto sector = LuckySpin::SectorAtRotation(wheel->Rotation());
    ASSERT_TRUE(sector);
    // Sector numbers start at 1 and the list at 0, so sector 1 is sectors[0].
    const auto award = wheel->sectors[static_cast<std::size_t>(*sector - 1)];
    const int coins = LuckySpin::CoinsOf(award);
    EXPECT_EQ(progress.playerCoin, coins);
    // A sector without coins gives two boosters, and the label then reads "+2".
    EXPECT_EQ(wheel->DeltaCoinsText->text, "+" + std::to_string(coins > 0 ? coins : 2));
    EXPECT_EQ(wheel->PaidTurnButton->activeSelf(), progress.playerCoin >= 25);
}

TEST_F(RewardsPopupsTest, APaidSpinWithExactlyTheCostLeavesNothingAndNoPaidButton) {
    store->SetString(LuckySpin::kLastFreeTurnKey, std::to_string(Now().ticks));  // the free turn is taken
    progress.playerCoin = 25;
    FortuneWheelManager* wheel = OpenSpin();
    Run(0.4);
    ASSERT_TRUE(wheel->PaidTurnButton->activeSelf());
    Tap("PaidTurnButton");
    // The price is taken when the turn starts: 25 - 25 leaves 0 while the wheel still spins.
    EXPECT_EQ(progress.playerCoin, 0);
    EXPECT_EQ(wheel->DeltaCoinsText->text, "-25");
    wheel->TurnWheel(false);  // refused: it spins, and nothing is left to pay with
    EXPECT_EQ(progress.playerCoin, 0);
    EXPECT_FALSE(wheel->PaidTurnButton->activeSelf());
    Run(4.2);
    EXPECT_EQ(wheel->PaidTurnButton->activeSelf(), progress.playerCoin >= 25);
}

// Coins won elsewhere while the wheel spins are kept: a turn changes the balance as it is.
TEST_F(RewardsPopupsTest, ASpinAddsToTheBalanceAsItIsThen) {
    store->SetString(LuckySpin::kLastFreeTurnKey, std::to_string(Now().ticks));
    progress.playerCoin = 100;
    FortuneWheelManager* wheel = OpenSpin();
    Run(0.4);
    Tap("PaidTurnButton");
    progress.SavePlayerCoin(progress.playerCoin + 500);  // a claim elsewhere meanwhile
    Run(4.2);
    const auto sector = LuckySpin::SectorAtRotation(wheel->Rotation());
    ASSERT_TRUE(sector);
    const int coins = LuckySpin::CoinsOf(wheel->sectors[static_cast<std::size_t>(*sector - 1)]);
    // 100 - 25 + 500 makes 575 before the prize. A turn that wrote back a balance remembered from
    // its start would lose the 500.
    EXPECT_EQ(progress.playerCoin, 100 - 25 + 500 + coins);
    Run(0.6);
    EXPECT_EQ(wheel->CurrentCoinsText->text, std::to_string(progress.playerCoin));
}

// Closing the wheel while it turns loses neither the paid coins' turn nor its prize.
TEST_F(RewardsPopupsTest, AWheelClosedWhileItTurnsStillGivesItsPrize) {
    store->SetString(LuckySpin::kLastFreeTurnKey, std::to_string(Now().ticks));
    progress.playerCoin = 100;
    FortuneWheelManager* wheel = OpenSpin();
    Run(0.4);
    Tap("PaidTurnButton");
    // The final angle is already set when the turn begins, so the prize is known before the popup
    // closes. The remainder drops whole turns: 1000 degrees would become 280.
    const auto sector = LuckySpin::SectorAtRotation(std::fmod(wheel->_finalAngle, 360.0f));
    ASSERT_TRUE(sector);
    const auto award = wheel->sectors[static_cast<std::size_t>(*sector - 1)];
    // The sum covers all eight booster counts, because the test does not need to know which kind
    // was won.
    const auto boosters = [this] {
        return progress.singleBreaker + progress.rowBreaker + progress.columnBreaker +
               progress.rainbowBreaker + progress.ovenBreaker + progress.beginFiveMoves +
               progress.beginRainbow + progress.beginBombBreaker;
    };
    // Counted before the popup closes, so the difference afterwards is the prize alone.
    const int boostersBefore = boosters();
    Run(1.0);
    Tap("CloseButton");
    Run(1.0);
    ASSERT_EQ(OpenPopup<FortuneWheelManager>(kLuckySpinPopup), nullptr);
    EXPECT_EQ(progress.playerCoin, 75 + LuckySpin::CoinsOf(award));
    // The prize is either coins or two boosters, not both.
    EXPECT_EQ(boosters() - boostersBefore, LuckySpin::CoinsOf(award) > 0 ? 0 : 2);
    EXPECT_EQ(MapScene::Find()->coinText->text, std::to_string(progress.playerCoin));
}

TEST_F(RewardsPopupsTest, ThePackageListsWhatIsOwned) {
    progress.rowBreaker = 3;
    progress.beginBombBreaker = 1;
    OpenMap();
    Tap("PackageButton");
    auto* package = OpenPopup<Package>(kPackagePopup);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->rowBreaker->text, "x3");
    EXPECT_EQ(package->beginBombBreaker->text, "x1");
    // A booster the player does not own is listed as "x0" and not left blank.
    EXPECT_EQ(package->singleBreaker->text, "x0");
}

}  // namespace
}  // namespace meta::testing
