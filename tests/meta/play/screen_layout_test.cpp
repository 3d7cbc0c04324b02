// The play screen and its popups laid out at the shapes phones come in (../screen_layout.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screen_layout.h"
#include "hud_fixture.h"
#include "meta/play/ui_booster_popup.h"

namespace meta {
namespace {

using namespace engine;

class ScreenLayoutTest : public testing::HudFixture, public ::testing::WithParamInterface<testing::Shape> {
  protected:
    ScreenLayoutTest() : HudFixture({.width = GetParam().width, .height = GetParam().height, .seed = 11}) {}

    // The play scene on a level with every booster of the bar unlocked.
    void OpenPlayScene() {
        AnyLevel(25);
        OpenAndWait();
        Run(0.5);
    }
};

TEST_P(ScreenLayoutTest, ThePlayScreenFitsAndNothingOverlaps) {
    OpenPlayScene();
    const auto pressables = testing::PressablesUnder(engine, *engine.Find("Canvas"));
    EXPECT_GE(pressables.size(), 6u) << "five boosters and the settings button";
    testing::ExpectScreenLaidOut(engine, *engine.Find("Canvas"), "play screen");
}

// The board and the plate that frames it lie inside the screen, between the strips and the
// bar, whether the board is small or as wide as levels come.
TEST_P(ScreenLayoutTest, TheBoardAndItsPlateFitBetweenTheStrips) {
    for (int width : {5, 9}) {
        Level(std::vector<std::string>(9, std::string(static_cast<std::size_t>(width), '.')), 26);
        OpenAndWait();
        Run(0.5);
        const SpriteRenderer* plate = engine.Find("BoardPlate")->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(plate && plate->enabled);
        const Vec3 centre = plate->gameObject->position();
        const Vec2 topLeft =
            engine.WorldToScreen({centre.x - plate->size.x / 2, centre.y + plate->size.y / 2, 0});
        const Vec2 bottomRight =
            engine.WorldToScreen({centre.x + plate->size.x / 2, centre.y - plate->size.y / 2, 0});
        const Vec2 firstCell = engine.WorldToScreen(board->NodeLocalPosition(0, 0));
        const Vec2 lastCell =
            engine.WorldToScreen(board->NodeLocalPosition(levelData.row - 1, levelData.column - 1));
        const RectF strip = engine.ScreenRect(*engine.Find("UITarget"));
        const RectF bar = engine.ScreenRect(*engine.Find("BoosterBar"));
        const std::string board = std::to_string(width) + " columns";
        EXPECT_TRUE(topLeft.x < firstCell.x && lastCell.x < bottomRight.x)
            << board << ": the plate frames the cells";
        EXPECT_GT(topLeft.x, 0) << board;
        EXPECT_LT(bottomRight.x, engine.ScreenSize().x) << board;
        EXPECT_GT(topLeft.y, strip.y + strip.h) << board;
        EXPECT_LT(bottomRight.y, bar.y) << board;
    }
}

TEST_P(ScreenLayoutTest, EveryPopupFitsAndNothingInItOverlaps) {
    OpenPlayScene();
    std::vector<std::string> popups = {kWinPopup, kLosePopup, kSettingsPopup, kShopPopup};
    for (auto type : {board::BOOSTER_TYPE::SINGLE_BREAKER, board::BOOSTER_TYPE::ROW_BREAKER,
                      board::BOOSTER_TYPE::BEGIN_FIVE_MOVES})
        popups.push_back(UIBoosterPopup::TemplateOf(type));
    testing::ExpectPopupsLaidOut(engine, popups,
                                 [this](double seconds) { seconds > 0 ? Run(seconds) : Frame(); });
}

// A window resized from 9:16 to this shape while a popup is open: the next frames lay the
// screen out for its new shape.
TEST_P(ScreenLayoutTest, TheLayoutFollowsAResizedScreen) {
    auto& screen = dynamic_cast<NullRenderBackend&>(engine.render());
    screen.Resize(720, 1280);
    OpenPlayScene();
    GameObject* shop = engine.Instantiate(kShopPopup, engine.Find("Canvas"));
    Run(1);
    screen.Resize(GetParam().width, GetParam().height);
    Run(0.1);
    testing::ExpectScreenLaidOut(engine, *shop, "shop after a resize");
    engine.Destroy(shop);
    Run(0.1);
    testing::ExpectScreenLaidOut(engine, *engine.Find("Canvas"), "play screen after a resize");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayoutTest, testing::kPhoneShapes, testing::ShapeName);

}  // namespace
}  // namespace meta
