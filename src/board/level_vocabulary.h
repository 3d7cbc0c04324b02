#pragma once
// The tile words of level files: each tileset picture is named after the cell content it
// paints ("light_tile", "waffle_2", "orange_x_breaker", "collectible_12").
#include "board/piece_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace board {

class LevelVocabulary {
  public:
    // Decoders of one layer; a word the layer does not know gives the enumerator 0.
    static TILE_TYPE TileTypeOf(std::string_view word);
    static WAFFLE_TYPE WaffleTypeOf(std::string_view word);
    static CAGE_TYPE CageTypeOf(std::string_view word);
    static ITEM_TYPE ItemTypeOf(std::string_view word);

    // The word that paints a value; "" for values no tile paints (NONE, breakers' blanks).
    static std::string WordOf(TILE_TYPE type);
    static std::string WordOf(WAFFLE_TYPE type);
    static std::string WordOf(CAGE_TYPE type);
    static std::string WordOf(ITEM_TYPE type);

    // Every word in a fixed order: tiles, waffles, cage, then pieces by type value.
    static std::vector<std::string> AllWords();
};

}  // namespace board
