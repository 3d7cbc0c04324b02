/*
 * Takes layers off waffles and cages, passes a destroyed piece's damage to the obstacles beside
 * it, and decides which collectibles and marshmallows a refill may bring in. Awake has to run
 * first: it finds the board that the other methods read and publishes this object as
 * ObstacleRules::instance. Target types and colours come from the LevelLoader and the amounts left
 * from the board, and Slots pairs the two. The refill checks count the pieces on the board afresh
 * at each call, so no tally has to be kept in step with it.
 */
#include "board/obstacles.h"

#include "board/board.h"
#include "board/configure.h"
#include "board/effect_visuals.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/waffle.h"
#include "board/level_loader.h"
#include "engine/components.h"
#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

namespace board {
namespace {

// One target of the level. For a collectible target, `color` is its number, 1 to 20, rather than a
// cookie colour.
struct Slot {
    TARGET_TYPE type;
    int color;
    int left;
};

// The values are copied, so the result is a snapshot: amounts collected after the call do not show
// in it.
std::array<Slot, 4> Slots(const Board& board) {
    const LevelLoader& level = *LevelLoader::instance;
    return {{{level.target1Type, level.target1Color, board.target1Left},
             {level.target2Type, level.target2Color, board.target2Left},
             {level.target3Type, level.target3Color, board.target3Left},
             {level.target4Type, level.target4Color, board.target4Left}}};
}

}  // namespace

// The board is looked up on this component's own object, so a Board must already be there.
void Obstacles::Awake() {
    board = gameObject->GetComponent<Board>();
    ObstacleRules::instance = this;
}

// Cleared only while it still points here, so a later instance that has taken over stays
// registered.
Obstacles::~Obstacles() {
    if (ObstacleRules::instance == this) ObstacleRules::instance = nullptr;
}

// Asked for every refilled piece: the four types are read without gathering the slots.
bool Obstacles::HasTarget(TARGET_TYPE type) const {
    const LevelLoader& level = *LevelLoader::instance;
    return level.target1Type == type || level.target2Type == type || level.target3Type == type ||
           level.target4Type == type;
}

// One type may fill several slots with different colours, so the amounts are summed: collectible
// slots with 3 and 2 left give 5. A type in no slot gives 0.
int Obstacles::TargetLeft(TARGET_TYPE type) const {
    int left = 0;
    for (const Slot& slot : Slots(*board))
        if (slot.type == type) left += slot.left;
    return left;
}

// --- cell layers ----------------------------------------------------------------------

void Obstacles::WaffleExplode(Node& node) {
    Waffle* waffle = node.waffle.get();
    if (!waffle) return;
    const Item* piece = node.item.get();
    // Only cookies and special pieces break a waffle; obstacles destroyed on it leave it.
    if (!piece ||
        !(piece->IsCookie() || Item::IsBreaker(piece->type) || piece->type == ITEM_TYPE::COOKIE_RAINBOW))
        return;
    Board::PlaySound(BoardSound::WAFFLE_EXPLODE);
    // Runs before the layer comes off, while the cell still has its waffle with the old type. It
    // is called for each layer, not just the last.
    board->CollectWaffle(node);
    auto* sprite = waffle->gameObject->GetComponent<engine::SpriteRenderer>();
    // Each hit takes one layer: WAFFLE_3 becomes WAFFLE_2, then WAFFLE_1, and the third hit
    // removes the object. The type steps down even when there is no sprite to change.
    switch (waffle->type) {
        case WAFFLE_TYPE::WAFFLE_1:
            engine().Destroy(waffle->gameObject);
            node.waffle.Reset();
            break;
        case WAFFLE_TYPE::WAFFLE_2:
            if (sprite) sprite->sprite = Configure::Waffle1();
            waffle->type = WAFFLE_TYPE::WAFFLE_1;
            break;
        case WAFFLE_TYPE::WAFFLE_3:
            if (sprite) sprite->sprite = Configure::Waffle2();
            waffle->type = WAFFLE_TYPE::WAFFLE_2;
            break;
        case WAFFLE_TYPE::NONE:
            break;
    }
}

void Obstacles::CageExplode(Node& node) {
    Cage* cage = node.cage.get();
    if (!cage) return;
    Item* piece = node.item.get();
    // Stays 0 without a piece, so the test for a positive colour below also guarantees that
    // `piece` can be dereferenced.
    const int burstColor = piece ? Item::ColorOf(Item::GetCookie(piece->type)) : 0;
    board->CollectCage(node);
    if (burstColor > 0 && EffectPool::instance)
        EffectPool::instance->Play(CookieExplosion(burstColor), piece->gameObject->position());
    Board::PlaySound(BoardSound::CAGE_EXPLODE);
    engine().Destroy(cage->gameObject);
    node.cage.Reset();
    // Reported after the cage reference is cleared, so a reader of the cell now finds no cage.
    board->PieceChanged();
    // The piece stays; it can be hit again once its destroy flag clears.
    if (piece) node.StartRoutine(piece->ResetDestroying());
}

// --- neighbour damage -----------------------------------------------------------------

template <typename Wanted>
void Obstacles::DestroyNeighbors(const std::array<Item*, 4>& around, Wanted wanted) {
    for (Item* piece : around)
        if (piece && wanted(*piece)) piece->Destroy(false);
}

// Obstacles, collectibles and gingerbread return at once, so damage started by a cookie does not
// run on from one obstacle to the next. Auto play does no neighbour damage at all.
void Obstacles::DestroyNeighborItems(Item& item) {
    if (item.IsMarshmallow() || item.IsCollectible() || item.IsGingerbread() || item.IsChocolate() ||
        item.IsRockCandy() || board->autoPlaying)
        return;
    Node* cell = item.node.get();
    if (!cell) return;
    // A destroyed piece leaves its cell only when its tween ends, so the neighbours read
    // once serve all three kinds. This runs for every destroyed piece, so the four cells
    // (top, right, bottom, left) are read from the grid directly: the cell lies on the grid,
    // so each side needs one bound check.
    const LevelLoader& level = *LevelLoader::instance;
    const int i = cell->i, j = cell->j, columns = level.column;
    assert(i >= 0 && j >= 0 && i < level.row && j < columns);
    // The grid is stored row by row: with 9 columns, cell (2, 4) is at 2 * 9 + 4 = 22 and the cell
    // above it at 13.
    const std::span<Node* const> cells(cell->board->nodes);
    const auto pieceAt = [columns, cells](bool inside, int row, int column) -> Item* {
        const auto order = static_cast<std::size_t>(row * columns + column);
        // The index alone cannot tell a side that is off the grid: with 9 columns, (2, 9) gives
        // 27, which is cell (3, 0). `inside` is therefore tested first, which also covers a
        // negative index wrapped by the cast.
        const Node* neighbour = inside && order < cells.size() ? cells[order] : nullptr;
        return neighbour ? neighbour->item.get() : nullptr;
    };
    const std::array<Item*, 4> around = {pieceAt(i > 0, i - 1, j), pieceAt(j + 1 < columns, i, j + 1),
                                         pieceAt(i + 1 < level.row, i + 1, j), pieceAt(j > 0, i, j - 1)};
    // Most pieces have none of the three kinds next to them: one look settles that.
    const auto damaged = [](const Item* piece) {
        return piece && (piece->IsMarshmallow() || piece->IsChocolate() || piece->IsRockCandy());
    };
    if (std::none_of(around.begin(), around.end(), damaged)) return;
    DestroyNeighbors(around, [](const Item& piece) { return piece.IsMarshmallow(); });
    DestroyNeighbors(around, [](const Item& piece) { return piece.IsChocolate(); });
    const int color = item.color;
    DestroyNeighbors(around,
                     [color](const Item& piece) { return piece.IsRockCandy() && piece.color == color; });
}

// --- refill ---------------------------------------------------------------------------

ITEM_TYPE Obstacles::ColorToCollectible(int color) {
    // Colour 1 gives COLLECTIBLE_1 (54) and colour 20 gives COLLECTIBLE_20 (73); this relies on
    // the enumerators being consecutive.
    if (color < 1 || color > 20) return ITEM_TYPE::NONE;
    return static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::COLLECTIBLE_1) + color - 1);
}

