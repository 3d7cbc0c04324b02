// Soft illustrated backgrounds behind the board and the boot screen: a lit gradient, large
// blurred sweets drifting in the distance and a few sparkles, quiet enough that the pieces
// in front stay the brightest thing on the screen. The play backgrounds change with each
// block of levels.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "picture.h"
#include "pieces.h"

namespace artgen {
namespace {

constexpr int kWidth = 720, kHeight = 1280;  // one canvas unit a pixel: soft pictures need no more

struct Theme {
    const char* name;
    Rgb top, bottom, glow, sweets;
};

// One theme a block of 20 levels, in map order: strawberry, mint, caramel, blueberry, grape.
const Theme kThemes[] = {
    {"strawberry", Hex(0x7a2d5c), Hex(0x2e1436), Hex(0xff9ad0), Hex(0xff6fae)},
    {"mint", Hex(0x1f6a64), Hex(0x102a32), Hex(0x9dffd8), Hex(0x6fe0c0)},
    {"caramel", Hex(0x7a4420), Hex(0x2c160c), Hex(0xffce8a), Hex(0xf0a050)},
    {"blueberry", Hex(0x25407e), Hex(0x111a3a), Hex(0x9cc8ff), Hex(0x6f9cff)},
    {"grape", Hex(0x4e2a7a), Hex(0x1c1033), Hex(0xd6a8ff), Hex(0xb07cff)},
};

// A sweet far away: the cookie shape, one flat tone, faded into the gradient.
void DistantSweet(cairo_t* cr, int colour, double x, double y, double r, Rgb tone, double alpha) {
    cairo_save(cr);
    CookieShape(colour, x, y, r)(cr);
    SetColour(cr, tone, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawBackdrop(cairo_t* cr, const Theme& theme, unsigned seed) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
    AddStop(sky, 0, theme.top);
    AddStop(sky, 1, theme.bottom);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Light from above the middle of the screen, where the board sits.
    Glow(cr, kWidth / 2.0, kHeight * 0.42, kWidth * 0.9, theme.glow, 0.22);
    Random rnd(seed);
    for (int i = 0; i < 16; ++i) {
        const double r = rnd.Range(40, 120);
        const double x = rnd.Range(-40, kWidth + 40), y = rnd.Range(-40, kHeight + 40);
        DistantSweet(cr, 1 + i % kColours, x, y, r, Mix(theme.sweets, theme.bottom, rnd.Range(0.2, 0.6)),
                     rnd.Range(0.12, 0.26));
    }
    for (int i = 0; i < 40; ++i) {
        const double x = rnd.Range(0, kWidth), y = rnd.Range(0, kHeight);
        Glow(cr, x, y, rnd.Range(3, 9), Lighter(theme.glow, 0.5), rnd.Range(0.25, 0.6));
    }
    // A soft vignette keeps the edges quiet.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, kWidth * 0.45,
                                                            kWidth / 2.0, kHeight / 2.0, kHeight * 0.75);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, vignette);
    cairo_fill(cr);
    cairo_pattern_destroy(vignette);
}

}  // namespace

void AddBackgrounds(Catalogue& out) {
    for (int n = 0; n < int(std::size(kThemes)); ++n) {
        const Theme& theme = kThemes[n];
        out.push_back(Picture{.path = "Backgrounds/play_" + std::to_string(n),
                              .width = kWidth,
                              .height = kHeight,
                              .draw = [&theme, n](cairo_t* cr, double) { DrawBackdrop(cr, theme, 11 + n); },
                              .note = std::string("play background, levels ") + std::to_string(n * 20 + 1) +
                                      "–" + std::to_string(n * 20 + 20) + " (" + theme.name + ")"});
    }
    out.push_back(Picture{.path = "Backgrounds/board_plate",
                          .width = 512,
                          .height = 512,
                          .draw =
                              [](cairo_t* cr, double) {
                                  Shape plate = RoundedRect(8, 8, 496, 496, 56);
                                  FillVertical(cr, plate, Hex(0x1a1030), Hex(0x0c0818), 8, 504, 0.42);
                                  Outline(cr, plate, Hex(0xffffff), 6, 0.28);
                              },
                          .note = "soft plate framing the board's area, stretched to it"});
    static const Theme kBoot{"boot", Hex(0xffb15c), Hex(0xd8563c), Hex(0xfff0b0), Hex(0xffe0a0)};
    out.push_back(Picture{.path = "Backgrounds/boot",
                          .width = kWidth,
                          .height = kHeight,
                          .draw = [](cairo_t* cr, double) { DrawBackdrop(cr, kBoot, 5); },
                          .note = "boot screen background"});
}

}  // namespace artgen
