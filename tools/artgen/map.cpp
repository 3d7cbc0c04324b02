#include "map.h"

#include <cmath>
#include <string>

#include "draw.h"
#include "palette.h"
#include "picture.h"

namespace artgen {
namespace {

constexpr double kRoadPast = 160;  // px the road runs on past a picture's edge
constexpr double kPadReach = 80;   // px a level's pad, with its shadow, reaches from its centre

// The path's x at height h px above the bottom of the whole map; a function of the global
// height, so segments join without a seam.
double PathX(double h) {
    return kMapWidth / 2.0 + kMapPxPerUnit * meta::map_road::RoadX(h / kMapPxPerUnit);
}

// The land's colour changes slowly up the map: meadow, candy fields, chocolate hills, sky.
Rgb LandColour(double h) {
    static const Rgb bands[] = {Hex(0x8ed86a), Hex(0xffb3d9), Hex(0xc99a6a), Hex(0x9ad0ff), Hex(0xc8a8ff)};
    double x = h / (kMapHeight * double(kMapSegments)) * 4;
    int i = std::min(3, int(x));
    return Mix(bands[i], bands[i + 1], x - i);
}

// A wide biscuit road with a cream centre line, from picture row `from` to row `to` of a
// picture `height` px tall whose bottom is at global height `base`.
void Road(cairo_t* cr, double base, double from, double to, double height) {
    cairo_new_path(cr);
    for (double y = from; y <= to; y += 8) cairo_line_to(cr, PathX(base + (height - y)), y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto stroke = [&](double width, Rgb c, double alpha) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_set_line_width(cr, width);
        SetColour(cr, c, alpha);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    };
    stroke(190, Hex(0x000000), 0.15);
    stroke(170, Hex(0x9a6030), 1);
    stroke(150, Hex(0xe0a060), 1);
    double dash[] = {40, 30};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(14, Hex(0xfff4e0), 0.9);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
}

void DrawSegment(cairo_t* cr, int segment) {
    const double base = double(segment) * kMapHeight;  // global height of this segment's bottom
    auto globalY = [&](double y) { return base + (kMapHeight - y); };
    // Ground: a vertical gradient continuous across segments.
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, kMapHeight, 0, 0);
    AddStop(ground, 0, LandColour(base));
    AddStop(ground, 1, LandColour(base + kMapHeight));
    cairo_rectangle(cr, 0, 0, kMapWidth, kMapHeight);
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    // Decorations away from the path: hills, lollipop trees and candies.
    Random rnd(segment * 31 + 7);
    for (int i = 0; i < 26; ++i) {
        double y = rnd.Range(40, kMapHeight - 40), x = rnd.Range(60, kMapWidth - 60);
        if (std::abs(x - PathX(globalY(y))) < 220) continue;
        Rgb land = LandColour(globalY(y));
        int kind = i % 3;
        if (kind == 0) {
            Shape hill = Ellipse(x, y, rnd.Range(120, 220), rnd.Range(50, 90));
            double ry = 90;
            FillVertical(cr, hill, Lighter(land, 0.25), Darker(land, 0.12), y - ry, y + ry);
        } else if (kind == 1) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x - 8, y - 20, 16, 110);
            SetColour(cr, Hex(0xfff4e0));
            cairo_fill(cr);
            Glossy(cr, Circle(x, y - 40, 56), CookieColour(1 + i % kColours), x, y - 40, 56);
            cairo_new_path(cr);
            for (int k = 0; k < 40; ++k) {
                double a = k * 0.45, r = 4 + k * 1.2;
                cairo_line_to(cr, x + r * std::cos(a), y - 40 + r * std::sin(a));
            }
            cairo_set_line_width(cr, 6);
            SetColour(cr, Hex(0xffffff), 0.7);
            cairo_stroke(cr);
        } else {
            Shape candy = Star(x, y, 34, 18, 6, rnd.Range(0, 1), 0.4);
            Glossy(cr, candy, CookieColour(1 + (i * 5) % kColours), x, y, 34);
        }
    }
    // The path, drawn past both edges so the next segment picks it up: far enough that the
    // round ends of the steep road stay outside the picture.
    Road(cr, base, -kRoadPast, kMapHeight + kRoadPast, kMapHeight);
    // A pad under every level button, also under those of the segments either side whose
    // pads reach over the edge.
    for (int level = 1; level <= kMapLevels; ++level) {
        const MapStop stop = LevelStop(level);
        const double y = stop.y + (segment - stop.segment) * double(kMapHeight) + 40;
        if (y < -kPadReach || y > kMapHeight + kPadReach) continue;
        Shape pad = Ellipse(stop.x, y, 120, 50);
        DropShadow(cr, pad, 0, 6, 0.25);
        Glossy(cr, pad, Hex(0xfff0d8), stop.x, y, 120);
    }
}