int Obstacles::CollectibleOnBoard(int color) const {
    int count = 0;
    for (const Node* cell : board->nodes)
        if (const Item* piece = cell->item.get();
            piece && piece->IsCollectible() && (color == 0 || piece->color == color))
            ++count;
    return count;
}

int Obstacles::MarshmallowOnBoard() const {
    int count = 0;
    for (const Node* cell : board->nodes)
        if (const Item* piece = cell->item.get(); piece && piece->IsMarshmallow()) ++count;
    return count;
}

// No value means that nothing may be generated: there is no such target, or the board is at its
// limit. An empty list means that the board already holds enough for each slot. The limit is
// tested once and does not shorten the list.
std::optional<std::vector<ITEM_TYPE>> Obstacles::CheckGenerateCollectible() {
    if (!HasTarget(TARGET_TYPE::COLLECTIBLE)) return std::nullopt;
    if (CollectibleOnBoard(0) >= LevelLoader::instance->collectibleMaxOnBoard) return std::nullopt;
    std::vector<ITEM_TYPE> wanted;
    for (const Slot& slot : Slots(*board)) {
        if (slot.type != TARGET_TYPE::COLLECTIBLE) continue;
        const ITEM_TYPE type = ColorToCollectible(slot.color);
        // This also keeps colour 0 away from CollectibleOnBoard, where it would count all
        // collectibles.
        if (type == ITEM_TYPE::NONE) continue;
        // One entry per piece still missing: with 4 left and 1 on the board, the type is added
        // three times. A zero or negative difference adds none.
        for (int k = slot.left - CollectibleOnBoard(slot.color); k > 0; --k) wanted.push_back(type);
    }
    return wanted;
}

// With 5 left to collect and 2 allowed beyond the target, a board holding 6 may get another and
// one holding 7 may not.
bool Obstacles::CheckGenerateMarshmallow() {
    if (!HasTarget(TARGET_TYPE::MARSHMALLOW)) return false;
    return MarshmallowOnBoard() <
           LevelLoader::instance->marshmallowMoreThanTarget + TargetLeft(TARGET_TYPE::MARSHMALLOW);
}

}  // namespace board
