// Interface skin: buttons, toggles, popups, ribbons, bars, strips, icons and booster icons.
// Sizes are at 2 px per canvas unit (canvas 720 × 1280).
#include <cmath>
#include <map>

#include "draw.h"
#include "palette.h"
#include "picture.h"
#include "pieces.h"
#include "ui_parts.h"

namespace artgen {
namespace {

// Draws the interface pictures with cairo and registers each in the catalogue under its resource
// path, pixel size and note. AddUi ties every painter to its size and arguments in a closure, so
// the drawing happens when the picture's draw function is called and not while the catalogue is
// being filled. Larger painters reuse smaller ones: Wheel calls WheelPrizeAt, which calls Coin or
// Booster, and Booster calls Hammer, Oven, Arrows or Plus. The painters share no changing state
// except the cairo context, whose transform, clip and fill rule outlast a call, so code that
// changes one of these puts it back. Later shapes cover earlier ones, so the order of calls inside
// a painter is part of the picture.
const std::map<std::string, Rgb> kButtonColours = {
    {"green", Hex(0x3fc23a)}, {"blue", Hex(0x2f8cff)},   {"orange", Hex(0xff8a1c)},
    {"red", Hex(0xf0283c)},   {"purple", Hex(0xa64dff)}, {"yellow", Hex(0xffc21a)},
};

// A pill button; pressed sits lower and darker, without its drop shadow.
void Button(cairo_t* cr, double w, double h, Rgb c, bool pressed) {
    // At 600 × 200 both pills are 174 px high. Released, the face spans y 0 to 174 and the base 10
    // to 184, which leaves a 10 px edge showing below. Pressed, both span 10 to 184: the face
    // drops onto the base while the button's bottom edge stays where it was.
    const double inset = 8, lift = pressed ? 0 : 10, top = pressed ? 10 : 0;
    Shape base = RoundedRect(inset, top + lift, w - 2 * inset, h - 2 * inset - 10, h * 0.4);
    Shape face = RoundedRect(inset, top, w - 2 * inset, h - 2 * inset - 10, h * 0.4);
    if (!pressed) DropShadow(cr, base, 0, 4, 0.3);
    FillVertical(cr, base, Darker(c, 0.45), Darker(c, 0.6), top, h);
    // Only the face takes the pressed tint; the base and the outline keep using c, so the edge has
    // the same colour in both states.
    Rgb fc = pressed ? Darker(c, 0.15) : c;
    FillVertical(cr, face, Lighter(fc, 0.35), Darker(fc, 0.1), top, top + h - 2 * inset - 10);
    Outline(cr, face, Darker(c, 0.5), 4);
    // Glossy band over the upper half.
    Shape gloss = RoundedRect(inset + h * 0.2, top + 10, w - 2 * inset - h * 0.4, (h - 2 * inset) * 0.32, h * 0.16);
    // Both stops are white, so the 0.35 opacity alone makes the gloss, and the face colour shows
    // through it.
    FillVertical(cr, gloss, Hex(0xffffff), Hex(0xffffff), top, top + h * 0.4, 0.35);
}

}  // namespace

// Fits a disc with an 8 px margin into a square picture of `size`: 160 gives radius 72 and 120
// gives 52. Pressed, the disc moves down 4 px and still ends 4 px above the bottom edge. A symbol
// drawn on top has to add the same 4 px itself, as the close button in AddUi does.
void RoundButton(cairo_t* cr, double size, Rgb c, bool pressed) {
    const double r = size / 2 - 8, cx = size / 2, cy = size / 2 + (pressed ? 4 : 0);
    if (!pressed) DropShadow(cr, Circle(cx, cy, r), 0, 5, 0.3);
    Glossy(cr, Circle(cx, cy, r), pressed ? Darker(c, 0.2) : c, cx, cy, r);
}

namespace {

// Draws both bars as one path, s being half the side of the square they span. Keeping them in one
// path makes the half-transparent dark stroke a single layer, so it is not doubled where the bars
// cross.
void Cross(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_move_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx - s, cy + s);
    cairo_set_line_width(cr, s * 0.55);
    SetColour(cr, Hex(0x7a0010), 0.5);
    // Keeps the path for the white stroke. With s = 20 the dark line is 11 px wide and the white
    // one 7.6, so a dark rim of 1.7 px remains on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.38);
    SetColour(cr, Hex(0xffffff));
    cairo_stroke(cr);
}

// Two filled heads joined by one open stroke that runs up the left stem, along the slanted beam
// and down the right stem. The stems start 0.03 s to 0.05 s inside the heads' outer edges, so the
// joints do not show. The white set first serves the stroke as well as the fill.
void NoteIcon(cairo_t* cr, double cx, double cy, double s) {
    SetColour(cr, Hex(0xffffff));
    cairo_new_path(cr);
    Ellipse(cx - 0.35 * s, cy + 0.45 * s, 0.28 * s, 0.2 * s)(cr);
    Ellipse(cx + 0.45 * s, cy + 0.3 * s, 0.28 * s, 0.2 * s)(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.1 * s, cy + 0.45 * s);
    cairo_line_to(cr, cx - 0.1 * s, cy - 0.55 * s);
    cairo_line_to(cr, cx + 0.7 * s, cy - 0.7 * s);
    cairo_line_to(cr, cx + 0.7 * s, cy + 0.3 * s);
    cairo_set_line_width(cr, 0.14 * s);
    cairo_stroke(cr);
}

void SpeakerIcon(cairo_t* cr, double cx, double cy, double s) {
    SetColour(cr, Hex(0xffffff));
    cairo_new_path(cr);
    RoundedPoints({{cx - 0.7 * s, cy - 0.25 * s}, {cx - 0.35 * s, cy - 0.25 * s}, {cx + 0.1 * s, cy - 0.65 * s},
                   {cx + 0.1 * s, cy + 0.65 * s}, {cx - 0.35 * s, cy + 0.25 * s}, {cx - 0.7 * s, cy + 0.25 * s}},
                  0.1)(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.1 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two sound waves centred on the front edge of the cone. Each arc reaches 0.8 radians, about
    // 46 degrees, above and below the horizontal; with s = 40 the radii are 16 and 28 px.
    for (double r : {0.4, 0.7}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + 0.1 * s, cy, r * s, -0.8, 0.8);
        cairo_stroke(cr);
    }
}

// Strokes the current path twice: a wide outer line, then a narrower inner one over it.
void DoubleStroke(cairo_t* cr, Rgb outer, double outerWidth, Rgb inner, double innerWidth) {
    cairo_set_line_width(cr, outerWidth);
    SetColour(cr, outer);
    // A plain cairo_stroke would clear the path and leave nothing for the inner line. The second
    // stroke does clear it, so a caller must build a new path before each call, and it must set
    // the line cap beforehand because this function leaves that alone.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, innerWidth);
    SetColour(cr, inner);
    cairo_stroke(cr);
}

// The off state differs by a grey disc instead of a blue one and by a slash from bottom left to
// top right. The slash comes last so that it crosses the symbol; its widths of 16 and 9 leave a
// white rim of 3.5 px on each side of the red.
void Toggle(cairo_t* cr, bool music, bool on) {
    const double size = 160, cx = 80, cy = 80;
    RoundButton(cr, size, on ? Hex(0x2f8cff) : Hex(0x8a93a6), false);
    if (music) NoteIcon(cr, cx, cy, 40);
    else SpeakerIcon(cr, cx, cy, 40);
    if (!on) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, cy + 44);
        cairo_line_to(cr, cx + 44, cy - 44);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        DoubleStroke(cr, Hex(0xffffff), 16, Hex(0xe8203a), 9);
    }
}

