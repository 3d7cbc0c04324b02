/*
 * Builds small scenes in code and checks what the engine makes of them: pixel rectangles of canvas
 * objects, the effect of taps, typing and drags, and the order and textures of what is drawn. The
 * interface tests share a fixture with a 540 by 960 engine and one canvas. They queue input with
 * PushEvent, step the engine, and only then look at the result. Drawing is read from the commands
 * of BuildRenderList without a backend, except in the last test, which counts the frames handed to
 * one.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

struct CanvasCase {
    int width, height;
    // Expected pixels per reference unit.
    float scale;
};

class CanvasScaling : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasScaling, ReferenceUnitsMapToPixels) {
    auto [w, h, scale] = GetParam();
    Engine engine({.width = w, .height = h});
    EXPECT_NEAR(engine.CanvasScale(), scale, 1e-4);
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* button = canvas->AddChild("PlayButton");
    // Local positions grow upwards from the anchor while screen y grows downwards, hence h - 100 *
    // scale below. At 540 by 960 the button is 300 * 0.75 = 225 pixels wide and its centre lies at
    // y = 960 - 75 = 885.
    button->anchor = {0.5f, 0};  // bottom centre
    button->localPosition = {0, 100};
    button->size = {300, 100};
    RectF r = engine.ScreenRect(*button);
    EXPECT_NEAR(r.w, 300 * scale, 1e-2);
    EXPECT_NEAR(r.x + r.w / 2, w / 2.f, 1e-3);
    EXPECT_NEAR(r.y + r.h / 2, h - 100 * scale, 1e-3);
}

// The reference size is 720 by 1280, so 540 by 960 gives 0.75 on both axes. In the last case the
// width ratio is 2 and the height ratio 1; the equal weighing is a geometric mean, the square root
// of 2, and not the plain average of 1.5.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasScaling,
                         ::testing::Values(CanvasCase{720, 1280, 1.f}, CanvasCase{540, 960, 0.75f},
                                           CanvasCase{1080, 1920, 1.5f},
                                           // Wider screens weigh width and height equally.
                                           CanvasCase{1440, 1280, 1.4142136f}));

struct UiFixture : ::testing::Test {
    // This size gives a canvas scale of 0.75, so a mix-up of reference units and pixels shows in
    // the results.
    Engine engine{{.width = 540, .height = 960}};
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* AddButton(const std::string& name, Vec3 pos, int* clicks) {
        auto* o = canvas->AddChild(name);
        o->localPosition = pos;
        o->size = {200, 80};
        o->AddComponent<Image>();
        // The listener keeps the pointer, so the caller's counter must outlive any click on the
        // button.
        o->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return o;
    }
    // Takes screen pixels, as ScreenRect returns them, not canvas units. Press and release are
    // queued together, before the first step.
    void Tap(Vec2 screen) {
        engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, screen, {}});
        engine.PushEvent({PlatformEvent::Kind::POINTER_UP, screen, {}});
        engine.Step(0.016f);
        engine.Step(0.016f);
    }
};

TEST_F(UiFixture, TapsReachTheTopmostButtonOnly) {
    int below = 0, above = 0;
    AddButton("Below", {0, 0, 0}, &below);
    // Added later, so it lies on top. Below spans -100 to 100 units around its centre and Above
    // -50 to 150, so a point 10 pixels, or about 13 units, inside Above's left edge lies in both.
    auto* top = AddButton("Above", {50, 0, 0}, &above);
    RectF r = engine.ScreenRect(*top);
    Tap({r.x + 10, r.y + 10});  // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    top->SetActive(false);
    // The same pixel as before: with the upper button hidden, the tap falls through to the lower
    // one.
    Tap({r.x + 10, r.y + 10});
    EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, ReleasingOutsideTheButtonIsNoClick) {
    int clicks = 0;
    auto* b = AddButton("B", {0, 0, 0}, &clicks);
    RectF r = engine.ScreenRect(*b);
    // The press is well inside the button, so only the place of the release can keep this from
    // being a click.
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {r.x + 5, r.y + 5}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {5, 5}, {}});
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, InputFieldTakesTextInputWithALimit) {
    auto* o = canvas->AddChild("Account");
    o->size = {400, 80};
    o->AddComponent<Image>();
    auto* label = o->AddChild("Text")->AddComponent<Text>();
    auto* field = o->AddComponent<InputField>();
    field->textComponent = label;
    // The limit counts characters, not bytes: the first input is four characters but eight bytes
    // in UTF-8. It fills the field, so "cd" is dropped and the backspace removes the b. Had "cd"
    // been taken, the result would end in "abc".
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.push_back([&](const std::string& t) { ended = t; });
    RectF r = engine.ScreenRect(*o);
    // The tap gives the field its focus, which the typing below relies on; submitting ends the
    // edit and takes the focus away again.
    Tap({r.x + 20, r.y + 20});
    ASSERT_TRUE(field->focused);
    engine.PushEvent({PlatformEvent::Kind::TEXT_INPUT, {}, "张三ab"});
    engine.PushEvent({PlatformEvent::Kind::TEXT_INPUT, {}, "cd"});
    engine.PushEvent({PlatformEvent::Kind::BACKSPACE, {}, {}});
    engine.PushEvent({PlatformEvent::Kind::SUBMIT, {}, {}});
    engine.Step(0.016f);
    EXPECT_EQ(field->text, "张三a");
    EXPECT_EQ(label->text, "张三a");
    EXPECT_EQ(ended, "张三a");
    EXPECT_FALSE(field->focused);
}

TEST_F(UiFixture, ScrollViewDragMovesContentWithinBounds) {
    auto* view = canvas->AddChild("Scroll");
    view->size = {720, 1000};
    view->AddComponent<Image>();
    auto* content = view->AddChild("Content");
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->content = content;
    scroll->contentHeight = 3000;
    engine.Step(0.016f);
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {270, 700}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_MOVE, {270, 400}, {}});  // finger up: content up
    engine.Step(0.016f);
    // The offset is in reference units: 300 pixels of drag at a scale of 0.75 make 400 units.
    EXPECT_NEAR(scroll->offset, 300 / 0.75f, 1);
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {270, 400}, {}});
    engine.Advance(3);
    EXPECT_GT(scroll->offset, 400) << "a flick keeps scrolling after the finger lifts";
    EXPECT_LE(scroll->offset, scroll->MaxOffset());
    scroll->SetNormalizedPosition(0);
    // Normalized position 0 is the bottom end: 3000 units of content less the 1000 of the view
    // leave 2000 to scroll.
    EXPECT_FLOAT_EQ(scroll->offset, 2000);
    // Running on after the jump must not carry the content past its end.
    engine.Advance(2);
    EXPECT_LE(scroll->offset, scroll->MaxOffset());
}

TEST_F(UiFixture, RenderListDrawsWorldByLayerThenTheCanvas) {
    auto* a = engine.CreateObject("a");
    a->AddComponent<SpriteRenderer>("A")->sortingOrder = 2;
    // A renderer without a sprite path adds no command, so the list below has four entries and not
    // five.
    a->AddComponent<SpriteRenderer>();
    auto* b = engine.CreateObject("b");
    // The layer outranks the order within it: B sets no order of its own and still follows A with
    // its order of 2.
    b->AddComponent<SpriteRenderer>("B")->sortingLayer = engine.SortingLayer("Effect");
    auto* c = engine.CreateObject("c");
    c->AddComponent<SpriteRenderer>("C");
    auto* label = canvas->AddChild("Title");
    label->size = {400, 100};
    label->AddComponent<Text>("Pemmora");
    auto list = engine.BuildRenderList();
    std::vector<std::string> order;
    for (auto& cmd : list.commands) {
        if (auto* s = std::get_if<DrawSprite>(&cmd)) order.push_back(s->texture);
        if (auto* t = std::get_if<DrawText>(&cmd)) order.push_back(t->utf8);
    }
    // The canvas was created first, in SetUp, yet its text comes last, and C comes before A
    // although it was made after it; creation order does not decide here.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B", "Pemmora"}));
}

TEST(SortingLayerTest, NamesAreNumberedInTheOrderFirstAskedEachEngineItsOwn) {
    Engine engine;
    struct Ask {
        const char* name;
        int number;
    };
    // Asking again returns the number already given, and the empty string counts as a name like
    // the others, taking 4.
    for (const Ask& ask : {Ask{"Default", 0}, Ask{"Effect", 1}, Ask{"On Top UI", 2}, Ask{"Effect", 1},
                           Ask{"On Top", 3}, Ask{"", 4}, Ask{"On Top UI", 2}, Ask{"Default", 0}, Ask{"", 4}})
        EXPECT_EQ(engine.SortingLayer(ask.name), ask.number) << '"' << ask.name << '"';
    EXPECT_EQ(engine.SortingLayer(std::string("On Top")), 3);
    Engine other;
    // "On Top" was 3 in the first engine and is 1 here. "Default" is 0 although it is asked
    // second, so that number is taken from the start.
    EXPECT_EQ(other.SortingLayer("On Top"), 1);
    EXPECT_EQ(other.SortingLayer("Default"), 0);
}

// Sprites made from one path share its text; each sprite still reads and changes its own.
TEST(SpritePathTest, EverySpriteReadsItsOwnPathWhileSharingTheText) {
    Engine engine;
    std::string path = "Prefabs/Cookies/blue_column_breaker";  // longer than a short-string buffer
    auto* a = engine.CreateObject("a")->AddComponent<SpriteRenderer>(path);
    auto* b = engine.CreateObject("b")->AddComponent<SpriteRenderer>(SharedPath(path));
    auto* none = engine.CreateObject("c")->AddComponent<SpriteRenderer>();
    path[0] = 'X';  // the text it was made from changing later changes no sprite
    EXPECT_EQ(a->sprite, "Prefabs/Cookies/blue_column_breaker");
    // Compares addresses, not contents: both sprites refer to the same string object.
    EXPECT_EQ(&a->sprite.str(), &b->sprite.str());
    EXPECT_TRUE(none->sprite.empty());
    EXPECT_EQ(none->sprite, "");

    b->sprite = "Effects/Rainbow";
    // Setting a path from a separate string with equal text leads back to the shared one, as the
    // address check below shows.
    none->sprite = std::string("Prefabs/Cookies/blue_column_breaker");
    EXPECT_EQ(a->sprite, "Prefabs/Cookies/blue_column_breaker");
    EXPECT_EQ(b->sprite.str(), "Effects/Rainbow");
    EXPECT_EQ(&none->sprite.str(), &a->sprite.str());
    // Clearing one sprite lets go of its path without touching the shared text, which the third
    // sprite still reads.
    a->sprite.clear();
    EXPECT_TRUE(a->sprite.empty());
    EXPECT_EQ(none->sprite, "Prefabs/Cookies/blue_column_breaker");

    std::vector<std::string> drawn;
    for (auto& cmd : engine.BuildRenderList().commands)
        if (auto* s = std::get_if<DrawSprite>(&cmd)) drawn.push_back(s->texture);
    // The cleared sprite is not drawn; the other two appear in the order they were created.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Effects/Rainbow", "Prefabs/Cookies/blue_column_breaker"}));
}

TEST_F(UiFixture, ReplacedTexturesAreDrawnFromTheirReplacement) {
    auto* world = engine.CreateObject("Background");
    world->AddComponent<SpriteRenderer>("Map/segment_1");
    auto* icon = canvas->AddChild("Icon");
    icon->size = {100, 100};
    icon->AddComponent<Image>("Map/segment_1");
    canvas->AddChild("Other")->AddComponent<Image>("UI/coin")->gameObject->size = {50, 50};
    // Set after the components were made, so the replacement has to be looked up when the render
    // list is built. It covers world sprites and canvas images alike, and a path without a
    // replacement, such as the coin's, stays as it is.
    engine.resources.ReplaceTexture("Map/segment_1", "360p/Map/segment_1");
    std::vector<std::string> drawn;
    for (auto& cmd : engine.BuildRenderList().commands)
        if (auto* s = std::get_if<DrawSprite>(&cmd)) drawn.push_back(s->texture);
    EXPECT_EQ(drawn, (std::vector<std::string>{"360p/Map/segment_1", "360p/Map/segment_1", "UI/coin"}));
}

}  // namespace

namespace {

// A backend that counts what it is asked to draw.
struct CountingBackend final : RenderBackend {
    int presented = 0;
    void Present(const RenderList&) override { ++presented; }
    Status Screenshot(const std::string&) override { return Ok{}; }
    int Width() const override { return 540; }
    int Height() const override { return 960; }
};

TEST(PresentFramesTest, OffscreenRunsDrawOnlyWhenAsked) {
    for (bool everyFrame : {true, false}) {
        auto backend = std::make_unique<CountingBackend>();
        // Taken before the move below hands the backend to the engine. The engine owns it from
        // then on, so the counter is read while the engine is still alive.
        auto* counting = backend.get();
        Engine engine({.presentFrames = everyFrame}, Backends{.render = std::move(backend)});
        for (int i = 0; i < 5; ++i) engine.Step(1.f / 60);
        EXPECT_EQ(counting->presented, everyFrame ? 5 : 0);
    }
}

}  // namespace
