#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject* object = engine.CreateObject("piece");
    void Run(double seconds) { engine.Advance(seconds); }
};

TEST_F(TweenTest, MoveToArrivesAndCompletesExactlyOnce) {
    int completed = 0, started = 0;
    engine.tweens.MoveTo(object, {3, 4, 0},
                         {.time = 0.5f, .onStart = [&] { ++started; }, .onComplete = [&] { ++completed; }});
    Run(0.25);
    EXPECT_NEAR(object->position().x, 1.5f, 0.06f);
    Run(1.0);
    EXPECT_EQ(object->position(), Vec3(3, 4, 0));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, OutBackOvershootsThenSettles) {
    float peak = 0;
    engine.tweens.ValueTo(object, 0, 1, [&](float v) { peak = std::max(peak, v); },
                          {.time = 1, .ease = Ease::OUT_BACK});
    Run(1.1);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OUT_BACK, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OUT_BACK, 0), 0);
}

TEST_F(TweenTest, StopByNameStopsOnlyThatTweenAndSkipsItsCompletion) {
    bool hintDone = false, moveDone = false;
    engine.tweens.ShakeRotation(object, 20, {.time = 1, .loop = LoopType::LOOP, .name = "HintAnimation",
                                             .onComplete = [&] { hintDone = true; }});
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 0.2f, .onComplete = [&] { moveDone = true; }});
    Run(0.1);
    EXPECT_TRUE(engine.tweens.IsRunning(object, "HintAnimation"));
    engine.tweens.Stop(object, "HintAnimation");
    Run(0.2);
    EXPECT_FALSE(engine.tweens.IsRunning(object, "HintAnimation"));
    EXPECT_FALSE(hintDone);
    EXPECT_TRUE(moveDone);
}

TEST_F(TweenTest, TweensEndSilentlyWithTheirObject) {
    bool completed = false;
    engine.tweens.ScaleTo(object, {2, 2, 2}, {.time = 0.5f, .onComplete = [&] { completed = true; }});
    Run(0.1);
    engine.Destroy(object);
    Run(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    object->localScale = {1, 1, 1};
    object->localRotation = 10;
    engine.tweens.PunchScale(object, {0.5f, 0.5f, 0}, {.time = 0.4f});
    engine.tweens.ShakeRotation(object, 15, {.time = 0.4f});
    Run(0.1);
    EXPECT_NE(object->localScale, Vec3(1, 1, 1));
    Run(0.5);
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(object->localRotation, 10);
}

TEST_F(TweenTest, PathAndPingPongAndDelay) {
    engine.tweens.MovePath(object, {{1, 0, 0}, {1, 1, 0}}, {.time = 1});
    Run(0.5);
    EXPECT_NEAR(object->position().x, 1, 0.05f);
    EXPECT_NEAR(object->position().y, 0, 0.05f);
    Run(0.6);
    EXPECT_EQ(object->position(), Vec3(1, 1, 0));

    auto* other = engine.CreateObject("other");
    float value = -1;
    engine.tweens.ValueTo(other, 0, 10, [&](float v) { value = v; },
                          {.time = 1, .delay = 0.5f, .loop = LoopType::PING_PONG});
    Run(0.4);
    EXPECT_EQ(value, -1) << "nothing happens during the delay";
    Run(1.6);  // 1.5 s into the run: on the way back
    EXPECT_NEAR(value, 5, 0.3f);
}

TEST_F(TweenTest, CompletionCanStartANewTween) {
    int chain = 0;
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 0.1f, .onComplete = [&] {
        ++chain;
        engine.tweens.MoveTo(object, {2, 0, 0}, {.time = 0.1f, .onComplete = [&] { ++chain; }});
    }});
    Run(0.5);
    EXPECT_EQ(chain, 2);
    EXPECT_EQ(object->position(), Vec3(2, 0, 0));
}

TEST(IdleJumpTest, AnIdleFastClockJumpsToTweenStartsAndEndsAndTheirCallbacksSeeTheFinalState) {
    Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = true}};
    auto* piece = engine.CreateObject("piece");
    std::vector<std::pair<std::string, double>> events;
    engine.tweens.MoveTo(piece, {3, 0, 0},
                         {.time = 0.75f, .delay = 0.5f,
                          .onStart = [&] { events.emplace_back("start", engine.time.time); },
                          .onComplete = [&] {
                              events.emplace_back("end", engine.time.time);
                              EXPECT_EQ(piece->position(), Vec3(3, 0, 0));
                          }});
    struct Waiter : Component {
        std::vector<std::pair<std::string, double>>* events;
        Routine Wait() {
            co_await WaitForSeconds(2);
            events->emplace_back("wait", engine().time.time);
        }
    };
    auto* waiter = engine.CreateObject("waiter")->AddComponent<Waiter>();
    waiter->events = &events;
    waiter->StartRoutine(waiter->Wait());
    int frames = 0;
    while (events.size() < 3 && frames < 1000) engine.Frame(), ++frames;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "start");
    EXPECT_NEAR(events[0].second, 0.5, 1e-3);
    EXPECT_EQ(events[1].first, "end");
    EXPECT_NEAR(events[1].second, 1.25, 1e-3);
    EXPECT_EQ(events[2].first, "wait");
    EXPECT_NEAR(events[2].second, 2.0, 1e-3);
    EXPECT_LE(frames, 6) << "stepping 1/60 s would take 120 frames";
}

TEST(IdleJumpTest, ALoopingTweenDoesNotHoldTheIdleJumpBack) {
    Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = true}};
    auto* cookie = engine.CreateObject("cookie");
    engine.tweens.ScaleTo(cookie, {2, 2, 1}, {.time = 0.4f, .loop = LoopType::PING_PONG});
    engine.Frame();
    EXPECT_NEAR(engine.time.time, 1.0 / 60, 1e-6) << "nothing is due: frames step as usual";
    struct Sleeper : Component {
        double* woke;
        Routine Sleep() {
            co_await WaitForSeconds(3);
            *woke = engine().time.time;
        }
    };
    double woke = 0;
    auto* sleeper = engine.CreateObject("sleeper")->AddComponent<Sleeper>();
    sleeper->woke = &woke;
    sleeper->StartRoutine(sleeper->Sleep());
    for (int frame = 0; frame < 4 && woke == 0; ++frame) engine.Frame();
    EXPECT_NEAR(woke, 3 + 1.0 / 60, 1e-3);
}

}  // namespace
