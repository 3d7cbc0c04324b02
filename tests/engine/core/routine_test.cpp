/*
 * Drives an engine by hand, frame by frame, and checks when and in what order its coroutine
 * routines resume. The test components start routines that wait on time, frames, fixed steps,
 * predicates, counters or other routines, and write what they do into a trace, mostly a vector
 * owned by the test. A test steps the engine by chosen amounts and compares that trace, or the
 * clock and the scheduler's count of live routines, with exact expected values. StartRoutine runs
 * a routine up to its first wait, so anything a routine reads before that, such as the trace
 * pointer, must be set before it is started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

// A behaviour whose routines write what they do into a shared trace.
struct Tracer : Component {
    // Null until a test points it at a vector. Update tolerates null, but the routines write
    // through it unchecked, so it has to be set before any of them is started.
    std::vector<std::string>* trace = nullptr;
    // The name is taken by value because a coroutine's parameters live in its frame: the caller's
    // string may be long gone when the wait ends.
    Routine Timed(std::string name, double seconds) {
        co_await WaitForSeconds(seconds);
        trace->push_back(name);
    }
    Routine Frames(std::string name) {
        co_await NextFrame();
        trace->push_back(name + ":next");
        co_await EndOfFrame();
        trace->push_back(name + ":end");
    }
    Routine Fixed(std::string name) {
        co_await FixedStep();
        // The frame number in the entry shows which frame ran the fixed step, which the order of
        // entries alone would not.
        trace->push_back(name + ":fixed@" + std::to_string(engine().time.frameCount));
    }
    Routine Child(std::string name) {
        trace->push_back(name + ":child-start");
        co_await WaitForSeconds(0.1);
        trace->push_back(name + ":child-end");
    }
    Routine Parent() {
        trace->push_back("parent-start");
        // Runs the child inside this routine: the parent's next line waits until the child has
        // passed its own 0.1 s wait and returned.
        co_await Child("a");
        trace->push_back("parent-after-child");
    }
    Routine Forever(int* ticks) {
        // The loop below never ends, so this destructor can run only when the suspended coroutine
        // frame is destroyed. Its entry in the trace is the proof that the routine's locals were
        // cleaned up.
        struct Guard {
            std::vector<std::string>* t;
            ~Guard() { t->push_back("locals-destroyed"); }
        } guard{trace};
        for (;;) {
            // Counts before waiting, so starting the routine already makes one tick and each later
            // resume adds one.
            ++*ticks;
            co_await NextFrame();
        }
    }
    void Update() override {
        if (trace) trace->push_back("update");
    }
};

// Gives each test a fresh engine with one Tracer already attached and wired to the trace. Since
// that Tracer logs its Update calls, the trace also holds an "update" entry for the frames it is
// updated in.
struct RoutineTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;
    Tracer* tracer = nullptr;
    void SetUp() override {
        tracer = engine.CreateObject("tracer")->AddComponent<Tracer>();
        tracer->trace = &trace;
    }
    // Returns a filtered copy in the original order and leaves the trace itself alone, so a test
    // can check the routines' entries without counting frames and can call this again later.
    std::vector<std::string> Without(const std::string& drop) {
        std::vector<std::string> out;
        for (auto& s : trace)
            if (s != drop) out.push_back(s);
        return out;
    }
};

TEST_F(RoutineTest, TimedWaitsResumeInDueOrderOnTheFirstFrameTheyAreDue) {
    tracer->StartRoutine(tracer->Timed("late", 0.1));
    tracer->StartRoutine(tracer->Timed("early", 0.05));
    // Has the same due as "late" but is started after "early", so the last check can tell start
    // order among equal dues from plain order of starting.
    tracer->StartRoutine(tracer->Timed("also-late", 0.1));
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);  // 0.05 s
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"early"}));
    for (int i = 0; i < 2; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(Without("update").size(), 1u) << "0.0833 s is not yet 0.1 s";
    engine.Step(1.f / 60);  // 0.1 s: both due, in the order they began waiting
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"early", "late", "also-late"}));
}

// Waits begun in a scrambled order of dues, some equal, one begun later than waits it
// must come before: each resumes on the first 1/60 s frame that reaches its due, ties in
// the order they began.
TEST_F(RoutineTest, TimedWaitsResumeByDueThenByStartOnTheFrameTheyAreDue) {
    struct Start {
        const char* name;
        double seconds;
    };
    // At 60 frames a second the dues fall on frames 3 (0.05 s), 6 (0.1 s), 12 (0.2 s) and 18 (0.3
    // s). The three waits of 0.3 s begin at the front, middle and end of the list, and "first"
    // begins after waits that are due later than it.
    const Start starts[] = {{"c", 0.3},  {"a", 0.1},      {"d", 0.3}, {"b", 0.2},
                            {"a2", 0.1}, {"first", 0.05}, {"c2", 0.3}};
    struct Stamper : Component {
        std::vector<std::string> resumed;  // name@frame
        Routine Wait(std::string name, double seconds) {
            co_await WaitForSeconds(seconds);
            resumed.push_back(name + "@" + std::to_string(engine().time.frameCount));
        }
    };
    auto* stamper = engine.CreateObject("stamper")->AddComponent<Stamper>();
    for (const auto& s : starts) stamper->StartRoutine(stamper->Wait(s.name, s.seconds));
    // Two frames past the last due, so a wait that resumed late would still show up with its wrong
    // frame number.
    for (int i = 0; i < 20; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(stamper->resumed,
              (std::vector<std::string>{"first@3", "a@6", "a2@6", "b@12", "c@18", "d@18", "c2@18"}));
}

// Unscaled waits run through a paused game; scaled ones wait for it.
TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    struct Both : Component {
        std::vector<std::string>* trace;
        Routine Scaled() {
            co_await WaitForSeconds(0.05);
            trace->push_back("scaled@" + std::to_string(engine().time.frameCount));
        }
        Routine Realtime() {
            co_await WaitForSecondsRealtime(0.05);
            trace->push_back("realtime@" + std::to_string(engine().time.frameCount));
        }
    };
    auto* both = engine.CreateObject("both")->AddComponent<Both>();
    both->trace = &trace;
    both->StartRoutine(both->Scaled());
    both->StartRoutine(both->Realtime());
    // Set after both routines have begun waiting, so a change of scale has to affect a wait
    // already under way.
    engine.time.timeScale = 0;
    // Six frames are 0.1 s of real time, twice what the realtime wait needs, while scaled time
    // stands still.
    for (int i = 0; i < 6; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"realtime@3"}));
    engine.time.timeScale = 1;
    // The scaled wait still has its whole 0.05 s to go, which is three frames, so it resumes on
    // frame 6 + 3 = 9.
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"realtime@3", "scaled@9"}));
}

// Compares the unfiltered trace, because the place of "update" ahead of the routine's entries is
// what is being checked.
TEST_F(RoutineTest, NextFrameResumesAfterUpdateAndEndOfFrameAfterThat) {
    tracer->StartRoutine(tracer->Frames("r"));
    EXPECT_TRUE(trace.empty()) << "a started routine runs to its first wait only";
    engine.Step(0.016f);
    // Frame 1: Start, Update, then the next-frame routine, then end of frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "r:next", "r:end"}));
}

TEST_F(RoutineTest, FixedStepWaitsFollowTheFixedClock) {
    tracer->StartRoutine(tracer->Fixed("f"));
    engine.Step(0.01f);  // no fixed step yet (0.02 s)
    EXPECT_EQ(Without("update").size(), 0u);
    // The two frames of 0.01 s add up to one fixed step of 0.02 s, so the step runs in the second
    // frame, hence the "@2".
    engine.Step(0.01f);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"f:fixed@2"}));
}

// Flies for `steps` fixed steps, noting the clock at each.
struct FixedFlight : Component {
    std::vector<double> seen;
    Routine Fly(int steps) {
        for (int k = 0; k < steps; ++k) {
            co_await FixedStep();
            // Read from inside a fixed step, the clock shows that step's own time and not the end
            // of the frame, so several steps in one long frame give different values.
            seen.push_back(engine().time.time);
        }
    }
};

struct FixedCounter : Component {
    // Sets the wish in the constructor, so it is already in place by the time the engine first has
    // the component to ask.
    explicit FixedCounter(bool wanted) { wantsFixedUpdate = wanted; }
    int calls = 0;
    std::vector<float> deltas;
    // Keeps the delta seen during the step, since the engine puts the frame's own delta back
    // before Step returns.
    void FixedUpdate() override { ++calls, deltas.push_back(engine().time.deltaTime); }
};

TEST_F(RoutineTest, FixedUpdateReachesOnlyComponentsThatAskAndSeesTheFixedStep) {
    auto* asked = engine.CreateObject("asked")->AddComponent<FixedCounter>(true);
    auto* silent = engine.CreateObject("silent")->AddComponent<FixedCounter>(false);
    engine.Step(0.1f);  // five fixed steps in one frame
    EXPECT_EQ(asked->calls, 5);
    EXPECT_EQ(silent->calls, 0);
    for (float d : asked->deltas) EXPECT_FLOAT_EQ(d, Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.1f) << "the frame's own length is back after the steps";
}

// Logs its FixedUpdate calls; `onFixed` runs inside FixedUpdate.
struct FixedSwitchable : Component {
    std::vector<std::string>* log;
    std::function<void()> onFixed;
    // The starting wish is written straight to the field during construction. Changes on a live
    // component go through SetWantsFixedUpdate instead, as the cases of the test below do.
    FixedSwitchable(std::vector<std::string>* l, bool wanted) : log(l) { wantsFixedUpdate = wanted; }
    void FixedUpdate() override {
        // Logged before the hook runs, so a component that switches itself off in the hook still
        // counts as called in that step.
        log->push_back(gameObject->name);
        if (onFixed) onFixed();
    }
};

// Three components wake in the order a, b, c, and b's hook flips one of them in the middle of a
// step. Calls go in wake order, so c still lies ahead of b and a change to it counts at once,
// while a has had its turn and a change to it shows only in the second step.
TEST(FixedSwitchTest, FixedUpdateSwitchesOnAndOffInWakeOrderEvenMidStep) {
    using Parts = FixedSwitchable;
    struct Case {
        const char* what;
        bool aOn, bOn, cOn;
        // Null for the cases that switch nothing; the hook is then not installed at all.
        std::function<void(Parts&, Parts&, Parts&)> duringB;
        std::vector<std::string> firstStep, secondStep;
    };
    const std::vector<Case> cases = {
        {"all on", true, true, true, nullptr, {"a", "b", "c"}, {"a", "b", "c"}},
        {"off from the start", true, false, true, nullptr, {"a", "c"}, {"a", "c"}},
        {"a later one switched on mid-step is called in this step", false, true, false,
         [](Parts&, Parts&, Parts& c) { c.SetWantsFixedUpdate(true); }, {"b", "c"}, {"b", "c"}},
        {"an earlier one switched on mid-step joins on the next step", false, true, false,
         [](Parts& a, Parts&, Parts&) { a.SetWantsFixedUpdate(true); }, {"b"}, {"a", "b"}},
        {"a later one switched off mid-step is not called", true, true, true,
         [](Parts&, Parts&, Parts& c) { c.SetWantsFixedUpdate(false); }, {"a", "b"}, {"a", "b"}},
        {"switching itself off ends its calls, the step goes on", true, true, true,
         [](Parts&, Parts& b, Parts&) { b.SetWantsFixedUpdate(false); }, {"a", "b", "c"}, {"a", "c"}},
        {"an earlier one switched off mid-step keeps the step's place", true, true, true,
         [](Parts& a, Parts&, Parts&) { a.SetWantsFixedUpdate(false); }, {"a", "b", "c"}, {"b", "c"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<std::string> log;
        auto* a = engine.CreateObject("a")->AddComponent<Parts>(&log, c.aOn);
        auto* b = engine.CreateObject("b")->AddComponent<Parts>(&log, c.bOn);
        auto* third = engine.CreateObject("c")->AddComponent<Parts>(&log, c.cOn);
        // Besides running Start, this leaves 0.01 s on the fixed clock. Each later frame of 0.02 s
        // then goes from 0.01 to 0.03, which crosses one step boundary with half a step to spare,
        // so rounding cannot change the number of steps.
        engine.Step(0.01f);  // Start, no fixed step yet
        ASSERT_TRUE(log.empty()) << c.what;
        // The hook clears itself after its one run, so the second step shows the lasting effect of
        // the switch and not a repeat of it.
        if (c.duringB) b->onFixed = [&] { c.duringB(*a, *b, *third), b->onFixed = nullptr; };
        engine.Step(0.02f);  // one fixed step each
        EXPECT_EQ(log, c.firstStep) << c.what;
        log.clear();
        engine.Step(0.02f);
        EXPECT_EQ(log, c.secondStep) << c.what;
    }
}

// Notes, on each fixed step, whether the engine says another one follows in the frame.
struct FixedStepWatcher : Component {
    FixedStepWatcher() { wantsFixedUpdate = true; }
    std::vector<bool> follows;
    // Asked from inside the step, so the answer concerns the steps still to come and not the one
    // running.
    void FixedUpdate() override { follows.push_back(engine().FixedStepDue()); }
};

TEST(FixedStepDueTest, InsideAFixedStepItTellsWhetherAnotherFollowsInTheFrame) {
    struct Case {
        float frame;
        std::vector<bool> follows;
    };
    // One frame after another: the time a frame leaves over counts in the next.
    const std::vector<Case> cases = {
        {0.05f, {true, false}},        // 0.01 s left
        {0.05f, {true, true, false}},  // 0.06 s: three steps
        {0.01f, {}},
        {0.01f, {false}},  // the two short frames make one step
        {0.1f, {true, true, true, true, false}},
    };
    Engine engine;
    auto* watcher = engine.CreateObject("watcher")->AddComponent<FixedStepWatcher>();
    // All the rows share one engine, unlike the tables that build a new one for each case, because
    // time left over carries from row to row. Reordering or removing a row changes what the
    // following ones should expect.
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // Without this a frame that runs no fixed step would show the previous frame's answers
        // instead of an empty list.
        watcher->follows.clear();
        engine.Step(cases[k].frame);
        EXPECT_EQ(watcher->follows, cases[k].follows) << "frame " << k;
        EXPECT_FALSE(engine.FixedStepDue()) << "frame " << k << ": none is due once the frame's steps ran";
    }
}

// A frame that jumps ahead must still run each fixed step inside it. The flight needs 20 steps of
// 0.02 s, or 0.4 s, and the poll due at 0.5 s gives the idle clock something to jump to, so one
// jump can cover the whole flight.
TEST(FixedStepJumpTest, AnIdleFastClockJumpsOverFixedStepRoutinesThatStillSeeEveryStep) {
    Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = true}};
    auto* waiter = engine.CreateObject("waiter")->AddComponent<Tracer>();
    std::vector<std::string> trace;
    waiter->trace = &trace;
    waiter->StartRoutine(waiter->Timed("poll", 0.5));
    auto* flight = engine.CreateObject("flight")->AddComponent<FixedFlight>();
    flight->StartRoutine(flight->Fly(20));
    // The count both measures the jump and bounds the loop at 100 frames, so a flight that stalls
    // fails the assertion instead of hanging the test.
    int frames = 0;
    while (flight->seen.size() < 20 && frames < 100) engine.Frame(), ++frames;
    ASSERT_EQ(flight->seen.size(), 20u);
    // Step k should have seen 0.02 * (k + 1): 0.02 s for the first and 0.4 s for the last. Had the
    // jump shown its steps the frame's final time, these would all read alike.
    for (std::size_t k = 0; k < flight->seen.size(); ++k)
        EXPECT_NEAR(flight->seen[k], 0.02 * static_cast<double>(k + 1), 1e-6) << "step " << k;
    EXPECT_LE(frames, 3) << "0.4 s at 1/60 s a frame would be 24 frames";
    EXPECT_NEAR(engine.time.time, 0.5, 1e-3) << "the frame ended on the poll's due time";
}

// An idle FAST frame lasts until the nearer of the next due wait and the next tween event
// (here a tween's start), at least one 1/60 s frame and at most five seconds.
TEST(IdleJumpTest, AnIdleFrameLastsUntilTheNearerOfTheNextWaitAndTweenEvent) {
    // Marks a case without a wait or without a tween; real entries are positive, so -1 cannot be
    // mistaken for one.
    constexpr double kNone = -1;
    struct Case {
        // Seconds until the wait is due, seconds until the tween starts, and the expected length
        // of the frame.
        double waitIn, tweenIn, frame;
    };
    const Case cases[] = {
        {0.01, 0.005, 1.0 / 60},   // both within a frame
        {0.01, 1.0, 1.0 / 60},     // the wait within a frame, the tween far
        {0.5, 0.01, 1.0 / 60},     // the tween within a frame
        {0.5, 0.3, 0.3 + 1e-5},    // the tween first, a little past its end
        {0.5, kNone, 0.5},         // only the wait
        {kNone, 0.4, 0.4 + 1e-5},  // only the tween
        {10, kNone, 5},            // capped
        {kNone, kNone, 1.0 / 60},  // nothing to jump to
    };
    struct Sleeper : Component {
        Routine Sleep(double seconds) { co_await WaitForSeconds(seconds); }
    };
    for (const auto& c : cases) {
        // With a new engine for each case the clock starts at zero, so the time after one frame is
        // that frame's length.
        Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = true}};
        // Created even when the case has no wait, because the tween needs its game object to move.
        auto* sleeper = engine.CreateObject("sleeper")->AddComponent<Sleeper>();
        if (c.waitIn != kNone) sleeper->StartRoutine(sleeper->Sleep(c.waitIn));
        if (c.tweenIn != kNone)
            engine.tweens.MoveTo(sleeper->gameObject, {1, 0, 0}, {.time = 1, .delay = float(c.tweenIn)});
        engine.Frame();
        // The tolerance is ten times finer than the 1e-5 s margin past a tween's start, so the
        // check notices if that margin goes missing.
        EXPECT_NEAR(engine.time.time, c.frame, 1e-6) << "wait in " << c.waitIn << ", tween in " << c.tweenIn;
    }
}

// The stepped and fast clocks take the configured frame; an idle jump is never shorter.
TEST(FrameStepTest, FramesAdvanceAndIdleJumpsTakeTheConfiguredStep) {
    struct Sleeper : Component {
        Routine Sleep(double seconds) { co_await WaitForSeconds(seconds); }
    };
    for (const float step : {1.0f / 30, 1.0f / 144}) {
        Engine stepped{{.clock = ClockMode::STEPPED, .frameStep = step}};
        stepped.Frame();
        EXPECT_FLOAT_EQ(static_cast<float>(stepped.time.time), step);
        stepped.Advance(0.5);
        EXPECT_NEAR(stepped.time.time, step + 0.5, 1e-6);
        // One frame from the first call plus as many as 0.5 s needs: 1 + 15 = 16 at 1/30 s and 1 +
        // 72 = 73 at 1/144 s. Taking off 1e-6 keeps a quotient that rounding left just above a
        // whole number from being counted as one frame more.
        EXPECT_EQ(stepped.time.frameCount, 1 + static_cast<std::uint64_t>(std::ceil(0.5 / step - 1e-6)));
        Engine jumping{{.clock = ClockMode::FAST, .jumpWhenIdle = true, .frameStep = step}};
        auto* sleeper = jumping.CreateObject("sleeper")->AddComponent<Sleeper>();
        // Shorter than both tested steps, so the frame has to be held at the configured step and
        // not cut to the wait.
        sleeper->StartRoutine(sleeper->Sleep(0.001));
        jumping.Frame();
        EXPECT_FLOAT_EQ(static_cast<float>(jumping.time.time), step) << "a wait within a frame";
        // Begun when the clock stands at one step, so it is due at step + 0.5, where the next
        // frame should land.
        sleeper->StartRoutine(sleeper->Sleep(0.5));
        jumping.Frame();
        EXPECT_NEAR(jumping.time.time, step + 0.5, 1e-6) << "the jump to the wait";
    }
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    tracer->StartRoutine(tracer->Parent());
    // The child's first entry is there before any frame has run: starting the parent runs on into
    // the child as far as the child's wait.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "a:child-start"}));
    engine.Advance(0.1);
    EXPECT_EQ(Without("update"),
              (std::vector<std::string>{"parent-start", "a:child-start", "a:child-end", "parent-after-child"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndRunTheirDestructors) {
    int ticks = 0;
    tracer->StartRoutine(tracer->Forever(&ticks));
    engine.Step(0.016f);
    engine.Step(0.016f);
    // One tick from starting the routine and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    Destroy(tracer->gameObject);
    engine.Step(0.016f);  // destroyed at the end of this frame (the routine still ran in it)
    // Taken after the frame that carried out the destruction, since the routine may still tick in
    // that one; from here on the number must not move.
    int afterDestroy = ticks;
    engine.Step(0.016f);
    EXPECT_EQ(ticks, afterDestroy);
    EXPECT_EQ(engine.scheduler.Count(), 0u);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "locals-destroyed"), trace.end());
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    int ticks = 0;
    tracer->StartRoutine(tracer->Forever(&ticks));
    tracer->gameObject->SetActive(false);
    engine.Step(0.016f);
    // The single tick comes from StartRoutine. Deactivating the owner ended the routine before the
    // next frame could resume it.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineFromInsideItselfIsSafe) {
    struct SelfStopper : Component {
        // Filled in from StartRoutine's return value. Run waits a frame before reading it, so the
        // assignment has happened by then; stopping before the first wait would use an empty
        // handle.
        RoutineHandle me;
        int steps = 0;
        Routine Run() {
            co_await NextFrame();
            ++steps;
            StopRoutine(me);  // ends when it next suspends
            co_await NextFrame();
            ++steps;
        }
    };
    auto* s = engine.CreateObject("s")->AddComponent<SelfStopper>();
    s->me = s->StartRoutine(s->Run());
    for (int i = 0; i < 3; ++i) engine.Step(0.016f);
    // The routine finishes the stretch it is in, which gives the one step, but is not resumed from
    // the wait it enters after being stopped.
    EXPECT_EQ(s->steps, 1);
    EXPECT_FALSE(engine.scheduler.IsRunning(s->me));
}

// A routine that runs the fixed-step phase itself, from inside that phase: the inner walk
// resumes only what began waiting since, and the outer walk still reaches every routine
// (while the inner one lets a routine wait again, growing a waiting list).
TEST_F(RoutineTest, AResumePhaseEnteredFromInsideARoutineKeepsTheOuterWalk) {
    struct Nester : Component {
        std::vector<std::string>* trace = nullptr;
        Routine Steps(std::string name, int steps) {
            for (int k = 0; k < steps; ++k) {
                co_await FixedStep();
                trace->push_back(name + std::to_string(k));
            }
        }
        Routine Nest() {
            co_await FixedStep();
            StartRoutine(Steps("inner", 2));
            // Resumes the waiting "inner" routine while the engine's own walk over fixed-step
            // waiters is still under way, stopped at this routine.
            engine().scheduler.ResumeFixedStep();
            trace->push_back("nest");
        }
    };
    auto* n = engine.CreateObject("n")->AddComponent<Nester>();
    n->trace = &trace;
    n->StartRoutine(n->Steps("a", 1));
    n->StartRoutine(n->Nest());
    // This one and "c" wait behind Nest, so they show whether the outer walk finds its place again
    // once the nested one returns.
    n->StartRoutine(n->Steps("b", 1));
    n->StartRoutine(n->Steps("c", 1));
    engine.Step(0.02f);
    // The nested phase resumes "inner" once, giving inner0, and "inner" then waits again. That
    // second wait must not be served in the same step, neither by the nested walk nor by the outer
    // one, so inner1 is still absent.
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"a0", "inner0", "nest", "b0", "c0"}));
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"a0", "inner0", "nest", "b0", "c0", "inner1"}));
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

// Each level takes a new work list while the levels above it hold theirs.
TEST_F(RoutineTest, ResumePhasesNestedSeveralDeepEachFinishTheirOwnWalk) {
    struct Nester : Component {
        std::vector<std::string>* trace = nullptr;
        Routine Nest(int depth) {
            co_await FixedStep();
            if (depth > 0) {
                StartRoutine(Nest(depth - 1));
                StartRoutine(Nest(0));  // waits behind the deeper one in the nested phase
                engine().scheduler.ResumeFixedStep();
            }
            // Written after the nested phase returns, so deeper routines appear ahead of the one
            // that started them.
            trace->push_back("nest" + std::to_string(depth));
        }
        Routine Once(std::string name) {
            co_await FixedStep();
            trace->push_back(name);
        }
    };
    auto* n = engine.CreateObject("n")->AddComponent<Nester>();
    n->trace = &trace;
    n->StartRoutine(n->Nest(3));
    n->StartRoutine(n->Once("after"));
    engine.Step(0.02f);
    // Depth 3 starts depths 2 and 0 and walks them, depth 2 starts 1 and 0, and depth 1 starts 0
    // and 0. Unwinding gives nest0 nest0 nest1, then nest0 nest2, then nest0 nest3, with "after"
    // last because it waits in the outermost walk.
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"nest0", "nest0", "nest1", "nest0", "nest2", "nest0", "nest3",
                                                           "after"}));
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

// Routines that note what they did; used to check that a routine's handle and waits die
// with it even when a new routine is started in its place.
struct Relay : Component {
    std::vector<std::string> trace;
    // Both are assigned by the test after StartRoutine returns. The routines that use them wait
    // for the next frame first, so they read them only once they are set.
    RoutineHandle self, victim;
    // The co_return is what makes this a coroutine. It has no wait, so it is over by the time
    // StartRoutine returns its handle.
    Routine Done() { co_return; }
    Routine Wait(std::string name, double seconds) {
        co_await WaitForSeconds(seconds);
        trace.push_back(name);
    }
    Routine Frames(std::string name) {
        co_await NextFrame();
        trace.push_back(name);
    }
    Routine StopSelf() {
        co_await NextFrame();
        StopRoutine(self);
        // The stop takes hold at this suspension. If the wait stayed registered all the same, it
        // would come due half a second later and leave an entry or wake another routine.
        co_await WaitForSeconds(0.5);
        trace.push_back("stopped-self-resumed");
    }
    // Stops the routine that waits behind it and starts one that waits the same way.
    Routine StopAndReplace() {
        co_await NextFrame();
        trace.push_back("replace");
        StopRoutine(victim);
        StartRoutine(Frames("replacement"));
    }
};

TEST(RoutineHandleTest, AnEndedRoutinesHandleAndWaitsNeverReachTheRoutineStartedAfterIt) {
    struct Case {
        const char* how;
        // Starts a routine, brings it to its end in the way the case names, and returns its now
        // stale handle.
        std::function<RoutineHandle(Engine&, Relay&)> endFirst;
    };
    const Case cases[] = {
        {"ran to its end", [](Engine&, Relay& r) { return r.StartRoutine(r.Done()); }},
        {"stopped while waiting",
         [](Engine&, Relay& r) {
             auto first = r.StartRoutine(r.Wait("first", 0.5));
             r.StopRoutine(first);
             return first;
         }},
        {"stopped itself",
         [](Engine& e, Relay& r) {
             r.self = r.StartRoutine(r.StopSelf());
             // One frame takes the routine past its first wait, through the stop and into the
             // suspension that ends it.
             e.Step(0.016f);
             return r.self;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Engine engine;
        auto* r = engine.CreateObject("relay")->AddComponent<Relay>();
        const RoutineHandle first = c.endFirst(engine, *r);
        ASSERT_FALSE(engine.scheduler.IsRunning(first));
        const RoutineHandle second = r->StartRoutine(r->Wait("second", 1.0));
        EXPECT_NE(first, second);
        r->StopRoutine(first);
        EXPECT_TRUE(engine.scheduler.IsRunning(second)) << "stopping a stale handle stops nothing";
        // Goes past the 0.5 s due of the first routine's wait, which is at most 0.516 s when that
        // routine used up a frame first, but stays short of the second routine's 1.0 s.
        engine.Advance(0.6);
        EXPECT_TRUE(r->trace.empty()) << "the first routine's wait does not resume the second";
        engine.Advance(0.5);
        EXPECT_EQ(r->trace, (std::vector<std::string>{"second"}));
        EXPECT_EQ(engine.scheduler.Count(), 0u);
    }
}

// A routine stops one that is due later in the same walk and starts another in its place:
// the stopped one does not run, and the new one waits for the next frame.
TEST(RoutineHandleTest, ARoutineStoppedAndReplacedDuringAWalkIsNotResumedInIt) {
    Engine engine;
    auto* r = engine.CreateObject("relay")->AddComponent<Relay>();
    r->StartRoutine(r->StopAndReplace());
    // Started second, so it waits behind StopAndReplace and is still to come in the walk when it
    // is stopped.
    r->victim = r->StartRoutine(r->Frames("victim"));
    engine.Step(0.016f);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"replace"}));
    engine.Step(0.016f);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"replace", "replacement"}));
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndWaitForRoutine) {
    bool flag = false;
    struct Waiter : Component {
        bool* flag;
        std::vector<std::string>* trace;
        RoutineHandle other;
        Routine OnFlag() {
            // The predicate reads the flag through the component each time it is tested, so the
            // test can change its own variable between frames and have the routine see it.
            co_await WaitUntil([this] { return *flag; });
            trace->push_back("flag");
            co_await WaitForRoutine(other);
            trace->push_back("other-done");
        }
    };
    auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
    w->flag = &flag;
    w->trace = &trace;
    // Owned by the tracer and not by w, so the wait on its handle reaches across components.
    w->other = tracer->StartRoutine(tracer->Timed("timer", 0.5));
    w->StartRoutine(w->OnFlag());
    engine.Step(0.016f);
    EXPECT_EQ(Without("update").size(), 0u);
    flag = true;
    engine.Step(0.016f);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"flag"}));
    // The clock goes from 0.032 s to 0.532 s, past the timer's due. Its entry must come first,
    // since the waiter can go on only after the timer routine has ended.
    engine.Advance(0.5);
    EXPECT_EQ(Without("update"), (std::vector<std::string>{"flag", "timer", "other-done"}));
}

TEST_F(RoutineTest, TenThousandWaitingRoutinesAllResumeOnTime) {
    int done = 0;
    struct Many : Component {
        int* done;
        Routine Wait(double s) {
            co_await WaitForSeconds(s);
            ++*done;
        }
    };
    auto* m = engine.CreateObject("m")->AddComponent<Many>();
    m->done = &done;
    // The dues run from 1.00 s to 1.99 s in steps of 0.01 s, with 100 routines on each.
    for (int i = 0; i < 10000; ++i) m->StartRoutine(m->Wait(1.0 + (i % 100) * 0.01));
    engine.Advance(1.0);
    // Only the group due at 1.00 s may have run. The next is due 0.01 s later, less than a 1/60 s
    // frame, so this also fails if Advance goes a full frame past the time asked for.
    EXPECT_EQ(done, 100);
    engine.Advance(1.0);
    EXPECT_EQ(done, 10000);
}

}  // namespace

namespace {

// A predicate holding shared state releases it exactly once, whether the wait suspends,
// is satisfied at once, or is left waiting when the engine goes.
TEST(WaitUntilTest, PredicateStateIsReleasedOnce) {
    // Declared outside the engine's scope so that its use count can be read once the engine and
    // everything it held are gone.
    auto shared = std::make_shared<int>(0);
    {
        Engine engine;
        struct Waiter : Component {
            std::shared_ptr<int> value;
            Routine Run() {
                // A copy in the coroutine frame, so the routine no longer depends on the
                // component's member, which the test resets later.
                auto local = value;
                // Naming the wait object keeps it and its predicate in the coroutine frame until
                // the routine ends, not just for the await. Each predicate therefore holds a
                // reference of its own that has to be given back.
                auto positive = WaitUntil([local] { return *local > 0; });
                co_await positive;
                auto atOnce = WaitUntil([local] { return true; });
                co_await atOnce;
                // The reverse of WaitUntil: the routine goes on when the predicate turns false,
                // here once the value reaches 2.
                auto belowTwo = WaitWhile([local] { return *local < 2; });
                co_await belowTwo;
                *local = 10;
                // Never satisfied, so the routine is still suspended when the engine is destroyed
                // and its frame has to be released from there.
                auto never = WaitUntil([local] { return false; });
                co_await never;
            }
        };
        auto* w = engine.CreateObject("w")->AddComponent<Waiter>();
        w->value = shared;
        w->StartRoutine(w->Run());
        engine.Step(0.016f);
        *shared = 1;
        engine.Step(0.016f);
        *shared = 2;
        engine.Step(0.016f);
        // The 10 proves that the routine got past the first three waits and now sits in the last
        // one.
        EXPECT_EQ(*shared, 10);
        w->value.reset();
    }
    // Only the test's own pointer may remain. A predicate copy that was not released would leave
    // the count above 1.
    EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace

namespace {

// A counter poll resumes exactly where and when the loop it stands for would: both are run
// through the same frames beside a few other waits, and the traces must match.
struct CounterPoller : Component {
    std::vector<std::string>* trace = nullptr;
    int counter = 0;
    bool written = false;  // the loop written out instead of the scheduler's poll
    std::vector<std::pair<std::uint64_t, int>> counts;  // (frame, value) set in Update

    // Stamps each entry with both frame and clock, so two traces match only if things happened in
    // the same order, on the same frames and at the same times.
    void Note(const std::string& what) {
        trace->push_back(what + "@" + std::to_string(engine().time.frameCount) + "/" +
                         std::to_string(engine().time.time));
    }
    // Both forms look at the counter before waiting at all. At zero or below they go straight to
    // the end of the frame, so a count that rises in frame 1 comes too late to hold the routine
    // back.
    Routine Poll() {
        Note("poll");
        if (written) {
            while (counter > 0) co_await WaitForSeconds(0.1);
            co_await EndOfFrame();
        } else {
            // Must notice what Update writes to the counter after this wait has begun, just as the
            // loop does by reading the member again.
            co_await PollCounterThenEndOfFrame{counter, 0.1};
        }
        Note("down");
        // A further wait measured from the resume, so a poll that resumed at a slightly different
        // time would shift this entry as well.
        co_await WaitForSeconds(0.05);
        Note("after");
    }
    Routine Ticker(std::string name, double seconds) {
        for (int i = 0; i < 6; ++i) {
            co_await WaitForSeconds(seconds);
            Note(name);
        }
    }
    Routine Frames() {
        for (int i = 0; i < 20; ++i) {
            co_await EndOfFrame();
            // While the counter is zero this logs at the end of the frame, the same phase the poll
            // resumes in, so the trace fixes their order relative to each other.
            if (counter == 0) Note("end");
            co_await NextFrame();
        }
    }
    void Update() override {
        for (auto [frame, value] : counts)
            if (frame == engine().time.frameCount) counter = value;
    }
};

// Plays one case through 60 frames and returns its trace. Everything except the form of the poll
// is the same for equal arguments, including the order in which routines start, so any difference
// between two traces comes from the poll.
std::vector<std::string> PollTrace(int start, std::vector<std::pair<std::uint64_t, int>> counts, bool written,
                                   bool jumping, std::uint64_t stopAt) {
    // Declared before the engine so that it is destroyed after it: the poller holds a pointer to
    // this vector for as long as the engine lives.
    std::vector<std::string> trace;
    Engine engine{{.clock = ClockMode::FAST, .jumpWhenIdle = jumping}};
    auto* poller = engine.CreateObject("poller")->AddComponent<CounterPoller>();
    poller->trace = &trace;
    poller->counter = start;
    poller->written = written;
    poller->counts = std::move(counts);
    // Has the poll's own 0.1 s period and starts ahead of it, while "tock" starts behind it. Their
    // entries around the poll's show whether ties are still settled by who began waiting first.
    poller->StartRoutine(poller->Ticker("tick", 0.1));
    const auto poll = poller->StartRoutine(poller->Poll());
    poller->StartRoutine(poller->Ticker("tock", 0.05));
    // This routine asks for 20 frames one after another, so it is started only in the runs where
    // no frames are to be jumped.
    if (!jumping) poller->StartRoutine(poller->Frames());
    for (std::uint64_t frame = 0; frame < 60; ++frame) {
        // Stops the poll once exactly stopAt frames have run, before the next one begins.
        if (frame == stopAt) poller->StopRoutine(poll);
        engine.Frame();
    }
    // Makes the number of surviving routines part of the comparison and leaves it as the last
    // entry, where the test looks for it.
    trace.push_back("routines left " + std::to_string(engine.scheduler.Count()));
    return trace;
}

TEST(CounterPollTest, ResumesAsTheWrittenOutPollingLoop) {
    // The largest 64-bit value, which the frame loop's index, always below 60, cannot equal.
    constexpr std::uint64_t kNoStop = ~0ull;
    struct Case {
        const char* what;
        int start;
        std::vector<std::pair<std::uint64_t, int>> counts;
        std::uint64_t stopAt = kNoStop;
    };
    // Without jumps the poll looks about every sixth frame. A count that is zero only on frames 8
    // and 9 falls between the looks at 6 and 12 and goes unseen, so that case ends at the first
    // look after frame 25. In the last case the look at frame 6 finds zero and the stop after 8
    // frames falls inside the 0.05 s wait that follows, so "down" is logged and "after" is not.
    const Case cases[] = {
        {"down from the start", 0, {}},
        {"below zero counts as down", -1, {}},
        {"down on a poll's frame", 2, {{7, 1}, {12, 0}}},
        {"down between polls", 3, {{9, 0}}},
        {"down and up again before a poll looks", 1, {{8, 0}, {10, 2}, {25, 0}}},
        {"up from zero before the first frame ends", 0, {{1, 1}, {20, 0}}},
        {"stopped while polling", 1, {{30, 0}}, 10},
        {"stopped after the count went down", 1, {{5, 0}}, 8},
    };
    for (const auto& c : cases)
        for (const bool jumping : {false, true}) {
            // The written-out loop is the reference, run again for each clock setting because
            // jumping changes which frames exist.
            const auto expected = PollTrace(c.start, c.counts, true, jumping, c.stopAt);
            EXPECT_EQ(PollTrace(c.start, c.counts, false, jumping, c.stopAt), expected)
                << c.what << (jumping ? ", idle frames jump" : "");
            EXPECT_EQ(expected.back(), "routines left 0") << c.what;
        }
}

TEST(CounterPollTest, AnOwnerThatGoesAwayEndsThePollWithoutResuming) {
    Engine engine;
    std::vector<std::string> trace;
    auto* poller = engine.CreateObject("poller")->AddComponent<CounterPoller>();
    poller->trace = &trace;
    poller->counter = 1;
    poller->StartRoutine(poller->Poll());
    // Long enough for the poll to have looked and gone back to waiting, so the owner is destroyed
    // while a poll is under way.
    engine.Advance(0.2);
    Destroy(poller->gameObject);
    engine.Advance(0.5);
    // The counter never drops, and this component's Update writes nothing to the trace, so a
    // second entry could come only from the poll being resumed as its owner went away.
    EXPECT_EQ(trace.size(), 1u) << "only the poll's start";
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

}  // namespace
