// A sheet of every picture with its name, and tile layouts that show the borders joining.
#include <cmath>
#include <map>

#include "bake.h"
#include "draw.h"
#include "palette.h"
#include "tiles.h"

namespace artgen {
namespace {

// Pixels, except for kColumns. Each picture gets a square of kThumb with a strip of kLabel under
// it for the name, so the sheet is 14 * 168 + 2 * 16 = 2384 wide.
constexpr int kThumb = 168, kLabel = 34, kColumns = 14, kMargin = 16;

// Test layouts: '#' a tile (light and dark in a checker), '.' no tile, a digit a tile with
// the cookie of that colour on it.
const std::vector<std::vector<std::string>> kLayouts = {
    {"#...", "#...", "#...", "####"},                         // an L
    {"#####", "#...#", "#.#.#", "#...#", "#####"},           // a ring with a hole and an island
    {"#....", "##...", ".##..", "..##.", "...##"},           // a diagonal staircase
    {"#.#", ".#.", "#.#"},                                   // tiles touching only at corners
    {"123456", "2#..#5", "3#..#4", "##..##", "#6##1#"},    // a board with a notch and pieces
};

// Assembles board layouts from catalogue pictures looked up by path. It owns neither the pictures
// nor the context, so both must outlive it.
struct Composer {
    std::map<std::string, const Picture*> byPath;
    cairo_t* cr;
    double scale;

    // The centre is in sheet pixels, while w and h are the picture's own size before scaling. A
    // path that is not in the catalogue draws nothing, so a missing picture shows up as a gap.
    void Draw(const std::string& path, double cx, double cy, double w, double h) {
        auto it = byPath.find(path);
        if (it == byPath.end()) return;
        cairo_save(cr);
        cairo_translate(cr, cx - w / 2 * scale, cy - h / 2 * scale);
        cairo_scale(cr, scale, scale);
        it->second->draw(cr, it->second->stillTime);
        cairo_restore(cr);
    }

    // The longest row counts, since rows may differ in length.
    static double Width(const std::vector<std::string>& rows, double cell) {
        size_t width = 0;
        for (const auto& r : rows) width = std::max(width, r.size());
        return width * cell;
    }

