/*
 * Turns the values of the board's enumerations into their enumerator names and back. Both
 * directions share one table per enumeration, picked at compile time through Names, in which the
 * position of a name is its value. An enumerator that is added or moved therefore needs its name
 * at the same position, or both directions go wrong together. The returned views point at string
 * literals and stay valid for the whole run.
 */
#include "board/piece_types.h"

#include <array>
#include <span>

namespace board {
namespace {

// Enumerator names indexed by value; every enumeration here runs from 0 without gaps.
constexpr std::string_view kItemNames[] = {
    "NONE",
    "COOKIE_RAMDOM",
    "COOKIE_RAINBOW",
    "COOKIE_1",
    "COOKIE_1_COLUMN_BREAKER",
    "COOKIE_1_ROW_BREAKER",
    "COOKIE_1_BOMB_BREAKER",
    "COOKIE_2",
    "COOKIE_2_COLUMN_BREAKER",
    "COOKIE_2_ROW_BREAKER",
    "COOKIE_2_BOMB_BREAKER",
    "COOKIE_3",
    "COOKIE_3_COLUMN_BREAKER",
    "COOKIE_3_ROW_BREAKER",
    "COOKIE_3_BOMB_BREAKER",
    "COOKIE_4",
    "COOKIE_4_COLUMN_BREAKER",
    "COOKIE_4_ROW_BREAKER",
    "COOKIE_4_BOMB_BREAKER",
    "COOKIE_5",
    "COOKIE_5_COLUMN_BREAKER",
    "COOKIE_5_ROW_BREAKER",
    "COOKIE_5_BOMB_BREAKER",
    "COOKIE_6",
    "COOKIE_6_COLUMN_BREAKER",
    "COOKIE_6_ROW_BREAKER",
    "COOKIE_6_BOMB_BREAKER",
    "MARSHMALLOW",
    "GINGERBREAD_RANDOM",
    "GINGERBREAD_1",
    "GINGERBREAD_2",
    "GINGERBREAD_3",
    "GINGERBREAD_4",
    "GINGERBREAD_5",
    "GINGERBREAD_6",
    "CHOCOLATE_1_LAYER",
    "CHOCOLATE_2_LAYER",
    "CHOCOLATE_3_LAYER",
    "CHOCOLATE_4_LAYER",
    "CHOCOLATE_5_LAYER",
    "CHOCOLATE_6_LAYER",
    "ROCK_CANDY_RANDOM",
    "ROCK_CANDY_1",
    "ROCK_CANDY_2",
    "ROCK_CANDY_3",
    "ROCK_CANDY_4",
    "ROCK_CANDY_5",
    "ROCK_CANDY_6",
    "COOKIE_1_X_BREAKER",
    "COOKIE_2_X_BREAKER",
    "COOKIE_3_X_BREAKER",
    "COOKIE_4_X_BREAKER",
    "COOKIE_5_X_BREAKER",
    "COOKIE_6_X_BREAKER",
    "COLLECTIBLE_1",
    "COLLECTIBLE_2",
    "COLLECTIBLE_3",
    "COLLECTIBLE_4",
    "COLLECTIBLE_5",
    "COLLECTIBLE_6",
    "COLLECTIBLE_7",
    "COLLECTIBLE_8",
    "COLLECTIBLE_9",
    "COLLECTIBLE_10",
    "COLLECTIBLE_11",
    "COLLECTIBLE_12",
    "COLLECTIBLE_13",
    "COLLECTIBLE_14",
    "COLLECTIBLE_15",
    "COLLECTIBLE_16",
    "COLLECTIBLE_17",
    "COLLECTIBLE_18",
    "COLLECTIBLE_19",
    "COLLECTIBLE_20",
};
// The names must be spelled exactly as the enumerators, odd spellings included: FromString finds
// "DARD_TILE" but not "DARK_TILE".
constexpr std::string_view kTileNames[] = {
    "NONE",
    "PASS_THROUGH",
    "LIGHT_TILE",
    "DARD_TILE",
};
constexpr std::string_view kWaffleNames[] = {
    "NONE",
    "WAFFLE_1",
    "WAFFLE_2",
    "WAFFLE_3",
};
constexpr std::string_view kCageNames[] = {
    "NONE",
    "CAGE_1",
};
// Read row by row: the second row starts at 7 with BOMB_BREAKER, which puts GINGERBREAD at 11.
constexpr std::string_view kTargetNames[] = {
    "NONE",         "SCORE",     "COOKIE", "MARSHMALLOW", "WAFFLE",      "COLLECTIBLE", "COLUMN_ROW_BREAKER",
    "BOMB_BREAKER", "X_BREAKER", "CAGE",   "RAINBOW",     "GINGERBREAD", "CHOCOLATE",   "ROCK_CANDY",
};
// NONE stands last here because its value is 6; value 0 is NORMAL.
constexpr std::string_view kBreakerEffectNames[] = {
    "NORMAL", "BIG_ROW_BREAKER", "BIG_COLUMN_BREAKER", "CROSS", "CROSS_X_BREAKER", "BOMB_X_BREAKER", "NONE",
};
constexpr std::string_view kBoosterNames[] = {
    "NONE",         "SINGLE_BREAKER",   "COLUMN_BREAKER",        "ROW_BREAKER",        "RAINBOW_BREAKER",
    "OVEN_BREAKER", "BEGIN_FIVE_MOVES", "BEGIN_RAINBOW_BREAKER", "BEGIN_BOMB_BREAKER",
};
// There is no NONE in this enumeration, so a zero value reads as PREPARING_LEVEL.
constexpr std::string_view kGameStateNames[] = {
    "PREPARING_LEVEL", "WAITING_USER_SWAP",       "PRE_WIN_AUTO_PLAYING",
    "OPENING_POPUP",   "NO_MATCHES_REGENERATING", "DESTROYING_ITEMS",
};

// Stops the build when an item name is added or dropped without its enumerator count, 74. It
// compares lengths only, so two swapped names would still pass.
static_assert(std::size(kItemNames) == kItemTypeCount);

// Declared without a body on purpose of the lookup: an enumeration that has no specialisation
// below fails to compile instead of yielding empty names at run time.
template <typename Enum>
struct Names;
// The span only refers to the array, which lives as long as the program, and hides its length, so
// NameOf and FromString work with tables of different sizes.
template <>
struct Names<ITEM_TYPE> {
    static constexpr std::span<const std::string_view> table{kItemNames};
};
template <>
struct Names<TILE_TYPE> {
    static constexpr std::span<const std::string_view> table{kTileNames};
};
template <>
struct Names<WAFFLE_TYPE> {
    static constexpr std::span<const std::string_view> table{kWaffleNames};
};
template <>
struct Names<CAGE_TYPE> {
    static constexpr std::span<const std::string_view> table{kCageNames};
};
template <>
struct Names<TARGET_TYPE> {
    static constexpr std::span<const std::string_view> table{kTargetNames};
};
template <>
struct Names<BREAKER_EFFECT> {
    static constexpr std::span<const std::string_view> table{kBreakerEffectNames};
};
template <>
struct Names<BOOSTER_TYPE> {
    static constexpr std::span<const std::string_view> table{kBoosterNames};
};
template <>
struct Names<GAME_STATE> {
    static constexpr std::span<const std::string_view> table{kGameStateNames};
};

template <typename Enum>
std::string_view NameOf(Enum value) {
    const auto index = static_cast<int>(value);
    const auto table = Names<Enum>::table;
    // An enumeration based on int can hold any int after a cast, hence both bounds: 11 gives
    // "COOKIE_3", while -1 and 74 give an empty view.
    if (index < 0 || index >= static_cast<int>(table.size())) return {};
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

// The argument's type selects the table, so value 1 is "SCORE" for a TARGET_TYPE and "WAFFLE_1"
// for a WAFFLE_TYPE. Each overload opens one enumeration of the file-local NameOf to other source
// files.
std::string_view ToString(ITEM_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(TILE_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(WAFFLE_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(CAGE_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(TARGET_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(BREAKER_EFFECT value) {
    return NameOf(value);
}
std::string_view ToString(BOOSTER_TYPE value) {
    return NameOf(value);
}
std::string_view ToString(GAME_STATE value) {
    return NameOf(value);
}

// Compares the whole name, case included, from the front of the table. "COOKIE_3" stops at index
// 11 and gives that value; "cookie_3" runs through all 74 item names and gives nullopt.
template <typename Enum>
std::optional<Enum> FromString(std::string_view name) {
    const auto table = Names<Enum>::table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The index can be cast straight to the enumeration because the tables start at 0 and have
        // no gaps.
        if (table[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// The template's body is only visible in this source file, so other files can link just the
// versions instantiated here. A new enumeration needs a line here besides its table and its Names
// entry, or callers of FromString fail at link time.
template std::optional<ITEM_TYPE> FromString<ITEM_TYPE>(std::string_view);
template std::optional<TILE_TYPE> FromString<TILE_TYPE>(std::string_view);
template std::optional<WAFFLE_TYPE> FromString<WAFFLE_TYPE>(std::string_view);
template std::optional<CAGE_TYPE> FromString<CAGE_TYPE>(std::string_view);
template std::optional<TARGET_TYPE> FromString<TARGET_TYPE>(std::string_view);
template std::optional<BREAKER_EFFECT> FromString<BREAKER_EFFECT>(std::string_view);
template std::optional<BOOSTER_TYPE> FromString<BOOSTER_TYPE>(std::string_view);
template std::optional<GAME_STATE> FromString<GAME_STATE>(std::string_view);

}  // namespace board
