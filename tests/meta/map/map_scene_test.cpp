/*
 * Loads the map with chosen progress and checks the level buttons, the counters, the scrolling and
 * the popups the map opens. OpenMap loads the scene again on each call, so progress, settings and
 * levelData are set before it and the MapScene pointer is fetched anew after it. Positions go
 * through ContentY, which is 0 with the map at its bottom and falls below 0 as higher levels
 * scroll into view; CentreOn gives the value that puts a map height at the middle of the screen.
 * The closing parameterised test repeats the first levels at several screen sizes.
 */
#include <gtest/gtest.h>

#include "../screen_layout.h"
#include "map_fixture.h"
#include "meta/map/ui_level.h"
#include "meta/map/ui_level_popup.h"
#include "services/player_info.h"

namespace meta::testing {
namespace {

using engine::GameObject;
using engine::Image;

class MapSceneTest : public MapFixture {
  protected:
    UILevel* Button(int level) { return Get<UILevel>("Level " + std::to_string(level)); }
    // Being active is not enough: an open level shows its star objects even when none is earned,
    // and the sprite tells a gold star from an empty one.
    int GoldStars(const UILevel& button) {
        int n = 0;
        for (const auto* star : {&button.star1, &button.star2, &button.star3})
            n += (*star)->gameObject->activeSelf() && (*star)->sprite == button.starGoldSprite;
        return n;
    }
};

TEST_F(MapSceneTest, LevelsShowTheirStatusAndStars) {
    struct Case {
        int openedLevel;
        std::vector<std::pair<int, int>> stars;  // level, stars earned
        int level;
        MAP_LEVEL_STATUS status;
        int gold;
        const char* background;
    };
    const auto CURRENT = MAP_LEVEL_STATUS::CURRENT, OPENED = MAP_LEVEL_STATUS::OPENED,
               LOCKED = MAP_LEVEL_STATUS::LOCKED;
    for (const auto& c : std::vector<Case>{
             {5, {{1, 3}, {2, 2}, {3, 1}}, 1, OPENED, 3, "UI/Map/level_opened"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 2, OPENED, 2, "UI/Map/level_opened"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 3, OPENED, 1, "UI/Map/level_opened"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 4, OPENED, 0, "UI/Map/level_opened"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 5, CURRENT, 0, "UI/Map/level_current"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 6, LOCKED, 0, "UI/Map/level_locked"},
             {5, {{1, 3}, {2, 2}, {3, 1}}, 100, LOCKED, 0, "UI/Map/level_locked"},
             {100, {{100, 2}}, 100, CURRENT, 2, "UI/Map/level_current"},  // the last level stays current
             {100, {{100, 2}}, 99, OPENED, 0, "UI/Map/level_opened"},
         }) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.openedLevel));
        // Starts each row from empty progress; otherwise level 1's three stars from the first row
        // would still be stored in the last ones.
        progress = board::GameData();
        progress.openedLevel = c.openedLevel;
        for (auto [level, stars] : c.stars) progress.SaveLevelStatistics(level, 1000, stars);
        ASSERT_NE(OpenMap(), nullptr);
        const UILevel* button = Button(c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->level, c.level);
        EXPECT_EQ(button->status, c.status);
        EXPECT_EQ(button->number->text, std::to_string(c.level));
        EXPECT_EQ(button->background->sprite, c.background);
        EXPECT_EQ(GoldStars(*button), c.gold);
        const bool locked = c.status == LOCKED;
        EXPECT_EQ(button->star1->gameObject->activeSelf(), !locked);
        EXPECT_EQ(button->button->enabled, !locked) << "locked levels have no press animation";
    }
}

