#pragma once
// Pure rules of a piece type: its kind, colour, whether it matches, moves or can be
// destroyed, and the members of its colour family. The scene piece `Item` inherits them,
// so `Item::IsCookie(type)` reads as the piece's own rule.
#include "board/piece_types.h"
#include "engine/math.h"

#include <string_view>

namespace board {

class ItemRules {
  public:
    static bool IsCookie(ITEM_TYPE check);  // the six plain cookies
    static bool IsCollectible(ITEM_TYPE check);
    static bool IsGingerbread(ITEM_TYPE check);  // coloured gingerbread, not the placeholder
    static bool IsMarshmallow(ITEM_TYPE check);
    static bool IsChocolate(ITEM_TYPE check);
    static bool IsRockCandy(ITEM_TYPE check);  // coloured rock candy, not the placeholder
    static bool IsColumnBreaker(ITEM_TYPE check);
    static bool IsRowBreaker(ITEM_TYPE check);
    static bool IsBombBreaker(ITEM_TYPE check);
    static bool IsXBreaker(ITEM_TYPE check);
    static bool IsBreaker(ITEM_TYPE check);  // column, row, bomb or X breaker; not the rainbow

    // By type alone; a caged piece is immovable whatever its type (the cell decides that).
    static bool Matchable(ITEM_TYPE check);
    static bool Movable(ITEM_TYPE check);
    static bool Destroyable(ITEM_TYPE check);

    // The `color` a piece of this type carries: 1 … 6 for cookies, breakers, gingerbread and
    // rock candy, the collectible's number 1 … 20, otherwise 0.
    static int ColorOf(ITEM_TYPE check);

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
    static int FamilyColor(ITEM_TYPE check);
};

}  // namespace board
