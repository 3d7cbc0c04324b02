#pragma once
// The fade between scenes: a canvas of its own that survives the scene load, a colour
// layer and the loading picture fading in over half the duration, the load, and the fade
// back over the other half. Transition::LoadLevel is the one way to change scene.
#include <string>

#include "engine/fwd.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace meta {

class Transition : public engine::Component {
  public:
    static constexpr const char* kLoadingImage = "Prefabs/MapScene/Loading Image";
    static constexpr int kCanvasSortingOrder = 1000;        // above every scene's canvas
    static constexpr engine::Vec2 kOverlaySize{900, 1400};  // reference units, at least

    // The canvas of the most recent fade; null when none runs.
    static inline engine::Singleton<engine::GameObject, Transition> m_canvas;
    engine::Ref<engine::GameObject> m_overlay;

    static void LoadLevel(const std::string& level, float duration, engine::Color color);
    // A fade is under way (the scene is about to change, or has just changed).
    static bool IsRunning() { return static_cast<bool>(m_canvas); }

    void Awake() override;
    void StartFade(const std::string& level, float duration, engine::Color fadeColor);

    // Registers the loading picture's template (an image of the picture of the same path).
    static void RegisterTemplates(engine::Resources& resources);

  private:
    void BuildCanvas();
    engine::Routine RunFade(std::string level, float duration, engine::Color fadeColor);
    void SetAlpha(float alpha);

    engine::Ref<engine::GameObject> canvas;  // this fade's own canvas
    engine::Ref<engine::Image> loadingImage;
};

}  // namespace meta
