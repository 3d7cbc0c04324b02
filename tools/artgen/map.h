#pragma once
// The level map: segments of a tall picture, ten levels each, stacked from the bottom.

namespace artgen {

constexpr int kMapSegments = 10;
constexpr int kLevelsPerSegment = 10;
constexpr int kMapWidth = 1440, kMapHeight = 2560;  // px of one segment (720 × 1280 units)
constexpr int kMapTopHeight = 800;                  // px of "Map/top" over the last segment (400 units)

// Centre of level n's stop (1 … 100) within its segment "Map/background_<(n-1)/10>",
// in px from the segment's top-left corner.
struct MapStop {
    int segment;
    double x, y;
};
MapStop LevelStop(int level);

}  // namespace artgen