void Gear(cairo_t* cr, double cx, double cy, double s) {
    // Under the even-odd rule the circle inside the star counts as a second crossing, so it
    // becomes the gear's hole and the button beneath shows through it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    Star(cx, cy, s, s * 0.72, 8, 0, 0.25)(cr);
    Circle(cx, cy, s * 0.35)(cr);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
    // The fill rule belongs to the context and would stay in force for whatever is drawn next, so
    // it goes back to winding, which is cairo's default.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// One outline makes both roof and walls: the roof spans s to each side and the walls 0.7 s, so the
// points step inwards at the eaves before going down.
void Home(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    RoundedPoints({{cx - s, cy}, {cx, cy - s}, {cx + s, cy}, {cx + 0.7 * s, cy}, {cx + 0.7 * s, cy + 0.8 * s},
                   {cx - 0.7 * s, cy + 0.8 * s}, {cx - 0.7 * s, cy}},
                  0.08)(cr);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
}

void Replay(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down. The arc runs from -63 to 261 degrees,
    // a sweep of 324, which leaves a gap of 36 degrees near the top.
    cairo_arc(cr, cx, cy, s * 0.7, -kPi * 0.35, kPi * 1.45);
    cairo_set_line_width(cr, s * 0.28);
    SetColour(cr, Hex(0xffffff));
    cairo_stroke(cr);
    // The arrowhead sits on the start of the arc, so this angle and the 0.7 s radius must match
    // the cairo_arc call above. It is filled with the white still set from the stroke.
    double a = -kPi * 0.35, x = cx + s * 0.7 * std::cos(a), y = cy + s * 0.7 * std::sin(a);
    cairo_new_path(cr);
    RoundedPoints({{x - 0.35 * s, y - 0.3 * s}, {x + 0.35 * s, y - 0.1 * s}, {x - 0.05 * s, y + 0.45 * s}}, 0.1)(cr);
    cairo_fill(cr);
}

// The card ends 18 px above the bottom edge but 12 px from the others, which gives the shadow more
// room below. The cream plate lies 32 px inside the card on all four sides: left 44 - 12, bottom
// (h - 18) - (h - 50).
void Popup(cairo_t* cr, double w, double h) {
    Shape outer = RoundedRect(12, 12, w - 24, h - 30, 70);
    DropShadow(cr, outer, 0, 12, 0.4);
    FillVertical(cr, outer, Hex(0xff9ccf), Hex(0xc8508e), 0, h);
    Outline(cr, outer, Hex(0x7a1f52), 6);
    Shape inner = RoundedRect(44, 44, w - 88, h - 94, 46);
    FillVertical(cr, inner, Hex(0xfff6ec), Hex(0xf7dcc4), 44, h - 50);
    Outline(cr, inner, Hex(0xd98ab4), 5);
    // A soft highlight on the upper rim.
    Shape shine = RoundedRect(60, 20, w - 120, 18, 9);
    FillVertical(cr, shine, Hex(0xffffff), Hex(0xffffff), 0, 40, 0.45);
}

void Ribbon(cairo_t* cr, double w, double h, Rgb c) {
    // The tails are painted before the band, which then covers their inner ends. At width 1000 the
    // left tail reaches x = 150 while the band's edge runs from 90 at the top to 110 at the
    // bottom, so at least 40 px overlap and no gap opens.
    for (double side : {-1.0, 1.0}) {
        double x0 = side < 0 ? 0 : w, x1 = side < 0 ? 150 : w - 150;
        Shape tail = RoundedPoints({{x0, h * 0.35}, {x1, h * 0.35}, {x1, h * 0.95}, {x0, h * 0.95},
                                    {x0 - side * -60, h * 0.65}}, 0.05);
        FillVertical(cr, tail, Darker(c, 0.2), Darker(c, 0.45), h * 0.35, h);
        Outline(cr, tail, Darker(c, 0.6), 4);
    }
    Shape band = RoundedPoints({{90, 20}, {w - 90, 20}, {w - 110, h * 0.78}, {110, h * 0.78}}, 0.06);
    DropShadow(cr, band, 0, 6, 0.3);
    FillVertical(cr, band, Lighter(c, 0.3), Darker(c, 0.15), 20, h * 0.78);
    Outline(cr, band, Darker(c, 0.55), 5);
    Shape gloss = RoundedRect(130, 32, w - 260, h * 0.2, h * 0.1);
    FillVertical(cr, gloss, Hex(0xffffff), Hex(0xffffff), 0, h, 0.3);
}

// The progress bar's trough. At 800 × 64 it is 20 px larger each way than the 780 × 44 fill, so a
// centred fill leaves 10 px of it showing all round.
void BarFrame(cairo_t* cr, double w, double h) {
    Shape s = RoundedRect(2, 2, w - 4, h - 4, h / 2);
    FillVertical(cr, s, Hex(0x3a1d4a), Hex(0x5a2f6a), 0, h);
    Outline(cr, s, Hex(0xffffff), 5, 0.85);
}

void BarFill(cairo_t* cr, double w, double h) {
    // The fill reaches every edge of its picture, with no margin for a shadow or an outline, so a
    // cut at some share of the picture's width is the same share of the bar.
    Shape s = RoundedRect(0, 0, w, h, h / 2);
    FillVertical(cr, s, Hex(0xbff56a), Hex(0x3ca81e), 0, h);
    Shape gloss = RoundedRect(h / 3, 4, w - h * 2 / 3, h * 0.3, h * 0.15);
    FillVertical(cr, gloss, Hex(0xffffff), Hex(0xffffff), 0, h, 0.5);
}

// A plate with a thin light line inside it, 14 px in from the sides and 12 px from the top and
// bottom. The plate stops 18 px above the picture's bottom edge to leave room for the shadow.
void Strip(cairo_t* cr, double w, double h, Rgb c) {
    Shape s = RoundedRect(10, 6, w - 20, h - 24, 40);
    DropShadow(cr, s, 0, 8, 0.35);
    FillVertical(cr, s, Lighter(c, 0.25), Darker(c, 0.25), 0, h);
    Outline(cr, s, Darker(c, 0.55), 5);
    Outline(cr, RoundedRect(24, 18, w - 48, h - 48, 30), Lighter(c, 0.5), 3, 0.6);
}

}  // namespace

