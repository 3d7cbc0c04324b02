/*
 * Supplies the colours, paths, paint effects and random numbers that the pictures are made of, on
 * top of cairo. A Shape is a function that adds a closed path to a context and holds copies of its
 * parameters, so it can be kept and replayed. The paint functions that take one clear the current
 * path, run the shape and then fill or stroke it, which lets a single shape serve for shadow, body
 * and outline. What they share is the state of the context: some save and restore it, others leave
 * their colour and line settings behind.
 */
#include "draw.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace artgen {

// Splits 0xRRGGBB into channels from 0 to 1: 0xff9cc8 becomes 1.0, 156 / 255 = 0.61 and 200 / 255
// = 0.78.
Rgb Hex(unsigned value) {
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

// A t of 0 gives a and 1 gives b. Nothing is clamped, so values outside that range overshoot.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Shape Circle(double cx, double cy, double r) {
    return [=](cairo_t* cr) {
        // Without a new sub-path, cairo would draw a line from the current point to the start of
        // the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_close_path(cr);
    };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A unit circle is stretched into the ellipse, and the matrix is restored before anyone
        // strokes it, so outlines keep an even width. Neither radius may be 0, as cairo rejects a
        // matrix that cannot be inverted.
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

Shape RoundedRect(double x, double y, double w, double h, double radius) {
    return [=](cairo_t* cr) {
        // Capped at half the shorter side so that the corners cannot overlap: a 14 by 5 box asked
        // for 10 gets 2.5.
        double r = std::min(radius, std::min(w, h) / 2);
        cairo_new_sub_path(cr);
        // Only the corners are drawn here; cairo joins each arc to the one before with a straight
        // line, which forms the sides.
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
}

Shape RoundedPoints(std::vector<std::pair<double, double>> points, double round) {
    return [points = std::move(points), round](cairo_t* cr) {
        // Each corner is replaced by a curve from `round` of the way along the incoming edge
        // to `round` of the way along the outgoing one, with the corner as control point.
        const size_t n = points.size();
        auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
            return std::pair{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
        };
        cairo_new_sub_path(cr);
        for (size_t i = 0; i < n; ++i) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at
            // the first point. A round above 0.5 would make the curves of neighbouring corners
            // overlap on their shared edge.
            auto prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
            auto a = lerp(cur, prev, round), b = lerp(cur, next, round);
            if (i == 0) cairo_move_to(cr, a.first, a.second);
            else cairo_line_to(cr, a.first, a.second);
            // A cubic curve whose control points lie two thirds of the way to the corner equals a
            // quadratic one with the corner as its control point; 0.66 comes close to that.
            auto c1 = lerp(a, cur, 0.66), c2 = lerp(b, cur, 0.66);
            cairo_curve_to(cr, c1.first, c1.second, c2.first, c2.second, b.first, b.second);
        }
        cairo_close_path(cr);
    };
}

Shape RoundedPolygon(double cx, double cy, double r, int n, double rotation, double round) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        // Taking off a quarter turn puts the first corner straight up when rotation is 0.
        double a = rotation + 2 * kPi * i / n - kPi / 2;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return RoundedPoints(std::move(pts), round);
}

Shape Star(double cx, double cy, double rOut, double rIn, int n, double rotation, double round) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2 * n; ++i) {
        double a = rotation + kPi * i / n - kPi / 2;
        // Even points lie on the outer radius and odd ones on the inner, so five tips make 10
        // points, 36 degrees apart.
        double r = i % 2 == 0 ? rOut : rIn;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return RoundedPoints(std::move(pts), round);
}

// Runs from the tip at the bottom up the left lobe to the notch and down the right one. The two
// sides mirror each other, so their numbers must be changed in pairs.
Shape Heart(double cx, double cy, double s) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy + 0.95 * s);
        cairo_curve_to(cr, cx - 0.55 * s, cy + 0.5 * s, cx - 1.05 * s, cy + 0.1 * s, cx - 0.98 * s, cy - 0.38 * s);
        cairo_curve_to(cr, cx - 0.9 * s, cy - 0.95 * s, cx - 0.2 * s, cy - 1.05 * s, cx, cy - 0.55 * s);
        cairo_curve_to(cr, cx + 0.2 * s, cy - 1.05 * s, cx + 0.9 * s, cy - 0.95 * s, cx + 0.98 * s, cy - 0.38 * s);
        cairo_curve_to(cr, cx + 1.05 * s, cy + 0.1 * s, cx + 0.55 * s, cy + 0.5 * s, cx, cy + 0.95 * s);
        cairo_close_path(cr);
    };
}

void DropShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double alpha) {
    // A blur stand-in: the outline stroked ever wider with falling opacity.
    cairo_save(cr);
    // Only the shadow is shifted; the restore puts the matrix back for the shape that is painted
    // over it next.
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha * 0.6);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The strokes are 3, 6, 9 and 12 wide and centred on the edge, so the shadow reaches 6 pixels
    // out. They overlap most near the edge, which makes it fade outwards.
    for (int i = 1; i <= 4; ++i) {
        cairo_set_line_width(cr, 3.0 * i);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha * 0.12);
        cairo_stroke_preserve(cr);
    }
    // The path is not part of what cairo_restore brings back, so it has to be cleared by hand.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Paints four layers over one path: body, rim light, outline and highlight. The centre and r only
// place the light and set the line width, so for a long shape they are a rough fit and need not
// match its size.
void Glossy(cairo_t* cr, const Shape& shape, Rgb base, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.35 * r, 0.05 * r, cx, cy, 1.15 * r);
    AddStop(body, 0.0, Lighter(base, 0.55));
    AddStop(body, 0.45, base);
    AddStop(body, 1.0, Darker(base, 0.45));
    cairo_set_source(cr, body);
    // The path is preserved through each layer because the clip at the end still needs it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // Rim light from below, as if the board reflected onto the piece.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, cy + 0.4 * r, 0, cy + r);
    AddStop(rim, 0, Lighter(base, 0.6), 0.0);
    AddStop(rim, 1, Lighter(base, 0.6), 0.35);
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Small pieces keep a visible edge: r = 18 would give 1.08 and is raised to 2, while r = 170
    // gives 10.2.
    cairo_set_line_width(cr, std::max(2.0, 0.06 * r));
    SetColour(cr, Darker(base, 0.55), 0.9);
    cairo_stroke_preserve(cr);
    // Specular highlight clipped to the shape.
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - 0.28 * r, cy - 0.42 * r);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 0.52 * r, 0.3 * r);
    cairo_pattern_t* highlight = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(highlight, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(highlight, 0.6, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(highlight, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, highlight);
    cairo_fill(cr);
    cairo_pattern_destroy(highlight);
    cairo_restore(cr);
    cairo_restore(cr);
}

void FillVertical(cairo_t* cr, const Shape& shape, Rgb top, Rgb bottom, double y0, double y1, double alpha) {
    cairo_new_path(cr);
    shape(cr);
    // Beyond y0 and y1 cairo goes on with the end colours, so a shape may be taller than the
    // gradient.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top, alpha);
    AddStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Line width, join and colour stay set on the context afterwards, so a later stroke has to choose
// its own.
void Outline(cairo_t* cr, const Shape& shape, Rgb c, double width, double alpha) {
    cairo_new_path(cr);
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    SetColour(cr, c, alpha);
    cairo_stroke(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    // Lets an animation shrink or fade a glow to nothing without a special case.
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0, c, alpha);
    AddStop(p, 0.4, c, alpha * 0.5);
    AddStop(p, 1, c, 0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, bool bold,
           double outline) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    // Centres the visible ink, not the text origin. With cx 100, ink 40 wide and a bearing of 2,
    // the origin is 78 and the ink runs from 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outline);
        SetColour(cr, Darker(fill, 0.75), 0.9);
        // The fill then covers the inner half of this stroke, so an outline of 4 shows as 2
        // pixels.
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ReleaseFontCaches() {
    // Cairo goes first because its font caches hold fontconfig objects. Both calls need all
    // drawing to be over, on every thread.
    cairo_debug_reset_static_data();
    FcFini();
}

double Random::Next() {
    // A linear congruential step, its output scrambled (murmur finaliser) so that nearby
    // seeds still give unrelated sequences.
    state = state * 1664525u + 1013904223u;
    unsigned x = state;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    // The low 24 bits divided by 2^24 give a value from 0 up to but never reaching 1.
    return (x & 0xffffff) / double(0x1000000);
}

}  // namespace artgen
