// The PNG plot of a simulation, drawn with cairo.
#include "sim_report.h"

#include "engine/io/file_util.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace levels {
namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

struct ObstacleColor {
    const char* obstacle;
    Rgb color;
};

// The names must match the words MainObstacle returns, "plain" included, or a level loses its
// colour. The order here is also the order of the legend.
constexpr ObstacleColor kColors[] = {
    {"plain", {0.25, 0.45, 0.85}},       {"waffle", {0.85, 0.60, 0.15}},
    {"cage", {0.45, 0.45, 0.45}},        {"marshmallow", {0.95, 0.40, 0.70}},
    {"collectible", {0.15, 0.65, 0.30}}, {"chocolate", {0.45, 0.25, 0.10}},
    {"gingerbread", {0.90, 0.30, 0.10}}, {"rock candy", {0.55, 0.25, 0.80}},
};

Rgb ColorOf(const std::string& obstacle) {
    for (const ObstacleColor& entry : kColors)
        if (obstacle == entry.obstacle) return entry.color;
    // Black marks an obstacle without an entry, such as the empty name of a row whose level had no
    // description.
    return {0, 0, 0};
}

// Cairo calls this with one piece of the PNG after another; `closure` is the string that collects
// them. A status other than success would make cairo stop writing.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The right margin is the widest because the legend stands in it.
constexpr int kWidth = 1800, kHeight = 720;
constexpr double kLeft = 70, kRight = 170, kTop = 50, kBottom = 60;

}  // namespace

// Draws in layers, each over the last: background, grid, bands, points, legend and titles. The
// picture is then encoded in memory and handed over as one file.
engine::Status WritePlot(const std::filesystem::path& file, const std::vector<ReportRow>& rows,
                         const std::string& title, const std::string& subtitle) {
    if (rows.empty()) return engine::Fail("nothing to plot");
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(surface.get()),
                                                                   cairo_destroy);
    cairo_t* cr = owner.get();
    // A new ARGB32 surface is transparent, so the white has to be painted first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The axis spans the lowest to the highest level present, so the rows may come in any order.
    const auto [lowest, highest] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const ReportRow& a, const ReportRow& b) { return a.summary.level < b.summary.level; });
    const int first = lowest->summary.level, last = highest->summary.level;
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    // Counting both ends gives each level a slot and avoids a division by zero for a single level.
    // Levels 1 to 100 share 1560 pixels, 15.6 each.
    const double step = plotWidth / (last - first + 1);
    // The half puts a point in the middle of its slot: with levels 1 to 100, level 1 lies at 70 +
    // 7.8 = 77.8.
    const auto x = [&](int level) { return kLeft + (level - first + 0.5) * step; };
    // Cairo's y grows downwards, so the rate is turned over: 1 lies at 50, the top, and 0 at 50 +
    // 610 = 660.
    const auto y = [&](double rate) { return kTop + (1 - rate) * plotHeight; };

    // The grid, every 10 %, and the level numbers every ten levels.
    cairo_set_font_size(cr, 13);
    cairo_set_line_width(cr, 1);
    for (int tenth = 0; tenth <= 10; ++tenth) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, kLeft, y(tenth / 10.0));
        cairo_line_to(cr, kLeft + plotWidth, y(tenth / 10.0));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, kLeft - 45, y(tenth / 10.0) + 4);
        cairo_show_text(cr, (std::to_string(tenth * 10) + " %").c_str());
    }
    for (int level = first; level <= last; ++level) {
        // The first level is labelled even when it is not a multiple of ten: levels 3 to 25 show
        // 3, 10 and 20. The dark grey is still the one set for the percentages.
        if (level % 10 != 0 && level != first) continue;
        cairo_move_to(cr, x(level) - 8, kTop + plotHeight + 20);
        cairo_show_text(cr, std::to_string(level).c_str());
    }
    cairo_move_to(cr, kLeft + plotWidth / 2 - 20, kTop + plotHeight + 45);
    cairo_show_text(cr, "level");

    // The declared bands behind the points.
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.18);
    for (const ReportRow& row : rows) {
        if (!row.band) continue;
        // The rectangle starts at the high end, which has the smaller y, so its height is
        // positive: a band of 0.4 to 0.6 runs from 294 down to 416. It is one slot wide, so the
        // bands of neighbouring levels touch.
        cairo_rectangle(cr, x(row.summary.level) - step / 2, y(row.band->high), step,
                        y(row.band->low) - y(row.band->high));
        cairo_fill(cr);
    }

    // Each level's interval and win rate, in its obstacle's colour; a level outside its band
    // is ringed in red.
    for (const ReportRow& row : rows) {
        const LevelSummary& s = row.summary;
        const Rgb c = ColorOf(row.obstacle);
        const double px = x(s.level);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        // Set again for each row, since a red ring in an earlier pass leaves the width at 1.5.
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, px, y(s.interval.low));
        cairo_line_to(cr, px, y(s.interval.high));
        cairo_stroke(cr);
        // The radius follows the slot but stays visible on a crowded axis: a step of 15.6 gives
        // 4.68, while a step of 5.2 would give 1.56 and is raised to 2.5. The stroke before it
        // cleared the path, so no line joins the bar to the circle.
        cairo_arc(cr, px, y(s.winRate), std::clamp(step * 0.3, 2.5, 5.0), 0, 6.2832);
        cairo_fill(cr);
        // The test looks at the win rate alone, so a level whose interval still reaches the band,
        // "near" in the table, is ringed too.
        if (row.band && !row.band->Holds(s.winRate)) {
            cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
            cairo_set_line_width(cr, 1.5);
            cairo_arc(cr, px, y(s.winRate), std::clamp(step * 0.45, 4.0, 8.0), 0, 6.2832);
            cairo_stroke(cr);
        }
    }

    // The legend and the title.
    cairo_set_font_size(cr, 14);
    double legendY = kTop + 10;
    for (const ObstacleColor& entry : kColors) {
        cairo_set_source_rgb(cr, entry.color.r, entry.color.g, entry.color.b);
        cairo_arc(cr, kWidth - kRight + 25, legendY, 5, 0, 6.2832);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, kWidth - kRight + 38, legendY + 5);
        cairo_show_text(cr, entry.obstacle);
        legendY += 24;
    }
    // legendY has moved one line past the last obstacle by now, so the band's swatch follows
    // however many entries kColors has.
    cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.35);
    cairo_rectangle(cr, kWidth - kRight + 19, legendY - 6, 12, 12);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, kWidth - kRight + 38, legendY + 5);
    cairo_show_text(cr, "declared band");
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, kLeft, kTop - 22);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 12);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_move_to(cr, kLeft, kTop - 6);
    cairo_show_text(cr, subtitle.c_str());

    std::string png;
    // Encoding into memory first means that a failure here returns before the file is written.
    if (cairo_surface_write_to_png_stream(surface.get(), Append, &png) != CAIRO_STATUS_SUCCESS)
        return engine::Fail("cannot encode the plot");
    return engine::WriteFileAtomically(file, png);
}

// Must run when no cairo object is alive any more; WritePlot destroys its own before it returns.
// Cairo goes first because its font caches hold fontconfig objects, which FcFini expects to be
// released.
void ReleasePlotFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace levels
