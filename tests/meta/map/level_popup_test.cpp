/*
 * Opens the level popup by tapping a level on the map and checks what it shows and what its
 * presses change. Each test fills progress, settings or levelData first, because OpenLevel loads
 * the map and opens the popup from that state. Results are then read back from those shared
 * objects as well as from the popup. The closing tests follow Play into the play scene or the life
 * popup, and the tutorial through FakeTutorial.
 */
#include <gtest/gtest.h>

#include "board/play_seams.h"
#include "map_fixture.h"
#include "meta/map/ui_level_popup.h"
#include "meta/ui/transition.h"

namespace meta::testing {
namespace {

using engine::GameObject;

// Counts the map's calls on the tutorial; shows nothing.
class FakeTutorial : public board::Tutorial {
  public:
    int shownOnMap = 0, ended = 0;
    void Show() override {}
    void Hide() override {}
    void HideOnSwapBack() override {}
    void ShowOnMap() override { ++shownOnMap; }
    void SelfDisactive() override { ++ended; }
};

class LevelPopupTest : public MapFixture {
  protected:
    // The popup of `level`, opened from its button on the map.
    UILevelPopup* OpenLevel(int level) {
        // Raised but not lowered, so a test may open an earlier level than the current one. The
        // level has to be open, since a locked level's button opens no popup.
        progress.openedLevel = std::max(progress.openedLevel, level);
        levelData.level = 0;  // not back from a level: the map opens on the current one
        OpenMap();
        Tap("Level " + std::to_string(level));
        Run(0.4);  // grown
        return OpenPopup<UILevelPopup>(kLevelPopup);
    }
    bool Shown(const engine::Ref<GameObject>& object) const { return object && object->activeSelf(); }
};

TEST_F(LevelPopupTest, ShowsTheLevelItsStarsCakeAndTargets) {
    progress.SaveLevelStatistics(2, 900, 2);
    UILevelPopup* popup = OpenLevel(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelText->text, "Level 2");
    EXPECT_TRUE(popup->star1->gameObject->activeSelf());
    EXPECT_TRUE(popup->star2->gameObject->activeSelf());
    EXPECT_FALSE(popup->star3->gameObject->activeSelf());
    EXPECT_EQ(popup->cake->sprite, UILevelPopup::CakeOf(levelData.cake));
    EXPECT_FALSE(popup->targetText->text.empty());
    // The picture above is compared with CakeOf itself, so these two lines pin the path it builds:
    // 7 gives cake_7_4, and 0 gives cake 1.
    EXPECT_EQ(UILevelPopup::CakeOf(0), "Cakes/cake_1_4");
    EXPECT_EQ(UILevelPopup::CakeOf(7), "Cakes/cake_7_4");
}

// Unlock levels 10, 20 and 23; owned counts 0, 2 and 1.
TEST_F(LevelPopupTest, BeginBoostersLockBelowTheirLevelAndShowWhatIsOwned) {
    progress.beginRainbow = 2;
    progress.beginBombBreaker = 1;
    // What one slot should show. While locked its number reads 0 whatever is owned: at level 9 the
    // second slot holds 0 although two are owned.
    struct Slot {
        bool locked;
        const char* number;
        bool add;
        const char* lockText;
    };
    struct Case {
        int level;
        Slot slots[3];
    };
    // Unlocking includes the level itself: at 20 the second slot is open and at 23 the third. The
    // add sign belongs to an unlocked slot with none owned, here the first.
    for (const auto& c : std::vector<Case>{
             {9,
              {{true, "0", false, "Require\nLevel 10"},
               {true, "0", false, "Require\nLevel 20"},
               {true, "0", false, "Require\nLevel 23"}}},
             {20, {{false, "0", true, ""}, {false, "2", false, ""}, {true, "0", false, "Require\nLevel 23"}}},
             {23, {{false, "0", true, ""}, {false, "2", false, ""}, {false, "1", false, ""}}},
         }) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        UILevelPopup* popup = OpenLevel(c.level);
        ASSERT_NE(popup, nullptr);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE("begin booster " + std::to_string(n));
            const auto& slot = popup->beginBoosters[n - 1];
            const Slot& expected = c.slots[n - 1];
            // Available means unlocked, not owned: at level 20 the first slot is available with a
            // count of 0.
            EXPECT_EQ(slot.avaialbe, !expected.locked);
            EXPECT_EQ(Shown(slot.locked), expected.locked);
            EXPECT_EQ(Shown(slot.booster), !expected.locked);
            EXPECT_EQ(slot.number->text, expected.number);
            EXPECT_EQ(slot.number->gameObject->parent()->activeSelf(), !expected.locked);
            EXPECT_EQ(Shown(slot.add), expected.add);
            EXPECT_FALSE(Shown(slot.tick));
            if (expected.locked) {
                EXPECT_EQ(slot.lockedText->text, expected.lockText);
            }
        }
        const int clicks = CountEffects("Sounds/buttonClick");
        popup->BeginBoosterClick(3);
        if (c.level < 23) {
            EXPECT_EQ(CountEffects("Sounds/buttonClick"), clicks) << "a locked booster does nothing";
        }
    }
}

