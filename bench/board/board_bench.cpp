// Hot paths of the board: the match scan, the hint search, one whole move and whole plays.
#include "board/board.h"
#include "board/bot.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "board/play_state_scope.h"
#include "engine/engine.h"
#include "support/level_rows.h"

#include <benchmark/benchmark.h>

namespace {

using namespace board;

// Times the board inside a real play scene, driven by an engine on a fast clock that jumps over
// idle time. Each benchmark builds a Session, which fills in a 9 by 9 level, loads the scene and
// runs it until the board is playable; only BM_BotPlay does this inside its timed loop. The
// members' order matters: bound takes settings, level and progress, so it is built after them and
// destroyed before them.
struct Session {
    engine::Engine engine{engine::EngineConfig{.clock = engine::ClockMode::FAST, .jumpWhenIdle = true, .seed = 3}};
    Configure settings = *Configure::LoadFile(std::string(PEMMORA_SOURCE_ASSETS) + "/configure.json");
    LevelLoader level;
    GameData progress;
    PlayStateScope bound{settings, level, progress};
    Board* board = nullptr;

    explicit Session(int moves, int seed = 3) {
        // Replaces the seed given in the engine's configuration before the scene loads, so a
        // caller's seed governs the whole play.
        engine.random.Seed(static_cast<std::uint64_t>(seed));
        level = testing::LevelFromRows(std::vector<std::string>(9, "........."), {1, 2, 3, 4, 5});
        level.level = 1;
        level.moves = moves;
        level.target1Amount = 40;
        level.target1Color = 1;
        level.score2Star = 5000;
        level.score3Star = 10000;
        RegisterPlayScene(engine);
        // The level is filled in before the load, and the board is looked up only after two frames
        // have run.
        engine.LoadScene(kPlayScene);
        engine.Frame();
        engine.Frame();
        board = Board::Find();
        WaitUntilPlayable(engine, *board, 60);
    }
};

void BM_GetMatches(benchmark::State& state) {
    Session session(20);
    for (auto _ : state) benchmark::DoNotOptimize(session.board->GetMatches(FIND_DIRECTION::NONE, 3).size());
    // One scan covers 81 cells, and the inverted rate is time per cell: 1,000 scans in 81 µs give
    // 1e-9 s, printed as 1n.
    state.counters["ns_per_cell"] =
        benchmark::Counter(81.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetMatches);

void BM_HintSearch(benchmark::State& state) {
    Session session(20);
    for (auto _ : state) {
        session.board->PieceChanged();  // a fresh search each time, not the unchanged board's memo
        benchmark::DoNotOptimize(session.board->FindHint());
        session.board->hintItems.clear();
    }
}
BENCHMARK(BM_HintSearch);

// The board's idle check has searched already; the bot asks again on the same board.
void BM_HintSearchRepeated(benchmark::State& state) {
    Session session(20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.board->FindHint());
        session.board->hintItems.clear();
    }
}
BENCHMARK(BM_HintSearchRepeated);

void BM_OneMove(benchmark::State& state) {
    Session session(1 << 30);
    // The board was already built with a target of 40, so its own remaining count is raised along
    // with the level's. With the huge move allowance, this keeps the play from ending inside the
    // loop.
    session.level.target1Amount = 1 << 30;
    session.board->target1Left = 1 << 30;
    // The drop in moveLeft counts the moves really taken: 1,990 over 2,000 iterations reports
    // 0.995.
    const int movesBefore = session.board->moveLeft;
    for (auto _ : state) {
        if (!session.board->FindHint()) session.board->NoMoveRegenerate();
        // Copied before hintItems is cleared; a move lacking its mover or target is skipped.
        const HintMove move = session.board->hintMove;
        session.board->hintItems.clear();
        if (move.mover && move.target)
            DragCell(session.engine, *session.board, move.mover->node->i, move.mover->node->j, move.target->i,
                     move.target->j);
        // Settling is part of the timed move, and the next search needs a playable board.
        WaitUntilPlayable(session.engine, *session.board, 600);
    }
    // Iterations without a hint recolour the board instead of moving.
    state.counters["moves_taken"] = benchmark::Counter(static_cast<double>(movesBefore - session.board->moveLeft),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_move"] = benchmark::Counter(static_cast<double>(session.engine.time.frameCount),
                                                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneMove)->Unit(benchmark::kMicrosecond);
// The same moves every run, for instruction counts under callgrind, which are steady where
// times are not: `--benchmark_filter=BM_OneMove/iterations`.
BENCHMARK(BM_OneMove)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A refill under a tall stack of pass-through rows below a row of holes: the empty cell of
// the top storable row has no source, so every refill searches the whole stack above it.
// Arg: the pass-through rows.
void BM_RefillUnderPassThrough(benchmark::State& state) {
    const int gaps = static_cast<int>(state.range(0));
    // One row of holes, the gaps, then four storable rows: 8 gaps make 13 rows, with the top
    // storable row at index 9.
    const int columns = 9, storable = 4, rows = 1 + gaps + storable;
    Session session(20);
    LevelLoader& level = session.level;
    level.row = rows;
    level.column = columns;
    const auto cells = static_cast<std::size_t>(rows * columns);
    // The layers are row by row and need one entry per cell, so all four are resized from the
    // Session's 81. Rows 0 to gaps are then overwritten below.
    level.tileLayerData.assign(cells, TILE_TYPE::LIGHT_TILE);
    level.itemLayerData.assign(cells, ITEM_TYPE::COOKIE_RAMDOM);
    level.waffleLayerData.assign(cells, WAFFLE_TYPE::NONE);
    level.cageLayerData.assign(cells, CAGE_TYPE::NONE);
    for (int j = 0; j < columns; ++j) {
        level.tileLayerData[static_cast<std::size_t>(j)] = TILE_TYPE::NONE;
        level.itemLayerData[static_cast<std::size_t>(j)] = ITEM_TYPE::NONE;
        for (int i = 1; i <= gaps; ++i) {
            level.tileLayerData[static_cast<std::size_t>(i * columns + j)] = TILE_TYPE::PASS_THROUGH;
            level.itemLayerData[static_cast<std::size_t>(i * columns + j)] = ITEM_TYPE::NONE;
        }
    }
    session.engine.LoadScene(kPlayScene);
    session.engine.Frame();
    session.engine.Frame();
    // The reload follows the level's edits, so the board is looked up again instead of using
    // session.board from the first load.
    Board* board = Board::Find();
    Node* top = board->GetNode(gaps + 1, columns / 2);
    session.engine.Destroy(top->item->gameObject);
    // No frame runs between Destroy and the loop, so the node's handle is emptied here for Drop to
    // find the cell vacant.
    top->item.Reset();
    for (auto _ : state) board->Drop();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RefillUnderPassThrough)->DenseRange(8, 14, 2)->Arg(17)->Unit(benchmark::kMicrosecond);

void BM_BotPlay(benchmark::State& state) {
    int seed = 0;
    double frames = 0, fixedSteps = 0;
    for (auto _ : state) {
        // Seeds run 1, 2, 3 and so on, so plays differ within a run but repeat between runs.
        Session session(20, ++seed);
        benchmark::DoNotOptimize(PlayToEnd(session.engine, 3600).score);
        frames += static_cast<double>(session.engine.time.frameCount);
        // Simulated fixed time divided by the step length gives the number of fixed steps.
        fixedSteps += session.engine.time.fixedTime / engine::Time::kFixedDeltaTime;
    }
    state.counters["frames_per_play"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["fixed_steps_per_play"] = benchmark::Counter(fixedSteps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotPlay)->Unit(benchmark::kMillisecond);

}  // namespace