TEST_F(MapSceneTest, TheMarkerBobsAboveTheCurrentLevelAndTheCountersAddUp) {
    progress.openedLevel = 3;
    progress.SaveLevelStatistics(1, 500, 3);
    progress.SaveLevelStatistics(2, 500, 2);
    progress.playerCoin = 140;
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Levels 1 and 2 earned 3 + 2 = 5 stars; the three levels opened so far could give 3 * 3 = 9,
    // the current one included though it has none.
    EXPECT_EQ(map->starText->text, "5/9");
    EXPECT_EQ(map->coinText->text, "140");
    GameObject* marker = engine.Find(UILevel::kMarker);
    GameObject* current = Button(3)->gameObject;
    ASSERT_EQ(marker->parent(), current->parent());
    float low = marker->localPosition.y, high = low;
    // 150 frames are 2.5 s, long enough for the marker to pass both its lowest and its highest
    // point, whose distance must equal the bob.
    for (int frame = 0; frame < 150; ++frame) {
        Frame();
        low = std::min(low, marker->localPosition.y);
        high = std::max(high, marker->localPosition.y);
    }
    EXPECT_NEAR(high - low, UILevel::kMarkerBob, 0.05) << "up and down again";
    EXPECT_NEAR(marker->localPosition.x, current->localPosition.x, 0.01);
    EXPECT_GT(low, current->localPosition.y);
}

TEST_F(MapSceneTest, TheMapOpensOnTheCurrentLevelOrTheOneJustLeft) {
    progress.openedLevel = 40;
    MapScene* map = OpenMap();
    EXPECT_NEAR(map->ContentY(), map->CentreOn(MapScene::LevelPosition(40).y), 0.5);
    // A level number above 0 here wins over the opened level, 40, when the map picks where to
    // open.
    levelData.level = 25;  // back from level 25
    map = OpenMap();
    EXPECT_NEAR(map->ContentY(), map->CentreOn(MapScene::LevelPosition(25).y), 0.5);
    progress.openedLevel = 1;
    levelData.level = 0;
    map = OpenMap();
    // Centring level 1 would need a content position above 0, so it is held at 0.
    EXPECT_EQ(map->ContentY(), 0) << "the bottom of the map cannot come higher";
}

// The back-to-level button hides while the current level is at least 200 units above the
// bottom edge and 250 below the top edge.
TEST_F(MapSceneTest, TheBackToLevelButtonShowsOnceTheCurrentLevelLeavesTheBand) {
    progress.openedLevel = 40;
    MapScene* map = OpenMap();
    const float centre = map->CentreOn(map->TargetPosition().y), half = map->canvasHeight / 2;
    struct Case {
        float y;
        bool shown;
    };
    // Lowering the content by d moves the current level d units down from the middle, to half - d
    // above the bottom edge. At centre - half + 201 it is 201 units up, so the button stays
    // hidden; at 199 it shows. Upwards the same holds for the top edge: 251 units of room hide the
    // button, 249 show it.
    for (const auto& c : std::vector<Case>{
             {centre, false},
             {centre - half + 201, false},
             {centre - half + 199, true},
             {centre + half - 251, false},
             {centre + half - 249, true},
             {centre + 2000, true},
         }) {
        map->SetContentY(c.y);
        Frame();
        EXPECT_EQ(map->foundTarget->activeSelf(), c.shown) << "at " << c.y - centre << " from the centre";
    }
}

TEST_F(MapSceneTest, BackToLevelScrollsInOneSecondAndNeverAboveTheTop) {
    progress.openedLevel = 40;
    MapScene* map = OpenMap();
    const float target = map->CentreOn(map->TargetPosition().y);
    map->SetContentY(target - 3000);
    // The button must have appeared before it can be tapped, which takes a frame after the map
    // moves.
    Frame();
    Tap("FoundTargetButton");  // acts 0.1 s into the tap
    // Tap leaves 0.1 s of scrolling done, so this stops at 0.95 s of the one-second scroll and the
    // next run at 1.15 s, past its end.
    Run(0.85);
    EXPECT_GT(std::abs(map->ContentY() - target), 1) << "still on the way";
    Run(0.2);
    EXPECT_NEAR(map->ContentY(), target, 0.01);
    EXPECT_FALSE(map->foundTarget->activeSelf());

    // A target above the top is clamped to it.
    map->StartRoutine(map->ScrollContent({0, 500, 0}));
    Run(1.1);
    EXPECT_EQ(map->ContentY(), 0);
}

