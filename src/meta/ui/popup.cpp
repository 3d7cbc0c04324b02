#include "meta/ui/popup.h"

namespace meta {

using namespace engine;

namespace {
constexpr const char* kFadeTween = "PopupBackgroundFade";
}

// The template's animator has no default state of its own: the popup starts "Open". A
// template without that state is shown at full size rather than left invisible.
void Popup::Start() {
    if (closing) return;
    auto* animator = gameObject->GetComponent<Animator>();
    if (animator && animator->states.count("Open"))
        animator->Play("Open");
    else
        gameObject->localScale = Vec3::One();
}

void Popup::AddBackground() {
    GameObject* canvas = Find("Canvas");
    GameObject* layer = engine().CreateObject("PopupBackground");
    auto* image = layer->AddComponent<Image>();  // no picture: a solid rectangle of the colour
    image->color = backgroundColor;
    image->color.a = 0;
    layer->localScale = Vec3::One();
    if (canvas) {
        layer->SetParent(canvas, false);
        layer->size = engine().ScreenSize() * (1 / engine().CanvasScale());
        // Directly behind the popup, in front of everything opened before it.
        if (gameObject->parent() == canvas) layer->SetSiblingIndex(gameObject->GetSiblingIndex());
    }
    m_background = layer;
    FadeBackground(*image, 0, backgroundColor.a, kBackgroundFadeIn);
}

void Popup::FadeBackground(Image& image, float from, float to, float time) {
    Tweens().Stop(image.gameObject, kFadeTween);
    Ref<Image> target = &image;
    Tweens().ValueTo(image.gameObject, from, to,
                     [target](float a) {
                         if (auto* i = target.get()) i->color.a = Clamp01(a);
                     },
                     {.time = time, .name = kFadeTween});
}

void Popup::RemoveBackground() {
    GameObject* layer = m_background.get();
    if (!layer) return;
    if (auto* image = layer->GetComponent<Image>())
        FadeBackground(*image, image->color.a, 0, kBackgroundFadeOut);
}

void Popup::Close() {
    closing = true;
    if (auto* animator = gameObject->GetComponent<Animator>(); animator && animator->currentState == "Open")
        animator->Play("Close");
    RemoveBackground();
    StartRoutine(RunPopupDestroy());
}

Routine Popup::RunPopupDestroy() {
    co_await WaitForSeconds(kDestroyDelay);
    if (auto* layer = m_background.get()) Destroy(layer);
    Destroy(gameObject);
}

// A popup removed without Close (by its screen, or a scene change) takes its layer along,
// so no invisible layer is left swallowing taps.
void Popup::OnDestroy() {
    if (auto* layer = m_background.get()) engine().Destroy(layer);
}

void Popup::AddOpenCloseStates(Animator& animator) {
    animator.AddState("Open", {.duration = kOpenTime, .loop = false, .apply = [](GameObject& o, float t) {
                                   float s = Evaluate(Ease::OUT_BACK, t);
                                   o.localScale = {s, s, 1};
                               }});
    animator.AddState("Close", {.duration = kCloseTime, .loop = false, .apply = [](GameObject& o, float t) {
                                    float s = 1 - Evaluate(Ease::IN_BACK, t);
                                    o.localScale = {s, s, 1};
                                }});
}

}  // namespace meta
