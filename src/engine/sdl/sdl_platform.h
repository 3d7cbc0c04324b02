#pragma once
// The SDL event loop as platform events: pointer (mouse or first finger) in renderer
// pixels, back key, text input with IME, pause/resume on minimise or focus change, quit.
#include <optional>

#include "engine/platform.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_render_backend.h"

namespace engine {

class SdlPlatform final : public PlatformBackend {
  public:
    // `display` maps window positions to its pixels and must outlive the platform.
    // `frameSeconds` > 0 caps the frame rate (without vsync); 0 never waits.
    explicit SdlPlatform(const SdlRenderBackend& display, double frameSeconds = 0);

    void PollEvents(std::vector<PlatformEvent>& into) override;
    double Now() override;
    void StartTextInput(RectF area) override;
    void StopTextInput() override;
    void WaitForNextFrame() override;

    // One SDL event as platform events (none for events the game does not use).
    void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

  private:
    void SetPaused(bool pause, std::vector<PlatformEvent>& out);
    Vec2 WindowToPixels(float x, float y) const;
    Vec2 FingerToPixels(float x, float y) const;

    const SdlRenderBackend& display;
    SdlSubsystem events{SDL_INIT_EVENTS};
    double frameSeconds;
    Uint64 start;
    double nextFrame = 0;
    bool paused = false;
    std::optional<SDL_FingerID> primaryFinger;  // the finger that acts as the pointer
};

}  // namespace engine