void Coin(cairo_t* cr, double cx, double cy, double r) {
    DropShadow(cr, Circle(cx, cy, r), 0, 4, 0.3);
    Glossy(cr, Circle(cx, cy, r), Hex(0xffc21a), cx, cy, r);
    Outline(cr, Circle(cx, cy, r * 0.72), Hex(0xc88a00), r * 0.08);
    Label(cr, "$", cx, cy, r * 0.95, Hex(0xfff0b0), true, r * 0.08);
}

void Diamond(cairo_t* cr, double cx, double cy, double r) {
    Shape s = RoundedPoints({{cx - r, cy - 0.3 * r}, {cx - 0.5 * r, cy - 0.85 * r}, {cx + 0.5 * r, cy - 0.85 * r},
                             {cx + r, cy - 0.3 * r}, {cx, cy + r}}, 0.06);
    DropShadow(cr, s, 0, 4, 0.3);
    // Coloured facets: the game's "coloured diamond" points.
    Glossy(cr, s, Hex(0xff5fa8), cx, cy, r);
    // A clip can only be narrowed until the state is restored, so it is set between save and
    // restore. Within it the facets may overrun the stone and are cut to its outline.
    cairo_save(cr);
    cairo_new_path(cr);
    s(cr);
    cairo_clip(cr);
    for (int k = 0; k < 5; ++k) {
        // Five triangles, each 0.4 r wide at the top, share the full width of 2 r and meet at the
        // bottom tip. For k = 0 the top edge runs from cx - r to cx - 0.6 r, for k = 4 from cx +
        // 0.6 r to cx + r.
        double x0 = cx - r + k * 0.4 * r;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, cy - r);
        cairo_line_to(cr, x0 + 0.4 * r, cy - r);
        cairo_line_to(cr, cx, cy + r);
        cairo_close_path(cr);
        SetColour(cr, CookieColour(1 + k), 0.45);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Drawn after the restore, because the clip would cut away the outer half of the line.
    Outline(cr, s, Hex(0xffffff), r * 0.05, 0.7);
}

