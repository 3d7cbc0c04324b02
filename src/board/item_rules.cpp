#include "board/item_rules.h"

#include <cmath>

namespace board {
namespace {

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
constexpr ITEM_TYPE FromBlock(int color, int offset) {
    return static_cast<ITEM_TYPE>(3 + 4 * (color - 1) + offset);
}

}  // namespace

bool ItemRules::IsCookie(ITEM_TYPE check) {
    return BlockOffset(check) == 0;
}
bool ItemRules::IsColumnBreaker(ITEM_TYPE check) {
    return BlockOffset(check) == 1;
}
bool ItemRules::IsRowBreaker(ITEM_TYPE check) {
    return BlockOffset(check) == 2;
}
bool ItemRules::IsBombBreaker(ITEM_TYPE check) {
    return BlockOffset(check) == 3;
}
bool ItemRules::IsXBreaker(ITEM_TYPE check) {
    return InRange(check, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER);
}
bool ItemRules::IsBreaker(ITEM_TYPE check) {
    return BlockOffset(check) > 0 || IsXBreaker(check);
}

bool ItemRules::IsCollectible(ITEM_TYPE check) {
    return InRange(check, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20);
}
bool ItemRules::IsGingerbread(ITEM_TYPE check) {
    return InRange(check, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6);
}
bool ItemRules::IsMarshmallow(ITEM_TYPE check) {
    return check == ITEM_TYPE::MARSHMALLOW;
}
bool ItemRules::IsChocolate(ITEM_TYPE check) {
    return InRange(check, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER);
}
bool ItemRules::IsRockCandy(ITEM_TYPE check) {
    return InRange(check, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6);
}

bool ItemRules::Matchable(ITEM_TYPE check) {
    return FamilyColor(check) != 0 || IsGingerbread(check);
}
bool ItemRules::Movable(ITEM_TYPE check) {
    return check == ITEM_TYPE::COOKIE_RAINBOW || FamilyColor(check) != 0 || IsMarshmallow(check) ||
           IsGingerbread(check) || IsCollectible(check);
}
bool ItemRules::Destroyable(ITEM_TYPE check) {
    return check == ITEM_TYPE::COOKIE_RAINBOW || FamilyColor(check) != 0 || IsMarshmallow(check) ||
           IsGingerbread(check) || IsChocolate(check) || IsRockCandy(check);
}

int ItemRules::FamilyColor(ITEM_TYPE check) {
    if (BlockOffset(check) >= 0) return (V(check) - 3) / 4 + 1;
    if (IsXBreaker(check)) return V(check) - V(ITEM_TYPE::COOKIE_1_X_BREAKER) + 1;
    return 0;
}

int ItemRules::ColorOf(ITEM_TYPE check) {
    if (const int family = FamilyColor(check)) return family;
    if (IsGingerbread(check)) return V(check) - V(ITEM_TYPE::GINGERBREAD_1) + 1;
    if (IsRockCandy(check)) return V(check) - V(ITEM_TYPE::ROCK_CANDY_1) + 1;
    if (IsCollectible(check)) return V(check) - V(ITEM_TYPE::COLLECTIBLE_1) + 1;
    return 0;
}

ITEM_TYPE ItemRules::GetCookie(ITEM_TYPE check) {
    return CookieOfColor(FamilyColor(check));
}
ITEM_TYPE ItemRules::GetColumnBreaker(ITEM_TYPE check) {
    const int k = FamilyColor(check);
    return k ? FromBlock(k, 1) : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::GetRowBreaker(ITEM_TYPE check) {
    const int k = FamilyColor(check);
    return k ? FromBlock(k, 2) : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::GetBombBreaker(ITEM_TYPE check) {
    const int k = FamilyColor(check);
    return k ? FromBlock(k, 3) : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::GetXBreaker(ITEM_TYPE check) {
    const int k = FamilyColor(check);
    return k ? static_cast<ITEM_TYPE>(V(ITEM_TYPE::COOKIE_1_X_BREAKER) + k - 1) : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::GetColRowBreaker(ITEM_TYPE check, engine::Vec3 direction) {
    return std::fabs(direction.x) > std::fabs(direction.y) ? GetRowBreaker(check) : GetColumnBreaker(check);
}

ITEM_TYPE ItemRules::CookieOfColor(int color) {
    return color >= 1 && color <= 6 ? FromBlock(color, 0) : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::GingerbreadOfColor(int color) {
    return color >= 1 && color <= 6 ? static_cast<ITEM_TYPE>(V(ITEM_TYPE::GINGERBREAD_1) + color - 1)
                                    : ITEM_TYPE::NONE;
}
ITEM_TYPE ItemRules::RockCandyOfColor(int color) {
    return color >= 1 && color <= 6 ? static_cast<ITEM_TYPE>(V(ITEM_TYPE::ROCK_CANDY_1) + color - 1)
                                    : ITEM_TYPE::NONE;
}

std::string_view ItemRules::ColorWord(int color) {
    static constexpr std::string_view kWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    return color >= 1 && color <= 6 ? kWords[color - 1] : std::string_view{};
}
std::string_view ItemRules::EffectColorWord(int color) {
    static constexpr std::string_view kWords[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
    return color >= 1 && color <= 6 ? kWords[color - 1] : std::string_view{};
}

}  // namespace board
