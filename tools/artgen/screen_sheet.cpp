// One sheet of the game's screenshots: a row per screen, a column per screen size.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "bake.h"
#include "draw.h"

namespace artgen {
namespace {

constexpr double kThumbHeight = 240, kGap = 10, kRowLabel = 180, kHeader = 36;

struct Shot {
    std::string row, column;
    std::filesystem::path file;
};

// "<row>--<column>.png"; other files are not screenshots of the sheet.
std::optional<Shot> ShotOf(const std::filesystem::path& file) {
    if (file.extension() != ".png") return std::nullopt;
    const std::string stem = file.stem().string();
    // The first "--" splits the name, so "map--1-768x1024.png" gives row "map" and column
    // "1-768x1024". A name with an empty row or column is passed over.
    const auto split = stem.find("--");
    if (split == std::string::npos || split == 0 || split + 2 >= stem.size()) return std::nullopt;
    return Shot{stem.substr(0, split), stem.substr(split + 2), file};
}

// A column's name as shown: without the number that only orders it ("1-768x1024").
std::string Shown(const std::string& name) {
    // Only an all-digit prefix goes: "1-768x1024" becomes "768x1024", while "phone-small" stays
    // whole, because its first non-digit is at 0 and not at the dash.
    const auto dash = name.find('-');
    const bool numbered =
        dash != std::string::npos && dash > 0 && name.find_first_not_of("0123456789") == dash;
    return numbered ? name.substr(dash + 1) : name;
}

}  // namespace

engine::Status WriteScreenSheet(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code error;
    std::vector<Shot> shots;
    // If the folder cannot be opened, the iterator starts at its end, so the loop body does not
    // run and the error is reported just below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (auto shot = ShotOf(entry.path())) shots.push_back(*shot);
    if (error) return engine::Fail("cannot read " + folder.string() + ": " + error.message());
    if (shots.empty()) return engine::Fail(folder.string() + " holds no ROW--COLUMN.png screenshots");
    // The sets drop duplicates and sort as text, which fixes the order of the sheet; a "10-"
    // column would come before a "2-" one.
    std::set<std::string> rows, columns;
    for (const Shot& s : shots) rows.insert(s.row), columns.insert(s.column);

    // Every picture loaded and scaled to one height; a column is as wide as its widest.
    std::map<std::pair<std::string, std::string>, cairo_surface_t*> pictures;
    std::map<std::string, double> columnWidth;
    for (const Shot& s : shots) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(s.file.c_str());
        // An unreadable picture is skipped and its cell stays empty, though its row and column
        // keep their place. cairo returns a surface even on failure, so that one is destroyed too.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(picture);
            continue;
        }
        pictures[{s.row, s.column}] = picture;
        // A 768 x 1024 picture scales by 240 / 1024 to a width of 180 px.
        const double scale = kThumbHeight / cairo_image_surface_get_height(picture);
        columnWidth[s.column] =
            std::max(columnWidth[s.column], cairo_image_surface_get_width(picture) * scale);
    }
    double width = kRowLabel + kGap;
    for (const auto& column : columns) width += columnWidth[column] + kGap;
    const double height = kHeader + rows.size() * (kThumbHeight + kGap) + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height));
    cairo_t* cr = cairo_create(sheet);
    SetColour(cr, Hex(0x241b38));
    cairo_paint(cr);
    double x = kRowLabel + kGap;
    for (const auto& column : columns) {
        Label(cr, Shown(column), x + columnWidth[column] / 2, kHeader / 2, 16, Hex(0xf0e8ff), true);
        double y = kHeader;
        for (const auto& row : rows) {
            // find leaves the map alone, where operator[] would insert a null surface for a screen
            // that has no picture at this size.
            auto it = pictures.find({row, column});
            if (it != pictures.end()) {
                cairo_surface_t* picture = it->second;
                const double scale = kThumbHeight / cairo_image_surface_get_height(picture);
                const double w = cairo_image_surface_get_width(picture) * scale;
                cairo_save(cr);
                // The shift is in sheet pixels, so it has to come before the scaling; it centres a
                // narrower picture in its column.
                cairo_translate(cr, x + (columnWidth[column] - w) / 2, y);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, picture, 0, 0);
                // The filter belongs to the source pattern that cairo_set_source_surface has just
                // created, so it cannot be set earlier.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            y += kThumbHeight + kGap;
        }
        x += columnWidth[column] + kGap;
    }
    double y = kHeader;
    for (const auto& row : rows) {
        Label(cr, row, kRowLabel / 2 + kGap / 2, y + kThumbHeight / 2, row.size() > 16 ? 14 : 17,
              Hex(0xf0e8ff), true);
        y += kThumbHeight + kGap;
    }
    for (auto& [key, picture] : pictures) cairo_surface_destroy(picture);
    cairo_destroy(cr);
    // The sheet has to outlive WritePng, which still reads it; the context can go first because
    // the drawing is finished.
    engine::Status status = WritePng(sheet, file);
    cairo_surface_destroy(sheet);
    return status;
}

}  // namespace artgen