    // Draws a layout with its top-left cell centre at (x0, y0); returns its size.
    std::pair<double, double> Layout(const std::vector<std::string>& rows, double x0, double y0) {
        // Cells outside the layout count as empty, which lets the neighbour scan below step over
        // the edges without checks of its own.
        auto real = [&](int i, int j) {
            return i >= 0 && j >= 0 && i < int(rows.size()) && j < int(rows[i].size()) && rows[i][j] != '.';
        };
        const double cell = kCell * scale;
        auto centre = [&](int i, int j) { return std::pair{x0 + j * cell, y0 + i * cell}; };
        // All tiles are laid before any border or cookie; in a single pass a later tile could
        // cover the border of its neighbour.
        for (int i = 0; i < int(rows.size()); ++i) {
            for (int j = 0; j < int(rows[i].size()); ++j) {
                if (!real(i, j)) continue;
                auto [x, y] = centre(i, j);
                Draw((i + j) % 2 ? "Prefabs/PlayScene/TileLayer/DarkTile" : "Prefabs/PlayScene/TileLayer/LightTile", x,
                     y, kCell, kCell);
            }
        }
        for (int i = 0; i < int(rows.size()); ++i) {
            for (int j = 0; j < int(rows[i].size()); ++j) {
                if (!real(i, j)) continue;
                // The cell itself is nb[1][1], with the row above in nb[0] and the column to the
                // left at index 0.
                Neighbourhood nb{};
                for (int di = -1; di <= 1; ++di) {
                    for (int dj = -1; dj <= 1; ++dj) nb[1 + di][1 + dj] = real(i + di, j + dj);
                }
                auto [x, y] = centre(i, j);
                for (Side side : kSides) {
                    std::string path = BorderPath(side, nb);
                    // An empty path means that this side needs no border picture here.
                    if (path.empty()) continue;
                    BorderPlacement p = PlacementOf(side);
                    Draw(path, x + p.dx * scale, y + p.dy * scale, p.width, p.height);
                }
                char c = rows[i][j];
                // '1' maps to the first colour word. A '#' lies outside the range and stays a bare
                // tile.
                if (c >= '1' && c <= '6') Draw("Prefabs/Cookies/" + kColourWords[c - '1'], x, y, kCell, kCell);
            }
        }
        return {Width(rows, cell), rows.size() * cell};
    }
};

void Background(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(p, 0, Hex(0x3b2a5a));
    AddStop(p, 1, Hex(0x1e1633));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

engine::Status WriteContactSheet(const Catalogue& catalogue, const std::filesystem::path& file) {
    const double layoutScale = 0.5;  // 96 px a cell, as on a phone screen
    const double cell = kCell * layoutScale;
    // Rounds up so that a part-filled last row gets its space: 15 pictures give (15 + 13) / 14 = 2
    // rows.
    const int rows = int((catalogue.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kThumb + 2 * kMargin;
    // Layouts side by side, wrapping onto a new line when one does not fit.
    std::vector<std::pair<double, double>> at;
    // Starting one cell in from the margin leaves room for borders that reach outside the tiles.
    double x = kMargin + cell, y = kMargin + cell, lineHeight = 0;
    for (const auto& layout : kLayouts) {
        double w = Composer::Width(layout, cell), h = layout.size() * cell;
        // With 96-pixel cells the first four layouts fit on one line. The fifth would run from
        // 2128 to 2704, past the limit of 2368, so it starts a new line below the tallest of them.
        if (x + w > width - kMargin) {
            x = kMargin + cell;
            y += lineHeight + cell;
            lineHeight = 0;
        }
        at.emplace_back(x, y);
        x += w + cell;
        lineHeight = std::max(lineHeight, h);
    }
    const double layoutHeight = y + lineHeight + kMargin;
    const int height = int(layoutHeight) + rows * (kThumb + kLabel) + 2 * kMargin;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    Background(cr, width, height);

    Composer composer{{}, cr, layoutScale};
    // Pointers into the catalogue stay valid because it is not changed here. If two pictures share
    // a path, the later one is used.
    for (const Picture& p : catalogue) composer.byPath[p.path] = &p;
    for (size_t i = 0; i < kLayouts.size(); ++i) {
        // The stored position is a layout's corner, but Layout expects the centre of its first
        // cell, hence the half cell.
        composer.Layout(kLayouts[i], at[i].first + cell / 2, at[i].second + cell / 2);
    }

    for (size_t i = 0; i < catalogue.size(); ++i) {
        const Picture& p = catalogue[i];
        const double cx = kMargin + (i % kColumns) * kThumb + kThumb / 2.0;
        // The integer division gives the row and the remainder above gives the column: picture 15
        // lands in row 1, column 1.
        const double top = layoutHeight + kMargin + (i / kColumns) * (kThumb + kLabel);
        // Shrinks to fit but never enlarges: a 400-pixel cake gets 156 / 400 = 0.39, which leaves
        // 6 pixels free on each side.
        const double fit = std::min(1.0, (kThumb - 12.0) / std::max(p.width, p.height));
        cairo_save(cr);
        cairo_rectangle(cr, cx - kThumb / 2.0 + 3, top + 3, kThumb - 6, kThumb - 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
        cairo_translate(cr, cx - p.width * fit / 2, top + kThumb / 2.0 - p.height * fit / 2);
        cairo_scale(cr, fit, fit);
        cairo_rectangle(cr, 0, 0, p.width, p.height);
        // Cuts off whatever is drawn outside the picture's bounds, as the edge of its own surface
        // does in a bake. The restore lifts the clip again before the label.
        cairo_clip(cr);
        p.draw(cr, p.stillTime);
        cairo_restore(cr);
        // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
        // name.
        std::string name = p.path.substr(p.path.rfind('/') + 1);
        if (p.frames > 0) name += " [" + std::to_string(p.frames) + "]";
        Label(cr, name, cx, top + kThumb + 10, name.size() > 24 ? 10 : 12, Hex(0xf0e8ff), false);
    }
    cairo_destroy(cr);
    engine::Status status = WritePng(sheet, file);
    // The sheet is freed whether or not the write succeeded, and the status is passed on after
    // that.
    cairo_surface_destroy(sheet);
    return status;
}

}  // namespace artgen
