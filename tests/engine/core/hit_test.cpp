#include <gtest/gtest.h>

#include "engine/engine.h"

#include <vector>

using namespace engine;

namespace {

// Canvases stacked over each other, each maybe holding a full-screen button: a tap in the
// middle reaches the button of the canvas drawn last.
struct CanvasLayer {
    int sortingOrder;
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
    std::vector<int> clicks(c.canvases.size());
    for (std::size_t i = 0; i < c.canvases.size(); ++i) {
        const CanvasLayer& layer = c.canvases[i];
        GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<Canvas>()->sortingOrder = layer.sortingOrder;
        if (layer.content != CanvasLayer::EMPTY) {
            GameObject* panel = root->AddChild("Panel");
            panel->size = {720, 1280};
            panel->AddComponent<Image>()->raycastTarget = layer.content == CanvasLayer::BUTTON;
            panel->AddComponent<Button>()->AddListener([&clicks, i] { ++clicks[i]; });
        }
        root->SetActive(layer.active);
    }
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {270, 480}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {270, 480}, {}});
    engine.Step(0.016f);
    engine.Step(0.016f);
    for (std::size_t i = 0; i < clicks.size(); ++i)
        EXPECT_EQ(clicks[i], static_cast<int>(i) == c.tapped ? 1 : 0) << c.what << ", canvas " << i;
}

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

}  // namespace
