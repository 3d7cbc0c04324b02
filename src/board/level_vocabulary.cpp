/*
 * Translates between cell-content enumerators and tile words, with the WordOf overloads as the
 * source for both directions. The waffle and item decoders build the word of each candidate value
 * and compare it, so a word changed in WordOf is decoded under its new spelling without a second
 * edit. Tiles share one array both ways, while the cage word is spelled out separately in its
 * encoder, in its decoder. The code keeps no state, so calls can come in any order.
 */
#include "board/level_vocabulary.h"

#include "board/item_rules.h"

namespace board {
namespace {

// Indexed by the TILE_TYPE value, so the order must follow the enumerator; the bound 4 is repeated
// in WordOf, TileTypeOf and AllWords and has to change with the array.
constexpr std::string_view kTileWords[] = {"none_tile", "pass_through_tile", "light_tile", "dark_tile"};

std::string Numbered(std::string_view stem, int n) {
    return std::string(stem) + std::to_string(n);
}

}  // namespace

std::string LevelVocabulary::WordOf(TILE_TYPE type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < 4 ? std::string(kTileWords[v]) : std::string{};
}

std::string LevelVocabulary::WordOf(WAFFLE_TYPE type) {
    const int v = static_cast<int>(type);
    return v >= 1 && v <= 3 ? Numbered("waffle_", v) : std::string{};
}

std::string LevelVocabulary::WordOf(CAGE_TYPE type) {
    return type == CAGE_TYPE::CAGE_1 ? "cage_1" : std::string{};
}

// The colour word is the stem for coloured pieces. For collectibles ColorOf yields their number
// instead, so 12 gives "collectible_12".
std::string LevelVocabulary::WordOf(ITEM_TYPE type) {
    const int color = ItemRules::ColorOf(type);
    const std::string word(ItemRules::ColorWord(color));
    if (ItemRules::IsCookie(type)) return word;
    if (ItemRules::IsColumnBreaker(type)) return word + "_column_breaker";
    if (ItemRules::IsRowBreaker(type)) return word + "_row_breaker";
    if (ItemRules::IsBombBreaker(type)) return word + "_bomb_breaker";
    if (ItemRules::IsXBreaker(type)) return word + "_x_breaker";
    if (ItemRules::IsGingerbread(type)) return word + "_gingerbread";
    if (ItemRules::IsRockCandy(type)) return word + "_rock_candy";
    if (ItemRules::IsCollectible(type)) return Numbered("collectible_", color);
    if (ItemRules::IsChocolate(type)) {
        // Layers are counted from CHOCOLATE_1_LAYER, which gives 0 + 1 = "chocolate_1"; this needs
        // the chocolate enumerators to be consecutive.
        return Numbered("chocolate_",
                        static_cast<int>(type) - static_cast<int>(ITEM_TYPE::CHOCOLATE_1_LAYER) + 1);
    }
    switch (type) {
        case ITEM_TYPE::COOKIE_RAMDOM:
            return "random_item";
        case ITEM_TYPE::COOKIE_RAINBOW:
            return "rainbow";
        case ITEM_TYPE::MARSHMALLOW:
            return "marshmallow";
        case ITEM_TYPE::GINGERBREAD_RANDOM:
            return "generic_gingerbread";
        case ITEM_TYPE::ROCK_CANDY_RANDOM:
            return "generic_rock_candy";
        default:
            return {};
    }
}

TILE_TYPE LevelVocabulary::TileTypeOf(std::string_view word) {
    for (int v = 0; v < 4; ++v) {
        if (kTileWords[v] == word) return static_cast<TILE_TYPE>(v);
    }
    return TILE_TYPE::NONE;
}

WAFFLE_TYPE LevelVocabulary::WaffleTypeOf(std::string_view word) {
    for (int v = 1; v <= 3; ++v) {
        if (WordOf(static_cast<WAFFLE_TYPE>(v)) == word) return static_cast<WAFFLE_TYPE>(v);
    }
    return WAFFLE_TYPE::NONE;
}

CAGE_TYPE LevelVocabulary::CageTypeOf(std::string_view word) {
    return word == "cage_1" ? CAGE_TYPE::CAGE_1 : CAGE_TYPE::NONE;
}

ITEM_TYPE LevelVocabulary::ItemTypeOf(std::string_view word) {
    // Types without a word encode as "", so without this test an empty word would match the first
    // of them.
    if (word.empty()) return ITEM_TYPE::NONE;
    for (int v = 1; v < kItemTypeCount; ++v) {
        if (WordOf(static_cast<ITEM_TYPE>(v)) == word) return static_cast<ITEM_TYPE>(v);
    }
    return ITEM_TYPE::NONE;
}

std::vector<std::string> LevelVocabulary::AllWords() {
    std::vector<std::string> words;
    for (int v = 0; v < 4; ++v) words.push_back(WordOf(static_cast<TILE_TYPE>(v)));
    for (int v = 1; v <= 3; ++v) words.push_back(WordOf(static_cast<WAFFLE_TYPE>(v)));
    words.push_back(WordOf(CAGE_TYPE::CAGE_1));
    // Wordless types still add "", which keeps positions fixed: 4 tiles, 3 waffles and 1 cage come
    // first, so item value v sits at index 7 + v.
    for (int v = 1; v < kItemTypeCount; ++v) words.push_back(WordOf(static_cast<ITEM_TYPE>(v)));
    return words;
}

}  // namespace board
