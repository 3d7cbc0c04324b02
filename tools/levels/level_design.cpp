/*
 * Turns a level held as words per cell into the game's JSON and into a Tiled map, and writes the
 * tileset they refer to. The link between words and numbers is a word's position in the cached
 * vocabulary: tilesets use it as the local id from 0, cells hold it plus one, and 0 means empty.
 * Both level writers walk the four layers through the same helpers, so names, order and ids agree.
 * Nothing goes to disk here; the writers return text, and an unknown word throws before any text
 * comes back.
 */
#include "level_design.h"

#include "board/level_vocabulary.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kTileSize = 64;

const std::vector<std::string>& Words() {
    // Built on first use and then kept, since GlobalId goes through it for each filled cell. Ids
    // are positions in this list, so a word inserted in the middle shifts the ids of all words
    // after it.
    static const std::vector<std::string> words = board::LevelVocabulary::AllWords();
    return words;
}

// Global tile id of a word in the pack's tileset (local id + 1); 0 for "".
int GlobalId(const std::string& word) {
    if (word.empty()) return 0;
    const auto& words = Words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == word) return static_cast<int>(i) + 1;
    }
    // A misspelt word stops the export here instead of turning up as an empty cell.
    throw std::invalid_argument("no tile for the word \"" + word + "\"");
}

// Handles one source character at a time, so the ampersand of an inserted entity is not escaped
// again. Apostrophes pass through, which suits the double-quoted attribute the text goes into.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Runs parallel to the pointers Layers returns: name n belongs to layer n, so both must change
// together.
constexpr const char* kLayerNames[] = {"tile_layer", "waffle_layer", "item_layer", "cage_layer"};

// The pointers refer into the design, which must outlive them.
std::vector<const std::vector<std::string>*> Layers(const LevelDesign& design) {
    return {&design.tiles, &design.waffles, &design.items, &design.cages};
}

}  // namespace

LevelDesign::LevelDesign(int levelNumber, int columnCount, int rowCount)
    : number(levelNumber), columns(columnCount), rows(rowCount) {
    // Each layer gets one entry per cell, 64 for an 8 by 8 board, so an index from Cell fits all
    // four.
    const auto cells = static_cast<std::size_t>(columns * rows);
    tiles.assign(cells, "");
    waffles.assign(cells, "");
    items.assign(cells, "");
    cages.assign(cells, "");
}

// Replaces the text of a known key where it stands and appends a new one, so keys stay unique and
// a second Set doesn't move the property.
void LevelDesign::Set(const std::string& key, const std::string& value) {
    for (auto& [name, text] : properties) {
        if (name == key) {
            text = value;
            return;
        }
    }
    properties.emplace_back(key, value);
}

bool IsIntProperty(const std::string& key) {
    static const std::vector<std::string> ints = {"moves",
                                                  "score_1_star",
                                                  "score_2_star",
                                                  "score_3_star",
                                                  "cake",
                                                  "gingerbread_max_on_board",
                                                  "collectible_max_on_board",
                                                  "marshmallow_more_than_target"};
    return std::find(ints.begin(), ints.end(), key) != ints.end();
}

std::string ToGameJson(const LevelDesign& design) {
    Json root = Json::object();
    root["width"] = design.columns;
    root["height"] = design.rows;
    root["tilewidth"] = kTileSize;
    root["tileheight"] = kTileSize;
    root["orientation"] = "orthogonal";
    root["renderorder"] = "right-down";
    root["version"] = 1;
    Json layers = Json::array();
    const auto layerWords = Layers(design);
    for (std::size_t n = 0; n < layerWords.size(); ++n) {
        Json data = Json::array();
        for (const auto& word : *layerWords[n]) data.push_back(GlobalId(word));
        layers.push_back({{"name", kLayerNames[n]},
                          {"type", "tilelayer"},
                          {"width", design.columns},
                          {"height", design.rows},
                          {"x", 0},
                          {"y", 0},
                          {"opacity", 1},
                          {"visible", true},
                          {"data", std::move(data)}});
    }
    root["layers"] = std::move(layers);
    Json tiles = Json::object();
    for (std::size_t id = 0; id < Words().size(); ++id) {
        // Keyed by the local id from 0, while firstgid 1 is the offset GlobalId adds: the word at
        // position 4 is tile "4" here and 5 in the layer data.
        tiles[std::to_string(id)] = {{"image", "../Tileset/images/" + Words()[id] + ".png"}};
    }
    root["tilesets"] = Json::array({{{"firstgid", 1},
                                     {"name", "pemmora"},
                                     {"tilewidth", kTileSize},
                                     {"tileheight", kTileSize},
                                     {"tilecount", Words().size()},
                                     {"columns", 0},
                                     {"margin", 0},
                                     {"spacing", 0},
                                     {"tiles", std::move(tiles)}}});
    Json properties = Json::object();
    // Values go out as strings here, numbers too; only ToTmx marks the integer ones by type.
    for (const auto& [key, value] : design.properties) properties[key] = value;
    root["properties"] = std::move(properties);
    return root.dump(1) + "\n";
}

std::string ToTmx(const LevelDesign& design) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\""
        << design.columns << "\" height=\"" << design.rows << "\" tilewidth=\"" << kTileSize
        << "\" tileheight=\"" << kTileSize
        << "\" infinite=\"0\" nextlayerid=\"5\" nextobjectid=\"1\">\n <properties>\n";
    for (const auto& [key, value] : design.properties) {
        out << "  <property name=\"" << key << "\"" << (IsIntProperty(key) ? " type=\"int\"" : "")
            << " value=\"" << XmlEscape(value) << "\"/>\n";
    }
    out << " </properties>\n <tileset firstgid=\"1\" source=\"../Tileset/pemmora.tsx\"/>\n";
    const auto layerWords = Layers(design);
    for (std::size_t n = 0; n < layerWords.size(); ++n) {
        out << " <layer id=\"" << n + 1 << "\" name=\"" << kLayerNames[n] << "\" width=\"" << design.columns
            << "\" height=\"" << design.rows << "\">\n  <data encoding=\"csv\">\n";
        for (int i = 0; i < design.rows; ++i) {
            for (int j = 0; j < design.columns; ++j) {
                out << GlobalId((*layerWords[n])[static_cast<std::size_t>(design.Cell(i, j))]);
                // A comma follows each cell but the last one of the whole layer, so the rows
                // before the last end in a comma too: "1,2," and then "3,4" on a 2 by 2 board.
                if (i + 1 < design.rows || j + 1 < design.columns) out << ',';
            }
            out << '\n';
        }
        out << "</data>\n </layer>\n";
    }
    out << "</map>\n";
    return out.str();
}

std::string TilesetTsx() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"pemmora\" tilewidth=\"" << kTileSize
        << "\" tileheight=\"" << kTileSize << "\" tilecount=\"" << Words().size() << "\" columns=\"0\">\n"
        << " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    for (std::size_t id = 0; id < Words().size(); ++id) {
        out << " <tile id=\"" << id << "\">\n  <image width=\"" << kTileSize << "\" height=\"" << kTileSize
            << "\" source=\"images/" << Words()[id] << ".png\"/>\n </tile>\n";
    }
    out << "</tileset>\n";
    return out.str();
}

}  // namespace levels
