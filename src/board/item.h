#pragma once
// A piece on the board: cookie, special piece, obstacle or collectible. It turns a drag
// into a swap, animates swaps, destroys and falls, and changes its type in place.
#include "board/item_rules.h"
#include "board/node.h"
#include "board/play_seams.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/fwd.h"

#include <cmath>
#include <string>
#include <vector>

namespace board {

class Board;

enum class SWAP_DIRECTION : int { NONE = 0, TOP = 1, RIGHT = 2, BOTTOM = 3, LEFT = 4 };

class Item : public engine::Component, public ItemRules {
public:
    // What the drops and the board scans read of every piece comes first, close together:
    // from `node` to `dropping` they read one cache line of the piece more often than two.
    Board* board = nullptr;  // the board outlives its pieces
    engine::Ref<Node> node;
    int color = 0;
    ITEM_TYPE type = ITEM_TYPE::NONE;
    ITEM_TYPE next = ITEM_TYPE::NONE;  // what the cell gets when this piece is destroyed
    BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
    bool drag = false;
    bool nextSound = true;
    bool destroying = false;
    bool dropping = false;
    bool changing = false;
    std::vector<engine::Vec3> dropPath;
    engine::Vec3 mousePostion;  // world position of the finger when the drag began
    engine::Vec3 deltaPosition;  // drag start minus current finger position
    engine::Vec3 swapDirection;
    engine::Ref<Node> neighborNode;
    engine::Ref<Item> swapItem;

    using ItemRules::IsBombBreaker;
    using ItemRules::IsBreaker;
    using ItemRules::IsChocolate;
    using ItemRules::IsCollectible;
    using ItemRules::IsColumnBreaker;
    using ItemRules::IsCookie;
    using ItemRules::IsGingerbread;
    using ItemRules::IsMarshmallow;
    using ItemRules::IsRockCandy;
    using ItemRules::IsRowBreaker;
    using ItemRules::IsXBreaker;
    using ItemRules::Destroyable;
    using ItemRules::Matchable;
    using ItemRules::Movable;
    bool IsCookie() const { return IsCookie(type); }
    bool IsCollectible() const { return IsCollectible(type); }
    bool IsGingerbread() const { return IsGingerbread(type); }
    bool IsMarshmallow() const { return IsMarshmallow(type); }
    bool IsChocolate() const { return IsChocolate(type); }
    bool IsRockCandy() const { return IsRockCandy(type); }
    bool Matchable() const { return Matchable(type); }
    // A caged piece is immovable whatever its type. Inline: the drops and the hint search
    // ask it of every cell.
    bool Movable() const {
        if (!Movable(type)) return false;
        const Node* cell = node.get();
        return !(cell && cell->HasCage());
    }
    bool Destroyable() const { return Destroyable(type); }
    // Two special pieces swapped together combine only when the special effects are there;
    // without them a swap is judged by its runs alone, and the hint proposes no combination.
    static bool CanCombine();
    ITEM_TYPE OriginCookieType() const;

    static constexpr float kAtCell = 0.1f;  // how far off its cell, in x and in y, a piece still counts as in it

    Item() { wantsUpdate = false; }

    // Only a dragged piece has work each frame.
    void SetDrag(bool on);
    void Update() override;
    void OnDestroy() override;

    engine::Vec3 GetMousePosition() const;
    void SwapDirection(engine::Vec3 delta);
    void Swap(bool forced);
    void SwapItem();
    void SwapItemBack();
    void Reset();
    bool CheckHelpSwapable(SWAP_DIRECTION direction) const;

    void GenerateColor(int except);
    void ChangeSpriteAndType(int itemColor);
    void ChangeToRainbow();
    void ChangeToBombBreaker();
    void ChangeToXBreaker();
    void ChangeToColRowBreaker();
    void SetRandomNextType();
    // The new type with its picture; the colour is the caller's business.
    void ChangeType(ITEM_TYPE newType);

    void Destroy(bool forced);
    // Clears `destroying` after `destroyTime`: a cage took the hit, the piece may be hit again.
    engine::Routine ResetDestroying();
    // Starts the fall into its cell unless the piece is falling or already there.
    void Drop();
    // Whether Drop has a fall to start, `cellPosition` being where the piece's cell lies
    // (NodeLocalPosition): it is not falling yet and has a path to follow or lies away from
    // its cell. Inline and reading only: the board asks it of every piece on each drop.
    bool MustFall(engine::Vec3 cellPosition) const {
        if (dropping) return false;
        if (dropPath.size() >= 2) return true;
        const engine::Vec3 position = gameObject->localPosition;
        return !(std::abs(position.x - cellPosition.x) < kAtCell && std::abs(position.y - cellPosition.y) < kAtCell);
    }
    // Starts the fall MustFall asked for: along the refill path, else straight to the cell.
    void Fall(engine::Vec3 cellPosition);

private:
    void OnStartSwap();
    void OnCompleteSwap(bool forced);
    void OnStartSwapBack();
    void OnCompleteSwapBack();
    void OnStartDestroy();
    void OnCompleteDestroy();
    void FallTo(engine::Vec3 target);
    void FallAlongPath();
    void StartFall();
    void OnCompleteDrop();
    void Burst();
    void PlainBurst(BoardSound sound, const std::string& effectResource);
    bool IsSpecialSwapWith(const Item& other) const;
    // Board::PieceChanged for this piece's cell, or for every cell when it has none.
    void TellBoard();
};

}  // namespace board
