#pragma once
// Pure rules of a piece type: its kind, colour, whether it matches, moves or can be
// destroyed, and the members of its colour family. The scene piece `Item` inherits them,
// so `Item::IsCookie(type)` reads as the piece's own rule.
#include "board/piece_types.h"
#include "engine/math.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace board {

namespace detail {
constexpr int V(ITEM_TYPE t) {
    return static_cast<int>(t);
}
constexpr bool InRange(ITEM_TYPE t, ITEM_TYPE first, ITEM_TYPE last) {
    return V(t) >= V(first) && V(t) <= V(last);
}
// Offset of a type inside the block of four (cookie, column, row, bomb) of its colour;
// -1 outside the blocks.
constexpr int BlockOffset(ITEM_TYPE t) {
    return InRange(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) ? (V(t) - 3) % 4 : -1;
}
}  // namespace detail

class ItemRules {
  public:
    static constexpr bool IsCookie(ITEM_TYPE check);  // the six plain cookies
    static constexpr bool IsCollectible(ITEM_TYPE check);
    static constexpr bool IsGingerbread(ITEM_TYPE check);  // coloured gingerbread, not the placeholder
    static constexpr bool IsMarshmallow(ITEM_TYPE check);
    static constexpr bool IsChocolate(ITEM_TYPE check);
    static constexpr bool IsRockCandy(ITEM_TYPE check);  // coloured rock candy, not the placeholder
    static constexpr bool IsColumnBreaker(ITEM_TYPE check);
    static constexpr bool IsRowBreaker(ITEM_TYPE check);
    static constexpr bool IsBombBreaker(ITEM_TYPE check);
    static constexpr bool IsXBreaker(ITEM_TYPE check);
    static constexpr bool IsBreaker(ITEM_TYPE check);  // column, row, bomb or X breaker; not the rainbow

    // By type alone; a caged piece is immovable whatever its type (the cell decides that).
    static constexpr bool Matchable(ITEM_TYPE check);
    static constexpr bool Movable(ITEM_TYPE check);
    static constexpr bool Destroyable(ITEM_TYPE check);

    // What the board scans ask of every cell, one bit each, in one table read:
    // Traits(type) & kMatchable is Matchable(type), and so on. None outside the enumeration.
    enum Trait : std::uint8_t { kMatchable = 1, kMovableType = 2, kRainbow = 4, kBreaker = 8 };
    static std::uint8_t Traits(ITEM_TYPE check);

    // The `color` a piece of this type carries: 1 … 6 for cookies, breakers, gingerbread and
    // rock candy, the collectible's number 1 … 20, otherwise 0.
    static constexpr int ColorOf(ITEM_TYPE check);

    // Members of the colour family (plain cookie and its four breakers); NONE for any type
    // outside a family.
    static ITEM_TYPE GetCookie(ITEM_TYPE check);
    static ITEM_TYPE GetColumnBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetRowBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetBombBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetXBreaker(ITEM_TYPE check);
    // Row breaker for a mostly horizontal swap (|x| > |y|), otherwise the column breaker.
    static ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, engine::Vec3 direction);

    // The typed piece of colour 1 … 6; NONE for any other number.
    static ITEM_TYPE CookieOfColor(int color);
    static ITEM_TYPE GingerbreadOfColor(int color);
    static ITEM_TYPE RockCandyOfColor(int color);

    // "blue" … "yellow" for colours 1 … 6 (resource and level tile names), "" otherwise.
    static std::string_view ColorWord(int color);
    // "Blue" … "Yellow" for colours 1 … 6 (effect resource names), "" otherwise.
    static std::string_view EffectColorWord(int color);

  private:
    // Colour 1 … 6 of a member of a cookie family, 0 for anything else.
    static constexpr int FamilyColor(ITEM_TYPE check);
};

