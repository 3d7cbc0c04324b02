/*
 * Runs tweens in simulated time and checks the values they write, when their callbacks run, and
 * what Count, IsRunning and NextEventIn report afterwards. Time moves in three ways here: Run
 * hands a span to engine.Advance, engine.Step makes one step, and tweens.Update moves the tweens
 * alone by a scaled and an unscaled delta, so that a test knows exactly what one frame covers. The
 * Callback tests check that type by itself, counting the owners of a shared pointer to see when
 * captures are released. The idle-jump tests drive engine.Frame on a fast clock and check how far
 * one frame may leap.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/engine.h"

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    // Must stay above `object`, whose initializer calls CreateObject on it: members are built in
    // declaration order.
    Engine engine;
    GameObject* object = engine.CreateObject("piece");
    void Run(double seconds) { engine.Advance(seconds); }
};

TEST_F(TweenTest, MoveToArrivesAndCompletesExactlyOnce) {
    int completed = 0, started = 0;
    engine.tweens.MoveTo(object, {3, 4, 0},
                         {.time = 0.5f, .onStart = [&] { ++started; }, .onComplete = [&] { ++completed; }});
    Run(0.25);
    // Half of the 0.5 s should give about half the way, 1.5 of 3; the margin allows for frames
    // that do not land exactly on 0.25 s.
    EXPECT_NEAR(object->position().x, 1.5f, 0.06f);
    Run(1.0);
    // 1.25 s have passed, 0.75 s more than the move takes; the surplus must not carry the object
    // past its target or complete the tween again.
    EXPECT_EQ(object->position(), Vec3(3, 4, 0));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, OutBackOvershootsThenSettles) {
    float peak = 0;
    // Keeps the highest value seen, since the last one is back at 1 and would hide the overshoot.
    engine.tweens.ValueTo(object, 0, 1, [&](float v) { peak = std::max(peak, v); },
                          {.time = 1, .ease = Ease::OUT_BACK});
    Run(1.1);
    EXPECT_GT(peak, 1.05f);
    // The curve rises above 1 on its way but is pinned at both ends, so a tween still starts and
    // lands on its own values.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OUT_BACK, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OUT_BACK, 0), 0);
}

TEST_F(TweenTest, StopByNameStopsOnlyThatTweenAndSkipsItsCompletion) {
    bool hintDone = false, moveDone = false;
    // Looping, so it cannot end by itself within the 0.3 s of this test; only the stop by name can
    // end it.
    engine.tweens.ShakeRotation(object, 20, {.time = 1, .loop = LoopType::LOOP, .name = "HintAnimation",
                                             .onComplete = [&] { hintDone = true; }});
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 0.2f, .onComplete = [&] { moveDone = true; }});
    Run(0.1);
    EXPECT_TRUE(engine.tweens.IsRunning(object, "HintAnimation"));
    engine.tweens.Stop(object, "HintAnimation");
    // Brings the total to 0.3 s, past the move's end at 0.2 s: its completion shows that the stop
    // left the object's other tween alone.
    Run(0.2);
    EXPECT_FALSE(engine.tweens.IsRunning(object, "HintAnimation"));
    EXPECT_FALSE(hintDone);
    EXPECT_TRUE(moveDone);
}

TEST_F(TweenTest, NamesMatchByTheirTextAndAnUnnamedTweenMatchesNoName) {
    const std::string fade = "fade";  // same text, another buffer than the literal
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 1, .name = "fade"});
    engine.tweens.ScaleTo(object, {2, 2, 2}, {.time = 1});
    EXPECT_TRUE(engine.tweens.IsRunning(object, fade));
    EXPECT_FALSE(engine.tweens.IsRunning(object, ""));
    // An empty name is no wildcard and does not pick out unnamed tweens: the scale has no name,
    // yet the count stays at 2.
    engine.tweens.Stop(object, "");
    EXPECT_EQ(engine.tweens.Count(), 2u);
    engine.tweens.Stop(object, fade);
    EXPECT_FALSE(engine.tweens.IsRunning(object, "fade"));
    EXPECT_EQ(engine.tweens.Count(), 1u);
}

TEST_F(TweenTest, TweensEndSilentlyWithTheirObject) {
    bool completed = false;
    engine.tweens.ScaleTo(object, {2, 2, 2}, {.time = 0.5f, .onComplete = [&] { completed = true; }});
    Run(0.1);
    // Destroyed 0.1 s into a 0.5 s scale. The next Run goes well past the planned end, so a
    // completion that still fired would be seen.
    engine.Destroy(object);
    Run(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
    object->localScale = {1, 1, 1};
    // A start other than zero tells a shake that returns to where it began from one that merely
    // resets the rotation to 0.
    object->localRotation = 10;
    engine.tweens.PunchScale(object, {0.5f, 0.5f, 0}, {.time = 0.4f});
    engine.tweens.ShakeRotation(object, 15, {.time = 0.4f});
    Run(0.1);
    // Without this look midway, a punch that did nothing at all would pass the checks at the end.
    EXPECT_NE(object->localScale, Vec3(1, 1, 1));
    Run(0.5);
    EXPECT_EQ(object->localScale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(object->localRotation, 10);
}

TEST_F(TweenTest, PathAndPingPongAndDelay) {
    // The object's own position, the origin, is the start of the path. That makes two legs of
    // length 1, so half the time ends at the corner (1, 0, 0).
    engine.tweens.MovePath(object, {{1, 0, 0}, {1, 1, 0}}, {.time = 1});
    Run(0.5);
    EXPECT_NEAR(object->position().x, 1, 0.05f);
    EXPECT_NEAR(object->position().y, 0, 0.05f);
    Run(0.6);
    EXPECT_EQ(object->position(), Vec3(1, 1, 0));

    auto* other = engine.CreateObject("other");
    // Lies outside the tweened range of 0 to 10, so even a call with the start value during the
    // delay would show.
    float value = -1;
    engine.tweens.ValueTo(other, 0, 10, [&](float v) { value = v; },
                          {.time = 1, .delay = 0.5f, .loop = LoopType::PING_PONG});
    Run(0.4);
    EXPECT_EQ(value, -1) << "nothing happens during the delay";
    Run(1.6);  // 1.5 s into the run: on the way back
    // The first second climbs from 0 to 10 and the next comes back down; half a second into the
    // return is 10 - 5 = 5.
    EXPECT_NEAR(value, 5, 0.3f);
}

TEST_F(TweenTest, CompletionCanStartANewTween) {
    int chain = 0;
    // The completion adds a tween while the engine is still updating tweens. Both runs of 0.1 s
    // fit in the 0.5 s, so a chain of 1 would mean that the second was lost.
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 0.1f, .onComplete = [&] {
        ++chain;
        engine.tweens.MoveTo(object, {2, 0, 0}, {.time = 0.1f, .onComplete = [&] { ++chain; }});
    }});
    Run(0.5);
    EXPECT_EQ(chain, 2);
    EXPECT_EQ(object->position(), Vec3(2, 0, 0));
}

// Callbacks small enough to sit in place and larger ones (here holding a shared count, so
// the test sees when their captures go) are called the same and let go exactly once.
TEST(CallbackTest, HoldsCallsMovesAndDropsSmallAndLargeCallables) {
    auto held = std::make_shared<int>(0);
    int calls = 0;
    // Captures one reference, while `large` captures a shared pointer, a string and a reference,
    // so the two differ in size and in what must be destroyed.
    Callback<void()> small = [&calls] { ++calls; };
    Callback<void()> large = [held, text = std::string(40, 'x'), &calls] { calls += int(text.size()); };
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    // One owner is the test and one is the capture: building the callback left no further copy of
    // the lambda behind.
    EXPECT_EQ(held.use_count(), 2);
    small();
    large();
    // 1 from the small call and 40, the text's length, from the large one. Later totals tell in
    // the same way which callable ran: another 40 gives 81, another 1 gives 82.
    EXPECT_EQ(calls, 41);

    Callback<void()> moved = std::move(large);
    // The source of a move must read as empty; if it still held the callable, the same capture
    // would be released twice.
    EXPECT_FALSE(large);
    EXPECT_EQ(held.use_count(), 2) << "a move hands the capture over, it does not copy it";
    moved();
    EXPECT_EQ(calls, 81);
    moved = std::move(small);
    EXPECT_EQ(held.use_count(), 1) << "assigning over a callback drops what it held";
    moved();
    EXPECT_EQ(calls, 82);
    moved.Reset();
    EXPECT_FALSE(moved);
}

// A shared pointer fits the in-place storage but must not be copied bytewise: its count
// would be lost. Such a callable is kept on the heap and let go with the callback.
TEST(CallbackTest, ASmallCallableWithACopyOfItsOwnIsLetGoOnce) {
    auto held = std::make_shared<int>(0);
    {
        Callback<void()> small = [held] {};
        Callback<void()> moved = std::move(small);
        // The test and `moved` own it. Both callbacks are destroyed at the end of this block, and
        // the count of 1 after it shows that the emptied one released nothing more.
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(CallbackTest, MovedOntoItselfItEndsEmptyAndLetsGoOnce) {
    auto held = std::make_shared<int>(0);
    Callback<void()> large = [held, text = std::string(40, 'x')] {};
    // Compilers may warn about a variable plainly moved onto itself; the reference leads to the
    // same assignment without that.
    Callback<void()>& alias = large;
    large = std::move(alias);
    // Self-move has a fixed result here: the callback ends empty instead of keeping its callable,
    // and the count of 1 shows that the capture was released, not leaked.
    EXPECT_FALSE(large);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(CallbackTest, AnEmptyFunctionOrPointerMakesAnEmptyCallback) {
    // An empty std::function is itself an object that can be stored. Wrapped like any other
    // callable it would make the callback test true, and calling it would throw
    // std::bad_function_call.
    EXPECT_FALSE(Callback<void()>(std::function<void()>{}));
    EXPECT_FALSE(Callback<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(Callback<void()>(nullptr));
    int calls = 0;
    Callback<void(int)> wrapped = std::function<void(int)>([&](int n) { calls += n; });
    ASSERT_TRUE(wrapped);
    wrapped(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, ATweensCallbacksLetGoOfTheirCapturesOnceItEndsIsStoppedOrItsObjectDies) {
    auto held = std::make_shared<int>(0);
    auto* other = engine.CreateObject("other");
    int calls = 0;
    // Each call builds fresh options whose two callbacks each hold a copy of `held`, so a tween
    // accounts for two owners.
    auto options = [&](float time) {
        return TweenOptions{.time = time,
                            .onStart = [held, &calls] { ++calls; },
                            .onComplete = [held, &calls] { ++calls; }};
    };
    engine.tweens.MoveTo(object, {1, 0, 0}, options(0.1f));
    TweenHandle stopped = engine.tweens.ScaleTo(object, {2, 2, 2}, options(1));
    engine.tweens.MoveTo(other, {1, 0, 0}, options(1));
    // Three tweens with two callbacks each, plus the test's own pointer: 3 * 2 + 1 = 7. A copy
    // left behind while the options were passed in would raise it.
    EXPECT_EQ(held.use_count(), 7);
    // Long enough to start all three tweens and too short to end the quickest, which takes 0.1 s.
    engine.Step(0.05f);
    EXPECT_EQ(calls, 3) << "three starts";
    engine.tweens.Stop(stopped);
    engine.Destroy(other);
    engine.Step(0.1f);
    engine.Step(1);
    EXPECT_EQ(calls, 4) << "one completion: the stopped tween and the dead object's never complete";
    // Only the test's pointer is left, so the onStart captures went too, whichever way the tween
    // ended.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

// Objects far more than 64 apart in creation order, so that some share a slot number
// modulo 64, with tweens ending in between: a stop by object reaches its own tweens and
// only those, whether other tweens ended before or not.
TEST_F(TweenTest, StopsByObjectReachTheirOwnTweensAmongManyObjectsAfterOthersEnded) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 150; ++i) objects.push_back(engine.CreateObject("o"));
    std::vector<TweenHandle> longTweens;
    // Gives 50 objects a long tween and their next neighbours a short one; the third of each group
    // has none. The stops below thus meet objects with a live tween, an ended one and none.
    for (int i = 0; i < 150; i += 3) {
        longTweens.push_back(engine.tweens.MoveTo(objects[i], {1, 0, 0}, {.time = 10, .name = "long"}));
        engine.tweens.ScaleTo(objects[i + 1], {2, 2, 2}, {.time = 0.1f});
    }
    engine.tweens.Update(0.2f, 0.2f);  // the scales end and leave
    ASSERT_EQ(engine.tweens.Count(), longTweens.size());

    for (int i = 0; i < 150; ++i) {
        const bool tweened = i % 3 == 0;
        SCOPED_TRACE(i);
        EXPECT_EQ(engine.tweens.IsRunning(objects[i], "long"), tweened);
        const std::size_t before = engine.tweens.Count();
        // Multiples of 3 are both odd and even, so each way of stopping meets objects that have a
        // tween as well as objects that have none.
        if (i % 2) engine.tweens.StopAll(objects[i]);
        else engine.tweens.Stop(objects[i], "long");
        // `tweened` counts as 1 or 0: a stop takes away exactly the object's own tween, and one on
        // an object without a tween must not touch another's.
        EXPECT_EQ(engine.tweens.Count(), before - tweened);
        EXPECT_FALSE(engine.tweens.IsRunning(objects[i], "long"));
    }
    for (TweenHandle tween : longTweens) EXPECT_FALSE(engine.tweens.IsRunning(tween));
}

// Each tween logs its name on every update; the log of one frame reads the walk's order.
struct TweenOrderTest : TweenTest {
    std::vector<std::string> log;
    // The lambda copies the name, so the log entry does not depend on the caller's string. With no
    // `onComplete` given, an empty std::function is passed on, which must count as having no
    // completion.
    TweenHandle Logging(const std::string& name, float time, std::function<void()> onComplete = {}) {
        return engine.tweens.ValueTo(object, 0, 1, [this, name](float) { log.push_back(name); },
                                     {.time = time, .onComplete = std::move(onComplete)});
    }
    // Clears the log first, so the result holds one frame of 0.1 s, including whatever callbacks
    // logged during it. Returns a copy, which the next frame leaves unchanged.
    std::vector<std::string> Frame() {
        log.clear();
        engine.tweens.Update(0.1f, 0.1f);
        return log;
    }
};

using Log = std::vector<std::string>;

TEST_F(TweenOrderTest, TweensRunInStartOrderAndOnesStartedInACallbackJoinAtTheBackNextFrame) {
    TweenHandle a = Logging("a", 1);
    // Declared before the callback that captures it by reference and filled in below, ahead of the
    // first frame, so the callback finds a real handle.
    TweenHandle d;
    // At 0.15 s this ends in the second frame of 0.1 s, so its callback runs with `a` already
    // updated and `d` and `e` still to come.
    Logging("b", 0.15f, [&] {
        log.push_back("b done");
        Logging("c", 1);
        engine.tweens.Stop(a);  // already updated this frame
        engine.tweens.Stop(d);  // not yet: it never runs again
    });
    d = Logging("d", 1);
    Logging("e", 1);
    EXPECT_EQ(Frame(), (Log{"a", "b", "d", "e"}));
    // `a` was logged before the stop reached it, `d` is skipped although its turn was still ahead,
    // and `c`, started in this frame, has to wait for the next.
    EXPECT_EQ(Frame(), (Log{"a", "b", "b done", "e"}));
    EXPECT_EQ(Frame(), (Log{"e", "c"}));
    Logging("f", 1);
    EXPECT_EQ(Frame(), (Log{"e", "c", "f"}));
    EXPECT_EQ(engine.tweens.Count(), 3u);
}

TEST_F(TweenOrderTest, ATweenStoppedBeforeItsFirstUpdateNeverRuns) {
    int completed = 0;
    // Ends in the first frame. Its completion starts a tween and stops it at once, so the new one
    // is gone before any update reaches it.
    Logging("chained", 0.1f, [&] {
        TweenHandle started = Logging("stillborn", 0.1f, [&] { ++completed; });
        engine.tweens.Stop(started);
    });
    // Separate from the assignment because the tween's own onStart uses it; that works as long as
    // onStart runs in an update, after ValueTo has returned the handle.
    TweenHandle self;
    self = engine.tweens.ValueTo(object, 0, 1, [&](float) { log.push_back("self"); },
                                 {.time = 0.1f,
                                  .onStart = [&] { engine.tweens.Stop(self); },
                                  .onComplete = [&] { ++completed; }});
    // "self" is absent: stopped in its onStart, the tween must not go on to write a value in that
    // same update.
    EXPECT_EQ(Frame(), (Log{"chained"}));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenOrderTest, AnEndedTweenLeavesNothingToTheTweensAfterIt) {
    int starts = 0, completions = 0;
    TweenHandle first = engine.tweens.ValueTo(object, 0, 1, [&](float) { log.push_back("first"); },
                                              {.time = 0.1f, .delay = 0.1f, .loop = LoopType::LOOP, .name = "fade",
                                               .onStart = [&] { ++starts; }, .onComplete = [&] { ++completions; }});
    // Two frames of 0.1 s take the tween past its delay and into its run, so its name, loop, delay
    // and onStart have all been in use when it is stopped.
    Frame();
    Frame();
    engine.tweens.Stop(first);
    Frame();
    // Later tweens, whatever their kind, start clean: no name, loop, delay or callbacks of the first.
    TweenHandle second = engine.tweens.ScaleTo(object, {2, 2, 2}, {.time = 0.2f});
    Logging("third", 0.1f);
    EXPECT_FALSE(engine.tweens.IsRunning(first));
    EXPECT_FALSE(engine.tweens.IsRunning(object, "fade"));
    // Stopping through the old handle a second time must find nothing; were it taken for a later
    // tween's handle, `second` would stop here.
    engine.tweens.Stop(first);
    EXPECT_TRUE(engine.tweens.IsRunning(second));
    EXPECT_EQ(Frame(), (Log{"third"}));
    // `third` lasted one frame. With a loop left over from `first` it would still log here, and
    // with a leftover delay it would have missed the frame before.
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(object->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweenTest, PathsOneAfterAnotherEachStartWhereThePieceIs) {
    engine.tweens.MovePath(object, {{2, 0, 0}, {2, 2, 0}, {2, 4, 0}}, {.time = 0.2f});
    Run(0.3);
    EXPECT_EQ(object->position(), Vec3(2, 4, 0));
    // A path of one point needs a start, and that is where the first path left the object: from
    // (2, 4, 0) to (2, 6, 0), which is y = 5 after half the time.
    engine.tweens.MovePath(object, {{2, 6, 0}}, {.time = 0.2f});
    engine.tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(object->position().y, 5, 1e-4f);
    // Both ends have x = 2, so any other x would mean that points of the earlier, longer path were
    // mixed in.
    EXPECT_EQ(object->position().x, 2);
    Run(0.3);
    EXPECT_EQ(object->position(), Vec3(2, 6, 0));
}

TEST_F(TweenTest, NextEventFollowsStartsStopsAndTheTimeBase) {
    // Infinity stands for no event due, so a caller can take the minimum with other times without
    // a special case.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    auto& tweens = engine.tweens;
    EXPECT_EQ(tweens.NextEventIn(), kNone);
    TweenHandle late = tweens.MoveTo(object, {1, 0, 0}, {.time = 1, .delay = 0.5f});
    EXPECT_NEAR(tweens.NextEventIn(), 0.5, 1e-6);
    tweens.Update(0.2f, 0.2f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.3, 1e-6);
    // 0.6 s in total, so the delay of 0.5 s is over and the end lies at 1.5 s: 0.9 s remain.
    tweens.Update(0.4f, 0.4f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.9, 1e-6) << "started: its end is next";

    // Its start in 0.2 s comes before the other's end in 0.9 s; stopping it must bring the 0.9
    // back rather than leave the smaller value standing.
    TweenHandle soon = tweens.ValueTo(object, 0, 1, {}, {.time = 0.1f, .delay = 0.2f});
    EXPECT_NEAR(tweens.NextEventIn(), 0.2, 1e-6);
    tweens.Stop(soon);
    EXPECT_NEAR(tweens.NextEventIn(), 0.9, 1e-6);

    // Time scale set to zero: only the unscaled tween moves on.
    tweens.ScaleTo(object, {2, 2, 2}, {.time = 1, .delay = 0.6f, .ignoreTimeScale = true});
    // The first delta is scaled time, the second unscaled. The delay of 0.6 s shrinks to 0.1 s,
    // while the move on scaled time keeps its 0.9 s.
    tweens.Update(0, 0.5f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.1, 1e-6);
    // 0.7 s of unscaled time: the scale started at 0.6 s and ends at 1.6 s, again 0.9 s away.
    tweens.Update(0, 0.2f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.9, 1e-6) << "both end 0.9 s from now";

    // Looping tweens count until they start, never after.
    tweens.Stop(late);
    tweens.StopAll(object);
    tweens.RotateTo(object, 90, {.time = 0.3f, .delay = 0.25f, .loop = LoopType::LOOP});
    EXPECT_NEAR(tweens.NextEventIn(), 0.25, 1e-6);
    // Passes the delay of 0.25 s. From then on the loop has no end to wait for, and nothing else
    // is running.
    tweens.Update(0.3f, 0.3f);
    EXPECT_EQ(tweens.NextEventIn(), kNone);
}

TEST_F(TweenTest, NextEventFollowsStopsAndStartsMadeByCallbacksDuringAnUpdate) {
    auto& tweens = engine.tweens;
    TweenHandle soonest = tweens.MoveTo(object, {1, 0, 0}, {.time = 0.3f});
    TweenHandle later = tweens.RotateTo(object, 90, {.time = 0.35f});
    tweens.ValueTo(object, 0, 1, {}, {.time = 0.1f, .onComplete = [&] {
        tweens.Stop(soonest);  // already updated this frame, and the soonest to end
        tweens.Stop(later);    // not stopped first
    }});
    tweens.ScaleTo(object, {2, 2, 2}, {.time = 0.5f});
    tweens.Update(0.1f, 0.1f);
    // Only the scale is left, with 0.5 - 0.1 s to go. A minimum taken before the callback's stops
    // would still say 0.2, from the move that was to end at 0.3 s.
    EXPECT_NEAR(tweens.NextEventIn(), 0.4, 1e-6);

    tweens.ValueTo(object, 0, 1, {}, {.time = 0.1f, .onComplete = [&] {
        tweens.MoveTo(object, {2, 0, 0}, {.time = 1, .delay = 0.05f});
    }});
    // The new move keeps its full delay of 0.05 s: the frame whose completion started it is not
    // charged to it.
    tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.05, 1e-6) << "a tween started by a completion counts at once";
    tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(tweens.NextEventIn(), 0.2, 1e-6) << "the scale ends before the new move";
}

TEST_F(TweenTest, ADestroyedObjectTakesItsTweensOutOfTheNextEvent) {
    auto* other = engine.CreateObject("other");
    engine.tweens.MoveTo(object, {1, 0, 0}, {.time = 0.2f});
    engine.tweens.MoveTo(other, {1, 0, 0}, {.time = 2});
    engine.Step(0.1f);
    EXPECT_NEAR(engine.tweens.NextEventIn(), 0.1, 1e-6);
    engine.Destroy(object);
    engine.Step(0.05f);
    // 2 - 0.15 = 1.85 s for the surviving tween; the destroyed object's would have been due in
    // 0.05 s.
    EXPECT_NEAR(engine.tweens.NextEventIn(), 1.85, 1e-6);
    EXPECT_EQ(engine.tweens.Count(), 1u);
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
                              // Checked inside the callback, because the final position has to be
                              // written before the completion runs, not after it.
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
    // The pointer has no initial value, so it is set before the routine that uses it is started.
    waiter->events = &events;
    waiter->StartRoutine(waiter->Wait());
    // Counts frames for the check at the end and also bounds the loop, so an event that never
    // comes fails the test instead of hanging it.
    int frames = 0;
    while (events.size() < 3 && frames < 1000) engine.Frame(), ++frames;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "start");
    EXPECT_NEAR(events[0].second, 0.5, 1e-3);
    EXPECT_EQ(events[1].first, "end");
    // The delay of 0.5 s plus the run of 0.75 s.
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
    // Four frames are enough only if the clock leaps to the wake-up. Stopping at each 0.4 s turn
    // of the loop would get to about 1.6 s, leaving `woke` at 0.
    for (int frame = 0; frame < 4 && woke == 0; ++frame) engine.Frame();
    // The wait of 3 s began after the first frame, when the clock already stood at 1/60 s.
    EXPECT_NEAR(woke, 3 + 1.0 / 60, 1e-3);
}

}  // namespace
