/*
 * Draws a stand-alone ad on its own canvas and runs it as a small state machine: counting down,
 * finished, ended. Show builds the widgets and wires the two buttons; Update counts down and calls
 * Watch at zero, which grants the result and either ends the screen or leaves it waiting for
 * Close. Skip works only before the finish and Close only after it, and both go through End, which
 * removes the screen and then tells the owner. Remove ends it from either state without a
 * callback.
 */
#include "sim/simulated_ad_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/layout.h"

namespace sim {

namespace {

using engine::Anchor;
using engine::Color;
using engine::Kind;

// A label's height for its font size: room for one line.
constexpr float LineHeight(float fontSize) {
    return fontSize * 1.6f;
}

// A dark captioned button in the screen's top-right corner, its centre 100 × 60 units in.
engine::GameObject* AddCornerButton(engine::GameObject& root, std::string_view name,
                                    std::string_view caption) {
    constexpr engine::Vec2 kSize{150, 64};
    // clang-format off
    const engine::Widget button[] = {
        {.kind = Kind::Button, .name = name, .anchor = Anchor::TopRight, .at = {kSize.x / 2 - 100, kSize.y / 2 - 60},
         .size = kSize, .color = Color{0, 0, 0, 0.55f}},
        {.kind = Kind::Text, .name = "Text", .parent = name, .content = caption, .size = kSize, .fontSize = 30,
         .color = Color::White()},
    };
    // clang-format on
    return engine::BuildLayout(root, button).Find(name);
}

}  // namespace

SimulatedAdScreen* SimulatedAdScreen::Show(engine::Engine& engine, Options options) {
    // The old screen goes without running its callbacks. Remove marks it ended at once, so Showing
    // stops returning it even while its object still awaits destruction.
    if (auto* old = Showing(engine)) old->Remove();
    auto* root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

    const std::string network = options.network + " · " + options.kind;
    const std::string ecpm = "eCPM " + options.ecpm;
    // clang-format off
    const engine::Widget widgets[] = {
        {.kind = Kind::Image, .name = "Backdrop", .size = {2000, 3000}, .color = Color{0.12f, 0.14f, 0.22f, 1}},
        {.kind = Kind::Image, .name = "Card", .size = {600, 760}, .color = Color{0.95f, 0.55f, 0.2f, 1}},
        {.kind = Kind::Text, .name = "Network", .parent = "Card", .content = network, .at = {0, 300},
         .size = {640, LineHeight(40)}, .fontSize = 40, .color = Color::White()},
        {.kind = Kind::Text, .name = "Title", .parent = "Card", .content = "模拟广告", .at = {0, 120},
         .size = {640, LineHeight(96)}, .fontSize = 96, .color = Color::White()},
        {.kind = Kind::Text, .name = "Ecpm", .parent = "Card", .content = ecpm, .at = {0, -60},
         .size = {640, LineHeight(44)}, .fontSize = 44, .color = Color{1, 0.95f, 0.8f, 1}},
        {.kind = Kind::Text, .name = "Note", .parent = "Card", .content = "Simulated ad, no network traffic",
         .at = {0, -300}, .size = {640, LineHeight(26)}, .fontSize = 26, .color = Color{1, 0.9f, 0.8f, 1}},
        {.kind = Kind::Text, .name = "Countdown", .at = {0, -480}, .size = {640, LineHeight(48)}, .fontSize = 48,
         .color = Color::White()},
    };
    // clang-format on
    const engine::Layout layout = engine::BuildLayout(*root, widgets);
    // The ad covers the game: its backdrop and card take the taps meant for what is underneath.
    for (const char* cover : {"Backdrop", "Card"}) layout.Get<engine::Image>(cover)->raycastTarget = true;
    layout.Get<engine::Text>("Title")->bold = true;

    // The options are moved away here, after the network and eCPM texts were made from them; from
    // now on they are read through screen->options.
    auto* screen = root->AddComponent<SimulatedAdScreen>(std::move(options));
    screen->remaining = screen->options.seconds;
    screen->countdown = layout.Get<engine::Text>("Countdown");
    screen->skipButton = AddCornerButton(*root, "AdSkipButton", "跳过");
    screen->closeButton = AddCornerButton(*root, "AdCloseButton", "关闭 ✕");
    // The listeners hold a Ref instead of the raw pointer, so a tap that arrives after the screen
    // is gone finds null and does nothing.
    engine::Ref<SimulatedAdScreen> self = screen;
    screen->skipButton->GetComponent<engine::Button>()->AddListener([self] {
        if (auto* s = self.get()) s->Skip();
    });
    screen->closeButton->GetComponent<engine::Button>()->AddListener([self] {
        if (auto* s = self.get()) s->Close();
    });
    // Sets the first countdown text and hides the close button before the first Update; both
    // corner buttons sit in the same place, so one of them has to be inactive.
    screen->Refresh();
    return screen;
}

SimulatedAdScreen* SimulatedAdScreen::Showing(engine::Engine& engine) {
    auto* object = engine.Find(kObjectName);
    auto* screen =
        object && !object->IsPendingDestroy() ? object->GetComponent<SimulatedAdScreen>() : nullptr;
    return screen && !screen->ended ? screen : nullptr;
}

void SimulatedAdScreen::Update() {
    // A finished screen that waits for its close button no longer marks the engine busy, since
    // only the player can end it.
    if (ended || finished) return;
    engine().MarkBusy();
    remaining -= engine().time.deltaTime;
    if (remaining <= 0) Watch();
    Refresh();
}

void SimulatedAdScreen::Refresh() {
    // Rounding up keeps the number at 1 until the time is really over: 4.3 seconds left shows 5,
    // and 0.2 shows 1. The finished text has no placeholder, and fmt ignores the spare argument.
    if (auto* label = countdown.get())
        label->text = fmt::format(fmt::runtime(finished                  ? "奖励已发放"
                                  : options.closesWhenDone ? "{} 秒后关闭"
                                                           : "{} 秒后可获得奖励"),
                                  static_cast<int>(std::ceil(remaining)));
    if (auto* skip = skipButton.get()) skip->SetActive(!finished);
    if (auto* close = closeButton.get()) close->SetActive(finished);
}

void SimulatedAdScreen::Watch() {
    if (ended || finished) return;
    // Set before onFinished runs, so a callback that calls Watch or Skip again gets an early
    // return and the reward is not reported twice.
    finished = true;
    remaining = 0;
    Refresh();
    if (options.onFinished) options.onFinished();
    if (options.closesWhenDone) End(options.onClosed);
}

bool SimulatedAdScreen::Skip() {
    if (ended || finished) return false;
    End(options.onSkipped);
    return true;
}

bool SimulatedAdScreen::Close() {
    if (ended || !finished) return false;
    End(options.onClosed);
    return true;
}

void SimulatedAdScreen::Remove() {
    ended = true;
    engine().Destroy(gameObject);
}

void SimulatedAdScreen::End(const std::function<void()>& tell) {
    // tell refers to a function inside this component's options, so the copy keeps it valid
    // however soon the component is destroyed.
    auto callback = tell;  // the screen goes first; the callback may show the next ad
    Remove();
    if (callback) callback();
}

}  // namespace sim
