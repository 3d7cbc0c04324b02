/*
 * Checks how the engine turns a scene into pixels: canvas scaling and layout, the way of a tap to
 * a button, text field or scroll view, and the order, clips and whole-pixel edges of the commands
 * in the render list. The interface tests share a fixture with one canvas on a 540 × 960 screen;
 * their input is queued with PushEvent and takes effect when the engine is stepped. The drawing
 * tests call BuildRenderList and pick out commands by type. The mask tests have a fixture of their
 * own, whose camera makes world units easy to count in pixels.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

// The scale is pixels per reference unit, for a reference screen of 720 × 1280. On 1440 × 1280 the
// width ratio is 2 and the height ratio 1; weighing them equally gives their geometric mean, √2 ≈
// 1.4142, not the plain average 1.5.
struct CanvasCase {
    int width, height;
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
    button->anchor = {0.5f, 0};  // bottom centre
    button->localPosition = {0, 100};
    button->size = {300, 100};
    // ScreenRect answers in pixels from the top left with y going down, while localPosition goes
    // up from the anchor. At 540 × 960 the button's centre is 100 × 0.75 = 75 pixels above the
    // bottom, at y = 885, and the button is 225 pixels wide.
    RectF r = engine.ScreenRect(*button);
    EXPECT_NEAR(r.w, 300 * scale, 1e-2);
    EXPECT_NEAR(r.x + r.w / 2, w / 2.f, 1e-3);
    EXPECT_NEAR(r.y + r.h / 2, h - 100 * scale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasScaling,
                         ::testing::Values(CanvasCase{720, 1280, 1.f}, CanvasCase{540, 960, 0.75f},
                                           CanvasCase{1080, 1920, 1.5f},
                                           // Wider screens weigh width and height equally.
                                           CanvasCase{1440, 1280, 1.4142136f}));

struct UiFixture : ::testing::Test {
    Engine engine{{.width = 540, .height = 960}};
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The listener keeps the clicks pointer, so the counter must outlive the taps. With no anchor
    // set, the position counts from the canvas's centre: a button at (0, 0) covers pixels 195 to
    // 345 across and 450 to 510 down.
    GameObject* AddButton(const std::string& name, Vec3 pos, int* clicks) {
        auto* o = canvas->AddChild(name);
        o->localPosition = pos;
        o->size = {200, 80};
        o->AddComponent<Image>();
        o->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
        return o;
    }
    // Press and release share one point, since a release off the button is no click. Both wait in
    // the queue until the first step.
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
    auto* top = AddButton("Above", {50, 0, 0}, &above);
    // Below spans -100 to 100 units across and Above -50 to 150. Above's left edge is thus at
    // pixel 232.5, and a tap at 242.5 lies inside both.
    RectF r = engine.ScreenRect(*top);
    Tap({r.x + 10, r.y + 10});  // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // With the upper button hidden, the same point belongs to the lower one.
    top->SetActive(false);
    Tap({r.x + 10, r.y + 10});
    EXPECT_EQ(below, 1);
}

// A canvas hung below a world object is drawn over the whole screen as its own; it is laid
// out and takes taps the same way, above the canvases of a lower sorting order.
TEST_F(UiFixture, ACanvasBelowAWorldObjectIsLaidOutAndTappedAsDrawn) {
    int below = 0, above = 0;
    AddButton("Below", {0, 0, 0}, &below);
    GameObject* holder = engine.CreateObject("Holder");
    holder->localPosition = {3, 2, 0};  // world units: no part of the screen's layout
    GameObject* overlay = holder->AddChild("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* button = overlay->AddChild("Above");
    // Same size and place as the button on the fixture's canvas: both cover the same pixels, so
    // the order of the canvases alone decides which one is tapped.
    button->size = {200, 80};
    button->AddComponent<Image>();
    button->AddComponent<Button>()->AddListener([&above] { ++above; });
    engine.Step(0.016f);

    const RectF r = engine.ScreenRect(*button);
    // (270, 480) is the screen's centre: the holder's (3, 2) must not shift the overlay.
    EXPECT_NEAR(r.x + r.w / 2, 270, 0.5);
    EXPECT_NEAR(r.y + r.h / 2, 480, 0.5);
    Tap({r.x + 10, r.y + 10});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    overlay->GetComponent<Canvas>()->sortingOrder = -1;  // now drawn first, under the other
    Tap({r.x + 10, r.y + 10});
    EXPECT_EQ(below, 1);
    holder->SetActive(false);
    Tap({r.x + 10, r.y + 10});
    EXPECT_EQ(below, 2);
    // Above keeps the one click of the first tap; the two later taps both went to Below.
    EXPECT_EQ(above, 1);
}

TEST_F(UiFixture, ReleasingOutsideTheButtonIsNoClick) {
    int clicks = 0;
    auto* b = AddButton("B", {0, 0, 0}, &clicks);
    RectF r = engine.ScreenRect(*b);
    // The press is inside the button, at (200, 455), and the release near the screen's top left
    // corner.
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
    // The limit counts characters, not bytes of UTF-8: "张三ab" takes eight bytes but is four
    // characters, so it just fits.
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.push_back([&](const std::string& t) { ended = t; });
    RectF r = engine.ScreenRect(*o);
    Tap({r.x + 20, r.y + 20});
    ASSERT_TRUE(field->focused);
    // One step works through the four events in order: the first text fills the field, "cd" finds
    // no room, the backspace takes off the "b", and the submit ends the edit, which hands the text
    // to onEndEdit and gives up the focus.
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
    // The view shows 1000 of the content's 3000 units, so the offset can run from 0 to 2000.
    scroll->contentHeight = 3000;
    engine.Step(0.016f);
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {270, 700}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_MOVE, {270, 400}, {}});  // finger up: content up
    engine.Step(0.016f);
    // The finger moved 300 pixels, but the offset counts reference units: 300 / 0.75 = 400.
    EXPECT_NEAR(scroll->offset, 300 / 0.75f, 1);
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {270, 400}, {}});
    engine.Advance(3);
    EXPECT_GT(scroll->offset, 400) << "a flick keeps scrolling after the finger lifts";
    EXPECT_LE(scroll->offset, scroll->MaxOffset());
    // Normalized position 0 is the bottom end, so the offset becomes the largest one, 3000 - 1000
    // = 2000.
    scroll->SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->offset, 2000);
    // Time passing at the end of the content, even after a flick, must not carry the offset beyond
    // it.
    engine.Advance(2);
    EXPECT_LE(scroll->offset, scroll->MaxOffset());
}

TEST_F(UiFixture, RenderListDrawsWorldByLayerThenTheCanvas) {
    auto* a = engine.CreateObject("a");
    a->AddComponent<SpriteRenderer>("A")->sortingOrder = 2;
    // A second renderer with no texture adds no command, so this object is listed once.
    a->AddComponent<SpriteRenderer>();
    auto* b = engine.CreateObject("b");
    // The layer outweighs the order: B has the default order but follows A with its order of 2, as
    // "Effect" is numbered after "Default". Within the default layer the order decides, so C comes
    // before A.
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
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "B", "Pemmora"}));
}

// A layer drawn over the interface: after the scene's canvas, before a canvas ordered above it.
TEST_F(UiFixture, ALayerOverTheInterfaceDrawsBetweenTheSceneCanvasAndHigherOnes) {
    engine.DrawOverInterface("Flights");
    auto* flying = engine.CreateObject("flying")->AddComponent<SpriteRenderer>("Flying");
    // The sprite joins the layer by the number of its name; DrawOverInterface was given the same
    // name.
    flying->sortingLayer = engine.SortingLayer("Flights");
    engine.CreateObject("ground")->AddComponent<SpriteRenderer>("Ground");
    auto* label = canvas->AddChild("Strip");
    label->size = {400, 100};
    label->AddComponent<Text>("Targets");
    auto* fade = engine.CreateObject("Fade");
    // The order of 1000 lifts this canvas above the layer, while the fixture's canvas, left at its
    // default order, stays below it.
    fade->AddComponent<Canvas>()->sortingOrder = 1000;
    auto* cover = fade->AddChild("Cover");
    cover->size = {100, 100};
    cover->AddComponent<Text>("Cover");
    std::vector<std::string> order;
    for (auto& cmd : engine.BuildRenderList().commands) {
        if (auto* s = std::get_if<DrawSprite>(&cmd)) order.push_back(s->texture);
        if (auto* t = std::get_if<DrawText>(&cmd)) order.push_back(t->utf8);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Ground", "Targets", "Flying", "Cover"}));
}

// At 540 × 960 a reference unit is 0.75 pixels: rectangles that meet between pixels are drawn
// on whole pixels, each edge rounded on its own, so they still meet.
TEST_F(UiFixture, SolidRectanglesThatMeetShareAnEdgeOnWholePixels) {
    // Left spans -101 to 0 units and Right 0 to 101, which is 194.25 to 270 and 270 to 345.75 in
    // pixels. Rounded edges of 194, 270 and 346 make both 76 pixels wide. Rounding a position and
    // a width separately could leave a gap or an overlap instead.
    for (const auto& [name, x] : {std::pair{"Left", -50.5f}, std::pair{"Right", 50.5f}}) {
        auto* piece = canvas->AddChild(name);
        piece->localPosition = {x, 0.3f, 0};
        piece->size = {101, 33.3f};
        // An Image without a sprite is drawn as a plain DrawRect, which is what the loop below
        // collects.
        piece->AddComponent<Image>();
    }
    std::vector<RectF> rects;
    for (auto& cmd : engine.BuildRenderList().commands)
        if (auto* r = std::get_if<DrawRect>(&cmd)) rects.push_back(r->rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].x + rects[0].w, rects[1].x);
    for (const RectF& r : rects)
        for (const float edge : {r.x, r.y, r.w, r.h}) EXPECT_EQ(edge, std::round(edge));
}

// "Default" holds 0 before it is asked for: in the second engine "On Top" is asked first and still
// gets 1. Names count whole, so "On Top" and "On Top UI" have separate numbers, and asking again
// gives the number handed out before.
TEST(SortingLayerTest, NamesAreNumberedInTheOrderFirstAskedEachEngineItsOwn) {
    Engine engine;
    struct Ask {
        const char* name;
        int number;
    };
    for (const Ask& ask : {Ask{"Default", 0}, Ask{"Effect", 1}, Ask{"On Top UI", 2}, Ask{"Effect", 1},
                           Ask{"On Top", 3}, Ask{"", 4}, Ask{"On Top UI", 2}, Ask{"Default", 0}, Ask{"", 4}})
        EXPECT_EQ(engine.SortingLayer(ask.name), ask.number) << '"' << ask.name << '"';
    EXPECT_EQ(engine.SortingLayer(std::string("On Top")), 3);
    Engine other;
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
    // Compares addresses, not characters: equal paths lead to one stored text, whether the sprite
    // was made from a string or from a SharedPath.
    EXPECT_EQ(&a->sprite.str(), &b->sprite.str());
    EXPECT_TRUE(none->sprite.empty());
    EXPECT_EQ(none->sprite, "");

    // Assigning turns a sprite to another text and leaves the shared one untouched. So a keeps its
    // path when b changes, and none comes to share a's text by being given an equal path.
    b->sprite = "Effects/Rainbow";
    none->sprite = std::string("Prefabs/Cookies/blue_column_breaker");
    EXPECT_EQ(a->sprite, "Prefabs/Cookies/blue_column_breaker");
    EXPECT_EQ(b->sprite.str(), "Effects/Rainbow");
    EXPECT_EQ(&none->sprite.str(), &a->sprite.str());
    // Only a lets go of the text here; none still reads it.
    a->sprite.clear();
    EXPECT_TRUE(a->sprite.empty());
    EXPECT_EQ(none->sprite, "Prefabs/Cookies/blue_column_breaker");

    std::vector<std::string> drawn;
    for (auto& cmd : engine.BuildRenderList().commands)
        if (auto* s = std::get_if<DrawSprite>(&cmd)) drawn.push_back(s->texture);
    // The cleared sprite adds no command. The other two tie in layer and order, so they come in
    // the order created.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Effects/Rainbow", "Prefabs/Cookies/blue_column_breaker"}));
}

TEST_F(UiFixture, ReplacedTexturesAreDrawnFromTheirReplacement) {
    auto* world = engine.CreateObject("Background");
    world->AddComponent<SpriteRenderer>("Map/segment_1");
    auto* icon = canvas->AddChild("Icon");
    icon->size = {100, 100};
    icon->AddComponent<Image>("Map/segment_1");
    canvas->AddChild("Other")->AddComponent<Image>("UI/coin")->gameObject->size = {50, 50};
    // The replacement is named after the sprite and the image were given the path, and it still
    // reaches both, in the world and on the canvas. A path with no replacement, like UI/coin, is
    // drawn as it is.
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
        // The engine takes over the backend, so the raw pointer is fetched before the move. It may
        // be read only while this round's engine lives.
        auto* counting = backend.get();
        Engine engine({.presentFrames = everyFrame}, Backends{.render = std::move(backend)});
        for (int i = 0; i < 5; ++i) engine.Step(1.f / 60);
        EXPECT_EQ(counting->presented, everyFrame ? 5 : 0);
    }
}

}  // namespace

namespace {

// A world of 100 px a unit on a 1000 × 1000 screen: world (0, 0) is the screen's centre.
struct MaskFixture : ::testing::Test {
    Engine engine{{.width = 1000, .height = 1000}};
    // The orthographic size is half the height in view: 5 shows 10 units over 1000 pixels, hence
    // 100 pixels a unit.
    void SetUp() override { engine.camera.orthographicSize = 5; }

    // A cell one unit square, centred on the point: at (0, 0) it covers pixels 450 to 550 both
    // ways.
    void Mask(float x, float y) {
        engine.CreateObject("Mask")->AddComponent<SpriteMask>(Vec2{1, 1})->gameObject->SetPosition({x, y, 0});
    }
    // The name doubles as the texture, so that Drawn() can tell the pieces apart.
    SpriteRenderer* Piece(const std::string& name, float x, float y, bool masked = true) {
        auto* piece = engine.CreateObject(name)->AddComponent<SpriteRenderer>(name);
        piece->size = {1, 1};
        piece->gameObject->SetPosition({x, y, 0});
        if (masked) piece->maskInteraction = SpriteRenderer::MaskInteraction::VISIBLE_INSIDE_MASK;
        return piece;
    }
    // Each sprite command as its texture and clip rectangle (none: the whole screen).
    std::vector<std::pair<std::string, RectF>> Drawn() {
        // A masked sprite gives one command for each mask rectangle it overlaps, clipped to that
        // whole rectangle, so it may be listed several times or not at all.
        std::vector<std::pair<std::string, RectF>> drawn;
        for (auto& cmd : engine.BuildRenderList().commands)
            if (auto* s = std::get_if<DrawSprite>(&cmd))
                drawn.emplace_back(s->texture, s->clip.value_or(RectF{0, 0, 1000, 1000}));
        return drawn;
    }
};

using Commands = std::vector<std::pair<std::string, RectF>>;

TEST_F(MaskFixture, MaskedSpritesShowOnlyOverTheMaskCells) {
    // An L of cells: (0,0) (1,0) and (0,-1) below the first; nothing at (1,-1).
    Mask(0, 0);
    Mask(1, 0);
    Mask(0, -1);
    Piece("falling", 0, 0.6f);              // mostly above the board: only its lower part shows
    Piece("above", 0, 2);                   // wholly above: not drawn
    Piece("corner", 0.5f, -0.5f);           // at the joint of all three cells and the hole
    Piece("flying", 0, 3, false);           // not masked: drawn whole
    const RectF row{450, 450, 200, 100};    // the two upper cells, joined
    const RectF lower{450, 550, 100, 100};  // the cell below the first
    // "corner" covers pixels 500 to 600 both ways and reaches into both rectangles, so it is
    // listed twice. "falling" spans 390 to 490 downwards and meets the upper row alone.
    EXPECT_EQ(
        Drawn(),
        (Commands{{"falling", row}, {"corner", row}, {"corner", lower}, {"flying", {0, 0, 1000, 1000}}}));
}

TEST_F(MaskFixture, AGridOfMasksBecomesOneRectangleAndAHoleSplitsIt) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Mask(static_cast<float>(j), -static_cast<float>(i));
    Piece("piece", 1, -0.5f);  // over the first two rows
    EXPECT_EQ(Drawn(), (Commands{{"piece", {450, 450, 300, 300}}}));

    engine.Destroy(engine.Find("Mask"));  // the top-left cell
    // The step carries out the removal, so that the next list is built without the cell.
    engine.Step(0.01f);
    // What is left of the top row is 200 × 100 from x = 550, and the two full rows below join into
    // 300 × 200. The piece, from 500 to 600 downwards, lies over both and is drawn once for each.
    EXPECT_EQ(Drawn(), (Commands{{"piece", {550, 450, 200, 100}}, {"piece", {450, 550, 300, 200}}}));
}

// Tiles half a pixel off the grid still meet edge to edge, on whole pixels.
TEST_F(MaskFixture, UnturnedSpritesCoverWholePixelsSoNeighboursMeet) {
    engine.camera.orthographicSize = 5.0f / 1.337f;  // 133.7 px a unit
    // The two tiles span 433.56 to 567.26 and 567.26 to 700.96 pixels. Rounded edges of 434, 567
    // and 701 give widths of 133 and 134: the sizes may differ by a pixel so that the edges still
    // meet.
    auto* left = Piece("left", 0.0031f, 0, false);
    Piece("right", 1.0031f, 0, false);
    std::vector<RectF> dests;
    for (auto& cmd : engine.BuildRenderList().commands)
        if (auto* s = std::get_if<DrawSprite>(&cmd)) dests.push_back(s->dest);
    ASSERT_EQ(dests.size(), 2u);
    for (const RectF& d : dests) {
        EXPECT_EQ(d.x, std::round(d.x));
        EXPECT_EQ(d.w, std::round(d.w));
    }
    EXPECT_EQ(dests[0].x + dests[0].w, dests[1].x);
    left->gameObject->localRotation = 30;
    // Both sprites tie in layer and order, so the left one, created first, is command 0.
    const auto turned = std::get<DrawSprite>(engine.BuildRenderList().commands[0]);
    EXPECT_NEAR(turned.dest.w, 133.7f, 1e-3);  // a turned sprite keeps its exact size
}

}  // namespace
