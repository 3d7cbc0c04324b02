#pragma once
// The six cookie colours (1 = blue … 6 = yellow) and the words resource names use for them.
#include <array>
#include <string>

#include "draw.h"

namespace artgen {

constexpr int kColours = 6;
// Lower-case words of piece names ("blue_row_breaker").
inline const std::array<std::string, kColours> kColourWords = {"blue", "green", "orange", "purple", "red", "yellow"};
// Capitalised words of effect names ("Effects/Explosion (Blue)").
inline const std::array<std::string, kColours> kEffectWords = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

// Base colour of colour number k (1 … 6).
inline Rgb CookieColour(int k) {
    static const std::array<Rgb, kColours> colours = {Hex(0x2f8cff), Hex(0x3fcf3a), Hex(0xff8a1c),
                                                      Hex(0xa64dff), Hex(0xf0283c), Hex(0xffd21f)};
    return colours[k - 1];
}

// Size of every board sprite (one cell at 200 px per world unit, 0.96 units a cell).
constexpr int kCell = 192;

}  // namespace artgen