namespace {

void Money(cairo_t* cr, double cx, double cy, double r) {
    // Counts down so that the lowest note is painted first and the top one last. Each note behind
    // lies 0.14 r further down; with r = 52 that is about 7 and 15 px, which shows as the edge of
    // a stack.
    for (int i = 2; i >= 0; --i) {
        Shape note = RoundedRect(cx - r, cy - 0.55 * r + i * 0.14 * r - 0.1 * r, 2 * r, 1.1 * r, 0.12 * r);
        DropShadow(cr, note, 0, 3, 0.2);
        FillVertical(cr, note, Hex(0x8ee08a), Hex(0x3a9a3a), cy - r, cy + r);
        Outline(cr, note, Hex(0x1e5a1e), 3);
    }
    Label(cr, "¥", cx, cy + 0.18 * r, r * 0.8, Hex(0xffffff), true, 4);
}

void Lock(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, since y points down. The shackle's ends
    // meet the body's top edge at cy - 0.2 r, and the body is painted afterwards so that it covers
    // the joint.
    cairo_arc(cr, cx, cy - 0.2 * r, 0.5 * r, kPi, 2 * kPi);
    cairo_set_line_width(cr, 0.2 * r);
    SetColour(cr, Hex(0x9aa3b5));
    cairo_stroke(cr);
    Shape body = RoundedRect(cx - 0.75 * r, cy - 0.2 * r, 1.5 * r, 1.1 * r, 0.2 * r);
    Glossy(cr, body, Hex(0xffb020), cx, cy + 0.3 * r, r);
    Glossy(cr, Circle(cx, cy + 0.3 * r, 0.16 * r), Hex(0x5a3a10), cx, cy + 0.3 * r, 0.16 * r);
}

void Tick(cairo_t* cr, double cx, double cy, double r) {
    Glossy(cr, Circle(cx, cy, r), Hex(0x3fc23a), cx, cy, r);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.45 * r, cy);
    cairo_line_to(cr, cx - 0.1 * r, cy + 0.38 * r);
    cairo_line_to(cr, cx + 0.5 * r, cy - 0.35 * r);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.22 * r);
    SetColour(cr, Hex(0xffffff));
    cairo_stroke(cr);
}

void Plus(cairo_t* cr, double cx, double cy, double r) {
    Glossy(cr, Circle(cx, cy, r), Hex(0x3fc23a), cx, cy, r);
    Label(cr, "+", cx, cy, r * 1.6, Hex(0xffffff), true, 4);
}

void Hammer(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A negative angle turns anticlockwise on screen, so the head leans left by about 34 degrees.
    // After the translate and rotate, the coordinates below are relative to the icon's centre with
    // the handle upright.
    cairo_rotate(cr, -0.6);
    Shape handle = RoundedRect(-0.1 * r, -0.2 * r, 0.2 * r, 1.1 * r, 0.1 * r);
    Glossy(cr, handle, Hex(0xffe2a8), 0, 0.35 * r, 0.6 * r);
    // The head ends at -0.15 r and the handle starts at -0.2 r, so they overlap slightly and the
    // head, painted second, hides the handle's top.
    Shape head = RoundedRect(-0.6 * r, -0.7 * r, 1.2 * r, 0.55 * r, 0.2 * r);
    DropShadow(cr, head, 0, 4, 0.3);
    Glossy(cr, head, Hex(0xf0283c), 0, -0.42 * r, 0.6 * r);
    cairo_restore(cr);
}

void Oven(cairo_t* cr, double cx, double cy, double r) {
    Shape body = RoundedRect(cx - r, cy - 0.85 * r, 2 * r, 1.7 * r, 0.2 * r);
    DropShadow(cr, body, 0, 5, 0.3);
    Glossy(cr, body, Hex(0xd8dde8), cx, cy, r);
    // The window starts 0.5 r below the body's top, and the three knobs sit in the strip that this
    // leaves free. Its gradient uses the window's own top and bottom, cy - 0.35 r and cy + 0.6 r,
    // so the full range from yellow to orange shows.
    Shape window = RoundedRect(cx - 0.7 * r, cy - 0.35 * r, 1.4 * r, 0.95 * r, 0.12 * r);
    FillVertical(cr, window, Hex(0xffe27a), Hex(0xff6a00), cy - 0.35 * r, cy + 0.6 * r);
    Outline(cr, window, Hex(0x5a6070), 4);
    for (double dx : {-0.5, 0.0, 0.5}) Glossy(cr, Circle(cx + dx * r, cy - 0.62 * r, 0.1 * r), Hex(0x5a6070),
                                               cx + dx * r, cy - 0.62 * r, 0.1 * r);
}

void Arrows(cairo_t* cr, double cx, double cy, double r, bool vertical) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The arrows are laid out pointing up and down; a quarter turn makes the left and right pair
    // for a row. The restore at the end takes back both the turn and the shift.
    if (!vertical) cairo_rotate(cr, kPi / 2);
    for (double s : {-1.0, 1.0}) {
        Shape a = RoundedPoints({{-0.3 * r, s * 0.55 * r}, {0, s * 1.0 * r}, {0.3 * r, s * 0.55 * r}}, 0.1);
        Glossy(cr, a, Hex(0xffffff), 0, s * 0.75 * r, 0.3 * r);
    }
    cairo_restore(cr);
}

}  // namespace

// A booster icon: a round badge with the booster's own picture.
void Booster(cairo_t* cr, const std::string& kind) {
    // The coordinates are fixed for a 200 × 200 picture centred at 100. A caller wanting another
    // size or place must scale and move the context first, as WheelPrizeAt does.
    const double c = 100, r = 72;
    DropShadow(cr, Circle(c, c, 90), 0, 5, 0.3);
    Glossy(cr, Circle(c, c, 90), Hex(0x6a3fc2), c, c, 90);
    Outline(cr, Circle(c, c, 90), Hex(0xffd86b), 6);
    if (kind == "single_breaker") Hammer(cr, c, c, r);
    else if (kind == "column_breaker" || kind == "row_breaker") {
        DrawCookie(cr, 1, c, c, 0.55 * r);
        Arrows(cr, c, c, r, kind == "column_breaker");
    } else if (kind == "rainbow_breaker") DrawRainbow(cr, c, c, r * 0.85);
    else if (kind == "oven_breaker") Oven(cr, c, c, r * 0.75);
    else if (kind == "begin_five_moves") Label(cr, "+5", c, c, 90, Hex(0xffffff), true, 10);
    else if (kind == "begin_rainbow") {
        DrawRainbow(cr, c - 8, c + 6, r * 0.7);
        Plus(cr, c + 52, c - 52, 24);
    } else {
        // The last branch takes every kind not named above. Of the kinds used here that is
        // begin_bomb_breaker, so a new kind needs its own branch or it gets this picture.
        DrawWrapped(cr, CookieColour(5), 5, c - 4, c + 6, r * 0.8);
        Plus(cr, c + 52, c - 52, 24);
    }
}

