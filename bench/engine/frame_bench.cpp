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

// A move's pattern: a few short tweens live at once, one starting and one ending each
// frame, each with a completion callback.
void BM_ShortTweensStartAndEnd(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 8; ++i) pieces.push_back(engine.CreateObject("piece"));
    int frame = 0, completed = 0;
    for (auto _ : state) {
        GameObject* piece = pieces[frame % pieces.size()];
        engine.tweens.MoveTo(piece, {float(frame % 9), 1, 0},
                             {.time = 5.f / 60, .isLocal = true, .onComplete = [&completed] { ++completed; }});
        engine.tweens.Update(1.f / 60, 1.f / 60);
        benchmark::DoNotOptimize(engine.tweens.NextEventIn());
        ++frame;
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShortTweensStartAndEnd);

// Destroying an object stops its tweens; most objects a move destroys have none left
// while a handful of others are still moving.
void BM_StopAllOnObjectsWithoutTweens(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10; ++i)
        engine.tweens.MoveTo(engine.CreateObject("moving"), {1, 0, 0}, {.time = 1e6f, .isLocal = true});
    std::vector<GameObject*> still;
    for (int i = 0; i < 12; ++i) still.push_back(engine.CreateObject("still"));
    for (auto _ : state)
        for (GameObject* o : still) engine.tweens.StopAll(o);
    state.SetItemsProcessed(state.iterations() * still.size());
}
BENCHMARK(BM_StopAllOnObjectsWithoutTweens);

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

struct Flyer : Component {
    Routine Fly() {
        for (;;) co_await FixedStep();
    }
    Routine Blink() { co_await NextFrame(); }
};

// Pieces flying to a target wait one fixed step at a time: each step resumes every one.
void BM_HundredRoutinesWaitingEachFixedStep(benchmark::State& state) {
    Engine engine;
    auto* f = engine.CreateObject("flyer")->AddComponent<Flyer>();
    for (int i = 0; i < 100; ++i) f->StartRoutine(f->Fly());
    for (auto _ : state) engine.scheduler.ResumeFixedStep();
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredRoutinesWaitingEachFixedStep)->Unit(benchmark::kMicrosecond);

// Short routines started, resumed once and ended, as a move starts them by the handful.
void BM_StartResumeEndRoutine(benchmark::State& state) {
    Engine engine;
    auto* f = engine.CreateObject("flyer")->AddComponent<Flyer>();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) f->StartRoutine(f->Blink());
        engine.scheduler.ResumeFrame();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_StartResumeEndRoutine);

struct Poller : Component {
    Routine Poll(double interval) {
        for (;;) co_await WaitForSeconds(interval);
    }
};

// A move's counters are polled by a few routines at once; an idle clock jumps from one
// due poll to the next, so nearly every frame takes and re-arms a timed wait.
void BM_IdleFramesBetweenPollingRoutines(benchmark::State& state) {
    Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = true}};
    auto* p = engine.CreateObject("poller")->AddComponent<Poller>();
    for (int i = 0; i < 4; ++i) p->StartRoutine(p->Poll(0.1 + 0.03 * i));
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_IdleFramesBetweenPollingRoutines);

}  // namespace
