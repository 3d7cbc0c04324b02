/*
 * Checks how level JSON becomes a LevelLoader, and what is reported or kept when it cannot. A test
 * starts from a LevelSketch, which BuildLevel turns into text or BuildLevelJson into a tree that
 * can be altered before it is dumped; ParseLevel then gives a loader or an error whose text is
 * matched by fragment. The parameterised tests run the same expectations on two file layouts, so a
 * rule has to hold in both. Later tests drive LoadLevel through a text reader set on the class
 * itself, so it outlives the loader and is replaced before the test ends. The last test covers the
 * weighted draw of pieces.
 */
#include "board/level_loader.h"

#include "level_fixture.h"

#include <gtest/gtest.h>
#include <random>

namespace board {
namespace {

using testing::BuildLevel;
using testing::BuildLevelJson;
using testing::Form;
using testing::LevelSketch;
using T = ITEM_TYPE;

// The position in each list is the cell index the tests use: items[4], the red gingerbread, is the
// middle cell of the second row of three. Properties stay at the sketch's defaults, and
// expectations such as 20 moves or four colours in play rest on those, so changing the defaults
// breaks tests that never mention them.
LevelSketch SmallLevel() {
    LevelSketch sketch;
    sketch.tiles = {"light_tile", "dark_tile", "none_tile", "pass_through_tile", "light_tile", "dark_tile"};
    sketch.waffles = {"", "waffle_2", "", "", "waffle_3", ""};
    sketch.items = {"orange_x_breaker", "random_item", "", "", "red_gingerbread", "collectible_12"};
    sketch.cages = {"cage_1", "", "", "", "", ""};
    return sketch;
}

LevelLoader Parse(const LevelSketch& sketch, Form form) {
    auto level = LevelLoader::ParseLevel(BuildLevel(sketch, form), "Levels/1.json");
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller goes on with a default loader, so the first reported error
    // is the one to read.
    EXPECT_TRUE(level) << level.error();
    return level ? std::move(level).value() : LevelLoader{};
}

class BothForms : public ::testing::TestWithParam<Form> {};
// The lambda supplies the suffix of each test name. A third Form would need its own branch here:
// the conditional would call it Tiled18 as well, and gtest rejects duplicate parameter names.
INSTANTIATE_TEST_SUITE_P(LevelLoader, BothForms, ::testing::Values(Form::Early, Form::Tiled18),
                         [](const auto& param) { return param.param == Form::Early ? "Early" : "Tiled18"; });

TEST_P(BothForms, DecodesTheFourLayers) {
    const auto level = Parse(SmallLevel(), GetParam());
    EXPECT_EQ(level.column, 3);
    EXPECT_EQ(level.row, 2);
    using TT = TILE_TYPE;
    // The names in the file and the enumerators differ in places, so the mapping is pinned value
    // by value: dark_tile becomes DARD_TILE, and below, orange_x_breaker becomes
    // COOKIE_3_X_BREAKER and red_gingerbread GINGERBREAD_5.
    EXPECT_EQ(level.tileLayerData, (std::vector{TT::LIGHT_TILE, TT::DARD_TILE, TT::NONE, TT::PASS_THROUGH,
                                                TT::LIGHT_TILE, TT::DARD_TILE}));
    EXPECT_EQ(level.waffleLayerData,
              (std::vector{WAFFLE_TYPE::NONE, WAFFLE_TYPE::WAFFLE_2, WAFFLE_TYPE::NONE, WAFFLE_TYPE::NONE,
                           WAFFLE_TYPE::WAFFLE_3, WAFFLE_TYPE::NONE}));
    EXPECT_EQ(level.itemLayerData, (std::vector{T::COOKIE_3_X_BREAKER, T::COOKIE_RAMDOM, T::NONE, T::NONE,
                                                T::GINGERBREAD_5, T::COLLECTIBLE_12}));
    EXPECT_EQ(level.cageLayerData[0], CAGE_TYPE::CAGE_1);
    EXPECT_EQ(level.cageLayerData[1], CAGE_TYPE::NONE);
}

TEST_P(BothForms, ReadsTheRules) {
    LevelSketch sketch = SmallLevel();
    sketch.properties["cookies"] = "0,1,1,1,1,0";
    sketch.properties["cookies_weight"] = "5,5,5,5,5,5";
    // A target reads as type, amount, colour. Here type 2 is COOKIE, 30 pieces of colour 4; the
    // next line leaves out the colour, which then reads as 0.
    sketch.properties["target_1"] = "2,30,4";
    sketch.properties["target_2"] = "1,5000";
    sketch.properties["target_3"] = "13,7";
    sketch.properties["target_4"] = "";
    sketch.properties["gingerbread"] = "0,0,0,0,1,0";
    sketch.properties["gingerbread_weight"] = "0,0,0,0,3,0";
    sketch.properties["gingerbread_max_on_board"] = "2";
    // Marker lists are read leniently: the space before the 2 is ignored, and the gaps in "1,,2,"
    // below are skipped rather than read as zeros, giving {1, 2}.
    sketch.properties["gingerbread_generate_marker"] = "0, 2";
    sketch.properties["collectible_collect_marker"] = "1,,2,";
    sketch.properties["collectible_collect_node_marker"] = "5";
    sketch.properties["collectible_generate_marker"] = "";
    sketch.properties["collectible_max_on_board"] = "";
    sketch.properties["marshmallow_more_than_target"] = "3";
    sketch.properties["target_text"] = "收集 30 个紫色饼干";
    const auto level = Parse(sketch, GetParam());
    // Flags are matched to colours by position, counting from 1: "0,1,1,1,1,0" puts colours 2 to 5
    // in play. The weight list is filtered by the same flags, so six weights shrink to four.
    EXPECT_EQ(level.usingCookies, (std::vector{T::COOKIE_2, T::COOKIE_3, T::COOKIE_4, T::COOKIE_5}));
    EXPECT_EQ(level.usingColors, (std::vector{2, 3, 4, 5}));
    EXPECT_EQ(level.cookieWeight, (std::vector{5, 5, 5, 5}));
    EXPECT_EQ(level.usingGingerbreads, (std::vector{T::GINGERBREAD_5}));
    EXPECT_EQ(level.gingerbreadWeight, (std::vector{3}));
    EXPECT_EQ(level.maxGingerbread, 2);
    EXPECT_EQ(level.gingerbreadMarkers, (std::vector{0, 2}));
    // Moves, stars and cake are not set in this test; the values come from the sketch's defaults
    // and show that they are read along with the overrides.
    EXPECT_EQ(level.moves, 20);
    EXPECT_EQ(level.target1Type, TARGET_TYPE::COOKIE);
    EXPECT_EQ(level.target1Amount, 30);
    EXPECT_EQ(level.target1Color, 4);
    EXPECT_EQ(level.target2Type, TARGET_TYPE::SCORE);
    EXPECT_EQ(level.target2Amount, 5000);
    EXPECT_EQ(level.target2Color, 0);
    EXPECT_EQ(level.target3Type, TARGET_TYPE::ROCK_CANDY);
    EXPECT_EQ(level.target4Type, TARGET_TYPE::NONE);
    EXPECT_EQ(level.target4Amount, 0);
    EXPECT_EQ(level.score3Star, 3000);
    EXPECT_EQ(level.cake, 1);
    EXPECT_EQ(level.targetText, "收集 30 个紫色饼干");
    EXPECT_EQ(level.collectibleCollectColumnMarkers, (std::vector{1, 2}));
    EXPECT_EQ(level.collectibleCollectNodeMarkers, (std::vector{5}));
    EXPECT_TRUE(level.collectibleGenerateMarkers.empty());
    EXPECT_EQ(level.collectibleMaxOnBoard, 0);
    EXPECT_EQ(level.marshmallowMoreThanTarget, 3);
}

TEST_P(BothForms, FlagListsEdgeCases) {
    // Only a flag of exactly 1 puts a colour in play: "1,2,1,0,0,0" gives colours 1 and 3, and
    // their weights "4,4,0" become {4, 0}. A zero weight is accepted for a colour in play as long
    // as another one is positive.
    const struct {
        const char* cookies;
        const char* weights;
        const char* gingerbread;  // nullptr: key absent
        const char* gingerbreadWeights;  // nullptr: key absent
        std::vector<int> colors;
        std::vector<int> cookieWeights;
        std::size_t gingerbreads;
    } cases[] = {
        {"1,1,1,0,0,0", "10,10,20,0,0,0", nullptr, nullptr, {1, 2, 3}, {10, 10, 20}, 0},
        {"1,0,0,0,0,1,1,1", "1,0,0,0,0,2,3,4", nullptr, nullptr, {1, 6}, {1, 2}, 0},  // never beyond colour 6
        {"1,2,1,0,0,0", "4,4,0,0,0,0", "", nullptr, {1, 3}, {4, 0}, 0},  // "" gingerbread needs no weights
        {"1,1,0,0,0,0", "1,1,0,0,0,0", "0,0,0,0,0,0", nullptr, {1, 2}, {1, 1}, 0},
        // The weight of a colour out of play adds nothing, whatever it is.
        {"1,1,0,0,0,0", "5,5,-3,0,0,0", nullptr, nullptr, {1, 2}, {5, 5}, 0},
        {"1,1,0,0,0,0", "5,5,0,0,0,0", "0,1,0,0,0,0", "-1,4,0,0,0,0", {1, 2}, {5, 5}, 1},
        // An empty weight list leaves the gingerbread out of play.
        {"1,1,0,0,0,0", "5,5,0,0,0,0", "1,0,0,0,0,0", "", {1, 2}, {5, 5}, 0},
    };
    for (const auto& c : cases) {
        LevelSketch sketch = SmallLevel();
        sketch.properties["cookies"] = c.cookies;
        sketch.properties["cookies_weight"] = c.weights;
        if (c.gingerbread) sketch.properties["gingerbread"] = c.gingerbread;
        if (c.gingerbreadWeights) sketch.properties["gingerbread_weight"] = c.gingerbreadWeights;
        const auto level = Parse(sketch, GetParam());
        EXPECT_EQ(level.usingColors, c.colors) << c.cookies;
        EXPECT_EQ(level.cookieWeight, c.cookieWeights) << c.cookies;
        // The two lists are parallel, with entry k of one weighing entry k of the other, so their
        // lengths must agree for a weighted draw to pick the right piece.
        EXPECT_EQ(level.usingCookies.size(), level.cookieWeight.size());
        EXPECT_EQ(level.usingGingerbreads.size(), c.gingerbreads);
    }
}

TEST_P(BothForms, MalformedFilesAreClearErrors) {
    // Each row changes one property of a valid level, so the expected message can only come from
    // that change. Switching off every colour gives the same error as zero weights, since either
    // way there is nothing to draw. Three weights for six flags are refused, not padded.
    const struct {
        const char* key;
        const char* value;  // nullptr removes the key
        const char* message;
    } cases[] = {
        {"cookies_weight", "0,0,0,0,0,0", "no colour in play a positive weight"},
        {"cookies_weight", "", "not a whole number"},
        {"cookies", "0,0,0,0,0,0", "no colour in play a positive weight"},
        {"cookies_weight", "10,10,10", "fewer entries"},
        {"cookies_weight", "10,-1,10,10,0,0", "weights in 0"},
        {"cookies", "1,x,1,0,0,0", "\"x\""},
        {"moves", "twenty", "\"moves\" must be a whole number"},
        {"moves", nullptr, "\"moves\" is missing"},
        {"moves", "0", "\"moves\" must be at least 1"},
        {"moves", "-5", "\"moves\" must be at least 1"},
        {"target_2", "3,-10", "\"target_2\" asks for a negative amount"},
        {"target_3", nullptr, "\"target_3\" is missing"},
        {"target_text", nullptr, "\"target_text\" is missing"},
        {"cake", "1.5", "\"cake\""},
        {"target_1", "2,ten,1", "\"target_1\""},
        {"target_1", "2,10,1,4", "\"target_1\""},
        {"gingerbread", "1,0,0,0,0,0", "\"gingerbread_weight\" is missing"},
        {"gingerbread_max_on_board", "many", "\"gingerbread_max_on_board\""},
        {"collectible_collect_marker", "1;2", "\"collectible_collect_marker\""},
    };
    for (const auto& c : cases) {
        LevelSketch sketch = SmallLevel();
        if (c.value) {
            sketch.properties[c.key] = c.value;
        } else {
            sketch.properties.erase(c.key);
        }
        auto level = LevelLoader::ParseLevel(BuildLevel(sketch, GetParam()), "Levels/7.json");
        // Fatal, because the lines below read error(), which has a meaning only when parsing
        // failed.
        ASSERT_FALSE(level) << c.key << " = " << (c.value ? c.value : "(absent)");
        // The path passed to ParseLevel has to appear in the message, so that a bad level can be
        // found among many.
        EXPECT_NE(level.error().find("Levels/7.json"), std::string::npos) << level.error();
        EXPECT_NE(level.error().find(c.message), std::string::npos) << level.error();
    }
}

TEST_P(BothForms, BrokenStructureIsAClearError) {
    using Json = nlohmann::json;
    const struct {
        const char* what;
        // A plain function pointer, which only lambdas without captures convert to. Each one runs
        // on trees of both layouts, so it may touch only keys the two share.
        void (*mutate)(Json&);
        const char* message;
    } cases[] = {
        {"no width", [](Json& j) { j.erase("width"); }, "\"width\""},
        {"text height", [](Json& j) { j["height"] = "2"; }, "\"height\""},
        {"huge width", [](Json& j) { j["width"] = 100000; }, "\"width\""},
        {"no tilesets", [](Json& j) { j["tilesets"] = Json::array(); }, "\"tilesets\""},
        {"external tileset", [](Json& j) { j["tilesets"][0].erase("tiles"); }, "--embed-tilesets"},
        {"tiles a number", [](Json& j) { j["tilesets"][0]["tiles"] = 3; }, "\"tiles\""},
        {"layers an object", [](Json& j) { j["layers"] = Json::object(); }, "\"layers\""},
        {"short layer", [](Json& j) { j["layers"][2]["data"].erase(0); }, "has 5 cells"},
        {"base64 layer", [](Json& j) { j["layers"][0]["data"] = "AAAA"; }, "\"data\""},
        {"negative id", [](Json& j) { j["layers"][2]["data"][0] = -1; }, "cell 0 is not a tile id"},
        {"unknown id", [](Json& j) { j["layers"][2]["data"][1] = 500; }, "tile id 500"},
        {"layer twice", [](Json& j) { j["layers"].push_back(j["layers"][0]); }, "appears twice"},
        {"no item layer", [](Json& j) { j["layers"].erase(2); }, "\"item_layer\" is missing"},
        {"properties a list of numbers", [](Json& j) { j["properties"] = Json::array({1}); }, "\"name\""},
        {"no properties", [](Json& j) { j.erase("properties"); }, "\"properties\""},
        {"root a list", [](Json& j) { j = Json::array(); }, "top level"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so one mutation cannot carry over into the next. Index 2 in
        // the layers is the item layer, and taking one of its six cells away gives the "has 5
        // cells" message.
        Json level = BuildLevelJson(SmallLevel(), GetParam());
        c.mutate(level);
        auto parsed = LevelLoader::ParseLevel(level.dump(), "Levels/3.json");
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_NE(parsed.error().find(c.message), std::string::npos) << c.what << ": " << parsed.error();
    }
    // Nesting deep enough to overflow the stack of whatever walks the tree is refused unread.
    std::string deep = BuildLevel(SmallLevel(), GetParam());
    const std::size_t depth = 100000;
    // The last closing brace ends the root object, so the brackets go in as one more member and
    // stay balanced. The text is still well-formed JSON, which leaves the depth limit as the
    // reason for refusal.
    deep.insert(deep.rfind('}'), ",\"deep\":" + std::string(depth, '[') + std::string(depth, ']'));
    auto nested = LevelLoader::ParseLevel(deep, "Levels/3.json");
    ASSERT_FALSE(nested);
    EXPECT_NE(nested.error().find("nested more than"), std::string::npos) << nested.error();
    EXPECT_FALSE(LevelLoader::ParseLevel("{\"width\": 3,", "Levels/3.json"));
    EXPECT_FALSE(LevelLoader::ParseLevel("", "Levels/3.json"));
}

TEST(LevelLoader, Tiled18FlipBitsAndFirstGid) {
    auto level = BuildLevelJson(SmallLevel(), Form::Tiled18);
    // Tiled keeps flip flags in the top bits of a cell's global id; these two are horizontal and
    // diagonal. The result is above 2^31, so it must be read as unsigned and stripped of its flags
    // before the tile is looked up, or it would match no tile.
    const std::uint32_t flipped =
        level["layers"][2]["data"][0].get<std::uint32_t>() | 0x80000000u | 0x20000000u;
    level["layers"][2]["data"][0] = flipped;
    auto parsed = LevelLoader::ParseLevel(level.dump(), "flip.json");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->itemLayerData[0], T::COOKIE_3_X_BREAKER);

    // A tileset starting at global id 11: every cell's id shifts by 10.
    level["tilesets"][0]["firstgid"] = 11;
    for (auto& layer : level["layers"]) {
        for (auto& cell : layer["data"]) {
            // Zero means an empty cell and must stay zero. The mask drops the three flip bits
            // still set on the first item cell, leaving plain ids: an id of 5 becomes 15.
            if (cell.get<std::uint32_t>() != 0) cell = (cell.get<std::uint32_t>() & 0x1FFFFFFFu) + 10;
        }
    }
    parsed = LevelLoader::ParseLevel(level.dump(), "gid.json");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->itemLayerData[4], T::GINGERBREAD_5);
    EXPECT_EQ(parsed->tileLayerData[1], TILE_TYPE::DARD_TILE);
}

TEST(LevelLoader, EachFileDecodesWithItsOwnTileset) {
    auto other = BuildLevelJson(SmallLevel(), Form::Early);
    auto& tiles = other["tilesets"][0]["tiles"];
    // The swap comes after the cells were written, so the numbers in the layers stay the same
    // while their meaning changes. The first cell, a light tile in level 1, now has to read as
    // NONE; a name table kept from the first load would still give LIGHT_TILE.
    std::swap(tiles["0"], tiles["2"]);  // ids 0 and 2 now paint light and none tiles
    LevelLoader loader;
    // The reader is asked for a path built from loader.level, without an extension. It captures
    // this test's locals by reference, so it must not be called after the test returns; the call
    // at the end points loading back at the asset folder.
    LevelLoader::SetTextReader([&](const std::string& path) -> engine::Result<std::string> {
        if (path == "Levels/1") return BuildLevel(SmallLevel(), Form::Early);
        return other.dump();
    });
    loader.level = 1;
    ASSERT_TRUE(loader.LoadLevel(false));
    EXPECT_EQ(loader.tileLayerData[0], TILE_TYPE::LIGHT_TILE);
    loader.level = 2;
    ASSERT_TRUE(loader.LoadLevel(false));
    EXPECT_EQ(loader.tileLayerData[0], TILE_TYPE::NONE);
    EXPECT_EQ(loader.level, 2);
    LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
}

TEST(LevelLoader, FailedLoadKeepsTheDescription) {
    LevelLoader loader;
    std::string served = BuildLevel(SmallLevel(), Form::Early);
    std::string requested;
    LevelLoader::SetTextReader([&](const std::string& path) -> engine::Result<std::string> {
        requested = path;
        if (served.empty()) return engine::Fail("not found");
        return served;
    });
    ASSERT_TRUE(loader.LoadLevel(true));
    // Passing true makes the loader ask for level 999 and store that number, whatever level held
    // before.
    EXPECT_EQ(requested, "Levels/999");
    EXPECT_EQ(loader.level, 999);
    const auto before = loader.itemLayerData;

    // Two kinds of failure follow: text that parses as JSON but lacks nearly everything, then a
    // reader that returns an error. Neither may leave a half-filled loader, so a new level has to
    // be complete before it replaces the old one.
    served = "{\"width\": 2}";
    EXPECT_FALSE(loader.LoadLevel(false));
    served.clear();
    EXPECT_FALSE(loader.LoadLevel(false));
    EXPECT_EQ(loader.itemLayerData, before);
    EXPECT_EQ(loader.moves, 20);
    EXPECT_EQ(loader.usingColors.size(), 4u);
    LevelLoader::SetAssetFolder(PEMMORA_SOURCE_ASSETS);
}

TEST(LevelLoader, ClearLeavesSizeMovesAndStars) {
    auto level = Parse(SmallLevel(), Form::Early);
    level.level = 4;
    // Clear empties the layers and the piece lists and resets targets, but column still reads 3.
    // Until the next load the size does not match the layers, so it must not be used to index
    // them.
    level.Clear();
    EXPECT_TRUE(level.itemLayerData.empty());
    EXPECT_TRUE(level.usingCookies.empty());
    EXPECT_EQ(level.target1Type, TARGET_TYPE::NONE);
    EXPECT_EQ(level.target1Amount, 0);
    EXPECT_EQ(level.level, 4);
    EXPECT_EQ(level.column, 3);
    EXPECT_EQ(level.moves, 20);
    EXPECT_EQ(level.score1Star, 1000);
    EXPECT_FALSE(level.Names().empty());
}

TEST(LevelLoader, WeightedBag) {
    const std::vector types{T::COOKIE_1, T::COOKIE_2, T::COOKIE_3};
    const std::vector weights{10, 10, 20};
    ASSERT_EQ(LevelLoader::BagSize(weights), 40);
    std::map<T, int> shares;
    // The bag is the weights laid end to end: indices 0 to 9 give COOKIE_1, 10 to 19 COOKIE_2 and
    // 20 to 39 COOKIE_3. Walking every index from 0 to BagSize minus 1 therefore yields each type
    // exactly as often as its weight.
    for (int i = 0; i < 40; ++i) ++shares[LevelLoader::BagAt(types, weights, i)];
    EXPECT_EQ(shares[T::COOKIE_1], 10);
    EXPECT_EQ(shares[T::COOKIE_2], 10);
    EXPECT_EQ(shares[T::COOKIE_3], 20);
    // Index 2 is the last of the three slots of COOKIE_2. The zero weights on either side take no
    // slots, so neither neighbour can be picked at the edges.
    EXPECT_EQ(LevelLoader::BagAt(types, {0, 3, 0}, 2), T::COOKIE_2);

    LevelSketch sketch = SmallLevel();
    // Colours 2 and 5 are in play with weights 1 and 0, so the bag has a single slot and each draw
    // must give colour 2, whatever the random numbers are.
    sketch.properties["cookies"] = "0,1,0,0,1,0";
    sketch.properties["cookies_weight"] = "0,1,0,0,0,0";
    const auto level = Parse(sketch, Form::Early);
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(level.RandomCookie(random), T::COOKIE_2);  // red is in play but never drops
        EXPECT_EQ(level.RandomColor(random), 2);
    }
    EXPECT_EQ(level.RandomGingerbread(random), T::NONE);  // none in play
}

}  // namespace
}  // namespace board
