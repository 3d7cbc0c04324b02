#include <gtest/gtest.h>

#include "engine/engine.h"

#include <string>

using namespace engine;

namespace {

TEST(EffectPoolLookupTest, APathReachesOnePoolAsSharedTextOrAsPlainText) {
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

TEST(EffectPoolLookupTest, ATimerSetWhileHidingOutlivesTheSpentOnes) {
    Engine engine;
    engine.resources.RegisterTemplate("Effects/Spark", [](GameObject&) {});
    auto* early = engine.effects.GetNextObject("Effects/Spark");
    auto* late = engine.effects.GetNextObject("Effects/Spark");
    auto* chaining = engine.effects.GetNextObject("Effects/Spark");
    auto* follower = engine.effects.GetNextObject("Effects/Spark");
    // Hiding `chaining` sets the follower's timer in the middle of the pass over the timers.
    struct HideOnDisable : Component {
        GameObject* next = nullptr;
        void OnDisable() override { engine().effects.HideAfter(next, 0.2f); }
    };
    chaining->AddComponent<HideOnDisable>()->next = follower;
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
