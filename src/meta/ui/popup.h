#pragma once
// A popup window: the root component of every popup template. Opening puts a dimming
// layer ("PopupBackground") directly behind it; closing plays the "Close" state, fades the
// layer out and removes both half a second later.
#include "board/play_seams.h"
#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/object.h"

namespace meta {

class Popup : public board::PopupWindow {
  public:
    static constexpr float kBackgroundFadeIn = 0.4f;
    static constexpr float kBackgroundFadeOut = 0.2f;
    static constexpr float kDestroyDelay = 0.5f;

    engine::Color backgroundColor{0, 0, 0, 0.6f};
    engine::Ref<engine::GameObject> m_background;

    void Open() { AddBackground(); }
    void Close() override;
    bool Closing() const { return closing; }  // on its way out: it takes nothing any more

    void AddBackground();
    void RemoveBackground();
    engine::Routine RunPopupDestroy();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // How far a popup of this object's size shrinks (never grows) to stay a safe margin
    // inside the screen, its ribbon and close button included.
    static float FitScale(const engine::GameObject& popup);
    static constexpr float kSafeMargin = 24;  // reference units
    static constexpr float kOverhang = 60;    // above the frame: the ribbon and its title

    // Gives a popup template its "Open" state (grows from 0 to full size with an out-back
    // ease) and its "Close" state (shrinks back to 0), both shorter than the destroy delay.
    static void AddOpenCloseStates(engine::Animator& animator);
    static constexpr float kOpenTime = 0.35f;
    static constexpr float kCloseTime = 0.25f;

  private:
    static void FadeBackground(engine::Image& image, float from, float to, float time);
    bool closing = false;
    float fitted = 1;  // the scale LateUpdate last gave
};

}  // namespace meta
