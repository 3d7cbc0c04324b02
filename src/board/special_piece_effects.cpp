/*
 * Turns special pieces into destroyed areas of the board. A piece's effect and type select an
 * explosion, which plays its sound and visuals and then destroys a row, a column, the surroundings
 * or the diagonals of its cell; a special piece caught in it may go off in turn. Colour sweeps,
 * changed breakers and the double rainbow run as routines instead, spreading their destroys over
 * time between BeginSweep and EndSweep and calling FindMatches last. Two of them work through
 * lists kept on the board, so overlapping sweeps share their entries. Awake has to run first,
 * because the board pointer is used without a check.
 */
#include "board/special_piece_effects.h"

#include "board/board.h"
#include "board/board_areas.h"
#include "board/configure.h"
#include "board/effect_visuals.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "engine/components.h"
#include "engine/engine.h"

namespace board {

using engine::Routine;
using engine::WaitForSeconds;

namespace {

constexpr double kSameColorStep = 0.1;     // seconds between the pieces of one colour
constexpr double kChangingDelay = 0.5;     // the new breakers show before they go off
constexpr double kWholeBoardColumn = 0.2;  // seconds between columns of a double rainbow

// The rainbow's flash on every piece it takes, as a shared text the effect pool finds by address.
const engine::SharedPath kRainbowFlash(Configure::RainbowExplosion());

bool IsLineBreaker(const Item& item) {
    return Item::IsColumnBreaker(item.type) || Item::IsRowBreaker(item.type);
}

}  // namespace

// The Board is looked up on the same object, so it has to be there before this component awakes.
void SpecialPieceEffects::Awake() {
    board = gameObject->GetComponent<Board>();
    SpecialEffects::instance = this;
}

SpecialPieceEffects::~SpecialPieceEffects() {
    // The comparison matters when another instance has registered since: destroying the older one
    // must not unregister the newer.
    if (SpecialEffects::instance == this) SpecialEffects::instance = nullptr;
}

// The sweep goes by colour alone, so the rainbow passed in is not used.
void SpecialPieceEffects::DestroyItemsSameColor(int color, Item&) {
    DestroyItemsSameColor(color);
}

// --- explosions ---------------------------------------------------------------------

void SpecialPieceEffects::Explode(Item& item) {
    // The combined effects are chosen by the effect alone; only NORMAL looks at the piece's type.
    // A plain cookie with NORMAL matches none of the branches and does nothing, and NONE is silent
    // for every type.
    switch (item.effect) {
        case BREAKER_EFFECT::NORMAL:
            if (Item::IsColumnBreaker(item.type))
                ColumnBreakerExplosion(item);
            else if (Item::IsRowBreaker(item.type))
                RowBreakerExplosion(item);
            else if (Item::IsBombBreaker(item.type))
                BombBreakerExplosion(item);
            else if (Item::IsXBreaker(item.type))
                XBreakerExplosion(item);
            else if (item.type == ITEM_TYPE::COOKIE_RAINBOW)
                RainbowExplosion(item);
            break;
        case BREAKER_EFFECT::BIG_ROW_BREAKER:
            BigRowBreakerExplosion(item);
            break;
        case BREAKER_EFFECT::BIG_COLUMN_BREAKER:
            BigColumnBreakerExplosion(item);
            break;
        case BREAKER_EFFECT::CROSS:
            CrossBreakerExplosion(item);
            break;
        case BREAKER_EFFECT::CROSS_X_BREAKER:
            CrossXBreakerExplosion(item);
            break;
        case BREAKER_EFFECT::BOMB_X_BREAKER:
            BombXBreakerExplosion(item);
            break;
        case BREAKER_EFFECT::NONE:
            break;
    }
}

// Without a pool the picture is skipped while the destroys of the caller still happen.
void SpecialPieceEffects::PlayEffect(const std::string& resource, Item& item) {
    if (EffectPool::instance) EffectPool::instance->Play(resource, item.gameObject->position());
}

// The burst goes through the effect pool and the stripes through EffectVisuals, so either can show
// without the other. Each angle gives one stripe: 0 for a column, 90 for a row, 45 and -45 for the
// diagonals.
void SpecialPieceEffects::LineVisuals(Item& item, std::initializer_list<float> stripeDegrees, bool big) {
    PlayEffect(ColourEffectPath(ColourEffect::STRIPED, item.color), item);
    auto* visuals = gameObject->GetComponent<EffectVisuals>();
    if (!visuals) return;
    const std::string& stripe =
        ColourEffectPath(big ? ColourEffect::BIG_STRIPE : ColourEffect::STRIPE, item.color);
    for (float degrees : stripeDegrees) visuals->Stripe(stripe, item.gameObject->position(), degrees);
}

void SpecialPieceEffects::ColumnBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    if (IsLineBreaker(item)) LineVisuals(item, {0}, false);
    ColumnDestroy(item, -1);
}

void SpecialPieceEffects::RowBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    if (IsLineBreaker(item)) LineVisuals(item, {90}, false);
    RowDestroy(item, -1);
}

