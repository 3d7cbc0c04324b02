#pragma once
// The engine's one clock. The frame loop feeds it; routines and tweens read it.
#include <cstdint>

namespace engine {

enum class ClockMode {
    REAL_TIME,  // frames follow the wall clock (the window)
    STEPPED,    // tests advance time by hand
    FAST,       // 1/60 s per frame as fast as the machine allows (headless, bots)
};

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // physics step
    static constexpr float kFastFrame = 1.0f / 60.0f;
    static constexpr float kMaxDeltaTime = 0.1f;     // a long stall advances at most this

    double time = 0;            // scaled game time, seconds
    double unscaledTime = 0;
    float deltaTime = 0;        // scaled duration of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
