/*
 * Carries one board piece through its life: a drag becomes a swap, a swap becomes a match, a
 * combination or a slide back, and a destroyed piece bursts, scores and may leave a successor in
 * its cell. Most steps start a tween and go on in its completion callback, so state has to last
 * between the two: `swapItem` and `neighborNode` until Reset, `destroying` and `dropping` until
 * their completions. Those two flags are mirrored in the board's `destroyingItems` and
 * `droppingItems`, which must go up and down together with them. Changes of cell, type or colour
 * are reported through PieceChanged, on which the hint search relies.
 */
#include "board/item.h"

#include "board/board.h"
#include "board/configure.h"
#include "board/effect_visuals.h"
#include "board/level_loader.h"
#include "board/node.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/routine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace board {
namespace {

using engine::Vec3;

constexpr float kDragThreshold = 0.1f;  // world units a finger must move before a swap

// Seconds of a fall from `fromY` to `toY` at the configured pace.
float FallTime(float fromY, float toY) { return (fromY - toY) / Board::kNodeSize * Configure::instance->dropTime; }

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero; for
// `swapDirection` that means no direction has been chosen yet.
bool IsZero(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

}  // namespace

// The type the level's item layer gives for the cell the piece is in now, not for the cell it
// started in. A piece without a cell, or a cell number beyond the layer, gives NONE.
ITEM_TYPE Item::OriginCookieType() const {
    Node* cell = node.get();
    const auto& layer = LevelLoader::instance->itemLayerData;
    if (!cell) return ITEM_TYPE::NONE;
    const auto order = static_cast<std::size_t>(cell->OrderOnBoard());
    return order < layer.size() ? layer[order] : ITEM_TYPE::NONE;
}

// --- touch and swap -------------------------------------------------------------------

void Item::SetDrag(bool on) {
    // Updates are asked for only while a drag lasts, so pieces at rest cost nothing per frame.
    drag = on;
    SetWantsUpdate(on);
}

// Once SwapDirection has set a direction, later frames of the same drag only refresh
// `deltaPosition`; Reset has to clear the direction before another swap can be chosen.
void Item::Update() {
    if (!drag) return;
    deltaPosition = mousePostion - GetMousePosition();
    if (IsZero(swapDirection)) SwapDirection(deltaPosition);
}

Vec3 Item::GetMousePosition() const { return engine().PointerWorld(); }

// Turns a drag into a swap along its longer axis. Below the threshold nothing changes and the drag
// goes on; beyond it the drag either starts a swap or is ended by Reset. With a delta of (0.3,
// -0.1) x wins, `swapDirection.x` becomes 1 and the left neighbour is the candidate. An exact
// diagonal sets no direction.
void Item::SwapDirection(Vec3 delta) {
    deltaPosition = delta;
    if (delta.Length() <= kDragThreshold) return;
    if (std::abs(delta.x) > std::abs(delta.y)) {
        swapDirection.x = delta.x > 0 ? 1.f : -1.f;
    } else if (std::abs(delta.x) < std::abs(delta.y)) {
        swapDirection.y = delta.y > 0 ? 1.f : -1.f;
    }
    // The delta is start minus current: a positive x means the finger moved left.
    SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
    Node* candidate = nullptr;
    Node* cell = node.get();
    if (cell) {
        if (swapDirection.x > 0) direction = SWAP_DIRECTION::LEFT, candidate = cell->LeftNeighbor();
        else if (swapDirection.x < 0) direction = SWAP_DIRECTION::RIGHT, candidate = cell->RightNeighbor();
        else if (swapDirection.y > 0) direction = SWAP_DIRECTION::BOTTOM, candidate = cell->BottomNeighbor();
        else if (swapDirection.y < 0) direction = SWAP_DIRECTION::TOP, candidate = cell->TopNeighbor();
    }
    // A side without a cell, without a piece or with a piece that cannot move leaves
    // `neighborNode` as Reset left it, empty, and the swap is refused below.
    if (candidate && candidate->item && candidate->item->Movable()) neighborNode = candidate;
    Node* neighbour = neighborNode.get();
    if (neighbour && neighbour->item && CheckHelpSwapable(direction)) {
        swapItem = neighbour->item;
        board->touchedItem = this;
        board->swappedItem = swapItem;
        Swap(false);
    } else {
        Reset();
    }
}

// Slides the two pieces into each other's place; the cells are not exchanged until OnCompleteSwap.
// Only this piece's tween carries callbacks, so start and completion run once per swap and not
// once per piece. `forced` is handed on to the completion, where it rules out the slide back and
// the cost of a move.
void Item::Swap(bool forced) {
    Item* partner = swapItem.get();
    if (IsZero(swapDirection) || !neighborNode || !partner) return;
    const float time = Configure::instance->swapTime;
    auto& tweens = engine().tweens;
    tweens.MoveTo(gameObject, partner->gameObject->localPosition,
                  {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true,
                   .onStart = [this] { OnStartSwap(); }, .onComplete = [this, forced] { OnCompleteSwap(forced); }});
    tweens.MoveTo(partner->gameObject, gameObject->localPosition,
                  {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
}

// The raised sorting order draws this piece over its partner while they cross. `dropTime`
// multiplies the score in OnCompleteDestroy, so going back to 1 makes every swap start from the
// plain score.
void Item::OnStartSwap() {
    if (auto* sprite = gameObject->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 1;
    Board::PlaySound(BoardSound::SWAP);
    board->lockSwap = true;
    board->HideHint();
    board->dropTime = 1;
    if (Tutorial::instance) Tutorial::instance->Hide();
}

bool Item::CanCombine() { return SpecialEffects::instance != nullptr; }

// Rainbow with rainbow, cookie or breaker, in either order, or two breakers. CanCombine comes
// first because OnCompleteSwap uses `SpecialEffects::instance` unchecked when this returns true.
bool Item::IsSpecialSwapWith(const Item& other) const {
    if (!CanCombine()) return false;
    const auto rainbowPartner = [](ITEM_TYPE t) {
        return t == ITEM_TYPE::COOKIE_RAINBOW || IsCookie(t) || IsBreaker(t);
    };
    if (type == ITEM_TYPE::COOKIE_RAINBOW && rainbowPartner(other.type)) return true;
    if (other.type == ITEM_TYPE::COOKIE_RAINBOW && rainbowPartner(type)) return true;
    return IsBreaker(type) && IsBreaker(other.type);
}

// Decides what the finished slide was worth. The checks run in order: a lost partner or cell gives
// up and unlocks, a fruitless swap slides back, a combination goes to SpecialEffects, and anything
// else goes to the match scan.
void Item::OnCompleteSwap(bool forced) {
    if (auto* sprite = gameObject->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 0;
    Item* partner = swapItem.get();
    if (!partner || !node || !neighborNode) {
        Reset();
        board->lockSwap = false;
        return;
    }
    // The cells must be exchanged before the counts, as MatchCount is asked of the cells the
    // pieces now occupy: `c1` is for this piece in its new cell, `c2` for the partner in its own.
    SwapItem();
    const int c1 = node->MatchCount(FIND_DIRECTION::NONE, 3);
    const int c2 = partner->node ? partner->node->MatchCount(FIND_DIRECTION::NONE, 3) : 0;
    const bool special = IsSpecialSwapWith(*partner);
    // The slide back returns before `moveLeft` is lowered, so a swap that achieves nothing costs
    // no move. A forced swap, or one with `checkSwap` off, stays even without a match.
    if (c1 == 0 && c2 == 0 && !special && Configure::instance->checkSwap && !forced) {
        const float time = Configure::instance->swapTime;
        auto& tweens = engine().tweens;
        tweens.MoveTo(gameObject, partner->gameObject->localPosition,
                      {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true,
                       .onStart = [this] { OnStartSwapBack(); }, .onComplete = [this] { OnCompleteSwapBack(); }});
        tweens.MoveTo(partner->gameObject, gameObject->localPosition,
                      {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
        return;
    }
    if (!forced) {
        board->moveLeft -= 1;
        if (board->UITop) board->UITop->DecreaseMoves(false);
    }
    if (special) {
        SpecialEffects::instance->Combine(*this, *partner);
        Reset();
        return;
    }
    const Vec3 d = gameObject->localPosition - partner->gameObject->localPosition;
    // At most one of the two pieces gets a successor, and fours are tested before fives: with `c1`
    // 5 and `c2` 4 the partner becomes a breaker and this piece gets no rainbow from here. `next`
    // is set ahead of FindMatches because it is read when a destroyed piece finishes in
    // OnCompleteDestroy.
    if (c1 == 4) next = GetColRowBreaker(type, d);
    else if (c2 == 4) partner->next = GetColRowBreaker(partner->type, d);
    else if (c1 >= 5) next = ITEM_TYPE::COOKIE_RAINBOW;
    else if (c2 >= 5) partner->next = ITEM_TYPE::COOKIE_RAINBOW;
    board->FindMatches();
    Reset();
}

void Item::OnStartSwapBack() {
    if (auto* sprite = gameObject->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 1;
    Board::PlaySound(BoardSound::SWAP_BACK);
    if (Tutorial::instance && Tutorial::instance->gameObject->activeInHierarchy())
        Tutorial::instance->HideOnSwapBack();
}

// The cells are put back first, then both pieces are set exactly on their cells' positions. Reset
// must follow that, since it drops `swapItem`, through which the partner is reached. The hint
// hidden by OnStartSwap is started again at the end.
void Item::OnCompleteSwapBack() {
    if (auto* sprite = gameObject->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 0;
    SwapItemBack();
    if (Node* cell = node.get()) gameObject->localPosition = board->NodeLocalPosition(cell->i, cell->j);
    if (Item* partner = swapItem.get(); partner && partner->node)
        partner->gameObject->localPosition = board->NodeLocalPosition(partner->node->i, partner->node->j);
    Reset();
    board->lockSwap = false;
    board->StartRoutine(board->ShowHint());
}

// Exchanges both directions of the link, cell to piece and piece to cell, so that the four
// references agree before the board is told. Both cells are reported, since each now holds another
// piece.
void Item::SwapItem() {
    Item* partner = swapItem.get();
    Node* mine = node.get();
    Node* theirs = neighborNode.get();
    if (!partner || !mine || !theirs) return;
    mine->item = partner;
    theirs->item = this;
    node = theirs;
    partner->node = mine;
    board->PieceChanged(*mine);
    board->PieceChanged(*theirs);
    gameObject->SetParent(theirs->gameObject, true);
    partner->gameObject->SetParent(mine->gameObject, true);
}

void Item::SwapItemBack() {
    // The pieces now sit in each other's cells; the same exchange puts them back.
    Item* partner = swapItem.get();
    // The other cell is taken from the partner, not from `neighborNode`: after SwapItem
    // `neighborNode` is this piece's own cell, and an exchange with it would move nothing.
    Node* mine = node.get();
    Node* theirs = partner ? partner->node.get() : nullptr;
    if (!partner || !mine || !theirs) return;
    mine->item = partner;
    theirs->item = this;
    node = theirs;
    partner->node = mine;
    board->PieceChanged(*mine);
    board->PieceChanged(*theirs);
    // `mine` is the cell just left, so `neighborNode` names the neighbour again, as it did before
    // SwapItem.
    neighborNode = mine;
    gameObject->SetParent(theirs->gameObject, true);
    partner->gameObject->SetParent(mine->gameObject, true);
}

// Ends the drag and forgets the swap. Callers that still need the partner or the neighbour must
// use them before this.
void Item::Reset() {
    SetDrag(false);
    swapDirection = Vec3::Zero();
    neighborNode.Reset();
    swapItem.Reset();
}

// Without a tutorial, a cell or a board every swap is allowed. Otherwise the tutorial step judges
// the pair of cell numbers, with -1 standing for no neighbour on that side.
bool Item::CheckHelpSwapable(SWAP_DIRECTION direction) const {
    const Tutorial* tutorial = Tutorial::instance.get();
    const Node* cell = node.get();
    if (!tutorial || !cell || !board) return true;
    const Node* other = direction == SWAP_DIRECTION::TOP      ? cell->TopNeighbor()
                        : direction == SWAP_DIRECTION::BOTTOM ? cell->BottomNeighbor()
                        : direction == SWAP_DIRECTION::LEFT   ? cell->LeftNeighbor()
                        : direction == SWAP_DIRECTION::RIGHT  ? cell->RightNeighbor()
                                                              : nullptr;
    return board->tutorialSteps.AllowsSwap(LevelLoader::instance->level, tutorial->step, cell->OrderOnBoard(),
                                           other ? other->OrderOnBoard() : -1);
}

// --- changes in place -------------------------------------------------------------------

void Item::TellBoard() {
    // Without a cell there is no number to report, so the whole grid is marked as changed; this
    // costs the next hint search a full take, but misses nothing.
    if (!board) return;
    if (Node* cell = node.get())
        board->PieceChanged(*cell);
    else
        board->PieceChanged();
}

void Item::OnDestroy() {
    // The scans keep the cells as they took them: a piece that goes tells its cell, if the
    // piece still had one.
    if (Node* cell = node.get(); cell && board) board->PieceChanged(*cell);
}

// The type is changed even when there is no sprite path for it; the old picture then stays.
void Item::ChangeType(ITEM_TYPE newType) {
    type = newType;
    TellBoard();
    auto* sprite = gameObject->GetComponent<engine::SpriteRenderer>();
    const std::string& path = Configure::ItemPath(newType);
    if (sprite && !path.empty()) sprite->sprite = path;
}

// Picks a random colour that differs from `except` and from the neighbours above, left and right;
// the one below is not looked at. With colours 1 to 4, `except` 2, 1 above and 3 on the left, only
// 4 qualifies. If 4 is on the right as well, none does, and the draw is among 1, 3 and 4. When
// `except` is the only colour in play, it is used after all. An empty colour list leaves the piece
// as it was.
void Item::GenerateColor(int except) {
    const auto& colors = LevelLoader::instance->usingColors;
    if (colors.empty()) return;
    Node* cell = node.get();
    const auto neighbourHas = [&](Node* other, int c) {
        return other && other->item && other->item->color == c;
    };
    // Each list holds up to eight colours; further ones are passed over.
    std::array<int, 8> qualifying{};
    std::array<int, 8> otherThanExcept{};
    int qualifyingCount = 0, otherCount = 0;
    for (int c : colors) {
        if (c == except) continue;
        if (otherCount < 8) otherThanExcept[otherCount++] = c;
        if (cell && (neighbourHas(cell->TopNeighbor(), c) || neighbourHas(cell->LeftNeighbor(), c) ||
                     neighbourHas(cell->RightNeighbor(), c)))
            continue;
        if (qualifyingCount < 8) qualifying[qualifyingCount++] = c;
    }
    auto& random = engine().random;
    if (qualifyingCount > 0) color = qualifying[random.Range(0, qualifyingCount)];
    // No colour fits every neighbour: still avoid `except` when another colour is in play.
    else if (otherCount > 0) color = otherThanExcept[random.Range(0, otherCount)];
    else color = colors[random.Range(0, static_cast<int>(colors.size()))];
    ChangeSpriteAndType(color);
}

// A colour without a cookie type leaves the type alone, and ChangeType is not reached; the board
// is therefore told here of the new colour in any case.
void Item::ChangeSpriteAndType(int itemColor) {
    TellBoard();  // the callers have just set the colour
    const ITEM_TYPE cookie = CookieOfColor(itemColor);
    if (cookie != ITEM_TYPE::NONE) ChangeType(cookie);
}

// The colour is cleared before ChangeType, whose report to the board then covers both changes.
void Item::ChangeToRainbow() {
    color = 0;
    ChangeType(ITEM_TYPE::COOKIE_RAINBOW);
}

// This and the two changes below start from a plain cookie, whose type selects the breaker; any
// other piece is left as it is.
void Item::ChangeToBombBreaker() {
    if (IsCookie()) ChangeType(GetBombBreaker(type));
}

void Item::ChangeToXBreaker() {
    if (IsCookie()) ChangeType(GetXBreaker(type));
}

void Item::ChangeToColRowBreaker() {
    if (!IsCookie()) return;
    ChangeType(engine().random.Range(0, 2) == 1 ? GetRowBreaker(type) : GetColumnBreaker(type));
}

// Changes only what the piece leaves behind: the piece keeps its type until it is destroyed, and
// OnCompleteDestroy then generates `next` in its cell.
void Item::SetRandomNextType() {
    if (!IsCookie()) return;
    switch (engine().random.Range(0, 3)) {
        case 0: next = GetColumnBreaker(type); break;
        case 1: next = GetRowBreaker(type); break;
        default: next = GetBombBreaker(type); break;
    }
}

// --- destroy ----------------------------------------------------------------------------

void Item::Destroy(bool forced) {
    // A collectible goes only when forced. The `destroying` flag turns away repeated calls, so a
    // piece reached twice by a chain is counted and scored once; it has to be set before
    // OnStartDestroy, which can set off that chain.
    if (IsCollectible() && !forced) return;
    if (destroying) return;
    destroying = true;
    if (Node* cell = node.get()) board->RunCellChanged(*cell);
    if (Node* cell = node.get(); cell && cell->HasCage()) {
        // A cage takes the hit in place of the piece, which stays on the board. This branch
        // therefore leaves before `destroyingItems` is raised: OnCompleteDestroy, which lowers it,
        // is not scheduled here.
        if (ObstacleRules::instance) cell->CageExplode();
        else StartRoutine(ResetDestroying());
        return;
    }
    board->destroyingItems += 1;
    engine().tweens.ScaleTo(gameObject, Vec3::Zero(),
                            {.time = Configure::instance->destroyTime, .ease = engine::Ease::LINEAR,
                             .onComplete = [this] { OnCompleteDestroy(); }});
    // At once, not on the tween's first step: a chain of specials goes off in the instant its
    // first piece does, rather than one link a frame, which would make the order of a chain
    // and what runs beside it depend on how long a frame is.
    OnStartDestroy();
}

// Makes the piece open to Destroy again after the time a destruction would have taken. The cell is
// reported because the flag has changed, just as when Destroy set it.
engine::Routine Item::ResetDestroying() {
    co_await engine::WaitForSeconds(Configure::instance->destroyTime);
    destroying = false;
    if (Node* cell = node.get()) board->RunCellChanged(*cell);
}

// The effects on the surroundings come before the piece's own burst, which for a special piece may
// set off further ones.
void Item::OnStartDestroy() {
    if (Node* cell = node.get()) cell->WaffleExplode();
    board->CollectItem(*this);
    if (ObstacleRules::instance) ObstacleRules::instance->DestroyNeighborItems(*this);
    Burst();
}

namespace {
// The obstacles' bursts as shared texts, which the effect pool finds without comparing text.
const engine::SharedPath kMarshmallowBurst(Configure::MarshmallowExplosion());
const engine::SharedPath kChocolateBurst(Configure::ChocolateExplosion());
}  // namespace

// A breaker, a rainbow or a piece with an effect other than NORMAL goes to SpecialEffects; the
// rest get a sound and a burst by kind. With the effect NONE such a piece goes silently, with
// neither explosion nor sound. A collectible passes an empty resource, so it has a sound only.
void Item::Burst() {
    const bool plain = effect == BREAKER_EFFECT::NORMAL && !IsBreaker(type) && type != ITEM_TYPE::COOKIE_RAINBOW;
    if (!plain) {
        if (effect != BREAKER_EFFECT::NONE && SpecialEffects::instance) SpecialEffects::instance->Explode(*this);
        return;
    }
    const std::string& colourBurst = CookieExplosion(color);
    if (IsCookie()) PlainBurst(BoardSound::COOKIE_CRUSH, colourBurst);
    else if (IsMarshmallow()) PlainBurst(BoardSound::MARSHMALLOW_EXPLODE, kMarshmallowBurst);
    else if (IsGingerbread()) PlainBurst(BoardSound::GINGERBREAD_EXPLODE, colourBurst);
    else if (IsChocolate()) PlainBurst(BoardSound::CHOCOLATE_EXPLODE, kChocolateBurst);
    else if (IsRockCandy()) PlainBurst(BoardSound::ROCK_CANDY_EXPLODE, colourBurst);
    else if (IsCollectible()) PlainBurst(BoardSound::COLLECTIBLE_EXPLODE, "");
}

void Item::PlainBurst(BoardSound sound, const std::string& effectResource) {
    Board::PlaySound(sound);
    if (!effectResource.empty() && EffectPool::instance) EffectPool::instance->Play(effectResource, gameObject->position());
}

void Item::OnCompleteDestroy() {
    const auto& settings = *Configure::instance;
    // Each piece scores its base times `dropTime`: at a `dropTime` of 3 and a `scoreItem` of 20 it
    // adds 60. During auto play `finishedScoreItem` is the base.
    board->AddScore(board->dropTime * (board->autoPlaying ? settings.finishedScoreItem : settings.scoreItem));

    Node* cell = node.get();
    // The cell is emptied only if it still names this piece, so another piece that has taken the
    // place is not lost.
    if (cell && cell->item == this) cell->item.Reset();
    TellBoard();
    // A successor in `next` wins over the loss of a chocolate layer. The layer step subtracts one
    // from the enum value, so the chocolate types must stay consecutive in ITEM_TYPE: three layers
    // become two, and two become one.
    if (cell && next != ITEM_TYPE::NONE) {
        if (nextSound) {
            if (IsXBreaker(next) || IsBombBreaker(next)) Board::PlaySound(BoardSound::BOMB_BREAKER);
            else if (IsColumnBreaker(next) || IsRowBreaker(next)) Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER);
            else if (next == ITEM_TYPE::COOKIE_RAINBOW) Board::PlaySound(BoardSound::RAINBOW);
        }
        cell->GenerateItem(next);
    } else if (cell && (type == ITEM_TYPE::CHOCOLATE_2_LAYER || type == ITEM_TYPE::CHOCOLATE_3_LAYER ||
                        type == ITEM_TYPE::CHOCOLATE_4_LAYER)) {
        // Chocolate of two to four layers loses one; one, five and six layers go at once.
        cell->GenerateItem(static_cast<ITEM_TYPE>(static_cast<int>(type) - 1));
    }
    // Takes back what Destroy and StartFall counted. A piece destroyed in mid-fall gives up its
    // `droppingItems` share here, and with `dropping` cleared a late OnCompleteDrop returns
    // without lowering the count again.
    if (destroying) board->destroyingItems -= 1;
    if (dropping) board->droppingItems -= 1;
    destroying = dropping = false;
    engine().Destroy(gameObject);
}

// --- fall -------------------------------------------------------------------------------

void Item::Drop() {
    // A piece already falling is left to finish, so it is not counted twice in `droppingItems`.
    Node* cell = node.get();
    if (dropping || !cell) return;
    if (const Vec3 cellPosition = board->NodeLocalPosition(cell->i, cell->j); MustFall(cellPosition))
        Fall(cellPosition);
}

// A path of fewer than two points has no bend to follow, and the piece falls straight to its cell.
void Item::Fall(Vec3 cellPosition) {
    if (dropPath.size() >= 2) FallAlongPath();
    else FallTo(cellPosition);
}

// The falls' options are built in the call from values read before it, the callback in them
// in place: built any other way (returned from a helper, or reading memory in their
// initializers) g++ first clears them whole with a rep stos, slow for so small a block.
void Item::FallTo(Vec3 target) {
    StartFall();
    // The time grows with the height, which keeps the speed constant: three nodes at a `dropTime`
    // setting of 0.1 take 0.3 seconds.
    const float time = FallTime(gameObject->localPosition.y, target.y);
    engine().tweens.MoveTo(
        gameObject, target,
        {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true, .onComplete = [this] { OnCompleteDrop(); }});
}

void Item::FallAlongPath() {
    StartFall();
    const float fromY = gameObject->localPosition.y;
    // Extends the path upwards, a node at a time, until it starts at about the piece's height. If
    // the piece is two nodes above the first point and `kAtCell` is less than a node, points are
    // added one and two nodes up.
    while (fromY - dropPath.front().y > kAtCell)
        dropPath.insert(dropPath.begin(), dropPath.front() + Vec3(0, Board::kNodeSize, 0));
    // Read before the path is moved into the tween. Only height counts, so a diagonal step takes
    // as long as a straight one.
    const float time = FallTime(fromY, dropPath.back().y);
    // The tween takes the path over; it is spent once the fall ends.
    engine().tweens.MovePath(
        gameObject, std::move(dropPath),
        {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true, .onComplete = [this] { OnCompleteDrop(); }});
}

// Each call must be matched by one lowering of `droppingItems`, in OnCompleteDrop or, if the piece
// is destroyed first, in OnCompleteDestroy.
void Item::StartFall() {
    dropping = true;
    board->droppingItems += 1;
}

void Item::OnCompleteDrop() {
    if (!dropping) return;
    Board::PlaySound(BoardSound::DROP);
    // After the move in FallAlongPath the vector's content is unspecified; clearing makes it
    // surely empty, so that an old path cannot steer the next Fall.
    dropPath.clear();
    board->droppingItems -= 1;
    dropping = false;
}

}  // namespace board
