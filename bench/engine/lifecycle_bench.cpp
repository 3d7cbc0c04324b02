// The engine's cost of an object's life: made from a template, woken, listed, and taken
// down again at the end of the frame, as a move replaces pieces by the dozen.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

struct Piece : Component {};

constexpr int kCells = 81, kReplacedPerFrame = 12;

void BM_ReplacePiecesFromATemplate(benchmark::State& state) {
    Engine engine;
    engine.resources.RegisterTemplate("Pieces/Cookies/blue_cookie", [](GameObject& root) {
        root.AddComponent<SpriteRenderer>("Pieces/Cookies/blue_cookie");
        root.AddComponent<BoxCollider2D>(Vec2{0.9f, 0.9f});
        root.AddComponent<Piece>();
    });
    GameObject* board = engine.CreateObject("Board");
    std::vector<GameObject*> cells, pieces;
    for (int i = 0; i < kCells; ++i) {
        cells.push_back(board->AddChild("Cell"));
        pieces.push_back(engine.Instantiate("Pieces/Cookies/blue_cookie", cells.back()));
    }
    engine.Step(1.f / 60);
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < kReplacedPerFrame; ++k) {
            next = (next + 7) % kCells;  // spread over the board, as matches are
            engine.Destroy(pieces[next]);
            pieces[next] = engine.Instantiate("Pieces/Cookies/blue_cookie", cells[next], {0, 0, 0});
        }
        engine.Step(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kReplacedPerFrame);
}
BENCHMARK(BM_ReplacePiecesFromATemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
