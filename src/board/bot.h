#pragma once
// A player stand-in: plays the current hint (or else any swap of two movable neighbours)
// through the real pointer path until the level ends. Used by tests, tools and QA scripts.
#include "board/board.h"
#include "engine/engine.h"

namespace board {

struct BotResult {
    bool ended = false;  // false when the game time ran out first
    bool won = false;
    int stars = 0;
    int score = 0;
    int movesUsed = 0;  // swaps that cost a move
};

// Drags the piece at `from` towards the neighbouring cell `to` (board cells) with pointer
// down, move and up, one frame each.
void DragCell(engine::Engine& engine, Board& board, int fromI, int fromJ, int toI, int toJ);

// Runs frames until the board takes a swap again or the level ended; false on time-out.
bool WaitUntilPlayable(engine::Engine& engine, Board& board, double timeoutSeconds);

// Plays the board of the current scene to its end.
BotResult PlayToEnd(engine::Engine& engine, double timeoutSeconds = 3600);

}  // namespace board