namespace {

void LevelButton(cairo_t* cr, int state) {
    const double c = 100, r = 78;
    // Indexed by state: 0 opened, 1 current, 2 locked, the order of the `states` names in AddUi.
    // The two lists must stay in step, and a state outside 0 to 2 would read past the array.
    static const Rgb colours[] = {Hex(0xff5fa8), Hex(0xffc21a), Hex(0x8a93a6)};
    // Painted before the disc, so that it appears as a halo around the disc's radius of 78 px.
    if (state == 1) Glow(cr, c, c, 100, Hex(0xfff4c0), 0.9);
    DropShadow(cr, Circle(c, c, r), 0, 6, 0.35);
    Glossy(cr, Circle(c, c, r), colours[state], c, c, r);
    Outline(cr, Circle(c, c, r - 10), Hex(0xffffff), 6, 0.8);
    if (state == 2) Lock(cr, c + 52, c + 50, 26);  // at the rim, clear of the number
}

void Person(cairo_t* cr) {
    Shape pin = [](cairo_t* c) {
        cairo_new_sub_path(c);
        // The arc goes clockwise from 153 degrees over the top to 387, that is from lower left to
        // lower right at about y = 81. The line to (60, 156) and the closing line then form the
        // pin's point.
        cairo_arc(c, 60, 58, 50, kPi * 0.85, kPi * 2.15);
        cairo_line_to(c, 60, 156);
        cairo_close_path(c);
    };
    DropShadow(cr, pin, 0, 4, 0.3);
    Glossy(cr, pin, Hex(0xf0283c), 60, 70, 60);
    Glossy(cr, Circle(60, 58, 30), Hex(0xffffff), 60, 58, 30);
    DrawCookie(cr, 6, 60, 60, 22);
}

// What each sector of the wheel shows, Sector1 at the top and on clockwise: the game's
// default sector rewards (progression::LuckySpin::kDefaultSectors).
struct WheelPrize {
    // Also decides which half of the entry is read: above 0 the booster is ignored, at 0 it must
    // be set, because Booster takes a std::string and one cannot be built from a null pointer.
    int coins;  // 0 for a booster
    const char* booster;
};
constexpr WheelPrize kWheelPrizes[12] = {
    {30, nullptr},           {0, "single_breaker"},  {0, "row_breaker"},   {10, nullptr},
    {0, "column_breaker"},   {0, "rainbow_breaker"}, {20, nullptr},        {0, "oven_breaker"},
    {0, "begin_five_moves"}, {5, nullptr},           {0, "begin_rainbow"}, {0, "begin_bomb_breaker"},
};

// A sector's prize upright towards the rim, at the sector's angle clockwise from the top.
void WheelPrizeAt(cairo_t* cr, double c, int sector) {
    const WheelPrize& prize = kWheelPrizes[sector];
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // Sectors are 30 degrees apart, with index 0, which is Sector1, at the top. The turn comes
    // before the shift of 310 px, so the shift follows the turned axis out to the sector; in the
    // opposite order the prize would only spin in place.
    cairo_rotate(cr, sector * kPi / 6);
    cairo_translate(cr, 0, -310);
    if (prize.coins > 0) {
        Coin(cr, 0, -20, 46);
        Label(cr, std::to_string(prize.coins), 0, 58, 50, Hex(0xffffff), true, 7);
    } else {
        cairo_save(cr);
        // Halves the 200 px icon to 100 px and centres it at (0, -25), close to where a coin would
        // be, with its lower edge at 25, above the "x2". The inner save and restore keep the scale
        // away from the label.
        cairo_translate(cr, -50, -75);
        cairo_scale(cr, 0.5, 0.5);
        Booster(cr, prize.booster);
        cairo_restore(cr);
        Label(cr, "x2", 0, 58, 44, Hex(0xffffff), true, 7);
    }
    cairo_restore(cr);
}

void Wheel(cairo_t* cr) {
    const double c = 500, r = 470;
    DropShadow(cr, Circle(c, c, r), 0, 10, 0.35);
    for (int i = 0; i < 12; ++i) {
        // Cairo's zero angle points right, so -pi / 2 moves it to the top, and the half sector
        // taken off centres sector 0 there, from -105 to -75 degrees. WheelPrizeAt turns by the
        // same 30 degrees per index, which keeps each prize in the middle of its wedge.
        double a0 = -kPi / 2 + (i - 0.5) * kPi / 6, a1 = a0 + kPi / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r - 30, a0, a1);
        cairo_close_path(cr);
        // Odd sectors are cream and even ones take the cookie colours in turn: i = 0 gives colour
        // 1, i = 2 gives 2. The modulo keeps the number within 1 to kColours.
        Rgb col = i % 2 ? Hex(0xfff0d0) : CookieColour(1 + (i / 2) % kColours);
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
        AddStop(p, 0, Lighter(col, 0.4));
        AddStop(p, 1, col);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern as its source, so this gives up just
        // the local one. The path survives the fill and is stroked as the white divider.
        cairo_pattern_destroy(p);
        SetColour(cr, Hex(0xffffff), 0.8);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // A separate pass after all the wedges, so that no neighbouring wedge or divider is painted
    // over a prize.
    for (int i = 0; i < 12; ++i) WheelPrizeAt(cr, c, i);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Two circles under the even-odd rule leave a ring from radius 440 to 470. It covers the outer
    // ends of the wedges, which stop at 440, by half the width of their stroke.
    Shape rim = [=](cairo_t* k) {
        Circle(c, c, r)(k);
        Circle(c, c, r - 30)(k);
    };
    Glossy(cr, rim, Hex(0xffc21a), c, c, r);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Twenty-four lights, one every 15 degrees, at radius 455 in the middle of the rim. They fall
    // by turns on the middle of a sector and on a border between two.
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        Glow(cr, c + (r - 15) * std::cos(a), c + (r - 15) * std::sin(a), 12, Hex(0xffffff), 0.9);
    }
    Glossy(cr, Circle(c, c, 70), Hex(0xf0283c), c, c, 70);
}

