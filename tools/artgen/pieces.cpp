/*
 * Draws the board pieces as vector art and registers them in the catalogue. AddPieces only stores
 * closures; a closure draws its piece later, when it is handed a cairo context. The drawings
 * mostly build up in one order: a Shape gives the outline, a shadow and a glossy body go down
 * first, and icing, stripes or facets are painted over them. CookieShape is the shared source of a
 * colour's silhouette, so cookies, breakers, wrapped bombs, gingerbread buttons and rock candy
 * badges agree on it. Speckles and sprinkles are scattered from fixed seeds.
 */
#include "pieces.h"

#include <cmath>

#include "palette.h"
#include "picture.h"

namespace artgen {
namespace {

constexpr double kC = kCell / 2.0;  // centre of a board sprite
// Around the centre at 96 this spans 16 to 176, which leaves 16 px on each side for shadows and
// arrow tips.
constexpr double kR = 80;            // cookie radius: a cookie is about 170 px across
const Rgb kSilver = Hex(0xd8dde8);

// Scatters 14 darker dots over a body that is already painted. The square root spreads them evenly
// over the disc; a plain uniform distance would crowd them at the centre. The clip cuts off dots
// that would cross a narrow outline such as the star's.
void Speckles(cairo_t* cr, const Shape& shape, Rgb base, double cx, double cy, double r, unsigned seed) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    Random rnd(seed);
    for (int i = 0; i < 14; ++i) {
        double a = rnd.Range(0, 2 * kPi), d = std::sqrt(rnd.Next()) * 0.75 * r;
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        SetColour(cr, Darker(base, 0.35), 0.35);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, rnd.Range(0.03, 0.06) * r, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawBreaker(cairo_t* cr, int colour, int direction) {
    DrawCookie(cr, colour, kC, kC, kR);
    DrawStripes(cr, CookieShape(colour, kC, kC, kR), kC, kC, kR, direction);
    // The stripes must not hide the colour's silhouette.
    Outline(cr, CookieShape(colour, kC, kC, kR), Darker(CookieColour(colour), 0.55), 0.06 * kR);
}

void DrawGingerbread(cairo_t* cr, int colour) {
    Rgb dough = Hex(0xc07a3a);
    Shape body = [](cairo_t* c) {
        Circle(kC, 52, 30)(c);
        RoundedRect(kC - 30, 70, 60, 70, 24)(c);
        RoundedPoints({{kC - 28, 82}, {kC - 76, 102}, {kC - 70, 122}, {kC - 26, 108}}, 0.35)(c);
        RoundedPoints({{kC + 28, 82}, {kC + 76, 102}, {kC + 70, 122}, {kC + 26, 108}}, 0.35)(c);
        RoundedPoints({{kC - 26, 120}, {kC - 52, 172}, {kC - 28, 180}, {kC - 2, 134}}, 0.35)(c);
        RoundedPoints({{kC + 26, 120}, {kC + 52, 172}, {kC + 28, 180}, {kC + 2, 134}}, 0.35)(c);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    DropShadow(cr, body, 0, 6, 0.25);
    Glossy(cr, body, dough, kC, 100, 90);
    Rgb icing = colour == 0 ? Hex(0xffffff) : CookieColour(colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    // Zigzag icing on the arms and legs.
    auto zigzag = [&](double x0, double y0, double x1, double y1) {
        cairo_new_path(cr);
        // Five points along the line are pushed 6 px to alternate sides of it. From (34, 106) to
        // (50, 100) the unit normal is about (0.35, 0.94), so the zigzag starts near (31.9,
        // 100.4). The two ends must differ, since their distance is divided by.
        for (int i = 0; i <= 4; ++i) {
            double t = i / 4.0, off = (i % 2 ? 6 : -6);
            double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            double nx = -(y1 - y0), ny = x1 - x0, len = std::hypot(nx, ny);
            cairo_line_to(cr, x + off * nx / len, y + off * ny / len);
        }
        SetColour(cr, icing);
        cairo_stroke(cr);
    };
    zigzag(kC - 62, 106, kC - 46, 100);
    zigzag(kC + 46, 100, kC + 62, 106);
    zigzag(kC - 44, 164, kC - 34, 150);
    zigzag(kC + 34, 150, kC + 44, 164);
    // Eyes and smile.
    SetColour(cr, Hex(0x3a1d0a));
    for (double ex : {kC - 10, kC + 10}) {
        cairo_new_path(cr);
        cairo_arc(cr, ex, 48, 4.5, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, kC, 56, 12, 0.2 * kPi, 0.8 * kPi);
    SetColour(cr, Hex(0xffffff));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Buttons in the colour's silhouette, so the colour reads without hue.
    for (double by : {92.0, 116.0}) {
        // CookieShape would answer 0 with the star of colour 6, so the neutral figure needs its
        // own round buttons.
        if (colour == 0) Glossy(cr, Circle(kC, by, 9), icing, kC, by, 9);
        else Glossy(cr, CookieShape(colour, kC, by, 11), icing, kC, by, 11);
    }
}

// The height grows by 10 px a layer and y0 keeps the stack centred: one layer runs from 36 to 156,
// six from 11 to 181. Nine would no longer fit into 192 px.
void DrawChocolate(cairo_t* cr, int layers) {
    const Rgb top = Hex(0x8a4b22), side = Hex(0x4a230c);
    const double w = 150, faceH = 110, slab = 10;
    double y0 = kC - (faceH + slab * layers) / 2;
    Shape all = RoundedRect(kC - w / 2, y0, w, faceH + slab * layers, 18);
    DropShadow(cr, all, 0, 6, 0.3);
    // Slabs from the bottom one up; each shows its edge under the one above.
    for (int i = layers - 1; i >= 0; --i) {
        // A slab is 120 px tall and the next one starts 10 px higher, so it hides all but a 10 px
        // strip. The lowest slab ends at y0 + 110 + 10 * layers, exactly the bottom of the shadow
        // shape.
        double y = y0 + slab * i;
        Shape s = RoundedRect(kC - w / 2, y, w, faceH + slab, 18);
        FillVertical(cr, s, Lighter(side, 0.2), Darker(side, 0.3), y, y + faceH + slab);
        Outline(cr, s, Darker(side, 0.5), 2.5);
    }
    Shape face = RoundedRect(kC - w / 2, y0, w, faceH, 18);
    Glossy(cr, face, top, kC, y0 + faceH / 2, 75);
    // Bar segments pressed into the top face.
    cairo_set_line_width(cr, 3);
    for (int i = 1; i < 3; ++i) {
        double x = kC - w / 2 + w * i / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y0 + 10);
        cairo_line_to(cr, x, y0 + faceH - 10);
        SetColour(cr, Darker(top, 0.5), 0.8);
        cairo_stroke(cr);
    }
    // This stroke sets neither colour nor width: it takes both from the vertical grooves above, so
    // it has to stay after them.
    cairo_new_path(cr);
    cairo_move_to(cr, kC - w / 2 + 10, y0 + faceH / 2);
    cairo_line_to(cr, kC + w / 2 - 10, y0 + faceH / 2);
    cairo_stroke(cr);
}

void DrawRockCandy(cairo_t* cr, int colour) {
    Rgb base = colour == 0 ? Hex(0xcfd6e6) : CookieColour(colour);
    struct Crystal {
        double x, y, w, h, tilt;
    };
    // x and y give the foot of a crystal, about which it turns. A negative tilt is
    // counter-clockwise, so the outer two lean outwards; the upright one is painted last, in
    // front.
    const Crystal crystals[] = {{kC - 38, 150, 34, 96, -0.35}, {kC + 38, 150, 34, 92, 0.35}, {kC, 156, 42, 128, 0}};
    cairo_new_path(cr);
    DropShadow(cr, Ellipse(kC, 160, 70, 18), 0, 2, 0.3);
    for (const auto& c : crystals) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, c.tilt);
        double hw = c.w / 2;
        // The shoulders sit half a width below the tip: the middle crystal, 42 wide and 128 high,
        // has them at -107 and its tip at -128.
        Shape prism = RoundedPoints({{-hw, 0}, {-hw, -c.h + hw}, {0, -c.h}, {hw, -c.h + hw}, {hw, 0}}, 0.12);
        // The neutral icon picks a cookie colour for each crystal from its x: 58, 134 and 96 give
        // colours 5, 3 and 1. Moving a crystal can therefore change its tint.
        Rgb tint = colour == 0 ? Mix(base, CookieColour(1 + int(c.x) % 6), 0.25) : base;
        Glossy(cr, prism, tint, 0, -c.h / 2, c.h / 2);
        // Facet: the lit left half of the prism.
        Shape facet = RoundedPoints({{-hw + 3, -3}, {-hw + 3, -c.h + hw}, {0, -c.h + 4}, {0, -3}}, 0.1);
        FillVertical(cr, facet, Hex(0xffffff), Lighter(tint, 0.3), -c.h, 0, 0.35);
        cairo_restore(cr);
    }
    if (colour != 0) {
        Shape badge = CookieShape(colour, kC, 158, 20);
        Glossy(cr, badge, Lighter(base, 0.3), kC, 158, 20);
    }
}

// Collectibles: five families in four tints, numbered 1 … 20.
void DrawCollectible(cairo_t* cr, int n) {
    static const Rgb tints[] = {Hex(0xff5fa8), Hex(0x22c7c1), Hex(0xffb020), Hex(0x7a5cff)};
    // The quotient picks the tint and the remainder the family: 13 gives 12 / 5 = 2, the third
    // tint, and 12 % 5 = 2, the donut. n has to stay in 1 … 20, because tints has four entries.
    const Rgb tint = tints[(n - 1) / 5];
    const int family = (n - 1) % 5;
    const double r = 66;
    Shape s;
    switch (family) {
        case 0:  // faceted gem
            s = RoundedPoints({{kC - r, kC - 20}, {kC - 40, kC - r + 6}, {kC + 40, kC - r + 6}, {kC + r, kC - 20},
                               {kC, kC + r}}, 0.08);
            break;
        case 1:  // flower
            s = Star(kC, kC, r, r * 0.62, 6, 0, 0.5);
            break;
        case 2:  // donut (even-odd ring)
            // The hole is traced with cairo_arc_negative, against the direction of cairo_arc:
            // under cairo's default winding rule, nested rings leave a hole only if they turn
            // opposite ways.
            s = [r](cairo_t* c) {
                Circle(kC, kC, r)(c);
                cairo_new_sub_path(c);
                cairo_arc_negative(c, kC, kC, r * 0.36, 2 * kPi, 0);
                cairo_close_path(c);
            };
            break;
        case 3:  // crescent moon
            // The outer arc runs the long way round, open on the right; the inner one comes back
            // along the left side of a smaller circle shifted 34 px right. cairo joins the arc
            // ends with straight lines.
            s = [r](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_arc(c, kC, kC, r, 0.15 * kPi, 1.85 * kPi);
                cairo_arc_negative(c, kC + 34, kC - 6, r * 0.78, 1.62 * kPi, 0.38 * kPi);
                cairo_close_path(c);
            };
            break;
        default:  // scallop shell
            s = [r](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, kC, kC + r);
                for (int i = 0; i <= 5; ++i) {
                    double a = kPi * (1.1 + 0.8 * i / 5.0);
                    cairo_line_to(c, kC + r * std::cos(a), kC + 8 + r * std::sin(a));
                }
                cairo_close_path(c);
            };
    }
    DropShadow(cr, s, 0, 6, 0.28);
    Glossy(cr, s, tint, kC, kC, r);
    cairo_set_line_width(cr, 3);
    // These details repeat numbers from the outlines above, so both must change together: the
    // gem's facet lines start from its corners, and the shell's ribs use the angles of its rim.
    if (family == 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, kC - r, kC - 20);
        cairo_line_to(cr, kC + r, kC - 20);
        cairo_move_to(cr, kC - 40, kC - r + 6);
        cairo_line_to(cr, kC - 18, kC - 20);
        cairo_line_to(cr, kC, kC + r);
        cairo_line_to(cr, kC + 18, kC - 20);
        cairo_line_to(cr, kC + 40, kC - r + 6);
        SetColour(cr, Lighter(tint, 0.6), 0.7);
        cairo_stroke(cr);
    } else if (family == 1) {
        Glossy(cr, Circle(kC, kC, 22), Hex(0xfff3b0), kC, kC, 22);
    } else if (family == 4) {
        for (int i = 1; i < 5; ++i) {
            double a = kPi * (1.1 + 0.8 * i / 5.0);
            cairo_new_path(cr);
            cairo_move_to(cr, kC, kC + r - 8);
            cairo_line_to(cr, kC + 0.85 * r * std::cos(a), kC + 8 + 0.85 * r * std::sin(a));
            SetColour(cr, Darker(tint, 0.4), 0.7);
            cairo_stroke(cr);
        }
    }
}

void DrawMarshmallow(cairo_t* cr) {
    Shape s = RoundedRect(kC - 72, kC - 66, 144, 132, 44);
    DropShadow(cr, s, 0, 6, 0.25);
    Glossy(cr, s, Hex(0xfbe3ee), kC, kC, 80);
    // A soft pink swirl on top.
    cairo_new_path(cr);
    // A spiral of 1.6 turns, its radius growing from 8 to 42 px and its height pressed to 0.7. On
    // the empty path the first cairo_line_to only sets the starting point.
    for (int i = 0; i < 60; ++i) {
        double t = i / 59.0, a = t * 3.2 * kPi, rr = 8 + 34 * t;
        cairo_line_to(cr, kC + rr * std::cos(a), kC + 4 + 0.7 * rr * std::sin(a));
    }
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0xf59ac0), 0.8);
    cairo_stroke(cr);
}

