#pragma once
// The level map: segments of a tall picture, one per ten levels, stacked from the bottom.
// The road and the level stops on it are the game's own (meta/map/map_road.h).
#include "meta/map/map_road.h"

namespace artgen {

constexpr double kMapPxPerUnit = 2;
constexpr int kMapSegments = meta::map_road::kPictures;
constexpr int kMapLevels = kMapSegments * meta::map_road::kLevelsPerPicture;
constexpr int kMapWidth = 1440, kMapHeight = 2560;  // px of one segment (720 × 1280 units)
constexpr int kMapTopHeight = 800;                  // px of "Map/top" over the last segment (400 units)
static_assert(kMapWidth == kMapPxPerUnit * meta::map_road::kPictureWidth &&
              kMapHeight == kMapPxPerUnit * meta::map_road::kPictureHeight &&
              kMapTopHeight == kMapPxPerUnit * meta::map_road::kTopRoom);

// Centre of level n's stop (1 … 100) in px from the top-left corner of the segment
// "Map/background_<segment>" it stands in (a stop near a segment's edge reaches into the
// next one too).
struct MapStop {
    int segment;
    double x, y;
};
MapStop LevelStop(int level);

}  // namespace artgen
