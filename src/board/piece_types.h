#pragma once
// The small enumerations of the board: piece types, cell layers, targets, breaker effects,
// boosters and board states, with their enumerator names for dumps and tools.
#include <optional>
#include <string_view>

namespace board {

enum class ITEM_TYPE : int {
    NONE = 0,
    COOKIE_RAMDOM = 1,  // placeholder: a plain cookie of a random colour is created instead
    COOKIE_RAINBOW = 2,
    COOKIE_1 = 3,
    COOKIE_1_COLUMN_BREAKER,
    COOKIE_1_ROW_BREAKER,
    COOKIE_1_BOMB_BREAKER,
    COOKIE_2 = 7,
    COOKIE_2_COLUMN_BREAKER,
    COOKIE_2_ROW_BREAKER,
    COOKIE_2_BOMB_BREAKER,
    COOKIE_3 = 11,
    COOKIE_3_COLUMN_BREAKER,
    COOKIE_3_ROW_BREAKER,
    COOKIE_3_BOMB_BREAKER,
    COOKIE_4 = 15,
    COOKIE_4_COLUMN_BREAKER,
    COOKIE_4_ROW_BREAKER,
    COOKIE_4_BOMB_BREAKER,
    COOKIE_5 = 19,
    COOKIE_5_COLUMN_BREAKER,
    COOKIE_5_ROW_BREAKER,
    COOKIE_5_BOMB_BREAKER,
    COOKIE_6 = 23,
    COOKIE_6_COLUMN_BREAKER,
    COOKIE_6_ROW_BREAKER,
    COOKIE_6_BOMB_BREAKER,
    MARSHMALLOW = 27,
    GINGERBREAD_RANDOM = 28,  // placeholder
    GINGERBREAD_1 = 29,
    GINGERBREAD_2,
    GINGERBREAD_3,
    GINGERBREAD_4,
    GINGERBREAD_5,
    GINGERBREAD_6,
    CHOCOLATE_1_LAYER = 35,
    CHOCOLATE_2_LAYER,
    CHOCOLATE_3_LAYER,
    CHOCOLATE_4_LAYER,
    CHOCOLATE_5_LAYER,
    CHOCOLATE_6_LAYER,
    ROCK_CANDY_RANDOM = 41,  // placeholder
    ROCK_CANDY_1 = 42,
    ROCK_CANDY_2,
    ROCK_CANDY_3,
    ROCK_CANDY_4,
    ROCK_CANDY_5,
    ROCK_CANDY_6,
    COOKIE_1_X_BREAKER = 48,
    COOKIE_2_X_BREAKER,
    COOKIE_3_X_BREAKER,
    COOKIE_4_X_BREAKER,
    COOKIE_5_X_BREAKER,
    COOKIE_6_X_BREAKER,
    COLLECTIBLE_1 = 54,
    COLLECTIBLE_2,
    COLLECTIBLE_3,
    COLLECTIBLE_4,
    COLLECTIBLE_5,
    COLLECTIBLE_6,
    COLLECTIBLE_7,
    COLLECTIBLE_8,
    COLLECTIBLE_9,
    COLLECTIBLE_10,
    COLLECTIBLE_11,
    COLLECTIBLE_12,
    COLLECTIBLE_13,
    COLLECTIBLE_14,
    COLLECTIBLE_15,
    COLLECTIBLE_16,
    COLLECTIBLE_17,
    COLLECTIBLE_18,
    COLLECTIBLE_19,
    COLLECTIBLE_20,
};
inline constexpr int kItemTypeCount = 74;

enum class TILE_TYPE : int { NONE = 0, PASS_THROUGH = 1, LIGHT_TILE = 2, DARD_TILE = 3 };
enum class WAFFLE_TYPE : int { NONE = 0, WAFFLE_1 = 1, WAFFLE_2 = 2, WAFFLE_3 = 3 };
enum class CAGE_TYPE : int { NONE = 0, CAGE_1 = 1 };

enum class TARGET_TYPE : int {
    NONE = 0,
    SCORE = 1,
    COOKIE = 2,
    MARSHMALLOW = 3,
    WAFFLE = 4,
    COLLECTIBLE = 5,
    COLUMN_ROW_BREAKER = 6,
    BOMB_BREAKER = 7,
    X_BREAKER = 8,
    CAGE = 9,
    RAINBOW = 10,
    GINGERBREAD = 11,
    CHOCOLATE = 12,
    ROCK_CANDY = 13,
};

// How a breaker goes off; NONE marks a breaker whose effect its combination partner took over.
enum class BREAKER_EFFECT : int {
    NORMAL = 0,
    BIG_ROW_BREAKER = 1,
    BIG_COLUMN_BREAKER = 2,
    CROSS = 3,
    CROSS_X_BREAKER = 4,
    BOMB_X_BREAKER = 5,
    NONE = 6,
};

// 1 … 5 are the in-game boosters, 6 … 8 the begin boosters.
enum class BOOSTER_TYPE : int {
    NONE = 0,
    SINGLE_BREAKER = 1,
    COLUMN_BREAKER = 2,
    ROW_BREAKER = 3,
    RAINBOW_BREAKER = 4,
    OVEN_BREAKER = 5,
    BEGIN_FIVE_MOVES = 6,
    BEGIN_RAINBOW_BREAKER = 7,
    BEGIN_BOMB_BREAKER = 8,
};

enum class GAME_STATE : int {
    PREPARING_LEVEL = 0,
    WAITING_USER_SWAP = 1,
    PRE_WIN_AUTO_PLAYING = 2,
    OPENING_POPUP = 3,
    NO_MATCHES_REGENERATING = 4,
    DESTROYING_ITEMS = 5,
};

// Enumerator names ("COOKIE_3_X_BREAKER"); a value outside the enumeration gives "".
std::string_view ToString(ITEM_TYPE value);
std::string_view ToString(TILE_TYPE value);
std::string_view ToString(WAFFLE_TYPE value);
std::string_view ToString(CAGE_TYPE value);
std::string_view ToString(TARGET_TYPE value);
std::string_view ToString(BREAKER_EFFECT value);
std::string_view ToString(BOOSTER_TYPE value);
std::string_view ToString(GAME_STATE value);

// The value of an enumerator name; none for a name the enumeration does not have.
template <typename Enum>
std::optional<Enum> FromString(std::string_view name);

}  // namespace board
