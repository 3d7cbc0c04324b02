/*
 * Turns per-level overrides from JSON text into a map and back into text. The table kKeys serves
 * both directions: the parser finds a name's field and range in it, and the writer walks it for
 * the order of the keys. The star scores are handled apart in both, being an array of three.
 * Parsing stops at the first error, and LoadOverrides adds the file's path to it.
 */
#include "level_overrides.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace levels {
namespace {

using Json = nlohmann::ordered_json;

// A whole-number override: its JSON name, the member it fills and the range accepted, both ends
// included.
struct Key {
    const char* name;
    std::optional<int> LevelOverrides::*field;
    int min, max;
};

constexpr Key kKeys[] = {
    {"moves", &LevelOverrides::moves, 5, 60},
    {"colors", &LevelOverrides::colors, 3, 6},
    {"amount", &LevelOverrides::amount, 10, 400},
    {"waffle_layers", &LevelOverrides::waffleLayers, 1, 3},
    {"chocolate_layers", &LevelOverrides::chocolateLayers, 1, 6},
};

// The whole text must be a number from 1 up. from_chars skips no blanks and the end is compared,
// so "12" gives 12 while "12a", " 12" and "0" give nothing.
std::optional<int> LevelNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

}  // namespace

engine::Result<PackOverrides> ParseOverrides(const std::string& text) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return engine::Fail("the overrides are not a JSON object");
    PackOverrides pack;
    for (const auto& [levelText, entry] : root.items()) {
        const auto level = LevelNumber(levelText);
        if (!level) return engine::Fail("'" + levelText + "' is not a level number");
        const std::string where = "level " + levelText + ": ";
        if (!entry.is_object()) return engine::Fail(where + "the overrides are not an object");
        LevelOverrides overrides;
        for (const auto& [name, value] : entry.items()) {
            if (name == "stars") {
                if (!value.is_array() || value.size() != 3 || !value[0].is_number_integer() ||
                    !value[1].is_number_integer() || !value[2].is_number_integer())
                    return engine::Fail(where + "stars are three whole scores");
                const std::array<int, 3> stars = {value[0].get<int>(), value[1].get<int>(),
                                                  value[2].get<int>()};
                if (!(0 < stars[0] && stars[0] < stars[1] && stars[1] < stars[2]))
                    return engine::Fail(where + "the star scores must rise from above 0");
                overrides.stars = stars;
                continue;
            }
            const Key* key = nullptr;
            for (const Key& candidate : kKeys)
                if (name == candidate.name) key = &candidate;
            if (!key) return engine::Fail(where + "no override named '" + name + "'");
            // The type is tested before get, so 24.0, which parses as a floating-point number, is
            // refused like a text.
            if (!value.is_number_integer() || value.get<int>() < key->min || value.get<int>() > key->max)
                return engine::Fail(where + name + " must be a whole number in " + std::to_string(key->min) +
                                    " … " + std::to_string(key->max));
            overrides.*(key->field) = value.get<int>();
        }
        // An empty object still makes an entry, with no field set; OverridesText leaves such an
        // entry out.
        pack[*level] = overrides;
    }
    return pack;
}

engine::Result<PackOverrides> LoadOverrides(const std::filesystem::path& file) {
    // An existing but empty file is another matter: its text is not JSON, so parsing fails.
    if (!std::filesystem::exists(file)) return PackOverrides{};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto pack = ParseOverrides(text.str());
    if (!pack) return engine::Fail(file.string() + ": " + pack.error());
    return pack;
}

std::string OverridesText(const PackOverrides& overrides) {
    std::string text = "{";
    bool first = true;
    for (const auto& [level, entry] : overrides) {
        // ordered_json keeps the order of insertion, so the keys follow kKeys and the stars come
        // last.
        Json line = Json::object();
        for (const Key& key : kKeys)
            if (entry.*(key.field)) line[key.name] = *(entry.*(key.field));
        if (entry.stars) line["stars"] = *entry.stars;
        if (line.empty()) continue;
        text += std::string(first ? "\n" : ",\n") + "  \"" + std::to_string(level) + "\": " + line.dump();
        // Cleared only once a line is written, so skipped entries leave no stray comma and a pack
        // without any line ends as "{}".
        first = false;
    }
    return text + (first ? "}\n" : "\n}\n");
}

}  // namespace levels
