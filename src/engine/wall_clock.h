#pragma once
// The calendar clock the game reads (lives, daily rewards, the lucky spin). It starts at a
// set instant and moves on with the frames: with game time in stepped and fast runs, so
// they see the same dates however fast they go, and with real time in the window, where a
// stalled frame still counts in full. Scripts and tests set it back or forward at will.
#include <cstdint>

#include "engine/date_time.h"

namespace engine {

class WallClock {
  public:
    // 2024-01-01 00:00:00 UTC, the start of runs that set none.
    static constexpr std::int64_t kDefaultStart = 638'396'640'000'000'000;

    explicit WallClock(std::int64_t startUtcTicks = kDefaultStart) { Set(startUtcTicks); }

    void Set(std::int64_t utcTicks) {
        origin = utcTicks;
        elapsed = 0;
    }
    // Forwards, or backwards when negative.
    void Advance(double seconds) { elapsed += seconds; }

    std::int64_t UtcTicks() const;
    // Local time of TZ (UTC when unset).
    DateTime Now() const { return LocalFromUtc(UtcTicks()); }

  private:
    std::int64_t origin = 0;
    double elapsed = 0;  // seconds since `origin`; summed as a double so 1/60 s frames do not drift
};

}  // namespace engine