TEST_F(MapSceneTest, ADragScrollsTheMapAndPressesNoLevel) {
    progress.openedLevel = 10;
    MapScene* map = OpenMap();
    const float before = map->ContentY();
    // Level 9 is open, so a press here would bring up its popup if the drag were taken for one.
    const engine::RectF r = engine.ScreenRect(*Button(9)->gameObject);
    const engine::Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
    using K = engine::PlatformEvent::Kind;
    engine.PushEvent({K::POINTER_DOWN, from, {}});
    Frame();
    for (int step = 1; step <= 10; ++step) {
        engine.PushEvent({K::POINTER_MOVE, {from.x, from.y + 30.f * step}, {}});
        Frame();
    }
    engine.PushEvent({K::POINTER_UP, {from.x, from.y + 300}, {}});
    Run(1.0);
    EXPECT_LT(map->ContentY(), before) << "the finger pulled the map down, the higher levels into view";
    EXPECT_FALSE(IsOpen(kLevelPopup));
}

TEST_F(MapSceneTest, ALockedLevelOnlyClicksAnOpenOneOpensItsPopup) {
    progress.openedLevel = 5;
    OpenMap();
    Tap("Level 7");
    EXPECT_FALSE(IsOpen(kLevelPopup));
    EXPECT_EQ(CountEffects("Sounds/buttonClick"), 1);
    Tap("Level 3");
    ASSERT_TRUE(IsOpen(kLevelPopup));
    EXPECT_EQ(levelData.level, 3);
    EXPECT_EQ(OpenPopup<UILevelPopup>(kLevelPopup)->levelText->text, "Level 3");
}

TEST_F(MapSceneTest, ALevelAskedForOpensItsPopupHalfASecondAfterTheMapShows) {
    struct Case {
        int autoPopup;
        bool opens;
    };
    // 0 asks for nothing, and 101 lies beyond the last level, 100, so neither opens a popup.
    for (const auto& c : std::vector<Case>{{12, true}, {0, false}, {101, false}}) {
        SCOPED_TRACE(c.autoPopup);
        progress.openedLevel = 12;
        settings.autoPopup = c.autoPopup;
        OpenMap();
        // At 0.4 s the popup is not open yet and at 0.6 s it is, which brackets the half second.
        Run(0.4);
        EXPECT_FALSE(IsOpen(kLevelPopup));
        Run(0.2);
        EXPECT_EQ(IsOpen(kLevelPopup), c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(levelData.level, 12);
        EXPECT_EQ(settings.autoPopup, 0) << "taken";
        EXPECT_EQ(OpenPopup<UILevelPopup>(kLevelPopup)->levelText->text, "Level 12");
    }
}

TEST_F(MapSceneTest, EachButtonOpensItsPopupOnce) {
    struct Case {
        const char* button;
        const char* popup;
    };
    for (const auto& c : std::vector<Case>{
             {"CoinButton", kShopPopup},
             {"LifeButton", kLifePopup},
             {"DailyRewardsButton", kDailyRewardsPopup},
             {"LuckySpinButton", kLuckySpinPopup},
             {"PackageButton", kPackagePopup},
         }) {
        SCOPED_TRACE(c.button);
        // Loading the map again drops the popup of the previous row, which could cover the next
        // button.
        OpenMap();
        MapScene* map = MapScene::Find();
        const std::pair<const char*, void (MapScene::*)()> handlers[] = {
            {"CoinButton", &MapScene::CoinButtonClick},
            {"LifeButton", &MapScene::LifeButtonClick},
            {"DailyRewardsButton", &MapScene::DailyRewardsButtonClick},
            {"LuckySpinButton", &MapScene::LuckySpinButtonClick},
            {"PackageButton", &MapScene::PackageButtonClick},
        };
        Tap(c.button);
        // The popup may already cover the button, so the second press calls the handler itself;
        // that path has to refuse a second copy without help from the button.
        for (const auto& [name, handler] : handlers)
            if (std::string(name) == c.button) (map->*handler)();  // a second press
        Frame();
        EXPECT_EQ(OpenCount(c.popup), 1);
    }
}

TEST_F(MapSceneTest, TheLifePopupWaitsWhileTheShopIsOpen) {
    OpenMap();
    Tap("CoinButton");
    MapScene::Find()->LifeButtonClick();
    Frame();
    EXPECT_FALSE(IsOpen(kLifePopup));
}

TEST_F(MapSceneTest, ThePointsButtonShowsOnlyWithAdsOn) {
    for (bool adsOn : {false, true}) {
        pemmora::PlayerInfo::IsOpenAd = adsOn;
        OpenMap();
        EXPECT_EQ(engine.Find("AdButton") != nullptr, adsOn);
    }
    // The flag is static and outlives the test, so it is put back for the tests that follow.
    pemmora::PlayerInfo::IsOpenAd = false;
}

// The map cannot scroll below its bottom, so the first levels open where the bottom puts
// them rather than at the screen's centre: still inside the band that hides the
// back-to-level button, at every screen shape.
class MapFirstScreenTest : public MapFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    // gtest sets the parameter before it builds the fixture, so the screen size can be taken from
    // it here. The seed is the same for each shape.
    MapFirstScreenTest() : MapFixture({.width = GetParam().width, .height = GetParam().height, .seed = 11}) {}
};

