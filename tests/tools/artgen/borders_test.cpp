/*
 * Checks the border pieces drawn around tiles: their names and sizes, which piece a tile gets for
 * its neighbours, and whether the pieces fit together. The first test bakes PNG files and reads
 * their headers; the second compares BorderPath with a table. The third renders pieces in memory
 * through Layout, whose constructor fills a per-pixel count that Faults then judges by each
 * pixel's distance to the nearest tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "bake.h"
#include "baked.h"
#include "tiles.h"

namespace artgen::test {
namespace {

const std::string kLayer = "Prefabs/PlayScene/TileLayer/";

// A 3 × 3 neighbourhood written as rows of '#' (real tile) and '.'; the centre is the tile.
Neighbourhood Around(const std::array<std::string, 3>& rows) {
    Neighbourhood nb{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) nb[i][j] = rows[i][j] == '#';
    }
    return nb;
}

TEST(TileBorders, TheThirtySixNamesAreBakedAtTheirSize) {
    std::set<std::string> expected;
    // A name is a prefix, one of the first three parts and one of the last three, e.g. Top/top_ +
    // left_bevel_ + top. Four sides of 3 × 3 make 36.
    const std::map<std::string, std::array<std::string, 6>> parts = {
        {"Top/top_", {"left_bevel_", "top_", "left_corner_", "right_bevel", "top", "right_corner"}},
        {"Bottom/bottom_", {"left_bevel_", "bottom_", "left_corner_", "right_bevel", "bottom", "right_corner"}},
        {"Left/left_", {"top_bevel_", "left_", "top_corner_", "bottom_bevel", "left", "bottom_corner"}},
        {"Right/right_", {"top_bevel_", "right_", "top_corner_", "bottom_bevel", "right", "bottom_corner"}},
    };
    for (const auto& [prefix, p] : parts) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 3; b < 6; ++b) expected.insert(kLayer + prefix + p[a] + p[b]);
        }
    }
    // A set drops duplicates, so a slip in the table that repeated a name would show up here.
    ASSERT_EQ(expected.size(), 36u);
    const std::vector<std::string> paths = AllBorderPaths();
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected);

    const Catalogue borders = Select([&](const Picture& p) { return expected.count(p.path) > 0; });
    ASSERT_EQ(borders.size(), 36u);
    TempDir dir;
    RunJobs(PictureJobs(borders, dir.Path()));
    for (const std::string& path : expected) {
        bool vertical = path.find("/Left/") != std::string::npos || path.find("/Right/") != std::string::npos;
        PngInfo info = ReadPngInfo(dir.Path() / (path + ".png"));
        ASSERT_TRUE(info.valid) << path;
        EXPECT_EQ(info.width, vertical ? 40 : 260) << path;
        EXPECT_EQ(info.height, vertical ? 260 : 40) << path;
    }
}

TEST(TileBorders, NamesFollowTheNeighbours) {
    struct Case {
        std::array<std::string, 3> around;
        Side side;
        std::string name;  // "" when no border is drawn
    };
    // Each end of a side is named on its own. A real diagonal tile gives a bevel, whether or not
    // the tile next to that end is real; failing that, a real neighbour gives a straight run and
    // none gives a corner. So "#.." over "###" has a top border with a bevel at the left and a
    // straight right end. A real tile directly beyond the side, as in the last case, means no
    // border.
    const std::vector<Case> cases = {
        {{"...", ".#.", "..."}, Side::TOP, "Top/top_left_corner_right_corner"},
        {{"...", ".#.", "..."}, Side::BOTTOM, "Bottom/bottom_left_corner_right_corner"},
        {{"...", ".#.", "..."}, Side::LEFT, "Left/left_top_corner_bottom_corner"},
        {{"...", ".#.", "..."}, Side::RIGHT, "Right/right_top_corner_bottom_corner"},
        {{"...", "###", "###"}, Side::TOP, "Top/top_top_top"},
        {{"#..", "###", "..."}, Side::TOP, "Top/top_left_bevel_top"},
        {{"#..", ".#.", "..."}, Side::LEFT, "Left/left_top_bevel_bottom_corner"},
        {{"..#", "##.", "..#"}, Side::RIGHT, "Right/right_top_bevel_bottom_bevel"},
        {{".#.", ".##", "..."}, Side::LEFT, "Left/left_left_bottom_corner"},
        {{".#.", ".#.", ".#."}, Side::LEFT, "Left/left_left_left"},
        {{"...", "##.", "#.#"}, Side::BOTTOM, "Bottom/bottom_left_bevel_right_bevel"},
        {{"...", "##.", "..#"}, Side::BOTTOM, "Bottom/bottom_bottom_right_bevel"},
        {{".#.", ".#.", "..."}, Side::TOP, ""},
    };
    for (const Case& c : cases) {
        std::string want = c.name.empty() ? "" : kLayer + c.name;
        EXPECT_EQ(BorderPath(c.side, Around(c.around)), want)
            << c.around[0] << "/" << c.around[1] << "/" << c.around[2] << " side " << int(c.side);
    }
}

// Lays the border pieces of a tile layout onto one canvas as the board places them and
// counts, per pixel, how many pieces paint it: the frame must have no gaps, and no overlaps
// but where two straight runs meet.
class Layout {
public:
    explicit Layout(std::vector<std::string> rows) : rows(std::move(rows)) {
        for (Picture& p : FullCatalogue()) pictures.emplace(p.path, std::move(p));
        // One empty cell of margin all round leaves room for the borders of edge tiles: a single
        // tile gets a canvas of 3 × 192 = 576 px a side. this->rows is the member; the parameter
        // of the same name has been moved from.
        width = (int(this->rows[0].size()) + 2) * kCellPx;
        height = (int(this->rows.size()) + 2) * kCellPx;
        count.assign(size_t(width) * height, 0);
        for (int i = 0; i < int(this->rows.size()); ++i) {
            for (int j = 0; j < int(this->rows[i].size()); ++j) {
                if (Real(i, j)) PlaceBorders(i, j);
            }
        }
    }

    // Pixels inside tiles: painted by no piece; outside within `reach` px of a tile: by exactly
    // one; further out: by at most one; two pieces only in the joins of straight runs, which
    // lie across the lines between tiles. Returns how many pixels break that.
    int Faults(double reach) const {
        int faults = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Measured from the pixel's centre, which cannot lie on a tile edge, as those are
                // whole multiples of 192. A distance of 0 therefore means inside a tile.
                double d = DistanceToTiles(x + 0.5, y + 0.5);
                int n = count[size_t(y) * width + x];
                const int most = InJoin(x + 0.5) || InJoin(y + 0.5) ? 2 : 1;
                bool fault = d == 0 ? n != 0 : (n > most || (d <= reach && n == 0));
                if (fault) ++faults;
            }
        }
        return faults;
    }

private:
    static constexpr int kCellPx = 192;

    static bool InJoin(double at) {
        // The nearest grid line: 200.5 rounds to the line at 192 and lies 8.5 px from it.
        const double line = std::round(at / kCellPx) * kCellPx;
        return std::abs(at - line) < kBorderJoin;
    }

    bool Real(int i, int j) const {
        // Positions off the layout count as no tile, so edge tiles can ask for neighbours on all
        // sides.
        return i >= 0 && j >= 0 && i < int(rows.size()) && j < int(rows[i].size()) && rows[i][j] == '#';
    }

    void PlaceBorders(int i, int j) {
        Neighbourhood nb{};
        for (int di = -1; di <= 1; ++di) {
            for (int dj = -1; dj <= 1; ++dj) nb[1 + di][1 + dj] = Real(i + di, j + dj);
        }
        // The + 1 skips the margin cell, so tile (0, 0) has its centre at 192 + 96 = 288. The
        // piece is centred on that point plus its side's offset.
        const int cx = (j + 1) * kCellPx + kCellPx / 2, cy = (i + 1) * kCellPx + kCellPx / 2;
        for (Side side : kSides) {
            std::string path = BorderPath(side, nb);
            if (path.empty()) continue;
            const Picture& picture = pictures.at(path);
            BorderPlacement p = PlacementOf(side);
            cairo_surface_t* s = Render(picture, 0);
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            const int x0 = cx + p.dx - p.width / 2, y0 = cy + p.dy - p.height / 2;
            for (int y = 0; y < p.height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
                for (int x = 0; x < p.width; ++x) {
                    // Any alpha above 0 counts, however faint, so soft edges that spill into a
                    // tile or another piece are found as well.
                    if (row[x] >> 24) ++count[size_t(y0 + y) * width + (x0 + x)];
                }
            }
            cairo_surface_destroy(s);
        }
    }

    double DistanceToTiles(double x, double y) const {
        double best = 1e9;
        for (int i = 0; i < int(rows.size()); ++i) {
            for (int j = 0; j < int(rows[i].size()); ++j) {
                if (!Real(i, j)) continue;
                double left = (j + 1) * kCellPx, top = (i + 1) * kCellPx;
                // The distance along one axis, 0 between the tile's edges. A pixel 3 px left of a
                // corner and 4 px above it is hypot(3, 4) = 5 px away.
                double dx = std::max({left - x, 0.0, x - left - kCellPx});
                double dy = std::max({top - y, 0.0, y - top - kCellPx});
                best = std::min(best, std::hypot(dx, dy));
            }
        }
        return best;
    }

    std::vector<std::string> rows;
    std::map<std::string, Picture> pictures;
    int width = 0, height = 0;
    std::vector<int> count;
};

TEST(TileBorders, PiecesJoinWithoutGapsOrOverlaps) {
    const std::vector<std::vector<std::string>> layouts = {
        {"#"},
        {"#...", "#...", "####"},                          // an L
        {"#####", "#...#", "#.#.#", "#...#", "#####"},     // a ring around a hole with an island
        {"#...", "##..", ".##.", "..##"},                  // a staircase
        {"#.#", ".#.", "#.#"},                             // tiles touching at corners only
        {"##.#", "#.##", ".###"},                          // mixed
    };
    for (const auto& rows : layouts) {
        Layout layout(rows);
        // Within 24 px of the tiles the frame must be solid; further out unpainted pixels are
        // allowed, but a second layer outside the joins is still a fault.
        EXPECT_EQ(layout.Faults(24), 0) << rows[0] << " …";
    }
}

}  // namespace
}  // namespace artgen::test
