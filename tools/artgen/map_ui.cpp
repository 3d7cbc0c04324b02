// The map screen's skin: its top bar and counters, the round feature buttons beside the map,
// the gift icon and the count badge, and the daily rewards' tile.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "picture.h"
#include "ui_parts.h"

namespace artgen {
namespace {

// Runs off the picture's top; its sides and round lower corners, outline and shadow lie
// wholly inside the picture, so a screen of any width shows both ends whole.
void TopBar(cairo_t* cr, double w, double h) {
    constexpr double kSide = 10, kRadius = 60;
    // Leaves 18 px under the bar for the outline and for the shadow, which is shifted 8 px down.
    const double bottom = h - 18;
    // Starts at y = -10, above the picture, so the top edge and its outline are cut off. The
    // straight sides and bottom are not spelled out: cairo_arc joins the current point to the
    // arc's start, and closing the path adds the left side. At 1440 × 230 the right corner's
    // centre is (1370, 152).
    Shape bar = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, kSide, -10);
        cairo_line_to(c, w - kSide, -10);
        cairo_arc(c, w - kSide - kRadius, bottom - kRadius, kRadius, 0, kPi / 2);
        cairo_arc(c, kSide + kRadius, bottom - kRadius, kRadius, kPi / 2, kPi);
        cairo_close_path(c);
    };
    DropShadow(cr, bar, 0, 8, 0.35);
    FillVertical(cr, bar, Hex(0x8a4fd8), Hex(0x5a2aa0), 0, h);  // opaque: the map scrolls under it
    Outline(cr, bar, Hex(0xffd86b), 6);
    // A corner radius of half the height makes the shine a pill. Both gradient colours are white,
    // so it is an even veil at 0.18 alpha.
    Shape shine = RoundedRect(40, 14, w - 80, h * 0.22, h * 0.11);
    FillVertical(cr, shine, Hex(0xffffff), Hex(0xffffff), 0, h * 0.4, 0.18);
}

void Counter(cairo_t* cr, double w, double h) {
    // The 4 px inset keeps the outline inside the picture. At 400 × 100 the pill is 92 px high
    // with radius 46, which makes its ends half circles.
    Shape pill = RoundedRect(4, 4, w - 8, h - 8, (h - 8) / 2);
    FillVertical(cr, pill, Hex(0x2a1240), Hex(0x44205e), 0, h, 0.9);
    Outline(cr, pill, Hex(0xffffff), 4, 0.7);
}

// All measures are fractions of r, so one drawing serves both the button and the icon. Later parts
// cover earlier ones: box, lid, ribbon, then the bow's two loops. The gift spans from cy - 0.86 r
// at the loops to cy + 0.8 r at the box's bottom.
void Gift(cairo_t* cr, double cx, double cy, double r) {
    Shape box = RoundedRect(cx - 0.8 * r, cy - 0.2 * r, 1.6 * r, 1.0 * r, 0.1 * r);
    Shape lid = RoundedRect(cx - 0.92 * r, cy - 0.5 * r, 1.84 * r, 0.38 * r, 0.1 * r);
    DropShadow(cr, box, 0, 4, 0.3);
    Glossy(cr, box, Hex(0xf0283c), cx, cy + 0.3 * r, r);
    Glossy(cr, lid, Hex(0xff5a6a), cx, cy - 0.3 * r, r);
    // Runs from the lid's top at cy - 0.5 r down 1.3 r to the box's bottom at cy + 0.8 r, so one
    // band crosses both.
    for (const Shape& band : {RoundedRect(cx - 0.14 * r, cy - 0.5 * r, 0.28 * r, 1.3 * r, 0.04 * r)})
        Glossy(cr, band, Hex(0xffd23a), cx, cy, 0.5 * r);
    for (double side : {-1.0, 1.0})
        Glossy(cr, Ellipse(cx + side * 0.32 * r, cy - 0.68 * r, 0.3 * r, 0.18 * r), Hex(0xffd23a),
               cx + side * 0.32 * r, cy - 0.68 * r, 0.3 * r);
}