// The map's end over the last segment: the land fading into a soft sky with clouds, and
// the road leading up to a golden star on a pad.
void DrawTop(cairo_t* cr) {
    constexpr double h = kMapTopHeight, base = double(kMapSegments) * kMapHeight;
    const Rgb land = LandColour(base);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, h, 0, 0);
    AddStop(sky, 0, land);
    AddStop(sky, 1, Lighter(land, 0.55));
    cairo_rectangle(cr, 0, 0, kMapWidth, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Random rnd(911);
    for (int i = 0; i < 7; ++i) {
        const double x = rnd.Range(80, kMapWidth - 80), y = rnd.Range(60, 300), r = rnd.Range(70, 130);
        constexpr double kPuffs[][2] = {{-0.7, 0}, {0, -0.25}, {0.7, 0}};  // a cloud of three puffs
        for (const auto& puff : kPuffs)
            FillVertical(cr, Ellipse(x + puff[0] * r, y + puff[1] * r, 0.8 * r, 0.5 * r), Hex(0xffffff),
                         Hex(0xf4eeff), y - r, y + r, 0.55);
    }
    const double endY = 500, endX = PathX(base + (h - endY));
    Road(cr, base, endY, h + kRoadPast, h);
    Shape pad = Ellipse(endX, endY + 40, 150, 60);
    DropShadow(cr, pad, 0, 6, 0.25);
    Glossy(cr, pad, Hex(0xfff0d8), endX, endY + 40, 150);
    Shape star = Star(endX, endY - 40, 110, 50, 5, 0, 0.2);
    DropShadow(cr, star, 0, 6, 0.3);
    Glossy(cr, star, Hex(0xffc21a), endX, endY - 40, 110);
    Outline(cr, star, Hex(0xc88a00), 6);
}

// The levels whose stops stand in a segment, as "first–last".
std::string LevelsIn(int segment) {
    int first = 0, last = 0;
    for (int level = 1; level <= kMapLevels; ++level) {
        if (LevelStop(level).segment != segment) continue;
        if (first == 0) first = level;
        last = level;
    }
    return std::to_string(first) + "–" + std::to_string(last);
}

}  // namespace

MapStop LevelStop(int level) {
    const double h = kMapPxPerUnit * meta::map_road::LevelHeight(level);  // above the map's bottom
    const int segment = int(h / kMapHeight);
    return {segment, PathX(h), kMapHeight - (h - segment * double(kMapHeight))};
}

void AddMap(Catalogue& out) {
    for (int s = 0; s < kMapSegments; ++s) {
        out.push_back(Picture{.path = "Map/background_" + std::to_string(s),
                              .width = kMapWidth,
                              .height = kMapHeight,
                              .draw = [s](cairo_t* cr, double) { DrawSegment(cr, s); },
                              .note = "map segment, levels " + LevelsIn(s) + " bottom to top"});
    }
    out.push_back(Picture{.path = "Map/top",
                          .width = kMapWidth,
                          .height = kMapTopHeight,
                          .draw = [](cairo_t* cr, double) { DrawTop(cr); },
                          .note = "the map's end over the last segment: the road up to a golden star"});
}

}  // namespace artgen
