// The level list: its buttons and stars, which level it offers after a level, and a full
// round trip from the list into a level and back.
#include <gtest/gtest.h>

#include "board/bot.h"
#include "hud_fixture.h"
#include "meta/play/levels_scene.h"
#include "meta/play/ui_top.h"
#include "meta/ui/animated_button.h"

namespace meta {
namespace {

using namespace engine;
using testing::HudFixture;

// Progress and the level request are set first, then the list scene is loaded and read back
// through its named buttons and its LevelsScene component. The list makes its choice while
// loading, so later changes to those values need another OpenList. The last test leaves the staged
// state behind and goes through a real level, played by the bot.
class LevelsSceneTest : public HudFixture {
  protected:
    LevelsScene* OpenList() {
        engine.LoadScene(kLeaveLevelScene);
        Frame();
        return Get<LevelsScene>("Canvas");
    }
    // Counts the stars drawn with the gold sprite. The level must be on the list, as its button is
    // used without a null check.
    int GoldStars(int level) {
        GameObject* button = engine.Find("Level " + std::to_string(level));
        int gold = 0;
        for (int k = 1; k <= 3; ++k)
            gold += button->FindChild("Star" + std::to_string(k))->GetComponent<Image>()->sprite == "UI/Map/star_gold";
        return gold;
    }
};

TEST_F(LevelsSceneTest, ShowsTheOpenedLevelsWithTheirStars) {
    progress.openedLevel = 3;
    progress.SaveLevelStatistics(1, 3500, 3);
    progress.SaveLevelStatistics(2, 1200, 1);
    LevelsScene* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(engine.Find("Level 3"));
    EXPECT_FALSE(engine.Find("Level 4"));
    EXPECT_EQ(GoldStars(1), 3);
    EXPECT_EQ(GoldStars(2), 1);
    EXPECT_EQ(GoldStars(3), 0);
    EXPECT_EQ(list->current, 3);
    EXPECT_EQ(list->playText->text, "Play level 3");
}

TEST_F(LevelsSceneTest, OffersTheLevelALevelAskedForOnce) {
    progress.openedLevel = 8;
    struct Case {
        int autoPopup;
        int chosen;
    };
    // Only 4 is a level already opened; no request, a level not yet opened and a negative number
    // all fall back to the highest opened level, 8.
    for (const Case& c : {Case{4, 4}, Case{0, 8}, Case{9, 8}, Case{101, 8}, Case{-2, 8}}) {
        SCOPED_TRACE(c.autoPopup);
        settings.autoPopup = c.autoPopup;
        EXPECT_EQ(OpenList()->current, c.chosen);
        // A request within the pack is used up even if it was turned down for being locked, so it
        // cannot come back on the next visit.
        if (c.autoPopup >= 1 && c.autoPopup <= settings.maxLevel) {
            EXPECT_EQ(settings.autoPopup, 0);
        }
    }
}

TEST_F(LevelsSceneTest, ShowsAtMostTheLastThirtyLevels) {
    // Thirty levels ending at 45 begin at 45 - 30 + 1 = 16.
    progress.openedLevel = 45;
    OpenList();
    EXPECT_FALSE(engine.Find("Level 15"));
    EXPECT_TRUE(engine.Find("Level 16"));
    EXPECT_TRUE(engine.Find("Level 45"));
}

TEST_F(LevelsSceneTest, RoundTripFromTheListIntoALevelAndBackToTheNext) {
    progress.openedLevel = 2;
    LevelsScene* list = OpenList();
    // The list would offer level 2, the highest opened, so level 1 is chosen by hand.
    list->Choose(1);
    engine.Find("PlayButton")->GetComponent<AnimatedButton>()->Press();
    Run(1.3);
    ASSERT_EQ(engine.ActiveScene(), board::kPlayScene);
    EXPECT_EQ(levelData.level, 1);
    // The list loaded the scene here, not Open, so the fixture's board pointer has to be set
    // before use.
    board = board::Board::Find();
    ASSERT_NE(board, nullptr);
    const board::BotResult played = board::PlayToEnd(engine, 600);
    ASSERT_TRUE(played.ended);
    EXPECT_GT(played.movesUsed, 0);
    EXPECT_EQ(Get<UITop>("UITop")->scoreText->text, std::to_string(board->score));
    if (!played.won) GTEST_SKIP() << "the bot lost level 1; the win path is covered elsewhere";
    RunUntil([&] { return IsOpen(kWinPopup); });
    // Longer than the 4.0 s the continue button takes to appear after three stars, the slowest
    // case.
    Run(4.2);
    engine.Find("WinPopup(Clone)")->FindChild("ContinueButton")->GetComponent<AnimatedButton>()->Press();
    Run(1.3);
    ASSERT_EQ(engine.ActiveScene(), kLeaveLevelScene);
    EXPECT_EQ(Get<LevelsScene>("Canvas")->current, 2);
}

}  // namespace
}  // namespace meta