void Pointer(cairo_t* cr) {
    Shape s = RoundedPoints({{20, 20}, {140, 20}, {80, 180}}, 0.12);
    DropShadow(cr, s, 0, 5, 0.35);
    Glossy(cr, s, Hex(0xf0283c), 80, 70, 80);
}

// A white-gloved pointing hand, finger up-left, for tutorial steps.
void Hand(cairo_t* cr) {
    Shape palm = RoundedRect(50, 90, 80, 90, 30);
    // The tip is at x = 52 + 30 / 2 = 67 and y = 16, the point that the picture's note in AddUi
    // gives. Moving the finger means changing the note too.
    Shape finger = RoundedRect(52, 16, 30, 100, 15);
    Shape knuckles = [](cairo_t* c) {
        for (double x : {86.0, 110.0}) RoundedRect(x, 72, 26, 50, 13)(c);
    };
    // Joins the parts into one shape so that they cast a single shadow; separate shadows would
    // fall on the neighbouring parts. It refers to the local shapes by reference and so must not
    // outlive this function.
    Shape hand = [&](cairo_t* c) {
        palm(c);
        finger(c);
        knuckles(c);
    };
    DropShadow(cr, hand, 4, 6, 0.35);
    for (const Shape* s : {&palm, &finger}) Glossy(cr, *s, Hex(0xffffff), 80, 100, 90);
    Glossy(cr, knuckles, Hex(0xf4f4f8), 100, 96, 40);
    Shape cuff = RoundedRect(44, 170, 92, 26, 10);
    Glossy(cr, cuff, Hex(0x2f8cff), 90, 183, 50);
}

void Arrow(cairo_t* cr) {
    Shape s = RoundedPoints({{55, 10}, {105, 10}, {105, 90}, {145, 90}, {80, 155}, {15, 90}, {55, 90}}, 0.1);
    DropShadow(cr, s, 0, 5, 0.3);
    Glossy(cr, s, Hex(0xffc21a), 80, 80, 80);
}

void Loading(cairo_t* cr) {
    Shape card = RoundedRect(20, 20, 760, 760, 120);
    DropShadow(cr, card, 0, 12, 0.4);
    FillVertical(cr, card, Hex(0x6a3fc2), Hex(0x3a1d7a), 20, 780);
    Outline(cr, card, Hex(0xffd86b), 10);
    DrawRainbow(cr, 400, 330, 170);
    // The 3.5 centres a row of six: k = 1 lands at x = 150 and k = 6 at 650. With another kColours
    // the row would be off centre.
    for (int k = 1; k <= kColours; ++k) DrawCookie(cr, k, 400 + (k - 3.5) * 100, 620, 40);
    Label(cr, "Loading…", 400, 720, 56, Hex(0xffffff), true, 8);
}

// A soft golden ring with a bright rim, drawn around an armed booster's button.
void ArmedRing(cairo_t* cr) {
    const double c = 130;
    // The halo is clear at radius 84, strongest at about 102 (84 + 0.4 × 44) and clear again at
    // 128. Cairo extends the end stops beyond the gradient, so the rectangle can fill the whole
    // picture and still leave the middle and the corners transparent.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 84, c, c, 128);
    AddStop(halo, 0, Hex(0xfff2a0), 0);
    AddStop(halo, 0.4, Hex(0xfff2a0), 0.7);
    AddStop(halo, 1, Hex(0xffd23a), 0);
    cairo_rectangle(cr, 0, 0, 2 * c, 2 * c);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 104, 0, 2 * kPi);
    DoubleStroke(cr, Hex(0xffd23a), 14, Hex(0xfffbe0), 5);
}

// A rounded pill with a light rim, for counts over a button's corner.
void Badge(cairo_t* cr, double w, double h, Rgb c) {
    // The radius is half the pill's height, so the ends are true semicircles: at 100 × 76 the pill
    // is 66 px high with radius 33. The 6 px left below it are for the shadow.
    Shape pill = RoundedRect(4, 4, w - 8, h - 10, (h - 10) / 2);
    DropShadow(cr, pill, 0, 3, 0.35);
    FillVertical(cr, pill, Lighter(c, 0.25), Darker(c, 0.2), 4, h - 6);
    Outline(cr, pill, Hex(0xffffff), 4);
}

// An empty, dimmed slot with a padlock in its middle.
void LockedSlot(cairo_t* cr) {
    Shape slot = Circle(100, 100, 88);
    FillVertical(cr, slot, Hex(0x4a3a6a), Hex(0x2a1f40), 12, 188, 0.85);
    Outline(cr, slot, Hex(0x9a86c8), 5, 0.8);
    Lock(cr, 100, 92, 46);
}