// Inline: the scans and drops ask these for every cell, many times a move.
constexpr bool ItemRules::IsCookie(ITEM_TYPE check) {
    return detail::BlockOffset(check) == 0;
}
constexpr bool ItemRules::IsColumnBreaker(ITEM_TYPE check) {
    return detail::BlockOffset(check) == 1;
}
constexpr bool ItemRules::IsRowBreaker(ITEM_TYPE check) {
    return detail::BlockOffset(check) == 2;
}
constexpr bool ItemRules::IsBombBreaker(ITEM_TYPE check) {
    return detail::BlockOffset(check) == 3;
}
constexpr bool ItemRules::IsXBreaker(ITEM_TYPE check) {
    return detail::InRange(check, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER);
}
constexpr bool ItemRules::IsBreaker(ITEM_TYPE check) {
    return detail::BlockOffset(check) > 0 || IsXBreaker(check);
}

constexpr bool ItemRules::IsCollectible(ITEM_TYPE check) {
    return detail::InRange(check, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20);
}
constexpr bool ItemRules::IsGingerbread(ITEM_TYPE check) {
    return detail::InRange(check, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6);
}
constexpr bool ItemRules::IsMarshmallow(ITEM_TYPE check) {
    return check == ITEM_TYPE::MARSHMALLOW;
}
constexpr bool ItemRules::IsChocolate(ITEM_TYPE check) {
    return detail::InRange(check, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER);
}
constexpr bool ItemRules::IsRockCandy(ITEM_TYPE check) {
    return detail::InRange(check, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6);
}

constexpr bool ItemRules::Matchable(ITEM_TYPE check) {
    return FamilyColor(check) != 0 || IsGingerbread(check);
}
constexpr bool ItemRules::Movable(ITEM_TYPE check) {
    return check == ITEM_TYPE::COOKIE_RAINBOW || FamilyColor(check) != 0 || IsMarshmallow(check) ||
           IsGingerbread(check) || IsCollectible(check);
}
constexpr bool ItemRules::Destroyable(ITEM_TYPE check) {
    return check == ITEM_TYPE::COOKIE_RAINBOW || FamilyColor(check) != 0 || IsMarshmallow(check) ||
           IsGingerbread(check) || IsChocolate(check) || IsRockCandy(check);
}

constexpr int ItemRules::FamilyColor(ITEM_TYPE check) {
    if (detail::BlockOffset(check) >= 0) return (detail::V(check) - 3) / 4 + 1;
    if (IsXBreaker(check)) return detail::V(check) - detail::V(ITEM_TYPE::COOKIE_1_X_BREAKER) + 1;
    return 0;
}

constexpr int ItemRules::ColorOf(ITEM_TYPE check) {
    if (const int family = FamilyColor(check)) return family;
    if (IsGingerbread(check)) return detail::V(check) - detail::V(ITEM_TYPE::GINGERBREAD_1) + 1;
    if (IsRockCandy(check)) return detail::V(check) - detail::V(ITEM_TYPE::ROCK_CANDY_1) + 1;
    if (IsCollectible(check)) return detail::V(check) - detail::V(ITEM_TYPE::COLLECTIBLE_1) + 1;
    return 0;
}

namespace detail {
inline constexpr std::array<std::uint8_t, kItemTypeCount> kTraits = [] {
    std::array<std::uint8_t, kItemTypeCount> traits{};
    for (int v = 0; v < kItemTypeCount; ++v) {
        const auto type = static_cast<ITEM_TYPE>(v);
        traits[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(
            (ItemRules::Matchable(type) ? ItemRules::kMatchable : 0) |
            (ItemRules::Movable(type) ? ItemRules::kMovableType : 0) |
            (type == ITEM_TYPE::COOKIE_RAINBOW ? ItemRules::kRainbow : 0) |
            (ItemRules::IsBreaker(type) ? ItemRules::kBreaker : 0));
    }
    return traits;
}();
}  // namespace detail

inline std::uint8_t ItemRules::Traits(ITEM_TYPE check) {
    const auto v = static_cast<unsigned>(check);
    return v < detail::kTraits.size() ? detail::kTraits[v] : 0;
}

}  // namespace board