TEST_F(LevelPopupTest, AnOwnedBeginBoosterSwitchesOnAndOff) {
    progress.beginRainbow = 2;
    settings.beginRainbow = true;  // left over: the popup clears the switches as it opens
    UILevelPopup* popup = OpenLevel(20);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(settings.beginRainbow);
    const auto& slot = popup->beginBoosters[1];
    Tap("BeginBooster2");
    EXPECT_TRUE(settings.beginRainbow);
    EXPECT_TRUE(Shown(slot.tick));
    // The tick takes the place of the number object itself; a locked slot hides the number's
    // parent instead.
    EXPECT_FALSE(slot.number->gameObject->activeSelf());
    Tap("BeginBooster2");
    EXPECT_FALSE(settings.beginRainbow);
    EXPECT_FALSE(Shown(slot.tick));
    EXPECT_TRUE(slot.number->gameObject->activeSelf());
    EXPECT_EQ(progress.beginRainbow, 2) << "switching costs nothing; the level start spends it";
}

TEST_F(LevelPopupTest, ABeginBoosterBoughtInItsPopupIsSwitchedOn) {
    progress.playerCoin = 500;
    UILevelPopup* popup = OpenLevel(10);
    ASSERT_NE(popup, nullptr);
    Tap("BeginBooster1");
    ASSERT_TRUE(IsOpen(kBeginBoosterPopups[0]));
    Run(0.4);
    Tap("BuyButton1");
    EXPECT_EQ(progress.playerCoin, 500 - settings.beginFiveMovesCost1);
    EXPECT_EQ(progress.beginFiveMoves, settings.package1Amount);
    EXPECT_TRUE(settings.beginFiveMoves);
    const auto& slot = popup->beginBoosters[0];
    EXPECT_EQ(slot.number->text, std::to_string(settings.package1Amount));
    EXPECT_FALSE(Shown(slot.add));
    EXPECT_TRUE(Shown(slot.tick));
    EXPECT_EQ(MapScene::Find()->coinText->text, std::to_string(500 - settings.beginFiveMovesCost1));
    // Nothing presses a close button: the buy popup goes away by itself after the purchase.
    Run(0.6);
    EXPECT_FALSE(IsOpen(kBeginBoosterPopups[0]));
}

TEST_F(LevelPopupTest, PlaySpendsALifeAndTheSwitchedOnBoostersReachTheLevel) {
    progress.beginFiveMoves = 1;
    UILevelPopup* popup = OpenLevel(10);
    ASSERT_NE(popup, nullptr);
    Tap("BeginBooster1");
    // Read before Play, so that the moves added by the booster can be told from the level's own.
    const int moves = levelData.moves;
    Tap("PlayButton");
    popup->PlayButtonClick();  // a second press while the fade runs
    EXPECT_EQ(Lives().Count(Now()), settings.maxLife - 1);
    Run(1.5);
    ASSERT_EQ(engine.ActiveScene(), board::kPlayScene);
    board::Board* board = board::Board::Find();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->moveLeft, moves + settings.plusMoves);
    EXPECT_EQ(progress.beginFiveMoves, 0);
}

TEST_F(LevelPopupTest, WithNoLifeLeftPlayOpensTheLifePopup) {
    // No map has loaded the lives yet. Lives() returns a new object on each call, so the loaded
    // count has to be carried by settings and the store, not by that object.
    Lives().Load();
    for (int k = 0; k < settings.maxLife; ++k) Lives().ReduceLife(Now());
    OpenLevel(1);
    Tap("PlayButton");
    Run(0.5);
    EXPECT_TRUE(IsOpen(kLifePopup));
    EXPECT_TRUE(IsOpen(kLevelPopup));
    EXPECT_FALSE(Transition::IsRunning());
    EXPECT_EQ(engine.ActiveScene(), kMapScene);
}

TEST_F(LevelPopupTest, TheTutorialHearsOfTheBeginBoosterLevels) {
    GameObject* help = engine.CreateObject("Help");
    // OpenMap loads a scene, which would otherwise destroy the tutorial's object with the old one.
    engine.DontDestroyOnLoad(help);
    auto* tutorial = help->AddComponent<FakeTutorial>();
    const auto bound = board::Tutorial::instance.Bind(*tutorial);
    progress.openedLevel = 10;
    OpenMap();
    Tap("Level 10");  // the popup opens as the finger lifts
    // Tap has already run 0.2 s, so ShowOnMap is still uncalled about 0.45 s after the press and
    // called by 0.55 s. OpenLevel would run past the first check.
    Run(0.25);
    EXPECT_EQ(tutorial->shownOnMap, 0);
    Run(0.1);
    EXPECT_EQ(tutorial->shownOnMap, 1);
    EXPECT_TRUE(tutorial->help);
    UILevelPopup* popup = OpenPopup<UILevelPopup>(kLevelPopup);
    ASSERT_NE(popup, nullptr);
    tutorial->step = 1;
    progress.playerCoin = 0;
    // With the tutorial at step 1, a press on the unlocked booster ends it, even with no coins to
    // buy one.
    popup->BeginBoosterClick(1);
    EXPECT_EQ(tutorial->ended, 1);
}

}  // namespace
}  // namespace meta::testing
