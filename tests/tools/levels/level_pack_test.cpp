/*
 * Compares the committed level files with what the generator makes, and checks that the levels as
 * a set teach the game and read well. Designs go through ToGameJson and the game's own LevelLoader
 * before their rules are looked at, so those tests judge what the game would see. Where overrides
 * are used, they must load first, since the designs depend on them. The Tiled test starts from
 * files on disk instead and compares two loaded levels.
 */
#include "level_pack.h"
#include "level_design.h"
#include "level_dump.h"

#include "board/item_rules.h"
#include "support/source_assets.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <regex>
#include <set>

namespace levels {
namespace {

namespace fs = std::filesystem;
using board::LevelLoader;
using board::TARGET_TYPE;

using support::kSourceAssets;
using support::ReadText;

// A design that does not load is recorded as a failure, and an empty level is returned so that the
// calling test can go on.
LevelLoader Load(const LevelDesign& design) {
    auto level = LevelLoader::ParseLevel(ToGameJson(design), std::to_string(design.number));
    EXPECT_TRUE(level) << level.error();
    return level ? std::move(level).value() : LevelLoader{};
}

// Keeps the order of the four slots and their NONE entries, so index 0 is target 1, and NONE at
// index 1 means that there is no second target.
std::vector<TARGET_TYPE> TargetTypes(const LevelLoader& l) {
    return {l.target1Type, l.target2Type, l.target3Type, l.target4Type};
}

TEST(LevelPack, CommittedFilesAreTheGeneratedOnes) {
    EXPECT_EQ(ReadText(kSourceAssets / "Tileset" / "pemmora.tsx"), TilesetTsx())
        << "run: pemmora-levels generate";
    const auto handmade = ReadHandmadeList(PEMMORA_HANDMADE_LIST);
    const auto overrides = LoadOverrides(PEMMORA_LEVEL_OVERRIDES);
    ASSERT_TRUE(overrides) << overrides.error();
    // Handmade levels are skipped because their files need not match the generator. The others
    // must match it exactly, in the game's JSON as well as in the Tiled source.
    for (const auto& design : DesignPack(*overrides)) {
        if (handmade.contains(design.number)) continue;
        const auto stem = kSourceAssets / "Levels" / std::to_string(design.number);
        EXPECT_EQ(ReadText(stem.string() + ".json"), ToGameJson(design))
            << design.number << ": run pemmora-levels generate";
        EXPECT_EQ(ReadText(stem.string() + ".tmx"), ToTmx(design)) << design.number;
    }
}

TEST(LevelPack, ProgressionTeachesEveryTargetAndObstacle) {
    const auto overrides = LoadOverrides(PEMMORA_LEVEL_OVERRIDES);
    ASSERT_TRUE(overrides) << overrides.error();
    // A level without an entry in the overrides is designed with default ones.
    const auto design = [&](int n) {
        const auto found = overrides->find(n);
        return DesignLevel(n, found == overrides->end() ? LevelOverrides{} : found->second);
    };
    std::set<TARGET_TYPE> seen;
    std::map<TARGET_TYPE, int> firstLevel;
    bool holes = false, gaps = false;
    for (int n = 1; n <= kLastLevel; ++n) {
        const auto level = Load(design(n));
        for (const auto type : TargetTypes(level)) {
            if (type == TARGET_TYPE::NONE) continue;
            seen.insert(type);
            // try_emplace leaves an existing entry alone, and n only rises, so the first level
            // stays: waffles met at 9 and again later keep 9.
            firstLevel.try_emplace(type, n);
        }
        // A budget a player can hold in mind, and thresholds every win reaches the first of:
        // each piece a target asks for scores at least scoreItem (60).
        EXPECT_GE(level.moves, 10) << n;
        EXPECT_LE(level.moves, 40) << n;
        // The limit for the first star follows the largest amount. An amount of 20 allows 60 * 20
        // = 1200 points, while an amount of 1 gives 60 and is lifted to 100. Cages are left out,
        // so a high cage count cannot raise the limit.
        int largest = 0;
        for (const auto& [type, amount] : {std::pair{level.target1Type, level.target1Amount},
                                           std::pair{level.target2Type, level.target2Amount},
                                           std::pair{level.target3Type, level.target3Amount},
                                           std::pair{level.target4Type, level.target4Amount}})
            if (type != TARGET_TYPE::CAGE) largest = std::max(largest, amount);
        EXPECT_LE(level.score1Star, std::max(100, 60 * largest)) << n;
        EXPECT_GE(level.cake, 1);
        EXPECT_LE(level.cake, 10);
        // The flags gather over the whole pack: one level with a hole and one with a gap are
        // enough.
        for (const auto tile : level.tileLayerData) {
            holes |= tile == board::TILE_TYPE::NONE;
            gaps |= tile == board::TILE_TYPE::PASS_THROUGH;
        }
    }
    // Each of the codes 2 to 13 must turn up somewhere in the pack, and a missing one is printed
    // by its number.
    for (int code = 2; code <= 13; ++code) EXPECT_TRUE(seen.contains(static_cast<TARGET_TYPE>(code))) << code;
    EXPECT_FALSE(seen.contains(TARGET_TYPE::SCORE));
    EXPECT_TRUE(holes);
    EXPECT_TRUE(gaps);

    // Each obstacle first appears as the only obstacle target of its introduction level.
    const std::map<TARGET_TYPE, int> introductions = {
        {TARGET_TYPE::WAFFLE, 9},       {TARGET_TYPE::CAGE, 13},      {TARGET_TYPE::MARSHMALLOW, 16},
        {TARGET_TYPE::COLLECTIBLE, 31}, {TARGET_TYPE::CHOCOLATE, 46}, {TARGET_TYPE::GINGERBREAD, 61},
        {TARGET_TYPE::ROCK_CANDY, 76}};
    // A type that never appeared gets 0 from operator[], which fails the comparison. The level is
    // then loaded again to see that the obstacle holds the first slot and the second is empty.
    for (const auto& [type, level] : introductions) {
        EXPECT_EQ(firstLevel[type], level) << board::ToString(type);
        const auto targets = TargetTypes(Load(design(level)));
        EXPECT_EQ(targets[0], type);
        EXPECT_EQ(targets[1], TARGET_TYPE::NONE) << level;
    }
}

// Targets read as set by a designer: cookies to collect and marshmallows to clear in fives
// (whatever per cent an override scales them by), and one of a thing said in the singular.
TEST(LevelPack, TargetsAreRoundAndTheirTextsReadRight) {
    struct Case {
        int level;
        LevelOverrides overrides;
        int amount;  // of the first target
        const char* text;
    };
    // The overrides are per cents. Level 1 asks for 10 at 100 per cent, so 392 gives 39.2, which
    // becomes 40. Small counts are not held to fives: level 5 at 50 per cent asks for 1, and its
    // text says breaker, not breakers.
    const Case cases[] = {
        {1, {.amount = 392}, 40, "Collect 40 blue cookies."},
        {1, {.amount = 100}, 10, "Collect 10 blue cookies."},
        {5, {.amount = 50}, 1, "Make 1 X breaker."},
        {4, {.amount = 150}, 3, "Make 3 rainbow cookies."},
    };
    for (const auto& c : cases) {
        const auto level = Load(DesignLevel(c.level, c.overrides));
        EXPECT_EQ(level.target1Amount, c.amount) << c.level;
        EXPECT_EQ(level.targetText, c.text) << c.level;
    }

    const auto overrides = LoadOverrides(PEMMORA_LEVEL_OVERRIDES);
    ASSERT_TRUE(overrides) << overrides.error();
    // Finds a lone 1 before a word that ends in s, with at most one word between them. It matches
    // "1 blue cookies" but not "21 blue cookies", because the character before the 1 must not be a
    // digit.
    const std::regex pluralOfOne(R"((^|[^0-9])1 (\w+ )?\w+(s|ies)\b)", std::regex::icase);
    for (const auto& design : DesignPack(*overrides)) {
        const auto level = Load(design);
        // Amounts under 5 pass as they are. From 5 on, 15 passes and 12 fails.
        for (const auto& [type, amount] : {std::pair{level.target1Type, level.target1Amount},
                                           std::pair{level.target2Type, level.target2Amount},
                                           std::pair{level.target3Type, level.target3Amount},
                                           std::pair{level.target4Type, level.target4Amount}})
            if ((type == TARGET_TYPE::COOKIE || type == TARGET_TYPE::MARSHMALLOW) && amount >= 5) {
                EXPECT_EQ(amount % 5, 0) << design.number << ": " << level.targetText;
            }
        EXPECT_FALSE(std::regex_search(level.targetText, pluralOfOne))
            << design.number << ": " << level.targetText;
    }
}

// Exporting each Tiled source with Tiled gives a file the game loads exactly as the
// committed one (this is also Tiled 1.8's own JSON form going through the loader).
TEST(LevelPack, TiledExportLoadsLikeTheCommittedFile) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    // mkdtemp writes the real name over the six X's, so it needs a string it can change, and out
    // can be set only afterwards.
    std::string pattern = (fs::temp_directory_path() / "pemmora-tiled-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    // Only the level numbers come from the designs; both sides of the comparison are read from
    // files.
    for (const auto& design : DesignPack()) {
        const auto source = kSourceAssets / "Levels" / (std::to_string(design.number) + ".tmx");
        const auto exported = out / (std::to_string(design.number) + ".json");
        // The offscreen platform lets Tiled run without a display, and the quotes keep a path with
        // spaces in one piece. Embedding puts the tilesets into the export instead of a reference
        // to their files.
        const std::string command = "QT_QPA_PLATFORM=offscreen tiled --embed-tilesets --export-map json '" +
                                    source.string() + "' '" + exported.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto fromTiled = LevelLoader::ParseLevel(ReadText(exported), exported.string());
        ASSERT_TRUE(fromTiled) << fromTiled.error();
        const auto committedFile = kSourceAssets / "Levels" / (std::to_string(design.number) + ".json");
        auto committed = LevelLoader::ParseLevel(ReadText(committedFile), committedFile.string());
        ASSERT_TRUE(committed) << committed.error();
        // The dumps compare what was loaded, not the text, so a different layout of the two JSON
        // files does not count.
        EXPECT_EQ(DumpLevel(*fromTiled), DumpLevel(*committed)) << design.number;
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace levels
