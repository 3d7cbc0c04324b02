#pragma once
// What special pieces do: the explosion each breaker and the rainbow runs when its destroy
// starts, the combinations of two swapped specials, and the timed board routines that
// destroy a list of pieces one after another. Lives on the "Board" object.
#include "board/piece_types.h"
#include "board/play_seams.h"
#include "engine/object.h"
#include "engine/fwd.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace board {

class Board;

class SpecialPieceEffects : public engine::Component, public SpecialEffects {
  public:
    SpecialPieceEffects() { wantsUpdate = false; }
    void Awake() override;
    // The static instance goes with its object, also when a whole engine shuts down.
    ~SpecialPieceEffects() override;

    // --- seams the pieces call ---
    void Combine(Item& dragged, Item& partner) override;
    void Explode(Item& item) override;
    void DestroyItemsSameColor(int color, Item& rainbow) override;

    // --- explosions (run from a piece's destroy start) ---
    void ColumnBreakerExplosion(Item& item);
    void RowBreakerExplosion(Item& item);
    void BombBreakerExplosion(Item& item);
    void XBreakerExplosion(Item& item);
    void RainbowExplosion(Item& item);
    void BigColumnBreakerExplosion(Item& item);
    void BigRowBreakerExplosion(Item& item);
    void CrossBreakerExplosion(Item& item);
    void BombXBreakerExplosion(Item& item);
    void CrossXBreakerExplosion(Item& item);

    // --- area destroyers; -1 is the piece's own column or row ---
    void ColumnDestroy(Item& item, int col);
    void RowDestroy(Item& item, int row);
    void BombBreakerDestroy(Item& item);
    void XBreakerDestroy(Item& item);
    // Every piece of `color` goes, one by one (colour 0 or less: nothing).
    void DestroyItemsSameColor(int color);
    // Every plain cookie of `color` becomes a breaker of `changeToType`'s kind; they go off
    // one after another with a refill between each.
    void ChangeItemsType(int color, ITEM_TYPE changeToType);
    void DoubleRainbowDestroy();
    void DestroyChangingList();
    void DestroySameColorList();

    // --- combinations; each acts only on its pair and tells whether it did ---
    bool RainbowDestroy(Item& thisItem, Item& otherItem);
    bool TwoColRowBreakerDestroy(Item& thisItem, Item& otherItem);
    bool TwoBombBreakerDestroy(Item& thisItem, Item& otherItem);
    bool TwoXBreakerDestory(Item& thisItem, Item& otherItem);
    bool ColRowBreakerAndBombBreakerDestroy(Item& thisItem, Item& otherItem);
    bool ColRowBreakerAndXBreakerDestroy(Item& thisItem, Item& otherItem);
    bool BombBreakerAndXBreakerDestroy(Item& thisItem, Item& otherItem);

    // The big line breaker: grows, then goes off.
    void ChangeToBig(Item& item);
    void CompleteChangeToBig(Item& item);

    engine::Routine StartDestroySameColorList();
    engine::Routine StartDestroyChangingList();
    engine::Routine DestroyWholeBoard();

  private:
    struct BreakerPair;
    bool ApplyBreakerPair(const BreakerPair& pair, Item& dragged, Item& other);
    void DestroyPieces(const std::vector<Item*>& pieces);
    // The flash of the piece's colour and its stripes (wide ones for a big breaker).
    void LineVisuals(Item& item, std::initializer_list<float> stripeDegrees, bool big);
    void PlayEffect(const std::string& resource, Item& item);
    engine::Routine WaitCounterZero(const int& counter);

    Board* board = nullptr;
};

}  // namespace board
