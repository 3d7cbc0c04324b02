#include "board/bot.h"

#include "board/item.h"
#include "engine/engine.h"

namespace board {
namespace {

using engine::PlatformEvent;

bool Playable(const Board& board) {
    return board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap && board.moveLeft > 0 &&
           board.IsStill();
}

bool Ended(const Board& board) {
    return board.levelWon || board.levelLost;
}

void Pointer(engine::Engine& engine, PlatformEvent::Kind kind, engine::Vec3 world) {
    engine.PushEvent({.kind = kind, .position = engine.WorldToScreen(world)});
    engine.Frame();
}

}  // namespace

void DragCell(engine::Engine& engine, Board& board, int fromI, int fromJ, int toI, int toJ) {
    const engine::Vec3 origin = board.gameObject->position();
    const engine::Vec3 from = origin + board.NodeLocalPosition(fromI, fromJ);
    const engine::Vec3 to = origin + board.NodeLocalPosition(toI, toJ);
    Pointer(engine, PlatformEvent::Kind::POINTER_DOWN, from);
    Pointer(engine, PlatformEvent::Kind::POINTER_MOVE, from + (to - from) * 0.5f);
    Pointer(engine, PlatformEvent::Kind::POINTER_UP, from + (to - from) * 0.5f);
}

bool PlaySwap(engine::Engine& engine, Board& board, const HintMove& move, double deadline) {
    Item* mover = move.mover.get();
    Node* target = move.target.get();
    if (!mover || !mover->node || !target) return false;
    const int before = board.moveLeft;
    engine::Ref<Item> dragged = mover;
    DragCell(engine, board, mover->node->i, mover->node->j, target->i, target->j);
    // The piece keeps its partner until the swap is taken or back in place. The lock says
    // less: a cycle still winding down from the last move may lift it in mid-swap.
    while (dragged && dragged->swapItem && !Ended(board) && engine.time.time <= deadline) engine.Frame();
    return board.moveLeft < before;
}

bool WaitUntilPlayable(engine::Engine& engine, Board& board, double timeoutSeconds) {
    const double deadline = engine.time.time + timeoutSeconds;
    while (!Playable(board) && !Ended(board)) {
        if (engine.time.time > deadline) return false;
        engine.Frame();
    }
    return true;
}

BotResult PlayToEnd(engine::Engine& engine, Bot& bot, double timeoutSeconds) {
    BotResult result;
    Board* board = Board::Find();
    if (!board) return result;
    const double deadline = engine.time.time + timeoutSeconds;
    int movesAtStart = -1;
    while (!Ended(*board) && engine.time.time <= deadline) {
        if (!WaitUntilPlayable(engine, *board, deadline - engine.time.time) || Ended(*board)) break;
        if (movesAtStart < 0) movesAtStart = board->moveLeft;
        const HintMove move = bot.Choose(*board);
        if (!move.mover || !move.target || !move.mover->node) {
            // Nothing to swap: the board regenerates or ends by itself. The bot looks again
            // once it did, not on every frame meanwhile, so that its draws do not depend on
            // how many frames that took.
            engine.Frame();
            while (Playable(*board) && !Ended(*board) && engine.time.time <= deadline) engine.Frame();
            continue;
        }
        const bool taken = PlaySwap(engine, *board, move, deadline);
        bot.Played(taken);
        if (taken && board->state != GAME_STATE::PRE_WIN_AUTO_PLAYING) result.movesUsed += 1;
    }
    result.ended = Ended(*board);
    result.won = board->levelWon;
    result.stars = board->star;
    result.score = board->score;
    if (result.won && movesAtStart >= 0) result.movesLeft = movesAtStart - result.movesUsed;
    return result;
}

BotResult PlayToEnd(engine::Engine& engine, double timeoutSeconds) {
    // A stream of the run's own, apart from the engine's (1) and the board's hints (2).
    constexpr std::uint64_t kBotStream = 3;
    const auto bot = MakeBot(BotKind::HINT, engine::Random::StreamSeed(engine.config.seed, kBotStream));
    return PlayToEnd(engine, *bot, timeoutSeconds);
}

}  // namespace board
