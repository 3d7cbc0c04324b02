// Whole seeded plays by the hint bot, watched frame by frame: what a play destroyed accounts
// for its targets and its score, its moves are the swaps made, every counter is back at 0
// when it ends, and the same seed and the same moves give the same game in every clock mode
// the game and its tools run.
#include "board/bot.h"
#include "board/play_state_scope.h"
#include "play_fixture.h"
#include "support/source_assets.h"

#include <functional>
#include <limits>
#include <map>
#include <thread>

namespace board::testing {
namespace {

using engine::ClockMode;

// The level of a play: a 9 × 9 board of random cookies with a hole and a gap, as the pack's
// early levels, and a cookie target with a breaker target beside it; or a level of the pack.
struct PlayPlan {
    std::uint64_t seed;
    int moves = 0, cookies = 0, breakers = 0, colors = 0;
    int packLevel = 0;  // the pack's level of that number instead, when not 0
};

// A clock as the game and its tools run one.
struct Clock {
    const char* name;
    ClockMode mode;
    bool jumpWhenIdle;
    float frameStep;
};
constexpr Clock kStepped60{"stepped 1/60", ClockMode::STEPPED, false, 1.0f / 60};
constexpr Clock kClocks[] = {
    {"stepped 1/30", ClockMode::STEPPED, false, 1.0f / 30},
    kStepped60,
    {"stepped 1/144", ClockMode::STEPPED, false, 1.0f / 144},
    {"idle jump", ClockMode::FAST, true, 1.0f / 60},
};

// What a watched play did, and where it ended.
struct PlayRecord {
    BotResult result;
    std::map<ITEM_TYPE, int> destroyed;  // pieces whose destroy ran to its end, by type at the time
    long long earnedScore = 0;           // what those pieces earn at their cascade level
    int swapsMade = 0;                   // moves spent outside the end-of-level auto-play
    int movesLeftWhenMet = -1;           // moves left when the auto-play began; -1 without one
    // The board each swap was made on, as a hash, and the final board.
    std::vector<std::size_t> settled;
    std::vector<std::string> finalBoard;
    int score = 0, moveLeft = 0, target1Left = 0, target2Left = 0, star = 0;
    int destroyingItems = 0, droppingItems = 0, flyingItems = 0, matching = 0, sweeping = 0;
    bool lockSwap = true;
    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    int savedScore = -1;  // the progress file's score of the level
};

// Every cell's item type as a number (specials and obstacles included), "#" for a cell that
// holds none.
std::vector<std::string> ItemRows(const Board& board, const LevelLoader& level) {
    std::vector<std::string> rows;
    for (int i = 0; i < level.row; ++i) {
        std::string row;
        for (int j = 0; j < level.column; ++j) {
            const Node* cell = board.GetNode(i, j);
            if (j > 0) row += ' ';
            row += !cell->CanStoreItem()
                       ? "#"
                       : std::to_string(cell->item ? static_cast<int>(cell->item->type) : 0);
        }
        rows.push_back(row);
    }
    return rows;
}

std::size_t BoardHash(const Board& board, const LevelLoader& level) {
    std::size_t hash = std::hash<int>{}(board.score) * 31 + std::hash<int>{}(board.moveLeft);
    hash = hash * 31 + std::hash<int>{}(board.target1Left) * 7 + std::hash<int>{}(board.target2Left);
    for (const std::string& row : ItemRows(board, level)) hash = hash * 31 + std::hash<std::string>{}(row);
    return hash;
}

// Looks at the board at the start of every frame: the pieces seen last time that are gone
// now were destroyed, and earned their score at the cascade level and rate of that time (a
// cascade level and the auto-play only change while no destroy runs).
class PlayWatch {
public:
    PlayWatch(engine::Engine& engine, const LevelLoader& level, const Configure& settings, PlayRecord& record)
        : level(level), settings(settings), record(record) {
        engine.AddFrameHook([this] { Look(); });
    }
    void Watch(Board& watched) { board = &watched; }

