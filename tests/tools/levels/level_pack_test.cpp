/*
 * Guards the level pack: the committed files against the generator, the order in which levels
 * introduce things, and the agreement between the Tiled sources and the game's JSON. Designs reach
 * the loader through Load, which writes them as game JSON and parses that, so the progression test
 * sees levels as the loader reads them. The Tiled test needs the tiled program and is skipped
 * where it is not installed.
 */
#include "level_pack.h"
#include "level_design.h"
#include "level_dump.h"

#include "board/item_rules.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace levels {
namespace {

namespace fs = std::filesystem;
using board::LevelLoader;
using board::TARGET_TYPE;

const fs::path kAssets = PEMMORA_SOURCE_ASSETS;

// A file that cannot be opened reads as an empty string, so a missing level shows up as a failed
// comparison. Binary mode keeps line endings as they are on disk.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelLoader Load(const LevelDesign& design) {
    auto level = LevelLoader::ParseLevel(ToGameJson(design), std::to_string(design.number));
    // The error is read only when the check fails, since the streamed part of the macro is not run
    // otherwise. The failure is not fatal: the test carries on with a default level.
    EXPECT_TRUE(level) << level.error();
    return level ? std::move(level).value() : LevelLoader{};
}

std::vector<TARGET_TYPE> TargetTypes(const LevelLoader& l) {
    return {l.target1Type, l.target2Type, l.target3Type, l.target4Type};
}

TEST(LevelPack, CommittedFilesAreTheGeneratedOnes) {
    EXPECT_EQ(Read(kAssets / "Tileset" / "pemmora.tsx"), TilesetTsx()) << "run: pemmora-levels generate";
    const auto handmade = ReadHandmadeList(PEMMORA_HANDMADE_LIST);
    for (const auto& design : DesignPack()) {
        // Levels on the handmade list may differ from their design, so they are not held against
        // the generator.
        if (handmade.contains(design.number)) continue;
        const auto stem = kAssets / "Levels" / std::to_string(design.number);
        EXPECT_EQ(Read(stem.string() + ".json"), ToGameJson(design))
            << design.number << ": run pemmora-levels generate";
        EXPECT_EQ(Read(stem.string() + ".tmx"), ToTmx(design)) << design.number;
    }
}

TEST(LevelPack, ProgressionTeachesEveryTargetAndObstacle) {
    std::set<TARGET_TYPE> seen;
    std::map<TARGET_TYPE, int> firstLevel;
    std::vector<int> moves, stars;
    bool holes = false, gaps = false;
    for (int n = 1; n <= kLastLevel; ++n) {
        const auto level = Load(DesignLevel(n));
        for (const auto type : TargetTypes(level)) {
            if (type == TARGET_TYPE::NONE) continue;
            seen.insert(type);
            // Levels are visited in rising order and try_emplace keeps an existing entry, so the
            // first level with each target stays.
            firstLevel.try_emplace(type, n);
        }
        moves.push_back(level.moves);
        stars.push_back(level.score3Star);
        // Cakes are numbered 1 to 10, and the validator rejects 11.
        EXPECT_GE(level.cake, 1);
        EXPECT_LE(level.cake, 10);
        for (const auto tile : level.tileLayerData) {
            holes |= tile == board::TILE_TYPE::NONE;
            gaps |= tile == board::TILE_TYPE::PASS_THROUGH;
        }
    }
    // Each target code from 2 to 13 must turn up somewhere in the pack, while a score target must
    // not appear at all.
    for (int code = 2; code <= 13; ++code) EXPECT_TRUE(seen.contains(static_cast<TARGET_TYPE>(code))) << code;
    EXPECT_FALSE(seen.contains(TARGET_TYPE::SCORE));
    EXPECT_TRUE(holes);
    EXPECT_TRUE(gaps);

    // Each obstacle first appears as the only obstacle target of its introduction level.
    const std::map<TARGET_TYPE, int> introductions = {
        {TARGET_TYPE::WAFFLE, 9},       {TARGET_TYPE::CAGE, 13},      {TARGET_TYPE::MARSHMALLOW, 16},
        {TARGET_TYPE::COLLECTIBLE, 31}, {TARGET_TYPE::CHOCOLATE, 46}, {TARGET_TYPE::GINGERBREAD, 61},
        {TARGET_TYPE::ROCK_CANDY, 76}};
    for (const auto& [type, level] : introductions) {
        // A type that was never seen gets 0 from the map, which matches no introduction level.
        EXPECT_EQ(firstLevel[type], level) << board::ToString(type);
        const auto targets = TargetTypes(Load(DesignLevel(level)));
        EXPECT_EQ(targets[0], type);
        EXPECT_EQ(targets[1], TARGET_TYPE::NONE) << level;
    }

    // Budgets and thresholds rise quarter by quarter.
    const auto quarter = [](const std::vector<int>& values, int q) {
        int sum = 0;
        // Index 0 holds level 1, so quarter 1 sums indexes 25 to 49, levels 26 to 50. The vectors
        // must hold at least 100 entries.
        for (int n = q * 25; n < (q + 1) * 25; ++n) sum += values[static_cast<std::size_t>(n)];
        // Whole-number division drops the fraction, so averages of 20.2 and 20.9 would both be 20
        // and fail the strict rise below.
        return sum / 25;
    };
    for (int q = 1; q < 4; ++q) {
        EXPECT_GT(quarter(moves, q), quarter(moves, q - 1)) << q;
        EXPECT_GT(quarter(stars, q), quarter(stars, q - 1)) << q;
    }
}

// Exporting each Tiled source with Tiled gives a file the game loads exactly as the
// committed one (this is also Tiled 1.8's own JSON form going through the loader).
TEST(LevelPack, TiledExportLoadsLikeTheCommittedFile) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    std::string pattern = (fs::temp_directory_path() / "pemmora-tiled-XXXXXX").string();
    // mkdtemp writes the real name over the six X characters, so it needs the string's own buffer,
    // and the path is made from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    for (const auto& design : DesignPack()) {
        const auto source = kAssets / "Levels" / (std::to_string(design.number) + ".tmx");
        const auto exported = out / (std::to_string(design.number) + ".json");
        // The offscreen platform lets Tiled run without a display, and the embedded tileset makes
        // the exported JSON complete in itself. The quotes keep paths with spaces in one piece.
        const std::string command = "QT_QPA_PLATFORM=offscreen tiled --embed-tilesets --export-map json '" +
                                    source.string() + "' '" + exported.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto fromTiled = LevelLoader::ParseLevel(Read(exported), exported.string());
        ASSERT_TRUE(fromTiled) << fromTiled.error();
        const auto committedFile = kAssets / "Levels" / (std::to_string(design.number) + ".json");
        auto committed = LevelLoader::ParseLevel(Read(committedFile), committedFile.string());
        ASSERT_TRUE(committed) << committed.error();
        // Loaded levels are compared rather than the JSON text, because Tiled may lay out the same
        // data in another way.
        EXPECT_EQ(DumpLevel(*fromTiled), DumpLevel(*committed)) << design.number;
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace levels
