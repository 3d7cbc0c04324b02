// Cakes: ten flavours, each in four stages that grow as the player scores.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "picture.h"

namespace artgen {
namespace {

// DrawCake centres on half of this but sets the plate and tiers at fixed heights, so a new value
// here would not rescale the cake.
constexpr int kCakeSize = 400;

struct Flavour {
    Rgb sponge, frosting, accent;
    int topping;  // 0 cherries, 1 candles, 2 strawberries, 3 star, 4 sprinkles
};

// Flavour numbers start at 1, so flavour n is entry n - 1.
const Flavour kFlavours[10] = {
    {Hex(0xf2d29b), Hex(0xff9cc8), Hex(0xe8234a), 0}, {Hex(0x6b3a1e), Hex(0x4a2414), Hex(0xffd21f), 1},
    {Hex(0xf7e3b5), Hex(0xffffff), Hex(0xe8234a), 2}, {Hex(0xb7e07a), Hex(0xeaf7c8), Hex(0xffb020), 3},
    {Hex(0xf2d29b), Hex(0x9ad0ff), Hex(0xff5fa8), 4}, {Hex(0xd98a3a), Hex(0xffe2a8), Hex(0x8a4b22), 0},
    {Hex(0xf5c0d6), Hex(0xc58cff), Hex(0xffd21f), 3}, {Hex(0x8a4b22), Hex(0xff9cc8), Hex(0xffffff), 2},
    {Hex(0xfff0c8), Hex(0xffd45a), Hex(0x2f8cff), 1}, {Hex(0xe8b0ff), Hex(0x7ce0d8), Hex(0xff3a6e), 4},
};

// One tier: a cylinder seen slightly from above, sponge side and frosted top.
void Tier(cairo_t* cr, double cx, double bottom, double w, double h, const Flavour& f, bool drips) {
    // Half the height of the ellipse that a round tier shows from above. The bottom edge, the
    // filling line and the top all use it, which keeps their curves parallel; a width of 270 gives
    // 43.2.
    const double ry = w * 0.16;
    Shape side = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - w / 2, bottom - h);
        cairo_line_to(c, cx - w / 2, bottom);
        // The arc is a unit circle stretched to w / 2 by ry. Points already in the path stay put
        // when the matrix is restored, so the side can go on in plain coordinates.
        cairo_save(c);
        cairo_translate(c, cx, bottom);
        cairo_scale(c, w / 2, ry);
        // Y grows downwards, so going from kPi down to 0 passes through the lowest point and
        // bulges towards the viewer.
        cairo_arc_negative(c, 0, 0, 1, kPi, 0);
        cairo_restore(c);
        cairo_line_to(c, cx + w / 2, bottom - h);
        cairo_close_path(c);
    };
    cairo_new_path(cr);
    side(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    AddStop(p, 0, Darker(f.sponge, 0.25));
    AddStop(p, 0.35, Lighter(f.sponge, 0.25));
    AddStop(p, 1, Darker(f.sponge, 0.35));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Cream filling line halfway up the side.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, bottom - h * 0.45);
    cairo_scale(cr, w / 2, ry);
    cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
    // Restoring before the stroke keeps the pen round; under the stretched matrix the line would
    // vary in thickness.
    cairo_restore(cr);
    cairo_set_line_width(cr, h * 0.12);
    SetColour(cr, Lighter(f.frosting, 0.4));
    cairo_stroke(cr);
    Outline(cr, side, Darker(f.sponge, 0.55), 3);
    // Painted after the side, so that the frosting covers the side's straight upper edge.
    Shape top = Ellipse(cx, bottom - h, w / 2, ry);
    Glossy(cr, top, f.frosting, cx, bottom - h, w / 2);
    if (drips) {
        for (int i = 0; i < 9; ++i) {
            // The angles run from 10 to 170 degrees, which puts the nine drips along the front
            // half of the rim. The factor 0.96 keeps them just inside it.
            double a = kPi * (i + 0.5) / 9, x = cx - std::cos(a) * w / 2 * 0.96;
            // (i * 7) % 3 cycles through 0, 1, 2, so on a tier 100 high the drips are 25, 50 and
            // 75 long in turn.
            double y = bottom - h + std::sin(a) * ry * 0.96, len = h * (0.25 + 0.25 * ((i * 7) % 3));
            Shape drip = RoundedRect(x - w * 0.03, y - 4, w * 0.06, len, w * 0.03);
            Glossy(cr, drip, f.frosting, x, y + len / 2, len / 2);
        }
        // The top is painted again to hide the upper ends of the drips, which start 4 pixels above
        // the rim.
        Glossy(cr, top, f.frosting, cx, bottom - h, w / 2);
    }
}

