#include "tiles.h"

#include <cairo.h>

#include <cmath>

#include "draw.h"
#include "palette.h"
#include "picture.h"

namespace artgen {
namespace {

constexpr double kHalf = kCell / 2.0;  // tile half-size in px
constexpr double kBand = 34;           // frame band width beyond the tile edge, shadow included
constexpr int kOffset = 110;           // 0.55 world units at 200 px per unit
const std::string kTileLayer = "Prefabs/PlayScene/TileLayer/";

// Each border name is side + first end + second end; an end is a straight run on into the
// neighbour's border, an outer (convex) corner, or a bevel meeting a diagonal neighbour.
enum class End { STRAIGHT, CORNER, BEVEL };

struct SideNames {
    std::string folder, prefix, straightFirst, cornerFirst, bevelFirst, straightSecond, cornerSecond, bevelSecond;
};

const SideNames& NamesOf(Side side) {
    static const std::array<SideNames, 4> names = {{
        {"Top/", "top_", "top_", "left_corner_", "left_bevel_", "top", "right_corner", "right_bevel"},
        {"Bottom/", "bottom_", "bottom_", "left_corner_", "left_bevel_", "bottom", "right_corner", "right_bevel"},
        {"Left/", "left_", "left_", "top_corner_", "top_bevel_", "left", "bottom_corner", "bottom_bevel"},
        {"Right/", "right_", "right_", "top_corner_", "top_bevel_", "right", "bottom_corner", "bottom_bevel"},
    }};
    return names[int(side)];
}

std::string PathOf(Side side, End first, End second) {
    const SideNames& n = NamesOf(side);
    auto pick = [](End e, const std::string& s, const std::string& c, const std::string& b) {
        return e == End::STRAIGHT ? s : (e == End::CORNER ? c : b);
    };
    return kTileLayer + n.folder + n.prefix + pick(first, n.straightFirst, n.cornerFirst, n.bevelFirst) +
           pick(second, n.straightSecond, n.cornerSecond, n.bevelSecond);
}

// Colour of the frame at distance d (px) out from the tile edge: a dark seam, a lit cream
// tube, a dark outline, then a soft shadow fading out.
struct Key {
    double d, r, g, b, a;
};
void FrameColour(double d, double out[4]) {
    static const Key keys[] = {{0, 60, 30, 90, 1},     {2.5, 60, 30, 90, 1},    {4.5, 228, 214, 246, 1},
                               {9, 255, 255, 255, 1},  {16, 214, 196, 240, 1},  {21, 150, 112, 196, 1},
                               {23, 70, 38, 100, 1},   {25.5, 70, 38, 100, 0.95}, {27, 20, 5, 30, 0.32},
                               {kBand, 20, 5, 30, 0}};
    const int n = sizeof(keys) / sizeof(keys[0]);
    for (int i = 1; i < n; ++i) {
        if (d <= keys[i].d) {
            double t = (d - keys[i - 1].d) / (keys[i].d - keys[i - 1].d);
            const Key &a = keys[i - 1], &b = keys[i];
            out[0] = (a.r + (b.r - a.r) * t) / 255;
            out[1] = (a.g + (b.g - a.g) * t) / 255;
            out[2] = (a.b + (b.b - a.b) * t) / 255;
            out[3] = a.a + (b.a - a.a) * t;
            return;
        }
    }
    out[3] = 0;
}

// Frame distance of one pixel of a border piece, or -1 where the piece draws nothing.
// `along` runs along the side (negative towards the first end), `across` outwards from the
// tile edge. Where two pieces meet in a corner square they split it on the diagonal, the
// horizontal piece taking the diagonal itself, so every pixel is drawn exactly once; where
// two straight runs meet they overlap by a few pixels (kBorderJoin).
double FrameDistance(double along, double across, End first, End second, bool horizontal) {
    if (across < 0 || across > kBand) return -1;
    End end = along < 0 ? first : second;
    double beyond = std::abs(along) - kHalf;  // > 0 past the tile's corner
    switch (end) {
        case End::STRAIGHT:
            return beyond > kBorderJoin ? -1 : across;
        case End::BEVEL: {
            if (beyond > 0) return -1;
            double other = -beyond;  // distance out from the diagonal neighbour's edge
            bool mine = across < other || (across == other && horizontal);
            return mine ? across : -1;
        }
        case End::CORNER: {
            if (beyond <= 0) return across;
            bool mine = across > beyond || (across == beyond && horizontal);
            double d = std::hypot(across, beyond);
            return mine && d <= kBand ? d : -1;
        }
    }
    return -1;
}

cairo_surface_t* RenderBorder(Side side, End first, End second) {
    BorderPlacement p = PlacementOf(side);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool horizontal = side == Side::TOP || side == Side::BOTTOM;
    for (int py = 0; py < p.height; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < p.width; ++px) {
            // Pixel centre in tile coordinates (x right, y down); half-pixel values are exact.
            double x = p.dx - p.width / 2.0 + px + 0.5;
            double y = p.dy - p.height / 2.0 + py + 0.5;
            double along = 0, across = 0;
            switch (side) {
                case Side::TOP: along = x, across = -y - kHalf; break;
                case Side::BOTTOM: along = x, across = y - kHalf; break;
                case Side::LEFT: along = y, across = -x - kHalf; break;
                case Side::RIGHT: along = y, across = x - kHalf; break;
            }
            double d = FrameDistance(along, across, first, second, horizontal);
            uint32_t value = 0;
            if (d >= 0) {
                double c[4] = {0, 0, 0, 0};
                FrameColour(d, c);
                auto channel = [&](double v) { return uint32_t(std::lround(v * c[3] * 255)); };
                value = (uint32_t(std::lround(c[3] * 255)) << 24) | (channel(c[0]) << 16) | (channel(c[1]) << 8) |
                        channel(c[2]);
            }
            row[px] = value;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void DrawTile(cairo_t* cr, Rgb top, Rgb bottom) {
    Shape sq = RoundedRect(0, 0, kCell, kCell, 0);
    FillVertical(cr, sq, top, bottom, 0, kCell, 0.94);
    // A faint inner line keeps neighbouring cells apart without breaking the surface.
    Outline(cr, RoundedRect(1.5, 1.5, kCell - 3, kCell - 3, 10), Lighter(top, 0.4), 3, 0.35);
}

void DrawWaffle(cairo_t* cr, int layers) {
    static const Rgb colours[] = {Hex(0xf3c768), Hex(0xd9902f), Hex(0x9c5a1e)};
    Rgb base = colours[layers - 1];
    Shape sq = RoundedRect(6, 6, kCell - 12, kCell - 12, 22);
    Glossy(cr, sq, base, kHalf, kHalf, 110);
    // The waffle grid: cells pressed in, deeper and denser with more layers.
    int cells = 3 + layers;
    double step = (kCell - 28.0) / cells;
    cairo_save(cr);
    cairo_new_path(cr);
    sq(cr);
    cairo_clip(cr);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            Shape pit = RoundedRect(14 + j * step + 4, 14 + i * step + 4, step - 8, step - 8, 5);
            FillVertical(cr, pit, Darker(base, 0.35), Lighter(base, 0.1), 14 + i * step, 14 + (i + 1) * step);
        }
    }
    cairo_restore(cr);
    Outline(cr, sq, Darker(base, 0.5), 4);
    // Syrup drops in the corners count the layers where a piece does not cover them.
    for (int n = 0; n < layers; ++n) {
        for (double cx : {24.0 + n * 16, kCell - 24.0 - n * 16}) {
            Glossy(cr, Circle(cx, 24, 7), Hex(0x7a2e08), cx, 24, 7);
            Glossy(cr, Circle(cx, kCell - 24, 7), Hex(0x7a2e08), cx, kCell - 24, 7);
        }
    }
}

void DrawCage(cairo_t* cr) {
    const Rgb steel = Hex(0xa9b4c6);
    Shape frame = [](cairo_t* c) {
        RoundedRect(8, 8, kCell - 16, kCell - 16, 20)(c);
        cairo_new_sub_path(c);
        RoundedRect(22, 22, kCell - 44, kCell - 44, 10)(c);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    DropShadow(cr, frame, 0, 4, 0.3);
    Glossy(cr, frame, steel, kHalf, kHalf, 110);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double v : {64.0, 128.0}) {
        Shape bar = RoundedRect(v - 7, 14, 14, kCell - 28, 7);
        DropShadow(cr, bar, 3, 4, 0.25);
        Glossy(cr, bar, steel, v, kHalf, 40);
        Shape hbar = RoundedRect(14, v - 7, kCell - 28, 14, 7);
        DropShadow(cr, hbar, 3, 4, 0.25);
        Glossy(cr, hbar, steel, kHalf, v, 40);
    }
    for (double x : {64.0, 128.0}) {
        for (double y : {64.0, 128.0}) Glossy(cr, Circle(x, y, 11), Hex(0xe0c060), x, y, 11);
    }
}

void DrawCollectingBox(cairo_t* cr) {
    const Rgb wood = Hex(0x7b4a2a);
    Shape box = RoundedPoints({{20, 30}, {172, 30}, {156, 90}, {36, 90}}, 0.1);
    DropShadow(cr, box, 0, 3, 0.3);
    Glossy(cr, box, wood, 96, 60, 80);
    Shape rim = RoundedRect(12, 20, 168, 18, 8);
    Glossy(cr, rim, Lighter(wood, 0.2), 96, 29, 80);
    // Arrow: collectibles leave the board into the box.
    Shape arrow = RoundedPoints({{80, 44}, {112, 44}, {112, 60}, {126, 60}, {96, 86}, {66, 60}, {80, 60}}, 0.12);
    Glossy(cr, arrow, Hex(0xffd21f), 96, 62, 30);
}

Picture Cell(std::string path, std::string note, DrawFunction draw) {
    return Picture{.path = std::move(path), .width = kCell, .height = kCell, .draw = std::move(draw),
                   .note = std::move(note)};
}

const std::array<End, 3> kEnds = {End::STRAIGHT, End::CORNER, End::BEVEL};

}  // namespace

BorderPlacement PlacementOf(Side side) {
    const int length = kCell + 2 * int(kBand), depth = 40;
    switch (side) {
        case Side::TOP: return {length, depth, 0, -kOffset};
        case Side::BOTTOM: return {length, depth, 0, kOffset};
        case Side::LEFT: return {depth, length, -kOffset, 0};
        case Side::RIGHT: return {depth, length, kOffset, 0};
    }
    return {};
}

std::string BorderPath(Side side, const Neighbourhood& real) {
    // (di, dj) of the side neighbour and of the diagonal and side cells at each end.
    struct Probe {
        int side[2], diag1[2], side1[2], diag2[2], side2[2];
    };
    static const std::array<Probe, 4> probes = {{
        {{-1, 0}, {-1, -1}, {0, -1}, {-1, 1}, {0, 1}},
        {{1, 0}, {1, -1}, {0, -1}, {1, 1}, {0, 1}},
        {{0, -1}, {-1, -1}, {-1, 0}, {1, -1}, {1, 0}},
        {{0, 1}, {-1, 1}, {-1, 0}, {1, 1}, {1, 0}},
    }};
    const Probe& p = probes[int(side)];
    auto at = [&](const int d[2]) { return real[1 + d[0]][1 + d[1]]; };
    if (at(p.side)) return "";
    auto end = [&](const int diag[2], const int next[2]) {
        return at(diag) ? End::BEVEL : (at(next) ? End::STRAIGHT : End::CORNER);
    };
    return PathOf(side, end(p.diag1, p.side1), end(p.diag2, p.side2));
}

std::vector<std::string> AllBorderPaths() {
    std::vector<std::string> paths;
    for (Side side : kSides) {
        for (End a : kEnds) {
            for (End b : kEnds) paths.push_back(PathOf(side, a, b));
        }
    }
    return paths;
}

void AddTiles(Catalogue& out) {
    out.push_back(Cell(kTileLayer + "LightTile", "light tile",
                       [](cairo_t* cr, double) { DrawTile(cr, Hex(0x8fa3e0), Hex(0x7b8fd2)); }));
    out.push_back(Cell(kTileLayer + "DarkTile", "dark tile",
                       [](cairo_t* cr, double) { DrawTile(cr, Hex(0x6c7cc4), Hex(0x5d6cb4)); }));
    out.push_back(Cell(kTileLayer + "NoneTile", "empty tile (transparent on purpose)", [](cairo_t*, double) {}));
    for (Side side : kSides) {
        for (End a : kEnds) {
            for (End b : kEnds) {
                BorderPlacement p = PlacementOf(side);
                std::string path = PathOf(side, a, b);
                out.push_back(Picture{
                    .path = path, .width = p.width, .height = p.height,
                    .draw = [side, a, b](cairo_t* cr, double) {
                        cairo_surface_t* s = RenderBorder(side, a, b);
                        cairo_set_source_surface(cr, s, 0, 0);
                        cairo_paint(cr);
                        cairo_surface_destroy(s);
                    },
                    .note = "tile border " + path.substr(path.rfind('/') + 1)});
            }
        }
    }
    for (int n = 1; n <= 3; ++n) {
        out.push_back(Cell("Prefabs/Items/waffle_" + std::to_string(n), "waffle, " + std::to_string(n) + " layers",
                           [n](cairo_t* cr, double) { DrawWaffle(cr, n); }));
    }
    out.push_back(Cell("Prefabs/Items/cage_1", "cage", [](cairo_t* cr, double) { DrawCage(cr); }));
    out.push_back(Cell("Prefabs/PlayScene/Mask", "cell mask (opaque white square)", [](cairo_t* cr, double) {
        cairo_rectangle(cr, 0, 0, kCell, kCell);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }));
    out.push_back(Picture{.path = "Prefabs/Items/collectible_box", .width = kCell, .height = kCell / 2,
                          .draw = [](cairo_t* cr, double) { DrawCollectingBox(cr); },
                          .note = "collecting box under a cell"});
}

}  // namespace artgen