// Kind 0 needs two calls, because one DrawStripes direction covers the column, the row or both
// diagonals; the row bands end up on top.
void DrawGenericBreaker(cairo_t* cr, int kind) {
    Shape s = Circle(kC, kC, kR);
    DropShadow(cr, s, 0, 6, 0.25);
    Glossy(cr, s, kSilver, kC, kC, kR);
    if (kind == 0) {
        DrawStripes(cr, s, kC, kC, kR, 0);
        DrawStripes(cr, s, kC, kC, kR, 1);
    } else {
        DrawStripes(cr, s, kC, kC, kR, 2);
    }
}

// Fills in what board sprites share. frames keeps its default of 0, so these are stills and their
// draw functions ignore the time argument.
Picture Piece(std::string path, std::string note, DrawFunction draw) {
    return Picture{.path = std::move(path), .width = kCell, .height = kCell, .draw = std::move(draw),
                   .note = std::move(note)};
}

}  // namespace

// The factors even out the apparent size: at r = 80 the circle is 153.6 px across but the square
// only 137.6 px, since its corners add area. Any value outside 1 … 5 gives the star, so callers
// with a neutral variant test for 0 first.
Shape CookieShape(int colour, double cx, double cy, double r) {
    switch (colour) {
        case 1: return Circle(cx, cy, r * 0.96);
        case 2: return RoundedRect(cx - 0.86 * r, cy - 0.86 * r, 1.72 * r, 1.72 * r, 0.42 * r);
        case 3: return RoundedPolygon(cx, cy, r, 6, kPi / 6, 0.22);
        case 4: return RoundedPolygon(cx, cy, r * 1.02, 4, 0, 0.2);
        case 5: return Heart(cx, cy + 0.02 * r, r * 0.98);
        default: return Star(cx, cy + 0.06 * r, r * 1.04, r * 0.58, 5, 0, 0.28);
    }
}

