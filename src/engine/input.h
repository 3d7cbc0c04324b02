#pragma once
// Pointer and key state for the current frame, as game code polls it.
#include <string>

#include "engine/math.h"

namespace engine {

struct PointerEvent {
    Vec2 screen;   // pixels, origin top-left
    Vec2 delta;    // pixels moved since the last event (drags)
};

struct Input {
    bool pointerDown = false;  // went down this frame
    bool pointerUp = false;    // went up this frame
    bool pointerHeld = false;
    Vec2 pointerScreen;        // pixels, origin top-left
    bool backPressed = false;

    bool GetMouseButtonDown() const { return pointerDown; }
    bool GetMouseButtonUp() const { return pointerUp; }
    bool GetMouseButton() const { return pointerHeld; }
};

// Orthographic world camera: `orthographicSize` is half the visible height in world units.
struct Camera {
    Vec2 position{0, 0};
    float orthographicSize = 6.4f;
    Color background{0.1f, 0.1f, 0.15f, 1};

    float PixelsPerUnit(float screenHeight) const { return screenHeight / (2 * orthographicSize); }
    Vec2 ScreenToWorld(Vec2 screen, float w, float h) const {
        float ppu = PixelsPerUnit(h);
        return {position.x + (screen.x - w / 2) / ppu, position.y - (screen.y - h / 2) / ppu};
    }
    Vec2 WorldToScreen(Vec2 world, float w, float h) const {
        float ppu = PixelsPerUnit(h);
        return {w / 2 + (world.x - position.x) * ppu, h / 2 - (world.y - position.y) * ppu};
    }
};

}  // namespace engine
