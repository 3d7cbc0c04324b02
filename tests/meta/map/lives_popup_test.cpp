#include <gtest/gtest.h>

#include "map_fixture.h"

namespace meta::testing {
namespace {

class LivesOnTheMapTest : public MapFixture {
  protected:
    void Spend(int lives) {
        for (int k = 0; k < lives; ++k) ASSERT_TRUE(Lives().ReduceLife(Now()));
    }
    std::string LifeText() { return Get<Life>(Life::kObjectName)->lifeText->text; }
    std::string TimerText() { return Get<Life>(Life::kObjectName)->timerText->text; }
    // Opens the life popup as a player does, from the map's life button.
    LifePopup* TapLifeButton() {
        Tap("LifeButton");
        return OpenPopup<LifePopup>(kLifePopup);
    }
};

TEST_F(LivesOnTheMapTest, TheCounterShowsTheLivesAndTheCountdown) {
    OpenMap();
    EXPECT_EQ(LifeText(), "5");
    EXPECT_EQ(TimerText(), "5/5");
    Spend(1);
    Run(0.5);
    EXPECT_EQ(LifeText(), "4");
    EXPECT_EQ(TimerText(), "19:59");
    Run(1.0);
    EXPECT_EQ(TimerText(), "19:58");
    engine.wallClock.Advance(19 * 60);
    Frame();
    EXPECT_EQ(LifeText(), "4");
    EXPECT_EQ(TimerText(), "00:58");
    engine.wallClock.Advance(60);
    Frame();
    EXPECT_EQ(LifeText(), "5");
    EXPECT_EQ(TimerText(), "5/5");
}

// Paused with two lives missing and 10 minutes to the next: back two hours later, all are
// there; the life keeper stored them on pause and read them back on resume.
TEST_F(LivesOnTheMapTest, PauseAndResumeCatchUpTheTimeAway) {
    OpenMap();
    Spend(2);
    engine.wallClock.Advance(600);
    engine.PushEvent({engine::PlatformEvent::Kind::PAUSE, {}, {}});
    Frame();
    EXPECT_EQ(store->GetInt("string_life"), 3);
    EXPECT_NEAR(store->GetFloat("string_timer"), 600, 0.1);
    settings.life = 0;  // what memory held is not what the resume uses
    engine.wallClock.Advance(2 * 3600);
    engine.PushEvent({engine::PlatformEvent::Kind::RESUME, {}, {}});
    Frame();
    EXPECT_EQ(LifeText(), "5");
}

TEST_F(LivesOnTheMapTest, RefillingTakesThePriceOfTheMomentThePopupOpenedOnce) {
    progress.playerCoin = 200;
    OpenMap();
    Spend(3);
    auto* popup = TapLifeButton();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lifeRemain->text, "Life: 2/5");
    EXPECT_EQ(popup->recoveryCost->text, std::to_string(3 * settings.recoveryCostPerLife));
    engine.wallClock.Advance(20 * 60 + 1);  // a life comes back while it is open
    Run(0.5);
    EXPECT_EQ(popup->cost, 3 * settings.recoveryCostPerLife);
    Tap("RecoveryButton");
    popup->RecoveryButtonClick();  // a second press
    EXPECT_EQ(progress.playerCoin, 200 - 3 * settings.recoveryCostPerLife);
    EXPECT_EQ(Lives().Count(Now()), settings.maxLife);
    EXPECT_EQ(popup->lifeRemain->text, "Life: 5/5");
    EXPECT_FALSE(popup->recoveryButton->activeSelf());
    EXPECT_FALSE(popup->recoveryCost->gameObject->parent()->activeSelf());
    EXPECT_EQ(MapScene::Find()->coinText->text, std::to_string(progress.playerCoin));
    EXPECT_EQ(CountEffects("Sounds/coinPay"), 1);
}

TEST_F(LivesOnTheMapTest, TooFewCoinsOpenTheShopAndChangeNothingElse) {
    progress.playerCoin = 10;
    OpenMap();
    Spend(1);
    Tap("LifeButton");
    Tap("RecoveryButton");
    EXPECT_TRUE(IsOpen(kShopPopup));
    EXPECT_EQ(progress.playerCoin, 10);
    EXPECT_EQ(Lives().Count(Now()), settings.maxLife - 1);
}

// The last missing life coming back while the popup is open leaves nothing to pay for.
TEST_F(LivesOnTheMapTest, LivesFilledWhileThePopupIsOpenAreNotChargedFor) {
    progress.playerCoin = 200;
    OpenMap();
    Spend(1);
    auto* popup = TapLifeButton();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->recoveryButton->activeSelf());
    engine.wallClock.Advance(20 * 60 + 1);
    Run(0.5);
    EXPECT_EQ(popup->lifeRemain->text, "Life: 5/5");
    EXPECT_FALSE(popup->recoveryButton->activeSelf());
    EXPECT_TRUE(popup->okButton->activeSelf());
    EXPECT_EQ(popup->nextLife->text, "Lives are full");
    popup->RecoveryButtonClick();  // a press that reached the button before it hid
    EXPECT_EQ(progress.playerCoin, 200);
}

TEST_F(LivesOnTheMapTest, FullLivesOfferNoRefill) {
    OpenMap();
    auto* popup = TapLifeButton();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lifeRemain->text, "Life: 5/5");
    EXPECT_FALSE(popup->recoveryButton->activeSelf());
    EXPECT_EQ(popup->nextLife->text, "Lives are full");
    Tap("OkButton");
    Run(0.6);
    EXPECT_FALSE(IsOpen(kLifePopup));
}

}  // namespace
}  // namespace meta::testing
