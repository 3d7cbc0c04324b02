// A point query over a board of pieces, each a box in its cell, as a pointer press on the
// board makes it. The pieces were replaced many times first, so they lie scattered in
// memory as they do after a few moves. Between queries the benchmark reads other memory
// (the argument, in KiB), as a move does between two presses: the query meets a cold cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

constexpr int kSide = 9;

struct Board {
    Engine engine;
    std::vector<GameObject*> cells, pieces;

    GameObject* NewPiece(int at) {
        GameObject* piece = cells[static_cast<std::size_t>(at)]->AddChild("Piece");
        piece->AddComponent<SpriteRenderer>()->sortingOrder = 1;
        piece->AddComponent<BoxCollider2D>(Vec2{0.9f, 0.9f});
        return piece;
    }

    Board() {
        GameObject* board = engine.CreateObject("Board");
        board->localPosition = {-4, -4, 0};
        for (int i = 0; i < kSide * kSide; ++i) {
            cells.push_back(board->AddChild("Cell"));
            cells.back()->localPosition = {static_cast<float>(i % kSide), static_cast<float>(i / kSide), 0};
            pieces.push_back(NewPiece(i));
        }
        // A hundred moves' worth of pieces replaced, a dozen at a time, spread over the board.
        int next = 0;
        for (int frame = 0; frame < 100; ++frame) {
            for (int k = 0; k < 12; ++k) {
                next = (next + 7) % (kSide * kSide);
                engine.Destroy(pieces[static_cast<std::size_t>(next)]);
                pieces[static_cast<std::size_t>(next)] = NewPiece(next);
            }
            engine.Step(1.f / 60);
        }
    }
};

void BM_PointQueryOnABoard(benchmark::State& state) {
    Board board;
    std::vector<std::byte> other(static_cast<std::size_t>(state.range(0)) * 1024);
    int probe = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < other.size(); i += 64) benchmark::DoNotOptimize(other[i] = std::byte{1});
        probe = (probe + 5) % (kSide * kSide);
        const Vec2 point{-4 + static_cast<float>(probe % kSide) + 0.2f,
                         -4 + static_cast<float>(probe / kSide) - 0.1f};
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(board.engine.OverlapPoint(point));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PointQueryOnABoard)->Arg(0)->Arg(64)->Arg(8192)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
