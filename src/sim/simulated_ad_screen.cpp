#include "sim/simulated_ad_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"

namespace sim {

namespace {

using engine::Color;
using engine::GameObject;

engine::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, engine::Vec3 at,
                       float fontSize, Color color) {
    auto* object = parent->AddChild(name);
    object->localPosition = at;
    object->size = {640, fontSize * 1.6f};
    auto* label = object->AddComponent<engine::Text>(text, fontSize);
    label->color = color;
    return label;
}

GameObject* AddButton(GameObject* parent, const std::string& name, const std::string& caption,
                      engine::Vec2 anchor, engine::Vec3 at, std::function<void()> onClick) {
    auto* button = parent->AddChild(name);
    button->anchor = anchor;
    button->localPosition = at;
    button->size = {150, 64};
    button->AddComponent<engine::Image>()->color = {0, 0, 0, 0.55f};
    button->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    AddLabel(button, "Text", caption, {0, 0, 0}, 30, Color::White())->gameObject->size = button->size;
    return button;
}

}  // namespace

SimulatedAdScreen* SimulatedAdScreen::Show(engine::Engine& engine, Options options) {
    if (auto* old = Showing(engine)) old->Remove();
    auto* root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto* backdrop = root->AddChild("Backdrop");
    backdrop->anchor = {0.5f, 0.5f};
    backdrop->size = {2000, 3000};  // covers any screen
    backdrop->AddComponent<engine::Image>()->color = {0.12f, 0.14f, 0.22f, 1};

    auto* card = root->AddChild("Card");
    card->size = {600, 760};
    card->AddComponent<engine::Image>()->color = {0.95f, 0.55f, 0.2f, 1};
    AddLabel(card, "Network", options.network + " · " + options.kind, {0, 300, 0}, 40, Color::White());
    AddLabel(card, "Title", "模拟广告", {0, 120, 0}, 96, Color::White())->bold = true;
    AddLabel(card, "Ecpm", "eCPM " + options.ecpm, {0, -60, 0}, 44, {1, 0.95f, 0.8f, 1});
    AddLabel(card, "Note", "Simulated ad, no network traffic", {0, -300, 0}, 26, {1, 0.9f, 0.8f, 1});

    auto* screen = root->AddComponent<SimulatedAdScreen>(std::move(options));
    screen->remaining = screen->options.seconds;
    screen->countdown = AddLabel(root, "Countdown", "", {0, -480, 0}, 48, Color::White());
    engine::Ref<SimulatedAdScreen> self = screen;
    screen->skipButton = AddButton(root, "AdSkipButton", "跳过", {1, 1}, {-100, -60, 0}, [self] {
        if (auto* s = self.get()) s->Skip();
    });
    screen->closeButton = AddButton(root, "AdCloseButton", "关闭 ✕", {1, 1}, {-100, -60, 0}, [self] {
        if (auto* s = self.get()) s->Close();
    });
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
    if (ended || finished) return;
    engine().MarkBusy();
    remaining -= engine().time.deltaTime;
    if (remaining <= 0) Watch();
    Refresh();
}

void SimulatedAdScreen::Refresh() {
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
    auto callback = tell;  // the screen goes first; the callback may show the next ad
    Remove();
    if (callback) callback();
}

}  // namespace sim
