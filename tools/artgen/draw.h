#pragma once
// Drawing helpers shared by every area: colours, shapes and the glossy candy look.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Hex(unsigned value);
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
inline Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// Builds a path in the current context; used to fill, stroke and clip the same outline.
using Shape = std::function<void(cairo_t*)>;

Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape RoundedRect(double x, double y, double w, double h, double radius);
// Regular polygon with `n` corners, each rounded by `round` (0 … 0.5 of an edge).
Shape RoundedPolygon(double cx, double cy, double r, int n, double rotation, double round);
Shape RoundedPoints(std::vector<std::pair<double, double>> points, double round);
Shape Star(double cx, double cy, double rOut, double rIn, int n, double rotation, double round);
Shape Heart(double cx, double cy, double size);

// Soft drop shadow of `shape`, offset by (dx, dy).
void DropShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double alpha);
// Fills `shape` with a lit gradient around (cx, cy) of radius r, outlines it and adds a
// specular highlight: the candy look of every piece.
void Glossy(cairo_t* cr, const Shape& shape, Rgb base, double cx, double cy, double r);
// Linear vertical gradient fill from `top` to `bottom` over [y0, y1].
void FillVertical(cairo_t* cr, const Shape& shape, Rgb top, Rgb bottom, double y0, double y1,
                  double alpha = 1.0);
void Outline(cairo_t* cr, const Shape& shape, Rgb c, double width, double alpha = 1.0);
// Soft glowing disc: a radial gradient from `c` at the centre to transparent at r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// Centred text with a dark outline, DejaVu Sans.
void Label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
           bool bold = true, double outline = 0.0);

// Frees the font caches cairo and fontconfig keep for the process's life, so leak checkers
// see a clean exit. Call once at the end, with no drawing going on.
void ReleaseFontCaches();

// Small deterministic generator so every bake draws the same sprinkles and sparks.
class Random {
public:
    explicit Random(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    double Next();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned state;
};

// Ease curves on t in [0, 1].
inline double EaseOut(double t) { return 1 - (1 - t) * (1 - t); }
inline double Clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

}  // namespace artgen
