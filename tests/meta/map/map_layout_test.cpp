// The map and its popups laid out at the shapes phones come in (../screen_layout.h).
#include <gtest/gtest.h>

#include <string>

#include "../screen_layout.h"
#include "map_fixture.h"
#include "meta/map/ui_shop_popup_map.h"

namespace meta {
namespace {

using namespace engine;

class MapLayoutTest : public testing::MapFixture, public ::testing::WithParamInterface<testing::Shape> {
  protected:
    MapLayoutTest() : MapFixture({.width = GetParam().width, .height = GetParam().height, .seed = 11}) {}
};

TEST_P(MapLayoutTest, TheMapAndEveryPopupFitAndNothingOverlaps) {
    RegisterShopPopupMap(engine.resources, {10, 100, 500});  // the app registers it with the services
    testing::LogShown log(engine);
    ASSERT_NE(OpenMap(), nullptr);
    Run(0.5);
    const auto pressables = testing::PressablesUnder(engine, *engine.Find("Canvas"));
    EXPECT_GE(pressables.size(), 4u) << "the top bar's and the side buttons";
    testing::ExpectScreenLaidOut(engine, *engine.Find("Canvas"), "map");
    testing::ExpectLaidOut(engine, testing::LogShown::With(engine, *engine.Find("Canvas")),
                           "map with the log");
    testing::ExpectPopupsLaidOut(
        engine, {kLifePopup, kDailyRewardsPopup, kLuckySpinPopup, kPackagePopup, kShopPopupMap},
        [this](double seconds) { seconds > 0 ? Run(seconds) : Frame(); });
}

// The map's pictures reach from edge to edge (no bands beside them on wide screens) and the
// level buttons stay on the road as the map zooms to that width; a resized window keeps the
// same part of the map in view.
TEST_P(MapLayoutTest, TheMapPicturesFillTheScreensWidth) {
    progress.openedLevel = 25;
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Run(0.5);
    const auto expectFilled = [&](const std::string& when) {
        const float width = engine.ScreenSize().x;
        for (const auto& picture : map->pictures->children()) {
            const RectF r = engine.ScreenRect(*picture);
            EXPECT_TRUE(r.x <= 0.5f && r.x + r.w >= width - 0.5f) << when << ": " << picture->name;
        }
        const RectF picture = engine.ScreenRect(*map->pictures->children().front());
        for (int level : {1, 2, 5}) {
            const RectF button = engine.ScreenRect(*map->levels->children()[static_cast<std::size_t>(level)]);
            const Vec3 onRoad = MapScene::LevelPosition(level);
            EXPECT_NEAR(button.x + button.w / 2,
                        picture.x + picture.w * (0.5f + onRoad.x / MapScene::kPictureWidth), 1)
                << when << ": level " << level;
            EXPECT_NEAR(button.y + button.h / 2,
                        picture.y + picture.h * (1 - onRoad.y / MapScene::kPictureHeight), 1)
                << when << ": level " << level;
        }
    };
    expectFilled("opened");
    const auto heightOnScreen = [&] {  // of the current level, 0 at the top, 1 at the bottom
        const RectF r = engine.ScreenRect(*map->levels->children()[25]);
        return (r.y + r.h / 2) / engine.ScreenSize().y;
    };
    EXPECT_NEAR(heightOnScreen(), 0.5, 0.01) << "the map opens centred on the current level";
    auto& screen = dynamic_cast<NullRenderBackend&>(engine.render());
    GetParam().width == 768 ? screen.Resize(720, 1280) : screen.Resize(768, 1024);
    Run(0.1);
    expectFilled("resized");
    EXPECT_NEAR(heightOnScreen(), 0.5, 0.01) << "the current level stays at the centre";
}

INSTANTIATE_TEST_SUITE_P(Phones, MapLayoutTest, testing::kPhoneShapes, testing::ShapeName);

}  // namespace
}  // namespace meta
