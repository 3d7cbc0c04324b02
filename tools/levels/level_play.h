#pragma once
// One bot play of one level, in this process: a fresh engine on the logic-only backend, the
// board's play scene without the interface or the tutorial (a replay of a level already
// passed), the level description and the settings copied for the play alone.
#include "board/bot.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "engine/clock.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace levels {

struct PlayRequest {
    int level = 0;
    int seedIndex = 0;  // the seed's number
    board::BotKind bot = board::BotKind::GOAL;
    engine::ClockMode clock = engine::ClockMode::FAST;  // FAST jumps over idle frames
};

// What one play gave: a plain record, so that worker processes can send it as bytes.
struct PlayResult {
    int level = 0;
    int seedIndex = 0;
    bool ended = false;  // false: the game time ran out (a hang)
    bool won = false;
    int stars = 0;
    int score = 0;
    int movesUsed = 0;
    int movesLeft = 0;                 // on wins, when the targets were met
    std::array<int, 4> targetsLeft{};  // per target slot, at the end
    std::uint64_t finalBoard = 0;      // a hash of every cell's piece type at the end
    double milliseconds = 0;           // wall time of the play
};

// Game seconds after which a play counts as hung; no level comes near it.
inline constexpr double kPlayTimeout = 3600;

// The seed of the play's engine: a function of the level and the seed index alone, so that a
// play gives the same result whichever worker runs it and whatever ran before.
std::uint64_t PlaySeed(int level, int seedIndex);

// Level `number` of the pack in `assets` ("<assets>/Levels/<number>.json"), parsed by the game.
engine::Result<board::LevelLoader> LoadPackLevel(const std::filesystem::path& assets, int number);

PlayResult PlayLevel(const board::LevelLoader& description, const board::Configure& settings,
                     const PlayRequest& request);

}  // namespace levels
