#pragma once
// The path of a collected piece's picture to its target icon.
#include "engine/math.h"

#include <algorithm>

namespace board {

// Over u in [0, kEnd]: on each axis a curve through the start at 0, the middle at kMid and
// the end at kEnd, flat at both ends with a smoothed middle slope. A step evaluates the
// shared basis once for both axes.
class FlightPath {
  public:
    static constexpr float kMid = 0.2f, kEnd = 0.4f;

    FlightPath() = default;
    FlightPath(engine::Vec3 from, engine::Vec3 via, engine::Vec3 to)
        : start(from), middle(via), end(to), middleSlope((to.x - from.x) / kEnd, (to.y - from.y) / kEnd, 0) {}

    engine::Vec3 At(float u) const {
        u = std::clamp(u, 0.f, kEnd);
        if (u <= kMid) return Hermite(u / kMid, start, {}, middle, middleSlope, kMid);
        return Hermite((u - kMid) / (kEnd - kMid), middle, middleSlope, end, {}, kEnd - kMid);
    }

  private:
    static engine::Vec3 Hermite(float t, engine::Vec3 p0, engine::Vec3 m0, engine::Vec3 p1, engine::Vec3 m1,
                                float span) {
        const float t2 = t * t, t3 = t2 * t;
        const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        const auto axis = [&](float q0, float s0, float q1, float s1) {
            return h00 * q0 + h10 * span * s0 + h01 * q1 + h11 * span * s1;
        };
        return {axis(p0.x, m0.x, p1.x, m1.x), axis(p0.y, m0.y, p1.y, m1.y), 0};
    }

    engine::Vec3 start, middle, end;
    engine::Vec3 middleSlope;
};

}  // namespace board
