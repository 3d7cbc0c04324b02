// Per-frame cost of the engine's schedulers: live tweens and waiting routines.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

using namespace engine;

namespace {

void BM_TenThousandTweens(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        auto* o = engine.CreateObject("piece");
        engine.tweens.MoveTo(o, {float(i % 9), float(i / 9 % 9), 0},
                             {.time = 1e6f, .ease = Ease::OUT_BACK, .loop = LoopType::PING_PONG});
    }
    for (auto _ : state) engine.tweens.Update(1.f / 60, 1.f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandTweens)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {
    Routine Wait() { co_await WaitForSeconds(1e6); }
};

void BM_TenThousandWaitingRoutinesFrame(benchmark::State& state) {
    Engine engine;
    auto* w = engine.CreateObject("waiter")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->StartRoutine(w->Wait());
    engine.Step(1.f / 60);
    // A whole engine frame: nothing is due, so nothing may be walked.
    for (auto _ : state) engine.Step(1.f / 60);
}
BENCHMARK(BM_TenThousandWaitingRoutinesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