TEST_P(MapFirstScreenTest, TheFirstLevelsOpenInViewWithoutTheBackToLevelButton) {
    const engine::Vec2 screen = engine.ScreenSize();
    for (int opened : {1, 2, 3}) {
        SCOPED_TRACE("opened level " + std::to_string(opened));
        progress.openedLevel = opened;
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        Run(0.5);
        // The first levels may open off centre because of the limit at the bottom, so the place to
        // return to is read from the map instead of CentreOn.
        const float start = map->ContentY();
        if (opened == 1) {
            EXPECT_EQ(start, 0) << "the map's bottom is on the screen's bottom";
        }
        const engine::RectF button = engine.ScreenRect(*engine.Find("Level " + std::to_string(opened)));
        EXPECT_TRUE(button.x >= 0 && button.x + button.w <= screen.x && button.y >= 0 &&
                    button.y + button.h <= screen.y)
            << "the current level's button is on screen";
        EXPECT_FALSE(map->foundTarget->activeSelf()) << "the current level is in plain view";

        map->SetContentY(start - map->canvasHeight);  // a screen on, the current level below it
        Frame();
        EXPECT_TRUE(map->foundTarget->activeSelf());
        Tap("FoundTargetButton");
        Run(1.1);
        EXPECT_NEAR(map->ContentY(), start, 0.01) << "back where the map opened";
        EXPECT_FALSE(map->foundTarget->activeSelf());
    }
}

// Width and height in pixels. The three 9:16 sizes differ only in pixel count, while 9:19.5 is the
// tallest shape and 3:4 the widest, so both size and proportion vary.
const Shape kFirstScreenShapes[] = {
    {"9:16 small", 540, 960}, {"9:16", 720, 1280}, {"9:16 large", 1080, 1920},
    {"9:19.5", 1080, 2340},   {"3:4", 768, 1024},
};
INSTANTIATE_TEST_SUITE_P(Phones, MapFirstScreenTest, ::testing::ValuesIn(kFirstScreenShapes), ShapeName);

}  // namespace
}  // namespace meta::testing
