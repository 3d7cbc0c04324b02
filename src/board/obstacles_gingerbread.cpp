// Gingerbread: generated in the bottom row at the end of a move, it climbs one cell per
// move by swapping with the piece above and turns into a cookie when it reaches the top.
#include "board/board.h"
#include "board/configure.h"
#include "board/effect_visuals.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "board/obstacles.h"
#include "engine/components.h"
#include "engine/engine.h"

namespace board {

// Looks at the types only, not at the amounts left, so gingerbread still on the board keeps
// climbing after its target is met.
bool Obstacles::IsGingerbreadTarget() const {
    const LevelLoader& level = *LevelLoader::instance;
    for (TARGET_TYPE type : {level.target1Type, level.target2Type, level.target3Type, level.target4Type})
        if (type == TARGET_TYPE::GINGERBREAD) return true;
    return false;
}

std::vector<Item*> Obstacles::GingerbreadOnBoard() const {
    std::vector<Item*> found;
    for (Item* piece : board->GetListItems())
        if (piece && piece->IsGingerbread()) found.push_back(piece);
    return found;
}

// MoveGingerbread has to run first in a move, because it sets skipGenerateGingerbread when a piece
// reaches the top. True means that a piece was picked; ChangeToGingerbread may still leave it as
// it was.
bool Obstacles::GenerateGingerbread() {
    if (!IsGingerbreadTarget() || board->skipGenerateGingerbread ||
        TargetLeft(TARGET_TYPE::GINGERBREAD) < 1 ||
        static_cast<int>(GingerbreadOnBoard().size()) >= LevelLoader::instance->maxGingerbread ||
        board->generatingGingerbread)
        return false;
    auto& random = engine().random;
    // At most two chances in a row are skipped.
    if (random.Range(0, 2) == 0 && board->skipGingerbreadCount < 2) {
        // The count goes from 0 to 1 to 2; at 2 the next chance goes through whatever number is
        // drawn.
        board->skipGingerbreadCount += 1;
        return false;
    }
    board->skipGingerbreadCount = 0;
    board->generatingGingerbread = true;
    const LevelLoader& level = *LevelLoader::instance;
    if (level.gingerbreadMarkers.empty()) return false;
    // The markers are column numbers, so a column listed twice is picked twice as often. The upper
    // bound of Range is exclusive, which keeps the index within the list.
    const int column = level.gingerbreadMarkers[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(level.gingerbreadMarkers.size())))];
    Node* cell = board->GetNode(level.row - 1, column);
    Item* piece = cell ? cell->item.get() : nullptr;
    if (!piece) return false;
    ChangeToGingerbread(*piece, level.RandomGingerbread(random.engine()));
    return true;
}

void Obstacles::ChangeToGingerbread(Item& item, ITEM_TYPE check) {
    if (item.IsGingerbread()) return;
    if (Item* upper = board->GetUpperItem(item.node.get()); upper && upper->IsGingerbread()) return;
    Board::PlaySound(BoardSound::GINGERBREAD);
    if (item.IsCookie() && EffectPool::instance)
        EffectPool::instance->Play(CookieExplosion(item.color), item.gameObject->position());
    if (!Item::IsGingerbread(check)) return;
    // Colour and effect follow the new type, so a former breaker keeps nothing of its old effect.
    item.color = Item::ColorOf(check);
    item.effect = BREAKER_EFFECT::NORMAL;
    item.ChangeType(check);
}

bool Obstacles::MoveGingerbread() {
    if (!IsGingerbreadTarget() || board->movingGingerbread) return false;
    board->movingGingerbread = true;
    // The list is gathered before the first swap, so each gingerbread is handled once and climbs
    // at most one cell per call.
    const std::vector<Item*> gingerbreads = GingerbreadOnBoard();
    const float time = Configure::instance->swapTime;
    for (Item* gingerbread : gingerbreads) {
        Node* cell = gingerbread->node.get();
        if (!cell) continue;
        Item* upper = board->GetUpperItem(cell);
        if (!upper) {
            // At the top: it becomes a cookie, counts for nothing, and none is generated this move.
            Board::PlaySound(BoardSound::GINGERBREAD_EXPLODE);
            gingerbread->color = LevelLoader::instance->RandomColor(engine().random.engine());
            gingerbread->ChangeSpriteAndType(gingerbread->color);
            board->skipGenerateGingerbread = true;
            continue;
        }
        Node* upperCell = upper->node.get();
        // Gingerbread does not pass gingerbread, and a cage on its own cell holds it in place.
        if (!upperCell || upper == gingerbread || upper->IsGingerbread() || cell->HasCage()) continue;
        // SwapItem takes no arguments: the partner, its cell and the board's touched pair must be
        // set before the call.
        gingerbread->neighborNode = upperCell;
        gingerbread->swapItem = upper;
        board->touchedItem = gingerbread;
        board->swappedItem = upper;
        // Both ends come from the cells read before the swap, so they hold whatever the swap does
        // to the pieces' own cell references.
        const engine::Vec3 from = board->NodeLocalPosition(cell->i, cell->j);
        const engine::Vec3 to = board->NodeLocalPosition(upperCell->i, upperCell->j);
        gingerbread->SwapItem();
        // The swap partner is done with: a later drag must not find a stale one.
        gingerbread->Reset();
        // One above the normal order of pieces, so the gingerbread is drawn over its partner as
        // they cross.
        if (auto* sprite = gingerbread->gameObject->GetComponent<engine::SpriteRenderer>())
            sprite->sortingOrder = 1;
        engine().tweens.MoveTo(gingerbread->gameObject, to,
                               {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
        // Same time and easing as the gingerbread's tween, so the two pass each other in step.
        engine().tweens.MoveTo(upper->gameObject, from,
                               {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
    }
    // True when there was gingerbread at all, even if none of it could move.
    return !gingerbreads.empty();
}

}  // namespace board
