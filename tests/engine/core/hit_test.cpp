/*
 * Checks which button a tap reaches when canvases are stacked, hidden, moved or destroyed, and
 * that scripted input arrives in order. The two parameterized tests work alike: build canvases on
 * a 540 × 960 screen, queue a press and a release at its centre, step the engine twice and compare
 * the clicks counted by the listeners. The buttons are as large as the screen, so position plays
 * no part in the outcome; what decides is the order of the canvases and whether each one is there
 * and active.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

#include <functional>
#include <ostream>
#include <vector>

using namespace engine;

namespace {

// What the platform polled goes after what the engine's queue holds already, once.
TEST(ScriptedPlatformTest, PollingAppendsTheEventsInOrderOnce) {
    using K = PlatformEvent::Kind;
    ScriptedPlatform platform;
    platform.Push({K::POINTER_DOWN, {1, 2}, {}});
    platform.Push({K::TEXT_INPUT, {}, "ab"});
    // The queue starts with an event of its own, to show that polling appends and does not
    // replace.
    std::vector<PlatformEvent> queue{{K::BACK, {}, {}}};
    platform.PollEvents(queue);
    // The second poll finds nothing left: the queue stays at three events, one of its own and two
    // polled.
    platform.PollEvents(queue);
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].kind, K::BACK);
    EXPECT_EQ(queue[1].kind, K::POINTER_DOWN);
    EXPECT_EQ(queue[1].position, (Vec2{1, 2}));
    EXPECT_EQ(queue[2].kind, K::TEXT_INPUT);
    EXPECT_EQ(queue[2].text, "ab");
}

// Canvases stacked over each other, each maybe holding a full-screen button: a tap in the
// middle reaches the button of the canvas drawn last.
struct CanvasLayer {
    int sortingOrder;
    // NOT_A_TARGET still builds the panel with its button and listener, but its picture takes no
    // taps. EMPTY builds the canvas alone.
    enum Content { BUTTON, EMPTY, NOT_A_TARGET } content = BUTTON;
    bool active = true;
};

struct StackCase {
    const char* what;
    std::vector<CanvasLayer> canvases;  // in the order created
    int tapped;                         // index of the canvas whose button is clicked, -1 for none
};

class CanvasStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(CanvasStack, TapReachesTheButtonDrawnLast) {
    const StackCase& c = GetParam();
    Engine engine{{.width = 540, .height = 960}};
    // One counter for each canvas, also for those without a button, so that a click landing on the
    // wrong canvas shows up.
    std::vector<int> clicks(c.canvases.size());
    for (std::size_t i = 0; i < c.canvases.size(); ++i) {
        const CanvasLayer& layer = c.canvases[i];
        GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<Canvas>()->sortingOrder = layer.sortingOrder;
        if (layer.content != CanvasLayer::EMPTY) {
            GameObject* panel = root->AddChild("Panel");
            // 720 × 1280 reference units at 0.75 pixels each fill the 540 × 960 screen exactly.
            panel->size = {720, 1280};
            panel->AddComponent<Image>()->raycastTarget = layer.content == CanvasLayer::BUTTON;
            // The index is copied, as the loop has moved on by the time a click arrives; the
            // counters are shared by reference.
            panel->AddComponent<Button>()->AddListener([&clicks, i] { ++clicks[i]; });
        }
        root->SetActive(layer.active);
    }
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {270, 480}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {270, 480}, {}});
    engine.Step(0.016f);
    engine.Step(0.016f);
    // Checks the canvases that should stay untouched as well. A tapped of -1 matches no index, so
    // there each count must be 0.
    for (std::size_t i = 0; i < clicks.size(); ++i)
        EXPECT_EQ(clicks[i], static_cast<int>(i) == c.tapped ? 1 : 0) << c.what << ", canvas " << i;
}

// A case such as {0} gives the sorting order alone and leaves an active canvas with a button. In
// the orders 1, 0, 1, 0 the first and third canvases tie for the top, and the third, made later,
// takes the tap: index 2.
INSTANTIATE_TEST_SUITE_P(
    Stacks, CanvasStack,
    ::testing::Values(
        StackCase{"of equal orders, the later canvas", {{0}, {0}}, 1},
        StackCase{"a higher order though made first", {{5}, {0}}, 0},
        StackCase{"equal orders keep the order made", {{1}, {0}, {1}, {0}}, 2},
        StackCase{"an empty canvas above hides nothing", {{0}, {9, CanvasLayer::EMPTY}}, 0},
        StackCase{"an inactive canvas above hides nothing", {{0}, {9, CanvasLayer::BUTTON, false}}, 0},
        StackCase{
            "a picture that is no target lets the tap through", {{0}, {9, CanvasLayer::NOT_A_TARGET}}, 0},
        StackCase{"nothing but empty canvases", {{0, CanvasLayer::EMPTY}, {3, CanvasLayer::EMPTY}}, -1}));

// A canvas through its life: the tap in the middle reaches its full-screen button only while
// the canvas is awake and active, at the root or below a world object (drawn as its own).
struct LifeCase {
    const char* what;
    // Builds the scene and takes it through its changes before the tap. It gets addButton from the
    // test, so that the clicks land in the test's own counter.
    std::function<void(Engine&, const std::function<GameObject*(GameObject&)>& addButton)> play;
    int clicks;
};

// GoogleTest finds this function by its name and the type's namespace and uses it to show the
// parameter. Without it, it would print the bytes of a LifeCase, which tell a reader nothing.
void PrintTo(const LifeCase& c, std::ostream* out) {
    *out << c.what;
}

class CanvasLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(CanvasLife, TapReachesTheButtonOfACanvasAwake) {
    const LifeCase& c = GetParam();
    Engine engine{{.width = 540, .height = 960}};
    int clicks = 0;
    // Hangs a full-screen button below any object, canvas or not. The buttons of one case share a
    // counter, which must outlive the taps.
    const auto addButton = [&clicks](GameObject& parent) {
        GameObject* panel = parent.AddChild("Panel");
        panel->size = {720, 1280};
        panel->AddComponent<Image>();
        panel->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
        return panel;
    };
    c.play(engine, addButton);
    // The events wait for the next step. Cases whose play ends without a step therefore show that
    // a change made just before the frame already counts for the tap.
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {270, 480}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {270, 480}, {}});
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(clicks, c.clicks) << c.what;
}

GameObject* NewCanvas(Engine& engine) {
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    return root;
}

INSTANTIATE_TEST_SUITE_P(Lives, CanvasLife,
                         ::testing::Values(LifeCase{"made inactive, activated later",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* root = engine.CreateObject("Canvas");
                                                        // Made inactive before the Canvas is added, so the
                                                        // canvas is not awake during the step below;
                                                        // activating it must be enough to make it tappable.
                                                        root->SetActive(false);
                                                        root->AddComponent<Canvas>();
                                                        addButton(*root);
                                                        engine.Step(0.016f);
                                                        root->SetActive(true);
                                                    },
                                                    1},
                                           LifeCase{"given its button after it woke",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* root = NewCanvas(engine);
                                                        // The step passes with the canvas still bare. The
                                                        // tap must find a child added later, not just those
                                                        // present when the canvas woke.
                                                        engine.Step(0.016f);
                                                        addButton(*root);
                                                    },
                                                    1},
                                           LifeCase{"destroyed",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* root = NewCanvas(engine);
                                                        addButton(*root);
                                                        engine.Step(0.016f);
                                                        engine.Destroy(root);
                                                        // Lets the destruction take effect before the tap,
                                                        // which must then find nothing of the old canvas.
                                                        engine.Step(0.016f);
                                                    },
                                                    0},
                                           LifeCase{"destroyed, and another made",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* first = NewCanvas(engine);
                                                        addButton(*first);
                                                        engine.Step(0.016f);
                                                        engine.Destroy(first);
                                                        engine.Step(0.016f);
                                                        // The second canvas takes the place of the first,
                                                        // and the destroyed one must not stand in its way.
                                                        addButton(*NewCanvas(engine));
                                                    },
                                                    1},
                                           LifeCase{"moved under an object that is no canvas",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* root = NewCanvas(engine);
                                                        addButton(*root);
                                                        engine.Step(0.016f);
                                                        // The canvas has already been through a step at the
                                                        // root; under Holder it must go on being laid out
                                                        // and tapped as a screen of its own.
                                                        root->SetParent(engine.CreateObject("Holder"));
                                                    },
                                                    1},
                                           LifeCase{"below an inactive object that is no canvas",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* holder = engine.CreateObject("Holder");
                                                        GameObject* root = NewCanvas(engine);
                                                        root->SetParent(holder);
                                                        addButton(*root);
                                                        engine.Step(0.016f);
                                                        // The canvas itself stays active; its inactive
                                                        // parent is what keeps the tap from it.
                                                        holder->SetActive(false);
                                                    },
                                                    0},
                                           LifeCase{"moved back to the root",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* holder = engine.CreateObject("Holder");
                                                        GameObject* root = NewCanvas(engine);
                                                        root->SetParent(holder);
                                                        addButton(*root);
                                                        engine.Step(0.016f);
                                                        // The reverse move, after a step below the holder:
                                                        // the canvas must be found once it is a root again.
                                                        root->SetParent(nullptr);
                                                    },
                                                    1},
                                           LifeCase{"two canvases on one object",
                                                    [](Engine& engine, auto& addButton) {
                                                        GameObject* root = NewCanvas(engine);
                                                        // Both canvases cover the same button, yet one tap
                                                        // must count as one click, not one for each canvas.
                                                        root->AddComponent<Canvas>()->sortingOrder = 3;
                                                        addButton(*root);
                                                    },
                                                    1},
                                           LifeCase{"built from a template",
                                                    [](Engine& engine, auto& addButton) {
                                                        // The builder keeps addButton by reference. That
                                                        // holds because Instantiate runs it right below,
                                                        // while the test's addButton still exists.
                                                        engine.resources.RegisterTemplate(
                                                            "Menu", [&addButton](GameObject& root) {
                                                                root.AddComponent<Canvas>();
                                                                addButton(root);
                                                            });
                                                        engine.Instantiate("Menu", nullptr);
                                                    },
                                                    1},
                                           LifeCase{
                                               "at the root with nothing on it, the button on another object",
                                               [](Engine& engine, auto& addButton) {
                                                   // This canvas is awake but bare, and the button's
                                                   // own object has no canvas above it. A canvas
                                                   // somewhere in the scene is not enough: the button
                                                   // must hang below one to be tapped.
                                                   NewCanvas(engine);
                                                   addButton(*engine.CreateObject("Plain"));
                                               },
                                               0}));

}  // namespace