void SpecialPieceEffects::BombBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::BOMB_EXPLODE);
    // A dragged X breaker also comes here through BOMB_X_BREAKER. It clears the bomb's area but
    // has no bomb burst to show.
    if (Item::IsBombBreaker(item.type))
        PlayEffect(ColourEffectPath(ColourEffect::BREAKER_EXPLOSION, item.color), item);
    BombBreakerDestroy(item);
}

void SpecialPieceEffects::XBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    if (Item::IsXBreaker(item.type)) LineVisuals(item, {45, -45}, false);
    XBreakerDestroy(item);
}

// Only the sound and the flash belong here. Which pieces a rainbow takes is decided by
// RainbowDestroy for a swap and by DestroyPieces for a blast.
void SpecialPieceEffects::RainbowExplosion(Item& item) {
    Board::PlaySound(BoardSound::RAINBOW_EXPLODE);
    PlayEffect(kRainbowFlash, item);
}

void SpecialPieceEffects::BigColumnBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    if (IsLineBreaker(item)) LineVisuals(item, {0}, true);
    // A piece without a cell has no centre to count from, so nothing is destroyed.
    const Node* cell = item.node.get();
    if (!cell) return;
    // Left of column 0 is -1, the piece's own column again; beyond the last is empty.
    for (int col = cell->j - 1; col <= cell->j + 1; ++col) ColumnDestroy(item, col);
}

void SpecialPieceEffects::BigRowBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    if (IsLineBreaker(item)) LineVisuals(item, {90}, true);
    const Node* cell = item.node.get();
    if (!cell) return;
    // From row 4 this clears rows 3, 4 and 5. From row 0 the first pass asks for -1, which
    // RowDestroy reads as the piece's own row, so the passes cover rows 0, 0 and 1.
    for (int row = cell->i - 1; row <= cell->i + 1; ++row) RowDestroy(item, row);
}

void SpecialPieceEffects::CrossBreakerExplosion(Item& item) {
    Board::PlaySound(BoardSound::COLUMN_ROW_BREAKER_EXPLODE);
    // The effect may sit on an X breaker, through CROSS_X_BREAKER. Then these stripes are left
    // out, though the row and the column are still cleared.
    if (IsLineBreaker(item)) LineVisuals(item, {0, 90}, false);
    RowDestroy(item, -1);
    ColumnDestroy(item, -1);
}

void SpecialPieceEffects::BombXBreakerExplosion(Item& item) {
    BombBreakerExplosion(item);
    XBreakerExplosion(item);
}

void SpecialPieceEffects::CrossXBreakerExplosion(Item& item) {
    CrossBreakerExplosion(item);
    XBreakerExplosion(item);
}

// --- areas --------------------------------------------------------------------------

void SpecialPieceEffects::DestroyPieces(const std::vector<Item*>& pieces) {
    // Empty cells come as null entries. The list holds bare pointers, so the pieces in it must
    // stay alive until the loop ends.
    for (Item* piece : pieces) {
        if (!piece) continue;
        // A rainbow caught in a blast takes a random colour of the level with it.
        if (piece->type == ITEM_TYPE::COOKIE_RAINBOW)
            DestroyItemsSameColor(LevelLoader::instance->RandomColor(engine().random.engine()));
        piece->Destroy(false);
    }
}

void SpecialPieceEffects::ColumnDestroy(Item& item, int col) {
    // The cell is needed only for -1; a column given by number is cleared even when the piece has
    // no cell.
    const Node* cell = item.node.get();
    if (col == -1) {
        if (!cell) return;
        col = cell->j;
    }
    DestroyPieces(ColumnItems(*board, col));
}

void SpecialPieceEffects::RowDestroy(Item& item, int row) {
    const Node* cell = item.node.get();
    if (row == -1) {
        if (!cell) return;
        row = cell->i;
    }
    DestroyPieces(RowItems(*board, row));
}

void SpecialPieceEffects::BombBreakerDestroy(Item& item) {
    if (const Node* cell = item.node.get()) DestroyPieces(ItemAround(*board, *cell));
}

void SpecialPieceEffects::XBreakerDestroy(Item& item) {
    if (const Node* cell = item.node.get()) DestroyPieces(XCrossItems(*board, *cell));
}

void SpecialPieceEffects::DestroyItemsSameColor(int color) {
    // Colour 0 is no colour: marshmallows and chocolate must not be swept up as one.
    if (color <= 0) return;
    // Entries are added to what is already listed, so a sweep still running takes the new pieces
    // too. A piece may then be listed twice, which the routine copes with by skipping one that is
    // gone or already being destroyed.
    for (Item* piece : board->GetListItems())
        if (piece && piece->color == color) board->sameColorList.emplace_back(piece);
    DestroySameColorList();
}

