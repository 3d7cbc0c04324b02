/*
 * Draws pictures from the catalogue and measures what comes out, down to single pixels. Several
 * tests choose pictures, turn them into jobs for a temporary directory, run the jobs and then read
 * the written files back, so RunJobs has to come before the checks. The test of the map's level
 * pads skips the files and paints into cairo surfaces in memory, because it compares colours
 * across the edges of neighbouring pictures. Two tests draw nothing: they hold a list of names, or
 * the table in the docs, against the catalogue.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "bake.h"
#include "baked.h"
#include "map.h"

namespace artgen::test {
namespace {

const std::vector<std::string> kColourWords = {"blue", "green", "orange", "purple", "red", "yellow"};

// The validity check comes first because the sizes of something that is no PNG say nothing. When
// it fails, it returns from this helper only, so the calling test goes on with its next picture.
void ExpectPicture(const std::filesystem::path& file, int width, int height) {
    PngInfo info = ReadPngInfo(file);
    ASSERT_TRUE(info.valid) << file;
    EXPECT_EQ(info.width, width) << file;
    EXPECT_EQ(info.height, height) << file;
    EXPECT_EQ(info.bitDepth, 8) << file;
    // cairo drops the alpha channel of fully opaque pictures.
    EXPECT_TRUE(info.colourType == 6 || info.colourType == 2) << file << " is neither RGBA nor RGB";
}

TEST(Pictures, EveryCataloguedPictureIsWrittenWithItsFramesAndSize) {
    TempDir dir;
    const Catalogue catalogue = FullCatalogue();
    RunJobs(PictureJobs(catalogue, dir.Path()));
    std::set<std::string> paths;
    for (const Picture& p : catalogue) {
        // insert gives false in second for a path that is already there. Two entries with one path
        // would write to the same files, and the later one would replace the earlier.
        EXPECT_TRUE(paths.insert(p.path).second) << "drawn twice: " << p.path;
        const std::string base = (dir.Path() / p.path).string();
        ExpectPicture(base + ".png", p.width, p.height);
        // NoneTile may come out blank, so it is excused from this check alone; its size and format
        // are still checked.
        if (p.path != "Prefabs/PlayScene/TileLayer/NoneTile") {
            EXPECT_TRUE(HasVisiblePixels(base + ".png")) << p.path << " is blank";
        }
        // A frame count of 0 marks a still picture, for which only the plain .png is checked.
        if (p.frames == 0) continue;
        EXPECT_GE(p.frames, 6) << p.path;
        EXPECT_LE(p.frames, 12) << p.path;
        // Frames count from 0 and have the size of the still. With 8 frames the files run from _0
        // to _7, and the check after the loop makes sure that _8 was not written.
        for (int n = 0; n < p.frames; ++n)
            ExpectPicture(base + "_" + std::to_string(n) + ".png", p.width, p.height);
        EXPECT_FALSE(std::filesystem::exists(base + "_" + std::to_string(p.frames) + ".png"));
        // The text must match to the last space and newline: 8 frames at 12 fps give {"frames": 8,
        // "fps": 12} and a line end.
        EXPECT_EQ(ReadText(base + ".json"),
                  "{\"frames\": " + std::to_string(p.frames) + ", \"fps\": " + std::to_string(p.fps) + "}\n");
    }
}

// Names copied from the game's resource catalogue, so a typo in the drawing code shows.
TEST(Pictures, ResourceNamesOfTheGameAreBaked) {
    struct Case {
        std::string path;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"Prefabs/Cookies/blue", 192, 192},
        {"Prefabs/Cookies/yellow_x_breaker", 192, 192},
        {"Prefabs/Cookies/orange_column_breaker", 192, 192},
        {"Prefabs/Cookies/red_bomb_breaker", 192, 192},
        {"Prefabs/Cookies/rainbow", 192, 192},
        {"Prefabs/Items/marshmallow", 192, 192},
        {"Prefabs/Items/gingerbread_generic", 192, 192},
        {"Prefabs/Items/chocolate_6", 192, 192},
        {"Prefabs/Items/rock_candy_generic", 192, 192},
        {"Prefabs/Items/collectible_20", 192, 192},
        {"Prefabs/Items/column_row_breaker", 192, 192},
        {"Prefabs/Items/generic_bomb_breaker", 192, 192},
        {"Prefabs/Items/waffle_3", 192, 192},
        {"Prefabs/Items/cage_1", 192, 192},
        {"Prefabs/Items/collectible_box", 192, 96},
        {"Prefabs/PlayScene/Mask", 192, 192},
        {"Prefabs/PlayScene/TileLayer/LightTile", 192, 192},
        {"Prefabs/PlayScene/TileLayer/NoneTile", 192, 192},
        {"Prefabs/PlayScene/TileLayer/Top/top_left_corner_right_corner", 260, 40},
        {"Prefabs/PlayScene/UI/StarGold", 128, 128},
        {"Prefabs/MapScene/Loading Image", 800, 800},
        {"Effects/Cookie Explosion (Purple)", 384, 384},
        {"Effects/Explosion (Yellow)", 576, 576},
        {"Effects/Striped (Green)", 384, 384},
        {"StripeAnim/StripeAnim1", 192, 768},
        {"StripeAnim/BigStripeAnim6", 576, 768},
        {"Effects/Rainbow", 384, 384},
        {"Effects/Chocolate Explosion", 384, 384},
        {"Effects/Moves Ring", 256, 256},
        {"Effects/Booster Active", 192, 192},
        {"Effects/StarExplode", 512, 512},
        {"Cakes/cake_1_1", 400, 400},
        {"Cakes/cake_10_4", 400, 400},
    };
    std::set<std::string> wanted;
    for (const Case& c : cases) wanted.insert(c.path);
    // Only the listed pictures are drawn. A path that the catalogue spells differently is not
    // selected, so its file is not written and the size check below fails for it.
    const Catalogue chosen = Select([&](const Picture& p) { return wanted.count(p.path) > 0; });
    TempDir dir;
    RunJobs(PictureJobs(chosen, dir.Path()));
    for (const Case& c : cases) ExpectPicture(dir.Path() / (c.path + ".png"), c.width, c.height);
}

TEST(Pictures, EveryPieceTypeAndStageHasAPicture) {
    // These four fit none of the loops below, so they are listed by hand.
    std::set<std::string> expected = {"Prefabs/Cookies/rainbow", "Prefabs/Items/marshmallow",
                                      "Prefabs/Items/gingerbread_generic",
                                      "Prefabs/Items/rock_candy_generic"};
    // The empty kind gives the plain cookie, so six colours with five kinds make 30 paths, among
    // them Prefabs/Cookies/blue and Prefabs/Cookies/yellow_x_breaker.
    for (const std::string& w : kColourWords) {
        for (const char* kind : {"", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"}) {
            expected.insert("Prefabs/Cookies/" + w + kind);
        }
    }
    // Three families with six pictures each add 18 paths.
    for (int n = 1; n <= 6; ++n) {
        for (const char* family : {"gingerbread_", "chocolate_", "rock_candy_"}) {
            expected.insert("Prefabs/Items/" + std::string(family) + std::to_string(n));
        }
    }
    for (int n = 1; n <= 20; ++n) expected.insert("Prefabs/Items/collectible_" + std::to_string(n));
    for (const char* icon : {"column_row_breaker", "generic_bomb_breaker", "generic_x_breaker"}) {
        expected.insert("Prefabs/Items/" + std::string(icon));
    }
    // 72 piece pictures (two of them generic target icons) and three more target icons.
    ASSERT_EQ(expected.size(), 75u);
    for (int n = 1; n <= 10; ++n) {
        for (int k = 1; k <= 4; ++k)
            expected.insert("Cakes/cake_" + std::to_string(n) + "_" + std::to_string(k));
    }
    std::set<std::string> have;
    for (const Picture& p : FullCatalogue()) have.insert(p.path);
    // This looks in one direction only: the catalogue may hold more than these, such as the
    // effects and the tiles.
    for (const std::string& path : expected) EXPECT_TRUE(have.count(path)) << "missing " << path;
}

// The bars the game stretches across the whole screen: their ends, outline and shadow lie
// inside the picture, so no screen shape cuts them off at its edges.
TEST(Pictures, BarsAcrossTheScreenShowBothEndsWhole) {
    TempDir dir;
    const Catalogue bars = Select([](const Picture& p) {
        return p.path == "UI/Map/top_bar" || p.path == "UI/HUD/top_strip" || p.path == "UI/HUD/target_strip";
    });
    // A renamed bar would not be selected, and the loop below would pass without having looked at
    // it.
    ASSERT_EQ(bars.size(), 3u);
    RunJobs(PictureJobs(bars, dir.Path()));
    for (const Picture& p : bars) {
        const auto file = dir.Path() / (p.path + ".png");
        // Column 0 is the left edge, and -1 counts back from the right one. A single visible pixel
        // there means that the bar, its outline or its shadow reaches the edge.
        EXPECT_EQ(VisiblePixelsInColumn(file, 0), 0) << p.path << ": its left end is cut";
        EXPECT_EQ(VisiblePixelsInColumn(file, -1), 0) << p.path << ": its right end is cut";
    }
}

TEST(Pictures, TilesetHasOneSmallImagePerTileName) {
    const std::vector<std::string> sample = {"blue",
                                             "red_x_breaker",
                                             "yellow_row_breaker",
                                             "green_bomb_breaker",
                                             "purple_column_breaker",
                                             "orange_gingerbread",
                                             "purple_rock_candy",
                                             "generic_gingerbread",
                                             "generic_rock_candy",
                                             "random_item",
                                             "rainbow",
                                             "marshmallow",
                                             "chocolate_1",
                                             "chocolate_6",
                                             "collectible_1",
                                             "collectible_20",
                                             "none_tile",
                                             "pass_through_tile",
                                             "light_tile",
                                             "dark_tile",
                                             "waffle_1",
                                             "waffle_3",
                                             "cage_1"};
    const std::vector<std::string> words = TilesetWords();
    // 73 piece names, 4 tile names, 3 waffles and the cage.
    EXPECT_EQ(words.size(), 81u);
    // Two equal words would share one file, so the words have to be distinct for the file count at
    // the end to work out.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    TempDir dir;
    RunJobs(TilesetJobs(dir.Path()));
    // The size is checked for the sample, visible pixels for the whole list.
    for (const std::string& word : sample) ExpectPicture(dir.Path() / (word + ".png"), 96, 96);
    for (const std::string& word : words) EXPECT_TRUE(HasVisiblePixels(dir.Path() / (word + ".png"))) << word;
    // The loop above has looked into a file for each word, so an equal count means that nothing
    // else was written to the directory.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, words.size());
}

// The interface engineers pick pictures from the docs' table: it must match what is baked.
// Every level's button stands on a pad of the map, also where the pad reaches over the edge
// between two segments. The pad shows beside the button, either side of the stop.
TEST(Pictures, EveryLevelOfTheMapHasItsPad) {
    const Catalogue segments = Select([](const Picture& p) { return p.path.starts_with("Map/background_"); });
    // colourAt uses the segment number as an index into drawn, so there must be one surface for
    // each segment, and the catalogue must list them in the order of their numbers.
    ASSERT_EQ(segments.size(), std::size_t(kMapSegments));
    constexpr double kScale = 0.5;  // drawn at half size, enough to find the pads
    std::vector<cairo_surface_t*> drawn;
    for (const Picture& p : segments) {
        // RGB24 takes 32 bits a pixel but has no alpha, so the colours read later are not
        // multiplied by it and can be compared as they are.
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(p.width * kScale), int(p.height * kScale));
        cairo_t* cr = cairo_create(surface);
        // The picture draws in its full-size coordinates, and this scale, set before the drawing,
        // brings them down to the surface.
        cairo_scale(cr, kScale, kScale);
        p.draw(cr, p.stillTime);
        cairo_destroy(cr);
        // cairo may hold drawing back, so it has to be flushed before the pixels are read straight
        // from memory.
        cairo_surface_flush(surface);
        drawn.push_back(surface);
    }
    // The colour at a point px from the top-left corner of a segment, going on into the
    // segments above or below where the point lies outside it.
    const auto colourAt = [&](int segment, double x, double y) {
        // Higher segment numbers lie further up. A point at y = -30 in segment 2 becomes
        // kMapHeight - 30 in segment 3, and one at kMapHeight + 10 becomes 10 in segment 1. Both
        // values are copies, so the caller's stop stays as it was.
        for (; y < 0 && segment + 1 < kMapSegments; y += kMapHeight) ++segment;
        for (; y >= kMapHeight && segment > 0; y -= kMapHeight) --segment;
        cairo_surface_t* surface = drawn[std::size_t(segment)];
        // Rows are stride bytes apart, which can be more than four times the width, so the row is
        // found in bytes and only then read as 32-bit pixels. Coordinates shrink with the picture:
        // x = 405 becomes 202.5 and is cut to 202.
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + int(y * kScale) * cairo_image_surface_get_stride(surface);
        const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[int(x * kScale)];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699 gives 51, 102
        // and 153.
        return std::array<int, 3>{int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff), int(pixel & 0xff)};
    };
    // Every pad is shaded alike: the same point of each shows the same colour as level 1's,
    // where the land or the road would show without it.
    const auto padSides = [&](int level) {
        // For a stop at y = kMapHeight - 20 both points fall at kMapHeight + 20, which colourAt
        // looks up as y = 20 in the segment below.
        const MapStop stop = LevelStop(level);
        return std::array{colourAt(stop.segment, stop.x - 105, stop.y + 40),
                          colourAt(stop.segment, stop.x + 105, stop.y + 40)};
    };
    const auto first = padSides(1);
    for (int level = 2; level <= kMapLevels; ++level) {
        // Level 1 is the measure. A channel may differ from it by up to 6 of 255, so 120 accepts
        // 114 to 126. A failed EXPECT does not leave the test, so the surfaces are still destroyed
        // at the end.
        const auto sides = padSides(level);
        for (std::size_t side = 0; side < 2; ++side)
            for (std::size_t channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(sides[side][channel], first[side][channel], 6)
                    << "level " << level << (side ? " right" : " left") << " of its stop, channel "
                    << channel;
    }
    for (cairo_surface_t* surface : drawn) cairo_surface_destroy(surface);
}

TEST(Pictures, DocsTableMatchesTheCatalogue) {
    const std::string docs = ReadText(ARTGEN_DOCS);
    const std::string table = CatalogueTable(FullCatalogue());
    // The table must stand in the docs in one piece, character for character; the text around it
    // is free.
    EXPECT_NE(docs.find(table), std::string::npos)
        << "docs/art.md is stale: regenerate its table with artgen --list";
}

}  // namespace
}  // namespace artgen::test