// Shadow offset and body scale with r, so icons can reuse the cookie at other sizes. The colour
// also seeds the speckles, which gives cookies of one colour the same pattern.
void DrawCookie(cairo_t* cr, int colour, double cx, double cy, double r) {
    Shape s = CookieShape(colour, cx, cy, r);
    DropShadow(cr, s, 0, 0.07 * r, 0.28);
    Glossy(cr, s, CookieColour(colour), cx, cy, r);
    Speckles(cr, s, CookieColour(colour), cx, cy, r, colour);
}

void DrawStripes(cairo_t* cr, const Shape& clip, double cx, double cy, double r, int direction) {
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip goes in before the translation: the shape already contains cx and cy, and shifting
    // first would move it twice.
    clip(cr);
    cairo_clip(cr);
    cairo_translate(cr, cx, cy);
    std::vector<double> angles;
    if (direction == 0) angles = {0};
    else if (direction == 1) angles = {kPi / 2};
    else angles = {kPi / 4, -kPi / 4};
    for (double a : angles) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        for (double x : {-0.42 * r, 0.0, 0.42 * r}) {
            // Bands are laid out along y and turned by the rotation above. At r = 80 they are 16
            // px wide and 33.6 px apart; their length of 2.4 r overshoots the cookie, so the clip
            // shapes their ends.
            Shape band = RoundedRect(x - 0.1 * r, -1.2 * r, 0.2 * r, 2.4 * r, 0.1 * r);
            cairo_new_path(cr);
            band(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(x - 0.1 * r, 0, x + 0.1 * r, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.55);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this one can be dropped at
            // once; without that each band would leak a pattern.
            cairo_pattern_destroy(p);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The arrow tips show which way the breaker fires.
    cairo_save(cr);
    // The tips reach out to 1.04 r, so they are drawn after the clip is lifted. That restore also
    // undid the translation, which is why it is repeated.
    cairo_translate(cr, cx, cy);
    for (double a : angles) {
        for (double side : {-1.0, 1.0}) {
            cairo_save(cr);
            cairo_rotate(cr, a + (side > 0 ? kPi : 0));
            Shape tip = RoundedPoints({{-0.2 * r, -0.78 * r}, {0, -1.04 * r}, {0.2 * r, -0.78 * r}}, 0.15);
            Glossy(cr, tip, Hex(0xffffff), 0, -0.85 * r, 0.25 * r);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

// silhouette is a cookie colour number, or 0 for a plain ball. The paint colour is passed
// separately, so the silver target icon can do without a number.
void DrawWrapped(cairo_t* cr, Rgb colour, int silhouette, double cx, double cy, double r) {
    // Twisted wrapper ends left and right, then the wrapped candy with its shiny bands.
    for (double side : {-1.0, 1.0}) {
        Shape end = RoundedPoints({{cx + side * 0.45 * r, cy - 0.12 * r}, {cx + side * 1.08 * r, cy - 0.62 * r},
                                   {cx + side * 0.92 * r, cy}, {cx + side * 1.08 * r, cy + 0.62 * r},
                                   {cx + side * 0.45 * r, cy + 0.12 * r}}, 0.2);
        DropShadow(cr, end, 0, 0.06 * r, 0.2);
        Glossy(cr, end, Lighter(colour, 0.15), cx + side * 0.8 * r, cy, 0.6 * r);
        cairo_new_path(cr);
        for (double k : {-0.3, 0.3}) {
            cairo_move_to(cr, cx + side * 0.55 * r, cy);
            cairo_line_to(cr, cx + side * 1.0 * r, cy + k * r * 1.4);
        }
        cairo_set_line_width(cr, 0.05 * r);
        SetColour(cr, Darker(colour, 0.45), 0.6);
        cairo_stroke(cr);
    }
    // The colour's own silhouette, large and outlined, so the bomb reads without its colour.
    Shape body = silhouette ? CookieShape(silhouette, cx, cy, 0.7 * r) : Circle(cx, cy, 0.6 * r);
    DropShadow(cr, body, 0, 0.06 * r, 0.25);
    Glossy(cr, body, colour, cx, cy, 0.7 * r);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 0.1 * r);
    for (double k = -1.2; k <= 1.2; k += 0.4) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + k * r - 0.5 * r, cy - 0.7 * r);
        cairo_line_to(cr, cx + k * r + 0.5 * r, cy + 0.7 * r);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The wide dark line goes first and the thin light one over it: at r = 80 they are 5.6 and 2
    // px, so the reverse order would bury the light one.
    Outline(cr, body, Darker(colour, 0.6), 0.07 * r);
    Outline(cr, body, Lighter(colour, 0.55), 0.025 * r, 0.8);
}

void DrawRainbow(cairo_t* cr, double cx, double cy, double r) {
    Shape ball = Circle(cx, cy, r * 0.96);
    DropShadow(cr, ball, 0, 0.07 * r, 0.3);
    Glossy(cr, ball, Hex(0x4a2414), cx, cy, r);
    // A ring of the six colours and a shower of sprinkles in them.
    for (int k = 1; k <= kColours; ++k) {
        cairo_new_path(cr);
        // Each colour takes 60 degrees, clockwise from the top: colour 1 spans -90 to -30 degrees.
        // The stroke covers 0.80 r to 0.92 r, just inside the ball's edge at 0.96 r.
        cairo_arc(cr, cx, cy, r * 0.86, (k - 1) * kPi / 3 - kPi / 2, k * kPi / 3 - kPi / 2);
        cairo_set_line_width(cr, 0.12 * r);
        SetColour(cr, CookieColour(k));
        cairo_stroke(cr);
    }
    // The fixed seed repeats the same shower on each call. A sprinkle reaches at most 0.66 r +
    // 0.09 r + 0.035 r of round cap = 0.785 r, which keeps it clear of the ring starting at 0.80
    // r.
    Random rnd(99);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 34; ++i) {
        double a = rnd.Range(0, 2 * kPi), d = std::sqrt(rnd.Next()) * 0.66 * r, rot = rnd.Range(0, kPi);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a), len = 0.09 * r;
        cairo_new_path(cr);
        cairo_move_to(cr, x - len * std::cos(rot), y - len * std::sin(rot));
        cairo_line_to(cr, x + len * std::cos(rot), y + len * std::sin(rot));
        cairo_set_line_width(cr, 0.07 * r);
        SetColour(cr, Lighter(CookieColour(1 + i % kColours), 0.15));
        cairo_stroke(cr);
    }
    Glow(cr, cx - 0.3 * r, cy - 0.35 * r, 0.35 * r, Hex(0xffffff), 0.5);
}

// Appends 75 pictures: 30 coloured cookies and breakers, then the rainbow and 44 items. The
// lambdas copy k or n because they run after the loop has ended, when a reference would dangle.
void AddPieces(Catalogue& out) {
    for (int k = 1; k <= kColours; ++k) {
        const std::string w = kColourWords[k - 1];
        out.push_back(Piece("Prefabs/Cookies/" + w, "plain " + w + " cookie",
                            [k](cairo_t* cr, double) { DrawCookie(cr, k, kC, kC, kR); }));
        out.push_back(Piece("Prefabs/Cookies/" + w + "_column_breaker", w + " column breaker (vertical stripes)",
                            [k](cairo_t* cr, double) { DrawBreaker(cr, k, 0); }));
        out.push_back(Piece("Prefabs/Cookies/" + w + "_row_breaker", w + " row breaker (horizontal stripes)",
                            [k](cairo_t* cr, double) { DrawBreaker(cr, k, 1); }));
        out.push_back(Piece("Prefabs/Cookies/" + w + "_bomb_breaker", w + " bomb breaker (wrapped)",
                            [k](cairo_t* cr, double) { DrawWrapped(cr, CookieColour(k), k, kC, kC, kR); }));
        out.push_back(Piece("Prefabs/Cookies/" + w + "_x_breaker", w + " X breaker (diagonal cross stripes)",
                            [k](cairo_t* cr, double) { DrawBreaker(cr, k, 2); }));
    }
    out.push_back(Piece("Prefabs/Cookies/rainbow", "rainbow cookie",
                        [](cairo_t* cr, double) { DrawRainbow(cr, kC, kC, kR); }));
    out.push_back(Piece("Prefabs/Items/marshmallow", "marshmallow", [](cairo_t* cr, double) { DrawMarshmallow(cr); }));
    for (int k = 1; k <= kColours; ++k) {
        out.push_back(Piece("Prefabs/Items/gingerbread_" + std::to_string(k), kColourWords[k - 1] + " gingerbread",
                            [k](cairo_t* cr, double) { DrawGingerbread(cr, k); }));
    }
    out.push_back(Piece("Prefabs/Items/gingerbread_generic", "gingerbread target icon",
                        [](cairo_t* cr, double) { DrawGingerbread(cr, 0); }));
    for (int n = 1; n <= 6; ++n) {
        out.push_back(Piece("Prefabs/Items/chocolate_" + std::to_string(n), "chocolate, " + std::to_string(n) + " layers",
                            [n](cairo_t* cr, double) { DrawChocolate(cr, n); }));
    }
    for (int k = 1; k <= kColours; ++k) {
        out.push_back(Piece("Prefabs/Items/rock_candy_" + std::to_string(k), kColourWords[k - 1] + " rock candy",
                            [k](cairo_t* cr, double) { DrawRockCandy(cr, k); }));
    }
    out.push_back(Piece("Prefabs/Items/rock_candy_generic", "rock candy target icon",
                        [](cairo_t* cr, double) { DrawRockCandy(cr, 0); }));
    // 20 is five families times four tints; a larger bound would also need more tints in
    // DrawCollectible.
    for (int n = 1; n <= 20; ++n) {
        out.push_back(Piece("Prefabs/Items/collectible_" + std::to_string(n), "collectible " + std::to_string(n),
                            [n](cairo_t* cr, double) { DrawCollectible(cr, n); }));
    }
    out.push_back(Piece("Prefabs/Items/column_row_breaker", "column/row breaker target icon",
                        [](cairo_t* cr, double) { DrawGenericBreaker(cr, 0); }));
    out.push_back(Piece("Prefabs/Items/generic_bomb_breaker", "bomb breaker target icon",
                        [](cairo_t* cr, double) { DrawWrapped(cr, kSilver, 0, kC, kC, kR); }));
    out.push_back(Piece("Prefabs/Items/generic_x_breaker", "X breaker target icon",
                        [](cairo_t* cr, double) { DrawGenericBreaker(cr, 1); }));
}

}  // namespace artgen
