/*
 * Plays one level with a bot and records how the play ended. LoadPackLevel turns a numbered file
 * into a level description; PlayLevel copies it with the settings, binds the copies and a fresh
 * progress record for the span of the call, then starts an engine, loads the play scene and lets
 * the bot play. One seed drives the engine and, mixed once more, the bot. The result is read from
 * the bot's report and from the board still standing afterwards.
 */
#include "level_play.h"

#include "board/board.h"
#include "board/game_data.h"
#include "board/item.h"
#include "board/play_scene.h"
#include "board/play_state_scope.h"
#include "engine/engine.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace levels {
namespace {

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t PlaySeed(int level, int seedIndex) {
    // The level fills the high half and the index the low half: level 3, index 2 gives
    // 0x300000002. The 32-bit cast keeps a negative index from spreading its sign into the level's
    // bits.
    return SplitMix(static_cast<std::uint64_t>(level) << 32 | static_cast<std::uint32_t>(seedIndex));
}

engine::Result<board::LevelLoader> LoadPackLevel(const std::filesystem::path& assets, int number) {
    const auto file = assets / "Levels" / (std::to_string(number) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail("no level file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto level = board::LevelLoader::ParseLevel(text.str(), file.string());
    if (level) level->level = number;
    return level;
}

PlayResult PlayLevel(const board::LevelLoader& description, const board::Configure& settings,
                     const PlayRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    board::Configure configure = settings;
    board::LevelLoader level = description;  // the hint search reorders its colours
    level.level = request.level;
    board::GameData progress;  // in memory; the level already passed, as a replay
    progress.openedLevel = request.level + 1;
    // Declared before the engine, so it is destroyed after it and the binding lasts as long as the
    // engine does.
    const board::PlayStateScope bound(configure, level, progress);

    const std::uint64_t seed = PlaySeed(request.level, request.seedIndex);
    engine::Engine engine{engine::EngineConfig{.clock = request.clock,
                                               .jumpWhenIdle = request.clock == engine::ClockMode::FAST,
                                               .seed = seed,
                                               .presentFrames = false}};
    board::RegisterPlayScene(engine);
    engine.LoadScene(board::kPlayScene);
    engine.Frame();
    const auto bot = board::MakeBot(request.bot, SplitMix(seed));
    const board::BotResult played = board::PlayToEnd(engine, *bot, kPlayTimeout);

    PlayResult result;
    result.level = request.level;
    result.seedIndex = request.seedIndex;
    result.ended = played.ended;
    result.won = played.won;
    result.stars = played.stars;
    result.score = played.score;
    result.movesUsed = played.movesUsed;
    result.movesLeft = played.movesLeft;
    // Without a board the targets left and the hash keep their zeros.
    if (const board::Board* board = board::Board::Find()) {
        result.targetsLeft = {board->target1Left, board->target2Left, board->target3Left, board->target4Left};
        result.finalBoard = 1469598103934665603ull;  // FNV-1a
        for (const board::Node* cell : board->nodes) {
            const int type = cell->item ? static_cast<int>(cell->item->type) : -1;
            // An empty cell mixes in 0, yet the multiplication still runs, so the position of a
            // gap changes the hash too.
            result.finalBoard = (result.finalBoard ^ static_cast<std::uint64_t>(type + 1)) * 1099511628211ull;
        }
    }
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace levels
