// Layout tables: anchors to the screen's edges at every screen shape, stretching that follows
// the parent, named handles and click bindings that outlive nothing.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/layout.h"

using namespace engine;

namespace {

// Width and height in pixels, as the engine is given them. The tests divide by the canvas scale
// before comparing, so expected numbers stay in reference units.
struct Screen {
    int width, height;
};

// One edge of the expected rectangle in reference units: a share of the screen's size plus
// a fixed amount.
struct Span {
    float share, plus;
    // With {1, -70} on a screen 1000 units high, this gives 1 * 1000 - 70 = 930.
    float Of(float screen) const { return share * screen + plus; }
};

// Where a 100 × 60 widget with a margin of 10 lands: its left, top, width and height
// (before its `at` moves it on).
struct AnchorCase {
    Anchor anchor;
    // Left and width are worked out from the screen's width, top and height from its height. Tops
    // are measured downwards from the screen's upper edge.
    Span left, top, width, height;
};

// The fixed amounts in the table below come from these two values: -50 is half the width, -70 is
// the height plus the margin, -110 the width plus the margin, and -20 the margin on both sides.
// Changing either value means redoing the table.
constexpr Vec2 kSize{100, 60};
constexpr float kMargin = 10;

// clang-format off
constexpr AnchorCase kAnchorCases[] = {
    {Anchor::Centre,        {0.5f, -50}, {0.5f, -30}, {0, 100}, {0, 60}},
    {Anchor::Top,           {0.5f, -50}, {0, 10},     {0, 100}, {0, 60}},
    {Anchor::Bottom,        {0.5f, -50}, {1, -70},    {0, 100}, {0, 60}},
    {Anchor::Left,          {0, 10},     {0.5f, -30}, {0, 100}, {0, 60}},
    {Anchor::Right,         {1, -110},   {0.5f, -30}, {0, 100}, {0, 60}},
    {Anchor::TopLeft,       {0, 10},     {0, 10},     {0, 100}, {0, 60}},
    {Anchor::TopRight,      {1, -110},   {0, 10},     {0, 100}, {0, 60}},
    {Anchor::BottomLeft,    {0, 10},     {1, -70},    {0, 100}, {0, 60}},
    {Anchor::BottomRight,   {1, -110},   {1, -70},    {0, 100}, {0, 60}},
    {Anchor::StretchTop,    {0, 10},     {0, 10},     {1, -20}, {0, 60}},
    {Anchor::StretchBottom, {0, 10},     {1, -70},    {1, -20}, {0, 60}},
    {Anchor::StretchWidth,  {0, 10},     {0.5f, -30}, {1, -20}, {0, 60}},
    {Anchor::Stretch,       {0, 10},     {0, 10},     {1, -20}, {1, -20}},
};
// clang-format on

// The sizes phones come in: the reference shape, tall, taller, and a wide tablet.
class LayoutAnchors : public ::testing::TestWithParam<Screen> {};

// Places one widget per anchor on the same canvas, measures it in pixels and divides by the canvas
// scale, so one table of expectations serves every screen.
TEST_P(LayoutAnchors, EveryAnchorHoldsToTheScreensEdgesWithItsMargin) {
    const Screen screen = GetParam();
    Engine engine({.width = screen.width, .height = screen.height});
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const float scale = engine.CanvasScale();
    const Vec2 units{screen.width / scale, screen.height / scale};
    for (const AnchorCase& c : kAnchorCases) {
        // `at` moves it on from there: 5 right, 7 up.
        const Widget table[] = {{.kind = Kind::Image,
                                 .name = "W",
                                 .anchor = c.anchor,
                                 .at = {5, 7},
                                 .size = kSize,
                                 .margin = kMargin}};
        Layout layout = BuildLayout(*canvas, table);
        const RectF got = engine.ScreenRect(*layout.Find("W"));
        // The place in kAnchorCases, printed on failure to tell which row went wrong.
        const auto index = &c - kAnchorCases;
        EXPECT_NEAR(got.x / scale, c.left.Of(units.x) + 5, 0.05) << "anchor " << index;
        // `at` counts upwards but the rectangle's y grows downwards, so 7 up is subtracted: Top
        // lands at 10 - 7 = 3.
        EXPECT_NEAR(got.y / scale, c.top.Of(units.y) - 7, 0.05) << "anchor " << index;
        EXPECT_NEAR(got.w / scale, c.width.Of(units.x), 0.05) << "anchor " << index;
        EXPECT_NEAR(got.h / scale, c.height.Of(units.y), 0.05) << "anchor " << index;
        // Destroy takes effect during the Step, so both are needed to clear this "W" before the
        // next case builds another.
        engine.Destroy(layout.Find("W"));
        engine.Step(0.016f);
    }
}

// The first three share the 9:16 shape and differ only in scale; the last two change the shape,
// which moves the edges in reference units.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAnchors,
                         ::testing::Values(Screen{540, 960}, Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{768, 1024}));

