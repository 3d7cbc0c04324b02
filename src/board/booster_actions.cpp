// What the armed booster does to the tapped piece, and the begin boosters of a level start.
#include "board/board.h"
#include "board/board_areas.h"
#include "board/booster.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "engine/engine.h"

namespace board {

using engine::Ref;
using engine::Routine;
using engine::WaitForSeconds;

namespace {

// Draws from the engine's random stream and needs a LevelLoader instance, which it does not check
// for.
int RandomColor() {
    return LevelLoader::instance->RandomColor(engine::Engine::Get().random.engine());
}

// A rainbow hit by a booster takes a random colour of the level with it.
void DestroyWithRainbow(Item& piece) {
    if (piece.type == ITEM_TYPE::COOKIE_RAINBOW && SpecialEffects::instance)
        SpecialEffects::instance->DestroyItemsSameColor(RandomColor(), piece);
    piece.Destroy(false);
}

// Turns raw pointers into references, because a line is cleared over several waits and a piece may
// be gone before its turn.
std::vector<Ref<Item>> Refs(const std::vector<Item*>& pieces) {
    return {pieces.begin(), pieces.end()};
}

// True only while the tutorial stands at step 2 and `level` is one of `levels`; the caller then
// hides it.
bool IsTutorialStep2(int level, std::initializer_list<int> levels) {
    if (!Tutorial::instance || Tutorial::instance->step != 2) return false;
    for (int introduction : levels)
        if (introduction == level) return true;
    return false;
}

// Exchanges two pieces in the model: cells, `node` fields and parents.
void Exchange(Item& first, Item& second) {
    // Both cells are read before anything is written, since the assignments below overwrite the
    // `node` fields. If either piece has no cell, nothing changes at all.
    Node* firstCell = first.node.get();
    Node* secondCell = second.node.get();
    if (!firstCell || !secondCell) return;
    firstCell->item = &second;
    secondCell->item = &first;
    first.node = secondCell;
    second.node = firstCell;
    firstCell->board->PieceChanged();
    first.gameObject->SetParent(secondCell->gameObject, true);
    second.gameObject->SetParent(firstCell->gameObject, true);
}

}  // namespace

void Booster::AddOvenBoosterActive(Node& node) {
    // Clears an earlier marker first, so a cell that is marked twice still holds just one.
    RemoveOvenBoosterActive(node);
    node.ovenActive = node.engine().Instantiate(Configure::BoosterActive(), node.gameObject,
                                                node.board->NodeLocalPosition(node.i, node.j));
}

void Booster::RemoveOvenBoosterActive(Node& node) {
    if (engine::GameObject* marker = node.ovenActive.get()) node.engine().Destroy(marker);
    // Emptying the reference makes a repeated call harmless: it finds no marker to destroy.
    node.ovenActive.Reset();
}

// Starts the armed booster's effect on the tapped piece. The oven breaker takes its own path at
// the end, because it moves pieces and so asks for Movable instead of Destroyable, and because it
// needs two taps before it is spent.
void Booster::DestroyBoosterItems(Item& item) {
    Board* b = TheBoard();
    if (!b) return;
    if (item.Destroyable() && b->booster != BOOSTER_TYPE::OVEN_BREAKER) {
        // Returns before the lock and before BoosterComplete, so a tap on something other than a
        // cookie costs nothing and leaves the booster armed.
        if (b->booster == BOOSTER_TYPE::RAINBOW_BREAKER && !item.IsCookie()) return;
        // Also keeps Press from reacting, so no other booster can be armed while this one works.
        b->lockSwap = true;
        switch (b->booster) {
            case BOOSTER_TYPE::SINGLE_BREAKER:
                DestroySingleBooster(item);
                break;
            case BOOSTER_TYPE::COLUMN_BREAKER:
                StartRoutine(DestroyColumnBooster(&item));
                break;
            case BOOSTER_TYPE::ROW_BREAKER:
                StartRoutine(DestroyRowBooster(&item));
                break;
            case BOOSTER_TYPE::RAINBOW_BREAKER:
                StartRoutine(DestroyRainbowBooster(&item));
                break;
            default:
                break;
        }
        // Must follow the switch: it resets the board's `booster` to NONE, and the switch would
        // then find nothing to do.
        BoosterComplete();
        if (IsTutorialStep2(Level(), {7, 12, 15, 18})) Tutorial::instance->Hide();
    }
    // After a booster was spent above, `booster` is NONE, so this test fails for it.
    if (item.Movable() && b->booster == BOOSTER_TYPE::OVEN_BREAKER) StartRoutine(DestroyOvenBooster(&item));
}

// Uses `board` directly and so depends on the caller having found it through TheBoard.
void Booster::DestroySingleBooster(Item& boosterItem) {
    board->HideHint();
    Board::PlaySound(BoardSound::SINGLE_BOOSTER);
    DestroyWithRainbow(boosterItem);
    board->FindMatches();
}

// Clears the pieces one by one and looks for matches only once the whole line is done. `line` is
// taken by value so that the routine owns it across its waits.
Routine Booster::DestroyLine(std::vector<Ref<Item>> line, BoardSound sound) {
    board->HideHint();
    Board::PlaySound(sound);
    for (const Ref<Item>& entry : line) {
        if (Item* piece = entry.get()) DestroyWithRainbow(*piece);
        // Waits for empty entries too, which keeps the pace even: nine entries take 0.9 seconds
        // whatever they hold.
        co_await WaitForSeconds(kLineStep);
    }
    board->FindMatches();
}

// Not a coroutine itself: the row is collected at the call, and the routine of DestroyLine is
// returned. Without a cell the line is empty, and only the sound and the match search remain.
Routine Booster::DestroyRowBooster(Ref<Item> boosterItem) {
    const Node* cell = boosterItem ? boosterItem->node.get() : nullptr;
    return DestroyLine(cell ? Refs(RowItems(*board, cell->i)) : std::vector<Ref<Item>>{},
                       BoardSound::ROW_BOOSTER);
}

// Works like DestroyRowBooster, but collects by the cell's `j` instead of its `i`.
Routine Booster::DestroyColumnBooster(Ref<Item> boosterItem) {
    const Node* cell = boosterItem ? boosterItem->node.get() : nullptr;
    return DestroyLine(cell ? Refs(ColumnItems(*board, cell->j)) : std::vector<Ref<Item>>{},
                       BoardSound::COLUMN_BOOSTER);
}

Routine Booster::DestroyRainbowBooster(Ref<Item> boosterItem) {
    board->HideHint();
    Board::PlaySound(BoardSound::RAINBOW_BOOSTER);
    if (Item* piece = boosterItem.get(); piece && SpecialEffects::instance)
        SpecialEffects::instance->DestroyItemsSameColor(piece->color, *piece);
    co_await engine::FixedStep();
}

// Runs once per tap. The first tap marks a piece and stores it in `ovenTouchItem`, a tap on the
// same cell drops that choice, and a tap on another cell exchanges the two. Only the exchange
// reaches BoosterComplete, so the first two outcomes leave the booster armed and the stock
// untouched.
Routine Booster::DestroyOvenBooster(Ref<Item> boosterItem) {
    board->HideHint();
    Item* tapped = boosterItem.get();
    Item* first = board->ovenTouchItem.get();
    if (!tapped || !tapped->node) co_return;
    // A stored piece that has since vanished or lost its cell counts as no choice, and this tap
    // becomes the first one.
    if (!first || !first->node) {
        board->ovenTouchItem = tapped;
        AddOvenBoosterActive(*tapped->node);
        Board::PlaySound(BoardSound::BUTTON_CLICK);
        co_await engine::FixedStep();
        co_return;
    }
    if (first->node->OrderOnBoard() == tapped->node->OrderOnBoard()) {
        RemoveOvenBoosterActive(*first->node);
        board->ovenTouchItem.Reset();
        Board::PlaySound(BoardSound::BUTTON_CLICK);
        co_await engine::FixedStep();
        co_return;
    }
    // Locked only now that both pieces are known; after the first tap the board still has to
    // accept the second.
    board->lockSwap = true;
    if (IsTutorialStep2(Level(), {25})) Tutorial::instance->Hide();
    AddOvenBoosterActive(*tapped->node);
    Board::PlaySound(BoardSound::OVEN_BOOSTER);
    Board::PlaySound(BoardSound::BUTTON_CLICK);
    const float time = Configure::instance->swapTime;
    // The raw pointers cannot be trusted after the wait, so references carry both pieces across it
    // and are read again afterwards.
    Ref<Item> firstRef = first, secondRef = tapped;
    engine().tweens.MoveTo(first->gameObject, tapped->gameObject->localPosition,
                           {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
    engine().tweens.MoveTo(tapped->gameObject, first->gameObject->localPosition,
                           {.time = time, .ease = engine::Ease::LINEAR, .isLocal = true});
    co_await WaitForSeconds(time);
    first = firstRef.get();
    tapped = secondRef.get();
    for (Item* piece : {first, tapped})
        if (piece && piece->node) RemoveOvenBoosterActive(*piece->node);
    // The model changes only after the movement has had its time, and only if both pieces still
    // exist.
    if (first && tapped) Exchange(*first, *tapped);
    co_await engine::EndOfFrame();
    board->ovenTouchItem.Reset();
    BoosterComplete();
    co_await WaitForSeconds(kLineStep);
    // The exchange itself asks for no match, so this search finds whatever it happened to line up.
    board->FindMatches();
    co_await engine::FixedStep();
}

// Applies the begin boosters whose flags are set in Configure, taking one from the stock for each.
// Needs a Configure instance.
void Booster::BeginBooster() {
    Board* b = TheBoard();
    Configure& settings = *Configure::instance;
    GameData* data = GameData::instance.get();
    if (!b) return;
    // A stock never goes below zero, even if a flag was set without one.
    const auto spend = [data](void (GameData::*save)(int), int owned) {
        // Three owned are saved as 2, and 0 stays 0 because the result of -1 is raised to 0.
        if (data) (data->*save)(std::max(0, owned - 1));
    };
    // Gathers the candidates anew on each call, so the bomb breaker's pick sees the board as the
    // rainbow left it. Gives null when no movable cookie exists.
    const auto randomPlainCookie = [b, this]() -> Item* {
        std::vector<Item*> cookies;
        for (Item* piece : b->GetListItems())
            if (piece && piece->IsCookie() && piece->Movable()) cookies.push_back(piece);
        if (cookies.empty()) return nullptr;
        return cookies[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(cookies.size())))];
    };
    if (settings.beginFiveMoves) {
        spend(&GameData::SaveBeginFiveMoves, Amount(BOOSTER_TYPE::BEGIN_FIVE_MOVES));
        b->moveLeft += settings.plusMoves;
    }
    if (settings.beginRainbow) {
        // Cleared at once, so that another call does not spend a second rainbow for the same
        // choice.
        settings.beginRainbow = false;
        spend(&GameData::SaveBeginRainbow, Amount(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER));
        if (Item* piece = randomPlainCookie()) piece->ChangeToRainbow();
    }
    if (settings.beginBombBreaker) {
        settings.beginBombBreaker = false;
        spend(&GameData::SaveBeginBombBreaker, Amount(BOOSTER_TYPE::BEGIN_BOMB_BREAKER));
        if (Item* piece = randomPlainCookie()) piece->ChangeToBombBreaker();
    }
}

}  // namespace board