void MiniWheel(cairo_t* cr, double cx, double cy, double r) {
    DropShadow(cr, Circle(cx, cy, r), 0, 3, 0.3);
    for (int i = 0; i < 8; ++i) {
        // Angles start at the right and grow clockwise, as y points down, so -90° is the top. The
        // half slice taken off centres slice 0 there, from -112.5° to -67.5°, right under the
        // pointer.
        const double a0 = -kPi / 2 + (i - 0.5) * kPi / 4;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a0 + kPi / 4);
        cairo_close_path(cr);
        // Odd slices are cream. Even ones, i = 0, 2, 4, 6, ask for colours 1, 2, 3, 4, wrapping
        // round if kColours is smaller; the colours count from 1.
        SetColour(cr, i % 2 ? Hex(0xfff0d0) : CookieColour(1 + (i / 2) % kColours));
        cairo_fill(cr);
    }
    // Drawn after the slices: the rim covers their outer edges and the hub the point where their
    // tips meet.
    Outline(cr, Circle(cx, cy, r), Hex(0xffc21a), 0.14 * r);
    Glossy(cr, Circle(cx, cy, 0.18 * r), Hex(0xf0283c), cx, cy, 0.18 * r);
    // A triangle with its tip down at 0.8 r, overlapping the rim, so it must be drawn after it.
    Shape pointer = RoundedPoints(
        {{cx - 0.2 * r, cy - 1.25 * r}, {cx + 0.2 * r, cy - 1.25 * r}, {cx, cy - 0.8 * r}}, 0.1);
    Glossy(cr, pointer, Hex(0xf0283c), cx, cy - r, 0.3 * r);
}

void Chest(cairo_t* cr, double cx, double cy, double r) {
    Shape body = RoundedRect(cx - 0.85 * r, cy - 0.15 * r, 1.7 * r, 0.95 * r, 0.14 * r);
    Shape lid = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 0.85 * r, cy - 0.15 * r);
        // The curve's control points lie at cy - 0.95 r, but a Bézier curve stays below them: the
        // lid peaks at cy - 0.75 r. It starts and ends at the body's top edge, so the two parts
        // meet without a gap.
        cairo_curve_to(c, cx - 0.85 * r, cy - 0.95 * r, cx + 0.85 * r, cy - 0.95 * r, cx + 0.85 * r,
                       cy - 0.15 * r);
        cairo_close_path(c);
    };
    DropShadow(cr, body, 0, 4, 0.3);
    Glossy(cr, body, Hex(0xb0703a), cx, cy + 0.3 * r, r);
    Glossy(cr, lid, Hex(0xc8864a), cx, cy - 0.4 * r, r);
    // x is a strap's centre as a fraction of r, and 0.09 is half its width. The straps end level
    // with the body's bottom at cy + 0.8 r.
    for (double x : {-0.55, 0.55})
        Glossy(cr, RoundedRect(cx + (x - 0.09) * r, cy - 0.62 * r, 0.18 * r, 1.42 * r, 0.05 * r),
               Hex(0xffc21a), cx + x * r, cy, 0.4 * r);
    // The lock comes last and straddles the seam at cy - 0.15 r, reaching from 0.25 r above cy to
    // 0.11 r below it.
    Glossy(cr, RoundedRect(cx - 0.17 * r, cy - 0.25 * r, 0.34 * r, 0.36 * r, 0.06 * r), Hex(0xffe27a), cx,
           cy - 0.07 * r, 0.2 * r);
}

// A ring with four ticks pointing outwards and a star in the middle. The ticks start on the ring's
// centre line, so their round inner ends vanish in its stroke; the outer ends reach 0.08 r past r.
// The line cap set here stays in the context afterwards.
void Locate(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0xffffff));
    cairo_set_line_width(cr, 0.16 * r);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 0.62 * r, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 0.62 * r * std::cos(a), cy + 0.62 * r * std::sin(a));
        cairo_line_to(cr, cx + 1.0 * r * std::cos(a), cy + 1.0 * r * std::sin(a));
        cairo_stroke(cr);
    }
    Shape star = Star(cx, cy, 0.42 * r, 0.2 * r, 5, 0, 0.2);
    Glossy(cr, star, Hex(0xffc21a), cx, cy, 0.42 * r);
}

