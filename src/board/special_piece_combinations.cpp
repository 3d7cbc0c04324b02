// The combinations of two swapped special pieces. The breaker pairs are rows of one table:
// which effect the dragged piece takes over, what becomes of its partner.
#include "board/board.h"
#include "board/item.h"
#include "board/special_piece_effects.h"

namespace board {
namespace {

// A column and a row breaker share one kind, so a pair of line breakers is recognised whichever
// way each of them points. OTHER is what is left when no test of KindOf fits; it appears in no
// pair, so such a piece never combines.
enum class Kind { OTHER, COOKIE, LINE, BOMB, X, RAINBOW };

// The rainbow is compared first, so it keeps its own kind whatever the group tests below would say
// of its type.
Kind KindOf(const Item& item) {
    const ITEM_TYPE type = item.type;
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return Kind::RAINBOW;
    if (Item::IsCookie(type)) return Kind::COOKIE;
    if (Item::IsColumnBreaker(type) || Item::IsRowBreaker(type)) return Kind::LINE;
    if (Item::IsBombBreaker(type)) return Kind::BOMB;
    if (Item::IsXBreaker(type)) return Kind::X;
    return Kind::OTHER;
}

// Order does not matter: with LINE and BOMB asked for, a line breaker dragged onto a bomb fits,
// and so does a bomb dragged onto a line breaker.
bool IsPair(const Item& a, const Item& b, Kind first, Kind second) {
    const Kind ka = KindOf(a), kb = KindOf(b);
    return (ka == first && kb == second) || (ka == second && kb == first);
}

}  // namespace

// The two kinds only decide whether the row applies. The effects go by role: in the LINE and X row
// a dragged X breaker gets CROSS_X_BREAKER just as a dragged line breaker would.
struct SpecialPieceEffects::BreakerPair {
    Kind first, second;
    BREAKER_EFFECT draggedEffect;
    BREAKER_EFFECT otherEffect;
    bool otherBecomesCookie;  // the partner's own area is part of the dragged piece's effect
};

// A foreign pair is refused before anything is written, which lets Combine go on to the next
// operation with both pieces unchanged.
bool SpecialPieceEffects::ApplyBreakerPair(const BreakerPair& pair, Item& dragged, Item& other) {
    if (!IsPair(dragged, other, pair.first, pair.second)) return false;
    // Effects and type must be set before the destroys below, because Explode chooses the blast
    // from them.
    dragged.effect = pair.draggedEffect;
    other.effect = pair.otherEffect;
    if (pair.otherBecomesCookie) other.type = Item::GetCookie(other.type);
    board->PieceChanged();
    dragged.Destroy(false);
    other.Destroy(false);
    board->FindMatches();
    return true;
}

// At most one operation acts. When none recognises the pair, both pieces stay as they are and no
// destroy starts here.
void SpecialPieceEffects::Combine(Item& dragged, Item& partner) {
    using Operation = bool (SpecialPieceEffects::*)(Item&, Item&);
    // In this order; the first that recognises its pair acts.
    static constexpr Operation kOperations[] = {
        &SpecialPieceEffects::RainbowDestroy,
        &SpecialPieceEffects::TwoColRowBreakerDestroy,
        &SpecialPieceEffects::TwoBombBreakerDestroy,
        &SpecialPieceEffects::TwoXBreakerDestory,
        &SpecialPieceEffects::ColRowBreakerAndBombBreakerDestroy,
        &SpecialPieceEffects::ColRowBreakerAndXBreakerDestroy,
        &SpecialPieceEffects::BombBreakerAndXBreakerDestroy,
    };
    for (Operation operation : kOperations)
        if ((this->*operation)(dragged, partner)) return;
}

bool SpecialPieceEffects::RainbowDestroy(Item& thisItem, Item& otherItem) {
    if (thisItem.IsCollectible() || otherItem.IsCollectible()) return false;
    // With two rainbows the first is taken as the rainbow and the second as its partner, which
    // leads to the RAINBOW case. With none, this picks otherItem and the next check turns the pair
    // away.
    Item* rainbow = KindOf(thisItem) == Kind::RAINBOW ? &thisItem : &otherItem;
    Item* partner = rainbow == &thisItem ? &otherItem : &thisItem;
    if (KindOf(*rainbow) != Kind::RAINBOW) return false;
    switch (KindOf(*partner)) {
        case Kind::RAINBOW:
            DoubleRainbowDestroy();
            thisItem.Destroy(false);
            otherItem.Destroy(false);
            return true;
        case Kind::COOKIE:
            // There is no FindMatches in any of these cases, since the routine that is started
            // makes that call when its sweep ends.
            DestroyItemsSameColor(partner->color);
            rainbow->Destroy(false);
            return true;
        case Kind::LINE:
        case Kind::BOMB:
        case Kind::X:
            ChangeItemsType(partner->color, partner->type);
            rainbow->Destroy(false);
            return true;
        case Kind::OTHER:
            return false;
    }
    return false;
}

bool SpecialPieceEffects::TwoColRowBreakerDestroy(Item& thisItem, Item& otherItem) {
    // The dragged piece clears its row and its column; NONE keeps the partner from adding a blast
    // of its own.
    static constexpr BreakerPair kPair{Kind::LINE, Kind::LINE, BREAKER_EFFECT::CROSS, BREAKER_EFFECT::NONE,
                                       false};
    return ApplyBreakerPair(kPair, thisItem, otherItem);
}

bool SpecialPieceEffects::TwoBombBreakerDestroy(Item& thisItem, Item& otherItem) {
    // Both keep NORMAL, so each bomb clears the surroundings of its own cell.
    static constexpr BreakerPair kPair{Kind::BOMB, Kind::BOMB, BREAKER_EFFECT::NORMAL, BREAKER_EFFECT::NORMAL,
                                       false};
    return ApplyBreakerPair(kPair, thisItem, otherItem);
}

bool SpecialPieceEffects::TwoXBreakerDestory(Item& thisItem, Item& otherItem) {
    static constexpr BreakerPair kPair{Kind::X, Kind::X, BREAKER_EFFECT::NORMAL, BREAKER_EFFECT::NORMAL,
                                       false};
    return ApplyBreakerPair(kPair, thisItem, otherItem);
}

bool SpecialPieceEffects::ColRowBreakerAndXBreakerDestroy(Item& thisItem, Item& otherItem) {
    // The cross and the diagonals both start from the dragged piece's cell. The partner turns into
    // a cookie, for which a NORMAL effect has no blast.
    static constexpr BreakerPair kPair{Kind::LINE, Kind::X, BREAKER_EFFECT::CROSS_X_BREAKER,
                                       BREAKER_EFFECT::NORMAL, true};
    return ApplyBreakerPair(kPair, thisItem, otherItem);
}

bool SpecialPieceEffects::BombBreakerAndXBreakerDestroy(Item& thisItem, Item& otherItem) {
    static constexpr BreakerPair kPair{Kind::BOMB, Kind::X, BREAKER_EFFECT::BOMB_X_BREAKER,
                                       BREAKER_EFFECT::NORMAL, true};
    return ApplyBreakerPair(kPair, thisItem, otherItem);
}

bool SpecialPieceEffects::ColRowBreakerAndBombBreakerDestroy(Item& thisItem, Item& otherItem) {
    if (!IsPair(thisItem, otherItem, Kind::LINE, Kind::BOMB)) return false;
    // Centred on the line breaker, which grows and then clears three lines.
    Item& line = KindOf(thisItem) == Kind::LINE ? thisItem : otherItem;
    Item& bomb = &line == &thisItem ? otherItem : thisItem;
    // The direction follows the line breaker, not the drag: a row breaker clears three rows, a
    // column breaker three columns.
    line.effect =
        Item::IsRowBreaker(line.type) ? BREAKER_EFFECT::BIG_ROW_BREAKER : BREAKER_EFFECT::BIG_COLUMN_BREAKER;
    // The bomb is not destroyed here. As a cookie it sets off no blast of its own once the wide
    // one reaches it.
    bomb.type = Item::GetCookie(bomb.type);
    board->PieceChanged();
    // Only the growth starts here; the destroy and FindMatches follow in CompleteChangeToBig.
    ChangeToBig(line);
    return true;
}

}  // namespace board
