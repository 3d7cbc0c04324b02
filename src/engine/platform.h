#pragma once
// The operating-system side of the frame loop: window events, pointer, keys, text input
// and the wall clock. The SDL backend implements it; tests and bots use ScriptedPlatform.
#include <iterator>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct PlatformEvent {
    enum class Kind {
        POINTER_DOWN,   // primary button / finger down at (x, y) screen pixels
        POINTER_UP,
        POINTER_MOVE,
        BACK,           // the back key (Escape on desktop)
        TEXT_INPUT,     // committed text (UTF-8), from the keyboard or an IME
        TEXT_EDITING,   // IME composition in progress (UTF-8), not yet committed
        BACKSPACE,
        SUBMIT,         // Enter
        PAUSE,          // window minimised or focus lost
        RESUME,
        QUIT,           // window closed
    };
    Kind kind;
    Vec2 position;      // pointer events
    std::string text;   // text events
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Appends the events that arrived since the last call, in order.
    virtual void PollEvents(std::vector<PlatformEvent>& into) = 0;
    // Wall clock in seconds (monotonic). Only real-time mode reads it.
    virtual double Now() = 0;
    // Text input with IME for an input field; `area` is the field in screen pixels.
    virtual void StartTextInput(RectF area) = 0;
    virtual void StopTextInput() = 0;
    // Sleeps until the next frame is due (vsync or a frame cap); no-op for fast modes.
    virtual void WaitForNextFrame() = 0;
};

// A platform with no OS behind it: events are queued by code (tests, scripts).
class ScriptedPlatform final : public PlatformBackend {
public:
    void Push(PlatformEvent event) { queue.push_back(std::move(event)); }
    void PollEvents(std::vector<PlatformEvent>& into) override {
        if (!queue.empty()) HandOver(into);  // out of line: most frames have nothing
    }
    double Now() override { return 0; }
    void StartTextInput(RectF) override { textInputActive = true; }
    void StopTextInput() override { textInputActive = false; }
    void WaitForNextFrame() override {}
    bool textInputActive = false;

private:
    [[gnu::noinline]] void HandOver(std::vector<PlatformEvent>& into) {
        into.insert(into.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue.clear();
    }
    std::vector<PlatformEvent> queue;
};

}  // namespace engine
