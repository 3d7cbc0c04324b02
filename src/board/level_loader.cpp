/*
 * Turns the JSON text of a Tiled map into the level description a LevelLoader holds. LoadLevel
 * fetches the text through the shared static reader, and ParseLevel runs a LevelFileReader over
 * it: grid, layers, rules, targets. That order matters, because the layers need the cell count and
 * the tile words the grid step collects. Tile ids become image words, which LevelVocabulary maps
 * to types, while colours, limits and targets come from the map's properties. The first failure
 * ends the load, and the description is replaced only once the whole file has been accepted.
 */
#include "board/level_loader.h"

#include "board/level_vocabulary.h"
#include "engine/json_text.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#ifndef PEMMORA_DEFAULT_ASSET_DIR
// The build may define its own folder; this fallback is relative, so it depends on the directory
// the program is started from.
#define PEMMORA_DEFAULT_ASSET_DIR "assets"
#endif

namespace board {

namespace {

using Json = nlohmann::json;

constexpr int kMaxSide = 64;                      // far above any playable board; bounds the allocation
constexpr int kMaxWeight = 1'000'000;             // keeps the weight bag's size within an int
constexpr std::uint32_t kFlipBits = 0xE0000000u;  // Tiled's flip flags in a global tile id

// The folder is a local static, built on the first call, so it is ready even for code that runs
// during static initialisation.
std::filesystem::path& AssetFolder() {
    static std::filesystem::path folder = PEMMORA_DEFAULT_ASSET_DIR;
    return folder;
}

// The reader adds the folder and the extension itself: "Levels/12" opens Levels/12.json under the
// asset folder. An empty file gives an empty text here, not a failure.
engine::Result<std::string> ReadAssetText(const std::string& path) {
    const auto file = AssetFolder() / (path + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail("not found: " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result is a view into the caller's text, so it lives no longer than that text; a blank text
// gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Accepts a whole int and nothing after it: " +7 " gives 7, while "7a", "", "+" and "3000000000",
// which overflows, give no value. The plus sign is removed by hand because from_chars does not
// take one.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty items, so positions stay true: "1,,2" gives "1", "" and "2", and "" gives one empty
// item, never an empty list. The items are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        items.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

// The properties of a level: reads both Tiled forms, an object of (string) values and a
// list of {name, type, value}.
class Properties {
  public:
    static engine::Result<Properties> From(const Json& properties, const std::string& file) {
        Properties result(file);
        if (properties.is_object()) {
            // The values are copied, so the properties do not depend on the parsed document
            // afterwards.
            for (const auto& [key, value] : properties.items()) result.values.emplace(key, value);
        } else if (properties.is_array()) {
            for (const auto& entry : properties) {
                // The order of the tests matters: indexing a const Json requires the key to be
                // there, so `contains` has to come before each `[]`. The other readers below keep
                // the same rule.
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                    !entry.contains("value")) {
                    return engine::Fail(file + ": every property needs a \"name\" and a \"value\"");
                }
                // With emplace the first entry of a name wins and a later duplicate is ignored.
                result.values.emplace(entry["name"].get<std::string>(), entry["value"]);
            }
        } else {
            return engine::Fail(file + ": \"properties\" must be an object or a list");
        }
        return result;
    }

    // The text of a scalar: a string, or an integral number written in decimal.
    engine::Result<std::string> Text(const std::string& key) const {
        // `at` throws on an unknown key, so callers ask Has or HasValue first.
        const Json& value = values.at(key);
        if (value.is_string()) return value.get<std::string>();
        if (value.is_number_integer()) return value.dump();
        // A number stored as a float passes when it has no fraction: 25.0 reads as "25", while 2.5
        // goes on to the error.
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (number == static_cast<double>(static_cast<long long>(number))) {
                return std::to_string(static_cast<long long>(number));
            }
        }
        return Error(key, "must be a whole number or a text");
    }

    // Presence alone counts here, so a required key given as "" gets past this test and is judged
    // by the read that follows.
    bool Has(const std::string& key) const { return values.contains(key); }
    // An optional key given as "" counts as absent.
    bool HasValue(const std::string& key) const {
        const auto it = values.find(key);
        return it != values.end() && !(it->second.is_string() && Trim(it->second.get<std::string>()).empty());
    }

    engine::Result<int> RequiredInt(const std::string& key) const {
        if (!Has(key)) return Missing(key);
        return IntOf(key);
    }
    // An absent or blank key gives 0, so a caller cannot tell it from a 0 written in the file.
    engine::Result<int> OptionalInt(const std::string& key) const {
        if (!HasValue(key)) return 0;
        return IntOf(key);
    }
    engine::Result<std::string> RequiredText(const std::string& key) const {
        if (!Has(key)) return Missing(key);
        return Text(key);
    }

    // A comma list kept in a text property; each item must be an integer. A one-item list
    // may also be an int property, as Tiled offers for a single marker.
    engine::Result<std::vector<int>> IntList(const std::string& key, bool skipEmptyItems) const {
        const Json& value = values.at(key);
        // The range is checked before the conversion because get<int> narrows without an error;
        // 3000000000 is no int and ends in the error below.
        if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
            value.get<long long>() <= INT32_MAX) {
            return std::vector<int>{value.get<int>()};
        }
        if (!value.is_string()) return Error(key, "must be a text of comma-separated numbers");
        // The text needs a name of its own: Split returns views into it, and they are read all
        // through the loop.
        const std::string text = values.at(key).get<std::string>();
        std::vector<int> result;
        for (const auto item : Split(text)) {
            // Marker lists may hold gaps: "3,,7," gives 3 and 7. In the flag and weight lists the
            // position is the colour, so there an empty item is refused instead of shifting the
            // ones after it.
            if (skipEmptyItems && Trim(item).empty()) continue;
            const auto number = ParseInt(item);
            if (!number)
                return Error(key, "has the item \"" + std::string(item) + "\", which is not a whole number");
            result.push_back(*number);
        }
        return result;
    }
    engine::Result<std::vector<int>> RequiredList(const std::string& key) const {
        if (!Has(key)) return Missing(key);
        return IntList(key, false);
    }
    // Markers are optional, so an absent or blank property is an empty list and no failure.
    engine::Result<std::vector<int>> OptionalMarkers(const std::string& key) const {
        if (!HasValue(key)) return std::vector<int>{};
        return IntList(key, true);
    }

    // Every message about a property is built here, so each names the file and the key.
    engine::Error Error(const std::string& key, const std::string& what) const {
        return engine::Fail(file + ": property \"" + key + "\" " + what);
    }
    engine::Error Missing(const std::string& key) const { return Error(key, "is missing"); }

    std::map<std::string, Json> values;

  private:
    explicit Properties(std::string fileName) : file(std::move(fileName)) {}

    // Going through Text lets 25, 25.0 and "25" all read as 25, with ParseInt as the one place
    // that limits the value to an int. The key must exist.
    engine::Result<int> IntOf(const std::string& key) const {
        auto text = Text(key);
        if (!text) return engine::Fail(text.error());
        const auto number = ParseInt(*text);
        if (!number) return Error(key, "must be a whole number, not \"" + *text + "\"");
        return *number;
    }

    std::string file;
};

// The tile word of an image path: its last segment cut at the first ".".
std::string WordOfImage(const std::string& image) {
    // Either slash separates folders, so maps saved on Windows work too:
    // "..\tiles\blue.column.png" gives "blue". A name without a dot is kept whole.
    const auto slash = image.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? image : image.substr(slash + 1);
    return last.substr(0, last.find('.'));
}

// Builds the table from local tile id to image word. The keys are ids in plain decimal text, the
// form in which WordOf and LayerValues look them up.
engine::Result<std::map<std::string, std::string>> ReadTileNames(const Json& tiles, const std::string& file) {
    std::map<std::string, std::string> names;
    const auto add = [&](const std::string& id, const Json& tile) -> engine::Status {
        if (!tile.is_object() || !tile.contains("image") || !tile["image"].is_string()) {
            return engine::Fail(file + ": tile " + id + " of the tileset has no \"image\"");
        }
        names.emplace(id, WordOfImage(tile["image"].get<std::string>()));  // the first entry wins
        return engine::Ok{};
    };
    if (tiles.is_object()) {  // early form: keyed by local id
        for (const auto& [id, tile] : tiles.items()) {
            // The key is parsed and written out again, so "007" is stored as "7" and can be found
            // by the lookup.
            const auto number = ParseInt(id);
            if (!number || *number < 0)
                return engine::Fail(file + ": tileset tile key \"" + id + "\" is not an id");
            if (auto status = add(std::to_string(*number), tile); !status)
                return engine::Fail(status.error());
        }
    } else if (tiles.is_array()) {  // Tiled 1.8: a list of tiles with "id"
        for (const auto& tile : tiles) {
            if (!tile.is_object() || !tile.contains("id") || !tile["id"].is_number_integer() ||
                tile["id"].get<long long>() < 0 || tile["id"].get<long long>() > INT32_MAX) {
                return engine::Fail(file + ": a tileset tile has no valid \"id\"");
            }
            if (auto status = add(std::to_string(tile["id"].get<long long>()), tile); !status) {
                return engine::Fail(status.error());
            }
        }
    } else {
        return engine::Fail(file + ": the tileset's \"tiles\" must be an object or a list");
    }
    return names;
}

}  // namespace

// One reader serves every LevelLoader, so replacing it changes where all of them read from.
LevelLoader::TextReader LevelLoader::reader = ReadAssetText;

// A reader set here receives the path without its extension, such as "Levels/12".
void LevelLoader::SetTextReader(TextReader textReader) {
    reader = std::move(textReader);
}
// This also puts the file reader back, so a reader set earlier through SetTextReader is dropped;
// set a custom reader after the folder, not before.
void LevelLoader::SetAssetFolder(const std::filesystem::path& folder) {
    AssetFolder() = folder;
    reader = ReadAssetText;
}

engine::Result<std::string> LevelLoader::ReadText(const std::string& path) {
    // An empty reader answers with an error instead of being called.
    return reader ? reader(path) : engine::Result<std::string>(engine::Fail("no text reader"));
}

// Empties the layers, the colour lists with their weights, the markers, the targets and their
// limits. The level number, grid size, tile names, moves, star scores, cake and target text keep
// their values.
void LevelLoader::Clear() {
    tileLayerData.clear();
    waffleLayerData.clear();
    itemLayerData.clear();
    cageLayerData.clear();
    usingCookies.clear();
    usingColors.clear();
    cookieWeight.clear();
    usingGingerbreads.clear();
    gingerbreadWeight.clear();
    gingerbreadMarkers.clear();
    collectibleCollectColumnMarkers.clear();
    collectibleCollectNodeMarkers.clear();
    collectibleGenerateMarkers.clear();
    maxGingerbread = 0;
    target1Type = target2Type = target3Type = target4Type = TARGET_TYPE::NONE;
    target1Amount = target2Amount = target3Amount = target4Amount = 0;
    target1Color = target2Color = target3Color = target4Color = 0;
    collectibleMaxOnBoard = 0;
    marshmallowMoreThanTarget = 0;
}

engine::Status LevelLoader::LoadLevel(bool debug) {
    // The debug number replaces `level` for good: it is still 999 after the call, even when the
    // load fails.
    if (debug) level = 999;
    const std::string path = "Levels/" + std::to_string(level);
    auto text = ReadText(path);
    if (!text) {
        std::cerr << "Can not load level data: " << path << ": " << text.error() << '\n';
        return engine::Fail(text.error());
    }
    // Parsing goes into a separate description, so a bad file leaves this one as it was. The
    // extension is added only for the messages.
    auto parsed = ParseLevel(*text, path + ".json");
    if (!parsed) {
        std::cerr << "Can not load level data: " << parsed.error() << '\n';
        return engine::Fail(parsed.error());
    }
    // The file's contents do not hold the level number, and the assignment below overwrites every
    // field, so the number is carried across it.
    const int number = level;
    *this = std::move(parsed).value();
    level = number;
    return engine::Ok{};
}

// Cell values are local tile ids plus one, which leaves 0 free for an empty cell: value 5 looks up
// tile "4". An id that is not in the table gives an empty word.
std::string LevelLoader::WordOf(int data) const {
    const auto it = names.find(std::to_string(data - 1));
    return it == names.end() ? std::string{} : it->second;
}

// Here and in the three conversions below, 0 is answered before the lookup, since WordOf would
// search for tile "-1".
TILE_TYPE LevelLoader::DataToTileType(int data) const {
    return data == 0 ? TILE_TYPE::NONE : LevelVocabulary::TileTypeOf(WordOf(data));
}
WAFFLE_TYPE LevelLoader::DataToWaffleType(int data) const {
    return data == 0 ? WAFFLE_TYPE::NONE : LevelVocabulary::WaffleTypeOf(WordOf(data));
}
ITEM_TYPE LevelLoader::DataToItemType(int data) const {
    return data == 0 ? ITEM_TYPE::NONE : LevelVocabulary::ItemTypeOf(WordOf(data));
}
CAGE_TYPE LevelLoader::DataToCageType(int data) const {
    return data == 0 ? CAGE_TYPE::NONE : LevelVocabulary::CageTypeOf(WordOf(data));
}
// The file's target codes are the enumerator values themselves, so renumbering TARGET_TYPE would
// change what existing levels ask for. Codes outside 1 … 13, such as 0 or 14, give NONE.
TARGET_TYPE LevelLoader::DataToTargetType(int code) {
    return code >= 1 && code <= 13 ? static_cast<TARGET_TYPE>(code) : TARGET_TYPE::NONE;
}

// The number of valid indices for BagAt, which takes 0 up to one less than this. Both must skip
// weights of 0 or less in the same way, or some indices would find no type.
int LevelLoader::BagSize(const std::vector<int>& weights) {
    int size = 0;
    for (const int weight : weights) size += weight > 0 ? weight : 0;
    return size;
}

// Finds the type whose share of the bag holds `index`. With weights 2, 0, 3, indices 0 and 1 give
// the first type and 2 … 4 the third: index 4 loses 2, and the remaining 2 is below 3. Index 5 is
// past the end and gives NONE.
ITEM_TYPE LevelLoader::BagAt(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights,
                             int index) {
    for (std::size_t i = 0; i < types.size() && i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (index < weights[i]) return types[i];
        index -= weights[i];
    }
    return ITEM_TYPE::NONE;
}

namespace {

// Reads the flag list `flagsKey` and its weights: the indices flagged 1 (only the first six
// colours count) with their weights.
struct Flagged {
    // Colour numbers from 1 to 6, in rising order; `weights` runs in step, so entry i of both
    // belongs to the same colour.
    std::vector<int> colors;
    std::vector<int> weights;
};

// The position in the list is the colour: flags "1,0,1" with weights "20,30,50" give colours 1 and
// 3 with weights 20 and 50.
engine::Result<Flagged> ReadFlagged(const Properties& properties, const std::string& flagsKey,
                                    const std::string& weightsKey) {
    auto flags = properties.RequiredList(flagsKey);
    if (!flags) return engine::Fail(flags.error());
    auto weights = properties.RequiredList(weightsKey);
    if (!weights) return engine::Fail(weights.error());
    // The loop reads the weights by flag position, so a shorter weight list would be read past its
    // end. Extra weights are ignored.
    if (weights->size() < flags->size()) {
        return properties.Error(weightsKey, "has fewer entries than \"" + flagsKey + "\"");
    }
    Flagged result;
    for (std::size_t i = 0; i < flags->size() && i < 6; ++i) {
        // The weight of a colour out of play is never used, whatever it says.
        if ((*flags)[i] != 1) continue;
        const int weight = (*weights)[i];
        if (weight < 0 || weight > kMaxWeight) {
            return properties.Error(weightsKey, "must hold weights in 0 … " + std::to_string(kMaxWeight));
        }
        result.colors.push_back(static_cast<int>(i) + 1);
        result.weights.push_back(weight);
    }
    // A single colour in play may have weight 0, but if all do, BagAt could not give any type.
    // Flags without a 1 end here too, because their sum is 0.
    if (LevelLoader::BagSize(result.weights) == 0) {
        return properties.Error(weightsKey, "gives no colour in play a positive weight");
    }
    return result;
}

}  // namespace

namespace {

// The error of a failed read, passed on as the caller's own.
template <typename T>
engine::Error Passed(const engine::Result<T>& failed) {
    return engine::Fail(failed.error());
}

// The first failure among reads made in order, or success: the reads of one part of a level
// are listed together and answered once. A read after a failed one writes only into a
// description that is thrown away.
engine::Status FirstFailure(std::initializer_list<engine::Status> reads) {
    // A braced list is evaluated in full, from left to right, before the call. All the reads have
    // therefore run by now, and the failure reported is the one listed first.
    for (const engine::Status& read : reads)
        if (!read) return Passed(read);
    return engine::Ok{};
}

}  // namespace

// Reads the parts of one level file into a description: the grid (its size and the tileset's
// words), the four cell layers, the rules (colours in play, gingerbread, moves, stars, markers
// and limits) and the four target slots.
struct LevelFileReader {
    // The document and the file name are only referred to, so both must outlive the reader;
    // ParseLevel keeps them for the whole run.
    const Json& root;
    const std::string& file;
    // The description being filled; ParseLevel moves it out only after every part has succeeded.
    LevelLoader level;
    long long firstGid = 1;  // the tileset's first global tile id
    // Set by Grid; LayerValues checks each layer against it and Layers sizes absent layers by it,
    // so Grid must run first.
    std::size_t cells = 0;

