#pragma once
// Board tiles and the border pieces that frame any tile layout.
#include <array>
#include <string>
#include <vector>

namespace artgen {

enum class Side { TOP, BOTTOM, LEFT, RIGHT };
constexpr std::array<Side, 4> kSides = {Side::TOP, Side::BOTTOM, Side::LEFT, Side::RIGHT};

// Which of the eight neighbours of a tile carry a real (light or dark) tile;
// real[1 + di][1 + dj] for the cell di rows down and dj columns right.
using Neighbourhood = std::array<std::array<bool, 3>, 3>;

// Resource path of the border piece a tile draws on `side`, or "" when the neighbour on
// that side is a real tile and no border is drawn.
std::string BorderPath(Side side, const Neighbourhood& real);
// The 36 border resource paths.
std::vector<std::string> AllBorderPaths();

// Pixel size of a border piece and the offset of its centre from the tile's centre
// (x right, y down), as the board places it 0.55 world units outwards.
struct BorderPlacement {
    int width, height, dx, dy;
};
BorderPlacement PlacementOf(Side side);

// How far (px) a straight run reaches past its tile's corner into the next piece's run.
// Both pieces draw that band alike, so however the screen's pixels fall on the joint no
// gap opens between them.
constexpr int kBorderJoin = 5;

}  // namespace artgen
