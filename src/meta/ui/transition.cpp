/*
 * Covers the screen with a colour, loads a scene behind it and uncovers it again. LoadLevel
 * creates an object with the component, whose RunFade routine does the fading, the load and the
 * clean-up. The canvas is kept across scene loads and the Transition object is parented to it, so
 * the cover and the routine both outlive the old scene and go away together.
 */
#include "meta/ui/transition.h"

#include <algorithm>

#include "engine/engine.h"
#include "meta/audio/background_music.h"

namespace meta {

using namespace engine;

void Transition::LoadLevel(const std::string& level, float duration, Color color) {
    GameObject* object = Engine::Get().CreateObject("Transition");
    auto* transition = object->AddComponent<Transition>();
    transition->StartFade(level, duration, color);
    if (auto* own = transition->canvas.get()) {
        // Follows StartFade, which makes sure the canvas exists; as its child, this object is kept
        // through the load too.
        object->SetParent(own, false);
        object->SetAsLastSibling();
    }
}

void Transition::Awake() {
    BuildCanvas();
}

void Transition::BuildCanvas() {
    // Both Awake and StartFade come here, in either order; the later call must not make a second
    // canvas.
    if (canvas) return;
    GameObject* object = engine().CreateObject("TransitionCanvas");
    object->AddComponent<Canvas>()->sortingOrder = kCanvasSortingOrder;
    engine().DontDestroyOnLoad(object);
    canvas = object;
    m_canvas = object;
}

void Transition::StartFade(const std::string& level, float duration, Color fadeColor) {
    BuildCanvas();  // Awake waits while a scene or template is being built
    StartRoutine(RunFade(level, duration, fadeColor));
}

void Transition::SetAlpha(float alpha) {
    alpha = Clamp01(alpha);
    if (auto* overlay = m_overlay.get())
        if (auto* image = overlay->GetComponent<Image>()) image->color.a = alpha;
    if (auto* image = loadingImage.get()) image->color.a = alpha;
}

// Takes its arguments by value, because the coroutine goes on after the caller's own have gone.
Routine Transition::RunFade(std::string level, float duration, Color fadeColor) {
    GameObject* own = canvas.get();
    if (!own) co_return;
    GameObject* overlay = own->AddChild("Background Layer");
    auto* image = overlay->AddComponent<Image>();  // no picture: a solid rectangle of the colour
    image->color = fadeColor;
    image->color.a = 0;
    overlay->localScale = Vec3::One();
    // Tall screens show more than 1400 reference units: cover them too.
    Vec2 screen = engine().ScreenSize() * (1 / engine().CanvasScale());
    overlay->size = {std::max(kOverlaySize.x, screen.x), std::max(kOverlaySize.y, screen.y)};
    overlay->SetAsFirstSibling();
    m_overlay = overlay;
    if (GameObject* picture = engine().Instantiate(kLoadingImage, own)) {
        loadingImage = picture->GetComponentInChildren<Image>();
        if (auto* pictureImage = loadingImage.get()) pictureImage->color.a = 0;
    }

    // Half the time covers and half uncovers: a duration of 1 gives 0.5 s each. Zero or a negative
    // duration gives 0, which skips both loops and with them the division by half.
    const float half = std::max(0.f, duration) * 0.5f;
    if (auto* music = BackgroundMusic::Instance.get())
        music->FadeOut(half);  // the next scene fades its own in
    float time = 0;
    while (time < half) {
        time += engine().time.deltaTime;
        // The last step can overshoot, and SetAlpha clamps it: 0.52 / 0.5 = 1.04 becomes 1.
        SetAlpha(time / half);
        co_await EndOfFrame();
    }
    // Gives full cover even when the loop was skipped, and the wait after it lets that frame end
    // before the load.
    if (auto* cover = m_overlay.get()) cover->GetComponent<Image>()->color.a = 1;
    co_await EndOfFrame();

    engine().LoadScene(level);
    time = 0;
    while (time < half) {
        time += engine().time.deltaTime;
        SetAlpha(1 - time / half);
        co_await EndOfFrame();
    }
    if (auto* cover = m_overlay.get()) cover->GetComponent<Image>()->color.a = 0;
    co_await EndOfFrame();
    // Takes the overlay, the loading picture and this component's own object along, all children
    // of the canvas.
    engine().Destroy(own);
}

void Transition::RegisterTemplates(Resources& resources) {
    resources.RegisterTemplate(kLoadingImage,
                               [](GameObject& root) { root.AddComponent<Image>(kLoadingImage); });
}

}  // namespace meta