// Each test gets a fresh engine and canvas on a tall screen.
struct LayoutFixture : ::testing::Test {
    Engine engine{{.width = 1080, .height = 2340}};
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The object's screen rectangle in reference units, so that it can be compared directly with
    // the sizes and margins in a widget table.
    RectF UnitsOf(const GameObject& object) const {
        const RectF r = engine.ScreenRect(object);
        const float s = engine.CanvasScale();
        return {r.x / s, r.y / s, r.w / s, r.h / s};
    }
};

TEST_F(LayoutFixture, ChildrenArePlacedOnTheirParentAndFoundByName) {
    // clang-format off
    constexpr Widget kBox[] = {
        {.kind = Kind::Image, .name = "Box", .content = "UI/box", .size = {400, 300}},
        {.kind = Kind::Text, .name = "Title", .parent = "Box", .content = "Paused", .anchor = Anchor::Top,
         .size = {300, 50}, .margin = -20},
        {.name = "Row", .parent = "Box", .anchor = Anchor::StretchBottom, .size = {0, 80}, .margin = 30},
        {.kind = Kind::Button, .name = "GoButton", .parent = "Row", .content = "UI/go",
         .anchor = Anchor::Right, .size = {80, 80}},
    };
    // clang-format on
    Layout layout = BuildLayout(*canvas, kBox);
    GameObject* box = layout.Find("Box");
    ASSERT_NE(box, nullptr);
    // Box names no parent, so it hangs on the object passed to BuildLayout.
    EXPECT_EQ(box->parent(), canvas);
    EXPECT_EQ(layout.Find("GoButton")->parent(), layout.Find("Row"));
    EXPECT_EQ(layout.Get<Text>("Title")->text, "Paused");
    EXPECT_EQ(layout.Get<Image>("Box")->sprite, "UI/box");
    // Title exists but has no Image: Get comes back empty for a missing component, just as Find
    // does for an unknown name.
    EXPECT_FALSE(layout.Get<Image>("Title")) << "a text has no picture";
    EXPECT_FALSE(layout.Find("Nothing"));
    EXPECT_FALSE(layout.Get<Image>("Box")->raycastTarget) << "a picture takes no taps";
    EXPECT_TRUE(layout.Get<Image>("GoButton")->raycastTarget);

    const RectF frame = UnitsOf(*box);
    const RectF title = UnitsOf(*layout.Find("Title"));
    EXPECT_NEAR(title.y, frame.y - 20, 0.05) << "a negative margin sticks out of the edge";
    const RectF go = UnitsOf(*layout.Find("GoButton"));
    // Row ends 30 short of the box's right edge, and the button adds no margin of its own: 400 -
    // 30 = 370 from the box's left.
    EXPECT_NEAR(go.x + go.w, frame.x + frame.w - 30, 0.05) << "the row keeps its margin, the button its edge";
    // The button is as high as the row, 80, so being centred vertically puts its bottom on the
    // row's bottom.
    EXPECT_NEAR(go.y + go.h, frame.y + frame.h - 30, 0.05);
}