    void Look() {
        if (!board) return;
        int died = 0;
        for (const Seen& seen : pieces) {
            if (seen.piece) continue;
            died += 1;
            record.destroyed[seen.type] += 1;
        }
        record.earnedScore += static_cast<long long>(died) * dropTime * rate;
        pieces.clear();
        for (const Node* cell : board->nodes)
            if (Item* piece = cell->item.get()) pieces.push_back({piece, piece->type});
        dropTime = board->dropTime;
        rate = board->autoPlaying ? settings.finishedScoreItem : settings.scoreItem;
        if (board->autoPlaying && record.movesLeftWhenMet < 0) record.movesLeftWhenMet = board->moveLeft;
        if (!board->autoPlaying && lastMoveLeft >= 0 && board->moveLeft < lastMoveLeft) {
            record.swapsMade += lastMoveLeft - board->moveLeft;
            record.settled.push_back(lastSettled);
        }
        lastMoveLeft = board->moveLeft;
        if (board->state == GAME_STATE::WAITING_USER_SWAP && !board->lockSwap && board->IsStill())
            lastSettled = BoardHash(*board, level);
    }

private:
    struct Seen {
        engine::Ref<Item> piece;
        ITEM_TYPE type;
    };
    const LevelLoader& level;
    const Configure& settings;
    PlayRecord& record;
    Board* board = nullptr;
    std::vector<Seen> pieces;
    int dropTime = 0, rate = 0, lastMoveLeft = -1;
    std::size_t lastSettled = 0;  // the board as it last took swaps
};

// The 9 × 9 level of `plan`.
void DrawLevel(const PlayPlan& plan, LevelLoader& level) {
    level.level = 5;
    level.row = level.column = 9;
    level.moves = plan.moves;
    level.target1Type = TARGET_TYPE::COOKIE;
    level.target1Color = 2;
    level.target1Amount = plan.cookies;
    level.target2Type = TARGET_TYPE::COLUMN_ROW_BREAKER;
    level.target2Amount = plan.breakers;
    level.score1Star = 2000;
    level.score2Star = 5000;
    level.score3Star = 10000;
    for (int color = 1; color <= plan.colors; ++color) {
        level.usingColors.push_back(color);
        level.usingCookies.push_back(ItemRules::CookieOfColor(color));
        level.cookieWeight.push_back(10);
    }
    for (int cell = 0; cell < 81; ++cell) {
        level.tileLayerData.push_back(cell == 40   ? TILE_TYPE::NONE
                                      : cell == 24 ? TILE_TYPE::PASS_THROUGH
                                                   : TILE_TYPE::LIGHT_TILE);
        level.itemLayerData.push_back(cell == 40 || cell == 24 ? ITEM_TYPE::NONE : ITEM_TYPE::COOKIE_RAMDOM);
        level.waffleLayerData.push_back(WAFFLE_TYPE::NONE);
        level.cageLayerData.push_back(CAGE_TYPE::NONE);
    }
}

// One play of `plan` by the hint bot on an engine of its own with `clock`.
PlayRecord Play(const PlayPlan& plan, const Clock& clock) {
    PlayRecord record;
    engine::Engine engine({.clock = clock.mode,
                           .jumpWhenIdle = clock.jumpWhenIdle,
                           .frameStep = clock.frameStep,
                           .seed = plan.seed});
    auto settings = Configure::LoadFile(std::string(PEMMORA_SOURCE_ASSETS) + "/configure.json");
    EXPECT_TRUE(settings) << settings.error();
    LevelLoader level;
    GameData progress;
    const PlayStateScope bound(*settings, level, progress);
    if (plan.packLevel > 0) {
        const std::string file = "Levels/" + std::to_string(plan.packLevel) + ".json";
        auto parsed = LevelLoader::ParseLevel(support::ReadSourceAsset(file), file);
        EXPECT_TRUE(parsed) << parsed.error();
        if (!parsed) return record;
        level = std::move(*parsed);
        level.level = plan.packLevel;
    } else {
        DrawLevel(plan, level);
    }
    RegisterPlayScene(engine);
    PlayWatch watch(engine, level, *settings, record);
    engine.LoadScene(kPlayScene);
    engine.Frame();
    engine.Frame();
    Board* board = Board::Find();
    EXPECT_NE(board, nullptr);
    if (!board) return record;
    watch.Watch(*board);
    record.result = PlayToEnd(engine, 3600);
    watch.Look();  // what the last frame destroyed
    record.finalBoard = ItemRows(*board, level);
    record.score = board->score;
    record.moveLeft = board->moveLeft;
    record.target1Left = board->target1Left;
    record.target2Left = board->target2Left;
    record.star = board->star;
    record.destroyingItems = board->destroyingItems;
    record.droppingItems = board->droppingItems;
    record.flyingItems = board->flyingItems;
    record.matching = board->matching;
    record.sweeping = board->sweeping;
    record.lockSwap = board->lockSwap;
    record.state = board->state;
    record.savedScore = progress.GetLevelScore(level.level);
    return record;
}

std::string Describe(const PlayPlan& plan) {
    if (plan.packLevel > 0)
        return "level " + std::to_string(plan.packLevel) + ", seed " + std::to_string(plan.seed);
    return "seed " + std::to_string(plan.seed) + ", " + std::to_string(plan.moves) + " moves, " +
           std::to_string(plan.colors) + " colours";
}

// clang-format off
const PlayPlan kPlays[] = {
    {1, 20, 35, 1, 4},   // won with moves to spare
    {2, 12, 400, 1, 4},  // lost: the cookies are out of reach
    {3, 10, 12, 3, 6},
    {13, 11, 21, 1, 4},
    {8, 18, 26, 2, 3},   // won early, a long auto-play of chains and sweeps
};
// clang-format on

TEST(WholePlayTest, WhatWasDestroyedAccountsForTheTargetsScoreAndMoves) {
    for (const PlayPlan& plan : kPlays) {
        SCOPED_TRACE(Describe(plan));
        const PlayRecord play = Play(plan, kStepped60);
        ASSERT_TRUE(play.result.ended);
        // Every counter back at 0, the board still and closed for swaps.
        EXPECT_EQ(play.destroyingItems, 0);
        EXPECT_EQ(play.droppingItems, 0);
        EXPECT_EQ(play.flyingItems, 0);
        EXPECT_EQ(play.matching, 0);
        EXPECT_EQ(play.sweeping, 0);
        EXPECT_EQ(play.state, GAME_STATE::OPENING_POPUP);
        // Targets: each slot is down by what was destroyed of its kind.
        int greenCookies = 0, stripedBreakers = 0;
        for (const auto& [type, count] : play.destroyed) {
            if (type == ItemRules::CookieOfColor(2)) greenCookies += count;
            if (ItemRules::IsColumnBreaker(type) || ItemRules::IsRowBreaker(type)) stripedBreakers += count;
        }
        EXPECT_EQ(play.target1Left, std::max(0, plan.cookies - greenCookies));
        EXPECT_EQ(play.target2Left, std::max(0, plan.breakers - stripedBreakers));
        const bool met = play.target1Left == 0 && play.target2Left == 0;
        EXPECT_EQ(play.result.won, met);
        // Score: what the destroyed pieces earned; stars and the saved result from it.
        EXPECT_GT(play.earnedScore, 0);
        EXPECT_EQ(play.score, std::min<long long>(play.earnedScore, std::numeric_limits<int>::max()));
        if (play.result.won) {
            EXPECT_EQ(play.star, play.score >= 10000  ? 3
                                 : play.score >= 5000 ? 2
                                 : play.score >= 2000 ? 1
                                                      : 0);
            EXPECT_EQ(play.savedScore, play.score);
        }
        // Moves: one per swap taken; on a win the auto-play spends the rest.
        EXPECT_EQ(play.result.movesUsed, play.swapsMade);
        if (play.result.won) {
            ASSERT_GE(play.movesLeftWhenMet, 0);
            EXPECT_EQ(play.swapsMade, plan.moves - play.movesLeftWhenMet);
        } else {
            EXPECT_EQ(play.swapsMade, plan.moves);
            EXPECT_EQ(play.moveLeft, 0);
        }
    }
    // The plays are of both endings.
    EXPECT_TRUE(Play(kPlays[0], kStepped60).result.won);
    EXPECT_FALSE(Play(kPlays[1], kStepped60).result.won);
}

// The pack's levels that bring in each obstacle, and a won one of the tutorial.
const PlayPlan kPackPlays[] = {
    {.seed = 1, .packLevel = 1},   {.seed = 9, .packLevel = 9},   {.seed = 13, .packLevel = 13},
    {.seed = 16, .packLevel = 16}, {.seed = 31, .packLevel = 31}, {.seed = 46, .packLevel = 46},
    {.seed = 76, .packLevel = 76},
};

// Every seeded draw of a decision comes from the game's own stream and every wait is on the
// board's own counters, so a play takes the same course whatever the length of the frames.
// What gingerbread levels still leave open: the follow-up cycle after gingerbread moves
// overlaps the move's own, both raise the one cascade level, and which does first depends on
// where their polls fall against the frames; so no gingerbread level is among these.
TEST(WholePlayTest, TheSameSeedAndMovesGiveTheSameGameInEveryClockMode) {
    std::vector<PlayPlan> plays(std::begin(kPlays), std::end(kPlays));
    plays.insert(plays.end(), std::begin(kPackPlays), std::end(kPackPlays));
    for (const PlayPlan& plan : plays) {
        SCOPED_TRACE(Describe(plan));
        const PlayRecord reference = Play(plan, kStepped60);
        ASSERT_TRUE(reference.result.ended);
        ASSERT_GT(reference.settled.size(), 1u);
        for (const Clock& clock : kClocks) {  // stepped 1/60 s among them: the same clock twice
            const PlayRecord play = Play(plan, clock);
            std::size_t same = 0;
            while (same < play.settled.size() && same < reference.settled.size() &&
                   play.settled[same] == reference.settled[same])
                ++same;
            EXPECT_EQ(play.settled, reference.settled) << clock.name << ": the boards part after " << same
                                                       << " of " << reference.settled.size() << " swaps";
            EXPECT_EQ(play.finalBoard, reference.finalBoard) << clock.name;
            EXPECT_EQ(play.score, reference.score) << clock.name;
            EXPECT_EQ(play.result.movesUsed, reference.result.movesUsed) << clock.name;
            EXPECT_EQ(play.result.won, reference.result.won) << clock.name;
        }
    }
}

// Engines on threads of their own, each with its own settings, level and progress bound on
// its thread, play side by side as each does alone.
TEST(WholePlayTest, PlaysOnSeveralThreadsAtOnceAreThoseOfOneAfterAnother) {
    std::vector<PlayPlan> plays(std::begin(kPlays), std::end(kPlays));
    plays.insert(plays.end(), std::begin(kPackPlays), std::begin(kPackPlays) + 3);
    std::vector<PlayRecord> alone, together(plays.size());
    for (const PlayPlan& plan : plays) alone.push_back(Play(plan, kClocks[3]));
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < plays.size(); ++k)
        threads.emplace_back([&, k] { together[k] = Play(plays[k], kClocks[3]); });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t k = 0; k < plays.size(); ++k) {
        SCOPED_TRACE(Describe(plays[k]));
        EXPECT_EQ(together[k].settled, alone[k].settled);
        EXPECT_EQ(together[k].finalBoard, alone[k].finalBoard);
        EXPECT_EQ(together[k].score, alone[k].score);
        EXPECT_EQ(together[k].savedScore, alone[k].savedScore);
    }
}

}  // namespace
}  // namespace board::testing