// A round feature button with its icon drawn at the centre, r px across.
template <typename Icon>
Picture FeatureButton(const std::string& name, Rgb colour, const std::string& shows, Icon icon) {
    // The colour and icon are captured by value because draw runs after this function has
    // returned. An icon is any callable taking the context, a centre and r; r = 50 keeps it within
    // the white ring of radius 74.
    return Picture{.path = "UI/Map/button_" + name,
                   .width = 180,
                   .height = 180,
                   .draw =
                       [colour, icon](cairo_t* cr, double) {
                           RoundButton(cr, 180, colour, false);
                           Outline(cr, Circle(90, 90, 74), Hex(0xffffff), 5, 0.8);
                           icon(cr, 90, 90, 50);
                       },
                   .note = "map button: " + shows};
}

}  // namespace

// Only registers the pictures; nothing is drawn until a draw function is called. These ignore the
// time argument, so the pictures are still. Sizes are repeated inside the lambdas and must be
// changed together with width and height.
void AddMapUi(Catalogue& out) {
    out.push_back(Picture{.path = "UI/Map/top_bar",
                          .width = 1440,
                          .height = 230,
                          .draw = [](cairo_t* cr, double) { TopBar(cr, 1440, 230); },
                          .note = "map screen's top bar behind the counters"});
    out.push_back(Picture{.path = "UI/Map/counter",
                          .width = 400,
                          .height = 100,
                          .draw = [](cairo_t* cr, double) { Counter(cr, 400, 100); },
                          .note = "pill behind a counter (coins, stars, lives; numbers drawn by code)"});
    out.push_back(FeatureButton("daily", Hex(0xff8a1c), "daily rewards (gift)", Gift));
    out.push_back(FeatureButton("spin", Hex(0xa64dff), "lucky spin (wheel)", MiniWheel));
    out.push_back(FeatureButton("package", Hex(0x2f8cff), "booster package (chest)", Chest));
    out.push_back(FeatureButton("points", Hex(0xff5fa8), "points screen (diamond)", Diamond));
    out.push_back(FeatureButton("found", Hex(0x3fc23a), "back to the current level", Locate));
    out.push_back(Picture{.path = "UI/Icons/gift",
                          .width = 128,
                          .height = 128,
                          .draw = [](cairo_t* cr, double) { Gift(cr, 64, 70, 52); },
                          .note = "gift icon"});
    out.push_back(Picture{.path = "UI/Icons/badge",
                          .width = 64,
                          .height = 64,
                          .draw =
                              [](cairo_t* cr, double) {
                                  Glossy(cr, Circle(32, 32, 28), Hex(0xf0283c), 32, 32, 28);
                                  Outline(cr, Circle(32, 32, 28), Hex(0xffffff), 4);
                              },
                          .note = "count badge (number drawn by code)"});
    out.push_back(Picture{.path = "UI/Daily/tile",
                          .width = 240,
                          .height = 300,
                          .draw =
                              [](cairo_t* cr, double) {
                                  // Leaves 8 px at the sides and top but 16 px below, where the
                                  // shadow is shifted 6 px down. The bottom edge, 8 + 276 = 284,
                                  // is also where the gradient ends.
                                  Shape s = RoundedRect(8, 8, 224, 276, 36);
                                  DropShadow(cr, s, 0, 6, 0.25);
                                  FillVertical(cr, s, Hex(0xffffff), Hex(0xeeeeee), 8, 284);
                                  Outline(cr, s, Hex(0xd98ab4), 5);
                              },
                          .note = "daily reward tile, white to be tinted (day and coins drawn by code)"});
}

}  // namespace artgen
