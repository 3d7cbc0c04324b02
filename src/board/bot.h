#pragma once
// Player stand-ins for tests, tools and QA scripts. A bot only chooses swaps; PlayToEnd plays
// them through the real pointer path (down, move, up on the pieces, as a finger would) until
// the level ends, so a bot meets the game a person meets.
//
// The bots, by name:
//   hint    plays the board's own hint, as a player who waits for the hint would; a swap
//           that bounced is followed by a random one. Today's baseline.
//   random  plays a swap the board takes, chosen uniformly: the floor, what a level gives
//           a player who matches anything.
//   goal    plays the swap whose immediate result does most for the open targets: the
//           design bot, a player who reads the targets but does not plan cascades.
#include "board/board.h"
#include "engine/fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace board {

class Bot {
  public:
    virtual ~Bot() = default;
    // The swap to play on a board that takes one; an empty move when the bot sees none (the
    // board then regenerates or ends by itself).
    virtual HintMove Choose(Board& board) = 0;
    // Whether the board took the swap last chosen; a bounced swap leaves the board as it was.
    virtual void Played(bool taken) = 0;
};

enum class BotKind { HINT, RANDOM, GOAL };

// "hint", "random", "goal"; none for any other name.
std::optional<BotKind> BotNamed(std::string_view name);
std::string_view NameOf(BotKind kind);
// A bot with its own random stream, so that its choices draw nothing from the game's.
std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed);

struct BotResult {
    bool ended = false;  // false when the game time ran out first
    bool won = false;
    int stars = 0;
    int score = 0;
    int movesUsed = 0;  // swaps that cost a move
    int movesLeft = 0;  // moves left when the targets were met (wins), 0 on a loss
};

// Drags the piece at `from` towards the neighbouring cell `to` (board cells) with pointer
// down, move and up, one frame each.
void DragCell(engine::Engine& engine, Board& board, int fromI, int fromJ, int toI, int toJ);

// Drags `move` and runs frames until its swap is settled — taken, or swapped back — or
// the level ended or the game time passed `deadline`. True when the swap cost a move.
bool PlaySwap(engine::Engine& engine, Board& board, const HintMove& move, double deadline);

// Runs frames until the board takes a swap again or the level ended; false on time-out.
bool WaitUntilPlayable(engine::Engine& engine, Board& board, double timeoutSeconds);

// Plays the board of the current scene to its end with `bot`.
BotResult PlayToEnd(engine::Engine& engine, Bot& bot, double timeoutSeconds = 3600);
// The same with the hint bot, on a stream of the engine's seed of its own.
BotResult PlayToEnd(engine::Engine& engine, double timeoutSeconds = 3600);

}  // namespace board
