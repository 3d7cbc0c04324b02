// The interface's script commands: pressing a booster button by name, and the dump's
// popups, strip labels, clips and music played.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/script_runner.h"
#include "hud_fixture.h"
#include "meta/play/meta_script.h"
#include "meta/play/play_popups.h"

namespace meta {
namespace {

using testing::HudFixture;

// Command lines go through a script runner bound to the fixture's engine, so they act on the same
// board and popups that the helpers reach. The tests load a level, run a line, then compare the
// board or the JSON dump; refused lines must return an error naming the cause.
class MetaScriptTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        RegisterMetaScriptCommands(runner);
    }
    engine::ScriptRunner runner{engine};
};

TEST_F(MetaScriptTest, BoosterPressesTheBarButtonByName) {
    // One row breaker in stock, set before the level loads, so the press selects the booster.
    progress.rowBreaker = 1;
    AnyLevel(12);
    OpenAndWait();
    auto pressed = runner.RunLine("booster row");
    ASSERT_TRUE(pressed) << pressed.error();
    EXPECT_EQ(board->booster, board::BOOSTER_TYPE::ROW_BREAKER);
    struct Case {
        const char* line;
        const char* error;
    };
    // Three different refusals: a booster with no button on this level's bar, a name that is not a
    // booster, and no name at all.
    const Case refused[] = {
        {"booster oven", "no 'oven' button"},
        {"booster hammer", "no booster named 'hammer'"},
        {"booster", "expects a booster name"},
    };
    for (const Case& c : refused) {
        auto status = runner.RunLine(c.line);
        ASSERT_FALSE(status) << c.line;
        EXPECT_NE(status.error().find(c.error), std::string::npos) << status.error();
    }
}

TEST_F(MetaScriptTest, BotPlaysTheLevelToItsEndWithTheBotNamed) {
    struct Case {
        const char* line;
        const char* error;  // null: the level is played to its end
    };
    // The refused lines come first because the last one plays the level out, after which the check
    // for three untouched moves could not hold.
    const Case cases[] = {
        {"bot nobody", "no bot named 'nobody'"},
        {"bot goal hint", "takes at most a bot name"},
        {"bot random", nullptr},
    };
    AnyLevel();
    // Set after AnyLevel, which writes 20 moves, and before the scene loads.
    levelData.moves = 3;
    OpenAndWait();
    for (const Case& c : cases) {
        auto status = runner.RunLine(c.line);
        if (!c.error) {
            ASSERT_TRUE(status) << c.line << ": " << status.error();
            continue;
        }
        ASSERT_FALSE(status) << c.line;
        EXPECT_NE(status.error().find(c.error), std::string::npos) << status.error();
        // A refused line must not have played even one move.
        EXPECT_EQ(board->moveLeft, 3) << c.line;
    }
    // Winning or losing both count, since the random bot's result is not what is tested.
    EXPECT_TRUE(board->levelWon || board->levelLost);
    EXPECT_EQ(board->moveLeft, 0);
}

TEST_F(MetaScriptTest, DumpShowsPopupsStripsAndClips) {
    AnyLevel();
    levelData.target1Amount = 7;
    // Open does not wait for the board to accept swaps, so the target popup can still be caught on
    // screen.
    Open();
    Run(0.6);  // the target popup is open
    const nlohmann::json dump = runner.Dump();
    EXPECT_EQ(dump["popups"], nlohmann::json::array({"TargetPopup(Clone)"}));
    EXPECT_EQ(dump["hud"]["level"], "Level 5");
    EXPECT_EQ(dump["hud"]["moves"], "20");
    EXPECT_EQ(dump["hud"]["score"], "0");
    EXPECT_EQ(dump["hud"]["targets"], nlohmann::json::array({"7"}));
    EXPECT_EQ(dump["audio"], nlohmann::json::array({"Sounds/UIPopupTarget"}));
    EXPECT_EQ(dump["music"]["played"], nlohmann::json::array({"Sounds/Music/background"}));
    // The volume is read in the middle of its fade, so the expected value hangs on the time run
    // above; a longer run there needs a new number here.
    EXPECT_NEAR(dump["music"]["volume"].get<float>(), 0.6f, 0.05f) << "music on by default, fading in";
    EXPECT_EQ(dump["audioDropped"], 0);
}

TEST_F(MetaScriptTest, PopupOpensATemplateOnTheCanvas) {
    AnyLevel();
    OpenAndWait();
    auto opened = runner.RunLine("popup Prefabs/PlayScene/ShopPopupPlay");
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(IsOpen(kShopPopup));
    // The clone must hang under the canvas, where the popups opened by the game itself are looked
    // for.
    EXPECT_EQ(engine.Find("ShopPopupPlay(Clone)")->parent(), engine.Find("Canvas"));

    auto unknown = runner.RunLine("popup Prefabs/PlayScene/NoSuchPopup");
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("no popup template"), std::string::npos) << unknown.error();
}

}  // namespace
}  // namespace meta
