// The tutorial's overlay: the speech panel in three slices (its middle stretches to the text)
// and Pip, the cookie chef who talks the player through the first levels.
#include <tuple>

#include "draw.h"
#include "picture.h"

namespace artgen {
namespace {

constexpr double kPanelWidth = 1200, kCapHeight = 64, kMiddleHeight = 16, kRadius = 52, kBorder = 7;
const Rgb kPanelFill = Hex(0xfff7ea), kPanelEdge = Hex(0xd06a9c);

// The whole panel as one rounded card of `height`, drawn so that its slices meet: the caps
// are its top and bottom `kCapHeight` rows, the middle any row between.
void PanelCard(cairo_t* cr, double height, double shift) {
    cairo_save(cr);
    cairo_translate(cr, 0, shift);
    const Shape card =
        RoundedRect(kBorder, kBorder, kPanelWidth - 2 * kBorder, height - 2 * kBorder, kRadius);
    SetColour(cr, kPanelFill);
    cairo_new_path(cr);
    card(cr);
    cairo_fill(cr);
    // A soft band of warmth along the top, inside the edge.
    const Shape band = RoundedRect(kBorder + 14, kBorder + 12, kPanelWidth - 2 * kBorder - 28, 30, 15);
    FillVertical(cr, band, Hex(0xffffff), Hex(0xffffff), kBorder, kBorder + 42, 0.55);
    Outline(cr, card, kPanelEdge, kBorder);
    cairo_restore(cr);
}

// The card is drawn tall; each slice shows its own rows of it.
constexpr double kCardHeight = 2 * kCapHeight + 4 * kMiddleHeight;

void PanelTop(cairo_t* cr) {
    PanelCard(cr, kCardHeight, 0);
}
void PanelMiddle(cairo_t* cr) {
    PanelCard(cr, kCardHeight, -(kCapHeight + kMiddleHeight));
}
void PanelBottom(cairo_t* cr) {
    PanelCard(cr, kCardHeight, -(kCardHeight - kCapHeight));
}

void ChocolateChip(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    RoundedPolygon(cx, cy, r, 5, 0.3, 0.35)(cr);
    SetColour(cr, Hex(0x5a3216));
    cairo_fill(cr);
}

// Pip: a round biscuit with chocolate chips, a chef's hat, a wide smile and rosy cheeks.
void Guide(cairo_t* cr) {
    const double cx = 120, cy = 156, r = 92;
    DropShadow(cr, Circle(cx, cy, r), 0, 6, 0.3);
    Glossy(cr, Circle(cx, cy, r), Hex(0xe0a45a), cx, cy, r);
    for (const auto& [x, y, s] :
         {std::tuple{-52.0, -30.0, 11.0}, std::tuple{50.0, -40.0, 9.0}, std::tuple{-60.0, 34.0, 9.0},
          std::tuple{62.0, 30.0, 11.0}, std::tuple{-18.0, 66.0, 8.0}, std::tuple{28.0, 70.0, 9.0}})
        ChocolateChip(cr, cx + x, cy + y, s);
    // Eyes with a spark of light.
    for (const double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        Ellipse(cx + side * 30, cy - 6, 13, 17)(cr);
        SetColour(cr, Hex(0x3b1f0e));
        cairo_fill(cr);
        cairo_new_path(cr);
        Circle(cx + side * 30 + 4, cy - 12, 5)(cr);
        SetColour(cr, Hex(0xffffff));
        cairo_fill(cr);
        Glow(cr, cx + side * 52, cy + 22, 18, Hex(0xff6f8f), 0.55);
    }
    // The smile.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 16, 30, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Hex(0x3b1f0e));
    cairo_stroke(cr);
    // The chef's hat: a band and three puffs.
    const Shape puffs = [](cairo_t* c) {
        Circle(84, 52, 34)(c);
        Circle(120, 36, 40)(c);
        Circle(156, 52, 34)(c);
    };
    // Outlined first and filled over, so the puffs read as one cloud of cloth.
    DropShadow(cr, puffs, 0, 4, 0.2);
    Outline(cr, puffs, Hex(0xc9c3dd), 8);
    FillVertical(cr, puffs, Hex(0xffffff), Hex(0xe8e4f4), 0, 90);
    const Shape band = RoundedRect(72, 62, 96, 34, 10);
    Glossy(cr, band, Hex(0xf4f0ff), 120, 79, 50);
    Outline(cr, band, Hex(0xc9c3dd), 3);
}

// A rounded outer corner of the frame around what a step lights, top-left as drawn (the
// overlay turns it for the others), in white: the game tints it. The piece spans the frame's
// width outside the lit rectangle and the corner's radius inside it, 4 : 18.
constexpr double kCornerSize = 88, kCornerFrame = 16, kCornerRadius = kCornerSize - kCornerFrame;

// The frame's quarter ring.
void FrameCorner(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, kCornerSize, kCornerSize, kCornerSize, kPi, 1.5 * kPi);
    cairo_arc_negative(cr, kCornerSize, kCornerSize, kCornerRadius, 1.5 * kPi, kPi);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
}

// The part of the lit rectangle outside the rounded corner, to be shaded like the mask; it
// reaches under the ring so that no seam shows between them.
void FrameCornerShade(cairo_t* cr) {
    constexpr double kOverlap = 1.5;  // under the mask's edge, so no light line shows between them
    constexpr double from = kCornerFrame - kOverlap, side = kCornerRadius + kOverlap;
    cairo_save(cr);
    cairo_rectangle(cr, from, from, side, side);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, from, from, side, side);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kCornerSize, kCornerSize, kCornerRadius + kCornerFrame / 2, 1.5 * kPi, kPi);
    cairo_line_to(cr, kCornerSize, kCornerSize);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
}

Picture TutorialPicture(std::string name, int w, int h, std::string note, void (*draw)(cairo_t*)) {
    return Picture{.path = "UI/Tutorial/" + std::move(name),
                   .width = w,
                   .height = h,
                   .draw = [draw](cairo_t* cr, double) { draw(cr); },
                   .note = std::move(note)};
}

}  // namespace

void AddTutorial(Catalogue& out) {
    out.push_back(TutorialPicture("panel_top", static_cast<int>(kPanelWidth), static_cast<int>(kCapHeight),
                                  "tutorial speech panel, top slice", PanelTop));
    out.push_back(
        TutorialPicture("panel_middle", static_cast<int>(kPanelWidth), static_cast<int>(kMiddleHeight),
                        "tutorial speech panel, middle slice (stretched to the text)", PanelMiddle));
    out.push_back(TutorialPicture("panel_bottom", static_cast<int>(kPanelWidth), static_cast<int>(kCapHeight),
                                  "tutorial speech panel, bottom slice", PanelBottom));
    out.push_back(TutorialPicture("guide", 240, 260, "Pip, the cookie chef of the tutorial", Guide));
    const int corner = static_cast<int>(kCornerSize);
    out.push_back(TutorialPicture("frame_corner", corner, corner,
                                  "tutorial frame, rounded corner (tinted by the game)", FrameCorner));
    out.push_back(TutorialPicture("frame_corner_shade", corner, corner,
                                  "tutorial frame, shade beyond its rounded corner (tinted)",
                                  FrameCornerShade));
}

}  // namespace artgen
