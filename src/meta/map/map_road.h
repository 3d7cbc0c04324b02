#pragma once
// The road across the level map and the level stops along it, in reference units: x from
// the map's centre line, heights up from the map's bottom. The map scene places its level
// buttons by these and artgen draws the road and the pads under the buttons by the same, so
// the two always agree. Header only, so that artgen needs none of the game's libraries.
#include <cmath>
#include <numbers>

namespace meta::map_road {

// The map's pictures, stacked from the bottom, one per ten levels.
inline constexpr float kPictureWidth = 720, kPictureHeight = 1280;
inline constexpr int kLevelsPerPicture = 10;
inline constexpr int kPictures = 10;    // pictures drawn; a longer map repeats them
inline constexpr float kTopRoom = 400;  // above the last picture, where the road ends

inline constexpr float kAmplitude = 215;  // units either side of the centre line
inline constexpr double kTurns = 2.3;     // half-waves of the road per picture

// Level 1 stands this high: the map cannot scroll below its bottom, so a new player's first
// screen shows level 1 here, and it must be clear of the 200 units at the screen's bottom
// where the button back to the current level shows.
inline constexpr float kFirstLevelHeight = 280;
// The last level of the drawn pictures stands 64 units under the top of the last picture,
// 464 under the map's top: clear of the road's end and of the 250 units at the screen's
// top where that button shows.
inline constexpr float kLastLevelHeight = kPictures * kPictureHeight - 64;
// The levels stand evenly between the two.
inline constexpr float kLevelStep =
    (kLastLevelHeight - kFirstLevelHeight) / static_cast<float>(kPictures * kLevelsPerPicture - 1);

// The road's x at a height: a function of the height on the whole map, so pictures join
// without a seam.
inline double RoadX(double height) {
    return kAmplitude * std::sin(height / kPictureHeight * kTurns * std::numbers::pi);
}

// The height of level n's stop (n from 1).
inline float LevelHeight(int level) {
    return kFirstLevelHeight + static_cast<float>(level - 1) * kLevelStep;
}

}  // namespace meta::map_road