    engine::Status Grid() {
        // Each key is paired with the field it fills, so width and height share one check. Width
        // is the number of columns and height the number of rows.
        for (const auto& [key, side] : {std::pair{"width", &level.column}, std::pair{"height", &level.row}}) {
            if (!root.contains(key) || !root[key].is_number_integer() || root[key].get<long long>() < 1 ||
                root[key].get<long long>() > kMaxSide) {
                return engine::Fail(file + ": \"" + key + "\" must be a whole number in 1 … " +
                                    std::to_string(kMaxSide));
            }
            *side = root[key].get<int>();
        }
        // Both sides are known to be in 1 … 64 by now, so a board has at most 4096 cells.
        cells = static_cast<std::size_t>(level.column) * static_cast<std::size_t>(level.row);
        // Tileset: the first one, embedded, with its tiles' images.
        if (!root.contains("tilesets") || !root["tilesets"].is_array() || root["tilesets"].empty() ||
            !root["tilesets"][0].is_object()) {
            return engine::Fail(file + ": \"tilesets\" must be a list whose first entry is a tileset");
        }
        // Further tilesets are left unread, so cell ids are matched against the tiles of this one
        // alone.
        const Json& tileset = root["tilesets"][0];
        if (!tileset.contains("tiles")) {
            return engine::Fail(file + ": the tileset is not embedded (export with --embed-tilesets)");
        }
        // Without a "firstgid" the tileset counts from 1, the initial value of `firstGid`.
        if (tileset.contains("firstgid")) {
            if (!tileset["firstgid"].is_number_integer() || tileset["firstgid"].get<long long>() < 1 ||
                tileset["firstgid"].get<long long>() > INT32_MAX) {
                return engine::Fail(file + ": the tileset's \"firstgid\" must be a positive whole number");
            }
            firstGid = tileset["firstgid"].get<long long>();
        }
        auto names = ReadTileNames(tileset["tiles"], file);
        if (!names) return Passed(names);
        // The words have to be in the description before the layers are read: LayerValues checks
        // ids against them and the conversions look them up.
        level.names = std::move(names).value();
        return engine::Ok{};
    }