void Topping(cairo_t* cr, const Flavour& f, double cx, double y, double w) {
    // A fixed seed for each topping gives the same picture on every bake.
    Random rnd(int(f.topping) * 13 + 5);
    switch (f.topping) {
        case 0:
            for (double dx : {-0.25, 0.0, 0.25}) {
                // Outer cherries sit lower to follow the curve of the tier: at dx 0.25 the drop is
                // 5 pixels.
                double x = cx + dx * w, cy = y - 18 + std::abs(dx) * 20;
                // The stem goes first so that the cherry covers its foot.
                cairo_new_path(cr);
                cairo_move_to(cr, x, cy - 16);
                cairo_curve_to(cr, x + 4, cy - 36, x + 14, cy - 44, x + 20, cy - 48);
                cairo_set_line_width(cr, 4);
                SetColour(cr, Hex(0x3c7a1e));
                cairo_stroke(cr);
                Glossy(cr, Circle(x, cy, 18), f.accent, x, cy, 18);
            }
            break;
        case 1:
            for (double dx : {-0.24, -0.08, 0.08, 0.24}) {
                double x = cx + dx * w, base = y + std::abs(dx) * 12;
                Shape candle = RoundedRect(x - 8, base - 64, 16, 64, 4);
                Glossy(cr, candle, f.accent, x, base - 32, 32);
                // The glow lies beneath the flame, so it has to be painted before it.
                Glow(cr, x, base - 80, 22, Hex(0xffb400), 0.8);
                Glossy(cr, Ellipse(x, base - 78, 7, 13), Hex(0xffe27a), x, base - 78, 12);
            }
            break;
        case 2:
            for (double dx : {-0.26, 0.0, 0.26}) {
                double x = cx + dx * w, cy = y - 14 + std::abs(dx) * 18;
                Shape berry = Heart(x, cy, 22);
                cairo_save(cr);
                cairo_translate(cr, x, cy);
                cairo_rotate(cr, kPi);
                cairo_translate(cr, -x, -cy);
                Glossy(cr, berry, f.accent, x, cy, 22);
                cairo_restore(cr);
                Glossy(cr, Star(x, cy - 18, 12, 5, 5, 0, 0.2), Hex(0x3c9a2e), x, cy - 18, 12);
            }
            break;
        case 3: {
            Shape star = Star(cx, y - 50, 46, 22, 5, 0, 0.15);
            // The stick is stroked before the shadow and the star, which then hide its upper end.
            cairo_new_path(cr);
            cairo_move_to(cr, cx, y - 10);
            cairo_line_to(cr, cx, y - 40);
            cairo_set_line_width(cr, 5);
            SetColour(cr, Hex(0x8a6a20));
            cairo_stroke(cr);
            DropShadow(cr, star, 0, 4, 0.3);
            Glossy(cr, star, f.accent, cx, y - 50, 46);
            break;
        }
        default:
            for (int i = 0; i < 28; ++i) {
                // The square root spreads the sprinkles evenly over the area; a plain random
                // distance would crowd them in the middle.
                double a = rnd.Range(0, 2 * kPi), d = std::sqrt(rnd.Next());
                double x = cx + std::cos(a) * d * w * 0.42, sy = y + std::sin(a) * d * w * 0.12;
                cairo_save(cr);
                cairo_translate(cr, x, sy);
                // Half a turn covers every direction, since a sprinkle looks the same from both
                // ends.
                cairo_rotate(cr, rnd.Range(0, kPi));
                // The shape is centred on the origin because the matrix already carries its place
                // and angle.
                Shape s = RoundedRect(-7, -2.5, 14, 5, 2.5);
                cairo_new_path(cr);
                s(cr);
                SetColour(cr, CookieColour(1 + i % kColours));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            Glossy(cr, Circle(cx, y - 14, 20), f.accent, cx, y - 14, 20);
    }
}

// Stages add up: each draws what the one before had and something more. Flavour must be 1 to 10,
// as it indexes the table unchecked.
void DrawCake(cairo_t* cr, int flavour, int stage) {
    const Flavour& f = kFlavours[flavour - 1];
    const double cx = kCakeSize / 2.0;
    // Plate.
    Shape plate = Ellipse(cx, 350, 170, 34);
    DropShadow(cr, plate, 0, 6, 0.3);
    Glossy(cr, plate, Hex(0xe8edf5), cx, 350, 170);
    const double w1 = 270, h1 = 100, w2 = 180, h2 = 80;
    Tier(cr, cx, 344, w1, h1, f, stage >= 3);
    double topY = 344 - h1;
    if (stage >= 2) {
        // The upper tier's bottom is set 6 pixels below the centre of the lower top so that it
        // seems to stand on it. The numbers run 344 - 100 = 244, then a bottom at 250 and a new
        // topY of 250 - 80 = 170.
        Tier(cr, cx, topY + 6, w2, h2, f, stage >= 3);
        topY = topY + 6 - h2;
    }
    if (stage >= 3) {
        // Cream rosettes around the top tier's rim.
        double w = stage >= 2 ? w2 : w1;
        for (int i = 0; i < 7; ++i) {
            double a = kPi * (i + 0.5) / 7, x = cx - std::cos(a) * w / 2 * 0.82;
            // The 0.16 repeats the flattening used in Tier and must change with it, or the
            // rosettes leave the rim's curve.
            double y = topY + std::sin(a) * w * 0.16 * 0.7;
            Shape rosette = Star(x, y, 15, 10, 6, i * 0.3, 0.5);
            Glossy(cr, rosette, Lighter(f.frosting, 0.6), x, y, 15);
        }
    }
    if (stage >= 4) {
        Topping(cr, f, cx, topY, w2);
        // Seeding with the flavour gives each cake its own sparkle positions, the same on every
        // bake. They come last and so lie over the cake.
        Random rnd(flavour);
        for (int i = 0; i < 6; ++i) {
            double x = rnd.Range(40, 360), y = rnd.Range(30, 200);
            Glossy(cr, Star(x, y, 12, 4, 4, 0, 0.1), Hex(0xfff4c0), x, y, 12);
        }
    }
}

}  // namespace

void AddCakes(Catalogue& out) {
    // The empty entry 0 lets the stage number index the texts directly.
    static const char* stages[] = {"", "base tier", "two tiers", "frosted, with drips and cream",
                                   "decorated, finished"};
    for (int n = 1; n <= 10; ++n) {
        for (int k = 1; k <= 4; ++k) {
            out.push_back(Picture{.path = "Cakes/cake_" + std::to_string(n) + "_" + std::to_string(k),
                                  .width = kCakeSize, .height = kCakeSize,
                                  .draw = [n, k](cairo_t* cr, double) { DrawCake(cr, n, k); },
                                  .note = "cake " + std::to_string(n) + ", stage " + std::to_string(k) + ": " +
                                          stages[k]});
        }
    }
}

}  // namespace artgen
