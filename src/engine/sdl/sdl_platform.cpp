/*
 * Drains SDL's event queue into the game's own events, tells the time and paces frames. An SDL
 * event yields at most one platform event, appended in arrival order. Two pieces of state filter
 * the stream: the finger now acting as the pointer, and the paused flag. Pointer positions go out
 * in renderer pixels and text areas come back into window units, both through the display's
 * current size.
 */
#include "engine/sdl/sdl_platform.h"

#include <cmath>

namespace engine {

// The counter is read at construction, so Now() begins near zero, on the same scale as nextFrame,
// which starts at 0.
SdlPlatform::SdlPlatform(const SdlRenderBackend& display, double frameSeconds)
    : display(display), frameSeconds(frameSeconds), start(SDL_GetPerformanceCounter()) {
    // SDL turns text input on with the video system; it belongs to input fields only.
    SDL_StopTextInput();
}

void SdlPlatform::PollEvents(std::vector<PlatformEvent>& into) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event, into);
}

void SdlPlatform::Translate(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    using Kind = PlatformEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            out.push_back(
                {event.type == SDL_MOUSEBUTTONDOWN ? Kind::POINTER_DOWN : Kind::POINTER_UP,
                 WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                 {}});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(
                {Kind::POINTER_MOVE,
                 WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                 {}});
            break;
        case SDL_FINGERDOWN:
            // While one finger is held, further fingers are ignored here, and their motion and
            // release fail the id checks below.
            if (primaryFinger) break;
            primaryFinger = event.tfinger.fingerId;
            out.push_back({Kind::POINTER_DOWN, FingerToPixels(event.tfinger.x, event.tfinger.y), {}});
            break;
        case SDL_FINGERMOTION:
            if (primaryFinger != event.tfinger.fingerId) break;
            out.push_back({Kind::POINTER_MOVE, FingerToPixels(event.tfinger.x, event.tfinger.y), {}});
            break;
        case SDL_FINGERUP:
            if (primaryFinger != event.tfinger.fingerId) break;
            // A second finger still on the screen does not take over: only a new SDL_FINGERDOWN
            // sets the pointer again.
            primaryFinger.reset();
            out.push_back({Kind::POINTER_UP, FingerToPixels(event.tfinger.x, event.tfinger.y), {}});
            break;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Auto-repeat is dropped for back and submit, so a held key acts once;
                    // backspace lets it through, so holding it keeps deleting.
                    if (!event.key.repeat) out.push_back({Kind::BACK, {}, {}});
                    break;
                case SDLK_BACKSPACE:
                    out.push_back({Kind::BACKSPACE, {}, {}});
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (!event.key.repeat) out.push_back({Kind::SUBMIT, {}, {}});
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            out.push_back({Kind::TEXT_INPUT, {}, event.text.text});
            break;
        case SDL_TEXTEDITING:
            out.push_back({Kind::TEXT_EDITING, {}, event.edit.text});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPaused(true, out);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPaused(false, out);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, out);
            break;
        case SDL_QUIT:
            out.push_back({Kind::QUIT, {}, {}});
            break;
        default:
            break;
    }
}

// Minimising also loses focus: one PAUSE (and one RESUME) per change, not per SDL event.
void SdlPlatform::SetPaused(bool pause, std::vector<PlatformEvent>& out) {
    // The state is one flag, not a count of causes, so the first resume event ends a pause
    // whatever began it.
    if (pause == paused) return;
    paused = pause;
    out.push_back({pause ? PlatformEvent::Kind::PAUSE : PlatformEvent::Kind::RESUME, {}, {}});
}

Vec2 SdlPlatform::WindowToPixels(float x, float y) const {
    const Vec2 scale = display.PixelsPerWindowUnit();
    return {x * scale.x, y * scale.y};
}

// Finger positions are fractions of the window.
Vec2 SdlPlatform::FingerToPixels(float x, float y) const {
    // The fraction is scaled straight to pixels: 0.5 on a 1440-pixel-wide output gives 720.
    return {x * static_cast<float>(display.Width()), y * static_cast<float>(display.Height())};
}

double SdlPlatform::Now() {
    // Subtracting the integer counters before converting keeps the precision that large raw values
    // could lose in a double.
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::StartTextInput(RectF area) {
    // SDL places the IME candidate window in window units.
    const Vec2 scale = display.PixelsPerWindowUnit();
    // This is the inverse of WindowToPixels: at scale 2, a field at pixel 200 lies at window
    // position 100.
    SDL_Rect rect{
        static_cast<int>(std::lround(area.x / scale.x)), static_cast<int>(std::lround(area.y / scale.y)),
        static_cast<int>(std::lround(area.w / scale.x)), static_cast<int>(std::lround(area.h / scale.y))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlPlatform::StopTextInput() {
    SDL_StopTextInput();
}

void SdlPlatform::WaitForNextFrame() {
    if (frameSeconds <= 0) return;
    const double now = Now();
    // After a stall, restart the schedule instead of rushing to catch up.
    if (nextFrame < now - frameSeconds) nextFrame = now;
    // With 0.02 s frames, nextFrame 1.000 and now 1.0055, the next slot is 1.020 and the delay 14
    // ms. At now 1.030 the schedule is over a frame behind, so it restarts there and the next slot
    // is 1.050.
    nextFrame += frameSeconds;
    const double wait = nextFrame - now;
    // Dropping the fraction of a millisecond does not add up over frames, because slots advance by
    // frameSeconds and not by the time actually slept.
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

}  // namespace engine