    // One value per cell, as a global id of a tileset starting at 1 (0: empty).
    engine::Result<std::vector<int>> LayerValues(const Json& layer, const std::string& name) const {
        if (!layer.contains("data") || !layer["data"].is_array()) {
            return engine::Fail(file + ": layer \"" + name + "\" needs its \"data\" as a list of tile ids");
        }
        if (layer["data"].size() != cells) {
            return engine::Fail(file + ": layer \"" + name + "\" has " +
                                std::to_string(layer["data"].size()) + " cells, the map " +
                                std::to_string(cells));
        }
        std::vector<int> values;
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const Json& value = layer["data"][cell];
            // A flipped tile has high bits set and can exceed an int, so the limit here is that of
            // an unsigned 32-bit number.
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > UINT32_MAX) {
                return engine::Fail(file + ": layer \"" + name + "\" cell " + std::to_string(cell) +
                                    " is not a tile id");
            }
            // Flips do not change which tile it is: 0x80000005 reads as 5. At most 29 bits remain,
            // so the value stored below fits an int.
            const long long gid = static_cast<long long>(value.get<std::uint32_t>() & ~kFlipBits);
            // Empty cells must be settled before the subtraction, which would make 0 a negative
            // local id and an error.
            if (gid == 0) {
                values.push_back(0);
                continue;
            }
            // With a first id of 101, global id 105 is local tile 4 and is stored as 5; WordOf
            // takes the one off again.
            const long long local = gid - firstGid;
            if (local < 0 || !level.names.contains(std::to_string(local))) {
                return engine::Fail(file + ": layer \"" + name + "\" cell " + std::to_string(cell) +
                                    " uses tile id " + std::to_string(gid) +
                                    ", which the tileset does not have");
            }
            values.push_back(static_cast<int>(local + 1));
        }
        return values;
    }

    // The four cell layers by name; the waffle and cage layers may be absent.
    engine::Status Layers() {
        if (!root.contains("layers") || !root["layers"].is_array()) {
            return engine::Fail(file + ": \"layers\" must be a list");
        }
        // The layers are collected by name first, so they may stand in any order in the file.
        std::map<std::string, std::vector<int>> layers;
        for (const auto& layer : root["layers"]) {
            if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string()) {
                return engine::Fail(file + ": every layer needs a \"name\"");
            }
            const std::string name = layer["name"].get<std::string>();
            // Layers with other names are skipped before their data is looked at, so a map may
            // carry extra ones.
            if (name != "tile_layer" && name != "waffle_layer" && name != "item_layer" &&
                name != "cage_layer")
                continue;
            if (layers.contains(name)) return engine::Fail(file + ": layer \"" + name + "\" appears twice");
            auto values = LayerValues(layer, name);
            if (!values) return Passed(values);
            layers[name] = std::move(values).value();
        }
        for (const char* required : {"tile_layer", "item_layer"}) {
            if (!layers.contains(required))
                return engine::Fail(file + ": layer \"" + required + "\" is missing");
        }
        for (const char* optional : {"waffle_layer", "cage_layer"}) {
            layers.try_emplace(optional, std::vector<int>(cells, 0));  // absent: no waffles or cages
        }
        // Values become types in file order, and each list has `cells` entries, so one index means
        // the same cell in all four.
        for (const int v : layers["tile_layer"]) level.tileLayerData.push_back(level.DataToTileType(v));
        for (const int v : layers["waffle_layer"]) level.waffleLayerData.push_back(level.DataToWaffleType(v));
        for (const int v : layers["item_layer"]) level.itemLayerData.push_back(level.DataToItemType(v));
        for (const int v : layers["cage_layer"]) level.cageLayerData.push_back(level.DataToCageType(v));
        return engine::Ok{};
    }

    // On failure the field stays untouched. On success it is always written, so an absent optional
    // key replaces any earlier value with 0.
    engine::Status Int(const Properties& properties, const std::string& key, int& field, bool required) {
        auto value = required ? properties.RequiredInt(key) : properties.OptionalInt(key);
        if (!value) return Passed(value);
        field = *value;
        return engine::Ok{};
    }
    engine::Status Markers(const Properties& properties, const std::string& key, std::vector<int>& field) {
        auto value = properties.OptionalMarkers(key);
        if (!value) return Passed(value);
        field = std::move(value).value();
        return engine::Ok{};
    }
    engine::Status Text(const Properties& properties, const std::string& key, std::string& field) {
        auto value = properties.RequiredText(key);
        if (!value) return Passed(value);
        field = std::move(value).value();
        return engine::Ok{};
    }

    // The cookies in play with their weights, and the gingerbread colours if any.
    engine::Status Colors(const Properties& properties) {
        // The cookie lists are required: a level without a cookie colour of positive weight fails
        // here.
        auto cookies = ReadFlagged(properties, "cookies", "cookies_weight");
        if (!cookies) return Passed(cookies);
        for (std::size_t i = 0; i < cookies->colors.size(); ++i) {
            // The three lists grow together, so one index gives a cookie's type, colour number and
            // weight.
            level.usingCookies.push_back(ItemRules::CookieOfColor(cookies->colors[i]));
            level.usingColors.push_back(cookies->colors[i]);
            level.cookieWeight.push_back(cookies->weights[i]);
        }
        // Gingerbread is optional, and without it the lists stay empty.
        if (!properties.HasValue("gingerbread")) return engine::Ok{};
        auto flags = properties.IntList("gingerbread", false);
        if (!flags) return Passed(flags);
        bool anyInPlay = false;
        // ReadFlagged fails when no colour gets a positive weight, so flags such as "0,0,0" have
        // to be recognised before it is called. The limit of six must match the one there.
        for (std::size_t i = 0; i < flags->size() && i < 6; ++i) anyInPlay |= (*flags)[i] == 1;
        // An empty weight list leaves the gingerbread out of play, as flags without a 1 do.
        const bool weightsEmpty =
            properties.Has("gingerbread_weight") && !properties.HasValue("gingerbread_weight");
        // A weight key that is absent rather than empty does not stop here: ReadFlagged reports it
        // as missing.
        if (!anyInPlay || weightsEmpty) return engine::Ok{};
        auto gingerbread = ReadFlagged(properties, "gingerbread", "gingerbread_weight");
        if (!gingerbread) return Passed(gingerbread);
        for (std::size_t i = 0; i < gingerbread->colors.size(); ++i) {
            level.usingGingerbreads.push_back(ItemRules::GingerbreadOfColor(gingerbread->colors[i]));
            level.gingerbreadWeight.push_back(gingerbread->weights[i]);
        }
        return engine::Ok{};
    }

    engine::Status Rules(const Properties& properties) {
        if (auto colors = Colors(properties); !colors) return colors;
        // The moves are read in this first group because their value has to be checked before the
        // remaining reads are made.
        if (auto status = FirstFailure({
                Int(properties, "gingerbread_max_on_board", level.maxGingerbread, false),
                Markers(properties, "gingerbread_generate_marker", level.gingerbreadMarkers),
                Int(properties, "moves", level.moves, true),
            });
            !status)
            return status;
        // A level without a move to make never ends.
        if (level.moves < 1) return properties.Error("moves", "must be at least 1");
        // The star scores, cake and target text must be present, or the level fails. Absent
        // markers become empty lists and the two absent limits become 0.
        return FirstFailure({
            Int(properties, "score_1_star", level.score1Star, true),
            Int(properties, "score_2_star", level.score2Star, true),
            Int(properties, "score_3_star", level.score3Star, true),
            Int(properties, "cake", level.cake, true),
            Text(properties, "target_text", level.targetText),
            Markers(properties, "collectible_collect_marker", level.collectibleCollectColumnMarkers),
            Markers(properties, "collectible_collect_node_marker", level.collectibleCollectNodeMarkers),
            Markers(properties, "collectible_generate_marker", level.collectibleGenerateMarkers),
            Int(properties, "collectible_max_on_board", level.collectibleMaxOnBoard, false),
            Int(properties, "marshmallow_more_than_target", level.marshmallowMoreThanTarget, false),
        });
    }

    // "target_1" … "target_4": "type,amount" or "type,amount,colour"; "0" or "" for none.
    engine::Status Targets(const Properties& properties) {
        // A slot points at the three fields of one target in `level`, so the loop can fill them by
        // number.
        struct Slot {
            TARGET_TYPE* type;
            int* amount;
            int* color;
        };
        const Slot slots[] = {{&level.target1Type, &level.target1Amount, &level.target1Color},
                              {&level.target2Type, &level.target2Amount, &level.target2Color},
                              {&level.target3Type, &level.target3Amount, &level.target3Color},
                              {&level.target4Type, &level.target4Amount, &level.target4Color}};
        for (int n = 1; n <= 4; ++n) {
            const std::string key = "target_" + std::to_string(n);
            // All four keys must exist, even when a slot is unused.
            auto target = properties.RequiredText(key);
            if (!target) return Passed(target);
            const auto items = Split(*target);
            // The test is the missing comma, so any single item leaves the slot as it was.
            if (items.size() < 2) continue;  // an empty slot ("0" or "")
            if (items.size() > 3)
                return properties.Error(key, "must be \"type,amount\" or \"type,amount,colour\"");
            // The zeros stand in for a colour that is not given: "3,20" means code 3, amount 20
            // and colour 0. The limit of three items above keeps the index inside the array.
            int numbers[3] = {0, 0, 0};
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto number = ParseInt(items[i]);
                if (!number)
                    return properties.Error(
                        key, "has the item \"" + std::string(items[i]) + "\", which is not a whole number");
                numbers[i] = *number;
            }
            // Only the amount is checked; an unknown type code becomes NONE and no error.
            if (numbers[1] < 0) return properties.Error(key, "asks for a negative amount");
            *slots[n - 1].type = LevelLoader::DataToTargetType(numbers[0]);
            *slots[n - 1].amount = numbers[1];
            *slots[n - 1].color = numbers[2];
        }
        return engine::Ok{};
    }
};

// Works on text alone, without the reader or any existing level, and leaves the level number to
// the caller. `file` is used only in messages.
engine::Result<LevelLoader> LevelLoader::ParseLevel(const std::string& text, const std::string& file) {
    auto parsed = engine::ParseJson<Json>(text);
    if (!parsed) return engine::Fail(file + ": " + parsed.error());
    const Json& root = *parsed;
    if (!root.is_object()) return engine::Fail(file + ": the top level must be an object");
    // From here the reader refers to `root`, which lives inside `parsed`, so `parsed` has to stay
    // in place until the end.
    LevelFileReader reader{root, file};
    if (auto grid = reader.Grid(); !grid) return Passed(grid);
    if (auto layers = reader.Layers(); !layers) return Passed(layers);
    if (!root.contains("properties")) return engine::Fail(file + ": \"properties\" is missing");
    auto properties = Properties::From(root["properties"], file);
    if (!properties) return Passed(properties);
    if (auto rules = reader.Rules(*properties); !rules) return Passed(rules);
    if (auto targets = reader.Targets(*properties); !targets) return Passed(targets);
    // The move has to be written out, because a member of a local object is not moved by a plain
    // return and the whole description would be copied.
    return std::move(reader.level);
}

}  // namespace board