TEST_F(LayoutFixture, AStretchedWidgetFollowsItsParentsSize) {
    // clang-format off
    constexpr Widget kBar[] = {
        {.name = "Panel", .size = {600, 200}},
        {.kind = Kind::Image, .name = "Bar", .parent = "Panel", .anchor = Anchor::StretchTop, .size = {0, 40},
         .margin = 25},
    };
    // clang-format on
    Layout layout = BuildLayout(*canvas, kBar);
    // 600 less the margin of 25 on each side.
    EXPECT_NEAR(UnitsOf(*layout.Find("Bar")).w, 550, 0.05);
    layout.Find("Panel")->size = {400, 200};
    // 400 - 2 * 25, with no rebuild and no Step after the size changed.
    EXPECT_NEAR(UnitsOf(*layout.Find("Bar")).w, 350, 0.05);
    layout.Find("Panel")->localScale = {0.5f, 0.5f, 1};  // a popup growing in
    // The scale applies to the margins too: (400 - 50) * 0.5 = 175, not 400 * 0.5 - 50 = 150.
    EXPECT_NEAR(UnitsOf(*layout.Find("Bar")).w, 175, 0.05);
}

struct Counter : Component {
    int clicks = 0;
    int last = 0;
    void Count() { ++clicks; }
    void CountAs(int value) {
        ++clicks;
        last = value;
    }
};

TEST_F(LayoutFixture, ClicksReachTheirTargetOnlyWhileItLives) {
    constexpr Widget kButtons[] = {
        {.kind = Kind::Button, .name = "A", .size = {100, 100}},
        {.kind = Kind::Button, .name = "B", .at = {0, 300}, .size = {100, 100}},
    };
    Layout layout = BuildLayout(*canvas, kButtons);
    GameObject* owner = engine.CreateObject("Owner");
    auto* counter = owner->AddComponent<Counter>();
    int plain = 0;
    layout.OnClick("A", [&plain] { ++plain; });
    // A second binding on the same button joins the first instead of replacing it.
    layout.OnClick("A", *counter, &Counter::Count);
    // The 7 is stored with the binding and handed to CountAs at each press.
    layout.OnClick("B", *counter, &Counter::CountAs, 7);
    layout.Get<Button>("A")->Press();
    layout.Get<Button>("B")->Press();
    EXPECT_EQ(plain, 1);
    // One click from A through Count and one from B through CountAs.
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(counter->last, 7);

    // The counter dies with its owner in the Step, so `counter` must not be read from here on.
    engine.Destroy(owner);
    engine.Step(0.016f);
    layout.Get<Button>("A")->Press();
    // B has no binding left with a living target, so this press must simply pass without reaching
    // the dead counter.
    layout.Get<Button>("B")->Press();
    EXPECT_EQ(plain, 2) << "the plain action still runs";
}

TEST_F(LayoutFixture, AScrollViewStretchedOverTheScreenScrollsByWhatShows) {
    constexpr Widget kMap[] = {{.kind = Kind::Image, .name = "View", .anchor = Anchor::Stretch}};
    Layout layout = BuildLayout(*canvas, kMap);
    GameObject* view = layout.Find("View");
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->content = view->AddChild("Content");
    // Taller than the view, so there is something to scroll.
    scroll->contentHeight = 5000;
    engine.Step(0.016f);
    const RectF shown = UnitsOf(*view);
    // The view's table row gives no size, so the range has to come from the stretched height: a
    // view showing 2000 units would leave 5000 - 2000 = 3000.
    EXPECT_NEAR(scroll->MaxOffset(), 5000 - shown.h, 0.5);
    EXPECT_NEAR(UnitsOf(*scroll->content).w, shown.w, 0.05) << "the content is as wide as the view";
}

}  // namespace
