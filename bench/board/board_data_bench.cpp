// Costs that the game pays on the main thread: parsing a level when the map opens its popup,
// and rewriting the progress store (with its fsyncs) after every change.
#include "board/game_data.h"
#include "board/level_loader.h"
#include "support/source_assets.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void BM_ParseLevel(benchmark::State& state) {
    const std::string text = support::ReadSourceAsset("Levels/" + std::to_string(state.range(0)) + ".json");
    if (text.empty()) {
        state.SkipWithError("no such level in the assets");
        return;
    }
    for (auto _ : state) {
        auto level = board::LevelLoader::ParseLevel(text, "bench.json");
        benchmark::DoNotOptimize(level);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevel)->Arg(1)->Arg(99)->Arg(999);

// One level result on a store holding `range(0)` played levels: update and atomic rewrite.
void BM_SaveLevelStatistics(benchmark::State& state) {
    std::string folder = "/tmp/pemmora-bench-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    board::GameData store = board::GameData::Open(folder);
    for (int level = 1; level <= state.range(0); ++level)
        store.levelStatistics.push_back(
            {{{"level_number", level}, {"level_score", 1000}, {"level_star", 2}}});
    int score = 0;
    for (auto _ : state) store.SaveLevelStatistics(1, ++score, 3);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLevelStatistics)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
