// The target strip: which slots show with which icon, how a count runs down to the tick,
// and where the board's flights land.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "meta/play/ui_target.h"
#include "meta/ui/hud_widgets.h"

namespace meta {
namespace {

using namespace engine;
using board::TARGET_TYPE;
using testing::HudFixture;

TEST(TargetIconTest, EachTargetTypeHasItsPictureAndScale) {
    struct Case {
        TARGET_TYPE type;
        int color;
        std::string path;
        float scale;
    };
    // The colour picks the picture for cookies and collectibles: cookie 5 is red and cookie 1
    // blue, while 0 and 7 have none. An empty path stands for no picture, which is also what SCORE
    // and the cast value 42 must give.
    const Case cases[] = {
        {TARGET_TYPE::COOKIE, 5, "Prefabs/Cookies/red", 1},
        {TARGET_TYPE::COOKIE, 1, "Prefabs/Cookies/blue", 1},
        {TARGET_TYPE::COOKIE, 7, "", 1},
        {TARGET_TYPE::COOKIE, 0, "", 1},
        {TARGET_TYPE::COLLECTIBLE, 20, "Prefabs/Items/collectible_20", 1},
        {TARGET_TYPE::COLLECTIBLE, 21, "", 1},
        {TARGET_TYPE::CAGE, 0, "Prefabs/Items/cage_1", 0.75f},
        {TARGET_TYPE::ROCK_CANDY, 3, "Prefabs/Items/rock_candy_generic", 0},
        {TARGET_TYPE::WAFFLE, 0, "Prefabs/Items/waffle_1", 1},
        {TARGET_TYPE::CHOCOLATE, 0, "Prefabs/Items/chocolate_1", 1},
        {TARGET_TYPE::SCORE, 0, "", 1},
        {static_cast<TARGET_TYPE>(42), 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const UITarget::Icon icon = UITarget::IconOf(c.type, c.color);
        EXPECT_EQ(icon.path, c.path);
        // The scale counts only beside a picture, so the 1 in the rows with an empty path is never
        // compared. Rock candy has a path, so its 0 is.
        if (!c.path.empty()) {
            EXPECT_FLOAT_EQ(icon.scale, c.scale);
        }
    }
}

class TargetStripTest : public HudFixture {
  protected:
    UITarget* Strip() { return Get<UITarget>("UITarget"); }
    // Slots are numbered from 1, and activeSelf reads the slot's own flag, whatever its parents'
    // state. The lookups are not checked for null, so a level has to be open first.
    bool SlotShown(int n) { return engine.Find("UITarget")->FindChild("Target" + std::to_string(n))->activeSelf(); }
};

TEST_F(TargetStripTest, ShowsTheCountedTargetsAndHidesTheOthers) {
    AnyLevel();
    // The targets have to be in the level data before Open, since the strip is read right after it
    // with no further update. Slot 1 keeps the type AnyLevel gave it.
    levelData.target1Amount = 3;
    // A score target stays hidden although its amount is well above zero: the type decides here,
    // not the count.
    levelData.target2Type = TARGET_TYPE::SCORE;
    levelData.target2Amount = 900;
    levelData.target4Type = TARGET_TYPE::WAFFLE;
    levelData.target4Amount = 2;
    levelData.target3Type = static_cast<TARGET_TYPE>(77);
    Open();
    UITarget* strip = Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(board->UITarget.get(), strip);
    EXPECT_TRUE(SlotShown(1));
    EXPECT_FALSE(SlotShown(2));
    EXPECT_FALSE(SlotShown(3));
    EXPECT_TRUE(SlotShown(4));
    EXPECT_EQ(strip->target1Amount->text, "3");
    EXPECT_EQ(strip->target4Amount->text, "2");
    // Without the picture the layout's icon stays.
    const bool baked = engine.resources.HasSprite("Prefabs/Cookies/red");
    EXPECT_EQ(strip->target1->sprite, baked ? "Prefabs/Cookies/red" : "");
    EXPECT_FALSE(strip->target1Tick->gameObject->activeSelf());
    // Each icon sits inside its slot, so the parents' positions are compared: slot 4 must stay to
    // the right of slot 1 with the two between them hidden.
    EXPECT_LT(strip->target1->gameObject->parent()->localPosition.x,
              strip->target4->gameObject->parent()->localPosition.x);
}

TEST_F(TargetStripTest, CountRunsDownToTheTickAndKeepsCountingHidden) {
    AnyLevel();
    levelData.target1Amount = 2;
    Open();
    UITarget* strip = Strip();
    // The argument is the slot's number from 1, and each call takes one off. The label goes 2, 1,
    // 0, and at 0 the tick takes its place.
    strip->UpdateTargetAmount(1);
    EXPECT_EQ(strip->target1Amount->text, "1");
    EXPECT_TRUE(strip->target1Amount->gameObject->activeSelf());
    strip->UpdateTargetAmount(1);
    EXPECT_EQ(strip->target1Amount->text, "0");
    EXPECT_FALSE(strip->target1Amount->gameObject->activeSelf());
    EXPECT_TRUE(strip->target1Tick->gameObject->activeSelf());
    // The hidden label still holds the count: one more call takes its text from 0 to -1.
    strip->UpdateTargetAmount(1);
    EXPECT_EQ(strip->target1Amount->text, "-1");
    // Numbers that name no slot must be ignored without touching slot 1's count.
    for (int order : {0, 5, -3}) strip->UpdateTargetAmount(order);
    EXPECT_EQ(strip->target1Amount->text, "-1");
}

TEST_F(TargetStripTest, AGarbledCountIsTakenAsNothingLeft) {
    AnyLevel();
    Open();
    UITarget* strip = Strip();
    // Text that is no number is read as 0, so one call gives 0 - 1 = -1, and a count below zero
    // shows the tick just as 0 does.
    strip->target1Amount->text = "lots";
    strip->UpdateTargetAmount(1);
    EXPECT_EQ(strip->target1Amount->text, "-1");
    EXPECT_TRUE(strip->target1Tick->gameObject->activeSelf());
}

TEST_F(TargetStripTest, FlightsLandOnTheIconsAndLowerTheirCounts) {
    Level({"RRGRB", "GBOBG", "OGBGO", "BOGOB", "GBOBG"}, 5, 20, 10);
    OpenAndWait();
    UITarget* strip = Strip();
    const Vec3 icon = CanvasToWorld(*strip->target1->gameObject);
    ASSERT_TRUE(board->targetIcons[0]);
    EXPECT_NEAR(board->targetIcons[0]->position().x, icon.x, 1e-3);
    EXPECT_NEAR(board->targetIcons[0]->position().y, icon.y, 1e-3);
    // The swap turns the first row from RRGRB into RRRGB, three reds in line. That takes the count
    // from 10 to 7; the check allows less, as cookies falling in may match too.
    Swap(0, 2, 0, 3);
    EXPECT_LE(board->target1Left, 7);
    EXPECT_EQ(strip->target1Amount->text, std::to_string(board->target1Left));
}

}  // namespace
}  // namespace meta

namespace meta {
namespace {

TEST(WrapWordsTest, BreaksAtSpacesWithinTheWidth) {
    // The width is 24 characters. "Break 9 cages, collect" has 22, and " 23" would make 25, so the
    // line breaks there. A word longer than the width stays whole, and runs of spaces and old line
    // breaks become one space. The Chinese line shows that characters are counted, not bytes: its
    // first line has 23 characters but 55 bytes in UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"Break 9 cages, collect 23 blue cookies", "Break 9 cages, collect\n23 blue cookies"},
        {"short", "short"},
        {"", ""},
        {"averyveryverylongwordindeed x", "averyveryverylongwordindeed\nx"},
        {"two  spaces\nand a break", "two spaces and a break"},
        {"收集 二十个 蓝色 饼干 和 九个 笼子 以及 更多 东西 在 这里", "收集 二十个 蓝色 饼干 和 九个 笼子 以及\n更多 东西 在 这里"},
    };
    for (const auto& [text, wrapped] : cases) EXPECT_EQ(WrapWords(text, 24), wrapped) << text;
}

}  // namespace
}  // namespace meta
