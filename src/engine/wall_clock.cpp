/*
 * Turns the set instant plus the seconds moved since into one tick count, rounded to the nearest
 * tick.
 */
#include "engine/wall_clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::int64_t WallClock::UtcTicks() const {
    // Clamping the move, not the sum, keeps the result between 0 and kMaxTicks.
    const double moved =
        std::clamp(elapsed * static_cast<double>(DateTime::kTicksPerSecond), -static_cast<double>(origin),
                   static_cast<double>(DateTime::kMaxTicks - origin));
    return origin + std::llround(moved);
}

}  // namespace engine
