// Pictures of the level editor's tileset: one per tile name of the level format.
#include <map>

#include "bake.h"
#include "draw.h"
#include "palette.h"
#include "pieces.h"

namespace artgen {
namespace {

// Pairs tile words with pictures: ResourceWords maps names to catalogue paths, and EditorOnly
// draws the names no game resource covers. TilesetWords returns the names alone, while TilesetJobs
// resolves each name to a Picture and returns one closure per name that renders it and writes a
// PNG. Both walk the same two lists in the same order, so entry i of one belongs to entry i of the
// other. Rendering waits until a job is called, and the jobs hold raw pointers into static
// containers.
constexpr int kTilesetSize = 96;

// Tile names whose picture is a game resource, with that resource's path.
std::vector<std::pair<std::string, std::string>> ResourceWords() {
    std::vector<std::pair<std::string, std::string>> words;
    for (int k = 1; k <= kColours; ++k) {
        // Colour numbers start at 1 but kColourWords is indexed from 0, so colour 1 takes
        // kColourWords[0] and gingerbread_1.
        const std::string w = kColourWords[k - 1], n = std::to_string(k);
        words.emplace_back(w, "Prefabs/Cookies/" + w);
        for (const char* kind : {"_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"}) {
            words.emplace_back(w + kind, "Prefabs/Cookies/" + w + kind);
        }
        words.emplace_back(w + "_gingerbread", "Prefabs/Items/gingerbread_" + n);
        words.emplace_back(w + "_rock_candy", "Prefabs/Items/rock_candy_" + n);
    }
    words.emplace_back("rainbow", "Prefabs/Cookies/rainbow");
    words.emplace_back("marshmallow", "Prefabs/Items/marshmallow");
    words.emplace_back("generic_gingerbread", "Prefabs/Items/gingerbread_generic");
    words.emplace_back("generic_rock_candy", "Prefabs/Items/rock_candy_generic");
    for (int n = 1; n <= 6; ++n) {
        words.emplace_back("chocolate_" + std::to_string(n), "Prefabs/Items/chocolate_" + std::to_string(n));
    }
    for (int n = 1; n <= 20; ++n) {
        words.emplace_back("collectible_" + std::to_string(n), "Prefabs/Items/collectible_" + std::to_string(n));
    }
    words.emplace_back("light_tile", "Prefabs/PlayScene/TileLayer/LightTile");
    words.emplace_back("dark_tile", "Prefabs/PlayScene/TileLayer/DarkTile");
    for (int n = 1; n <= 3; ++n) {
        words.emplace_back("waffle_" + std::to_string(n), "Prefabs/Items/waffle_" + std::to_string(n));
    }
    words.emplace_back("cage_1", "Prefabs/Items/cage_1");
    return words;
}

// Editor-only pictures: names that stand for no sprite in the game.
std::vector<Picture> EditorOnly() {
    // Here path holds the bare tile word, not a resource path; TilesetWords and TilesetJobs read
    // it back as the word.
    auto picture = [](std::string word, DrawFunction draw) {
        return Picture{.path = std::move(word), .width = 192, .height = 192, .draw = std::move(draw)};
    };
    return {
        picture("random_item",
                [](cairo_t* cr, double) {
                    Shape s = Circle(96, 96, 78);
                    Glossy(cr, s, Hex(0x9aa3b5), 96, 96, 80);
                    Label(cr, "?", 96, 98, 110, Hex(0xffffff), true, 8);
                }),
        picture("none_tile",
                [](cairo_t* cr, double) {
                    Outline(cr, RoundedRect(8, 8, 176, 176, 16), Hex(0x606060), 6);
                    cairo_move_to(cr, 30, 30);
                    cairo_line_to(cr, 162, 162);
                    cairo_move_to(cr, 162, 30);
                    cairo_line_to(cr, 30, 162);
                    cairo_set_line_width(cr, 10);
                    SetColour(cr, Hex(0xc03030));
                    cairo_stroke(cr);
                }),
        picture("pass_through_tile",
                [](cairo_t* cr, double) {
                    double dash = 14;
                    // A single dash length is used for both the strokes and the gaps, 14 units
                    // each.
                    cairo_set_dash(cr, &dash, 1, 0);
                    Outline(cr, RoundedRect(8, 8, 176, 176, 16), Hex(0x4080c0), 6);
                    // Dashing stays set on the context, so it is cleared before anything else is
                    // drawn with it.
                    cairo_set_dash(cr, nullptr, 0, 0);
                    Shape arrow = RoundedPoints({{76, 30}, {116, 30}, {116, 100}, {146, 100}, {96, 160}, {46, 100},
                                                 {76, 100}}, 0.1);
                    Glossy(cr, arrow, Hex(0x4080c0), 96, 96, 70);
                }),
    };
}

}  // namespace

std::vector<std::string> TilesetWords() {
    std::vector<std::string> words;
    for (const auto& [word, path] : ResourceWords()) words.push_back(word);
    for (const Picture& p : EditorOnly()) words.push_back(p.path);
    return words;
}

std::vector<std::function<std::string()>> TilesetJobs(const std::filesystem::path& dir) {
    // The catalogue lives as long as the jobs: they run before this module's statics die.
    static const Catalogue catalogue = FullCatalogue();
    // Static as well, because the jobs keep pointers to these pictures after this function has
    // returned.
    static const std::vector<Picture> editorOnly = EditorOnly();
    std::map<std::string, const Picture*> byPath;
    for (const Picture& p : catalogue) byPath[p.path] = &p;
    std::vector<std::pair<std::string, const Picture*>> sources;
    // at() throws std::out_of_range for a path the catalogue lacks, so a wrong entry in
    // ResourceWords stops here, before any job exists.
    for (const auto& [word, path] : ResourceWords()) sources.emplace_back(word, byPath.at(path));
    for (const Picture& p : editorOnly) sources.emplace_back(p.path, &p);
    std::vector<std::function<std::string()>> jobs;
    for (const auto& [word, picture] : sources) {
        std::filesystem::path file = dir / (word + ".png");
        // Copies the pointer and the file path into the job, since sources and byPath are gone
        // once this function returns.
        jobs.push_back([picture = picture, file] {
            // The scale comes from the width alone: 192 px gives 96 / 192 = 0.5. The cast matters,
            // as integer division would give 0.
            cairo_surface_t* s = Render(*picture, 0.0, double(kTilesetSize) / picture->width);
            engine::Status status = WritePng(s, file);
            cairo_surface_destroy(s);
            // An empty string means success; otherwise the job returns the error text. The surface
            // is released before either return.
            return status ? std::string() : status.error();
        });
    }
    return jobs;
}

}  // namespace artgen
