#include "meta/ui/popup.h"

#include <algorithm>

#include "engine/engine.h"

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
        gameObject->localScale = Vec3::One() * FitScale(*gameObject);
}

float Popup::FitScale(const GameObject& popup) {
    const Engine& e = popup.engine();
    if (popup.size.x <= 0 || popup.size.y <= 0 || e.CanvasScale() <= 0) return 1;
    const Vec2 screen = e.ScreenSize() * (1 / e.CanvasScale());
    const float fitsWide = (screen.x - 2 * kSafeMargin) / popup.size.x;
    const float fitsHigh = (screen.y - 2 * kSafeMargin - kOverhang) / popup.size.y;
    return std::clamp(std::min(fitsWide, fitsHigh), 0.1f, 1.f);
}

// Once open, the popup follows the screen's size (a window being resized), unless something
// else (its own animation) has the scale.
void Popup::LateUpdate() {
    auto* animator = gameObject->GetComponent<Animator>();
    if (closing || (animator && animator->playing)) return;
    Vec3& scale = gameObject->localScale;
    if (scale.x != fitted && scale.x != 1) return;
    fitted = FitScale(*gameObject);
    scale = {fitted, fitted, 1};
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
        layer->stretch = {true, true};  // the whole screen, whatever its shape
        layer->size = {0, 0};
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
                                   float s = Evaluate(Ease::OUT_BACK, t) * FitScale(o);
                                   o.localScale = {s, s, 1};
                               }});
    animator.AddState("Close", {.duration = kCloseTime, .loop = false, .apply = [](GameObject& o, float t) {
                                    float s = (1 - Evaluate(Ease::IN_BACK, t)) * FitScale(o);
                                    o.localScale = {s, s, 1};
                                }});
}

}  // namespace meta
