/*
 * Turns a short sketch of words into the JSON that LevelLoader parses. BuildLevelJson numbers
 * words by their place in LevelVocabulary::AllWords, and BuildLevel dumps the result as text;
 * tests that damage the structure change the JSON before dumping it. Early keys tiles and
 * properties by id or name in objects, while Tiled18 lists them as records in arrays. As ids come
 * from the vocabulary itself, reordering its words does not upset the tests.
 */
#pragma once
// Builds level files for tests in both Tiled forms from words per cell and text properties.
#include "board/level_vocabulary.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace board::testing {

enum class Form { Early, Tiled18 };

// The defaults give six cells, listed row by row. A word list shorter than that is padded with
// empty cells.
struct LevelSketch {
    int width = 3;
    int height = 2;
    std::vector<std::string> tiles;  // one word per cell; "" leaves the cell 0
    std::vector<std::string> waffles;
    std::vector<std::string> items;
    std::vector<std::string> cages;
    // Enough for a file to load unchanged: colours 1 to 4 are in play with equal weights. A target
    // reads as type, amount, colour.
    std::map<std::string, std::string> properties = {
        {"cookies", "1,1,1,1,0,0"},
        {"cookies_weight", "10,10,10,10,0,0"},
        {"moves", "20"},
        {"target_1", "2,10,1"},
        {"target_2", "0"},
        {"target_3", "0"},
        {"target_4", "0"},
        {"score_1_star", "1000"},
        {"score_2_star", "2000"},
        {"score_3_star", "3000"},
        {"cake", "1"},
        {"target_text", "Collect"},
    };
};

inline nlohmann::json BuildLevelJson(const LevelSketch& sketch, Form form) {
    using Json = nlohmann::json;
    const auto words = LevelVocabulary::AllWords();
    const auto gidOf = [&](const std::string& word) -> int {
        if (word.empty()) return 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Ids start at 1, matching firstgid below, because 0 marks an empty cell.
            if (words[i] == word) return static_cast<int>(i) + 1;
        }
        return 9999;  // a tile the tileset does not have
    };
    Json root = Json::object();
    root["width"] = sketch.width;
    root["height"] = sketch.height;
    Json tiles = form == Form::Early ? Json::object() : Json::array();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string image = "../Tileset/images/" + words[i] + ".png";
        if (form == Form::Early) {
            tiles[std::to_string(i)] = {{"image", image}};
        } else {
            tiles.push_back({{"id", i}, {"image", image}, {"imagewidth", 64}, {"imageheight", 64}});
        }
    }
    root["tilesets"] = Json::array({{{"firstgid", 1}, {"name", "pemmora"}, {"tiles", tiles}}});
    Json layers = Json::array();
    const auto cells = static_cast<std::size_t>(sketch.width * sketch.height);
    // Keep this order: tests reach layers by index, with 2 as the item layer.
    for (const auto& [name, cellWords] :
         {std::pair{"tile_layer", &sketch.tiles}, std::pair{"waffle_layer", &sketch.waffles},
          std::pair{"item_layer", &sketch.items}, std::pair{"cage_layer", &sketch.cages}}) {
        Json data = Json::array();
        for (std::size_t c = 0; c < cells; ++c)
            data.push_back(c < cellWords->size() ? gidOf((*cellWords)[c]) : 0);
        layers.push_back({{"name", name}, {"type", "tilelayer"}, {"data", data}});
    }
    root["layers"] = layers;
    if (form == Form::Early) {
        root["properties"] = sketch.properties;
    } else {
        Json properties = Json::array();
        for (const auto& [key, value] : sketch.properties) {
            // Plain numbers such as moves become ints in the newer form, so the loader meets both
            // kinds of value. Lists, empty text and the target_ keys stay strings, even "0".
            const bool number = !value.empty() &&
                                value.find_first_not_of("-0123456789") == std::string::npos &&
                                value.find(',') == std::string::npos && key.rfind("target_", 0) != 0;
            if (number && key != "target_text") {
                properties.push_back({{"name", key}, {"type", "int"}, {"value", std::stoi(value)}});
            } else {
                properties.push_back({{"name", key}, {"type", "string"}, {"value", value}});
            }
        }
        root["properties"] = properties;
    }
    return root;
}

inline std::string BuildLevel(const LevelSketch& sketch, Form form) {
    return BuildLevelJson(sketch, form).dump();
}

}  // namespace board::testing
