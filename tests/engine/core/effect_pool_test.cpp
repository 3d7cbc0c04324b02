/*
 * Tests the pool behind `engine.effects`, which groups objects built from registered templates by
 * path and reuses them. A request takes the first live object of its path that is inactive and
 * builds another when there is none, so making an object inactive is what gives it back.
 * `HideAfter` does that on a timer that runs as the engine advances. The cases cover reuse,
 * destruction, builds that ask the pool for more, and timers that set further timers.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// `built` counts runs of the template, so the final 2 shows that the third request took `first`
// back instead of building. After a scene load and a step the pool counts 0, and a path without a
// template yields null.
TEST(EffectPoolTest, FinishedEffectsAreReusedAndGoWithTheScene) {
    Engine engine;
    int built = 0;
    engine.resources.RegisterTemplate("Effects/Rainbow", [&](GameObject&) { ++built; });
    engine.RegisterScene("Play", [](Engine&) {});
    auto* first = engine.effects.GetNextObject("Effects/Rainbow");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    engine.effects.HideAfter(first, 0.5f);
    auto* second = engine.effects.GetNextObject("Effects/Rainbow");
    EXPECT_NE(second, first) << "a running effect is not handed out twice";
    engine.Advance(0.5);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(engine.effects.GetNextObject("Effects/Rainbow"), first);
    EXPECT_EQ(built, 2);
    engine.LoadScene("Play");
    engine.Step(0.016f);
    EXPECT_EQ(engine.effects.PooledCount("Effects/Rainbow"), 0u);
    EXPECT_EQ(engine.effects.GetNextObject("Effects/Missing"), nullptr);
}

TEST(EffectPoolTest, EachPathHandsOutItsFirstHiddenLiveObject) {
    Engine engine;
    engine.resources.RegisterTemplate("Effects/Spark", [](GameObject&) {});
    engine.resources.RegisterTemplate("Effects/Sparkle", [](GameObject&) {});
    GameObject* spark[3];
    for (GameObject*& o : spark) o = engine.effects.GetNextObject("Effects/Spark");
    for (GameObject* o : spark) o->SetActive(false);
    EXPECT_NE(engine.effects.GetNextObject("Effects/Sparkle"), spark[0]) << "another path builds its own";
    // `Destroy` takes effect at the next step, so spark[0] is still there and inactive here; being
    // inactive is not enough to be handed out.
    engine.Destroy(spark[0]);
    EXPECT_EQ(engine.effects.GetNextObject("Effects/Spark"), spark[1]) << "one about to go is passed over";
    engine.Step(0.016f);
    EXPECT_EQ(engine.effects.GetNextObject("Effects/Spark"), spark[2]) << "one gone is passed over";
    // spark[0] has left the count and the other two are active again, which is why the request
    // below has to build a third.
    EXPECT_EQ(engine.effects.PooledCount("Effects/Spark"), 2u);
    EXPECT_EQ(engine.effects.PooledCount("Effects/Sparkle"), 1u);
    EXPECT_EQ(engine.effects.PooledCount("Effects/Unused"), 0u);
    EXPECT_NE(engine.effects.GetNextObject("Effects/Spark"), nullptr) << "all busy: a new one";
    EXPECT_EQ(engine.effects.PooledCount("Effects/Spark"), 3u);
}

TEST(EffectPoolTest, AnEffectWhoseBuildAsksForOthersLandsInItsOwnPool) {
    Engine engine;
    // Each build of a trail pools a fresh kind of spark first, so the pool list grows
    // while the trail is being built.
    int trails = 0;
    // Runs inside `GetNextObject` and calls it again with a new path. A reference into a growing
    // pool list would not be sure to survive that, so the outer call must still find the trail's
    // own pool after the build.
    engine.resources.RegisterTemplate("Effects/Trail", [&](GameObject&) {
        const std::string spark = "Effects/Spark" + std::to_string(trails++);
        engine.resources.RegisterTemplate(spark, [](GameObject&) {});
        engine.effects.GetNextObject(spark);
    });
    std::vector<GameObject*> built;
    for (int k = 0; k < 20; ++k) built.push_back(engine.effects.GetNextObject("Effects/Trail"));
    EXPECT_EQ(engine.effects.PooledCount("Effects/Trail"), 20u);
    EXPECT_EQ(engine.effects.PooledCount("Effects/Spark7"), 1u);
    built[4]->SetActive(false);
    EXPECT_EQ(engine.effects.GetNextObject("Effects/Trail"), built[4]);
}

TEST(EffectPoolTest, EachEffectHidesAtItsOwnTimeWhateverHappensToTheOthers) {
    Engine engine;
    engine.resources.RegisterTemplate("Effects/Spark", [](GameObject&) {});
    auto* late = engine.effects.GetNextObject("Effects/Spark");
    auto* gone = engine.effects.GetNextObject("Effects/Spark");
    auto* early = engine.effects.GetNextObject("Effects/Spark");
    // Due at 0.5, 0.1 and 0.2, out of the order in which they are set, and the one due first
    // belongs to an object destroyed before then.
    engine.effects.HideAfter(late, 0.5f);
    engine.effects.HideAfter(gone, 0.1f);
    engine.effects.HideAfter(early, 0.2f);
    engine.Destroy(gone);
    engine.Advance(0.3);
    EXPECT_FALSE(early->activeSelf());
    EXPECT_TRUE(late->activeSelf());
    auto* again = engine.effects.GetNextObject("Effects/Spark");
    EXPECT_EQ(again, early);
    // The clock stands at 0.3, so this is due at 0.35, ahead of the 0.5 still pending; the next
    // checks fall at 0.4 and 0.55.
    engine.effects.HideAfter(again, 0.05f);
    engine.Advance(0.1);
    EXPECT_FALSE(again->activeSelf()) << "a timer set after the earliest was found";
    EXPECT_TRUE(late->activeSelf());
    engine.Advance(0.15);
    EXPECT_FALSE(late->activeSelf());
}

TEST(EffectPoolTest, APathReachesOnePoolAsSharedTextOrAsPlainText) {
    // The first request makes the pool, the second finds it; either may hand in the path as
    // the text of a SharedPath or as a string of its own.
    struct Case {
        bool firstShared, secondShared;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        Engine engine;
        int built = 0;
        engine.resources.RegisterTemplate("Effects/Spark", [&](GameObject&) { ++built; });
        engine.resources.RegisterTemplate("Effects/Sparkle", [&](GameObject&) { ++built; });
        const SharedPath shared("Effects/Spark");
        const auto ask = [&](bool asShared) {
            // The plain string is a new temporary at each call, so the pool has to be found by the
            // characters, not by the address of the text.
            return asShared ? engine.effects.GetNextObject(shared.str())
                            : engine.effects.GetNextObject(std::string("Effects/Spark"));
        };
        GameObject* first = ask(c.firstShared);
        ASSERT_NE(first, nullptr);
        first->SetActive(false);
        EXPECT_EQ(ask(c.secondShared), first) << c.firstShared << c.secondShared;
        EXPECT_NE(engine.effects.GetNextObject(SharedPath("Effects/Sparkle").str()), first)
            << "a shared text of another path builds its own";
        EXPECT_EQ(engine.effects.PooledCount("Effects/Spark"), 1u);
        EXPECT_EQ(built, 2);
    }
}

TEST(EffectPoolTest, ATimerSetWhileHidingOutlivesTheSpentOnes) {
    Engine engine;
    engine.resources.RegisterTemplate("Effects/Spark", [](GameObject&) {});
    auto* early = engine.effects.GetNextObject("Effects/Spark");
    auto* late = engine.effects.GetNextObject("Effects/Spark");
    auto* chaining = engine.effects.GetNextObject("Effects/Spark");
    auto* follower = engine.effects.GetNextObject("Effects/Spark");
    // Hiding `chaining` sets the follower's timer in the middle of the pass over the timers.
    struct HideOnDisable : Component {
        GameObject* next = nullptr;
        // Runs when `chaining` goes inactive, at about 0.1, so the follower is due at about 0.3:
        // still active at 0.2, hidden by 0.35.
        void OnDisable() override { engine().effects.HideAfter(next, 0.2f); }
    };
    chaining->AddComponent<HideOnDisable>()->next = follower;
    // Two timers are spent at 0.1 while `late`, set between them, stays. Dropping the spent ones
    // must keep both `late` and the timer added during the pass.
    engine.effects.HideAfter(early, 0.1f);
    engine.effects.HideAfter(late, 0.5f);
    engine.effects.HideAfter(chaining, 0.1f);

    engine.Advance(0.2);
    EXPECT_FALSE(early->activeSelf());
    EXPECT_FALSE(chaining->activeSelf());
    EXPECT_TRUE(late->activeSelf());
    EXPECT_TRUE(follower->activeSelf());
    engine.Advance(0.15);
    EXPECT_FALSE(follower->activeSelf()) << "the timer set while hiding was kept";
    EXPECT_TRUE(late->activeSelf());
    engine.Advance(0.2);
    EXPECT_FALSE(late->activeSelf());
}

}  // namespace
