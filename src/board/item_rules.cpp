/*
 * Converts between a piece type, its colour number and the other types of that colour. The family
 * getters first reduce any member to its colour through FamilyColor, which gives 0 outside the
 * families, then build the wanted member from that colour. The colour getters check the range 1 …
 * 6 themselves, so a bad number ends as NONE or an empty word.
 */
#include "board/item_rules.h"

#include <cmath>

namespace board {
namespace {

using detail::BlockOffset;
using detail::V;

// Inverse of BlockOffset and FamilyColor for the blocks of four that start at value 3: colour 2
// with offset 3 gives 3 + 4 + 3 = 10, and back from 10 come offset 7 % 4 = 3 and colour 7 / 4 + 1
// = 2. It checks nothing, so callers must rule out colour 0 first.
constexpr ITEM_TYPE FromBlock(int color, int offset) {
    return static_cast<ITEM_TYPE>(3 + 4 * (color - 1) + offset);
}

}  // namespace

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
// X breakers lie outside the blocks of four, in a run of their own ordered by colour, hence the
// separate arithmetic.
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
