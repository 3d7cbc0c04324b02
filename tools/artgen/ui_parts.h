#pragma once
// Interface parts drawn inside more than one picture (ui.cpp, map_ui.cpp).
#include <string>

#include "draw.h"

namespace artgen {

// A glossy round button filling a square of `size` px.
void RoundButton(cairo_t* cr, double size, Rgb c, bool pressed);
void Coin(cairo_t* cr, double cx, double cy, double r);
void Diamond(cairo_t* cr, double cx, double cy, double r);
// A booster's round badge in a 200 × 200 px box: single_breaker, column_breaker, …
void Booster(cairo_t* cr, const std::string& kind);

}  // namespace artgen
