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
    ASSERT_NE(OpenMap(), nullptr);
    Run(0.5);
    const auto pressables = testing::PressablesUnder(engine, *engine.Find("Canvas"));
    EXPECT_GE(pressables.size(), 4u) << "the top bar's and the side buttons";
    testing::ExpectLaidOut(engine, pressables, "map");
    testing::ExpectPopupsLaidOut(
        engine, {kLifePopup, kDailyRewardsPopup, kLuckySpinPopup, kPackagePopup, kShopPopupMap},
        [this](double seconds) { seconds > 0 ? Run(seconds) : Frame(); });
}

INSTANTIATE_TEST_SUITE_P(Phones, MapLayoutTest, testing::kPhoneShapes, testing::ShapeName);

}  // namespace
}  // namespace meta