// A pile of coins that grows with the pack: one coin, then stacks and a heap.
void CoinPack(cairo_t* cr, int pack) {
    const int coins = pack * 2 - 1;  // 1, 3, 5, 7, 9
    Random rnd(pack * 17);
    const double r = 40 - pack * 2;
    // The row of the last coin, index coins - 1, plus one. One coin gives 1 row, three give 2 and
    // nine give floor(sqrt(8)) + 1 = 3.
    const double rows = std::floor(std::sqrt(double(coins - 1))) + 1;
    for (int i = 0; i < coins; ++i) {
        const double row = std::floor(std::sqrt(double(i)));  // row k holds 2k + 1 coins: a heap
        // Row k starts at index k × k, so the bracket runs from -k to k and centres a full row on
        // x = 100. In pack 5, coins 4 to 8 form row 2 with offsets -2 to 2, each step 27 px before
        // the jitter.
        const double x = 100 + (i - row * row - row) * r * 0.9 + rnd.Range(-4, 4);
        // The last row rests at y = 150 and each row above it is 0.8 r higher, so the heap grows
        // upwards. Coins are painted from the top row down, and lower rows overlap the ones above.
        const double y = 150 - (rows - 1 - row) * r * 0.8 + rnd.Range(-3, 3);
        Coin(cr, x, y, r);
    }
    if (pack == 5) Glow(cr, 100, 90, 90, Hex(0xfff0a0), 0.35);
}

// Adds the "UI/" prefix, so callers pass the path below that folder.
Picture Ui(std::string path, int w, int h, std::string note, DrawFunction draw) {
    return Picture{.path = "UI/" + std::move(path), .width = w, .height = h, .draw = std::move(draw),
                   .note = std::move(note)};
}

}  // namespace

