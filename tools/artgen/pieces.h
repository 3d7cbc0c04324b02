#pragma once
// Board pieces, drawn into a kCell × kCell square; reused by icons elsewhere.
#include "draw.h"

namespace artgen {

// The silhouette of cookie colour k (1 … 6) centred at (cx, cy) with radius r: each colour
// has its own outline so colours can be told apart without seeing colour.
Shape CookieShape(int colour, double cx, double cy, double r);
void DrawCookie(cairo_t* cr, int colour, double cx, double cy, double r);
void DrawRainbow(cairo_t* cr, double cx, double cy, double r);
void DrawWrapped(cairo_t* cr, Rgb colour, int silhouette, double cx, double cy, double r);
// Stripe direction of a breaker: 0 column, 1 row, 2 both diagonals.
void DrawStripes(cairo_t* cr, const Shape& clip, double cx, double cy, double r, int direction);

}  // namespace artgen