void SpecialPieceEffects::ChangeItemsType(int color, ITEM_TYPE changeToType) {
    for (Item* piece : board->GetListItems()) {
        // Breakers that already have this colour are no plain cookies and keep their type.
        if (!piece || piece->color != color || !piece->IsCookie()) continue;
        PlayEffect(kRainbowFlash, *piece);
        // Only the kind is passed on, not the direction: a column breaker as partner does not by
        // itself make these column breakers, since ChangeToColRowBreaker is told nothing of it.
        if (Item::IsColumnBreaker(changeToType) || Item::IsRowBreaker(changeToType))
            piece->ChangeToColRowBreaker();
        else if (Item::IsBombBreaker(changeToType))
            piece->ChangeToBombBreaker();
        else if (Item::IsXBreaker(changeToType))
            piece->ChangeToXBreaker();
        board->changingList.emplace_back(piece);
    }
    DestroyChangingList();
}

void SpecialPieceEffects::DoubleRainbowDestroy() {
    StartRoutine(DestroyWholeBoard());
}
void SpecialPieceEffects::DestroyChangingList() {
    StartRoutine(StartDestroyChangingList());
}
void SpecialPieceEffects::DestroySameColorList() {
    StartRoutine(StartDestroySameColorList());
}

// --- timed routines -----------------------------------------------------------------

Routine SpecialPieceEffects::WaitCounterZero(const int& counter) {
    // At zero it still lets the frame end and then looks again, so work that begins to count later
    // in this frame is waited for. The counter is a reference for that reason, and must outlive
    // the routine.
    if (counter <= 0) co_await engine::EndOfFrame();
    while (counter > 0) co_await WaitForSeconds(Board::kPollInterval);
}

Routine SpecialPieceEffects::StartDestroySameColorList() {
    board->BeginSweep(true);
    co_await WaitForSeconds(kSameColorStep);
    // The list may grow (a second rainbow) or be emptied (its other routine) meanwhile.
    for (std::size_t i = 0; i < board->sameColorList.size(); ++i) {
        // The entry is fetched by index after each wait, because growth of the list may move its
        // storage and would invalidate an iterator.
        Item* piece = board->sameColorList[i].get();
        // Skipped pieces cost no time. Of 6 listed pieces with 2 already going, 4 are destroyed,
        // and the loop ends after 0.1 + 4 * 0.1 = 0.5 seconds.
        if (!piece || piece->destroying) continue;
        PlayEffect(kRainbowFlash, *piece);
        piece->Destroy(false);
        co_await WaitForSeconds(kSameColorStep);
    }
    // Emptying the list also ends a second routine still walking it: its index is then past the
    // end. That routine closes its own sweep, so each BeginSweep keeps its EndSweep.
    board->sameColorList.clear();
    board->EndSweep(true);
    board->FindMatches();
}

Routine SpecialPieceEffects::StartDestroyChangingList() {
    board->BeginSweep(true);
    co_await WaitForSeconds(kChangingDelay);
    for (std::size_t i = 0; i < board->changingList.size(); ++i) {
        // The entry is null when an earlier breaker's blast has already removed the piece; the
        // refill below runs all the same.
        if (Item* piece = board->changingList[i].get()) piece->Destroy(false);
        // The order gives each breaker a full board: its destroys finish, the pieces above drop,
        // and they land before the next one goes off.
        co_await WaitCounterZero(board->destroyingItems);
        board->Drop();
        co_await WaitCounterZero(board->droppingItems);
    }
    board->changingList.clear();
    board->EndSweep(true);
    board->FindMatches();
}

Routine SpecialPieceEffects::DestroyWholeBoard() {
    board->BeginSweep(false);
    const int columns = LevelLoader::instance->column;
    for (int c = 0; c < columns; ++c) {
        // The column is read again at its turn, after the wait, so it holds the pieces that are
        // there by then. Collectibles are spared. Nine columns take 9 * 0.2 = 1.8 seconds.
        for (Item* piece : ColumnItems(*board, c)) {
            if (!piece || piece->IsCollectible()) continue;
            PlayEffect(kRainbowFlash, *piece);
            piece->Destroy(false);
        }
        co_await WaitForSeconds(kWholeBoardColumn);
    }
    board->EndSweep(false);
    board->FindMatches();
}

// --- the big line breaker -----------------------------------------------------------

void SpecialPieceEffects::ChangeToBig(Item& item) {
    // A piece already growing is left alone, so one piece gets one tween and one completion.
    if (item.changing) return;
    item.changing = true;
    if (auto* sprite = item.gameObject->GetComponent<engine::SpriteRenderer>())
        sprite->sortingLayer = engine().SortingLayer("Effect");
    // The completion keeps a plain reference to the item, so the piece has to live until the
    // growth ends.
    engine().tweens.ScaleTo(item.gameObject, {2.5f, 2.5f, 0},
                            {.time = Configure::instance->changingTime,
                             .ease = engine::Ease::LINEAR,
                             .onComplete = [this, &item] { CompleteChangeToBig(item); }});
}

// The big effect was set before the growth began, so this destroy sets off the three-line blast.
void SpecialPieceEffects::CompleteChangeToBig(Item& item) {
    item.Destroy(false);
    board->FindMatches();
}

}  // namespace board