// Appends to `out` and leaves what is already there. The closures are stored in the pictures and
// can run after this function has returned, so they capture by value; a reference to a loop
// variable would dangle.
void AddUi(Catalogue& out) {
    // The map's key becomes part of the path as well as the note, so renaming a colour renames its
    // two pictures. Iteration follows the key order, from blue to yellow, with the released
    // picture before the pressed one.
    for (const auto& [name, colour] : kButtonColours) {
        for (bool pressed : {false, true}) {
            out.push_back(Ui("Buttons/button_" + name + (pressed ? "_pressed" : ""), 600, 200,
                             name + " button" + (pressed ? ", pressed" : "") + " (caption drawn by code)",
                             [colour = colour, pressed](cairo_t* cr, double) { Button(cr, 600, 200, colour, pressed); }));
        }
    }
    for (bool pressed : {false, true}) {
        out.push_back(Ui(std::string("Buttons/close") + (pressed ? "_pressed" : ""), 120, 120,
                         std::string("close button") + (pressed ? ", pressed" : ""), [pressed](cairo_t* cr, double) {
                             RoundButton(cr, 120, Hex(0xf0283c), pressed);
                             // Adds the same 4 px by which RoundButton lowers a pressed disc, so
                             // the cross stays centred on it.
                             Cross(cr, 60, 60 + (pressed ? 4 : 0), 20);
                         }));
    }
    const std::pair<std::string, void (*)(cairo_t*, double, double, double)> icons[] = {
        {"settings", Gear}, {"home", Home}, {"replay", Replay}};
    for (const auto& [name, icon] : icons) {
        out.push_back(Ui("Buttons/" + name, 160, 160, name + " round button", [icon = icon](cairo_t* cr, double) {
            RoundButton(cr, 160, Hex(0xff8a1c), false);
            icon(cr, 80, 80, 40);
        }));
    }
    for (bool music : {true, false}) {
        for (bool on : {true, false}) {
            std::string name = std::string(music ? "music" : "sound") + (on ? "_on" : "_off");
            out.push_back(Ui("Buttons/" + name, 160, 160, name + " toggle",
                             [music, on](cairo_t* cr, double) { Toggle(cr, music, on); }));
        }
    }
    out.push_back(Ui("Popup/frame_large", 1300, 1700, "large popup frame (650 × 850 units)",
                     [](cairo_t* cr, double) { Popup(cr, 1300, 1700); }));
    out.push_back(Ui("Popup/frame_small", 1200, 900, "small popup frame (600 × 450 units)",
                     [](cairo_t* cr, double) { Popup(cr, 1200, 900); }));
    // The temporary map lives until the loop ends and no longer, so each closure copies its
    // colour.
    for (const auto& [name, colour] : std::map<std::string, Rgb>{{"red", Hex(0xf0283c)}, {"blue", Hex(0x2f8cff)}}) {
        out.push_back(Ui("Popup/ribbon_" + name, 1000, 220, name + " title ribbon (title drawn by code)",
                         [colour = colour](cairo_t* cr, double) { Ribbon(cr, 1000, 220, colour); }));
    }
    out.push_back(Ui("HUD/progress_frame", 800, 64, "progress bar frame",
                     [](cairo_t* cr, double) { BarFrame(cr, 800, 64); }));
    out.push_back(Ui("HUD/progress_fill", 780, 44, "progress bar fill (cut by fill amount)",
                     [](cairo_t* cr, double) { BarFill(cr, 780, 44); }));
    out.push_back(Ui("HUD/top_strip", 1440, 300, "play-scene top strip background",
                     [](cairo_t* cr, double) { Strip(cr, 1440, 300, Hex(0x8a4fd8)); }));
    out.push_back(Ui("HUD/target_strip", 1440, 200, "play-scene target strip background",
                     [](cairo_t* cr, double) { Strip(cr, 1440, 200, Hex(0xff7ab8)); }));
    static const char* states[] = {"opened", "current", "locked"};
    for (int s = 0; s < 3; ++s) {
        out.push_back(Ui(std::string("Map/level_") + states[s], 200, 200,
                         std::string("level button background, ") + states[s] + " (number drawn by code)",
                         [s](cairo_t* cr, double) { LevelButton(cr, s); }));
    }
    out.push_back(Ui("Map/star_gold", 72, 72, "level button star, earned", [](cairo_t* cr, double) {
        Shape s = Star(36, 38, 32, 15, 5, 0, 0.18);
        DropShadow(cr, s, 0, 2, 0.3);
        Glossy(cr, s, Hex(0xffc21a), 36, 36, 32);
    }));
    // Has the same outline as the gold star, so one can replace the other without a shift, but
    // casts no shadow.
    out.push_back(Ui("Map/star_grey", 72, 72, "level button star, not earned", [](cairo_t* cr, double) {
        Glossy(cr, Star(36, 38, 32, 15, 5, 0, 0.18), Hex(0x8a93a6), 36, 36, 32);
    }));
    out.push_back(Ui("Map/person", 120, 170, "marker above the current level", [](cairo_t* cr, double) { Person(cr); }));
    for (const char* kind : {"single_breaker", "column_breaker", "row_breaker", "rainbow_breaker", "oven_breaker",
                             "begin_five_moves", "begin_rainbow", "begin_bomb_breaker"}) {
        out.push_back(Ui(std::string("Boosters/") + kind, 200, 200, std::string("booster icon: ") + kind,
                         [k = std::string(kind)](cairo_t* cr, double) { Booster(cr, k); }));
    }
    out.push_back(Ui("Popup/toast", 1120, 168, "rounded plate of a short notice (toast), text drawn by code",
                     [](cairo_t* cr, double) {
                         // The plate covers y 8 to 154 of 168, leaving 14 px below for the shadow,
                         // and its fill is slightly see-through at 0.94.
                         Shape s = RoundedRect(8, 8, 1104, 146, 70);
                         DropShadow(cr, s, 0, 6, 0.35);
                         FillVertical(cr, s, Hex(0x5a2f78), Hex(0x3a1a52), 8, 154, 0.94);
                         Outline(cr, s, Hex(0xe8c8ff), 5, 0.9);
                     }));
    out.push_back(Ui("Boosters/armed_ring", 260, 260, "glowing ring around an armed booster (frames 0.3 s)",
                     [](cairo_t* cr, double) { ArmedRing(cr); }));
    out.push_back(Ui("Boosters/badge", 100, 76,
                     "rounded count badge of a booster button (number drawn by code)",
                     [](cairo_t* cr, double) { Badge(cr, 100, 76, Hex(0xe0306a)); }));
    out.push_back(Ui("Boosters/locked_slot", 200, 200, "booster slot not yet unlocked, with its padlock",
                     [](cairo_t* cr, double) { LockedSlot(cr); }));
    for (int n = 1; n <= 5; ++n) {
        out.push_back(Ui("Icons/coin_pack_" + std::to_string(n), 200, 200,
                         "coin shop pack " + std::to_string(n) + " (more coins, a bigger pile)",
                         [n](cairo_t* cr, double) { CoinPack(cr, n); }));
    }
    // These painters share one signature of centre and radius, so a table of function pointers can
    // drive them. Radius 52 around 64 leaves 12 px on each side for shadows and outlines.
    const std::pair<std::string, void (*)(cairo_t*, double, double, double)> rewards[] = {
        {"coin", Coin}, {"diamond", Diamond}, {"money", Money}, {"lock", Lock}, {"tick", Tick}, {"add", Plus}};
    for (const auto& [name, draw] : rewards) {
        out.push_back(Ui("Icons/" + name, 128, 128, name + " icon",
                         [draw = draw](cairo_t* cr, double) { draw(cr, 64, 64, 52); }));
    }
    out.push_back(Ui("Icons/heart", 128, 128, "life icon", [](cairo_t* cr, double) {
        Shape s = Heart(64, 66, 54);
        DropShadow(cr, s, 0, 4, 0.3);
        Glossy(cr, s, Hex(0xf0283c), 64, 64, 54);
    }));
    out.push_back(Ui("Popup/panel", 1100, 240, "inner plate for a row of a popup (shop offer, daily day)",
                     [](cairo_t* cr, double) {
                         Shape s = RoundedRect(6, 6, 1088, 222, 40);
                         DropShadow(cr, s, 0, 6, 0.2);
                         FillVertical(cr, s, Hex(0xffffff), Hex(0xf3dcc8), 6, 228);
                         Outline(cr, s, Hex(0xd98ab4), 5);
                     }));
    out.push_back(Ui("Tutorial/hand", 180, 200, "pointing hand for tutorial steps (finger tip at 67, 16)",
                     [](cairo_t* cr, double) { Hand(cr); }));
    out.push_back(Ui("Tutorial/arrow", 160, 160, "arrow pointing down for tutorial steps",
                     [](cairo_t* cr, double) { Arrow(cr); }));
    out.push_back(
        Ui("Spin/wheel", 1000, 1000,
           "lucky-spin wheel, twelve sectors with their prizes, sector 1 at the top and on clockwise",
           [](cairo_t* cr, double) { Wheel(cr); }));
    out.push_back(Ui("Spin/pointer", 160, 200, "lucky-spin pointer", [](cairo_t* cr, double) { Pointer(cr); }));
    // Built directly instead of through Ui, because its path starts with "Prefabs/" and must not
    // get the "UI/" prefix.
    out.push_back(Picture{.path = "Prefabs/MapScene/Loading Image", .width = 800, .height = 800,
                          .draw = [](cairo_t* cr, double) { Loading(cr); },
                          .note = "picture shown during scene transitions"});
}

}  // namespace artgen
